// Sections as doc-section elements of the paged layout, and the running
// header and footer divs loaded from their own parts.

#include "pressbench/dom/ht_text.h"
#include "pressbench/office/docx/docx_document.h"
#include "pressbench/office/docx/docx_measures.h"
#include "pressbench/office/docx/tree/docx_nodes.h"

#include <algorithm>
#include <cmath>

namespace {

// A null section or a missing w:titlePg is off. The bare element without w:val is on, as the empty
// value is neither "0" nor "false".
bool TitlePageOn(const THtXMLNode* Section)
{
    const THtXMLNode* T = Section ? Section->NodebyName(u"w:titlePg") : nullptr;
    if (!T)
        return false;
    const QString V = T->GetAttribute(u"w:val");
    return V != u"0" && V != u"false";
}

// Section or one before it in the document has a "first" reference of
// the kind ("header" or "footer").
bool FirstPageReferenceUpTo(const TDOCXDocument& Doc, const THtXMLNode* Section, QStringView Kind)
{
    const QString Tag = QStringLiteral("w:") + Kind.toString() + QStringLiteral("Reference");
    // Walks the sections in document order and stops after Section itself, so its own references
    // count and those of later sections do not. Earlier ones matter because a section inherits the
    // headers it does not define.
    for (const THtXMLNode* S : Doc.Sections) {
        for (int i = 0, n = S->Count(); i < n; ++i)
            if (const THtXMLNode* Ref = S->Nodes(i); Ref->Tag() == Tag && Ref->GetAttribute(u"w:type") == u"first")
                return true;
        if (S == Section)
            break;
    }
    return false;
}

QString Fixed(double V, int Decimals)
{
    return FloatToStrDec(Decimals, V);
}

}  // namespace

// Finds the document through the root's TagObject, so it works only in a tree where that is set.
// Returns null for a null section, for the last one, and for one that is not in Doc->Sections.
THtXMLNode* NextSection(const THtXMLNode* Section)
{
    const auto* Doc = Section ? static_cast<const TDOCXDocument*>(Section->Root()->TagObject) : nullptr;
    if (!Doc)
        return nullptr;
    const auto It = std::find(Doc->Sections.begin(), Doc->Sections.end(), Section);
    if (It == Doc->Sections.end() || It + 1 == Doc->Sections.end())
        return nullptr;
    return *(It + 1);
}

// Measures come either with a "pt" suffix or as bare twips. "72pt" gives 72 * 96 / 72 = 96 pixels,
// and "1440" gives 1440 / 15 = 96 as well. Empty text is 0.
int SectionMeasurePx(const QString& Text)
{
    if (Text.isEmpty())
        return 0;
    if (Text.endsWith(QStringLiteral("pt")))
        return int(std::lround(FastStrToFloat(QStringView(Text).chopped(2)) * 96 / 72));
    return int(std::lround(FastStrToFloat(Text) / 15));
}

// Sets all four margins each time, using 0 for a missing attribute or w:pgMar, so that nothing
// remains from the section before.
void TakeSectionMargins(TDOCXDocument& Doc, const THtXMLNode* Section)
{
    const THtXMLNode* Mar = Section ? Section->NodebyName(u"w:pgMar") : nullptr;
    auto Margin = [Mar](QStringView Name) { return Mar ? float(SectionMeasurePx(Mar->GetAttribute(Name))) : 0.0f; };
    Doc.MarginLeft = Margin(u"w:left");
    Doc.MarginTop = Margin(u"w:top");
    Doc.MarginRight = Margin(u"w:right");
    Doc.MarginBottom = Margin(u"w:bottom");
}

