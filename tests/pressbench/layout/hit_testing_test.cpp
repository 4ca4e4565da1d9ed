/*
 * Lays out small HTML snippets and asks which element, line block or list of elements lies at a
 * given point. At builds a document point from an element's own border box, so most expectations
 * don't depend on where the page places that box. Points are written X first, while HitTest,
 * CollectElementsAt and GetNearestLineBlockAt take Y first, and HitTestEx and ElementsFromPoint
 * are called without that swap. Several tests set or clear element flags by hand instead of going
 * through a drag, a resize or a paint.
 */
#include "interactive_html.h"

#include "pressbench/layout/draw_info.h"
#include "pressbench/layout/flow.h"
#include "pressbench/layout/hit_testing.h"
#include "pressbench/layout/line_block.h"
#include "pressbench/layout/text_element.h"

#include <gtest/gtest.h>

namespace {

// The document point at (DX, DY) from the element's border-box corner.
TPointF At(const TElement& E, float DX, float DY)
{
    // BorderRect is relative to the element's real position, so both have to be added to reach
    // document coordinates.
    const TRectF B = E.BorderRect();
    return {E.GetRealLeft() + B.Left + DX, E.GetRealTop() + B.Top + DY};
}

bool Hits(TElement& E, const TPointF& P, bool SelfOnly = true)
{
    // With SelfOnly true the element answers for its own box; with false its descendants may
    // answer too. Y goes before X here, and swapping the two would still compile.
    return E.HitTest(SelfOnly, false, P.Y, P.X);
}

// The ids of the elements CollectElementsAt lists at the document point.
QStringList CollectedIds(THtDocument& Doc, float X, float Y)
{
    const THtNodeListPtr List = THtNodeList::NewQuery();
    Doc.CollectElementsAt(0, false, THtDrawInfo{}, *List.Get(), Y, X);
    QStringList Ids;
    for (int I = 0; I < List->Count(); ++I) {
        const THtNode* N = List->GetNode(I);
        // An element without an id shows up under its tag, which is how body gets into the
        // expected lists below.
        Ids << (N->GetAttribute(u"id").isEmpty() ? N->Tag() : N->GetAttribute(u"id"));
    }
    return Ids;
}

}  // namespace

TEST(HitTesting, BoxesAreHalfOpen)
{
    TInteractiveHtml H(
        QStringLiteral("<div style='padding:7px'><div id=b style='width:100px;height:50px'></div></div>"));
    // The left and top edges belong to the box and the right and bottom edges don't. For 100 by 50
    // px, x = 99.5 is still a hit and x = 100 is not. The wrapper's padding lets the point at -0.5
    // fall on the parent instead of off the page.
    TElement& B = H.E("b");
    const struct
    {
        float DX, DY;
        bool Hit;
    } Cases[] = {{0, 0, true}, {99.5f, 49.5f, true}, {100, 10, false}, {10, 50, false}, {-0.5f, 10, false}};
    for (const auto& C : Cases)
        EXPECT_EQ(Hits(B, At(B, C.DX, C.DY)), C.Hit) << C.DX << ", " << C.DY;
}

TEST(HitTesting, DraggedIsNeverHitAndSizingContainsEveryPoint)
{
    TInteractiveHtml H(QStringLiteral("<div id=b style='width:100px;height:50px'></div>"));
    TElement& B = H.E("b");
    const TPointF Inside = At(B, 10, 10);
    const TPointF Far{1000, 1000};
    ASSERT_TRUE(Hits(B, Inside));
    EXPECT_FALSE(Hits(B, Far));
    // The flag alone decides: the same point was hit just before, and nothing is laid out again in
    // between.
    B.Flags.Include(efDragMoved);
    EXPECT_FALSE(Hits(B, Inside));
    B.Flags.Exclude(efDragMoved);
    // While either sizing flag is set, even a point far outside the 100 by 50 box counts as
    // inside. HitTestEx then answers 2, the value it gives for the content area. Each flag is
    // removed before the next is tried, so each is proved by itself.
    for (const TElementFlag Sizing : {efHSizeTracking, efVSizeTracking}) {
        B.Flags.Include(Sizing);
        EXPECT_TRUE(Hits(B, Far));
        EXPECT_EQ(B.HitTestEx(1000, 1000), 2);
        B.Flags.Exclude(Sizing);
    }
    // Not painted: not hit.
    B.Flags.Exclude(efDrawn);
    EXPECT_FALSE(Hits(B, Inside));
    EXPECT_EQ(B.HitTestEx(int(Inside.X), int(Inside.Y)), 0);
}

