/*
 * Checks the scroll bars of an overflow box from both sides: through the box's overflow data and
 * through the Qt scroll bars found in the host. THostedBox lays out one box, shows it in a host
 * and only then asks for bars. The tests shift a bar, an offset or a flag and look at position,
 * value and NeedRepaint. The last test builds the overflow data with no host behind the document.
 */
#include "pressbench/layout/controls/widget_host.h"
#include "pressbench/layout/element_style.h"
#include "pressbench/layout/laid_out_html.h"
#include "pressbench/layout/overflow_scroll.h"

#include <QScrollBar>

#include <gtest/gtest.h>

namespace {

// A 100 x 50 box with the given overflow at (10, 20), shown in Host.
struct THostedBox
{
    explicit THostedBox(const QString& Overflow)
        : Doc(LaidOutHtml(QStringLiteral("<div id='s' style='margin:20px 0 0 10px;width:100px;height:50px;"
                                         "overflow:%1'>x</div>")
                              .arg(Overflow),
                          300))
    {
        Host.resize(300, 200);
        Host.SetDocument(Doc.get());
        Box().UpdateOverflowBars();
    }
    TElement& Box() const { return ById(*Doc, QStringLiteral("s")); }
    TOverflowData& Data() const { return *Box().OverflowData; }
    QScrollBar* Bar(Qt::Orientation O) const
    {
        for (QScrollBar* B : Host.findChildren<QScrollBar*>())
            if (B->orientation() == O)
                return B;
        return nullptr;
    }

    // Members are destroyed in reverse order, so the document and its bars go while Host still
    // exists.
    THtWidgetHost Host;
    std::unique_ptr<THtDocument> Doc;
};

}  // namespace

TEST(OverflowScrollBars, TheVerticalBarSitsAtTheRightEdgeOfTheBox)
{
    THostedBox B{QStringLiteral("scroll")};
    // Puts the bar in a wrong place first, so the update has a move to make and to report through
    // NeedRepaint.
    B.Data().VBar->SetBounds(TRect{0, 0, B.Data().FBarSize, 10});
    B.Doc->NeedRepaint = false;
    B.Doc->UpdateOverflowPositions();
    const TRect R = B.Data().VBar->Bounds();
    // Margin 10 plus width 100 gives 110.
    EXPECT_EQ(R.Right, 110);
    EXPECT_EQ(R.Top, 20);
    EXPECT_EQ(R.Bottom - R.Top, 50);
    EXPECT_EQ(R.Right - R.Left, B.Data().FBarSize);
    EXPECT_TRUE(B.Doc->NeedRepaint);
    // In place already: not moved again.
    B.Doc->NeedRepaint = false;
    B.Doc->UpdateOverflowPositions();
    EXPECT_FALSE(B.Doc->NeedRepaint);
    // Paged output shows no bars.
    B.Doc->Paged = true;
    B.Doc->UpdateOverflowPositions();
    EXPECT_FALSE(B.Data().VBar->Visible());
}

TEST(OverflowScrollBars, OffsetsClampAndMoveTheBarSilently)
{
    THostedBox B{QStringLiteral("scroll")};
    B.Data().VBar->SetMax(200);
    B.Data().VBar->SetPageSize(50);
    int Scrolls = 0;
    B.Doc->OnRepaint = [&](THtDocument*) { ++Scrolls; };
    const struct
    {
        int Asked;
        int Kept;
    } Cases[] = {{40, 40}, {500, 150}, {-5, 0}};
    // The largest offset is Max less the page, 200 - 50 = 150, so 500 is cut to 150 and -5 to 0.
    for (const auto& C : Cases) {
        B.Data().SetVOffset(C.Asked);
        EXPECT_EQ(B.Data().VOffset(), C.Kept);
        EXPECT_EQ(B.Bar(Qt::Vertical)->value(), C.Kept);
    }
    // One repaint for each step from 0 to 40 to 150 to 0: setting the bar along with the offset
    // must not add a second.
    EXPECT_EQ(Scrolls, 3);  // every change repaints
    B.Data().SetVOffset(0);
    EXPECT_EQ(Scrolls, 3);  // no change, no repaint

    // The user moves the bar: the offset follows and the document repaints.
    B.Doc->NeedRepaint = false;
    B.Bar(Qt::Vertical)->setValue(70);
    EXPECT_EQ(B.Data().VOffset(), 70);
    EXPECT_TRUE(B.Doc->NeedRepaint);
}

TEST(OverflowScrollBars, WithoutAHostThereAreNoBars)
{
    auto Doc = LaidOutHtml(QStringLiteral("<div id='s' style='height:10px;overflow:scroll'>x</div>"));
    TElement& E = ById(*Doc, QStringLiteral("s"));
    TOverflowData Data(&E);
    EXPECT_EQ(Data.HBar, nullptr);
    EXPECT_EQ(Data.VBar, nullptr);
    Data.SetVOffset(30);
    EXPECT_EQ(Data.VOffset(), 0);
    Data.Updatepos();
    EXPECT_FALSE(Data.VVisible);
}
