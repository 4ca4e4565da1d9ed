/*
 * Checks how a table measures its columns and shares a width among them, from cell contents,
 * declared widths, percentages and spans to positions, col tags and limits. TableLayout builds a
 * laid-out page, and Cell makes cells of an exact content width, so the expected numbers can be
 * worked out by hand. Many tests then call Distributed, which measures again and shares out a
 * width of the test's choice; others read what the layout itself produced, or stop after measuring
 * to see one step alone. Unless a style says otherwise, spacing is 2 px around and between the
 * columns, so two columns need 6 px and three need 8.
 */
#include "../layout/laid_out_html.h"
#include "table_test_document.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A laid-out document with the table classes started.
std::unique_ptr<THtDocument> TableLayout(const QString& Html, int Width = 800)
{
    // The document is thrown away; the call matters for starting the classes, which has to happen
    // before the next line reads any table markup.
    TableDocument(QString());  // starts the table classes once
    return LaidOutHtml(Html, Width);
}

// A cell without padding whose content is a block Width px wide; Style adds
// to the cell's style.
QString Cell(int Width, const QString& Style = QString(), const QString& Attrs = QString())
{
    // The zero padding comes before Style, so a caller can still override it, as a later
    // declaration wins. The number is filled in first because the call that takes two texts
    // accepts strings only; %2 and %3 are then the lowest markers left. As the block has a fixed
    // width, the cell's minimum and maximum content widths are the same.
    return QStringLiteral("<td style=\"padding:0;%2\" %3><div style=\"width:%1px\"></div></td>")
        .arg(Width)
        .arg(Style, Attrs);
}

// A cell of four 50 px boxes that may wrap between them.
QString WrappingCell()
{
    // The spaces between the boxes are the break points. The cell can shrink to one box, 50 px,
    // and at its widest needs 200 px plus three spaces, which gives the tests a column with real
    // room between minimum and maximum.
    const QString Box = QStringLiteral("<span style=\"display:inline-block;width:50px\"></span>");
    return QStringLiteral("<td style=\"padding:0\">%1 %1 %1 %1</td>").arg(Box);
}

std::vector<float> Widths(TTableElement& T)
{
    std::vector<float> Result;
    for (TTableColumn& C : T.Columns->Cols)
        Result.push_back(C.Pixels());
    return Result;
}

// The columns measured afresh and given Available px, the way the layout
// distributes them.
TTableElement& Distributed(THtDocument& Doc, float Available)
{
    TTableElement& T = TableById(Doc);
    // The layout has already shared out widths for its own container, so the columns are measured
    // again before the new width is applied. Available includes the spacing: 268 px for three
    // columns leaves 260 px for the columns themselves.
    T.PrepareColumns();
    T.SetColumnWidths(Available);
    return T;
}

void ExpectWidths(const std::vector<float>& Actual, const std::vector<float>& Expected, const char* Name)
{
    // A fatal check in a helper ends just the helper. It keeps the loop from reading past the
    // shorter list, but the calling test carries on.
    ASSERT_EQ(Actual.size(), Expected.size()) << Name;
    for (size_t i = 0; i < Expected.size(); ++i)
        EXPECT_NEAR(Actual[i], Expected[i], 0.01) << Name << ", column " << i;
}

}  // namespace

TEST(TableColumns, DistributesTheAvailableWidth)
{
    struct Case
    {
        const char* Name;
        QString Html;
        float Available;
        std::vector<float> Widths;
        // Column widths plus spacing: 100 + 200 + 6 = 306 in the first case.
        float Inner;
    };
    // The cells are empty, so the widths come from the style alone. The same table is tried at
    // 1000 and at 100 px and keeps 100 + 150 + 6 = 256 both times, neither stretched nor squeezed.
    const QString Fixed = QStringLiteral("<table id=t style=\"table-layout:fixed\"><tr>%1%2</tr></table>")
                              .arg(Cell(0, QStringLiteral("width:100px")), Cell(0, QStringLiteral("width:150px")));
    // In the fixed layout with auto columns, 268 less 8 of spacing and the 100 px column leaves
    // 160, so 80 for each auto column whatever its content. Two columns of 75% count as 50% each,
    // so both keep their 60 px of content instead of filling the 400 px on offer. The table of
    // definite width has 406 - 6 = 400 to give, which doubles its two equal columns.
    const Case Cases[] = {
        {"auto table keeps the max-content widths",
         QStringLiteral("<table id=t><tr>%1%2</tr></table>").arg(Cell(100), Cell(200)),
         500,
         {100, 200},
         306},
        {"fixed columns only, wide container", Fixed, 1000, {100, 150}, 256},
        {"fixed columns only, narrow container", Fixed, 100, {100, 150}, 256},
        {"fixed layout hands the spare room to its auto columns in equal shares",
         QStringLiteral("<table id=t style=\"table-layout:fixed\"><tr>%1%2%3</tr></table>")
             .arg(Cell(0, QStringLiteral("width:100px")), Cell(40), Cell(20)),
         268,
         {100, 80, 80},
         268},
        {"percentages summing to 150 are scaled to 100",
         QStringLiteral("<table id=t><tr>%1%2</tr></table>")
             .arg(Cell(60, QStringLiteral("width:75%")), Cell(60, QStringLiteral("width:75%"))),
         400,
         {60, 60},
         126},
        {"a definite table grows its auto columns",
         QStringLiteral("<table id=t style=\"width:406px\"><tr>%1%2</tr></table>").arg(Cell(100), Cell(100)),
         406,
         {200, 200},
         406},
        {"collapsed borders have no spacing",
         QStringLiteral("<table id=t style=\"border-collapse:collapse\"><tr>%1%2</tr></table>").arg(Cell(30), Cell(70)),
         500,
         {30, 70},
         100},
    };
    for (const Case& C : Cases) {
        auto Doc = TableLayout(C.Html);
        TTableElement& T = Distributed(*Doc, C.Available);
        ExpectWidths(Widths(T), C.Widths, C.Name);
        EXPECT_NEAR(T.InnerWidth(), C.Inner, 0.01) << C.Name;
    }
}

