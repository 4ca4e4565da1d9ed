/*
 * Turns a DOCX package into HTML and CSS, or in text-only mode streams the main, notes and
 * comments parts into plain text. Parse first loads the parts as trees, with a substitute for a
 * part that is missing or unreadable, and then renders the body children into the shared HTML
 * buffer. Lookups of styles, numbering, relations and page size work on those trees, so the parts
 * must be in place before the first node is written. The catalog, section list and style cache
 * hold plain pointers or positions into the trees and depend on them staying alive and unchanged
 * in order.
 */
#include "pressbench/office/docx/docx_document.h"

#include "pressbench/canvas/conversion_report.h"
#include "pressbench/dom/ht_entities.h"
#include "pressbench/dom/ht_number_format.h"
#include "pressbench/dom/ht_text.h"
#include "pressbench/dom/html_tokenizer.h"
#include "pressbench/dom/sax_xml_parser.h"
#include "pressbench/fonts/otf_font.h"
#include "pressbench/office/base/zip_entries.h"
#include "pressbench/office/docx/docx_element_classes.h"
#include "pressbench/office/docx/docx_numbering.h"
#include "pressbench/office/docx/docx_tracked_deletions.h"
#include "pressbench/office/docx/tree/docx_nodes.h"

#include "platform/core/errors.h"

#include <QIODevice>
#include <QTimeZone>

#include <algorithm>

namespace {

QString EscapedText(const QString& Text)
{
    QString Result;
    EscapeHTMLText(Text, -1, Result);
    return Result;
}

void CollectSections(THtXMLNode* Node, std::vector<THtXMLNode*>& Sections)
{
    // NextNode is not bounded by Node, so this expects the root of a tree. Document order matters:
    // Parse takes the first entry as the section the body starts with.
    for (THtNode* N = Node->NextNode(); N; N = N->NextNode())
        if (N->Tag() == u"w:sectPr")
            Sections.push_back(static_cast<THtXMLNode*>(N));
}

// The 16 key bytes of a "{XXXXXXXX-XXXX-...}" GUID in the order its text
// writes them; false when the text does not hold 32 hex digits.
bool FontKeyBytes(const QString& Key, unsigned char (&Bytes)[16])
{
    QString Hex;
    for (QChar c : Key)
        if (c.isLetterOrNumber())
            Hex += c;
    if (Hex.size() != 32)
        return false;
    for (int i = 0; i < 16; ++i) {
        bool Ok = false;
        Bytes[i] = static_cast<unsigned char>(Hex.mid(i * 2, 2).toUInt(&Ok, 16));
        if (!Ok)
            return false;
    }
    return true;
}

// The separator lines and continuation notices of the notes parts hold no
// note text.
bool IsSeparatorNote(const QString& Type)
{
    return !Type.isEmpty() && Type != u"normal";
}

}  // namespace

TDOCXDocument::TDOCXDocument() = default;
TDOCXDocument::~TDOCXDocument()
{
    // Nodes refer to numberings and the catalog refers to trees: drop the
    // trees first, in the order the base would.
    MainPart.reset();
}

void TDOCXDocument::GetText(QString& Text, const THtTextCallback& OnText)
{
    if (TextOnly)
        Text = HTML.AsString();
    else
        TOODocument::GetText(Text, OnText);
}

// A missing or unreadable part becomes a dummy tree, which lets Parse use the result without a
// null check. The catalog keeps a plain pointer to the tree, whose ownership goes to the caller.
std::unique_ptr<THtXMLNode> TDOCXDocument::LoadXMLPart(const QString& FileName, THtNodeClass NodeClass, void* TagObject)
{
    std::unique_ptr<THtXMLNode> Result;
    const int Index = Package ? Package->IndexOf(FileName) : -1;
    if (Index >= 0) {
        try {
            Result = LoadXMLPartByIndex(Index, NodeClass, TagObject);
        } catch (const EHtXMLTooDeep&) {
            throw;  // a cut part would look complete
        } catch (const EHtXML&) {
        } catch (const EHtmlParserException&) {
        }
    }
    if (!Result)
        Result = DummyPart(NodeClass, TagObject);
    // The field state of the parse refers to nodes the cleanup may free; the
    // render pass sets it again.
    CurrentField = nullptr;
    // Deleted content goes before the tree is catalogued and rendered, so pointers gathered later,
    // such as the section list, do not refer to freed nodes.
    RemoveTrackedDeletions(Result.get(), this);
    CurrentField = nullptr;
    AddCatalogItem(FileName, Result.get(), 0);
    return Result;
}

