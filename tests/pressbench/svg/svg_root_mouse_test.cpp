/*
 * Sends mouse moves to an svg root and reads from a flag on it whether the walk went into its
 * content. The box counts both edges as inside: 100 is in, 101 is out.
 */
#include "svg_raster.h"

#include "pressbench/layout/draw_info.h"
#include "pressbench/svg/svg_root.h"

#include <gtest/gtest.h>

TEST(MouseEvents, TheSvgWalkLooksInsideOnlyOverItsBox)
{
    const struct
    {
        int X, Y;
        bool Inside;
    } Cases[] = {{50, 50, true}, {0, 0, true}, {100, 100, true}, {101, 50, false}, {50, 101, false}, {150, 20, false}};
    for (const auto& C : Cases) {
        auto Doc = SvgPage(
            QStringLiteral("<svg id=root width=100 height=100><rect id=r width=100 height=100 fill=red /></svg>"));
        RenderDocument(*Doc, 200, 200);
        auto& Root = *SvgById<TSVGElement>(*Doc, QStringLiteral("root"));
        // Cleared after the render, so finding the flag set again can be put down to the mouse
        // move alone.
        Root.Flags.Exclude(efHasOutOfFlowElements);
        Doc->Event.Target = nullptr;
        EXPECT_FALSE(Root.MouseMove(C.X, C.Y, THtDrawInfo{}, false, 0)) << C.X << ',' << C.Y;
        EXPECT_EQ(Root.Flags.Has(efHasOutOfFlowElements), C.Inside) << C.X << ',' << C.Y;
        if (!C.Inside) {
            EXPECT_EQ(Doc->Event.Target, nullptr) << C.X << ',' << C.Y;
        }
    }
}
