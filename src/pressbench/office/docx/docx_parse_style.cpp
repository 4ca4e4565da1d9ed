/*
 * Translates Word property elements into CSS declarations by walking their children in document
 * order and writing each result into a style set owned by the caller. A later write replaces an
 * earlier one, so callers apply general properties first and specific ones last. Nested property
 * groups go back through DocxParseStyle, while indents, spacing, borders and shadows go to
 * helpers. Some helpers read what the set already holds, so the order of calls affects more than
 * which value wins. The optional document resolves font names and remembers that a negative right
 * indent was met, which changes how later indents are written.
 */
#include "pressbench/office/docx/docx_parse_style.h"

#include "pressbench/css/css_style_set.h"
#include "pressbench/dom/colour_text.h"
#include "pressbench/dom/ht_number_format.h"
#include "pressbench/dom/ht_text.h"
#include "pressbench/dom/xml_node.h"
#include "pressbench/office/base/symbol_fonts.h"
#include "pressbench/office/docx/docx_document.h"
#include "pressbench/office/docx/docx_measures.h"

#include <algorithm>

namespace {

const QString EmbossShadow = QStringLiteral("1px 1px 2px white");
const QString ImprintShadow = QStringLiteral("-1px -1px 2px white");

void Set(TCSSStyleSet& Style, const char16_t* Name, const QString& Value)
{
    Style.SetValue(QString::fromUtf16(Name), Value);
}

QString Pt(const QString& Value, double Divisor, bool AllowNegative)
{
    return TwipsToCssMeasure(Value, Divisor, AllowNegative) + QStringLiteral("pt");
}

// The logical attributes are read before the physical ones, so "w:left" replaces "w:start" and
// "w:right" can correct a margin that "w:end" has just set. Divisor 20 turns twips into points: a
// left indent of 720 becomes 36pt.
void ApplyIndent(const THtXMLNode* E, TCSSStyleSet& Style, TDOCXDocument* Document)
{
    if (E->HasAttribute(u"w:start"))
        Set(Style, u"margin-left", Pt(E->GetAttribute(u"w:start"), 20, true));
    if (E->HasAttribute(u"w:left"))
        Set(Style, u"margin-left", Pt(E->GetAttribute(u"w:left"), 20, true));
    if (E->HasAttribute(u"w:end"))
        Set(Style, u"margin-right", Pt(E->GetAttribute(u"w:end"), 20, true));
    if (E->HasAttribute(u"w:right")) {
        const QString Right = E->GetAttribute(u"w:right");
        // CSS padding cannot be negative, so a negative right indent is carried by margin-right
        // instead, and the document is flagged for the indents that follow.
        Set(Style, u"padding-right", Pt(Right, 20, false));
        if (ParseTwipsOrPt(Right) < 0) {
            Set(Style, u"margin-right", Pt(Right, 20, true));
            if (Document)
                Document->NegativeRightIndent = true;
        } else if (Style.GetValue(u"margin-right").startsWith(u'-')) {
            // A right indent of zero or more has to cancel a negative margin left by a more
            // general level, or the text would still stick out to the right.
            Set(Style, u"margin-right", QStringLiteral("0pt"));
        } else if (Style.GetValue(u"margin-right").isEmpty() && Document && Document->NegativeRightIndent) {
            // Once a negative indent has been seen in the document, the zero margin is written out
            // even where no margin was set. The result therefore depends on which elements were
            // parsed before this one.
            Set(Style, u"margin-right", QStringLiteral("0pt"));
        }
    }
    // A hanging indent takes precedence over a first-line one. The negative divisor flips the
    // sign, so a hanging value of 360 gives a text-indent of -18pt.
    if (E->HasAttribute(u"w:hanging"))
        Set(Style, u"text-indent", Pt(E->GetAttribute(u"w:hanging"), -20, true));
    else if (E->HasAttribute(u"w:firstLine"))
        Set(Style, u"text-indent", Pt(E->GetAttribute(u"w:firstLine"), 20, true));
}

void ApplySpacing(const THtXMLNode* E, TCSSStyleSet& Style)
{
    if (E->HasAttribute(u"w:before"))
        Set(Style, u"margin-top", Pt(E->GetAttribute(u"w:before"), 20, true));
    if (E->HasAttribute(u"w:after"))
        Set(Style, u"margin-bottom", Pt(E->GetAttribute(u"w:after"), 20, true));
    if (!E->HasAttribute(u"w:line"))
        return;
    const QString LineText = E->GetAttribute(u"w:line");
    const int L = HtStrToIntDef(LineText, 0);
    const QString Rule = E->GetAttribute(u"w:lineRule");
    if (LineText == u"240") {
        Set(Style, u"line-height", QStringLiteral("1.2;"));
    } else if (Rule == u"exactly" || Rule == u"exact") {
        const QString Css = DocxLineSpacingToCss(QString::number(L));
        if (!Css.isEmpty())
            Set(Style, u"line-height", Css);
    } else if (Rule == u"atLeast") {
        // A minimum height is worked out from the font size already in Style, which GetPixels
        // returns in pixels and 72/96 turns into points. Without a font size no line height is
        // written, and a size applied later does not recompute it.
        if (!Style.GetValue(u"font-size").isEmpty()) {
            const double FontPt = Style.GetPixels(u"font-size") * 72.0 / 96.0;
            const float Height = float(std::max(FontPt, L / 240.0) * 1.2);
            Set(Style, u"line-height", FloatToStrDec(2, Height) + QStringLiteral("pt"));
        }
    } else {
        // Automatic spacing counts in 240ths of a line, and one line corresponds to a factor of
        // 1.2. A value of 360 gives 120/240 + 1.2 = 1.7. Values below 240, and text that is not a
        // number, are held at 1.2.
        Set(Style, u"line-height", FloatToStrDec(2, std::max((L - 240) / 240.0, 0.0) + 1.2));
    }
}

// Emboss and imprint share the text-shadow property. Switching one off clears the shadow only if
// it is that effect's own, so an "imprint" that is off leaves an inherited emboss shadow in place.
void ApplyTextShadowToggle(const THtXMLNode* E, TCSSStyleSet& Style, const QString& Shadow)
{
    if (DocxToggleOn(E))
        Set(Style, u"text-shadow", Shadow);
    else if (Style.HasValue(u"text-shadow", Shadow))
        Set(Style, u"text-shadow", QString());
}

QString VerticalAlign(const QString& V)
{
    if (V == u"top")
        return QStringLiteral("top");
    if (V == u"bottom")
        return QStringLiteral("bottom");
    if (V == u"center")
        return QStringLiteral("middle");
    // An empty result tells the caller to keep the alignment it already has.
    return QString();
}

}  // namespace