TEST(HitTesting, InlineOverThreeLinesIsHitUpToTheEndOfEachLine)
{
    TInteractiveHtml H(
        QStringLiteral("<div style='width:150px'>aaaaaaaaa <span id=s>bbb cccccccccc dddddddddd eee</span></div>"));
    TElement& S = H.E("s");
    // Three lines are needed so that the line after the first is a middle one, filled by the span
    // from its very start. With fewer lines the last case in the table would have no such line to
    // test.
    ASSERT_GE(S.EndLine() - S.StartLine(), 2);
    // The line records belong to the flow of the block that contains the span, not to the span, so
    // they are read through its container.
    const auto* C = dynamic_cast<const TElement*>(S.Container);
    ASSERT_TRUE(C && C->SelfFlow);
    // The right end of the span's blocks on its first line.
    const THtLineBlock* First = S.LineBlocks->GetBlock(0);
    float FirstLeft = First->Left;
    float FirstRight = First->Left;
    // The span runs to the end of the paragraph, so every block that follows on this line is its
    // own. The widest right edge among them is where the hit area of the line has to stop.
    for (const THtLineBlock* B = First; B && B->Line == S.StartLine(); B = B->NextBlock())
        FirstRight = std::max(FirstRight, B->Left + B->LogicalWidth);
    const THtLineInfo& L0 = C->SelfFlow->FLines[std::size_t(S.StartLine())];
    const THtLineInfo& L1 = C->SelfFlow->FLines[std::size_t(S.StartLine() + 1)];
    const float X0 = S.GetRealLeft();
    const float Y0 = S.GetRealTop();
    // Just below each baseline, where the span's line rectangles lie.
    const float Line0 = Y0 + L0.Y + L0.Ascent + 1;
    const float Line1 = Y0 + L1.Y + L1.Ascent + 1;
    const struct
    {
        float X, Y;
        bool Hit;
    } Cases[] = {
        {X0 + FirstLeft + 1, Line0, true},    // on its first word
        {X0 + FirstRight - 1, Line0, true},   // up to the end of the line's blocks
        {X0 + FirstRight + 1, Line0, false},  // blank space after them
        {X0 + FirstLeft - 5, Line0, false},   // the text before the span
        {X0 + 2, Line1, true},                // a middle line from its start
    };
    for (const auto& K : Cases)
        EXPECT_EQ(S.HitTest(true, false, K.Y, K.X), K.Hit) << K.X << ", " << K.Y;
}

TEST(HitTesting, OverflowHiddenClipsHitTestButNotAnAbsoluteDescendant)
{
    // The clip ends at y = 50, while the box "in" is 200 px high and "a" covers y 60 to 80 and x 0
    // to 40. The point (10, 70) is therefore below the clip but inside both of them, and (10, 10)
    // is inside everything except "a".
    TInteractiveHtml H(QStringLiteral(
        "<div id=h style='width:100px;height:50px;overflow:hidden'>"
        "<div id=r style='position:relative'><div id=in style='height:200px'></div>"
        "<div id=a style='position:absolute;left:0;top:60px;width:40px;height:20px'></div></div></div>"));
    TElement& Hidden = H.E("h");
    const TPointF Below = At(Hidden, 10, 70);
    const TPointF Inside = At(Hidden, 10, 10);
    EXPECT_FALSE(Hidden.HitTest(false, false, Below.Y, Below.X)) << "nothing inside the clip is hit below it";
    EXPECT_TRUE(Hidden.HitTest(false, false, Inside.Y, Inside.X));
    EXPECT_TRUE(H.E("in").HitTest(true, false, Below.Y, Below.X)) << "alone the inner box reaches the point";

    const QStringList AtBelow = CollectedIds(*H.Doc, Below.X, Below.Y);
    ASSERT_FALSE(AtBelow.isEmpty());
    EXPECT_EQ(AtBelow.first(), QStringLiteral("a"));
    EXPECT_FALSE(AtBelow.contains(QStringLiteral("h")));
    EXPECT_FALSE(AtBelow.contains(QStringLiteral("in"))) << "clipped in-flow content";
    // Deepest first, each element after its descendants.
    const QStringList AtInside = CollectedIds(*H.Doc, Inside.X, Inside.Y);
    // The size is checked first, and only four entries are compared, which leaves open what is
    // listed after body.
    ASSERT_GE(AtInside.size(), 4);
    EXPECT_EQ(AtInside.mid(0, 4), (QStringList{"in", "r", "h", "body"}));
}

