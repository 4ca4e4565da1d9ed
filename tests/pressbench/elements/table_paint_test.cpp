#include "table_layout_document.h"

#include "pressbench/canvas/gdiplus/canvas_gp.h"
#include "pressbench/elements/tables/table_paint.h"
#include "pressbench/layout/call_log_canvas.h"
#include "pressbench/layout/draw_info.h"
#include "pressbench/layout/paint_test_support.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

// The log canvas, also noting filled ellipses.
class TTableCanvas : public TCallLogCanvas
{
public:
    using TCallLogCanvas::TCallLogCanvas;
    void FillEllipse(THtBrush& Brush, float X, float Y, float w, float h) override
    {
        Ellipses.push_back({X, Y, w, h});
        THtCanvasGP::FillEllipse(Brush, X, Y, w, h);
    }
    std::vector<std::vector<float>> Ellipses;
};

const QString PlainBoxes = QStringLiteral("table, tr, td, th, tbody, thead { margin: 0; padding: 0; border: 0 }"
                                          "table { border-spacing: 0 }");

constexpr float RowH = 20;
constexpr float ColW = 50;
constexpr float TableX = 10;
constexpr float TableY = 10;

// A painted table document: the table "t" with its rows and cells placed
// by hand on a grid of 50 x 20 px cells at (10, 10).
struct TPaintTable
{
    explicit TPaintTable(const QString& Html, const QString& Css = PlainBoxes)
    {
        Doc = TableDocument(Html, Css, [](THtDocument& D) { D.SetCanvasClass(THtCanvasGP::StaticClass()); });
        auto C = std::make_unique<TTableCanvas>(400, 300);
        Canvas = C.get();
        Doc->Surface = std::move(C);
        Table = &TableById(*Doc);
        Place();
        Doc->BeforeElementDraw = [this](TElement* E) { ++Drawn[E]; };
    }

    // Box deltas from the styles, then the grid.
    void Place()
    {
        const int Rows = int(Table->Header.size() + Table->Body.size());
        Table->CalcBoxDeltas();
        Table->OuterRect = {TableX, TableY, TableX + Table->ColCount() * ColW, TableY + Rows * RowH};
        for (int r = 0; r < Rows; ++r) {
            TTableRow* R = Table->Row(r);
            R->CalcBoxDeltas();
            R->OuterRect = {0, r * RowH, Table->ColCount() * ColW, (r + 1) * RowH};
            for (int i = 0; i < R->Count(); ++i)
                if (auto* Cell = dynamic_cast<TTableCell*>(R->GetNode(i))) {
                    Cell->CalcBoxDeltas();
                    Cell->OuterRect = {Cell->Col() * ColW, 0, (Cell->Col() + Cell->ColSpan()) * ColW,
                                       Cell->GetRowSpan() * RowH};
                }
        }
    }

    // One page of 400 x 300 px without margins.
    void Paginate()
    {
        Doc->Paged = true;
        Doc->Page = 0;
        Doc->PageWidthPixels = 400;
        Doc->PageHeightPixels = 300;
    }

    void Paint(int ZIndex = 0)
    {
        THtDrawInfo DI;
        DI.ZIndex = ZIndex;
        Table->Draw(nullptr, DI);
    }

    int DrawCount(const QString& Id) const
    {
        const auto It = Drawn.find(&ById(*Doc, Id));
        return It == Drawn.end() ? 0 : It->second;
    }

    // The pixel at the middle of grid cell (Col, Row) of the table.
    QRgb CellPixel(int Col, int Row) const
    {
        return Canvas->Pixel(int(TableX + Col * ColW + ColW / 2), int(TableY + Row * RowH + RowH / 2));
    }

    std::unique_ptr<THtDocument> Doc;
    TTableCanvas* Canvas = nullptr;
    TTableElement* Table = nullptr;
    std::map<const TElement*, int> Drawn;
};

