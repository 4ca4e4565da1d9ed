// Tables on pages: repeated header rows, kept and split rows, whole-table
// moves, row groups that avoid breaks, and the tall-image rule.

#include "pressbench/elements/tables/table_layout.h"
#include "table_layout_document.h"

#include <gtest/gtest.h>

namespace {

// Pages of 100 x 116.4 mm: 440 px high without margins.
constexpr float PageW = 100;
constexpr float PageH = 116.417f;
const QString NoMargins = QStringLiteral("@page { margin: 0 } td, th { padding: 0 }");

QString Rows(int From, int To, int Height = 20)
{
    QString Html;
    for (int i = From; i <= To; ++i)
        Html += QStringLiteral("<tr><td><div style='height:%1px'>r%2</div></td></tr>").arg(Height).arg(i);
    return Html;
}

QString Lines(const QString& Prefix, int Count)
{
    QString Html;
    for (int i = 1; i <= Count; ++i)
        Html += QStringLiteral("<div>%1%2</div>").arg(Prefix).arg(i);
    return Html;
}

QString Filler(int Height)
{
    return QStringLiteral("<div style='height:%1px'>filler</div>").arg(Height);
}

std::set<int> Pages(std::initializer_list<int> List)
{
    return std::set<int>(List);
}

}  // namespace

TEST(TablePaging, HeaderRowsRepeatOnEveryPage)
{
    const auto T = PagedTable(QStringLiteral("<table cellspacing=0><thead><tr><th><div style='height:20px'>Head</div>"
                                             "</th></tr></thead><tbody>%1</tbody></table>")
                                  .arg(Rows(1, 60)),
                              PageW, PageH, NoMargins);
    EXPECT_EQ(T.PageCount(), 3);
    EXPECT_EQ(T.PagesOf(QStringLiteral("th"), QStringLiteral("Head")), Pages({0, 1, 2}));
    // Every body row is printed once, in order.
    int Last = 0;
    for (int i = 1; i <= 60; ++i) {
        const std::set<int> P = T.PagesOf(QStringLiteral("td"), QStringLiteral("r%1").arg(i));
        ASSERT_EQ(P.size(), 1u) << i;
        EXPECT_GE(*P.begin(), Last) << i;
        Last = *P.begin();
    }
}

TEST(TablePaging, ShortRowsMoveWholeAndTallRowsSplit)
{
    struct Case
    {
        const char* Name;
        int Filler;
        int Lines;
        const char* RowStyle;
        std::set<int> FirstLine;
        std::set<int> LastLine;
    } Cases[] = {
        // Two lines, shorter than a tenth of the page: the row moves whole.
        {"short", 392, 2, "", Pages({1}), Pages({1})},
        // Ten lines starting high on the page: the row is split.
        {"tall", 282, 10, "", Pages({0}), Pages({1})},
        // The same row asking not to be split moves whole.
        {"tall kept", 282, 10, "page-break-inside:avoid", Pages({1}), Pages({1})},
        // A row taller than a page cannot be kept: it starts the next page
        // and is split there.
        {"taller than a page", 0, 40, "page-break-inside:avoid", Pages({1}), Pages({2})},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        const auto T = PagedTable(
            QStringLiteral("%1<table cellspacing=0><tr><td>first</td></tr><tr style='%2'><td>%3</td></tr></table>")
                .arg(Filler(C.Filler), QString::fromLatin1(C.RowStyle), Lines(QStringLiteral("x"), C.Lines)),
            PageW, PageH, NoMargins);
        EXPECT_EQ(T.PagesOf(QStringLiteral("td"), QStringLiteral("x1")), C.FirstLine);
        EXPECT_EQ(T.PagesOf(QStringLiteral("td"), QStringLiteral("x%1").arg(C.Lines)), C.LastLine);
        // No line is printed twice.
        for (int i = 1; i <= C.Lines; ++i)
            EXPECT_EQ(T.PagesOf(QStringLiteral("td"), QStringLiteral("x%1").arg(i)).size(), 1u) << i;
    }
}

