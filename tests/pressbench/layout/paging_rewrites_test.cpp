/*
 * Checks the rewrites that turn displaced markup into normal flow before a document is paged. A
 * case builds a small HTML text with known ids, lets StyledDocument parse and style it, calls one
 * rewrite directly and then has the styles computed again, so that the asserted margins, offsets
 * and positions are computed values. Most tables mix inputs that must be rewritten with near
 * misses that break one condition and must stay as they were. The last test goes through
 * GeneratePagesForPrint instead, to show that paging itself applies a rewrite.
 */
#include "paged_test_document.h"
#include "style_test_document.h"

#include "pressbench/layout/paging_rewrites.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The computed top and margin-top of #Id after the styles are computed
// again.
struct TOffsets
{
    float Top = 0;
    bool TopAuto = true;
    float MarginTop = 0;
};

// Only reads the computed style; the caller runs RecalcStyles() after a rewrite and before this.
// Top alone can't tell an auto offset from a zero one, so the auto flag is returned beside it.
TOffsets OffsetsOf(const THtDocument& Doc, const QString& Id)
{
    TElementStyle& S = StyleOf(Doc, Id);
    TMeasure Top;
    S.Top(Top);
    return {Top.GetValue(), Top.GetAuto(), S.MarginTopPx()};
}

// The three texts go in with one arg() call, which fills the places in a single pass, so a percent
// sign inside a fragment is not taken for a place marker. The table has the id t, under which the
// cases look it up.
QString DropTable(const QString& TableAttrs, const QString& Before, const QString& After = QString())
{
    return QStringLiteral("<div id=d>%1<table id=t %2><tr><td>a</td></tr></table>%3</div>")
        .arg(Before, TableAttrs, After);
}

// The 6px here is the margin that the expected values add to the drop: 12 + 6 = 18.
const QString Paragraph = QStringLiteral("<p style=\"margin-bottom: 6px\">text</p>");
// The top of -30px differs from both auto and 0, so a table that was rewritten (top 0) can be told
// from one that was left alone.
const QString Dropped = QStringLiteral("data-dud-wrap-drop=12 style=\"position:relative;top:-30px\"");

// Four or more rows of a stack; each row is "top height" in px.
QString PlacedRows(const std::vector<std::pair<float, float>>& Rows, const QString& ContainerStyle)
{
    // The container is c and the rows are r0, r1 and so on in the order given. The side offsets of
    // 10px and 20px are fixed here because PlacedRowsKeepTheirSideOffsetsAsMargins expects them
    // back as margins.
    QString Html = QStringLiteral("<div id=c style=\"%1\">").arg(ContainerStyle);
    int i = 0;
    for (const auto& [Top, Height] : Rows)
        Html += QStringLiteral("<div id=r%1 style=\"position:absolute;left:10px;right:20px;top:%2px;height:%3px\">"
                               "</div>")
                    .arg(i++)
                    .arg(Top)
                    .arg(Height);
    return Html + QStringLiteral("</div>");
}

// The same stack in normal flow: the first number of a pair is a translateY shift and not a top.
// Chained arg() calls fill the lowest marker first, so %2 gets the shift and %3 the height
// although %3 stands earlier in the text.
QString FlowRows(const std::vector<std::pair<float, float>>& Rows, const QString& ContainerStyle)
{
    QString Html = QStringLiteral("<div id=c style=\"%1\">").arg(ContainerStyle);
    int i = 0;
    for (const auto& [Shift, Height] : Rows)
        Html += QStringLiteral("<div id=r%1 style=\"height:%3px;transform:translateY(%2px)\"></div>")
                    .arg(i++)
                    .arg(Shift)
                    .arg(Height);
    return Html + QStringLiteral("</div>");
}

// Expects rows r0 to r(Count-1) to exist and returns their margins in that order, so an index into
// the result is also the row number.
std::vector<float> RowMargins(const THtDocument& Doc, int Count)
{
    std::vector<float> Result;
    for (int i = 0; i < Count; ++i)
        Result.push_back(StyleOf(Doc, QStringLiteral("r%1").arg(i)).MarginTopPx());
    return Result;
}

}  // namespace

