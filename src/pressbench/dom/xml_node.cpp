/*
 * Builds a tree of XML nodes out of text, then lets callers read, edit, move and copy it. Bytes
 * are first decoded to a string, then one parser object is passed down the recursion, so each
 * element takes up reading where its child stopped. An element keeps its leading text in FContent,
 * and text that follows a child element becomes a child with an empty tag; code that handles
 * values or names relies on that split. Child lists and attribute lists may be null until
 * something is put in them.
 */
#include "pressbench/dom/xml_node.h"

#include "pressbench/dom/ht_lists.h"
#include "pressbench/dom/ht_text.h"
#include "pressbench/dom/html_parser.h"

#include <QFile>

#include <utility>
#include <vector>

namespace {

// UTF-16 code units from Bytes[From..]; a final odd byte is dropped.
QString Utf16Text(const QByteArray& Bytes, qsizetype From, bool BigEndian)
{
    // With 7 bytes and From at 2, five bytes remain and Count is 2, so the last byte is left
    // unread. From must not exceed the size of Bytes; the callers ensure this by reading at least
    // three bytes first.
    const qsizetype Count = (Bytes.size() - From) / 2;
    QString Result(Count, Qt::Uninitialized);
    char16_t* Out = reinterpret_cast<char16_t*>(Result.data());
    const auto* In = reinterpret_cast<const uchar*>(Bytes.constData()) + From;
    for (qsizetype I = 0; I < Count; ++I) {
        const uchar A = In[2 * I];
        const uchar B = In[2 * I + 1];
        // The bytes 41 00 give 0x0041 in little-endian order, and 00 41 gives the same unit in
        // big-endian order. Surrogate pairs need no special care, since units are copied one by
        // one.
        Out[I] = BigEndian ? char16_t((A << 8) | B) : char16_t((B << 8) | A);
    }
    return Result;
}

}  // namespace

THtXMLNode::~THtXMLNode() = default;

// --- construction

QString THtXMLNode::StreamtoText(QIODevice* AStream, THtmlEncoding AEncoding)
{
    const qint64 Start = AStream->pos();
    const QByteArray Head = AStream->read(3);
    // One or two remaining bytes are refused just like none, which lets the mark tests below index
    // Head[0] to Head[2] without further checks.
    if (Head.size() < 3)
        throw EHtXML(QStringLiteral("Cannot load empty stream"));
    // The whole text from the starting position; a sequential device cannot
    // go back, so its first bytes are put in front again.
    QByteArray Bytes;
    if (!AStream->isSequential() && AStream->seek(Start))
        Bytes = AStream->readAll();
    else
        Bytes = Head + AStream->readAll();
    const auto B0 = uchar(Head[0]), B1 = uchar(Head[1]), B2 = uchar(Head[2]);
    // The order of these tests decides the result. A UTF-8 mark wins over whatever the caller
    // asked for, a request for UTF-8 wins over the UTF-16 marks, and a UTF-16 mark sets the byte
    // order. Marks are skipped, 3 or 2 bytes, so they never reach the parser.
    if (B0 == 0xEF && B1 == 0xBB && B2 == 0xBF)
        return QString::fromUtf8(QByteArrayView(Bytes).sliced(3));
    if (AEncoding == heUTF8)
        return QString::fromUtf8(Bytes);
    if (B0 == 0xFF && B1 == 0xFE)
        return Utf16Text(Bytes, 2, false);
    if (B0 == 0xFE && B1 == 0xFF)
        return Utf16Text(Bytes, 2, true);
    if (AEncoding == heUTF16 || B0 == 0)
        return Utf16Text(Bytes, 0, false);
    // Validation has to come before the code page, which serves as the last resort for bytes that
    // are not valid UTF-8.
    if (IsValidUTF8(Bytes.constData(), Bytes.size()))
        return QString::fromUtf8(Bytes);
    return THtCodePage(HtAnsiCodePage).Decode(Bytes);
}

// Parse errors of type EHtXML are swallowed here, so malformed text leaves whatever was built up
// to the error; only excessive nesting is reported. SetXML is the strict counterpart.
void THtXMLNode::InitFromXML(const QString& XML)
{
    ParseText(XML, true);
}

void THtXMLNode::InitFromName(const QString& AName, const QString& AValue, THtXMLNode* AParent)
{
    SetTag(AName);
    FContent = AValue;
    FParent = AParent;
}

