// Property elements of table-style conditions written as plain CSS text.

#include "pressbench/dom/colour_text.h"
#include "pressbench/dom/ht_number_format.h"
#include "pressbench/dom/ht_text.h"
#include "pressbench/dom/xml_node.h"
#include "pressbench/office/base/symbol_fonts.h"
#include "pressbench/office/docx/docx_document.h"
#include "pressbench/office/docx/docx_measures.h"

namespace {

// Includes the closing semicolon, so results can be joined directly. Negative values are kept:
// -720 with divisor 20 gives "-36pt;".
QString Measure(const QString& Value, double Divisor)
{
    return TwipsToCssMeasure(Value, Divisor, true) + QStringLiteral("pt;");
}

// If both the logical and the physical attribute are present, both declarations are written and
// CSS lets the later one win, so "w:left" must follow "w:start". Unlike ApplyIndent, the right
// indent becomes a plain margin, without padding or the document's negative-indent flag.
QString IndentCss(const THtXMLNode* E)
{
    QString Result;
    auto Side = [&](QStringView Attr, QStringView Prefix, double Divisor) {
        const QString V = E->GetAttribute(Attr);
        if (!V.isEmpty())
            Result += Prefix.toString() + Measure(V, Divisor);
    };
    Side(u"w:start", u" margin-left: ", 20);
    Side(u"w:left", u" margin-left: ", 20);
    Side(u"w:end", u" margin-right: ", 20);
    Side(u"w:right", u" margin-right: ", 20);
    // The mere presence of "w:hanging" rules out the first-line indent, even if its value is empty
    // and adds nothing.
    if (E->HasAttribute(u"w:hanging"))
        Side(u"w:hanging", u" text-indent: ", -20);
    else
        Side(u"w:firstLine", u" text-indent: ", 20);
    return Result;
}

// Works from the element alone, with no access to inherited values, so even an "atLeast" height is
// converted without regard to the font size.
QString SpacingCss(const THtXMLNode* E)
{
    QString Result;
    if (E->HasAttribute(u"w:before"))
        Result += QStringLiteral(" margin-top: ") + Measure(E->GetAttribute(u"w:before"), 20);
    if (E->HasAttribute(u"w:after"))
        Result += QStringLiteral(" margin-bottom: ") + Measure(E->GetAttribute(u"w:after"), 20);
    if (E->HasAttribute(u"w:line")) {
        const QString Line = E->GetAttribute(u"w:line");
        const QString Rule = E->GetAttribute(u"w:lineRule");
        if (Rule == u"atLeast" || Rule == u"exact" || Rule == u"exactly") {
            const QString Css = DocxLineSpacingToCss(Line);
            // An empty conversion result adds no declaration, so the inherited line height stays
            // in force.
            if (!Css.isEmpty())
                Result += QStringLiteral(" line-height: ") + Css + u';';
        } else if (Line == u"240") {
            Result += QStringLiteral("line-height: 1.2;");
        } else {
            const int L = HtStrToIntDef(Line, 0);
            // A value of 276 gives 1.2 + 36/240 = 1.35. There is no lower limit here, so 120 gives
            // 0.7, where ApplySpacing would stop at 1.2.
            Result += QStringLiteral(" line-height: ") + FloatToStrDec(2, 1.2 + (L - 240) / 240.0) + u';';
        }
    }
    return Result;
}

// The caller has already checked that the toggle is on, so the table holds only the "on"
// declarations. A tag outside the table gives an empty string, which lets the caller pass any tag
// that its other branches did not take.
QString ToggleCss(const QString& Tag)
{
    struct TRow
    {
        QStringView Tag;
        QStringView Css;
    };
    static const TRow Rows[] = {{u"w:b", u"font-weight: bold;"},
                                {u"w:i", u"font-style: italic;"},
                                {u"w:u", u"text-decoration: underline;"},
                                {u"w:strike", u"text-decoration: line-through;"},
                                {u"w:caps", u" text-transform: uppercase;"},
                                {u"w:smallCaps", u" font-variant: small-caps;"},
                                {u"w:emboss", u"text-shadow: 1px 1px 2px white;"},
                                {u"w:imprint", u"text-shadow: -1px -1px 2px white;"}};
    for (const TRow& Row : Rows)
        if (Row.Tag == Tag)
            return Row.Css.toString();
    return QString();
}

}  // namespace