const QRgb White = qRgb(255, 255, 255);
const QRgb Red = qRgb(255, 0, 0);
const QRgb Blue = qRgb(0, 0, 255);
const QRgb Lime = qRgb(0, 255, 0);

}  // namespace

TEST(TablePaint, StackingContextPaintsRowsOncePerLevel)
{
    TPaintTable P(QStringLiteral("<table id=t><tr id=r0><td>a</td></tr><tr id=r1><td>b</td></tr></table>"));
    P.Table->Flags.Include(efStackingContext);
    P.Table->ZLayers = {0, 1, 2};
    P.Paint(0);
    EXPECT_EQ(P.DrawCount(QStringLiteral("r0")), 3);
    EXPECT_EQ(P.DrawCount(QStringLiteral("r1")), 3);
    // Another level of the parent paints nothing of a stacking context.
    P.Drawn.clear();
    P.Paint(1);
    EXPECT_EQ(P.DrawCount(QStringLiteral("r0")), 0);
    // Without a stacking context a level paints the rows once.
    P.Table->Flags.Exclude(efStackingContext);
    P.Paint(2);
    EXPECT_EQ(P.DrawCount(QStringLiteral("r0")), 1);
}

TEST(TablePaint, PagedTableLayers)
{
    // The same case runs again in a process of its own with
    // QM_NO_PAGEDTABLEZ=1: then every level paints all rows in one pass.
    const bool Off = qEnvironmentVariable("QM_NO_PAGEDTABLEZ") == u"1";
    EXPECT_EQ(PagedTableLayersOff(), Off);
    TPaintTable P(QStringLiteral("<table id=t><tr id=r0><td>a</td></tr><tr id=r1><td>b</td></tr>"
                                 "<tr id=r2><td>c</td></tr></table>"));
    P.Paginate();
    P.Table->Flags.Include(efStackingContext);
    P.Table->ZLayers = {0, 1, 2};
    struct TCase
    {
        int Level;
        int Layered;
        int Switched;
    };
    for (const TCase& C : {TCase{0, 3, 1}, TCase{1, 0, 1}}) {
        P.Drawn.clear();
        P.Table->HeaderFit = true;
        P.Table->FFirstRow = 0;
        P.Table->FLastRow = 1;
        P.Table->FFirstHeaderRow = 0;
        P.Table->FLastHeaderRow = -1;
        P.Paint(C.Level);
        const int Expected = Off ? C.Switched : C.Layered;
        EXPECT_EQ(P.DrawCount(QStringLiteral("r0")), Expected) << "level " << C.Level;
        EXPECT_EQ(P.DrawCount(QStringLiteral("r1")), Expected) << "level " << C.Level;
        EXPECT_EQ(P.DrawCount(QStringLiteral("r2")), 0) << "the row is on a later page";
    }
}

TEST(TablePaint, CellSpanningOntoTheNextPage)
{
    // The cell spans table rows 1 to 3; the page break falls after row 1.
    TPaintTable P(QStringLiteral(
        "<table id=t><tr id=r0><td>a</td><td>b</td></tr>"
        "<tr id=r1><td id=s rowspan=3 style=\"background: red; border-left: 4px solid blue\">s</td><td>c</td></tr>"
        "<tr id=r2><td>d</td></tr><tr id=r3><td>e</td></tr></table>"));
    P.Paginate();
    P.Table->HeaderFit = true;
    // Page 2 shows rows 2 and 3, moved up to the top of the table.
    P.Table->Row(2)->OuterRect = {0, 0, 100, RowH};
    P.Table->Row(3)->OuterRect = {0, RowH, 100, 2 * RowH};
    P.Table->FFirstRow = 2;
    P.Table->FLastRow = 3;
    P.Paint();
    EXPECT_EQ(P.CellPixel(0, 0), Red);
    EXPECT_EQ(P.CellPixel(0, 1), Red);
    EXPECT_EQ(P.CellPixel(0, 2), White) << "only the rows of the page";
    EXPECT_EQ(P.Canvas->Pixel(int(TableX + 1), int(TableY + RowH)), Blue) << "the border shows again";
    EXPECT_EQ(P.DrawCount(QStringLiteral("r1")), 0) << "the content stays on the first page";
    EXPECT_EQ(P.DrawCount(QStringLiteral("r2")), 1);
    EXPECT_EQ(P.DrawCount(QStringLiteral("r3")), 1);
    TTableCell& S = CellById(*P.Doc, QStringLiteral("s"));
    EXPECT_EQ(S.OuterRect.Bottom, 3 * RowH) << "the cell's box comes back";
}