void THtXMLNode::InitFromStream(QIODevice* AStream, THtmlEncoding AEncoding, bool IsJSON)
{
    const QString Text = StreamtoText(AStream, AEncoding);
    if (IsJSON)
        InitFromJSON(Text);
    else
        InitFromXML(Text);
}

void THtXMLNode::InitFromFile(const QString& FileName, THtmlEncoding Encoding)
{
    QFile File(FileName);
    if (!File.open(QIODevice::ReadOnly))
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(FileName, File.errorString()));
    InitFromStream(&File, Encoding, false);
}

// This node becomes the root element. Directives met before the first opening tag are stored on it
// as processing instructions, other items there are skipped, and nothing after the root element is
// read.
void THtXMLNode::ParseText(const QString& XML, bool CatchErrors)
{
    THtmlParser P(XML, true);
    P.SetCaseSensitive(true);
    try {
        while (P.NextItem()) {
            if (P.TagType == htDirective) {
                AddProcessingInstruction(P.Value);
            } else if (P.TagType == htIdent && !P.Tag.isEmpty() && !P.IsCloseTag) {
                ParseElement(&P);
                break;
            }
        }
    } catch (const EHtXMLTooDeep&) {
        throw;
    } catch (const EHtXML&) {
        if (!CatchErrors)
            throw;
    }
}

// --- virtual operations

THtNodeClass THtXMLNode::GetElementClass(const QString& /*Tag*/, THtNode* /*ARoot*/)
{
    return StaticClass();
}

void THtXMLNode::CreateAttributes()
{
    FAttributes = std::make_unique<THtAttributes>(true);
}

// Expects the parser to stand on an opening tag, and returns once the matching end tag has been
// consumed or the input is over. An end tag with another name is ignored: in <a><b></a> the node b
// skips </a> and reads on to the end of input, after which a finishes too.
void THtXMLNode::ParseElement(THtmlParser* P)
{
    SetTag(P->Tag);
    TagType = P->TagType;
    if (P->Attributes) {
        ReplaceAttributes(std::move(P->Attributes));
        FPreserveSpace = HasAttributeValue(u"xml:space", u"preserve");
    }
    if (P->TagClosed)
        return;
    while (P->NextItem()) {
        if (P->IsCloseTag) {
            if (P->Tag == FTag)
                return;
            continue;  // a stray end tag
        }
        // This is a reference into the parser, whose value may change with the next NextItem call,
        // so the text is copied into a node before the loop goes on.
        const QString& Text = P->Value;
        if (P->Tag.isEmpty() && (P->TagType == htIdent || P->TagType == htSpace || P->TagType == htString)) {
            // Indentation joins the own content, so that it never turns into
            // text children between elements.
            if (!KeepsBlankText() && (P->TagType == htSpace || IsBlankStr(Text))) {
                FContent += Text;
                continue;
            }
            // Only the first text goes into the element itself. For <a>x<b/>y</a>, x becomes the
            // content of a, while y comes after b and becomes an untagged child, which keeps the
            // document order.
            if (Count() == 0 && FContent.isEmpty()) {
                FContent = Text;
                continue;
            }
        }
        if (P->TagType == htDirective && StrStartsWith(Text, u"xml ") && Text.toLower().contains(u"utf-8"))
            P->ChangeEncoding(heUTF8, 0);
        THtXMLNode* Child = NewChild(P->Tag, P->TagType);
        if (Child->FTag.isEmpty()) {
            Child->FContent = Text;
            continue;
        }
        ParseChildElement(Child, P);
    }
}

void THtXMLNode::ParseChildElement(THtXMLNode* Child, THtmlParser* P)
{
    // The counter sits in the parser because all recursion levels share it. The root is parsed
    // without passing through here, so it is not counted. The limit bounds the call stack, as each
    // nested element costs a further pair of calls.
    if (++P->FStackLevel > HtXMLMaxDepth)
        throw EHtXMLTooDeep(QStringLiteral("XML elements are nested deeper than %1 levels. Line %2 position %3")
                                .arg(HtXMLMaxDepth)
                                .arg(P->Tokenizer->Line())
                                .arg(P->Tokenizer->Position()));
    Child->ParseElement(P);
    --P->FStackLevel;
}

