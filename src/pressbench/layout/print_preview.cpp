// The print preview template.

#include "pressbench/layout/print_preview.h"

#include "pressbench/canvas/canvas.h"
#include "pressbench/canvas/canvas_page.h"
#include "pressbench/dom/ht_text.h"
#include "pressbench/layout/document.h"
#include "pressbench/layout/layout_round.h"

#include <QStringList>

#include <initializer_list>

namespace {

// The borders draw only the lines between pages: a cell takes a right border when another cell
// follows in its row and a bottom border when a row follows below, so the outer edge of the sheet
// stays bare.
const QString BothBorders = QStringLiteral("border-bottom: solid #ea5 1px;border-right: solid #ea5 1px;");
const QString BottomBorder = QStringLiteral("border-bottom: solid #ea5 1px;");
const QString RightBorder = QStringLiteral("border-right: solid #ea5 1px;");

// K is the zero-based page index, and one arg call fills all three markers with it.
QString PageImage(int K)
{
    return QStringLiteral("<img id=\"pageimage%1\" class=\"pageimage\" page=\"%1\" src=\"%1\"/>").arg(K);
}

QString Cell(const QString& Width, const QString& Style, int K)
{
    const QString StyleAttr = Style.isEmpty() ? QString() : QStringLiteral(" style=\"%1\"").arg(Style);
    // The three-value form of arg replaces in a single pass, so the percent sign in a Width such
    // as "33.3%" can't be taken for a marker.
    return QStringLiteral("<td width=\"%1\"%2>%3</td>").arg(Width, StyleAttr, PageImage(K));
}

// A row of cells of one width for pages First, First + 1, ...
QString Row(const QString& Height, const QString& Width, std::initializer_list<QString> Styles, int First)
{
    QString R = QStringLiteral("<tr height=\"%1\">").arg(Height);
    int K = First;
    // The list of styles also sets how many cells the row has; an empty style still makes a cell,
    // just without a style attribute.
    for (const QString& S : Styles)
        R += Cell(Width, S, K++);
    return R + QStringLiteral("</tr>");
}

// F is the zero-based index of the sheet's first page. Pages run left to right and then down, so
// each later row starts at F plus the number of cells above it.
QString SheetTable(int PagesPerSheet, int HPages, int VPages, int F)
{
    const QString Half = QStringLiteral("50%");
    const QString Third = QStringLiteral("33.3%");
    const QString Whole = QStringLiteral("100%");
    switch (PagesPerSheet) {
    case 2: {
        const QString Open = QStringLiteral("<table width=\"100%\" height=\"100%\" cellspacing=\"0\">");
        // Two rows put the pages one above the other with a line below the first; any other VPages
        // puts them side by side.
        if (VPages == 2)
            return Open + Row(Half, Whole, {QStringLiteral("border-bottom: solid #ea5 1px")}, F)
                   + Row(Half, Whole, {QString()}, F + 1) + QStringLiteral("</table>");
        return Open + Row(Whole, Half, {QStringLiteral("border-right: solid #ea5 1px"), QString()}, F)
               + QStringLiteral("</table>");
    }
    case 4:
        return QStringLiteral("<table cellspacing=\"0\" style=\"height: 100%; \">")
               + Row(Half, Half, {BothBorders, BottomBorder}, F) + Row(Half, Half, {RightBorder, QString()}, F + 2)
               + QStringLiteral("</table>");
    // Six pages: three columns by two rows when HPages is 3, otherwise two columns by three rows.
    default: {
        const QString Open = QStringLiteral("<table cellspacing=\"0\" style=\"height: 100%\">");
        if (HPages == 3)
            return Open + Row(Half, Third, {BothBorders, BothBorders, BottomBorder}, F)
                   + Row(Half, Third, {RightBorder, RightBorder, QString()}, F + 3) + QStringLiteral("</table>");
        return Open + Row(Third, Half, {BothBorders, BottomBorder}, F)
               + Row(Third, Half, {BothBorders, BottomBorder}, F + 2)
               + Row(Third, Half, {RightBorder, QString()}, F + 4) + QStringLiteral("</table>");
    }
    }
}

// The id counts sheets from 1 and the page attribute from 0: S = 2 gives id "page3" with page "2".
// Here page is the index of the sheet, while on the images inside it is the index of a printed
// page.
QString SheetOpen(int PagesPerSheet, int S)
{
    switch (PagesPerSheet) {
    case 2: return QStringLiteral("<div id=\"page%1\" page=\"%2\" class=\"page\">").arg(S + 1).arg(S);
    case 4: return QStringLiteral("<div id=\"page%1\" class=\"page\" page=\"%2\" >").arg(S + 1).arg(S);
    default: return QStringLiteral("<div id=\"page%1\" class=\"page\" page=\"%2\">").arg(S + 1).arg(S);
    }
}

QString Sheets(int PagesPerSheet, int PageCount, int HPages, int VPages)
{
    QString R;
    // Rounds up so that a part-filled last sheet is kept: 5 pages at 4 a sheet give (5 + 3) / 4 =
    // 2 sheets, the second starting at index 4.
    const int Count = (PageCount + PagesPerSheet - 1) / PagesPerSheet;
    for (int S = 0; S < Count; ++S)
        R += SheetOpen(PagesPerSheet, S) + QStringLiteral("<div class=\"pagenum\">%1</div>").arg(S + 1)
             + SheetTable(PagesPerSheet, HPages, VPages, S * PagesPerSheet) + QStringLiteral("</div>");
    // Closes the container element that the head leaves open, as each branch of
    // GeneratePrintPreviewTemplate must.
    return R + QStringLiteral("</div>");
}

}  // namespace