TEST(TableColumns, PercentColumnsKeepTheirUnitUntilTheTableIsDefinite)
{
    struct Case
    {
        QString TableStyle;
        TMeasureUnit Unit;
        float Pixels;
    };
    // Both tables come out alike in pixels, 20% of 500 being 100. The difference is the unit: a
    // table without a width of its own keeps the column as a percentage, one with a width turns it
    // into pixels.
    const Case Cases[] = {
        {QStringLiteral("border-spacing:0"), muPercent, 100},
        {QStringLiteral("border-spacing:0;width:500px"), muPX, 100},
    };
    for (const Case& C : Cases) {
        auto Doc = TableLayout(QStringLiteral("<table id=t style=\"%1\"><tr>%2%3</tr></table>")
                                   .arg(C.TableStyle, Cell(100, QStringLiteral("width:20%")), Cell(400)));
        TTableElement& T = Distributed(*Doc, 500);
        TTableColumn& Col = T.Columns->Cols[0];
        EXPECT_EQ(Col.Width.FMUnit, C.Unit) << C.TableStyle.toStdString();
        EXPECT_NEAR(Col.Pixels(), C.Pixels, 0.01) << C.TableStyle.toStdString();
        EXPECT_NEAR(T.InnerWidth(), 500, 0.01) << C.TableStyle.toStdString();
    }
}

// Widths as a browser lays these tables out: a percentage is a share of the
// width less the spacing, and sizes a cell's content like a px width.
TEST(TableColumns, FixedLayoutPercentagesShareTheRoomBetweenTheSpacing)
{
    const QString Empty = QStringLiteral("<td style=\"padding:0\"></td>");
    // With four columns and 4 px spacing, 420 - 5 * 4 = 400 remains; 40% of it is 160 and the
    // other three share 240. With three columns 404 remains, giving 161.6 and twice 121.2. Padding
    // and borders come on top of the percentage: half of 300 plus 40 of padding is 190, and half
    // of 300 plus 20 of border is 170. In the last case 120 + 40 and the 30 px column leave 110
    // for two empty columns.
    const struct
    {
        const char* Name;
        QString Style;  // of the table
        QString Cols;
        QString Cells;
        std::vector<float> Widths;
    } Cases[] = {
        {"a col element's percentage",
         QStringLiteral("border-spacing:4px;width:420px"),
         QStringLiteral("<col><col><col style=\"width:40%\"><col>"),
         Empty.repeated(4),
         {80, 80, 160, 80}},
        {"a cell's percentage",
         QStringLiteral("border-spacing:4px;width:420px"),
         QString(),
         Empty + QStringLiteral("<td style=\"width:40%;padding:0\"></td>") + Empty,
         {121.2f, 161.6f, 121.2f}},
        {"padding outside the percentage",
         QStringLiteral("border-spacing:0;width:300px"),
         QString(),
         QStringLiteral("<td style=\"padding:0 20px\"></td><td style=\"width:50%;padding:0 20px\"></td>"
                        "<td style=\"padding:0 20px\"></td>"),
         {55, 190, 55}},
        {"borders outside the percentage",
         QStringLiteral("border-spacing:0;width:300px"),
         QString(),
         QStringLiteral("<td style=\"width:50%;padding:0;border-left:15px solid;border-right:5px solid\"></td>")
             + Empty,
         {170, 130}},
        {"with a px column",
         QStringLiteral("border-spacing:0;width:300px"),
         QString(),
         QStringLiteral("<td style=\"width:40%;padding:0 20px\"></td><td style=\"width:30px;padding:0\"></td>") + Empty
             + Empty,
         {160, 30, 55, 55}},
    };
    for (const auto& C : Cases) {
        auto Doc = TableLayout(QStringLiteral("<table id=t style=\"table-layout:fixed;%1\">%2<tr>%3</tr></table>")
                                   .arg(C.Style, C.Cols, C.Cells));
        // The widths are read as the layout left them; measuring again here would test a different
        // path.
        TTableElement& T = TableById(*Doc);
        ASSERT_TRUE(T.Columns) << C.Name;
        ExpectWidths(Widths(T), C.Widths, C.Name);
        // There is one gap more than there are columns, as spacing also stands at both outer
        // edges.
        const float Spacing = float(T.HCellSpacing) * float(T.ColCount() + 1);
        EXPECT_NEAR(T.Columns->TotalPixels() + Spacing, T.InnerWidth(), 0.01) << C.Name;
    }
}