THtXMLNode* THtXMLNode::NewChild(const QString& ATag, THTMLTokenType AKind)
{
    const THtNodeClass Class = GetElementClass(ATag);
    // The smart pointer keeps the new node until the cast has succeeded, so a node of the wrong
    // class is freed when the exception leaves. A null class takes the same path, because the cast
    // of a null pointer yields null.
    std::unique_ptr<THtNode> Node = Class ? Class->Create() : nullptr;
    auto* Child = dynamic_cast<THtXMLNode*>(Node.get());
    if (!Child)
        throw EHtXML(QStringLiteral("The node class for \"%1\" is not an XML node class").arg(ATag));
    Node.release();
    GetNodes()->Add(Child);
    Child->SetParent(this);
    Child->SetTag(ATag);
    Child->TagType = AKind;
    return Child;
}

// --- properties

QString THtXMLNode::Value() const
{
    // Joins the own content with that of untagged direct children: <a>x<b>q</b>y</a> gives xy.
    // Text inside nested elements is left out.
    QString Result = FContent;
    for (int i = 0, n = Count(); i < n; ++i) {
        const THtNode* Child = GetNode(i);
        if (Child->Tag().isEmpty())
            Result += Child->Content();
    }
    return Result;
}

void THtXMLNode::SetValue(const QString& AValue)
{
    // When the element's text lies only behind a child, as in <a><b/>y</a>, the new value replaces
    // y in place and so stays after b. Just the first untagged child is changed.
    if (!FTag.isEmpty() && FContent.isEmpty()) {
        for (int i = 0, n = Count(); i < n; ++i) {
            auto* Child = static_cast<THtXMLNode*>(GetNode(i));
            if (Child->FTag.isEmpty()) {
                Child->FContent = AValue;
                return;
            }
        }
    }
    FContent = AValue;
}

QString THtXMLNode::LocalName() const
{
    // The split is at the first colon, here and in Prefix: a:b:c has the prefix a and the local
    // name b:c.
    const qsizetype Colon = FTag.indexOf(u':');
    return Colon < 0 ? FTag : FTag.mid(Colon + 1);
}

QString THtXMLNode::Prefix() const
{
    const qsizetype Colon = FTag.indexOf(u':');
    return Colon < 0 ? QString() : FTag.left(Colon);
}

void THtXMLNode::SetXML(const QString& Value)
{
    // The old tree is dropped before parsing starts, and EHtXML passes through to the caller, so a
    // failed call does not bring the former children or attributes back.
    DeleteAllChildren();
    ReplaceAttributes(nullptr);
    // Content of the old node would otherwise merge with the new text.
    FContent.clear();
    FPreserveSpace = false;
    ParseText(Value, false);
}

THtXMLNode* THtXMLNode::Nodes(int Index) const
{
    if (Index < 0)
        HtListIndexError(Index);
    if (Index >= Count())
        throw EHtXML(QStringLiteral("Node index %1 out of range").arg(Index));
    return static_cast<THtXMLNode*>(GetNode(Index));
}

// --- tree operations

THtXMLNode* THtXMLNode::Add(const QString& AName)
{
    // Each part of the path makes a new node below the previous one, and the last is returned.
    // Calling this twice with a/b yields two a children; GetCreateNode reuses existing ones
    // instead.
    THtXMLNode* Node = this;
    qsizetype From = 0;
    for (;;) {
        const qsizetype Slash = AName.indexOf(u'/', From);
        Node = Node->NewChild(AName.mid(From, Slash < 0 ? -1 : Slash - From), htIdent);
        if (Slash < 0)
            return Node;
        From = Slash + 1;
    }
}

THtXMLNode* THtXMLNode::GetCreateNode(const QString& NodeName)
{
    THtXMLNode* Node = this;
    qsizetype From = 0;
    for (;;) {
        const qsizetype Slash = NodeName.indexOf(u'/', From);
        const QString Part = NodeName.mid(From, Slash < 0 ? -1 : Slash - From);
        THtXMLNode* Existing = static_cast<THtXMLNode*>(Node->NodebyNameIndex(Part, 0));
        Node = Existing ? Existing : Node->NewChild(Part, htIdent);
        if (Slash < 0)
            return Node;
        From = Slash + 1;
    }
}