// A value is rounded to hundredths before it is decided whether decimals are written: 1.999 gives
// 2px and 0.004 gives 0px, while 12.5 keeps both places as 12.50px. The tie 0.125 goes up to
// 0.13px.
TEST(PagingRewrites, FormatPx)
{
    const struct
    {
        float Value;
        const char* Text;
    } Cases[] = {{12, "12px"},    {12.5f, "12.50px"}, {-0.5f, "-0.50px"}, {0.004f, "0px"},
                 {1.999f, "2px"}, {-3, "-3px"},       {0.125f, "0.13px"}, {10.01f, "10.01px"}};
    for (const auto& C : Cases)
        EXPECT_EQ(FormatPx(C.Value), QString::fromLatin1(C.Text)) << C.Value;
}

// A length is definite when it needs no context: 1in is 96 px and 0.5pc is 8 px, but a percentage
// or em is not. The two predicates are independent: auto is not definite yet counts as auto or
// zero, and 0mm is both definite and zero.
TEST(PagingRewrites, DefiniteLengths)
{
    const struct
    {
        const char* Text;
        bool Definite;
        float Px;
        bool AutoOrZero;
    } Cases[] = {
        {"12px", true, 12, false}, {"1in", true, 96, false}, {"0", true, 0, true},     {"0mm", true, 0, true},
        {"50%", false, 0, false},  {"2em", false, 0, false}, {"auto", false, 0, true}, {"0.5pc", true, 8, false},
    };
    for (const auto& C : Cases) {
        TMeasure M;
        M.Parse(QString::fromLatin1(C.Text));
        // Starts at a value that no definite case expects, so a call that reports success without
        // writing Px fails the comparison below.
        float Px = -1;
        EXPECT_EQ(DefiniteLength(M, Px), C.Definite) << C.Text;
        if (C.Definite) {
            EXPECT_NEAR(Px, C.Px, 0.01) << C.Text;
        }
        EXPECT_EQ(IsAutoOrZero(M), C.AutoOrZero) << C.Text;
    }
}