TEST(TablePaint, BorderCoveredByCellBorders)
{
    struct TCase
    {
        QString Attributes;
        bool Paged;
        bool ShowPageBreaks;
        bool Painted;
    };
    const std::vector<TCase> Cases = {
        {QStringLiteral("border=1 rules=all"), false, false, false},
        {QStringLiteral("border=1 rules=all"), true, false, false},
        {QStringLiteral("border=1 rules=all"), false, true, true},
        {QStringLiteral("style=\"border: 3px solid blue\""), false, false, true},
    };
    for (const TCase& C : Cases) {
        TPaintTable P(QStringLiteral("<table id=t %1 bordercolor=blue><tr><td>a</td></tr></table>").arg(C.Attributes),
                      QString());
        if (C.Paged)
            P.Paginate();
        P.Doc->ShowPageBreaks = C.ShowPageBreaks;
        P.Table->ApplyAttrCellBorders();
        P.Table->DrawBorder(THtDrawInfo());
        const bool Painted = P.Canvas->Pixel(int(TableX), int(TableY + 5)) != White;
        EXPECT_EQ(P.Table->FBorderCoveredByCells, C.Attributes.contains(u"rules")) << C.Attributes.toStdString();
        EXPECT_EQ(Painted, C.Painted) << C.Attributes.toStdString() << " paged " << C.Paged;
    }
}

// Cells draw their borders inside their own boxes here, so each side of the
// edge the two cells share shows whether its cell drew it.
TEST(TablePaint, CollapsedEdgeIsDrawnByTheWinningCell)
{
    const struct
    {
        const char* Name;
        const char* Table;
        const char* Left;   // the right border of the first cell
        const char* Right;  // the left border of the second cell
        bool LeftDrawn;
        bool RightDrawn;
    } Cases[] = {
        {"a tie goes to the cell on the left", "collapse", "10px solid lime", "10px solid red", true, false},
        {"the wider side wins", "collapse", "10px solid lime", "12px solid red", false, true},
        {"then the heavier style", "collapse", "10px groove lime", "10px solid red", false, true},
        {"a hidden side hides the edge", "collapse", "10px solid lime", "10px hidden red", false, false},
        {"a missing side gives way", "collapse", "none", "10px solid red", false, true},
        {"separate borders keep both", "separate", "10px solid lime", "12px solid red", true, true},
    };
    for (const auto& C : Cases) {
        TPaintTable P(QStringLiteral("<table id=t><tr><td style=\"border-right: %1\">a</td>"
                                     "<td style=\"border-left: %2\">b</td></tr></table>")
                          .arg(QLatin1String(C.Left), QLatin1String(C.Right)),
                      QStringLiteral("td { margin: 0; padding: 0 } table { border-collapse: %1; border-spacing: 0 }")
                          .arg(QLatin1String(C.Table)));
        THtDrawInfo DI;
        DI.CX = TableX;
        DI.CY = TableY;
        for (int i = 0; i < 2; ++i)
            AsElement(P.Table->Row(0)->GetNode(i))->DrawBorder(DI);
        const int Y = int(TableY + RowH / 2);
        EXPECT_EQ(P.Canvas->Pixel(int(TableX + ColW - 2), Y) != White, C.LeftDrawn) << C.Name;
        EXPECT_EQ(P.Canvas->Pixel(int(TableX + ColW + 1), Y) != White, C.RightDrawn) << C.Name;
    }
}

