// The document's CSS text: frame rules, the page rule of the first section,
// the default paragraph class, one class per style and the closing rules.

#include "pressbench/dom/colour_text.h"
#include "pressbench/dom/ht_text.h"
#include "pressbench/office/docx/docx_document.h"
#include "pressbench/office/docx/docx_measures.h"
#include "pressbench/office/docx/docx_parse_style.h"

#include <algorithm>
#include <cmath>

namespace {

// Added before anything taken from the document, so that later rules of equal weight can override
// them.
const char16_t* const OpeningRules[] = {
    u".part {color: black; background: white}",
    u".pageheader {position: running(heading); font-size: 10px; left: 0%; width: 100%; }\r\n",
    u".pagefooter {position: running(footer);  font-size: 10px; left: 0%; width: 100%; }\r\n",
    u".pagenum:before {content:counter(page)}",
    u".pagecount:before {content:counter(pagecount)}",
    u"@media print {.docheader, .docfooter {display: none} .bottomanchor {position:fixed!important;bottom:0px;}}",
    (u"@media screen {.pageheader, .pagefooter {display: none} .bottomanchor {position:relative;} .docbody "
     u"{background:white;padding:10pt 10pt}}"),
    u".docbody a, .part a {color:inherit;text-decoration:inherit} td {position: relative}",
    u".docbody h1, .docbody h2, .docbody h3 {margin-top: 0; margin-bottom: 0}",
};

// Added after the style classes. The ".docpara" rule here completes the class that
// DefaultParagraphCSS starts.
const char16_t* const ClosingRules[] = {
    u"body,table {font-size: 10pt;}ol,ul{padding:0px;margin:0px}",
    u".docpara{white-space:pre-wrap;tab-interval:48px;}",
    u"td,th{vertical-align:top}.sdt{display:inline}",
    u".shape {box-sizing:border-box}",
};

// Only these groups hold formatting; other children of a style, such as its name or "w:basedOn",
// must not reach the property parser.
bool IsStyleProperty(const QString& Tag)
{
    return Tag == u"w:pPr" || Tag == u"w:rPr" || Tag == u"w:tblPr" || Tag == u"w:tcPr" || Tag == u"w:trPr";
}

// Passing false for IsPara makes the run properties of a paragraph style count too, so its font
// and colour end up in the class.
void ParseProperties(const THtXMLNode* Style, TCSSStyleSet& Set, TDOCXDocument* Document)
{
    for (int i = 0, n = Style->Count(); i < n; ++i) {
        const THtXMLNode* Child = Style->Nodes(i);
        if (IsStyleProperty(Child->Tag()))
            DocxParseStyle(Child, Set, false, Document);
    }
}

}  // namespace