void TDOCXDocument::Parse()
{
    TOODocument::Parse();
    if (TextOnly) {
        ParseTextOnly();
        return;
    }
    // Checked before the body is parsed, because its node class comes from this registry.
    if (DOCXElementClasses().Count() == 0)
        throw EHtOfficeException(QStringLiteral("The DOCX element classes are not registered"));
    MainPart = LoadXMLPart(QStringLiteral("word/document.xml"),
                           DOCXElementClasses().GetElementClass(QStringLiteral("w:body")), this);
    CommentsPart = LoadXMLPart(QStringLiteral("word/comments.xml"));
    ParagraphCounter = 1;
    StylesPart = LoadXMLPart(QStringLiteral("word/styles.xml"));
    MainRelations = LoadXMLPartAs<TOORelations>(QStringLiteral("word/_rels/document.xml.rels"));
    // Relation targets are relative to the folder of the part that owns them: media/a.png in this
    // part means word/media/a.png.
    MainRelations->BaseFolder = QStringLiteral("word/");
    ThemePart = LoadXMLPart(QStringLiteral("word/theme/theme1.xml"));
    ThemeRelations = LoadXMLPartAs<TOORelations>(QStringLiteral("word/theme/_rels/theme1.xml.rels"));
    ThemeRelations->BaseFolder = QStringLiteral("word/theme/");
    NumberingPart = LoadXMLPart(QStringLiteral("word/numbering.xml"));
    SettingsPart = LoadXMLPart(QStringLiteral("word/settings.xml"));
    CorePropertiesPart = LoadXMLPart(QStringLiteral("docProps/core.xml"));
    ReadPagesHint();
    FontTablePart = LoadXMLPart(QStringLiteral("word/fontTable.xml"));
    FontTableRelations = LoadXMLPartAs<TOORelations>(QStringLiteral("word/_rels/fontTable.xml.rels"));
    FontTableRelations->BaseFolder = QStringLiteral("word/");
    ContentTypesPart = LoadXMLPart(QStringLiteral("[Content_Types].xml"));
    ReadCoreProperties();

    Sections.clear();
    CollectSections(MainPart.get(), Sections);
    CurrentSection = nullptr;
    CurrentRelations = MainRelations.get();
    // The first section's headers and footers are written before its
    // section marker reads its margins.
    if (!Sections.empty())
        TakeSectionMargins(*this, Sections.front());
    BuildDocumentCSS();

    HTML.Add(QStringView(u"<div class=\"docbody part\">\r\n"));
    if (auto* First = Sections.empty() ? nullptr : dynamic_cast<TDOCXSectionNode*>(Sections.front())) {
        // The body's first section describes its own section while it renders.
        First->FirstSection = true;
        First->AsHTML(HTML);
        First->FirstSection = false;
        OpenSectionColumns(*this, First, HTML);
    }
    // INT_MAX means no limit and is tested first because MaxItems + 1 would overflow. With a limit
    // of 100, a body of 250 children is cut to 101.
    const int Count = MaxItems == INT_MAX ? MainPart->Count() : std::min(MainPart->Count(), MaxItems + 1);
    if (Count < MainPart->Count())
        ReportCut(QStringLiteral("truncated at %1 body elements: preview cap").arg(CutCount(Count)));
    for (int i = 0; i < Count; ++i)
        RenderDOCXNode(MainPart->Nodes(i), HTML);
    // The body's lists end with it, before its columns and the endnotes.
    CloseAllLists(HTML);
    CloseSectionColumns(*this, HTML);
    WriteEndnotes(HTML);
    HTML.Add(QStringView(u"</div>"));
    if (EmbedFonts)
        AddEmbeddedFonts();
    AddCSS(StyleIndexer.AsString());
}

void TDOCXDocument::ParseTextOnly()
{
    // Notes follow the body text, footnotes before endnotes.
    for (const char16_t* Part :
         {u"word/document.xml", u"word/footnotes.xml", u"word/endnotes.xml", u"word/comments.xml"})
        ExtractPartText(QString::fromUtf16(Part));
}