namespace {

// Resolves the collapsed edges and lets every cell of the first two rows
// draw its borders where the grid puts it.
void DrawCollapsedRows(TPaintTable& P)
{
    P.Table->ResolveCollapsedBorders();
    THtDrawInfo DI;
    DI.CX = TableX;
    for (int r = 0; r < 2; ++r) {
        DI.CY = TableY + float(r) * RowH;
        for (int i = 0; i < P.Table->Row(r)->Count(); ++i)
            if (TElement* Cell = AsElement(P.Table->Row(r)->GetNode(i)))
                Cell->DrawBorder(DI);
    }
}

}  // namespace

TEST(TablePaint, CollapsedRowAndGroupBordersAreDrawnByTheirCells)
{
    const struct
    {
        const char* Name;
        const char* Collapse;
        const char* Css;
        QRgb BelowFirstRow;  // the edge between the rows
        QRgb BelowLastRow;   // the table's bottom edge
    } Cases[] = {
        {"a row's border", "collapse", "tr { border-bottom: 4px solid blue }", Blue, Blue},
        {"a wider row wins over its cells", "collapse",
         "tr { border-bottom: 4px solid blue } td { border-bottom: 2px solid red }", Blue, Blue},
        {"a wider cell wins over its row", "collapse",
         "tr { border-bottom: 4px solid blue } td { border-bottom: 6px solid red }", Red, Red},
        {"a row group's border on its last row", "collapse", "tbody { border-bottom: 4px solid blue }", White, Blue},
        {"separated rows have none", "separate", "tr { border-bottom: 4px solid blue }", White, White},
    };
    for (const auto& C : Cases) {
        TPaintTable P(QStringLiteral("<table id=t><tbody><tr><td>a</td><td>b</td></tr><tr><td>c</td><td>d</td></tr>"
                                     "</tbody></table>"),
                      PlainBoxes
                          + QStringLiteral("table { border-collapse: %1 } %2")
                                .arg(QLatin1String(C.Collapse), QLatin1String(C.Css)));
        DrawCollapsedRows(P);
        const int X = int(TableX + ColW / 2);
        EXPECT_EQ(P.Canvas->Pixel(X, int(TableY + RowH - 2)), C.BelowFirstRow) << C.Name;
        EXPECT_EQ(P.Canvas->Pixel(X, int(TableY + 2 * RowH - 2)), C.BelowLastRow) << C.Name;
        EXPECT_EQ(P.Canvas->Pixel(X, int(TableY + RowH / 2)), White) << C.Name;
    }
}

// Equal borders that differ in colour only: a cell's own border wins over
// its neighbour row's and row group's, wherever they lie.
TEST(TablePaint, CollapsedCellBordersWinTiesWithRowsAndGroups)
{
    const struct
    {
        const char* Name;
        const char* Body;
        const char* Css;
    } Cases[] = {
        {"a row above", "<tbody><tr><td>a</td><td>b</td></tr><tr id=l><td>c</td><td>d</td></tr></tbody>",
         "tr { border-bottom: 4px solid red } #l td { border-top: 4px solid blue }"},
        {"a row group above",
         "<tbody><tr><td>a</td><td>b</td></tr></tbody><tbody id=l><tr><td>c</td><td>d</td></tr></tbody>",
         "tbody { border-bottom: 4px solid red } #l td { border-top: 4px solid blue }"},
        {"a row group below",
         "<tbody id=f><tr><td>a</td><td>b</td></tr></tbody><tbody><tr><td>c</td><td>d</td></tr></tbody>",
         "tbody { border-top: 4px solid red } #f td { border-bottom: 4px solid blue }"},
    };
    for (const auto& C : Cases) {
        TPaintTable P(QStringLiteral("<table id=t>%1</table>").arg(QLatin1String(C.Body)),
                      PlainBoxes + QStringLiteral("table { border-collapse: collapse } %1").arg(QLatin1String(C.Css)));
        DrawCollapsedRows(P);
        // The winner draws the edge inside its own cell, above or below it.
        const int X = int(TableX + ColW / 2);
        const QRgb Above = P.Canvas->Pixel(X, int(TableY + RowH - 1));
        const QRgb Below = P.Canvas->Pixel(X, int(TableY + RowH + 1));
        EXPECT_TRUE(Above == Blue || Below == Blue) << C.Name;
        EXPECT_NE(Above, Red) << C.Name;
        EXPECT_NE(Below, Red) << C.Name;
    }
}