TEST(HitTesting, ChildrenOfARotatedElementAreHitWherePainted)
{
    TInteractiveHtml H(QStringLiteral("<div id=r style='margin:100px;width:100px;height:20px;transform:rotate(90deg)'>"
                                      "<div id=k style='width:100px;height:20px'></div></div>"));
    TElement& R = H.E("r");
    // Rotated about its centre (150, 110): painted over x 140..160, y 60..160.
    const TRectF B = R.BorderRect();
    // The expected points are absolute numbers, so the test stops here if the unrotated box
    // doesn't start at x = 100.
    ASSERT_FLOAT_EQ(R.GetRealLeft() + B.Left, 100);
    const struct
    {
        float X, Y;
        bool Hit;
    } Cases[] = {{150, 70, true}, {150, 150, true}, {110, 70, false}, {190, 150, false}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(std::to_string(C.X) + ", " + std::to_string(C.Y));
        bool ChildHit = false;
        TPointF P{C.X, C.Y};
        // MapPoint changes P in place, undoing the rotation so that the child can be tested in
        // unrotated coordinates. (150, 70) is 40 px above the centre (150, 110) and becomes (110,
        // 110), inside the child. (110, 70) becomes (110, 150), which is below it.
        R.MapPoint(P);
        ChildHit = H.E("k").HitTest(true, false, P.Y, P.X);
        EXPECT_EQ(ChildHit, C.Hit);
        // HitTest on the rotated element gets the unmapped point. The second half of the condition
        // describes its unrotated box, x 100 to 200 and y 100 to 120. None of the four points lies
        // there, so the expected answer comes down to C.Hit.
        EXPECT_EQ(R.HitTest(false, false, C.Y, C.X), C.Hit || (C.X >= 100 && C.X < 200 && C.Y >= 100 && C.Y < 120));
    }
}

TEST(HitTesting, HitTestExAnswersTheBandOfThePoint)
{
    // The wrapper's padding keeps the 10 px margin from collapsing through it. The margin box is
    // 80 by 60, with the content at x 15 to 65 and y 15 to 45. The answer is 1 before the content
    // on either axis, 2 in it, 3 after it and 0 outside the margin box. Edges are half-open: 15
    // gives 2 and 65 already gives 3.
    TInteractiveHtml H(QStringLiteral("<div style='padding:1px'>"
                                      "<div id=b style='margin:10px;padding:5px;width:50px;height:30px'></div></div>"));
    TElement& B = H.E("b");
    // The margin box's corner.
    const float L = B.GetRealLeft() + B.OuterRect.Left;
    const float T = B.GetRealTop() + B.OuterRect.Top;
    const struct
    {
        int DX, DY;
        quint8 Answer;
    } Cases[] = {{20, 20, 2}, {20, 5, 1}, {20, 50, 3}, {5, 20, 1}, {70, 20, 3}, {15, 15, 2}, {65, 20, 3}, {100, 20, 0}};
    for (const auto& C : Cases)
        EXPECT_EQ(B.HitTestEx(int(L) + C.DX, int(T) + C.DY), C.Answer) << C.DX << ", " << C.DY;
}

TEST(HitTesting, NearestLineBlockFindsTheClosestRun)
{
    TInteractiveHtml H(QStringLiteral("<div id=d style='width:300px'>alpha beta gamma</div>"));
    TElement& D = H.E("d");
    const float X0 = D.GetRealLeft() + D.OuterRect.Left;
    const float Y0 = D.GetRealTop() + D.OuterRect.Top;
    const THtLineBlock* Last = nullptr;
    const THtLineBlock* First = nullptr;
    // Space and hidden blocks are skipped so that First and Last are real words.
    for (const THtLineBlock* B = D.SelfFlow->FirstBlock; B; B = B->NextBlock())
        if (B->IsText() && !B->Flags.Has(trfHidden) && !B->Flags.Has(trfSpace)) {
            First = First ? First : B;
            Last = B;
        }
    // If the whole text were one block, the checks below could not tell the first run from the
    // last.
    ASSERT_TRUE(First && Last && First != Last);
    // Below the last line: the last visible block, or further left.
    EXPECT_EQ(D.GetNearestLineBlockAt(Y0 + 200, X0 + 299),
              D.SelfFlow->LastBlock->Flags.Has(trfHidden) ? Last : D.SelfFlow->LastBlock);
    // 200 px below the text the height no longer separates the blocks, so the horizontal position
    // picks the word.
    EXPECT_EQ(D.GetNearestLineBlockAt(Y0 + 200, X0 + First->Left + 1), First);
    // On the line: the block under the point, else the nearest.
    EXPECT_EQ(D.GetNearestLineBlockAt(Y0 + 5, X0 + Last->Left + 1), Last);
    EXPECT_EQ(D.GetNearestLineBlockAt(Y0 + 5, X0 + 290), Last);
}