void TDOCXDocument::ExtractPartText(const QString& PartName)
{
    if (!Package || Package->IndexOf(PartName) < 0)
        return;
    std::unique_ptr<QIODevice> Stream;
    TZipHeader Header;
    ExtractZipEntryByName(*Package, PartName, Stream, Header);
    THtSAXXMLParser Parser(Stream.get(), heUTF8);
    // Only text inside w:t counts; indentation and field instructions stay out.
    int InText = 0;
    while (Parser.Next()) {
        const QString& Tag = Parser.Tag();
        switch (Parser.EventType()) {
        case seTagStart:
            if (Tag == u"w:t")
                ++InText;
            else if ((Tag == u"w:footnote" || Tag == u"w:endnote") && IsSeparatorNote(Parser.GetAttr(u"w:type")))
                Parser.SkipLevel();
            break;
        case seTagEnd:
            // A paragraph and a table cell each end a line, so a cell with one paragraph is
            // followed by two breaks. The lower bound of zero keeps a stray end tag from hiding
            // later text.
            if (Tag == u"w:t")
                InText = std::max(0, InText - 1);
            else if (Tag == u"w:p" || Tag == u"w:tc")
                HTML.Add(QStringView(u"\r\n"));
            break;
        case seText:
            if (InText > 0)
                HTML.Add(Parser.Text());
            break;
        default: break;
        }
    }
}

// Strings become empty when their element is missing, while dates change only when a valid value
// is found.
void TDOCXDocument::ReadCoreProperties()
{
    const THtXMLNode* Core = CorePropertiesPart.get();
    auto Text = [Core](QStringView Name) {
        const THtXMLNode* N = Core->NodebyName(Name);
        return N ? N->Value() : QString();
    };
    Author = Text(u"dc:creator");
    Title = Text(u"dc:title");
    Keywords = Text(u"cp:keywords");
    LastModifiedBy = Text(u"cp:lastModifiedBy");
    auto Date = [&Text](QStringView Name, QDateTime& Target) {
        const QString Value = Text(Name).trimmed();
        if (Value.isEmpty())
            return;
        QDateTime D = QDateTime::fromString(Value, QStringLiteral("yyyy-MM-ddTHH:mm:ss'Z'"));
        if (D.isValid()) {
            // The Z was matched as plain text, so the value was taken as local time. This relabels
            // it as UTC without moving the clock: 10:00:00Z stays 10:00.
            D.setTimeSpec(Qt::UTC);
            Target = D;
        }
    };
    Date(u"dcterms:created", Created);
    Date(u"dcterms:modified", Modified);
}

// The count is a hint only: 0 stands for unknown, and an unreadable part does not stop the
// conversion.
void TDOCXDocument::ReadPagesHint()
{
    PagesHint = 0;
    try {
        const int Index = Package ? Package->IndexOf(QStringLiteral("docProps/app.xml")) : -1;
        // The directory states the size, so an entry given as more than 64 KB is passed over
        // before it is unpacked.
        if (Index < 0 || Package->FileInfo(Index).UncompressedSize > 65536)
            return;
        QByteArray Bytes;
        ZipReadEntry(*Package, Index, Bytes);
        const auto App = THtXMLNode::Create(QString::fromUtf8(Bytes));
        const THtXMLNode* Pages = App->NodebyName(u"Pages");
        const QString Text = Pages ? Pages->Value().trimmed() : QString();
        // At most five digits keeps the value at 99999 or less, so toInt cannot overflow.
        if (Text.isEmpty() || Text.size() > 5)
            return;
        for (QChar c : Text)
            if (c < u'0' || c > u'9')
                return;
        PagesHint = Text.toInt();
    } catch (const std::bad_alloc&) {
        // Lack of memory and an abort must reach the caller; these handlers have to stand before
        // the general one, which would swallow them.
        throw;
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception&) {
        PagesHint = 0;
    }
}