// A cell spanning several beside one edge takes the widest border along
// it for its spacing but draws no line it does not have: only the
// neighbour's own border shows, over that neighbour alone.
TEST(TablePaint, CollapsedSpanningCellDrawsNoLineItLacks)
{
    const struct
    {
        const char* Name;
        const char* Rows;
        int QuietX, QuietY;  // a pixel beside the edge where no border belongs
        int RedX, RedY;      // a pixel of the neighbour's border
    } Cases[] = {
        {"across columns", "<tr><td colspan=3>a</td></tr><tr><td>b</td><td>c</td><td id=n>d</td></tr>", 25, 19, 125,
         21},
        {"across rows", "<tr><td rowspan=2>a</td><td>b</td></tr><tr><td id=n>c</td></tr>", 49, 10, 51, 30},
    };
    for (const auto& C : Cases) {
        TPaintTable P(QStringLiteral("<table id=t>%1</table>").arg(QLatin1String(C.Rows)),
                      PlainBoxes
                          + QStringLiteral("table { border-collapse: collapse } #n { border-top: 4px solid red;"
                                           " border-left: 4px solid red }"));
        DrawCollapsedRows(P);
        const auto At = [&P](int X, int Y) { return P.Canvas->Pixel(int(TableX) + X, int(TableY) + Y); };
        EXPECT_EQ(At(C.QuietX, C.QuietY), White) << C.Name;
        EXPECT_EQ(At(C.RedX, C.RedY), Red) << C.Name;
    }
}

TEST(TablePaint, RowBackgroundShowsInItsCells)
{
    struct TCase
    {
        int Spacing;
        QRgb InCell;
        QRgb Gap;
    };
    // With spacing only the cells show the row's colour, also a cell that
    // does not take the colour over itself.
    for (const TCase& C : {TCase{0, Red, Red}, TCase{10, Red, White}}) {
        TPaintTable P(QStringLiteral("<table id=t><tr style=\"background: red\">"
                                     "<td style=\"background-color: transparent\">a</td>"
                                     "<td style=\"background: lime\">b</td></tr></table>"));
        ASSERT_FALSE(AsElement(P.Table->Row(0)->GetNode(0))->Flags.Has(efHasBackground));
        P.Table->HCellSpacing = C.Spacing;
        P.Table->VCellSpacing = C.Spacing;
        // A gap of 10 px between the cells.
        TTableRow* R = P.Table->Row(0);
        AsElement(R->GetNode(1))->OffsetRects(10, 0);
        P.Paint();
        EXPECT_EQ(P.CellPixel(0, 0), C.InCell) << C.Spacing;
        EXPECT_EQ(P.Canvas->Pixel(int(TableX + ColW + 5), int(TableY + 10)), C.Gap) << C.Spacing;
        EXPECT_EQ(P.Canvas->Pixel(int(TableX + ColW + 20), int(TableY + 10)), Lime);
    }
}