TEST(TableColumns, SpanMinimumGoesToTheAutoColumnsOfTheSpan)
{
    struct Case
    {
        const char* Name;
        QString TableStyle;
        QString Row;
        std::vector<float> Widths;
    };
    const QString Fixed50 = QStringLiteral("width:50px");
    // The spanning cell needs 300 px and the two columns start at 50 each, so 200 px are missing.
    // A single auto column takes them all and becomes 250; without an auto column each gets 100
    // and becomes 150. A fixed layout takes its widths from the first row and the columns, so
    // content that spans them changes nothing.
    const Case Cases[] = {
        {"one auto column takes the excess", QString(), Cell(50) + Cell(50, Fixed50), {250, 50}},
        {"no auto column: equal shares", QString(), Cell(50, Fixed50) + Cell(50, Fixed50), {150, 150}},
        {"fixed layout: nothing",
         QStringLiteral("table-layout:fixed"),
         Cell(50, Fixed50) + Cell(50, Fixed50),
         {50, 50}},
    };
    for (const Case& C : Cases) {
        auto Doc = TableLayout(QStringLiteral("<table id=t style=\"%1\"><tr>%2</tr><tr>%3</tr></table>")
                                   .arg(C.TableStyle, Cell(300, QString(), QStringLiteral("colspan=2")), C.Row));
        TTableElement& T = TableById(*Doc);
        // The span step runs straight after measuring, with no width shared out in between, so the
        // result shows the work of that step alone.
        T.PrepareColumns();
        T.Columns->ApplySpanMinWidths();
        ExpectWidths(Widths(T), C.Widths, C.Name);
    }
}

TEST(TableColumns, MinimumWidthMeetsOverlappingSpans)
{
    // Spans of two columns widen the prefix first; the three-column span
    // then needs more than both together leave it.
    const QString Span2 = QStringLiteral("colspan=2");
    // The 100 px span covers the first two columns, the 150 px one the last two, and the 300 px
    // one all but the first. Zero spacing keeps the sums free of gaps.
    const QString Rows = QStringLiteral("<tr>%1%1%1%1</tr><tr>%2%3</tr><tr>%1%4</tr>")
                             .arg(Cell(10), Cell(100, QString(), Span2), Cell(150, QString(), Span2),
                                  Cell(300, QString(), QStringLiteral("colspan=3")));
    auto Doc = TableLayout(QStringLiteral("<table id=t style=\"border-spacing:0\">%1</table>").arg(Rows));
    TTableElement& T = TableById(*Doc);
    T.PrepareColumns();
    // 10 + 300 for the first column and the wide span; the two-column spans
    // alone would give 100 + 150.
    EXPECT_NEAR(T.Columns->TotalMinWidth(), 310, 0.01);
}

// Spans of two and five columns with no span of the lengths between: the
// minimum meets both, and the span minimums widen the columns they cover.
TEST(TableColumns, SpansOfScatteredLengthsMeetTheirMinimums)
{
    // Six columns of 10 px. The running minimum is 100 after the second column, and four more
    // columns would bring it to 140, but the long span starts after the first column and so asks
    // for 10 + 200. The content total also reaches 140 before the last span lifts it to 200.
    const QString Rows = QStringLiteral("<tr>%1%1%1%1%1%1</tr><tr>%2</tr><tr>%1%3</tr>")
                             .arg(Cell(10), Cell(100, QString(), QStringLiteral("colspan=2")),
                                  Cell(200, QString(), QStringLiteral("colspan=5")));
    auto Doc = TableLayout(QStringLiteral("<table id=t style=\"border-spacing:0\">%1</table>").arg(Rows));
    TTableElement& T = TableById(*Doc);
    T.PrepareColumns();
    // The two-column span raises the prefix to 100 at its end; the
    // five-column span from the second column needs 10 + 200 in all.
    EXPECT_NEAR(T.Columns->TotalMinWidth(), 210, 0.01);
    // The max-content totals raise the running sum to each span's width as
    // the span ends: 100 after the second column, 200 after the last.
    EXPECT_NEAR(T.Columns->TotalMaxContentWidth(), 200, 0.01);
    EXPECT_NEAR(T.Columns->TotalMaxWidth(), 200, 0.01);
    T.Columns->ApplySpanMinWidths();
    // How the extra width is split inside a span is left open; the checks below ask just that each
    // span's columns together reach its minimum. The second column belongs to both spans and
    // counts towards each.
    const std::vector<float> W = Widths(T);
    ASSERT_EQ(W.size(), 6u);
    EXPECT_GE(W[0] + W[1], 100 - 0.01);
    EXPECT_GE(W[1] + W[2] + W[3] + W[4] + W[5], 200 - 0.01);
}