void TDOCXDocument::AddEmbeddedFonts()
{
    for (int i = 0, n = FontTablePart->Count(); i < n; ++i) {
        try {
            const THtXMLNode* Font = FontTablePart->Nodes(i);
            const THtXMLNode* Embed = Font->NodebyName(u"w:embedRegular");
            // One face per font is embedded: the regular one, or the bold one when there is no
            // regular.
            if (!Embed)
                Embed = Font->NodebyName(u"w:embedBold");
            if (!Embed)
                continue;
            const QString Part = FontTableRelations->GetFileName(Embed->GetAttribute(u"r:id"));
            const int Index = Part.isEmpty() ? -1 : Package->IndexOf(Part);
            if (Index < 0)
                continue;
            QByteArray Bytes;
            ZipReadEntry(*Package, Index, Bytes);
            if (Embed->HasAttribute(u"w:fontKey") && !DocxDeobfuscateFont(Bytes, Embed->GetAttribute(u"w:fontKey")))
                continue;
            TOTFFont Otf;
            Otf.LoadFromBytes(Bytes);
            // The rule writer escapes the family for its quoted string.
            AddCSS(Otf.AsFontFaceCSS(Font->GetAttribute(u"w:name")) + QStringLiteral("\r\n"));
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception&) {
            // one bad font does not stop the others
        }
    }
}

void TDOCXDocument::GetImageBytes(const QString& Name, QByteArray& Bytes)
{
    Bytes.clear();
    const int Index = Package ? Package->IndexOf(Name) : -1;
    if (Index >= 0)
        ZipReadEntry(*Package, Index, Bytes);
}

THtXMLNode* TDOCXDocument::FindStyle(const QString& StyleId)
{
    if (!StylesPart)
        return nullptr;
    const auto It = StyleIndex.constFind(StyleId);
    // The cached position is only checked against the count, so the children of StylesPart must
    // keep their order once lookups have begun.
    if (It != StyleIndex.constEnd() && *It < StylesPart->Count())
        return StylesPart->Nodes(*It);
    for (int i = 0, n = StylesPart->Count(); i < n; ++i) {
        THtXMLNode* Child = StylesPart->Nodes(i);
        // The attribute test keeps an empty StyleId from matching styles without an id.
        if (Child->HasAttribute(u"w:styleId") && Child->GetAttribute(u"w:styleId") == StyleId) {
            StyleIndex.insert(StyleId, i);
            return Child;
        }
    }
    return nullptr;
}

// Returns an object even for an unknown id: it is built with a null Num and cached like the
// others, so callers need no null check.
TDOCXNumbering* TDOCXDocument::GetNumbering(const QString& NumId)
{
    for (const auto& [Id, Numbering] : Numberings)
        if (Id == NumId)
            return Numbering.get();
    THtXMLNode* Num = nullptr;
    if (NumberingPart)
        Num = static_cast<THtXMLNode*>(NumberingPart->FindNodebyAttr(u"w:num", u"w:numId", NumId));
    // A search for an empty value can hit an element that lacks the attribute; such a hit does not
    // count.
    if (Num && NumId.isEmpty() && !Num->HasAttribute(u"w:numId"))
        Num = nullptr;
    auto Numbering = std::make_unique<TDOCXNumbering>(Num, this, &Numberings);
    TDOCXNumbering* Result = Numbering.get();
    Numberings.emplace_back(NumId, std::move(Numbering));
    return Result;
}

void TDOCXDocument::PushListStack(TDOCXNumbering* Numbering, int Level)
{
    ListStack.push_back({Numbering, Level});
}

TDOCXListStackItem TDOCXDocument::PopListStack()
{
    if (ListStack.empty())
        throw EListError(QStringLiteral("Pop from empty DOCX list stack"));
    const TDOCXListStackItem Item = ListStack.back();
    ListStack.pop_back();
    return Item;
}

void TDOCXDocument::CloseList(TFastString& AOut)
{
    const TDOCXListStackItem Item = PopListStack();
    // An invalid level must not index Format and is closed as a bullet list. Formats from
    // lstDecimal upwards are the ordered ones, so the order of that enumeration decides the end
    // tag.
    const int Format = TDOCXNumbering::ValidLevel(Item.Level) ? Item.Numbering->Format[Item.Level] : lstCircle;
    AOut.Add(Format >= lstDecimal ? QStringView(u"</ol>") : QStringView(u"</ul>"));
}

void TDOCXDocument::CloseAllLists(TFastString& AOut)
{
    while (!ListStack.empty())
        CloseList(AOut);
}

THtFileCatalogItem* TDOCXDocument::AddCatalogItem(const QString& Name, THtXMLNode* Node, int Kind)
{
    auto Item = std::make_unique<THtFileCatalogItem>();
    Item->Name = Name;
    Item->Node = Node;
    Item->Kind = Kind;
    THtFileCatalogItem* Result = Item.get();
    // Adding a name again destroys the earlier item, so pointers to it from a former call go
    // stale.
    PartCatalog[Name] = std::move(Item);
    return Result;
}