TEST(TablePaint, RowBackgroundFillsTheRowsItsSpanningCellsReach)
{
    // The second column's cell starts in the red row and spans the next
    // one, which has no background: the cell is red all the way down,
    // beside a white cell.
    for (const int Spacing : {0, 10}) {
        TPaintTable P(QStringLiteral("<table id=t><tr style=\"background: red\"><td>a</td><td rowspan=2>b</td></tr>"
                                     "<tr><td>c</td></tr></table>"));
        P.Table->HCellSpacing = Spacing;
        P.Table->VCellSpacing = Spacing;
        P.Paint();
        SCOPED_TRACE(Spacing);
        EXPECT_EQ(P.Canvas->Pixel(int(TableX + ColW * 1.5f), int(TableY + RowH * 1.5f)), Red);
        EXPECT_EQ(P.Canvas->Pixel(int(TableX + ColW / 2), int(TableY + RowH * 1.5f)), White);
        EXPECT_EQ(P.CellPixel(0, 0), Red);
    }
}

// A picture as a data URL: its left half blue, its right half lime (its
// top half and bottom half when Stacked).
QString HalvesPicture(int Width, int Height, bool Stacked = false)
{
    QImage Picture(Width, Height, QImage::Format_RGB32);
    Picture.fill(Lime);
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x)
            if (Stacked ? y < Height / 2 : x < Width / 2)
                Picture.setPixel(x, y, Blue);
    QByteArray Png;
    QBuffer Buffer(&Png);
    Buffer.open(QIODevice::WriteOnly);
    Picture.save(&Buffer, "PNG");
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(Png.toBase64());
}

TEST(TablePaint, RowPictureRunsAcrossItsCells)
{
    // The picture spans the row (100 px), whose cells inherit its colour:
    // the second cell shows the picture's right half, with or without
    // spacing, and no cell covers it with the colour.
    const QString Picture = HalvesPicture(int(2 * ColW), int(RowH));
    for (const int Spacing : {0, 10}) {
        TPaintTable P(QStringLiteral("<table id=t><tr style=\"background: red url(%1)\"><td>a</td><td>b</td></tr>"
                                     "<tr><td>c</td><td>d</td></tr></table>")
                          .arg(Picture));
        P.Table->HCellSpacing = Spacing;
        P.Table->VCellSpacing = Spacing;
        AsElement(P.Table->Row(0)->GetNode(1))->OffsetRects(10, 0);
        P.Paint();
        EXPECT_EQ(P.Canvas->Pixel(int(TableX + 5), int(TableY + 10)), Blue) << Spacing;
        EXPECT_EQ(P.Canvas->Pixel(int(TableX + ColW + 15), int(TableY + 10)), Lime) << Spacing;
        EXPECT_EQ(P.CellPixel(0, 1), White) << Spacing;
    }
}

TEST(TablePaint, RowAndGroupPicturesStartAtTheFirstCell)
{
    // 10 px of spacing around two cells: the row spans the table (130 px),
    // its cells 10 to 60 and 70 to 120. The picture, as wide as the cells,
    // starts at the first cell, so its halves meet at 65: x = 57 is still
    // its left half, which from the table's edge would end at 55.
    constexpr float Spacing = 10;
    const QString Picture = HalvesPicture(int(2 * ColW + Spacing), int(RowH));
    const QString Row = QStringLiteral("<tr><td>a</td><td>b</td></tr>");
    const QString Styled = QStringLiteral("style=\"background: url(%1)\"").arg(Picture);
    for (const QString& Html : {QStringLiteral("<table id=t><tr %1><td>a</td><td>b</td></tr></table>").arg(Styled),
                                QStringLiteral("<table id=t><tbody %1>%2%2</tbody></table>").arg(Styled, Row)}) {
        TPaintTable P(Html);
        P.Table->HCellSpacing = Spacing;
        P.Table->VCellSpacing = 0;
        for (int r = 0; r < P.Table->RowCount(); ++r) {
            TTableRow* R = P.Table->Row(r);
            R->OuterRect.Right = 2 * ColW + 3 * Spacing;
            AsElement(R->GetNode(0))->OffsetRects(Spacing, 0);
            AsElement(R->GetNode(1))->OffsetRects(2 * Spacing, 0);
        }
        P.Paint();
        const int Y = int(TableY + RowH / 2);
        EXPECT_EQ(P.Canvas->Pixel(int(TableX + 12), Y), Blue) << Html.left(30).toStdString();
        EXPECT_EQ(P.Canvas->Pixel(int(TableX + 57), Y), Blue) << Html.left(30).toStdString();
        EXPECT_EQ(P.Canvas->Pixel(int(TableX + 115), Y), Lime) << Html.left(30).toStdString();
    }
}