TEST(HitTesting, TwoColumnFlowFindsTheLineOfTheSecondColumn)
{
    QString Lines;
    for (int I = 0; I < 6; ++I)
        Lines += QStringLiteral("<span>w%1</span><br>").arg(I);
    // Two columns of 100 px without a gap share the six lines, so one height meets a line in each
    // column. X alone decides which: 5 is in the first column and 105 in the second.
    TInteractiveHtml H(QStringLiteral("<div id=d style='width:200px;column-count:2;column-gap:0'>%1</div>").arg(Lines));
    TElement& D = H.E("d");
    const float X0 = D.GetRealLeft() + D.OuterRect.Left;
    const float Y0 = D.GetRealTop() + D.OuterRect.Top;
    const THtLineBlock* Left = D.GetNearestLineBlockAt(Y0 + 5, X0 + 5);
    const THtLineBlock* Right = D.GetNearestLineBlockAt(Y0 + 5, X0 + 105);
    ASSERT_TRUE(Left && Right);
    // A block's Left already includes the offset of its column, so the two blocks fall on either
    // side of 100.
    EXPECT_LT(Left->Left, 100);
    EXPECT_GE(Right->Left, 100);
    EXPECT_NE(Left->E, Right->E);
}

TEST(HitTesting, ElementsFromPointListsTheTopmostFirstOnce)
{
    TInteractiveHtml H(QStringLiteral("<div id=b style='width:100px;height:100px'></div>"
                                      "<div id=z style='position:absolute;left:0;top:0;width:50px;height:50px;"
                                      "z-index:5'></div>"));
    // The point lies in both boxes, and z comes first because its z-index puts it on top. The
    // counts make sure that neither element is listed twice.
    const IHtNodeListPtr List = H.Doc->ElementsFromPoint(10, 10);
    ASSERT_TRUE(List);
    QStringList Ids;
    for (int I = 0; I < List->GetCount(); ++I)
        Ids << List->GetNode(I)->GetAttribute(u"id");
    ASSERT_GE(Ids.size(), 2);
    EXPECT_EQ(Ids.first(), QStringLiteral("z"));
    EXPECT_EQ(Ids.count(QStringLiteral("z")), 1);
    EXPECT_EQ(Ids.count(QStringLiteral("b")), 1);
}

TEST(HitTesting, TextInsideAnInlineTakesItsBlocksFromTheContainersOrigin)
{
    // The blocks of text lie in the containing flow's coordinates, so text
    // inside a shifted inline measures from the container, like the inline.
    TInteractiveHtml H(QStringLiteral("<div id=d style='margin-left:30px;padding-left:5px'>ab "
                                      "<span id=s style='margin-left:40px;padding-left:3px'>cd</span></div>"));
    TElement& D = H.E("d");
    TElement& S = H.E("s");
    TTextElement* Text = nullptr;
    for (int I = 0; I < S.Count() && !Text; ++I)
        Text = dynamic_cast<TTextElement*>(S.ChildElement(I));
    ASSERT_TRUE(Text && Text->LineBlocks && Text->LineBlocks->Count() > 0);
    // This is the left content edge of the container: its margin box plus the distance from there
    // to its content.
    const float Origin = D.GetRealLeft() + D.OuterRect.Left + D.LeftDelta();
    EXPECT_FLOAT_EQ(Text->GetRealLeft(), Origin);
    // The span reports the same origin as its text. Its own 40 px margin and 3 px padding are
    // found in the Left of the block, so adding them to the origin as well would count them twice.
    EXPECT_FLOAT_EQ(S.GetRealLeft(), Origin);
    const THtLineBlock* B = Text->LineBlocks->GetBlock(0);
    EXPECT_GT(B->Left, 40) << "the block itself carries the inline's shift";
    const float X = Text->GetRealLeft() + B->Left + B->LogicalWidth / 2;
    // Low in the block, where the inline's line rectangle lies too.
    const float Y = Text->GetRealTop() + B->Top + B->LogicalHeight - 2;
    EXPECT_TRUE(Text->Flags.Has(efDrawn)) << "the line painter marks the text it draws";
    EXPECT_TRUE(Text->ContainsPoint(X, Y, Text->GetRealLeft(), Text->GetRealTop(), false));
    EXPECT_TRUE(Text->ContainsPoint(X, Text->GetRealTop() + B->Top + 2, Text->GetRealLeft(), Text->GetRealTop(), false))
        << "high in the block too";
    // 43 is the span's margin plus padding, 40 + 3. If the shift were applied twice, the text
    // would seem to lie here.
    EXPECT_FALSE(Text->ContainsPoint(X + 43, Y, Text->GetRealLeft(), Text->GetRealTop(), false))
        << "not offset a second time";
    EXPECT_TRUE(S.HitTest(true, false, Y, X));
}