void TDOCXDocument::FlagPartRemoved(const QString& Name)
{
    if (Name.isEmpty())
        return;
    auto It = PartCatalog.find(Name);
    THtFileCatalogItem* Item = It == PartCatalog.end() ? AddCatalogItem(Name, nullptr, 0) : It->second.get();
    Item->Removed = true;
}

void TDOCXDocument::AddCSS(const QString& Rule)
{
    CSSText += Rule;
    CSSText += QStringLiteral("\r\n");
}

QString TDOCXDocument::ResolveRelationTarget(const QString& RelId) const
{
    if (!MainRelations)
        return QString();
    const THtNode* Rel = MainRelations->FindNodebyAttr(QStringView(), u"Id", RelId);
    if (!Rel || RelId.isEmpty())
        return QString();
    return MainRelations->RelativetoAbsolute(Rel->GetAttribute(u"Target"));
}

QString TDOCXDocument::ReadRelationPart(const QString& RelId, QByteArray& Bytes)
{
    Bytes.clear();
    const QString PartName = ResolveRelationTarget(RelId);
    const int Index = PartName.isEmpty() || !Package ? -1 : Package->IndexOf(PartName);
    if (Index < 0)
        return PartName;
    const QString Ext = PartName.toLower();
    // WMF and EMF data is read even when pictures are not embedded, as browsers do not display
    // these formats.
    if (EmbedImages || Ext.endsWith(QStringLiteral(".wmf")) || Ext.endsWith(QStringLiteral(".emf")))
        ZipReadEntry(*Package, Index, Bytes);
    return PartName;
}

const THtXMLNode* TDOCXDocument::SectionForPage() const
{
    if (CurrentSection)
        return CurrentSection;
    if (!MainPart)
        return nullptr;
    // Outside a section the one directly under w:body is used, which in WordprocessingML belongs
    // to the last section.
    return MainPart->NodebyName(u"w:body/w:sectPr");
}

int TDOCXDocument::PageHeightPixels() const
{
    const THtXMLNode* S = SectionForPage();
    const THtXMLNode* Size = S ? S->NodebyName(u"w:pgSz") : nullptr;
    // Sizes are in twentieths of a point, 1440 to the inch; at 96 pixels per inch that is 15 per
    // pixel. A height of 16838 gives 1122, and 0 means unknown.
    return Size ? HtStrToIntDef(Size->GetAttribute(u"w:h"), 0) / 15 : 0;
}

int TDOCXDocument::PageWidthPixels() const
{
    const THtXMLNode* S = SectionForPage();
    const THtXMLNode* Size = S ? S->NodebyName(u"w:pgSz") : nullptr;
    return Size ? HtStrToIntDef(Size->GetAttribute(u"w:w"), 0) / 15 : 0;
}

void TDOCXDocument::AddTocEntry(THtXMLNode* Paragraph)
{
    THtTOCRec Entry;
    const THtXMLNode* StyleRef = Paragraph->NodebyName(u"w:pPr/w:pStyle");
    const QString StyleId = StyleRef ? StyleRef->GetAttribute(u"w:val") : QString();
    // The level is the fourth character of the style id: TOC2 gives 2. Ids without a digit there
    // keep the default level.
    if (StyleId.size() >= 4 && StyleId.at(3).isDigit())
        Entry.Level = StyleId.at(3).digitValue();
    const THtXMLNode* Link = static_cast<const THtXMLNode*>(Paragraph->FindNode(u"w:hyperlink"));
    if (!Link) {
        QString Text;
        for (THtNode* N = Paragraph->NextNode(); N && N->HasAsParent(Paragraph); N = N->NextNode())
            if (N->Tag() == u"w:r")
                Text += DOCXRunText(static_cast<THtXMLNode*>(N));
        Entry.Text = EscapedText(Text);
    } else {
        Entry.Anchor = Link->GetAttribute(u"w:anchor");
        // Runs marked webHidden, in which Word keeps the tab and page number, are left out; the
        // others are joined with one blank between them.
        for (THtNode* N = Link->NextNode(); N && N->HasAsParent(Link); N = N->NextNode())
            if (N->Tag() == u"w:r" && !N->NodebyName(u"w:rPr/w:webHidden"))
                Entry.Text = (Entry.Text + u' ' + DOCXRunText(static_cast<THtXMLNode*>(N))).trimmed();
    }
    TOC.push_back(Entry);
}