TEST(TableColumns, NarrowContainersShrinkTowardsTheMinimum)
{
    const QString Html = QStringLiteral("<table id=t><tr>%1%1</tr></table>").arg(WrappingCell());
    const float Spacing = 6;
    // The columns are alike, so each should get half of what the spacing leaves: 197 px at 400 and
    // 72 at 150. At 106 the half is exactly the 50 px minimum, and at 60 it would be 27, so the
    // columns stay at 50 and the table is wider than its container.
    for (const float Available : {400.0f, 150.0f, 106.0f, 60.0f}) {
        auto Doc = TableLayout(Html);
        TTableElement& T = Distributed(*Doc, Available);
        TTableColumns& Cs = *T.Columns;
        const float Min = Cs.Cols[0].MinWidth;
        const float Max = Cs.Cols[0].MaxContentWidth;
        // These two must hold before the clamp below, which needs its lower bound not to exceed
        // the upper one. They also show that the maximum lies above 197, so it does not cap any of
        // the four widths.
        ASSERT_EQ(Min, 50) << "the boxes wrap one by one";
        ASSERT_GT(Max, 200) << "the boxes side by side with their spaces";
        const float Expected = std::clamp((Available - Spacing) / 2, Min, Max);
        for (TTableColumn& C : Cs.Cols)
            EXPECT_NEAR(C.Pixels(), Expected, 0.5) << "available " << Available;
        // The tolerance is twice that of one column, since both may be off in the same direction.
        EXPECT_NEAR(T.InnerWidth(), 2 * Expected + Spacing, 1) << "available " << Available;
    }
}

TEST(TableColumns, CellBordersCountHalfWhenCollapsed)
{
    struct Case
    {
        const char* Name;
        QString TableStyle;
        std::vector<float> Mins;
    };
    // A separated cell adds both its 2 px borders to its 100 px of content. A collapsed cell
    // shares each 4 px border with its neighbour and adds half of it per side, 100 + 2 + 2.
    // Without a table border there is nothing to share the last outer edge with, so that column
    // adds 2 + 4 and needs 106.
    const Case Cases[] = {
        {"separated borders count whole", QStringLiteral("border:2px solid"), {108, 108}},
        {"collapsed borders count half", QStringLiteral("border-collapse:collapse;border:4px solid"), {104, 104}},
        {"collapsed without a table border: the last column takes the outer half",
         QStringLiteral("border-collapse:collapse"),
         {104, 106}},
    };
    const QString Bordered = QStringLiteral("border:4px solid");
    for (const Case& C : Cases) {
        auto Doc = TableLayout(QStringLiteral("<table id=t style=\"%1\"><tr>%2%3</tr></table>")
                                   .arg(C.TableStyle, Cell(100, Bordered), Cell(100, Bordered)));
        TTableElement& T = TableById(*Doc);
        // MinWidth is a result of measuring, so no width has to be shared out before it is read.
        T.PrepareColumns();
        std::vector<float> Mins;
        for (const TTableColumn& Col : T.Columns->Cols)
            Mins.push_back(Col.MinWidth);
        ExpectWidths(Mins, C.Mins, C.Name);
    }
}

