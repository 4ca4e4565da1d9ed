// The writer side's HTML-to-DOCX formatting: paragraphs, runs and table
// cells take their properties from the computed style of the HTML element
// they come from.

#include "pressbench/css/element_style.h"
#include "pressbench/css/measure.h"
#include "pressbench/css/styled_node.h"
#include "pressbench/office/docx/tree/docx_nodes.h"

#include <cmath>

namespace {

// Both values are in pixels. Start is the edge where the element's text begins, so it holds the
// right padding for a right-to-left element.
struct TSidePaddings
{
    float Start = 0;
    float End = 0;
};

// Left and right padding, swapped for a right-to-left element.
TSidePaddings SidePaddings(TBaseElementStyle& Style)
{
    const float Left = Style.PaddingLeftPx();
    const float Right = Style.PaddingRightPx();
    if (Style.Direction() == cdRTL)
        return {Right, Left};
    return {Left, Right};
}

// The blocks around a paragraph whose margins and padding indent it.
bool IndentingBlock(const TStyledHTMLNode* E)
{
    // Only these display values let the ancestor walk in ApplyHTMLParaStyle go on. Any other value
    // ends it, so blocks further out add nothing to the indent.
    switch (E->Display()) {
    case dsBlock:
    case dsTable:
    case dsTableRow:
    case dsTableRowGroup:
    case dsListItem:
    case dsFlex: break;
    default: return false;
    }
    // An element with another position than static does not pass its indent down, and the body's
    // own margins stay out of the paragraph.
    return E->Position() == epStatic && E->Tag().compare(u"body", Qt::CaseInsensitive) != 0;
}

bool SameSingle(double A, double B)
{
    // The tolerance is relative with a floor of 1e-4. At 12 points it is 0.0012, so 12 and 12.001
    // count as equal; at 0.5 the floor applies.
    return std::fabs(A - B) <= std::max(std::min(std::fabs(A), std::fabs(B)) * 1e-4, 1e-4);
}

}  // namespace

void TDOCXPNode::ApplyHTMLParaStyle(TBaseElementStyle& Style)
{
    TSidePaddings Own = SidePaddings(Style);
    TDOCXIndents Indents;
    Indents.Start = Style.MarginLeftPx() + Own.Start;
    Indents.End = Style.MarginRightPx() + Own.End;
    Indents.Before = Style.MarginTopPx();
    Indents.After = Style.MarginBottomPx();
    quint32 Color = Style.BackgroundColor();
    const TStyledHTMLNode* E = Style.Node();
    // Nested HTML blocks become one flat paragraph here, so the side margins and padding of the
    // enclosing blocks are summed into its indents. Blocks with margins of 10 and 20 pixels around
    // it add 30. Top and bottom margins are taken from the element alone.
    for (auto* A = E ? dynamic_cast<TStyledHTMLNode*>(E->Parent()) : nullptr; A && IndentingBlock(A);
         A = dynamic_cast<TStyledHTMLNode*>(A->Parent())) {
        TBaseElementStyle* S = A->BaseStyle();
        if (!S)
            break;
        Indents.Start += S->MarginLeftPx() + SidePaddings(*S).Start;
        // Zero means no colour. The nearest ancestor with a background wins, because later ones
        // are skipped once Color is set.
        if (Color == 0)
            Color = A->BackgroundColor();
    }
    SetIndentSpacing(Indents);
    if (Color != 0 && Color != Shading())
        SetShading(Color);
    SetAlignment(Style.TextAlign());
}

void TDOCXRNode::ApplyHTMLSpanStyle(TBaseElementStyle& Style)
{
    const QString Family = Style.FontFamily();
    if (Family != RunFontFamily())
        SetRunFont(Family);
    TMeasure Size;
    Style.FontSize(Size);
    // CSS pixels become points at 96 pixels to the inch, so 16 pixels give 12 points.
    const double Points = Size.GetValue() * 72 / 96;
    // The setters in this method run just where the wanted value differs from the run's present
    // one, which keeps needless direct formatting out. The size needs a tolerance because it comes
    // from a floating-point conversion.
    if (!SameSingle(Points, RunFontSize()))
        SetRunFontSize(Points);
    const quint32 Color = Style.TextColor();
    if (Color != 0 && Color != RunColor())
        SetRunColor(Color);
    const quint32 Background = Style.BackgroundColor();
    if (Background != 0 && Background != RunHighlightColor())
        SetRunHighlight(Background);
    const THtFontStyles Text = Style.TextStyle();
    const TDOCXFontStyles Wanted{Text.Contains(hfsBold), Text.Contains(hfsItalic), Text.Contains(hfsUnderline),
                                 Text.Contains(hfsStrikeOut)};
    // The four flags are compared and written as one set, so a change in one of them rewrites all
    // four.
    if (!(Wanted == RunFontStyles()))
        SetRunFontStyles(Wanted);
    if (Style.VerticalAlign() != vaBaseLine)
        SetVerticalAlign(Style.VerticalAlign());
}

void TDOCXTableCellNode::ApplyHTMLCellStyle(TBaseElementStyle& Style)
{
    if (Style.BorderPresent()) {
        // Side numbers: 0 top, 1 right, 2 bottom, 3 left.
        const std::pair<const char16_t*, int> Sides[] = {{u"top", 0}, {u"end", 1}, {u"bottom", 2}, {u"start", 3}};
        // Indexed by the side numbers above, so the order here must stay top, right, bottom, left.
        const float Widths[] = {Style.BorderTopWidthPx(), Style.BorderRightWidthPx(), Style.BorderBottomWidthPx(),
                                Style.BorderLeftWidthPx()};
        for (const auto& [Name, Side] : Sides)
            SetBorder(QString::fromUtf16(Name), Style.BorderSideStyle(Side), Style.BorderSideColor(Side), Widths[Side]);
    }
    if (const quint32 Color = Style.BackgroundColor(); Color != 0)
        SetShading(Color);
    SetVerticalAlign(Style.VerticalAlign());
    const TSidePaddings Paddings = SidePaddings(Style);
    // Margin and padding are merged into one cell margin: a margin of 2 and a padding of 5 pixels
    // give 7.
    SetCellMargins(Style.MarginLeftPx() + Paddings.Start, Style.MarginTopPx() + Style.PaddingTopPx(),
                   Style.MarginRightPx() + Paddings.End, Style.MarginBottomPx() + Style.PaddingBottomPx());
}