namespace {

// Writes an element, its text and its children in turn by recursion. An element without a row in
// the table adds no tag of its own, but its children are still written. A fraction m:f becomes an
// mfrac holding one mrow each for m:num and m:den.
void OmmlToMathML(const THtXMLNode* Node, TFastString& Html)
{
    struct TRow
    {
        QStringView Omml;
        QStringView MathMl;
    };
    static const TRow Rows[] = {{u"m:oMath", u"math"}, {u"m:sSub", u"msub"}, {u"m:sSup", u"msup"}, {u"m:t", u"mi"},
                                {u"m:rad", u"msqrt"},  {u"m:e", u"mrow"},    {u"m:nary", u"mrow"}, {u"m:num", u"mrow"},
                                {u"m:den", u"mrow"},   {u"m:m", u"mtable"},  {u"m:mr", u"mtr"},    {u"m:f", u"mfrac"}};
    QStringView Element;
    for (const TRow& Row : Rows)
        if (Node->Tag() == Row.Omml)
            Element = Row.MathMl;
    if (!Element.isEmpty())
        Html.AddChar(u'<').Add(Element).AddChar(u'>');
    if (Node->Tag() == u"m:t") {
        QString Text;
        EscapeHTMLEntities(static_cast<const THtXMLNode*>(Node)->Value(), -1, Text);
        Html.Add(Text);
    }
    // The operator sign is an attribute in a property element, so it is written here, ahead of the
    // operands; without one no mo element appears.
    if (Node->Tag() == u"m:nary") {
        const THtXMLNode* Chr = Node->NodebyName(u"m:naryPr/m:chr");
        if (Chr && Chr->HasAttribute(u"m:val"))
            Html.Add(QStringView(u"<mo>")).Add(EscapedText(Chr->GetAttribute(u"m:val"))).Add(QStringView(u"</mo>"));
    }
    for (int i = 0, n = Node->Count(); i < n; ++i) {
        // Text nodes are passed over, since the text was already written from the m:t element that
        // holds it.
        const THtXMLNode* Child = Node->Nodes(i);
        if (!Child->Tag().isEmpty())
            OmmlToMathML(Child, Html);
    }
    if (!Element.isEmpty())
        Html.Add(QStringView(u"</")).Add(Element).AddChar(u'>');
}

}  // namespace

void TDOCXDocument::MathToMathML(const THtXMLNode* Node, QString& Html)
{
    Html.clear();
    const THtXMLNode* Start =
        Node->Tag() == u"m:oMath" ? Node : static_cast<const THtXMLNode*>(Node->FindNode(u"m:oMath"));
    if (!Start)
        return;
    TFastString Out;
    OmmlToMathML(Start, Out);
    Html = Out.AsString();
}

bool DocxDeobfuscateFont(QByteArray& Bytes, const QString& FontKey)
{
    unsigned char Key[16];
    if (!FontKeyBytes(FontKey, Key))
        return false;
    // Only the first 32 bytes are changed, with the key taken backwards and used twice: bytes 0
    // and 16 pair with Key[15], byte 15 with Key[0]. As XOR undoes itself, a second call would
    // bring the old bytes back. Shorter data is handled up to its end.
    for (int b = 0, m = int(std::min<qsizetype>(32, Bytes.size())); b < m; ++b)
        Bytes[b] = char(static_cast<unsigned char>(Bytes[b]) ^ Key[15 - (b % 16)]);
    return true;
}

bool DocxEvenAndOddHeaders(const TDOCXDocument* Document)
{
    if (!Document || !Document->SettingsPart)
        return false;
    const THtXMLNode* E = Document->SettingsPart->NodebyName(u"w:evenAndOddHeaders");
    if (!E)
        return false;
    // An on/off element without a value means on, so only 0, false and off switch it off.
    if (!E->HasAttribute(u"w:val"))
        return true;
    const QString V = E->GetAttribute(u"w:val");
    return V != u"0" && V != u"false" && V != u"off";
}

QString DOCXRunText(const THtXMLNode* Run)
{
    // A run with a break inside its text yields only the line break.
    if (Run->NodebyName(u"w:t/w:br"))
        return QStringLiteral("\r\n");
    const THtXMLNode* T = Run->NodebyName(u"w:t");
    return T ? T->Value() : QString();
}