TEST(TableColumns, ColumnPositionsFollowTheDirection)
{
    struct Case
    {
        const char* Name;
        QString TableStyle;
        int Col;
        int Span;
        float Left;
    };
    // With widths of 100, 50 and 30 and 2 px gaps, the last column from the left starts at 2 + 100
    // + 2 + 50 + 2 = 156. From right to left the order on the page reverses: the third column is
    // at 2, the second at 34 and the first at 86. A span then starts at the left edge of its last
    // column, hence 34 for the first two. Collapsed columns touch, so the first lies 30 + 50 to
    // the right of the third.
    const Case Cases[] = {
        {"ltr first", QString(), 0, 1, 2},
        {"ltr last", QString(), 2, 1, 156},
        {"ltr span", QString(), 1, 2, 104},
        {"rtl first sits right", QStringLiteral("direction:rtl"), 0, 1, 86},
        {"rtl last sits left", QStringLiteral("direction:rtl"), 2, 1, 2},
        {"rtl span from its last column", QStringLiteral("direction:rtl"), 0, 2, 34},
        {"rtl collapsed with a table border", QStringLiteral("direction:rtl;border-collapse:collapse;border:4px solid"),
         2, 1, 1.5},
        {"rtl collapsed first", QStringLiteral("direction:rtl;border-collapse:collapse;border:4px solid"), 0, 1, 81.5},
    };
    for (const Case& C : Cases) {
        auto Doc = TableLayout(QStringLiteral("<table id=t style=\"%1\"><tr>%2%3%4</tr></table>")
                                   .arg(C.TableStyle, Cell(100), Cell(50), Cell(30)));
        TTableElement& T = Distributed(*Doc, 700);
        // Column numbers follow the cells' order in the source for both directions; direction
        // changes where a column stands, not its index or width.
        ExpectWidths(Widths(T), {100, 50, 30}, C.Name);
        EXPECT_NEAR(T.Columns->ColLeft(C.Col, C.Span), C.Left, 0.01) << C.Name;
    }
}

TEST(TableColumns, SpanWidthsIncludeTheSpacing)
{
    auto Doc = TableLayout(QStringLiteral("<table id=t style=\"border-spacing:5px\"><tr>%1%2%3</tr></table>")
                               .arg(Cell(100), Cell(50), Cell(30)));
    TTableElement& T = Distributed(*Doc, 700);
    // A span includes the gaps inside it but not those around it: 100 + 5 + 50 = 155. A span that
    // runs past the last column is cut there, so five columns from the second give 50 + 5 + 30 =
    // 85, and one that starts past the end is 0 wide.
    const struct
    {
        int Col;
        int Span;
        float Width;
    } Cases[] = {{0, 1, 100}, {0, 2, 155}, {1, 5, 85}, {0, 3, 190}, {3, 1, 0}};
    for (const auto& C : Cases)
        EXPECT_NEAR(T.ColWidth(C.Col, C.Span), C.Width, 0.01) << C.Col << "+" << C.Span;
}

TEST(TableColumns, CellSpacingFromTheStyle)
{
    // With two lengths in border-spacing the first is horizontal and the second vertical.
    // Collapsed borders set both to 0 even where a spacing is declared.
    const struct
    {
        QString Style;
        int H;
        int V;
    } Cases[] = {
        {QString(), 2, 2},
        {QStringLiteral("border-spacing:4px"), 4, 4},
        {QStringLiteral("border-spacing:5px 3px"), 5, 3},
        {QStringLiteral("border-spacing:5px;border-collapse:collapse"), 0, 0},
    };
    for (const auto& C : Cases) {
        auto Doc = TableLayout(QStringLiteral("<table id=t style=\"%1\"><tr>%2</tr></table>").arg(C.Style, Cell(10)));
        const TTableElement& T = TableById(*Doc);
        EXPECT_EQ(T.HCellSpacing, C.H) << C.Style.toStdString();
        EXPECT_EQ(T.VCellSpacing, C.V) << C.Style.toStdString();
    }
}

TEST(TableColumns, LaidOutTableFitsItsContainer)
{
    const QString Table = QStringLiteral("<table id=t><tr>%1%2</tr></table>").arg(WrappingCell(), Cell(50));
    const QString Float = QStringLiteral("<div style=\"float:left;width:100px;height:300px\"></div>");
    const struct
    {
        const char* Name;
        QString Html;
        float Inner;  // 0: the columns get their content widths
    } Cases[] = {
        {"room for the content", QStringLiteral("<div style=\"width:400px\">%1</div>").arg(Table), 0},
        {"the wrapping column gives way", QStringLiteral("<div style=\"width:200px\">%1</div>").arg(Table), 200},
        {"a float beside the table takes its width",
         QStringLiteral("<div style=\"width:300px\">%1%2</div>").arg(Float, Table), 200},
    };
    for (const auto& C : Cases) {
        auto Doc = TableLayout(C.Html);
        // No width is handed in here, so these numbers show what the layout itself finds
        // available, including the 100 px a float takes from a 300 px container.
        TTableElement& T = TableById(*Doc);
        ASSERT_TRUE(T.Columns) << C.Name;
        TTableColumns& Cs = *T.Columns;
        EXPECT_NEAR(Cs.TotalPixels() + 6, T.InnerWidth(), 0.5) << C.Name;
        // The 56 is the second column's 50 px plus 6 px of spacing, added to the wrapping column's
        // content width when there is room for it.
        const float Inner = C.Inner > 0 ? C.Inner : Cs.Cols[0].MaxContentWidth + 56;
        EXPECT_NEAR(T.InnerWidth(), Inner, 0.5) << C.Name;
        // The second column holds a block of fixed width and cannot shrink, so in the narrow cases
        // the wrapping column alone gives way, down to 200 - 56 = 144 px.
        EXPECT_NEAR(Cs.Cols[1].Pixels(), 50, 0.01) << C.Name;
    }
}