void OpenSectionColumns(TDOCXDocument& Doc, const THtXMLNode* Section, TFastString& AOut)
{
    const THtXMLNode* Cols = Section ? Section->NodebyName(u"w:cols") : nullptr;
    bool Ok = false;
    const int Count = Cols ? Cols->GetAttribute(u"w:num").trimmed().toInt(&Ok) : 0;
    // Ok stays false without w:cols or with a w:num that is not a number, so Cols is not null
    // below this line. One column needs no wrapper, and the flag prevents opening a second div
    // inside the first.
    if (!Ok || Count < 2 || Doc.SectionColumnsOpen)
        return;
    // Larger counts are limited: 60 columns are written as 45.
    AOut.Add(QStringView(u"<div style=\"column-count:")).Add(std::min(Count, 45));
    if (Cols->HasAttribute(u"w:space"))
        AOut.Add(QStringView(u";column-gap:"))
            .Add(TwipsToCssMeasure(Cols->GetAttribute(u"w:space"), 20, true))
            .Add(QStringView(u"pt"));
    if (const QString Rule = Cols->GetAttribute(u"w:sep"); Rule == u"1" || Rule == u"true" || Rule == u"on")
        AOut.Add(QStringView(u";column-rule:0.5pt solid #000000"));
    AOut.Add(QStringView(u"\">"));
    Doc.SectionColumnsOpen = true;
}

// The flag set by OpenSectionColumns makes this harmless to call when no columns are open, or
// twice in a row.
void CloseSectionColumns(TDOCXDocument& Doc, TFastString& AOut)
{
    if (!Doc.SectionColumnsOpen)
        return;
    AOut.Add(QStringView(u"</div>"));
    Doc.SectionColumnsOpen = false;
}

void TDOCXSectionNode::ParseElement(THtmlParser* P)
{
    TDOCXNode::ParseElement(P);
    if (TDOCXDocument* Doc = Document())
        ++Doc->SectionCount;
}

// In the file a w:sectPr stands at the end of the section it describes, while doc-section has to
// come before the content. Each node therefore announces the section after it, except that one
// with FirstSection set announces itself. The last section has no successor and writes only its
// children.
void TDOCXSectionNode::AsHTML(TFastString& AOut)
{
    ChildrenHTML(AOut);
    TDOCXDocument* Doc = Document();
    THtXMLNode* S = FirstSection ? this : NextSection(this);
    if (!S || !Doc)
        return;
    // Set before the page size is asked for, as those calls take no section.
    // TDOCXHeaderFooterNode::AsHTML also compares it with the first section.
    Doc->CurrentSection = S;
    Doc->PageWidth = float(Doc->PageWidthPixels());
    Doc->PageHeight = float(Doc->PageHeightPixels());
    TakeSectionMargins(*Doc, S);
    AOut.Add(QStringView(u"<doc-section"));
    const THtXMLNode* Size = S->NodebyName(u"w:pgSz");
    const int W = Size ? SectionMeasurePx(Size->GetAttribute(u"w:w")) : 0;
    const int H = Size ? SectionMeasurePx(Size->GetAttribute(u"w:h")) : 0;
    if (W != 0 && H != 0)
        DocxAttr(AOut, u"size", PageSizeCSS(float(W), float(H)));
    // The order is that of CSS: top, right, bottom, left. The top uses the larger of margin and
    // header distance, so a margin of 48 with a header distance of 60 gives "60.00px".
    const QString Margins = Fixed(std::max(Doc->MarginTop, Doc->HeaderDistance), 2) + QStringLiteral("px ")
                            + Fixed(Doc->MarginRight, 2) + QStringLiteral("px ") + Fixed(Doc->MarginBottom, 2)
                            + QStringLiteral("px ") + Fixed(Doc->MarginLeft, 2) + QStringLiteral("px");
    DocxAttr(AOut, u"margins", Margins);
    AOut.AddChar(u'>');
    for (int i = 0, n = S->Count(); i < n; ++i) {
        const THtXMLNode* Ref = S->Nodes(i);
        const bool Header = Ref->Tag() == u"w:headerReference";
        if (!Header && Ref->Tag() != u"w:footerReference")
            continue;
        const QString Type = Ref->GetAttribute(u"w:type");
        // A document can keep first and even references while the settings that activate them are
        // off; those are skipped here.
        if (Type == u"first" && !TitlePageOn(S))
            continue;
        if (Type == u"even" && !DocxEvenAndOddHeaders(Doc))
            continue;
        const QStringView Name = Header ? u"header" : u"footer";
        AOut.AddChar(u'<').Add(Name);
        DocxAttr(AOut, u"ref", Ref->GetAttribute(u"r:id"));
        // The default header applies to pages without a more specific one, so it gets no page
        // selector.
        if (Type != u"default")
            DocxAttr(AOut, u"style", QStringLiteral("page:") + Type);
        AOut.Add(QStringView(u"></")).Add(Name).AddChar(u'>');
    }
    // A title page without a first-page header of its own or of an earlier
    // section prints none: an empty first-page slot keeps the default one
    // off it.
    if (TitlePageOn(S))
        for (const QStringView Name : {u"header", u"footer"})
            if (!FirstPageReferenceUpTo(*Doc, S, Name))
                AOut.AddChar(u'<')
                    .Add(Name)
                    .Add(QStringView(u" ref=\"\" style=\"page:first\"></"))
                    .Add(Name)
                    .AddChar(u'>');
    AOut.Add(QStringView(u"</doc-section>"));
}