THtXMLNode* THtXMLNode::AddNode(THtXMLNode* Node)
{
    if (!Node)
        return nullptr;
    // Without this test a node could become its own ancestor, and walks up or down the tree would
    // not end.
    if (Node == this || HasAsParent(Node))
        throw EHtXML(QStringLiteral("A node cannot be moved into its own subtree"));
    // The node must leave its old list before it joins the new one, or two lists would hold the
    // same pointer.
    if (THtNode* Old = Node->FParent; Old && Old->ChildNodeList())
        Old->ChildNodeList()->RemoveItem(Node);
    GetNodes()->Add(Node);
    Node->SetParent(this);
    return Node;
}

THtXMLNode* THtXMLNode::InsertNode(int Index, THtXMLNode* Node)
{
    // Unlike AddNode, this neither detaches Node from a former parent nor tests for cycles, so
    // pass a non-null node that is in no list and is not an ancestor of this one.
    GetNodes()->Insert(Index, Node);
    Node->SetParent(this);
    return Node;
}

void THtXMLNode::Delete(int Index)
{
    if (!FNodes)
        HtListIndexError(Index);
    FNodes->Delete(Index);
}

std::unique_ptr<THtXMLNode> THtXMLNode::Extract(THtXMLNode* Node)
{
    // Only direct children are found. On success the caller owns the node with its subtree, and
    // the parent link is cleared so that it does not point back here.
    if (!Node || !FNodes || FNodes->RemoveItem(Node) < 0)
        return nullptr;
    Node->SetParent(nullptr);
    return std::unique_ptr<THtXMLNode>(Node);
}

THtXMLNode* THtXMLNode::NodebyNameNS(QStringView NodeName) const
{
    for (int i = 0, n = Count(); i < n; ++i) {
        auto* Child = static_cast<THtXMLNode*>(GetNode(i));
        const QString& ChildTag = Child->FTag;
        // The first child that matches in either way wins: with x:item followed by item, a search
        // for item returns x:item.
        if (ChildTag == NodeName)
            return Child;
        const qsizetype Colon = ChildTag.indexOf(u':');
        if (Colon >= 0 && QStringView(ChildTag).sliced(Colon + 1) == NodeName)
            return Child;
    }
    return nullptr;
}

QString THtXMLNode::SafeNodeValue(QStringView NodeName) const
{
    const THtXMLNode* Node = NodebyName(NodeName);
    return Node ? Node->Value() : QString();
}

std::unique_ptr<THtXMLNode> THtXMLNode::Clone() const
{
    std::unique_ptr<THtXMLNode> Result;
    // The walk hands each node a pointer to its parent's Copy, which is how a new node finds where
    // to attach; it is null for the starting node alone. Copies are plain THtXMLNode objects
    // whatever the class of the source, whereas Assign recreates the children's classes.
    HtWalkSubtree<THtXMLNode*>(
        const_cast<THtXMLNode*>(this),
        [&Result](THtNode* Node, THtXMLNode** ParentCopy, THtXMLNode*& Copy) {
            const auto* Source = static_cast<const THtXMLNode*>(Node);
            if (!ParentCopy) {
                Result = std::make_unique<THtXMLNode>();
                Copy = Result.get();
            } else {
                auto Child = std::make_unique<THtXMLNode>();
                Copy = Child.get();
                (*ParentCopy)->GetNodes()->Add(Child.release());
                Copy->SetParent(*ParentCopy);
            }
            Copy->SetTag(Source->FTag);
            Copy->FContent = Source->FContent;
            if (Source->FAttributes) {
                Copy->CreateAttributes();
                for (const THtAttribute& A : Source->FAttributes->List())
                    Copy->FAttributes->Add(A.Name, A.Value);
            }
            return true;
        },
        [](THtNode*, THtXMLNode*&) {});
    return Result;
}