TEST(TableColumns, FullWidthContentOfPaddedPercentCellsKeepsTheColumns)
{
    // Two halves of a 560 px table with 10 px of padding: a child at 100 %
    // fills the 260 px left inside the cell and widens neither the column
    // nor the table.
    for (const QString& Child :
         {QStringLiteral("<div id=c style=\"width:100%\">a</div>"),
          QStringLiteral("<table id=c width=\"100%\" cellpadding=0 cellspacing=0><tr><td>a</td></tr></table>")}) {
        auto Doc = TableLayout(QStringLiteral("<table id=t width=560 cellpadding=0 cellspacing=0><tr>"
                                              "<td id=l width=\"50%\" style=\"padding:10px\">%1</td>"
                                              "<td id=r width=\"50%\" style=\"padding:10px\">b</td></tr></table>")
                                   .arg(Child));
        // Twelve characters are enough to tell the div case from the table case in a failure
        // message.
        const std::string Name = Child.left(12).toStdString();
        EXPECT_NEAR(TableById(*Doc).CalcWidth(), 560, 0.5) << Name;
        EXPECT_NEAR(ById(*Doc, QStringLiteral("l")).CalcWidth(), 280, 0.5) << Name;
        // The right cell holds just a letter; it would lose width if the 100% child on the left
        // were measured against the column instead of the space inside the padding.
        EXPECT_NEAR(ById(*Doc, QStringLiteral("r")).CalcWidth(), 280, 0.5) << Name;
        EXPECT_NEAR(ById(*Doc, QStringLiteral("c")).CalcWidth(), 260, 0.5) << Name;
    }
}

TEST(TableColumns, PicturesSizedByTheirContainerDoNotWidenIt)
{
    // A 1200 px picture held to 100 % of its box: the table and the flex
    // item around it keep to the 400 px they are given, and the picture
    // shrinks into them. A picture of fixed size still widens the table.
    const QString Picture = QStringLiteral("<img id=i width=1200 height=50 style=\"%1\">");
    // The width attribute makes the picture 1200 px wide by itself, so the 400 px in the first two
    // cases can come only from max-width.
    const struct
    {
        const char* Name;
        QString Box;
        QString Style;
        float Width;
    } Cases[] = {
        {"cell", QStringLiteral("<table id=b cellpadding=0 cellspacing=0><tr><td>%1</td></tr></table>"),
         QStringLiteral("max-width:100%"), 400},
        {"flex item", QStringLiteral("<div style=\"display:flex\"><div id=b style=\"flex:1\">%1</div></div>"),
         QStringLiteral("max-width:100%"), 400},
        {"fixed picture", QStringLiteral("<table id=b cellpadding=0 cellspacing=0><tr><td>%1</td></tr></table>"),
         QString(), 1200},
    };
    for (const auto& C : Cases) {
        // Filled from the inside out, so the percent sign of max-width:100% sits in inserted text
        // and is not searched for markers.
        auto Doc =
            TableLayout(QStringLiteral("<div style=\"width:400px\">%1</div>").arg(C.Box.arg(Picture.arg(C.Style))));
        // One expected width serves for both box and picture, because neither the tables nor the
        // flex item put padding or spacing between the two.
        EXPECT_NEAR(ById(*Doc, QStringLiteral("b")).CalcWidth(), C.Width, 0.5) << C.Name;
        EXPECT_NEAR(ById(*Doc, QStringLiteral("i")).CalcWidth(), C.Width, 0.5) << C.Name;
    }
}

TEST(TableColumns, SetColumnWidthIgnoresChangesBelowOnePixel)
{
    // An empty ColWidth stands for a change that must be dropped completely: the column keeps its
    // width and no width attribute appears on its col element. A change of 30 px takes the column
    // from 100 to 130 and is written to the attribute too.
    const struct
    {
        float Change;
        QString ColWidth;
    } Cases[] = {{0.5f, QString()}, {-0.9f, QString()}, {30, QStringLiteral("130")}};
    for (const auto& C : Cases) {
        auto Doc = TableLayout(
            QStringLiteral("<table id=t><col id=c0><col id=c1><tr>%1%2</tr></table>").arg(Cell(100), Cell(100)));
        TTableElement& T = Distributed(*Doc, 700);
        const float Before = T.Columns->Cols[0].Pixels();
        T.Columns->SetColumnWidth(0, Before + C.Change);
        const TElement& Col0 = ById(*Doc, QStringLiteral("c0"));
        EXPECT_EQ(Col0.GetAttribute(u"width"), C.ColWidth) << C.Change;
        EXPECT_NEAR(T.Columns->Cols[0].Pixels(), C.ColWidth.isEmpty() ? Before : 130, 0.01) << C.Change;
    }
}