// The new margin-top is the drop count plus the bottom margin of the paragraph before, rounded to
// whole pixels: 12 + 6 = 18, and 6.6px counts as 7 and gives 19. A margin in em adds nothing,
// which leaves 12. The cases with -1 each spoil one condition, such as the count, the position,
// the parent or a second table beside it.
TEST(PagingRewrites, DropFloatTables)
{
    const struct
    {
        const char* Name;
        QString Html;
        float MarginTop;  // -1: the table is left alone
    } Cases[] = {
        {"n = 12 below a 6px margin", DropTable(Dropped, Paragraph), 18},
        {"no margin before", DropTable(Dropped, QStringLiteral("<p>text</p>")), 12},
        {"a margin in em is no number", DropTable(Dropped, QStringLiteral("<p style=\"margin-bottom:1em\">t</p>")), 12},
        {"a rounded margin", DropTable(Dropped, QStringLiteral("<p style=\"margin-bottom:6.6px\">t</p>")), 19},
        {"text between", DropTable(Dropped, Paragraph + QStringLiteral("some text")), 18},
        {"n = 0", DropTable(QStringLiteral("data-dud-wrap-drop=0 style=\"position:relative;top:-30px\""), Paragraph),
         -1},
        {"n not a number",
         DropTable(QStringLiteral("data-dud-wrap-drop=x style=\"position:relative;top:-30px\""), Paragraph), -1},
        {"not relative", DropTable(QStringLiteral("data-dud-wrap-drop=12 style=\"top:-30px\""), Paragraph), -1},
        {"its own margin",
         DropTable(QStringLiteral("data-dud-wrap-drop=12 style=\"position:relative;margin-top:3px\""), Paragraph), -1},
        {"floated",
         DropTable(QStringLiteral("data-dud-wrap-drop=12 style=\"position:relative;float:left\""), Paragraph), -1},
        {"table after it", DropTable(Dropped, Paragraph, QStringLiteral("<table><tr><td>b</td></tr></table>")), -1},
        {"table before it", DropTable(Dropped, QStringLiteral("<table><tr><td>b</td></tr></table>")), -1},
        {"parent is no div",
         QStringLiteral("<section>%1<table id=t %2><tr><td>a</td></tr></table></section>").arg(Paragraph, Dropped), -1},
        {"absolute ancestor",
         QStringLiteral("<div style=\"position: absolute\">%1</div>").arg(DropTable(Dropped, Paragraph)), -1},
        {"absolute inside",
         QStringLiteral("<div>%1<table id=t %2><tr><td><span style=\"position :absolute\">a</span></td></tr></table>"
                        "</div>")
             .arg(Paragraph, Dropped),
         -1},
    };
    for (const auto& C : Cases) {
        auto Doc = StyledDocument({}, C.Html);
        // Taken from the same document before the call, because an untouched table need not have a
        // zero margin: the one with its own margin has to keep its 3px.
        const TOffsets Before = OffsetsOf(*Doc, QStringLiteral("t"));
        DropFloatTables(*Doc);
        Doc->RecalcStyles();
        const TOffsets After = OffsetsOf(*Doc, QStringLiteral("t"));
        if (C.MarginTop < 0) {
            EXPECT_EQ(After.MarginTop, Before.MarginTop) << C.Name;
            EXPECT_EQ(After.Top, Before.Top) << C.Name;
            continue;
        }
        EXPECT_EQ(After.MarginTop, C.MarginTop) << C.Name;
        // The offset must be an explicit zero. If the old -30px stayed, the table would still be
        // pulled up on top of its new margin.
        EXPECT_FALSE(After.TopAuto) << C.Name;
        EXPECT_EQ(After.Top, 0) << C.Name;
    }
}

// Placed rows get the gap to the end of the row before as margin: rows at 0, 160, 310 and 465,
// each 150 high, end at 150, 310, 460 and 615, which gives 0, 10, 0 and 5. A translate moves a row
// without moving the next one, so flow rows get the difference of neighbouring shifts: 0, 10, 10,
// 15 gives the same margins. Flow rows are accepted in a static container, placed rows are not.
TEST(PagingRewrites, FlowDisplacedRows)
{
    const QString Relative = QStringLiteral("position:relative;height:700px");
    const struct
    {
        const char* Name;
        QString Html;
        std::vector<float> Margins;  // empty: left alone
    } Cases[] = {
        {"four placed rows with gaps",
         PlacedRows({{0, 150}, {160, 150}, {310, 150}, {465, 150}}, Relative),
         {0, 10, 0, 5}},
        {"three placed rows", PlacedRows({{0, 200}, {210, 200}, {410, 200}}, Relative), {}},
        {"rows covering 85 % of the page", PlacedRows({{0, 120}, {130, 120}, {260, 120}, {390, 120}}, Relative), {}},
        {"rows beyond the container",
         PlacedRows({{0, 150}, {160, 150}, {310, 150}, {465, 150}}, QStringLiteral("position:relative;height:600px")),
         {}},
        {"placed rows in a static container",
         PlacedRows({{0, 150}, {160, 150}, {310, 150}, {465, 150}}, QStringLiteral("height:700px")),
         {}},
        {"overlapping rows", PlacedRows({{0, 150}, {140, 150}, {310, 150}, {465, 150}}, Relative), {}},
        {"the first row is not at the top", PlacedRows({{5, 150}, {160, 150}, {310, 150}, {465, 150}}, Relative), {}},
        {"a padded container",
         PlacedRows({{0, 150}, {160, 150}, {310, 150}, {465, 150}}, Relative + QStringLiteral(";padding:1px")),
         {}},
        {"translated flow rows",
         FlowRows({{0, 150}, {10, 150}, {10, 150}, {15, 150}}, QStringLiteral("height:700px")),
         {0, 10, 0, 5}},
        {"flow rows in place", FlowRows({{0, 150}, {0, 150}, {0, 150}, {0, 150}}, QStringLiteral("height:700px")), {}},
        {"flow rows with a fraction",
         FlowRows({{0, 150}, {2.5, 150}, {2.5, 150}, {2.5, 150}}, QStringLiteral("height:700px")),
         {0, 2.5, 0, 0}},
    };
    for (const auto& C : Cases) {
        auto Doc = StyledDocument({}, C.Html);
        // The rows are measured against this height: the accepted stack ends at 615, past the
        // page, while the one ending at 510 covers 85 % of it and is refused.
        ASSERT_EQ(Doc->ClientHeight, 600);
        const bool Changed = FlowDisplacedRows(*Doc);
        // The return value must agree with the outcome, so a refused stack has to report that
        // nothing changed.
        EXPECT_EQ(Changed, !C.Margins.empty()) << C.Name;
        Doc->RecalcStyles();
        if (C.Margins.empty())
            continue;
        const std::vector<float> Margins = RowMargins(*Doc, int(C.Margins.size()));
        for (size_t i = 0; i < Margins.size(); ++i) {
            const QString Id = QStringLiteral("r%1").arg(i);
            EXPECT_NEAR(Margins[i], C.Margins[i], 0.001) << C.Name << " row " << i;
            EXPECT_EQ(ById(*Doc, Id).Position(), epRelative) << C.Name;
        }
    }
}