// Builds the value in the order style, colour, width. A style name with no CSS counterpart here,
// such as "single", becomes "solid", and "nil" or "none" returns before colour and width are
// looked at.
QString DocxBorderValue(const THtXMLNode* Border)
{
    const QString Val = Border->GetAttribute(u"w:val");
    QString Word = QStringLiteral("solid");
    if (Val == u"nil" || Val == u"none")
        return QStringLiteral("none");
    if (Val == u"dashed" || Val == u"dotted" || Val == u"double" || Val == u"inset" || Val == u"outset")
        Word = Val;
    else if (Val == u"threeDEmboss")
        Word = QStringLiteral("groove");
    else if (Val == u"threeDEngrave")
        Word = QStringLiteral("ridge");
    const QString Color = Border->GetAttribute(u"w:color");
    Word += Color == u"auto" ? QStringLiteral(" black") : u' ' + ARGBToHexColor(ParseColor(Color));
    return Word + u' ' + DocxBorderWidthCss(Border->GetAttribute(u"w:sz"));
}

// Children whose tag is not a side are skipped. Sides are written into Style one by one, so those
// this group does not mention keep their value from an earlier level.
void DocxBordersToCss(const THtXMLNode* PX, TCSSStyleSet& Style)
{
    for (int i = 0, n = PX->Count(); i < n; ++i) {
        const THtXMLNode* Side = PX->Nodes(i);
        const QString Name = DocxSideName(Side->Tag());
        if (!Name.isEmpty())
            Style.SetValue(QStringLiteral("border-") + Name, DocxBorderValue(Side));
    }
    // The comparison uses the merged values in Style, not just this group's children, so a side
    // inherited from a base style can complete the set of four. The single sides are blanked
    // before the shorthand is written, so that they do not compete with it.
    const QString Top = Style.GetValue(u"border-top");
    if (Top == Style.GetValue(u"border-left") && Top == Style.GetValue(u"border-right")
        && Top == Style.GetValue(u"border-bottom")) {
        for (const char16_t* Name : {u"border-top", u"border-left", u"border-right", u"border-bottom"})
            Set(Style, Name, QString());
        Set(Style, u"border", Top);
    }
}