// Serves the conditional parts of table styles, which need rule text rather than a merged style
// set. Declarations are appended in child order, and where a property occurs twice CSS takes the
// last. Toggles that are off mostly add nothing, so they do not cancel a base style here.
QString TDOCXDocument::PropertiesToCSS(const THtXMLNode* PropNode) const
{
    QString Result;
    for (int i = 0, n = PropNode->Count(); i < n; ++i) {
        const THtXMLNode* E = PropNode->Nodes(i);
        const QString& Tag = E->Tag();
        if (Tag.isEmpty())
            continue;
        // The three tests below run independently for each child. Tags handled only by the second
        // or third one, such as "w:color", may also reach the toggle branch that ends the first,
        // where ToggleCss returns nothing for them.
        const QString Val = E->GetAttribute(u"w:val");
        // First test.
        if (Tag == u"w:jc") {
            // Left alignment, and any other value not named here, adds no declaration, while
            // DocxParseStyle writes "left" for it.
            if (Val == u"end" || Val == u"right")
                Result += QStringLiteral("text-align: right;");
            else if (Val == u"center")
                Result += QStringLiteral("text-align: center;");
            else if (Val == u"both")
                Result += QStringLiteral("text-align: justify;");
        } else if (Tag == u"w:pBdr" || Tag == u"w:tcBorders") {
            Result += BordersToCss(E);
        } else if (Tag == u"w:tcMar") {
            Result += CellMarginsToCss(E);
        } else if (Tag == u"w:tblCellMar" || Tag == u"w:tblBorders" || Tag == u"w:pStyle" || Tag == u"w:rStyle"
                   || Tag == u"w:tblStyle" || Tag == u"w:tcStyle") {
        } else if (Tag == u"w:textAlignment") {
            if (Val == u"top")
                Result += QStringLiteral("vertical-align: top;");
            else if (Val == u"bottom")
                Result += QStringLiteral("vertical-align: bottom;");
            else if (Val == u"center")
                Result += QStringLiteral("vertical-align: middle;");
        } else if (Tag == u"w:ind") {
            Result += IndentCss(E);
        } else if (Tag == u"w:spacing") {
            Result += SpacingCss(E);
        } else if (Tag == u"w:rFonts") {
            // Only the direct font name is read, not the theme attributes. It still passes through
            // ThemeFontFace and is escaped because it ends up inside quotes.
            const QString Ascii = E->GetAttribute(u"w:ascii");
            if (!Ascii.isEmpty())
                Result += QStringLiteral(" font-family: '") + CssEscapeFontFamily(ThemeFontFace(Ascii), false)
                          + QStringLiteral("';");
        } else if (Tag == u"w:wordWrap") {
            if (Val == u"off")
                Result += QStringLiteral(" white-space: nowrap;");
        } else if (Tag == u"w:noWrap") {
            Result += QStringLiteral(" white-space: nowrap;");
        } else if (DocxToggleOn(E)) {
            Result += ToggleCss(Tag);
        }
        // Second test.
        if (Tag == u"w:bdr") {
            Result += QStringLiteral("border:") + BorderToCss(E) + u';';
        } else if (Tag == u"w:color") {
            Result += QStringLiteral("color:") + DocxColorValue(E) + u';';
        } else if (Tag == u"w:shd") {
            // White is written like any other colour, since this text has no view of the
            // background it would cover.
            const QString Fill = E->GetAttribute(u"w:fill");
            if (!Fill.isEmpty() && Fill != u"auto" && Fill != u"none")
                Result += QStringLiteral("background-color: ") + ARGBToHexColor(ParseColor(Fill)) + u';';
        } else if (Tag == u"w:highlight") {
            if (Val != u"auto" && Val != u"none")
                Result += QStringLiteral("background-color: ") + ARGBToHexColor(DocxHighlightColor(Val)) + u';';
        } else if (Tag == u"w:rtl") {
            Result += QStringLiteral("direction: rtl;");
        } else if (Tag == u"w:sz") {
            // The size is in half-points, so 21 gives 10.5 points.
            Result +=
                QStringLiteral("font-size: ") + FloatToStrDec(2, HtStrToIntDef(Val, 0) / 2.0) + QStringLiteral("pt;");
        } else if (Tag == u"w:vanish") {
            // A "w:vanish" without a value counts as on.
            if (Val != u"0")
                Result += QStringLiteral("display: none;");
        } else if (Tag == u"w:vertAlign") {
            if (Val == u"subscript")
                Result += QStringLiteral("vertical-align: sub;");
            else if (Val == u"superscript")
                Result += QStringLiteral("vertical-align: super;");
        } else if (Tag == u"w:tblW") {
            Result += QStringLiteral("width:") + DocxWidthToCss(E) + u';';
        }
        // Third test.
        if (Tag == u"w:tcW")
            Result += QStringLiteral("width:") + DocxWidthToCss(E) + u';';
        else if (Tag == u"w:keepLines")
            Result += QStringLiteral(" page-break-inside: avoid;");
        else if (Tag == u"w:pageBreakBefore" && Val != u"0")
            Result += QStringLiteral(" page-break-before: always;");
    }
    return Result;
}