// A row whose cells hold only blank blocks lays out no text, yet its cells'
// boxes show: it prints, first on its page or not. A split row's rest still
// continues on the next page (the cases above).
TEST(TablePaging, RowsOfBlankCellsPrintTheirCells)
{
    for (const QString& Before : {QString(), Filler(100)}) {
        const auto T = PagedTable(QStringLiteral("%1<table cellspacing=0><tr><td id=e style='height:20px'><div> </div>"
                                                 "</td></tr><tr><td>second</td></tr></table>")
                                      .arg(Before),
                                  PageW, PageH, NoMargins);
        EXPECT_EQ(T.PagesOf(QStringLiteral("tr")).size(), 1u);
        int Rows = 0;
        for (const TBoxDumpRow& R : T.Rows)
            Rows += R.Kind == QStringLiteral("tr") ? 1 : 0;
        EXPECT_EQ(Rows, 2) << "filler " << Before.size();
        EXPECT_EQ(T.PagesOf(QStringLiteral("td"), QStringLiteral("second")), Pages({0}));
    }
}

TEST(TablePaging, AvoidBreakTableMovesOnlyWhenNotTooTall)
{
    struct Case
    {
        int RowCount;
        std::set<int> FirstRow;
    } Cases[] = {
        // 300 px below 200 px of content: moved to the next page.
        {15, Pages({1})},
        // 600 px exceeds 1.15 x 440: it starts where it stands.
        {30, Pages({0})},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.RowCount);
        const auto T = PagedTable(QStringLiteral("%1<table cellspacing=0 style='page-break-inside:avoid'>%2</table>")
                                      .arg(Filler(200), Rows(1, C.RowCount)),
                                  PageW, PageH, NoMargins);
        EXPECT_EQ(T.PagesOf(QStringLiteral("td"), QStringLiteral("r1")), C.FirstRow);
        EXPECT_EQ(T.PagesOf(QStringLiteral("td"), QStringLiteral("r%1").arg(C.RowCount)).size(), 1u);
    }
}

TEST(TablePaging, HeaderTallerThanAPageStopsRepeating)
{
    const auto T = PagedTable(QStringLiteral("<table cellspacing=0><thead><tr><th>%1</th></tr></thead>"
                                             "<tbody>%2</tbody></table>")
                                  .arg(Lines(QStringLiteral("h"), 30), Rows(1, 40)),
                              PageW, PageH, NoMargins);
    // The header runs over two pages once; the rows go on without it.
    EXPECT_EQ(T.PagesOf(QStringLiteral("th"), QStringLiteral("h1")), Pages({0}));
    EXPECT_EQ(T.PagesOf(QStringLiteral("th"), QStringLiteral("h30")), Pages({1}));
    const std::set<int> Last = T.PagesOf(QStringLiteral("td"), QStringLiteral("r40"));
    ASSERT_EQ(Last.size(), 1u);
    EXPECT_GT(*Last.begin(), 1);
    EXPECT_EQ(T.PagesOf(QStringLiteral("th")).count(*Last.begin()), 0u);
    for (int i = 1; i <= 40; ++i)
        EXPECT_EQ(T.PagesOf(QStringLiteral("td"), QStringLiteral("r%1").arg(i)).size(), 1u) << i;
}

TEST(TablePaging, RowGroupThatAvoidsBreaksMovesBelowEightyPercent)
{
    struct Case
    {
        const char* GroupStyle;
        std::set<int> GroupFirst;
    } Cases[] = {
        // Only 7 of its 10 rows (140 px, far below 80 % of the page) fit.
        {"page-break-inside:avoid", Pages({1})},
        {"", Pages({0})},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.GroupStyle);
        const auto T = PagedTable(QStringLiteral("%1<table cellspacing=0><tbody>%2</tbody><tbody style='%3'>%4</tbody>"
                                                 "</table>")
                                      .arg(Filler(200), Rows(1, 5), QString::fromLatin1(C.GroupStyle), Rows(6, 15)),
                                  PageW, PageH, NoMargins);
        EXPECT_EQ(T.PagesOf(QStringLiteral("td"), QStringLiteral("r5")), Pages({0}));
        EXPECT_EQ(T.PagesOf(QStringLiteral("td"), QStringLiteral("r6")), C.GroupFirst);
        EXPECT_EQ(T.PagesOf(QStringLiteral("td"), QStringLiteral("r15")), Pages({1}));
    }
}