// Looks at both effects before writing, unlike the toggle handling in DocxParseStyle. An effect
// that is off does not cancel one that is on, the last one that is on wins, and the shadow is
// blanked only if the effects present are all off. With neither present, Style is untouched.
void ApplyEmbossShadow(const THtXMLNode* PX, TCSSStyleSet& Style)
{
    bool Seen = false;
    QString Shadow;
    for (int i = 0, n = PX->Count(); i < n; ++i) {
        const THtXMLNode* E = PX->Nodes(i);
        const QString Name = E->LocalName();
        if (Name != u"emboss" && Name != u"imprint")
            continue;
        Seen = true;
        if (DocxToggleOn(E))
            Shadow = Name == u"emboss" ? EmbossShadow : ImprintShadow;
    }
    if (Seen)
        Set(Style, u"text-shadow", Shadow);
}

// Half-points allow sizes such as 21, which is 10.5 points. Text that is not a number counts as 0.
QString DocxFontSize(const QString& HalfPoints)
{
    return FloatToStrDec(2, HtStrToIntDef(HalfPoints, 0) / 2.0) + QStringLiteral("pt");
}

// A null PX is accepted and changes nothing, so callers can pass the result of a lookup directly.
// Many toggles that are off still write a value such as "normal", because leaving the property out
// would let the more general level show through.
void DocxParseStyle(const THtXMLNode* PX, TCSSStyleSet& Style, bool IsPara, TDOCXDocument* Document)
{
    if (!PX)
        return;
    for (int i = 0, n = PX->Count(); i < n; ++i) {
        const THtXMLNode* E = PX->Nodes(i);
        if (E->Tag().isEmpty())
            continue;
        const QString Name = E->LocalName();
        const QString V = E->GetAttribute(u"w:val");
        if (Name == u"b") {
            Set(Style, u"font-weight", DocxToggleOn(E) ? QStringLiteral("bold") : QStringLiteral("normal"));
        } else if (Name == u"bdr") {
            Set(Style, u"border", DocxBorderValue(E));
        } else if (Name == u"caps") {
            Set(Style, u"text-transform", DocxToggleOn(E) ? QStringLiteral("uppercase") : QString());
        } else if (Name == u"color") {
            Set(Style, u"color", DocxColorValue(E));
        } else if (Name == u"emboss") {
            // Handled one element at a time, so the helper must check whose shadow is set before
            // clearing it.
            ApplyTextShadowToggle(E, Style, EmbossShadow);
        } else if (Name == u"imprint") {
            ApplyTextShadowToggle(E, Style, ImprintShadow);
        } else if (Name == u"highlight") {
            if (!IsPara && V != u"auto" && V != u"none")
                Set(Style, u"background-color", ARGBToHexColor(DocxHighlightColor(V)));
        } else if (Name == u"i") {
            Set(Style, u"font-style", DocxToggleOn(E) ? QStringLiteral("italic") : QStringLiteral("normal"));
        } else if (Name == u"ind") {
            ApplyIndent(E, Style, Document);
        } else if (Name == u"jc") {
            // Inside table properties "w:jc" places the table itself, so it must not become the
            // alignment of the text in it.
            if (PX->Tag() == u"w:tblPr")
                continue;
            // Any value not listed below, "start" included, is written as "left", so that it
            // overrides an alignment inherited from a base style.
            QString Align = QStringLiteral("left");
            if (V == u"end" || V == u"right")
                Align = QStringLiteral("right");
            else if (V == u"center")
                Align = QStringLiteral("center");
            else if (V == u"both")
                Align = QStringLiteral("justify");
            Set(Style, u"text-align", Align);
        } else if (Name == u"keepLines") {
            Set(Style, u"page-break-inside", QStringLiteral("avoid"));
        } else if (Name == u"noWrap") {
            // Wrapping is turned off only for horizontal text: a sibling "w:textDirection" other
            // than "lrTb" leaves white-space alone. The sibling is looked up by name, so it may
            // come before or after this element.
            const THtXMLNode* Dir = PX->NodebyName(u"w:textDirection");
            const QString D = Dir ? Dir->GetAttribute(u"w:val") : QString();
            if (D.isEmpty() || D == u"lrTb")
                Set(Style, u"white-space", QStringLiteral("nowrap"));
        } else if (Name == u"pBdr" || Name == u"tcBorders") {
            DocxBordersToCss(E, Style);
        } else if (Name == u"pageBreakBefore") {
            Set(Style, u"page-break-before", DocxToggleOn(E) ? QStringLiteral("always") : QStringLiteral("auto"));
        } else if (Name == u"pPr") {
            DocxParseStyle(E, Style, IsPara, Document);
        } else if (Name == u"rFonts") {
            // An explicit font name wins over the theme references, which are tried in turn. With
            // no name found, the inherited family stays. The document turns a theme reference into
            // a face name; without a document the text is used as it stands.
            QString Font = E->GetAttribute(u"w:ascii");
            if (Font.isEmpty())
                Font = E->GetAttribute(u"w:asciiTheme");
            if (Font.isEmpty())
                Font = E->GetAttribute(u"w:hAnsiTheme");
            if (!Font.isEmpty()) {
                if (Document)
                    Font = Document->ThemeFontFace(Font);
                Set(Style, u"font-family", u'\'' + CssEscapeFontFamily(Font, false) + u'\'');
            }
        } else if (Name == u"rtl") {
            if (DocxToggleOn(E))
                Set(Style, u"direction", QStringLiteral("rtl"));
        } else if (Name == u"rPr") {
            // The recursion passes the "w:rPr" as PX, so tests on PX's tag, like the one for
            // "w:spacing", see the innermost group.
            if (!IsPara)
                DocxParseStyle(E, Style, IsPara, Document);
        } else if (Name == u"shd") {
            // A cell's white covers what lies under it (an outer cell's
            // colour); elsewhere white is the page's and is left out.
            const QString Fill = E->GetAttribute(u"w:fill");
            // White is also written when a background is already set, since leaving it out there
            // would keep the inherited colour.
            if (E->HasAttribute(u"w:fill") && Fill != u"auto" && Fill != u"none"
                && (Fill != u"FFFFFF" || PX->Tag() == u"w:tcPr" || !Style.GetValue(u"background-color").isEmpty()))
                Set(Style, u"background-color", ARGBToHexColor(ParseColor(Fill)));
        } else if (Name == u"smallCaps") {
            Set(Style, u"font-variant", DocxToggleOn(E) ? QStringLiteral("small-caps") : QStringLiteral("none"));
        } else if (Name == u"spacing") {
            // The same tag inside "w:rPr" means spacing between characters, which must not turn
            // into paragraph margins or a line height.
            if (PX->Tag() == u"w:pPr")
                ApplySpacing(E, Style);
        } else if (Name == u"strike") {
            Set(Style, u"text-decoration", DocxToggleOn(E) ? QStringLiteral("line-through") : QString());
        } else if (Name == u"sz") {
            Set(Style, u"font-size", DocxFontSize(V));
        } else if (Name == u"tcPr") {
            // Cell properties are not a paragraph's own, so IsPara is dropped for everything below
            // them.
            DocxParseStyle(E, Style, false, Document);
        } else if (Name == u"tcMar") {
            // The cell's own margins, over the table's.
            for (const QString& Decl : TDOCXDocument::CellMarginsToCss(E).split(u';', Qt::SkipEmptyParts))
                if (const qsizetype Colon = Decl.indexOf(u':'); Colon > 0)
                    Style.SetValue(Decl.left(Colon), Decl.mid(Colon + 1));
        } else if (Name == u"tcW") {
            // A width of 0 is passed over, which keeps a width set by an earlier level.
            if (E->GetAttribute(u"w:w") != u"0")
                Set(Style, u"width", DocxWidthToCss(E));
        } else if (Name == u"textAlignment" || Name == u"vAlign") {
            const QString Align = VerticalAlign(V);
            if (!Align.isEmpty())
                Set(Style, u"vertical-align", Align);
        } else if (Name == u"textDirection") {
            // Left-to-right text is the CSS default, so the property is blanked, which also
            // removes a vertical mode set earlier.
            if (V == u"lrTb")
                Set(Style, u"writing-mode", QString());
            else if (V == u"tbRl" || V == u"lrTbV" || V == u"tbRlV" || V == u"tbLrV")
                Set(Style, u"writing-mode", QStringLiteral("vertical-lr"));
            else if (V == u"btLr")
                Set(Style, u"writing-mode", QStringLiteral("sideways-lr"));
        } else if (Name == u"u") {
            // Underline and strike-through both write text-decoration, so the element processed
            // last decides the value.
            Set(Style, u"text-decoration", DocxToggleOn(E) ? QStringLiteral("underline") : QStringLiteral("none"));
        } else if (Name == u"vanish" || Name == u"webHidden") {
            if (DocxToggleOn(E))
                Set(Style, u"display", QStringLiteral("none"));
        } else if (Name == u"vertAlign") {
            if (V == u"subscript")
                Set(Style, u"vertical-align", QStringLiteral("sub"));
            else if (V == u"superscript")
                Set(Style, u"vertical-align", QStringLiteral("super"));
        } else if (Name == u"wordWrap") {
            if (V == u"off")
                Set(Style, u"white-space", QStringLiteral("nowrap"));
        }
    }
}