// Once a row is back in the flow, its left and right offsets would shift it instead of setting its
// width. They have to turn into margins of 10 and 20, with right reset to auto.
TEST(PagingRewrites, PlacedRowsKeepTheirSideOffsetsAsMargins)
{
    auto Doc = StyledDocument({}, PlacedRows({{0, 150}, {160, 150}, {310, 150}, {465, 150}},
                                             QStringLiteral("position:relative;height:700px")));
    ASSERT_TRUE(FlowDisplacedRows(*Doc));
    Doc->RecalcStyles();
    for (int i = 0; i < 4; ++i) {
        TElementStyle& S = StyleOf(*Doc, QStringLiteral("r%1").arg(i));
        EXPECT_EQ(S.MarginLeftPx(), 10) << i;
        EXPECT_EQ(S.MarginRightPx(), 20) << i;
        TMeasure Right;
        S.Right(Right);
        EXPECT_TRUE(Right.GetAuto()) << i;
    }
    // Row r1 starts at 160 and the row above ends at 150, hence 10px. This looks at the
    // declaration text itself, so its spelling without a space matters.
    EXPECT_TRUE(ById(*Doc, QStringLiteral("r1")).VirtualSelfStyle().contains(u"margin-top:10px"));
}

// The shift now lives in the margin, so a transform left in place would move row r1 by 10px twice.
// Row r0, with a shift of 0, gets the reset too.
TEST(PagingRewrites, TranslatedFlowRowsLoseTheirTransform)
{
    auto Doc =
        StyledDocument({}, FlowRows({{0, 150}, {10, 150}, {10, 150}, {15, 150}}, QStringLiteral("height:700px")));
    ASSERT_TRUE(FlowDisplacedRows(*Doc));
    Doc->RecalcStyles();
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(ById(*Doc, QStringLiteral("r%1").arg(i)).VirtualSelfStyle().contains(u"transform:none")) << i;
}

