/*
 * Checks which points the svg root claims once the surface matrix has moved its box, and when the
 * overflow pass rewrites the selection marks on text inside an svg. Both tests put a page through
 * a drawing helper first and then question the laid-out elements directly.
 */
#include "svg_raster.h"

#include "pressbench/layout/text_element.h"
#include "pressbench/svg/svg_root.h"

#include <gtest/gtest.h>

namespace {

TSVGElement& Root(THtDocument& Doc)
{
    return *SvgById<TSVGElement>(Doc, QStringLiteral("root"));
}

}  // namespace

TEST(SvgRootHitTest, TheBoxIsTakenWhereTheSurfaceMatrixPutsIt)
{
    auto Doc = SvgPage(QStringLiteral("<svg id=root width=100 height=100><rect width=100 height=100 /></svg>"));
    RecordDocument(*Doc);
    TSVGElement& R = Root(*Doc);
    const float L = R.GetRealLeft();
    const float T = R.GetRealTop();
    const struct
    {
        float ShiftX;
        float X, Y;
        bool Hit;
    } Cases[] = {
        {0, 20, 50, true},   {0, 99, 99, true},
        {0, 150, 50, false}, {50, 20, 50, false},   // the surface moved the box right
        {50, 70, 50, true},  {50, 120, 50, false},  // then the element's own box decides
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(std::to_string(C.ShiftX) + ": " + std::to_string(C.X));
        // Both the shifted box and the element's own box must hold the point. With a shift of 50
        // the first spans 50 to 150 and the second 0 to 100, so 70 hits, while 20 and 120 each
        // miss one of them.
        THtMatrixData M;
        M.Reset();
        M.Translate(C.ShiftX, 0);
        Doc->Surface->MatrixTransform(M, false);
        EXPECT_EQ(R.ContainsPoint(true, false, T, L, T + C.Y, L + C.X), C.Hit);
    }
}

TEST(SvgRootHitTest, OverflowPositionsRunOnlyForASelectionWithAnEnd)
{
    auto Doc = SvgPage(QStringLiteral("<p id=p>x</p><svg id=root width=100 height=100><text id=t>hi</text></svg>"));
    RenderDocument(*Doc);
    TTextElement* Text = nullptr;
    TElement& T = *SvgById<TElement>(*Doc, QStringLiteral("t"));
    for (int I = 0; I < T.Count() && !Text; ++I)
        Text = dynamic_cast<TTextElement*>(T.ChildElement(I));
    ASSERT_NE(Text, nullptr);
    // Without a selection the svg content keeps what it had.
    Text->TextFlags.Include(tfInSelection);
    Doc->UpdateOverflowPositions();
    EXPECT_TRUE(Text->TextFlags.Has(tfInSelection));
    // With one, its text takes its selection range again.
    Doc->EnableSelection = true;
    Doc->Selection.SetStartElement(SvgById<TElement>(*Doc, QStringLiteral("p")));
    Doc->Selection.SetEndElement(SvgById<TElement>(*Doc, QStringLiteral("p")));
    // The selection stays inside the paragraph, so the svg text lies outside it and has to lose
    // the planted flag.
    Doc->Selection.EndPos = 1;
    Doc->UpdateOverflowPositions();
    EXPECT_FALSE(Text->TextFlags.Has(tfInSelection));
}