void THtXMLNode::Assign(const THtXMLNode* Source)
{
    if (!Source || Source == this)
        return;
    // Everything is taken from Source before this node changes, as Source
    // may lie inside this node's subtree.
    struct TChildCopy
    {
        // Children travel as XML text, which does not carry their node class, so the class is kept
        // beside it to create the same kind again.
        THtNodeClass Class;
        QString XML;
    };
    std::vector<TChildCopy> Children;
    Children.reserve(std::size_t(Source->Count()));
    for (int i = 0, n = Source->Count(); i < n; ++i) {
        const auto* Child = static_cast<const THtXMLNode*>(Source->GetNode(i));
        Children.push_back({Child->ClassType(), Child->Code()});
    }
    std::vector<THtAttribute> Attributes;
    if (Source->FAttributes)
        Attributes = Source->FAttributes->List();
    const QString NewTag = Source->FTag;

    DeleteAllChildren();
    ReplaceAttributes(nullptr);
    if (!Attributes.empty()) {
        CreateAttributes();
        for (const THtAttribute& A : Attributes)
            FAttributes->Add(A.Name, A.Value);
    }
    for (const TChildCopy& C : Children) {
        std::unique_ptr<THtNode> Node = C.Class->Create();
        auto* Child = dynamic_cast<THtXMLNode*>(Node.get());
        if (!Child)
            continue;
        Child->InitFromXML(C.XML);
        GetNodes()->Add(Node.release());
        Child->SetParent(this);
    }
    SetTag(NewTag);
}

void THtXMLNode::SortbyAttr(const QString& AttrName, bool Asc)
{
    if (FNodes)
        FNodes->SortbyAttr(AttrName, scCaseSensitive, Asc);
}

void THtXMLNode::RemoveNamespaces()
{
    HtWalkSubtree<char>(
        this,
        [](THtNode* Node, char* Parent, char&) {
            const qsizetype Colon = Node->Tag().indexOf(u':');
            // The starting node has no Parent and keeps its prefix; below it x:item becomes item.
            // The char state is a mere placeholder, as only the null test on Parent matters.
            // Attribute names are not touched.
            if (Parent && Colon >= 0)
                Node->SetTag(Node->Tag().mid(Colon + 1));
            return true;
        },
        [](THtNode*, char&) {});
}

void THtXMLNode::LowerAttributes()
{
    if (!FAttributes)
        return;
    // Lowered names are sorted anew (lookups search the sorted list); of
    // names that become equal the first stays.
    auto Lowered = std::make_unique<THtAttributes>(FAttributes->CaseSensitive);
    for (const THtAttribute& A : FAttributes->List()) {
        const QString Name = A.Name.toLower();
        int Index;
        if (!Lowered->Find(Name, Index))
            Lowered->Add(Name, A.Value);
    }
    // The swap waits until the loop is done, because the loop still reads the old list.
    ReplaceAttributes(std::move(Lowered));
}

void THtXMLNode::CopyAttributesFrom(const THtXMLNode* XN)
{
    // A source without attributes leaves this node's own attributes as they are; otherwise they
    // are replaced as a whole, not merged.
    if (!XN || !XN->FAttributes || XN->FAttributes->Count() == 0)
        return;
    if (FAttributes)
        FAttributes->Clear();
    else
        CreateAttributes();
    for (const THtAttribute& A : XN->FAttributes->List())
        SetAttribute(A.Name, A.Value);
}

void THtXMLNode::SetorRemoveAttribute(const QString& AttrName, const QString& AttrValue)
{
    // An empty value means removal, so this method cannot store an attribute with an empty value.
    if (!AttrValue.isEmpty())
        SetAttribute(AttrName, AttrValue);
    else if (FAttributes)
        FAttributes->ClearAttr(AttrName);
}

void THtXMLNode::AddProcessingInstruction(const QString& PI)
{
    if (!FProcessingInstructions)
        FProcessingInstructions = std::make_unique<QStringList>();
    FProcessingInstructions->append(PI);
}

QString THtXMLNode::GetPIAttribute(const QString& PIName, const QString& AttrName) const
{
    if (!FProcessingInstructions)
        return QString();
    // The added space makes the name match as a whole word: looking for xml does not hit an
    // instruction that begins with xml-stylesheet.
    const QString Prefix = PIName + u' ';
    for (const QString& PI : *FProcessingInstructions) {
        if (!StrStartsWith(PI, Prefix))
            continue;
        try {
            // The instruction is wrapped as an empty element, so the normal parser splits its
            // attributes: xml version="1.0" is read as <xml version="1.0"/>. The first instruction
            // with a matching name decides, and a failure gives an empty string, just as a missing
            // instruction does.
            return Create(QStringLiteral("<") + PI + QStringLiteral("/>"))->GetAttribute(AttrName);
        } catch (const Exception&) {
            return QString();
        }
    }
    return QString();
}