// Runs a second time as its own CTest entry with QM_NO_CELLIMGROWFIT=1.
TEST(TablePaging, LeadingTallImageKeepsTheRowUnlessSwitchedOff)
{
    EXPECT_EQ(NoCellImageGrowFit(), qEnvironmentVariable("QM_NO_CELLIMGROWFIT") == u"1");
    struct Case
    {
        const char* Cell;
        bool Leading;
    } Cases[] = {
        {"<img style='display:block;width:10px;height:100px'>", true},
        {"<span> </span><img style='display:block;width:10px;height:100px'>", true},
        {"text<img style='display:block;width:10px;height:100px'>", false},
        {"<img style='display:block;width:10px;height:10px'><div style='height:100px'></div>", false},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Cell);
        const auto T = PagedTable(
            QStringLiteral("<table cellspacing=0><tr id=r><td>%1</td></tr></table>").arg(QString::fromLatin1(C.Cell)),
            PageW, PageH, NoMargins);
        const auto& Row = NodeById<TTableRow>(*T.Doc, QStringLiteral("r"));
        EXPECT_EQ(RowHasLeadingTallImage(&Row), C.Leading && !NoCellImageGrowFit());
    }
}

TEST(TablePaging, RowSpanGroupsAcrossPagesPrintEveryRowOnce)
{
    // Groups of five rows whose first cell spans the group; 22 rows fit a
    // page, so groups straddle the page ends.
    QString Html;
    for (int g = 0; g < 6; ++g)
        for (int k = 0; k < 5; ++k)
            Html += QStringLiteral("<tr>%1<td><div style='height:20px'>g%2r%3</div></td></tr>")
                        .arg(k == 0 ? QStringLiteral("<td rowspan=5>G%1</td>").arg(g) : QString())
                        .arg(g)
                        .arg(k);
    for (const char* Mode : {"", "data-dud-rowspan=last"}) {
        SCOPED_TRACE(Mode);
        const auto T =
            PagedTable(QStringLiteral("<table cellspacing=0 %1>%2</table>").arg(QString::fromLatin1(Mode), Html), PageW,
                       PageH, NoMargins);
        EXPECT_EQ(T.PageCount(), 2);
        int Last = 0;
        for (int g = 0; g < 6; ++g)
            for (int k = 0; k < 5; ++k) {
                const std::set<int> P = T.PagesOf(QStringLiteral("td"), QStringLiteral("g%1r%2").arg(g).arg(k));
                ASSERT_EQ(P.size(), 1u) << g << " " << k;
                EXPECT_GE(*P.begin(), Last);
                Last = *P.begin();
            }
        // The group that straddles the page end starts on the first page.
        EXPECT_EQ(T.PagesOf(QStringLiteral("td"), QStringLiteral("G4")), Pages({0}));
    }
}

TEST(TablePaging, DesignerMarksWidenThePagedTablesContentArea)
{
    for (const bool Marks : {false, true}) {
        StartTableUnits();
        auto Doc = PrintDocument(QStringLiteral("<table id=t><tr><td>a</td></tr></table>"), NoMargins);
        if (Marks)
            Doc->HostOptions.Include(hoAddRowMarks);
        Doc->GeneratePagesForPrint(PageW, PageH);
        TElement& T = ById(*Doc, QStringLiteral("t"));
        EXPECT_FLOAT_EQ(T.SelfFlow->ContentRect.Left, Marks ? -10 : 0) << Marks;
        EXPECT_FLOAT_EQ(T.SelfFlow->ContentRect.Right, T.CalcWidth() + (Marks ? 10 : 0)) << Marks;
    }
}

TEST(TablePaging, SeveralBodiesPrintTheirRowsOnTheirPagesInOrder)
{
    // 22 rows of 20 px fit a page; the header repeats, the bodies differ in
    // size, text and a hidden row sit between the rows.
    const QString Html = QStringLiteral("<table cellspacing=0><thead><tr><th>head</th></tr></thead>"
                                        "<tbody>%1</tbody> <tbody>%2 <tr style='display:none'><td>hidden</td></tr>"
                                        "%3</tbody><tbody>%4</tbody><tfoot><tr><td>foot</td></tr></tfoot></table>")
                             .arg(Rows(1, 3), Rows(4, 30), Rows(31, 60), Rows(61, 100));
    const auto T = PagedTable(Html, PageW, PageH, NoMargins);
    int Previous = 0;
    for (int i = 1; i <= 100; ++i) {
        const std::set<int> On = T.PagesOf(QStringLiteral("td"), QStringLiteral("r%1").arg(i));
        ASSERT_EQ(On.size(), 1u) << i;
        EXPECT_GE(*On.begin(), Previous) << i;
        Previous = *On.begin();
    }
    EXPECT_GE(Previous, 4);
    EXPECT_EQ(T.PagesOf(QStringLiteral("th")).size(), size_t(Previous + 1));
    EXPECT_TRUE(T.PagesOf(QStringLiteral("td"), QStringLiteral("hidden")).empty());
}