TEST(TableColumns, ColTagsCarryTheWidths)
{
    const struct
    {
        const char* Name;
        QString Cols;
        QStringList Widths;
    } Cases[] = {
        {"pixels", QString(), {QStringLiteral("200"), QStringLiteral("100")}},
        {"percentages with one decimal",
         QStringLiteral("<col width=\"66.7%\"><colgroup><col width=\"33.3%\"></colgroup>"),
         {QStringLiteral("66.7%"), QStringLiteral("33.3%")}},
    };
    for (const auto& C : Cases) {
        auto Doc =
            TableLayout(QStringLiteral("<table id=t style=\"border-spacing:0;width:300px\">%1<tr>%2%3</tr></table>")
                            .arg(C.Cols, Cell(100), Cell(50)));
        TTableElement& T = Distributed(*Doc, 300);
        T.Columns->PrepareColTags();
        // The loop looks at the table's direct children, so a col still inside a colgroup would be
        // absent from the list and the comparison would fail.
        QStringList Written;
        for (int i = 0; i < T.Count(); ++i)
            if (TElement* E = T.ChildElement(i); E && E->Tag() == u"col")
                Written << E->GetAttribute(u"width");
            else
                EXPECT_FALSE(E && E->Tag() == u"colgroup") << C.Name;
        EXPECT_EQ(Written, C.Widths) << C.Name;
        EXPECT_EQ(T.ColDescCount, 2) << C.Name;
        // Once the tags carry widths, the columns count as sized, so neither mark of an auto
        // column may remain on them.
        for (const TTableColumn& Col : T.Columns->Cols)
            EXPECT_FALSE(Col.Auto || Col.FFlag.Has(cfAuto)) << C.Name;
    }
}

TEST(TableColumns, PercentagesAbove100AreScaled)
{
    // Scaling works in both directions when no other column can take up the difference: 75 + 75
    // shrinks and 30 + 30 grows to 50 + 50. Beside an auto column 30 + 30 stays as it is, since
    // that column takes the remaining 40%, while 150 is still brought down to 100.
    const struct
    {
        const char* Name;
        QString Row;
        std::vector<float> Percent;
    } Cases[] = {
        {"150 in all columns", Cell(60, QStringLiteral("width:75%")) + Cell(60, QStringLiteral("width:75%")), {50, 50}},
        {"60 in all columns", Cell(60, QStringLiteral("width:30%")) + Cell(60, QStringLiteral("width:30%")), {50, 50}},
        {"60 beside an auto column",
         Cell(60, QStringLiteral("width:30%")) + Cell(60, QStringLiteral("width:30%")) + Cell(60),
         {30, 30}},
        {"150 beside an auto column",
         Cell(60, QStringLiteral("width:75%")) + Cell(60, QStringLiteral("width:75%")) + Cell(60),
         {50, 50}},
    };
    for (const auto& C : Cases) {
        auto Doc = TableLayout(QStringLiteral("<table id=t><tr>%1</tr></table>").arg(C.Row));
        TTableElement& T = Distributed(*Doc, 600);
        // Just the percentage columns are listed; the auto column in the longer rows is not
        // compared.
        for (size_t i = 0; i < C.Percent.size(); ++i) {
            EXPECT_EQ(T.Columns->Cols[i].Width.FMUnit, muPercent) << C.Name;
            EXPECT_NEAR(T.Columns->Cols[i].Width.FValue, C.Percent[i], 0.01) << C.Name;
        }
    }
}

TEST(TableColumns, StyleInnerWidth)
{
    // Without a declared width the answer is 0. A border-box width contains the borders and
    // paddings, so 200 - 2 * 5 - 2 * 10 = 170, while a content-box width is already the inner one.
    const struct
    {
        QString Style;
        float Width;
    } Cases[] = {
        {QString(), 0},
        {QStringLiteral("width:200px;border:5px solid;padding:10px;box-sizing:content-box"), 200},
        {QStringLiteral("width:200px;border:5px solid;padding:10px;box-sizing:border-box"), 170},
    };
    for (const auto& C : Cases) {
        auto Doc = TableLayout(QStringLiteral("<table id=t style=\"%1\"><tr>%2</tr></table>").arg(C.Style, Cell(10)));
        EXPECT_NEAR(TableById(*Doc).StyleInnerWidth(), C.Width, 0.01) << C.Style.toStdString();
    }
}