TEST(TablePaint, ColumnBackgroundsComeFromTheFirstColumn)
{
    TPaintTable P(QStringLiteral("<table id=t><colgroup style=\"background: blue\"><col style=\"background: red\">"
                                 "<col></colgroup><col style=\"background: lime\">"
                                 "<tr><td colspan=3>wide</td></tr><tr><td>a</td><td>b</td><td>c</td></tr>"
                                 "<tr><td>d</td><td colspan=2>e</td></tr></table>"));
    P.Paint();
    const std::vector<std::vector<QRgb>> Expected = {
        {Red, Red, Red},
        {Red, Blue, Lime},
        {Red, Blue, Blue},
    };
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(P.CellPixel(c, r), Expected[r][c]) << "row " << r << " column " << c;
}

TEST(TablePaint, ColumnPicturesRunOverTheirColumns)
{
    // A group of two columns with a picture as wide as both, and a column
    // with one as tall as its two rows: the cells show the parts of the
    // pictures they lie on, not each picture's start.
    const QString Wide = HalvesPicture(int(2 * ColW), int(2 * RowH));
    const QString Tall = HalvesPicture(int(ColW), int(2 * RowH), true);
    TPaintTable P(QStringLiteral("<table id=t><colgroup style=\"background: url(%1) no-repeat\"><col><col>"
                                 "</colgroup><col style=\"background: url(%2) no-repeat\">"
                                 "<tr><td>a</td><td>b</td><td>c</td></tr><tr><td>d</td><td>e</td><td>f</td></tr>"
                                 "</table>")
                      .arg(Wide, Tall));
    P.Paint();
    const std::vector<std::vector<QRgb>> Expected = {
        {Blue, Lime, Blue},
        {Blue, Lime, Lime},
    };
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(P.CellPixel(c, r), Expected[r][c]) << "row " << r << " column " << c;
}

TEST(TablePaint, RowInsertionMarkUnderTheLastRow)
{
    struct TCase
    {
        int Mark;
        float Y;
    };
    for (const TCase& C : {TCase{2, TableY + 2 * RowH}, TCase{1, TableY + RowH}, TCase{0, TableY}}) {
        TPaintTable P(QStringLiteral("<table id=t><tr><td>a</td></tr><tr><td>b</td></tr></table>"));
        P.Doc->DesignerSelectionColor = 0xFF0000FFu;
        P.Table->AddRowMark = C.Mark;
        P.Paint();
        ASSERT_EQ(P.Canvas->Ellipses.size(), 1u) << C.Mark;
        EXPECT_EQ(P.Canvas->Ellipses[0], (std::vector<float>{TableX - 8, C.Y - 8, 16, 16})) << C.Mark;
        const auto Lines = P.Canvas->Named(QStringLiteral("DrawLine"));
        ASSERT_EQ(Lines.size(), 2u);
        EXPECT_EQ(Lines[0].Args, (std::vector<float>{TableX - 5, C.Y, TableX + 5, C.Y}));
        EXPECT_EQ(Lines[0].Color, 0xFFFFFFFFu);
        EXPECT_EQ(Lines[0].Width, 3);
        // The bar runs the table's width, 3 px high from one above the point.
        EXPECT_EQ(P.Canvas->Pixel(int(TableX + 30), int(C.Y)), Blue);
        EXPECT_EQ(P.Canvas->Pixel(int(TableX + 30), int(C.Y + 3)), White);
    }
    // A column mark wins over the row mark: a knob above the column's left
    // edge and a bar down the table.
    TPaintTable P(QStringLiteral("<table id=t><tr><td>a</td><td>b</td></tr></table>"));
    P.Doc->DesignerSelectionColor = 0xFF0000FFu;
    P.Table->HCellSpacing = 0;
    P.Table->Columns = std::make_unique<TTableColumns>(P.Table, 2);
    for (TTableColumn& C : P.Table->Columns->Cols)
        C.SetPixels(ColW);
    P.Table->AddRowMark = 1;
    P.Table->AddColMark = 1;
    P.Paint();
    ASSERT_EQ(P.Canvas->Ellipses.size(), 1u);
    EXPECT_EQ(P.Canvas->Ellipses[0], (std::vector<float>{TableX + ColW - 8, TableY - 16, 16, 16}));
    EXPECT_EQ(P.Canvas->Pixel(int(TableX + ColW), int(TableY + 15)), Blue);
    EXPECT_EQ(P.Canvas->Pixel(int(TableX + ColW + 3), int(TableY + 15)), White);
}