// Reads PrintDoc and its Surface unchecked, so both must be set. The closing tag at the end
// belongs to the container opened by the caller's head.
QString PageListTemplate(const THtDocument* PrintDoc, float Scale)
{
    QString R;
    const THtCanvas& Surface = *PrintDoc->Surface;
    for (int i = 0; i < Surface.PageCount(); ++i) {
        const THtPage* P = Surface.Pages(i);
        // Each page carries its own size inline, which overrides the .page rule of the head, so
        // pages of mixed sizes keep their proportions. Each arg call fills the lowest marker left,
        // hence the order number, width and height, index, image.
        R += QStringLiteral("<div class=\"page\" id=\"page%1\" page=\"%4\" style=\"width:%2px;height:%3px\">"
                            "%5<div class=\"pagenum\">%1</div></div>")
                 .arg(i + 1)
                 .arg(FloatToStrDec(2, double(Scale) * P->WidthPx), FloatToStrDec(2, double(Scale) * P->HeightPx))
                 .arg(i)
                 .arg(PageImage(i));
    }
    return R + QStringLiteral("</div>");
}

QString GeneratePrintPreviewTemplate(const THtDocument* PrintDoc, int Zoom, int HPages, int VPages, bool ColumnView)
{
    if (!PrintDoc || !PrintDoc->Surface || PrintDoc->Surface->PageCount() == 0)
        return QString();
    const QString Layout = ColumnView ? QStringLiteral("column") : QStringLiteral("row");
    const float Scale = float(Zoom) / 100.0f;
    const THtPage* First = PrintDoc->Surface->Pages(0);
    float W = float(First->WidthPx);
    float H = float(First->HeightPx);
    const int N = VPages + HPages;
    // With two or six pages a sheet, the sheet is turned relative to the first page: an 800 by
    // 1000 page at Zoom 50 gives a sheet 500 wide and 400 high. One and four pages keep the page's
    // own proportions.
    if (N == 3 || N == 5)
        std::swap(W, H);
    // The gap grows with the zoom from 12 pixels at 100 but stays at 4 or more: Zoom 150 gives 18,
    // while Zoom 20 works out at 2.4 and is raised to 4.
    const int Gap = std::max(LayoutRoundEven(float(Zoom) * 12.0f / 100.0f), 4);
    const QString Head =
        QStringLiteral("<style> body {margin: %6px %4px} .page {width: %1px; height: %2px; margin: %3px %4px; } "
                       ".pageimage {width: 100%; display: block;  } td {vertical-align: top}  .title {text-align: "
                       "center; color: #fe9; font-size: 18px; font-family: Arial; padding-top: 5px;}</style>"
                       "<body class=\"%5\"><div class=\"title\" id=\"title\"></div><div id=\"container\" "
                       "class=\"sortable\">")
            .arg(LayoutRoundEven(W * Scale))
            .arg(LayoutRoundEven(H * Scale))
            .arg(Gap)
            .arg(Gap)
            .arg(Layout)
            .arg(LayoutRoundEven(float(Gap) * 1.5f));
    const int Pages = PrintDoc->Surface->PageCount();
    switch (N) {
    case 2: return Head + PageListTemplate(PrintDoc, Scale);
    case 3: return Head + Sheets(2, Pages, HPages, VPages);
    case 4: return Head + Sheets(4, Pages, HPages, VPages);
    case 5: return Head + Sheets(6, Pages, HPages, VPages);
    default: return Head + QStringLiteral("</div>");
    }
}