// Each side keeps its own declaration; equal sides are not collapsed as they are in
// DocxBordersToCss. Children that are not sides are skipped.
QString TDOCXDocument::BordersToCss(const THtXMLNode* Node)
{
    QString Result;
    for (int i = 0, n = Node->Count(); i < n; ++i) {
        const THtXMLNode* E = Node->Nodes(i);
        const QString Side = DocxSideName(E->Tag());
        if (!Side.isEmpty())
            Result += QStringLiteral("border-") + Side + QStringLiteral(": ") + BorderToCss(E) + u';';
    }
    return Result;
}

// Keeps only the dashed and dotted styles and turns every other visible border, double ones
// included, into a solid line. DocxBorderValue distinguishes more styles, so the same border can
// look different in a table condition.
QString TDOCXDocument::BorderToCss(const THtXMLNode* Border)
{
    const QString Val = Border->GetAttribute(u"w:val");
    QString Css;
    if (Val == u"dashed" || Val == u"dotted")
        Css = Val;
    else if (Val == u"nil" || Val == u"none")
        return QStringLiteral("none");
    else
        Css = QStringLiteral("solid");
    const QString Color = Border->GetAttribute(u"w:color");
    // An automatic colour is written as black, because the border shorthand has no word for it.
    Css += Color == u"auto" ? QStringLiteral(" black") : u' ' + ARGBToHexColor(ParseColor(Color));
    return Css + u' ' + DocxBorderWidthCss(Border->GetAttribute(u"w:sz"));
}

// The format matters to DocxParseStyle, which splits this text at semicolons and then at the first
// colon: "padding-left:5.4pt;", from a width of 108, becomes a name and a value. Negative widths
// are not allowed through, since CSS padding cannot be negative.
QString TDOCXDocument::CellMarginsToCss(const THtXMLNode* Node)
{
    QString Result;
    for (int i = 0, n = Node->Count(); i < n; ++i) {
        const THtXMLNode* C = Node->Nodes(i);
        const QString Side = DocxSideName(C->Tag());
        if (!Side.isEmpty())
            Result += QStringLiteral("padding-") + Side + u':' + TwipsToCssMeasure(C->GetAttribute(u"w:w"), 20, false)
                      + QStringLiteral("pt;");
    }
    return Result;
}