// FlowDisplacedRows also handles the body. It is rewritten when it is absolute, starts at left 0,
// has its width settled by right:0 or by a width, and has no fixed height. Each refused style
// misses one of these.
TEST(PagingRewrites, AbsoluteBodyBecomesRelative)
{
    const struct
    {
        const char* Style;
        bool Rewritten;
    } Cases[] = {
        {"position:absolute;left:0;right:0;top:0", true},
        {"position:absolute;left:0;width:500px", true},
        {"position:absolute;left:0", false},
        {"position:absolute;left:5px;right:0", false},
        {"position:absolute;left:0;right:0;height:100px", false},
        {"left:0;right:0", false},
    };
    for (const auto& C : Cases) {
        auto Doc = StyledDocument(
            {}, QStringLiteral("<html><body id=b style=\"%1\"><p>x</p></body></html>").arg(QLatin1String(C.Style)));
        const TElementPosition Before = ById(*Doc, QStringLiteral("b")).Position();
        EXPECT_EQ(FlowDisplacedRows(*Doc), C.Rewritten) << C.Style;
        Doc->RecalcStyles();
        EXPECT_EQ(ById(*Doc, QStringLiteral("b")).Position(), C.Rewritten ? epRelative : Before) << C.Style;
    }
}

// Sheets that each stand one step further down are all given the top of the first one, since their
// page breaks already separate them: 20, 1143 and 2266 are 1123 apart and become 20, 20, 20. The
// last sheet needs no break. A step of 90, unequal margins, a transform or a negative first top
// leave the stack alone.
TEST(PagingRewrites, RebaseSheetStack)
{
    const QString Break = QStringLiteral("page-break-after:always;");
    auto Sheets = [](const QStringList& Styles) {
        QString Html = QStringLiteral("<div id=c>");
        for (int i = 0; i < Styles.size(); ++i)
            Html +=
                QStringLiteral("<div id=s%1 style=\"position:absolute;height:50px;%2\">x</div>").arg(i).arg(Styles[i]);
        return Html + QStringLiteral("</div>");
    };
    const struct
    {
        const char* Name;
        QString Html;
        float SecondTop;  // -1: left alone
    } Cases[] = {
        {"sheets 1123 px apart", Sheets({Break + "top:20px", Break + "top:1143px", "top:2266px"}), 20},
        {"sheets 90 px apart", Sheets({Break + "top:20px", Break + "top:110px", "top:200px"}), -1},
        {"no break after the first", Sheets({"top:20px", Break + "top:1143px", "top:2266px"}), -1},
        {"different margins", Sheets({Break + "top:20px", Break + "top:1143px;margin-top:5px", "top:2266px"}), -1},
        {"negative first top", Sheets({Break + "top:-20px", Break + "top:1143px", "top:2266px"}), -1},
        {"a transformed sheet",
         Sheets({Break + "top:20px", Break + "top:1143px;transform:translateY(1px)", "top:2266px"}), -1},
        {"one sheet", Sheets({Break + "top:20px"}), -1},
    };
    for (const auto& C : Cases) {
        auto Doc = StyledDocument({}, C.Html);
        EXPECT_EQ(RebaseSheetStack(*Doc), C.SecondTop >= 0) << C.Name;
        Doc->RecalcStyles();
        const TElement& Stack = ById(*Doc, QStringLiteral("c"));
        for (int i = 0; i < Stack.Count(); ++i) {
            TElement* Sheet = Stack.ChildElement(i);
            if (C.SecondTop < 0) {
                // A refused stack must be untouched as a whole: sheets ahead of the one that
                // breaks the pattern may not have been rewritten either.
                EXPECT_TRUE(Sheet->VirtualSelfStyle().isEmpty()) << C.Name;
                continue;
            }
            TMeasure Top;
            Sheet->Style()->Top(Top);
            EXPECT_EQ(Top.GetValue(), C.SecondTop) << C.Name << " sheet " << i;
        }
    }
}

// No rewrite is called here, so the margin of 12 + 6 = 18 can only come from the paging run.
TEST(PagingRewrites, PagingRunsTheRewrites)
{
    auto Doc = PrintDocument(DropTable(Dropped, Paragraph) + QStringLiteral("<p>%1</p>").arg(Words(20)));
    Doc->GeneratePagesForPrint(210, 297);
    EXPECT_EQ(StyleOf(*Doc, QStringLiteral("t")).MarginTopPx(), 18);
}