TEST(TablePaint, LaidOutTableThroughTheDocumentPaint)
{
    StartTableUnits();
    TPaintedDocument P(QStringLiteral("body { margin: 0 } table { border-spacing: 0 }"
                                      "td { padding: 0; width: 40px; height: 20px }"),
                       QStringLiteral("<table id=t><col style=\"background: blue\"><col>"
                                      "<tr style=\"background: red\"><td id=a>a</td><td id=b></td></tr>"
                                      "<tr><td id=c style=\"background: lime\">c</td><td id=d></td>"
                                      "<td id=e></td></tr><tr><td id=f>f</td></tr></table>"),
                       300, 200);
    P.Doc->CalcSize(P.Doc->ClientWidth, P.Doc->ClientHeight);
    P.Doc->Draw(P.Bitmap.GetCanvas(), TRect{0, 0, P.Doc->ClientWidth, P.Doc->ClientHeight});
    struct TCase
    {
        const char* Id;
        QRgb Colour;
    };
    // The row's colour covers the column's; a cell's own colour wins.
    const std::vector<TCase> Cases = {{"a", Red}, {"b", Red}, {"c", Lime}, {"d", 0}, {"e", 0}, {"f", Blue}};
    for (const TCase& C : Cases) {
        const TRectF R = P.Element(QString::fromLatin1(C.Id)).GetBoundingClientRect();
        ASSERT_GT(R.Right - R.Left, 10) << C.Id;
        const quint32 Pixel = P.Pixel(int((R.Left + R.Right) / 2), int(R.Top + 3));
        if (C.Colour == 0)
            EXPECT_EQ(qAlpha(Pixel), 0) << C.Id;
        else
            EXPECT_EQ(Pixel, C.Colour) << C.Id;
    }
}

TEST(TablePaint, SpanningCellAcrossPrintedPages)
{
    QString Rows = QStringLiteral("<tr><td rowspan=30 style=\"background: yellow\">SPAN</td><td>r0</td></tr>");
    for (int i = 1; i < 30; ++i)
        Rows += QStringLiteral("<tr><td>r%1</td></tr>").arg(i);
    TPagedTable P = PagedTable(QStringLiteral("<table id=t>%1</table>").arg(Rows), 100, 80);
    ASSERT_GE(P.PageCount(), 2);
    EXPECT_EQ(P.PagesOf(QStringLiteral("td"), QStringLiteral("SPAN")), std::set<int>{0}) << "the content once";
    const auto Yellow = [](const QImage& Image) {
        int Count = 0;
        for (int Y = 0; Y < Image.height(); ++Y)
            for (int X = 0; X < Image.width(); ++X)
                Count += Image.pixel(X, Y) == qRgb(255, 255, 0) ? 1 : 0;
        return Count;
    };
    // The background shows on every page the cell's rows reach.
    for (int Page = 0; Page < 2; ++Page)
        EXPECT_GT(Yellow(RenderRecordedPage(*P.Doc, Page)), 200) << "page " << Page;
}