// A class name from a style id: blanks become "_", other characters outside
// letters, digits, "-" and "_" become "_" and their hexadecimal code.
QString DocxStyleClassName(const QString& StyleId)
{
    // The prefix keeps the name valid when the id starts with a digit, which a CSS class name may
    // not. "Heading 1" becomes "s_Heading_1" and "a.b" becomes "s_a_2eb". Each UTF-16 unit is
    // treated separately, so a character made of two units gives two codes.
    QString Name = QStringLiteral("s_");
    for (QChar c : StyleId) {
        const char16_t u = c.unicode();
        if (u == u' ')
            Name += u'_';
        else if ((u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'-'
                 || u == u'_')
            Name += c;
        else
            Name += u'_' + QString::number(u, 16);
    }
    return Name;
}

// StylesPart must be loaded and Sections filled before this runs. The steps depend on each other:
// StyleToCSS records the default table style during the loop over the styles, and the cell padding
// rule after the loop reads it.
void TDOCXDocument::BuildDocumentCSS()
{
    for (const char16_t* Rule : OpeningRules)
        AddCSS(QString::fromUtf16(Rule));
    // Page size in pixels for a document whose first section does not state one; width and height
    // are replaced separately further down.
    Width = 793;
    Height = 1122;
    QString MarginText;
    if (!Sections.empty()) {
        const THtXMLNode* S = Sections.front();
        if (const THtXMLNode* Mar = S->NodebyName(u"w:pgMar")) {
            static const QStringView Sides[] = {u"left", u"top", u"right", u"bottom"};
            static const int Slot[] = {0, 1, 2, 3};
            // The attribute order of the margin text: left, right, top, bottom.
            static const int Order[] = {0, 2, 1, 3};
            // A side without a value is skipped: it adds nothing to the rule, and its entry in
            // PageMargins stays as it was.
            for (int k : Order) {
                const QString Value = Mar->GetAttribute(QStringLiteral("w:") + Sides[k].toString());
                if (Value.isEmpty())
                    continue;
                // The same value is kept in two units. A margin of 1440 twips is stored as 1440 /
                // 15 = 96 pixels and written to the rule as 1440 / 20 = 72pt.
                PageMargins[Slot[k]] = float(ParseTwipsOrPt(Value) / 15.0);
                MarginText += QStringLiteral("margin-") + Sides[k].toString() + u':'
                              + TwipsToCssMeasure(Value, 20, true) + QStringLiteral("pt;");
            }
            const QString Header = Mar->GetAttribute(u"w:header");
            // An explicit distance wins. Otherwise 48 pixels are assumed, but only if the section
            // refers to a header; with neither, the member is left alone. The footer follows the
            // same pattern.
            if (!Header.isEmpty())
                HeaderDistance = float(ParseTwipsOrPt(Header) / 15.0);
            else if (S->NodebyName(u"w:headerReference"))
                HeaderDistance = 48;
            const QString Footer = Mar->GetAttribute(u"w:footer");
            if (!Footer.isEmpty())
                FooterDistance = float(ParseTwipsOrPt(Footer) / 15.0);
            else if (S->NodebyName(u"w:footerReference"))
                FooterDistance = 48;
        }
        // The size is in twips as well, so a width of 12240 gives 816 pixels.
        if (const THtXMLNode* Size = S->NodebyName(u"w:pgSz")) {
            if (!Size->GetAttribute(u"w:w").isEmpty())
                Width = float(ParseTwipsOrPt(Size->GetAttribute(u"w:w")) / 15);
            if (!Size->GetAttribute(u"w:h").isEmpty())
                Height = float(ParseTwipsOrPt(Size->GetAttribute(u"w:h")) / 15);
        }
    }
    const QString Size = PageSizeCSS(std::round(Width), std::round(Height));
    // One margin found is enough to drop the fallback margins, and the rule then lists only the
    // sides the section gave.
    if (!MarginText.isEmpty())
        AddCSS(QStringLiteral(" @page{size:") + Size + u';' + MarginText + u'}');
    else
        AddCSS(QStringLiteral("@page{size:") + Size + QStringLiteral(";margin:10mm 3mm;}"));
    DefaultParagraphCSS();
    // Browsers make headings bold on their own, so the weight is always stated: bold if the
    // document defaults ask for it, inherited otherwise. A "w:b" without a value counts as on.
    const THtXMLNode* B = StylesPart->NodebyName(u"w:docDefaults/w:rPrDefault/w:rPr/w:b");
    const QString BVal = B ? B->GetAttribute(u"w:val") : QString();
    if (B && BVal != u"0" && BVal != u"none" && BVal != u"false" && BVal != u"off")
        AddCSS(QStringLiteral("h1,h2,h3,h4,h5,h6 {font-weight:bold}"));
    else
        AddCSS(QStringLiteral("h1,h2,h3,h4,h5,h6 {font-weight:inherit}"));
    // Children that are not styles are ignored by StyleToCSS, so the whole part can be passed
    // through.
    for (int i = 0, n = StylesPart->Count(); i < n; ++i)
        StyleToCSS(StylesPart->Nodes(i));
    if (DefaultTableStyle)
        if (const THtXMLNode* Mar = DefaultTableStyle->NodebyName(u"w:tblPr/w:tblCellMar"))
            AddCSS(QStringLiteral(".docbody td, .docbody th, .part td, .part th {") + CellMarginsToCss(Mar) + u'}');
    if (const THtXMLNode* Background = MainPart ? MainPart->NodebyName(u"w:background") : nullptr)
        AddCSS(QStringLiteral("body{background:") + ARGBToHexColor(ParseColor(Background->GetAttribute(u"w:color")))
               + u'}');
    for (const char16_t* Rule : ClosingRules)
        AddCSS(QString::fromUtf16(Rule));
}

// Flattens a style with everything it inherits into one class, so an element needs only that
// class. The layers go from general to specific: base styles, then the linked style, then the
// style's own properties, each overriding the one before.
void TDOCXDocument::StyleToCSS(THtXMLNode* StyleNode)
{
    if (StyleNode->Tag() != u"w:style")
        return;
    TCSSStyleSet P;
    std::vector<const THtXMLNode*> Ancestors;
    QString Pending;
    for (const THtXMLNode* B = StyleNode->NodebyName(u"w:basedOn"); B;) {
        const THtXMLNode* X = FindStyle(B->GetAttribute(u"w:val"));
        // The chain ends at an unknown style, at the style itself or at one already collected, so
        // styles based on each other in a circle cannot loop forever.
        if (!X || X == StyleNode || std::find(Ancestors.begin(), Ancestors.end(), X) != Ancestors.end())
            break;
        Ancestors.push_back(X);
        B = X->NodebyName(u"w:basedOn");
    }
    // The ancestors were collected nearest first and must be applied in reverse. If C is based on
    // B and B on A, the list is B, A, and A is parsed before B so that B can override it.
    for (auto It = Ancestors.rbegin(); It != Ancestors.rend(); ++It)
        ParseProperties(*It, P, this);
    if (const THtXMLNode* Link = StyleNode->NodebyName(u"w:link"))
        if (const THtXMLNode* Linked = FindStyle(Link->GetAttribute(u"w:val")))
            ParseProperties(Linked, P, this);
    for (int i = 0, n = StyleNode->Count(); i < n; ++i) {
        const THtXMLNode* C = StyleNode->Nodes(i);
        if (IsStyleProperty(C->Tag())) {
            DocxParseStyle(C, P, false, this);
        } else if (C->Tag() == u"w:tblStylePr") {
            const QString Type = C->GetAttribute(u"w:type");
            // Of the conditional formats, only the first row and the first column become rules.
            if (Type != u"firstRow" && Type != u"firstCol")
                continue;
            QString T;
            for (int k = 0, m = C->Count(); k < m; ++k) {
                const THtXMLNode* D = C->Nodes(k);
                if (D->Tag() == u"w:pPr" || D->Tag() == u"w:rPr" || D->Tag() == u"w:tcPr" || D->Tag() == u"w:trPr")
                    T += PropertiesToCSS(D);
            }
            // The "@" marks where each rule starts and is taken out again when the pieces are
            // split and prefixed with the class name below.
            Pending +=
                (Type == u"firstRow" ? QStringLiteral("@ tr:first-child > td {") : QStringLiteral("@ td:first-child {"))
                + T + QStringLiteral("} ");
        }
    }
    const QString StyleId = StyleNode->GetAttribute(u"w:styleId");
    // The blanked values keep the hyperlink style from imposing its own colour and underline on
    // the text.
    if (StyleId.compare(u"Hyperlink", Qt::CaseInsensitive) == 0) {
        P.SetValue(QStringLiteral("text-decoration"), QString());
        P.SetValue(QStringLiteral("color"), QString());
    }
    // Browsers give headings margins and a larger size of their own. Where the style is silent,
    // these values switch that off; anything the style or its ancestors set is kept.
    if (StyleId.toLower().startsWith(QStringLiteral("heading"))) {
        for (const char16_t* Name : {u"margin-top", u"margin-bottom"})
            if (P.GetValue(Name).isEmpty())
                P.SetValue(QString::fromUtf16(Name), QStringLiteral("0"));
        if (P.GetValue(u"font-size").isEmpty())
            P.SetValue(QStringLiteral("font-size"), QStringLiteral("inherit"));
    }
    const QString N = DocxStyleClassName(StyleId);
    // A plain style is registered with StyleIndexer under its own name. A style with conditional
    // rules is written out directly, because those rules select cells inside an element carrying
    // exactly this class, as in ".s_Grid tr:first-child > td".
    if (Pending.isEmpty()) {
        QString ClassName;
        StyleIndexer.GetClass(P.AsString(), N, ClassName);
    } else {
        AddCSS(u'.' + N + u'{' + P.AsString() + u'}');
        for (const QString& Piece : Pending.split(u'@', Qt::SkipEmptyParts))
            AddCSS(u'.' + N + u' ' + Piece);
    }
    // Both defaults are remembered as pointers into the styles tree, so they are valid only as
    // long as that tree. If several styles of a type claim to be the default, the last one wins.
    if (StyleNode->GetAttribute(u"w:default") == u"1" && StyleNode->GetAttribute(u"w:type") == u"table")
        DefaultTableStyle = StyleNode;
    if (StyleNode->GetAttribute(u"w:default") == u"1" && StyleNode->GetAttribute(u"w:type") == u"paragraph")
        DefaultParagraphStyle = StyleNode;
}

// Finds the element that decides a run property by searching from the most specific place to the
// most general: the run itself, its character style, its paragraph style, the document defaults.
// The element is returned even if it switches the property off, so the caller has to read its
// value. Null means the property is set nowhere.
const THtXMLNode* TDOCXDocument::ResolvedRunProperty(QStringView Tag, const THtXMLNode* RunProps,
                                                     const QString& RunStyleId, const QString& ParaStyleId)
{
    const auto In = [Tag](const THtXMLNode* Props) { return Props ? Props->NodebyName(Tag) : nullptr; };
    // A style and the styles it is based on, nearest first; a loop ends it.
    const auto InChain = [&](const THtXMLNode* Style) -> const THtXMLNode* {
        // The depth limit is what ends a circular chain here, after 32 styles. An unknown base
        // style makes Style null and ends the search sooner.
        for (int Depth = 0; Style && Depth < 32; ++Depth) {
            if (const THtXMLNode* E = In(Style->NodebyName(u"w:rPr")))
                return E;
            const THtXMLNode* Based = Style->NodebyName(u"w:basedOn");
            Style = Based ? FindStyle(Based->GetAttribute(u"w:val")) : nullptr;
        }
        return nullptr;
    };
    if (const THtXMLNode* E = In(RunProps))
        return E;
    if (const THtXMLNode* E = RunStyleId.isEmpty() ? nullptr : InChain(FindStyle(RunStyleId)))
        return E;
    // A paragraph without a style id uses the default paragraph style. StyleToCSS records that
    // style, so the search skips this level if the styles have not been processed yet.
    if (const THtXMLNode* E = InChain(ParaStyleId.isEmpty() ? DefaultParagraphStyle : FindStyle(ParaStyleId)))
        return E;
    return In(StylesPart ? StylesPart->NodebyName(u"w:docDefaults/w:rPrDefault/w:rPr") : nullptr);
}

// Collects what applies to a paragraph without a style of its own. The zero margins come first, so
// that the document defaults and then the default styles can replace them.
void TDOCXDocument::DefaultParagraphCSS()
{
    DefaultParaStyle.SetValue(QStringLiteral("margin-top"), QStringLiteral("0"));
    DefaultParaStyle.SetValue(QStringLiteral("margin-bottom"), QStringLiteral("0"));
    DocxParseStyle(StylesPart->NodebyName(u"w:docDefaults/w:pPrDefault/w:pPr"), DefaultParaStyle, false, this);
    DocxParseStyle(StylesPart->NodebyName(u"w:docDefaults/w:rPrDefault/w:rPr"), DefaultParaStyle, false, this);
    // Walks the whole styles tree node by node, hence the tag test on each. Default paragraph and
    // character styles are merged in the order they occur, so on a shared property the later one
    // wins.
    for (THtNode* N = StylesPart->NextNode(); N; N = N->NextNode()) {
        if (N->Tag() != u"w:style" || N->GetAttribute(u"w:default") != u"1")
            continue;
        const QString Type = N->GetAttribute(u"w:type");
        if (Type != u"paragraph" && Type != u"character")
            continue;
        // A style may lack either group; the null passed in that case is ignored by
        // DocxParseStyle.
        DocxParseStyle(N->NodebyName(u"w:pPr") ? static_cast<THtXMLNode*>(N->NodebyName(u"w:pPr")) : nullptr,
                       DefaultParaStyle, false, this);
        DocxParseStyle(N->NodebyName(u"w:rPr") ? static_cast<THtXMLNode*>(N->NodebyName(u"w:rPr")) : nullptr,
                       DefaultParaStyle, false, this);
    }
    AddCSS(QStringLiteral(".docpara {") + DefaultParaStyle.AsString() + u'}');
}
