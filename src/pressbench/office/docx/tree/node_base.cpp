/*
 * Renders a parsed DOCX tree by recursion: a node's AsHTML or AsText hands the output buffer on to
 * its children, and derived classes override that step for their own elements. The tag table
 * filled by RegisterDOCXElementClasses decides which class a tag gets, so it has to be filled
 * before a tree is built, or elements would lack their own renderers. Nodes reach shared state
 * such as the styles part through the document pointer kept at the tree's root. Property lookups
 * try the node itself before its style, and sibling lookups keep position hints per thread so that
 * walking a wide parent stays cheap.
 */
#include "pressbench/office/docx/drawing/drawing_nodes.h"
#include "pressbench/office/docx/tree/docx_nodes.h"

#include "pressbench/dom/ht_entities.h"
#include "pressbench/office/docx/docx_document.h"
#include "pressbench/office/docx/docx_element_classes.h"
#include "pressbench/office/docx/docx_parse_style.h"
#include "pressbench/office/docx/vml/vml_nodes.h"

#include <unordered_map>

namespace {

// Null for a null node and for one of another class; the callers skip both.
TDOCXNode* AsDOCXNode(THtNode* Node)
{
    return dynamic_cast<TDOCXNode*>(Node);
}

}  // namespace

// Lets code that holds a plain THtXMLNode render it; a node that is no TDOCXNode writes nothing.
void RenderDOCXNode(THtXMLNode* Node, TFastString& Out)
{
    if (TDOCXNode* N = AsDOCXNode(Node))
        N->AsHTML(Out);
}

THtNodeClass TDOCXNode::GetElementClass(const QString& Tag, THtNode*)
{
    if (Tag.isEmpty())
        return TDOCXNode::StaticClass();
    return DOCXElementClasses().GetElementClass(Tag);
}

// The cast is unchecked, so a tree's root must carry a TDOCXDocument or null in TagObject.
// FindNote sets it on the notes tree for this reason.
TDOCXDocument* TDOCXNode::Document() const
{
    return static_cast<TDOCXDocument*>(Root()->TagObject);
}

void TDOCXNode::ChildrenHTML(TFastString& AOut)
{
    for (int i = 0, n = Count(); i < n; ++i)
        if (TDOCXNode* Child = AsDOCXNode(GetNode(i)))
            Child->AsHTML(AOut);
}

void TDOCXNode::ChildrenText(TFastString& AOut)
{
    for (int i = 0, n = Count(); i < n; ++i)
        if (TDOCXNode* Child = AsDOCXNode(GetNode(i)))
            Child->AsText(AOut);
}

void TDOCXNode::AsHTML(TFastString& AOut)
{
    ChildrenHTML(AOut);
}

void TDOCXNode::AsText(TFastString& AOut)
{
    ChildrenText(AOut);
}

// A root has no parent to remove it and is left alone. The node must not be used after this call.
void TDOCXNode::Delete()
{
    if (THtNode* P = THtNode::Parent())
        P->DeleteChild(this);
}

// A style that is found is kept in FStyleNode and returned from then on without comparing ids
// again. A miss is not remembered, so it is searched for anew on the next call.
THtXMLNode* TDOCXNode::StyleNode()
{
    if (FStyleNode)
        return FStyleNode;
    const TDOCXDocument* Doc = Document();
    if (!Doc || !Doc->StylesPart)
        return nullptr;
    FStyleNode = Doc->StylesPart->NodebyAttr(u"w:styleId", StyleId());
    if (FStyleNode && !FStyleNode->HasAttribute(u"w:styleId"))
        FStyleNode = nullptr;
    return FStyleNode;
}

// The new child is made by the class registered for its tag, so it has the same C++ type as a
// parsed one. It goes in at index 0, which moves the existing children up by one.
THtXMLNode* TDOCXNode::ChildOrNewFirst(const QString& ChildTag)
{
    if (THtXMLNode* Existing = NodebyName(ChildTag))
        return Existing;
    auto Node = std::unique_ptr<THtXMLNode>(static_cast<THtXMLNode*>(GetElementClass(ChildTag)->Create().release()));
    Node->SetTag(ChildTag);
    return InsertNode(0, Node.release());
}

// An element on the node hides the style's element completely, even when it is empty; the two are
// not merged. This function looks at one style and does not follow the styles it may be based on.
THtXMLNode* TDOCXNode::OwnOrStyleNode(QStringView Path)
{
    if (THtXMLNode* Own = NodebyName(Path))
        return Own;
    const THtXMLNode* Style = StyleNode();
    return Style ? Style->NodebyName(Path) : nullptr;
}

// The search starts at the parent, so the node's own tag does not count.
bool TDOCXNode::HasAncestorTag(QStringView Tag) const
{
    for (const THtNode* P = THtNode::Parent(); P; P = P->Parent())
        if (P->Tag() == Tag)
            return true;
    return false;
}

void TDOCXNode::ParseStyle(const THtXMLNode* PX, TCSSStyleSet& Style, bool IsPara, TDOCXDocument* Document)
{
    DocxParseStyle(PX, Style, IsPara, Document);
}