TEST(TableColumns, CellsHangTheirContentWhenTheColumnsHaveTheirContentWidths)
{
    // Cell a wants its two boxes side by side, just over 100 px, next to a column of 100. At 700
    // px both columns get that and the cell names its table; at 150 px the first column is
    // squeezed below its content width and the answer is null.
    const struct
    {
        float Available;
        bool Hangs;
    } Cases[] = {{700, true}, {150, false}};
    for (const auto& C : Cases) {
        auto Doc = TableLayout(QStringLiteral("<table id=t><tr><td id=a style=\"padding:0\">%1</td>%2</tr></table>")
                                   .arg(QStringLiteral("<span style=\"display:inline-block;width:50px\"></span> "
                                                       "<span style=\"display:inline-block;width:50px\"></span>"),
                                        Cell(100)));
        TTableElement& T = Distributed(*Doc, C.Available);
        EXPECT_EQ(CellById(*Doc, QStringLiteral("a")).HangContentTable(), C.Hangs ? &T : nullptr) << C.Available;
    }
}

TEST(TableColumns, ColumnLimit)
{
    // Twice 1023 plus one is 2047 columns, which is accepted; twice 1024 plus one is 2049, which
    // is refused. The spans count in full, beyond the 1000 that HTML allows for a colspan.
    const struct
    {
        int Span;
        bool Fails;
    } Cases[] = {{1023, false}, {1024, true}};
    for (const auto& C : Cases) {
        // Two cells of Span columns and one more.
        const QString Html =
            QStringLiteral("<table id=t><tr><td colspan=%1></td><td colspan=%1></td><td></td></tr></table>")
                .arg(C.Span);
        if (C.Fails) {
            // The error comes out of building the page, so there is no table to look at afterwards
            // and the loop moves on. If nothing is thrown, FAIL ends the test.
            try {
                TableLayout(Html);
                FAIL() << "2049 columns";
            } catch (const Exception& E) {
                EXPECT_EQ(E.Message(), u"Too many table columns");
            }
            continue;
        }
        auto Doc = TableLayout(Html);
        TTableElement& T = TableById(*Doc);
        ASSERT_TRUE(T.Columns);
        EXPECT_EQ(T.Columns->Count(), 2047);
        // 2047 columns have 2048 gaps of 2 px.
        EXPECT_NEAR(T.InnerWidth(), T.Columns->TotalPixels() + 2 * 2048, 0.5);
    }
}

TEST(TableColumns, CalcWidthsOutliveTheCellStyle)
{
    auto Doc = TableLayout(QStringLiteral("<table id=t style=\"border-spacing:0\"><tr>%1%2</tr></table>")
                               .arg(Cell(10, QStringLiteral("width:calc(100px + 20%)")), Cell(50)));
    TTableElement& T = Distributed(*Doc, 400);
    // The column must still hold the expression and not a number worked out from it, or the new
    // area below could not change the result.
    ASSERT_NE(T.Columns->Cols[0].Width.Calc, nullptr);
    // Styling again may replace the style the expression came from, so the column has to keep the
    // expression usable on its own.
    Doc->RecalcStyles();
    // A different area forces a new evaluation: 100 + 20% of 200 is 140, whereas an area of 400
    // would give 180.
    T.FColumnAreaWidth = 200;
    EXPECT_NEAR(T.Columns->Cols[0].Pixels(), 140, 0.01);
}

TEST(TableColumns, ShrinkPercentColumnsKeepsTheUnitAndTheMinimum)
{
    // In an area of 500 px the columns take 150 and 100. Removing 100 of these 250 leaves three
    // fifths of each, 18% and 12%. Removing 300 is more than they have, so both stop at their 50
    // px minimum, which is 10%.
    const struct
    {
        float Delta;
        float First;
        float Second;
    } Cases[] = {{0, 30, 20}, {100, 18, 12}, {300, 10, 10}};
    for (const auto& C : Cases) {
        auto Doc = TableLayout(QStringLiteral("<table id=t style=\"border-spacing:0\"><tr>%1%2</tr></table>")
                                   .arg(Cell(50, QStringLiteral("width:30%")), Cell(50, QStringLiteral("width:20%"))));
        TTableElement& T = TableById(*Doc);
        T.PrepareColumns();
        // Percentages and the pixel amount to remove meet through this width, so it is set before
        // the call; the minimum in percent depends on it as well.
        T.FColumnAreaWidth = 500;
        T.Columns->ShrinkPercentColumns(C.Delta);
        for (const auto& [Index, Percent] : {std::pair{0, C.First}, std::pair{1, C.Second}}) {
            const TTableColumn& Col = T.Columns->Cols[size_t(Index)];
            EXPECT_EQ(Col.Width.FMUnit, muPercent) << C.Delta;
            EXPECT_NEAR(Col.Width.FValue, Percent, 0.01) << C.Delta << ", column " << Index;
        }
    }
}