TDOCXHeaderFooterNode::TDOCXHeaderFooterNode() = default;
TDOCXHeaderFooterNode::~TDOCXHeaderFooterNode() = default;

THtHeaderFooterPageType TDOCXHeaderFooterNode::PageType() const
{
    const QString Type = GetAttribute(u"w:type");
    if (Type == u"default")
        return hfpDefault;
    if (Type == u"first")
        return hfpFirst;
    if (Type == u"even")
        return hfpEven;
    if (Type == u"odd")
        return hfpOdd;
    return hfpNone;
}

// Resolves r:id through Doc->CurrentRelations, so the result depends on when it is called: the
// relations of the part that contains the reference must be current. It is empty without
// relations, without an id, or when the id is unknown.
QString TDOCXHeaderFooterNode::FileName() const
{
    const TDOCXDocument* Doc = Document();
    const TOORelations* Relations = Doc ? Doc->CurrentRelations : nullptr;
    const QString Id = GetAttribute(u"r:id");
    if (!Relations || Id.isEmpty())
        return QString();
    const THtNode* Rel = Relations->NodebyAttr(u"Id", Id);
    if (!Rel)
        return QString();
    return Relations->RelativetoAbsolute(Rel->GetAttribute(u"Target"));
}

QString TDOCXHeaderFooterNode::RelsFileName() const
{
    const QString F = FileName();
    if (F.isEmpty())
        return QString();
    // Puts the name into a _rels folder beside the part: "word/header1.xml" becomes
    // "word/_rels/header1.xml.rels". Without a slash P is 0 and the folder prefix is empty.
    const qsizetype P = F.lastIndexOf(u'/') + 1;
    return F.left(P) + QStringLiteral("_rels/") + F.mid(P) + QStringLiteral(".rels");
}

// Loads the part on first use and keeps it; the node owns the tree and callers get a plain
// pointer.
THtXMLNode* TDOCXHeaderFooterNode::Part()
{
    if (!PartTree) {
        TDOCXDocument* Doc = Document();
        PartTree = Doc->LoadXMLPart(FileName(), TDOCXNode::StaticClass(), Doc);
        // Lets code that starts from the root of this tree, as NextSection does, reach the
        // document.
        PartTree->TagObject = Doc;
        const QString Rels = RelsFileName();
        // Relations() would create an empty set if the package had none, so it is called only when
        // the file exists. Otherwise PartRelations stays null and reading a header adds nothing to
        // the package.
        if (!PartRelations && Doc->Package && !Rels.isEmpty() && Doc->Package->IndexOf(Rels) >= 0)
            Relations();
    }
    return PartTree.get();
}