namespace {

// Rows of changing heights that ask not to be split; some are taller than
// a page, so that the first row of a page ignores the request.
QString KeptRows(int Count)
{
    QString Html;
    for (int i = 1; i <= Count; ++i)
        Html += QStringLiteral("<tr style='page-break-inside:avoid'><td>%1</td></tr>")
                    .arg(Lines(QStringLiteral("k%1-").arg(i), i % 5 == 0 ? 30 : 1 + i % 4));
    return Html;
}

struct TEditedPaging
{
    QString Dump;
    std::vector<bool> Ignoring;  // FIgnorePageBreakInside of the body rows at the end
};

// Pages the table, inserting and deleting rows between pages; Full makes
// every page clear the rows' page-break marks from its first row to the end.
TEditedPaging PageEditedTable(bool Full)
{
    StartTableUnits();
    auto Doc = PrintDocument(QStringLiteral("<table id=t cellspacing=0><tbody>%1</tbody></table>").arg(KeptRows(40)),
                             NoMargins);
    TTableElement* T = &TableById(*Doc);
    Doc->OnNewPage = [T, Full](THtDocument*, qint32 Page) {
        if (Page == 3)
            T->InsertRow(2, QStringLiteral("inserted"));
        if (Page == 5)
            T->DeleteRow(1);
        if (Full)
            T->FIgnoreMarkLast = TTableElement::UnknownRowMark;
        return true;
    };
    TEditedPaging Result;
    Result.Dump = FormatBoxDump(PaginateAndDump(*Doc, PageW, PageH));
    for (const TTableRow* R : T->Body)
        Result.Ignoring.push_back(R->FIgnorePageBreakInside);
    return Result;
}

}  // namespace

// The page-break marks of body rows are cleared only as far as earlier pages
// set them: pages come out as when every page clears all rows after its
// first, also with rows inserted and deleted between pages.
TEST(TablePaging, RowBreakMarksClearedSoFarAsSetGiveTheSamePages)
{
    const TEditedPaging Bounded = PageEditedTable(false);
    const TEditedPaging Full = PageEditedTable(true);
    EXPECT_EQ(Bounded.Dump, Full.Dump);
    EXPECT_EQ(Bounded.Ignoring, Full.Ignoring);
    EXPECT_GT(Bounded.Dump.count(QStringLiteral("inserted")), 0);
}

// A row outside any table is shown as a block: its content is laid out and
// printed once, going on from page to page like any block's.
TEST(TablePaging, RowOutsideATablePrintsItsContentOnceAcrossPages)
{
    const auto T =
        PagedTable(QStringLiteral("<p>before <tr>in the row %1</tr><p>after</p>").arg(Lines(QStringLiteral("w"), 60)),
                   PageW, PageH, NoMargins);
    EXPECT_GE(T.PageCount(), 3);
    int Last = 0;
    for (int i = 1; i <= 60; ++i) {
        const std::set<int> P = T.PagesOf(QStringLiteral("div"), QStringLiteral("w%1").arg(i));
        ASSERT_EQ(P.size(), 1u) << i;
        EXPECT_GE(*P.begin(), Last) << i;
        Last = *P.begin();
    }
    EXPECT_EQ(T.PagesOf(QStringLiteral("p"), QStringLiteral("after")).size(), 1u);
}

// Cells that tag soup puts after the cell a paragraph in a table implies, or
// inside inlines in a table, print with all that follows the table.
TEST(TablePaging, MisplacedCellsPrintTheirContentAndWhatFollows)
{
    const struct
    {
        const char* Html;
        const char* Cell;
    } Cases[] = {
        {"<table><p>p<td>cell</table><p>after</p>", "cell"},
        {"<table><p>p<td>cell</td><td>next</td></table><p>after</p>", "next"},
        {"<table><p>p</td><td>cell</table><p>after</p>", "cell"},
        {"<table>text<strong><font size=3><td>cell<div></font><div>div</div></td></table><p>after</p>", "div"},
    };
    for (const auto& Case : Cases) {
        const auto T = PagedTable(QString::fromUtf8(Case.Html), PageW, PageH, NoMargins);
        EXPECT_EQ(T.PagesOf(QStringLiteral("body"), QString::fromUtf8(Case.Cell)), Pages({0})) << Case.Html;
        EXPECT_EQ(T.PagesOf(QStringLiteral("p"), QStringLiteral("after")), Pages({0})) << Case.Html;
    }
}