// Each thread remembers the last index found under a parent and tries it, the next and the
// previous one before the full search. Walking forward from hint 4, child 5 is found on the second
// try. A hint is checked against the tree before use, so a stale one, even for a reused parent
// address, costs time but gives no wrong index. Without a parent the result is -1.
int DocxChildIndex(const THtNode* Node)
{
    const THtNode* Parent = Node->Parent();
    if (!Parent)
        return -1;
    thread_local std::unordered_map<const THtNode*, int> Hints;
    // Limits the map's size. It has to happen before the reference below is taken, because
    // clearing would leave that reference dangling.
    if (Hints.size() > 4096)
        Hints.clear();
    int& Hint = Hints[Parent];
    for (int Candidate : {Hint, Hint + 1, Hint - 1})
        if (Candidate >= 0 && Candidate < Parent->Count() && Parent->GetNode(Candidate) == Node)
            return Hint = Candidate;
    return Hint = Node->NodeIndex();
}

// Offset counts child positions of whatever kind, not paragraphs. Null when the node has no parent
// or the position lies outside the parent.
THtNode* DocxSibling(const THtNode* Node, int Offset)
{
    const int Index = DocxChildIndex(Node);
    if (Index < 0)
        return nullptr;
    const int Other = Index + Offset;
    return Other >= 0 && Other < Node->Parent()->Count() ? Node->Parent()->GetNode(Other) : nullptr;
}

QString DocxEscaped(const QString& Text)
{
    QString Result;
    EscapeHTMLText(Text, -1, Result);
    return Result;
}

// Writes its own leading blank, so it can directly follow a tag name. The value is escaped here
// and must be passed in raw, or it would be escaped twice.
void DocxAttr(TFastString& AOut, QStringView Name, const QString& Value)
{
    AOut.AddChar(u' ').Add(Name).Add(QStringView(u"=\"")).Add(DocxEscaped(Value)).AddChar(u'"');
}

void RegisterDOCXElementClasses()
{
    TElementClasses& Table = DOCXElementClasses();
    // A tag without a row becomes a plain TDOCXNode, which writes nothing itself but still renders
    // its children, so text inside unknown elements is kept.
    Table.DefaultClass = TDOCXNode::StaticClass();
    Table.TextClass = TDOCXNode::StaticClass();
    const struct
    {
        const char16_t* Tag;
        THtNodeClass Class;
    } Rows[] = {
        {u"w:body", TDOCXRootNode::StaticClass()},
        {u"w:p", TDOCXPNode::StaticClass()},
        {u"w:r", TDOCXRNode::StaticClass()},
        {u"w:t", TDOCXTNode::StaticClass()},
        {u"w:tab", TDOCXTNode::StaticClass()},
        {u"w:sym", TDOCXTNode::StaticClass()},
        {u"w14:checkbox", TDOCXTNode::StaticClass()},
        {u"w:checkbox", TDOCXTNode::StaticClass()},
        {u"w:instrtext", TDOCXInstrNode::StaticClass()},
        {u"w:sdt", TDOCXSDTNode::StaticClass()},
        {u"w:altchunk", TDOCXAltChunkNode::StaticClass()},
        {u"w:tbl", TDOCXTableNode::StaticClass()},
        {u"w:tr", TDOCXTableRowNode::StaticClass()},
        {u"w:tc", TDOCXTableCellNode::StaticClass()},
        {u"w:br", TDOCXBrNode::StaticClass()},
        {u"w:cr", TDOCXBrNode::StaticClass()},
        {u"w:object", TDOCXShapeNode::StaticClass()},
        {u"w:headerreference", TDOCXHeaderFooterNode::StaticClass()},
        {u"w:footerreference", TDOCXHeaderFooterNode::StaticClass()},
        {u"w:bookmarkstart", TDOCXBookmarkNode::StaticClass()},
        {u"w:footnotereference", TDOCXNoteReferenceNode::StaticClass()},
        {u"w:endnotereference", TDOCXNoteReferenceNode::StaticClass()},
        {u"w:endnoteref", TDOCXEndnoteMarkNode::StaticClass()},
        {u"w:commentrangestart", TDOCXCommentNode::StaticClass()},
        {u"w:commentrangeend", TDOCXCommentNode::StaticClass()},
        {u"m:omath", TDOCXMathNode::StaticClass()},
        {u"m:ssub", TDOCXMSsubNode::StaticClass()},
        {u"m:sub", TDOCXMSubNode::StaticClass()},
        {u"m:e", TDOCXMENode::StaticClass()},
        {u"m:t", TDOCXMTNode::StaticClass()},
        {u"m:f", TDOCXMFNode::StaticClass()},
        {u"m:ssup", TDOCXMSsupNode::StaticClass()},
        {u"m:num", TDOCXMRowNode::StaticClass()},
        {u"m:den", TDOCXMRowNode::StaticClass()},
        {u"m:r", TDOCXMRNode::StaticClass()},
        {u"c:chart", TDOCXChartNode::StaticClass()},
        {u"w:sectpr", TDOCXSectionNode::StaticClass()},
        {u"w:fldchar", TDOCXFieldNode::StaticClass()},
        {u"w:hyperlink", TDOCXHyperlinkNode::StaticClass()},
        {u"w:textinput", TDOCXTextInputNode::StaticClass()},
    };
    // A tag that already has a class keeps it, so calling this again does not register the rows
    // twice.
    for (const auto& Row : Rows)
        if (!Table.GetObject(QString::fromUtf16(Row.Tag)))
            Table.RegisterClass(QString::fromUtf16(Row.Tag), Row.Class);
    RegisterDOCXDrawingClasses(Table);
    RegisterVMLElementClasses(Table);
}