TOORelations* TDOCXHeaderFooterNode::Relations()
{
    if (!PartRelations) {
        TDOCXDocument* Doc = Document();
        const QString Rels = RelsFileName();
        if (!Doc->Package || Rels.isEmpty() || Doc->Package->IndexOf(Rels) < 0) {
            PartRelations = THtXMLNode::Create<TOORelations>(QStringLiteral(
                "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"/>"));
            // Registers the new relations with the document under their file name. The catalogue
            // receives a plain pointer, and ownership stays with this node.
            if (!Rels.isEmpty())
                Doc->AddCatalogItem(Rels, PartRelations.get(), 1);
        } else {
            PartRelations = Doc->LoadXMLPartAs<TOORelations>(Rels);
        }
        PartRelations->BaseFolder = QStringLiteral("word/");
    }
    return PartRelations.get();
}

// Renders the part inside a positioned div, with the part's own relations current while its
// content is written. First and even headers are left out unless the section or the document turns
// them on.
void TDOCXHeaderFooterNode::AsHTML(TFastString& AOut)
{
    const THtHeaderFooterPageType Type = PageType();
    if (Type == hfpFirst && !TitlePageOn(Parent()))
        return;
    TDOCXDocument* Doc = Document();
    if (Type == hfpEven && !DocxEvenAndOddHeaders(Doc))
        return;
    // A part that references itself is rendered once.
    const QString PartName = FileName();
    if (Doc->PartsInProgress.contains(PartName))
        return;
    AOut.Add(QStringView(u"<div"));
    DocxAttr(AOut, u"class", IsHeader() ? QStringLiteral("pageheader") : QStringLiteral("pagefooter"));
    DocxAttr(AOut, u"id", GetAttribute(u"r:id"));
    QString Style;
    // In a section other than the first this value is used whatever the type; the type decides
    // only in the first section or when no section is current.
    if (Doc->CurrentSection && !Doc->Sections.empty() && Doc->CurrentSection != Doc->Sections.front())
        Style = QStringLiteral("page:9922;");
    else if (Type == hfpFirst)
        Style = QStringLiteral("page:1;");
    else if (Type == hfpEven)
        Style = QStringLiteral("page:even;");
    else if (Type == hfpOdd)
        Style = QStringLiteral("page:odd;");
    else
        Style = QStringLiteral("page:0;");
    Style += QStringLiteral("margin-left:") + Fixed(Doc->MarginLeft, 0) + QStringLiteral("px;padding-right:")
             + Fixed(Doc->MarginRight, 0) + QStringLiteral("px;box-sizing:border-box;");
    // The left margin is taken off the width, so margin and box together fill 100%. The right
    // margin is padding, which border-box counts inside that width: with 96 left and 72 right the
    // box is 100% - 96px wide, including the 72.
    Style += QStringLiteral("width:calc(100% - ") + Fixed(Doc->MarginLeft, 0) + QStringLiteral("px);");
    if (IsHeader())
        Style += QStringLiteral("margin-top:") + Fixed(Doc->HeaderDistance, 2) + QStringLiteral("px;");
    else
        Style += QStringLiteral("margin-bottom:") + Fixed(Doc->FooterDistance, 2) + QStringLiteral("px;bottom:0;");
    DocxAttr(AOut, u"style", Style);
    AOut.AddChar(u'>');
    TOORelations* Saved = Doc->CurrentRelations;
    Doc->PartsInProgress.insert(PartName);
    try {
        TDOCXListStory Story(Doc);
        // Part() must run before CurrentRelations is switched, because FileName() looks up r:id in
        // the relations of the containing part. The new value may be null if the part has no
        // relations file.
        THtXMLNode* Tree = Part();
        Doc->CurrentRelations = PartRelations.get();
        if (auto* Root = dynamic_cast<TDOCXNode*>(Tree))
            Root->AsHTML(AOut);
        // Closed before the div's end tag, so that what it writes stays within this header or
        // footer.
        Story.Close(AOut);
    } catch (...) {
        // Both changes are undone before the exception goes on. Otherwise later ids would be
        // resolved against the wrong relations, and the part's name would stay in PartsInProgress
        // and block further rendering.
        Doc->CurrentRelations = Saved;
        Doc->PartsInProgress.remove(PartName);
        throw;
    }
    Doc->CurrentRelations = Saved;
    Doc->PartsInProgress.remove(PartName);
    AOut.Add(QStringView(u"</div>"));
    ChildrenHTML(AOut);
}

void TDOCXHeaderFooterNode::Delete()
{
    TDOCXDocument* Doc = Document();
    // Both names are worked out first, since they depend on the relation that is deleted further
    // down.
    const QString F = FileName();
    const QString Rels = RelsFileName();
    if (Doc) {
        Doc->FlagPartRemoved(F);
        Doc->FlagPartRemoved(Rels);
        if (TOORelations* Relations = Doc->CurrentRelations) {
            const QString Id = GetAttribute(u"r:id");
            for (int i = 0, n = Relations->Count(); i < n; ++i)
                if (Relations->Nodes(i)->GetAttribute(u"Id") == Id) {
                    // The loop ends at once, because the deletion makes n and the following
                    // indexes out of date.
                    Relations->Delete(i);
                    break;
                }
        }
    }
    // Comes last: the steps above still read this node's attributes and document.
    TDOCXNode::Delete();
}
