/*
 * Checks where elements report their boxes, lines and origins. Most tests parse a tiny document,
 * write layout values such as OuterRect, VDelta or page sizes into it by hand, and then query an
 * element, so the expected figures follow from the numbers set in the test. TTwoLineSpan does the
 * same for inline text by building the lines and their linked blocks itself. Scroll, drag and page
 * state lives on the document and is consulted on each query, which lets a test change it between
 * two expectations.
 */
#include "pressbench/canvas/gdiplus/canvas_gp.h"
#include "pressbench/layout/draw_info.h"
#include "pressbench/layout/flow.h"
#include "pressbench/layout/line_block.h"
#include "style_test_document.h"

#include <gtest/gtest.h>

namespace {

// The block is created through the element's own LineBlocks, and the tests never free it. Line is
// an index into the flow's FLines, so that line should exist first. Top is not set here; a block
// below the first line needs it set by the caller.
THtLineBlock* NewBlock(TElement& E, int Line, float X, float Width, THtTextRunFlags Flags = {trfText})
{
    THtLineBlock* B = E.LineBlocks->CreateBlock(&E);
    B->Line = Line;
    B->Left = X;
    B->LogicalWidth = Width;
    B->LogicalHeight = 18;
    B->Flags = Flags;
    return B;
}

// Links the blocks in the order given. The last block's successor is left untouched, and a list of
// one or none links nothing.
void Chain(std::initializer_list<THtLineBlock*> Blocks)
{
    THtLineBlock* Previous = nullptr;
    for (THtLineBlock* B : Blocks) {
        if (Previous)
            Previous->SetNextBlock(B);
        Previous = B;
    }
}

// A paragraph #p holding a span #s whose text runs over two lines.
struct TTwoLineSpan
{
    explicit TTwoLineSpan(const QString& PCss = {})
        : Doc(StyledDocument({}, QStringLiteral("<p id='p' style='%1'><span id='s'>ab cd</span></p>").arg(PCss))),
          P(ById(*Doc, QStringLiteral("p"))), S(ById(*Doc, QStringLiteral("s")))
    {
        // Both lines are made before any block names them. The second starts 20 down and 12 in,
        // unlike the first line's blocks at 50, so a mix-up of the two shows in the numbers.
        TFlow* F = P.EnsureSelfFlow();
        F->FLines.resize(2);
        F->FLines[0] = {};
        F->FLines[1].Y = 20;
        F->FLines[1].LeftOffset = 12;
        // The words belong to the text node inside the span, while the zero-width start and end
        // markers belong to the span itself.
        TElement* Text = S.ChildElement(0);
        Start = NewBlock(S, 0, 50, 0, {trfInlineStart});
        Word1 = NewBlock(*Text, 0, 50, 20);
        // Starts where the first word ends, 50 + 20 = 70, and reaches to 75. The tests on trailing
        // space rely on these two edges.
        Space = NewBlock(*Text, 0, 70, 5, {trfText, trfSpace, trfBlank});
        Word2 = NewBlock(*Text, 1, 12, 20);
        Word2->Top = F->FLines[1].Y;
        End = NewBlock(S, 1, 32, 0, {trfInlineEnd});
        Chain({Start, Word1, Space, Word2, End});
    }
    // Declared ahead of P and S because members are initialised in declaration order and both
    // references are looked up in this document, which also has to outlive them.
    std::unique_ptr<THtDocument> Doc;
    TElement& P;
    TElement& S;
    THtLineBlock* Start = nullptr;
    THtLineBlock* Word1 = nullptr;
    THtLineBlock* Space = nullptr;
    THtLineBlock* Word2 = nullptr;
    THtLineBlock* End = nullptr;
};

}  // namespace

TEST(ElementGeometry, AbsoluteBoxWithAutoOffsetsStartsAtItsStaticAncestor)
{
    // The inline-flex container is no block-like ancestor: the static
    // position comes from the block around it.
    auto Doc = StyledDocument({}, QStringLiteral("<div id='s' style='margin-left:20px'><span id='c' "
                                                 "style='display:inline-flex'><div id='a' style='position:absolute'>"
                                                 "x</div></span></div>"));
    TElement& S = ById(*Doc, QStringLiteral("s"));
    TElement& C = ById(*Doc, QStringLiteral("c"));
    TElement& A = ById(*Doc, QStringLiteral("a"));
    ASSERT_EQ(A.Container, &C);
    // The two boxes get different offsets on purpose: had the inline-flex container been used, its
    // 100 and 10 would appear in the results. The expected 20 is the left margin of #s, and 50 is
    // the top of its rectangle.
    S.OuterRect = {0, 50, 300, 100};
    C.OuterRect = {100, 10, 200, 30};
    EXPECT_FLOAT_EQ(A.GetRealLeft(), S.GetRealLeft() + 20);
    EXPECT_FLOAT_EQ(A.GetRealTop(), S.GetRealTop() + 50);
    // With an offset and no positioned ancestor the viewport is the origin.
    A.AddCSS(QStringLiteral("left:0;top:0"), false, 0);
    Doc->RecalcStyles();
    EXPECT_FLOAT_EQ(A.GetRealLeft(), 0);
    EXPECT_FLOAT_EQ(A.GetRealTop(), 0);
    // A positioned ancestor's padding box is the origin, not the container's.
    S.AddCSS(QStringLiteral("position:relative"), false, 0);
    Doc->RecalcStyles();
    S.OuterRect = {0, 50, 300, 100};
    C.OuterRect = {100, 10, 200, 30};
    EXPECT_FLOAT_EQ(A.GetRealLeft(), S.GetRealLeft() + 20);
    EXPECT_FLOAT_EQ(A.GetRealTop(), S.GetRealTop() + 50 + S.VDelta);
}

TEST(ElementGeometry, FixedBoxStaysPutWhenTheDocumentScrolls)
{
    auto Doc = StyledDocument({}, QStringLiteral("<div id='f' style='position:fixed'>x</div>"));
    // The offsets are negative for a scrolled document, so a fixed box has to report their
    // negation, 15 and 300, to stay in place on screen.
    Doc->FDocOffsetX = -15;
    Doc->FDocOffsetY = -300;
    TElement& F = ById(*Doc, QStringLiteral("f"));
    EXPECT_FLOAT_EQ(F.GetRealLeft(), 15);
    EXPECT_FLOAT_EQ(F.GetRealTop(), 300);
    EXPECT_FLOAT_EQ(F.GetSurfaceTop(), 300);
}

TEST(ElementGeometry, DraggedBoxFollowsTheDragUntilItEnds)
{
    auto Doc = StyledDocument({}, QStringLiteral("<div id='r' style='position:relative'>x</div>"));
    TElement& R = ById(*Doc, QStringLiteral("r"));
    const float X = R.GetRealLeft();
    const float Y = R.GetRealTop();
    Doc->DragX = 7;
    Doc->DragY = 9;
    R.Flags.Include(efDrag);
    R.Flags.Include(efDragMoved);
    EXPECT_FLOAT_EQ(R.GetRealLeft(), X + 7);
    EXPECT_FLOAT_EQ(R.GetRealTop(), Y + 9);
    // DragX and DragY still hold 7 and 9, and efDrag is still set. Without efDragMoved the box
    // must nevertheless report its old position.
    R.Flags.Exclude(efDragMoved);
    EXPECT_FLOAT_EQ(R.GetRealLeft(), X);
}

TEST(ElementGeometry, RunningBoxesUseTheirMarginBands)
{
    auto Doc = StyledDocument({}, QStringLiteral("<div id='h' style='position:running(heading)'>x</div>"
                                                 "<div id='f' style='position:running(footer)'>y</div>"));
    Doc->Paged = true;
    Doc->PageHeightPixels = 1000;
    Doc->PageMargins = {50, 40, 60, 40};
    // Positions count from inside the margins. The heading band therefore starts 50 above the
    // origin, and the footer band starts where the content ends, at 1000 - 60 - 50 = 890.
    EXPECT_FLOAT_EQ(ById(*Doc, QStringLiteral("h")).GetSurfaceTop(), -50);
    EXPECT_FLOAT_EQ(ById(*Doc, QStringLiteral("f")).GetSurfaceTop(), 1000 - 60 - 50);
    EXPECT_FLOAT_EQ(ById(*Doc, QStringLiteral("f")).GetSurfaceLeft(), -40);
}

TEST(ElementGeometry, SecondLineStartsAtTheLineLimit)
{
    TTwoLineSpan L;
    const TRectF First = L.S.Rects(0);
    EXPECT_FLOAT_EQ(First.Left, 50);
    // The trailing space of the first line is not part of the box.
    EXPECT_FLOAT_EQ(First.Right, 70);
    const TRectF Second = L.S.Rects(1);
    EXPECT_FLOAT_EQ(Second.Left, 12);
    EXPECT_FLOAT_EQ(Second.Right, 32);
    EXPECT_FLOAT_EQ(Second.Top, 20);
}

TEST(ElementGeometry, PreWrapSpaceHangsAtTheLineEnd)
{
    TTwoLineSpan L(QStringLiteral("white-space:pre-wrap"));
    float Hang = 0;
    // The space is 5 wide and is reported through Hang whichever flag is passed. With true it is
    // also part of the box, whose right edge moves from 70 to 75.
    const TRectF R = L.S.RectsEx(0, true, Hang);
    EXPECT_FLOAT_EQ(Hang, 5);
    EXPECT_FLOAT_EQ(R.Right, 75);
    L.S.RectsEx(0, false, Hang);
    EXPECT_FLOAT_EQ(Hang, 5);
    TTwoLineSpan Normal;
    // Hang still holds 5 from the call before, so a result of 0 shows that it is written even when
    // no space hangs.
    Normal.S.RectsEx(0, true, Hang);
    EXPECT_FLOAT_EQ(Hang, 0);
}

TEST(ElementGeometry, BlocksReportTheirBorderBox)
{
    auto Doc = StyledDocument({}, QStringLiteral("<div id='d' style='margin:5px;border:2px solid'>x</div>"));
    TElement& D = ById(*Doc, QStringLiteral("d"));
    D.MarginLeft = D.MarginRight = D.MarginTop = D.MarginBottom = 5;
    D.OuterRect = {0, 0, 100, 50};
    // The margins are taken off the outer rectangle, giving 5 to 95. The 2px border stays inside
    // the reported box.
    const TRectF R = D.Rects(0);
    EXPECT_FLOAT_EQ(R.Left, 5);
    EXPECT_FLOAT_EQ(R.Right, 95);
}

TEST(ElementGeometry, SingularTransformLeavesPointsAlone)
{
    auto Doc = StyledDocument({}, QStringLiteral("<div id='d'>x</div>"));
    TElement& D = ById(*Doc, QStringLiteral("d"));
    TPointF P{10, 20};
    D.MapPoint(P);
    EXPECT_FLOAT_EQ(P.X, 10);
    // Scaling by zero has no inverse, and MapPoint works with the inverse: further down, a scale
    // of 2 turns 10 into 5. The point must then come back unchanged.
    D.M.Scale(0, 0);
    D.MapPoint(P);
    EXPECT_FLOAT_EQ(P.X, 10);
    EXPECT_FLOAT_EQ(P.Y, 20);
    // Needed before the next scale, since multiplying the zero matrix by 2 would leave it zero.
    D.M.Reset();
    D.M.Scale(2, 2);
    D.MapPoint(P);
    EXPECT_FLOAT_EQ(P.X, 5);
    EXPECT_FLOAT_EQ(P.Y, 10);
}

TEST(ElementGeometry, LocalToDocumentAddsTheBoxOffsets)
{
    auto Doc = StyledDocument({}, QStringLiteral("<div id='d' style='padding:3px'>x</div>"));
    TElement& D = ById(*Doc, QStringLiteral("d"));
    D.OuterRect = {10, 20, 100, 100};
    D.VDelta = 4;
    float X = 1;
    float Y = 2;
    // Both coordinates are changed in place: X becomes 1 + 10 + 3 = 14 and Y becomes 2 + 20 + 3 +
    // 4 = 29. VDelta counts only vertically.
    D.LocalToDocument(X, Y);
    EXPECT_FLOAT_EQ(X, 1 + 10 + 3);
    EXPECT_FLOAT_EQ(Y, 2 + 20 + 3 + 4);
}

TEST(ElementGeometry, ControlClientPosition)
{
    auto Doc = StyledDocument({}, QStringLiteral("<div id='d' style='padding:3px'>x</div>"));
    TElement& D = ById(*Doc, QStringLiteral("d"));
    D.OuterRect = {10.4f, 20, 100, 100};
    Doc->FDocOffsetY = -5;
    // Rounding happens once, on the finished sum. The fraction in 10.4 makes sure there is
    // something to round, and the top also includes the scroll offset of -5.
    const float Left = D.GetRealLeft() + 10.4f + 3;
    EXPECT_EQ(D.ControlClientLeft(), int(std::lround(Left)));
    EXPECT_EQ(D.ControlClientTop(), int(std::lround(D.GetRealTop() - 5 + 23)));
}

TEST(ElementGeometry, ContainingBlockOffsets)
{
    auto Doc = StyledDocument({}, QStringLiteral("<div id='r' style='position:relative'><div id='a' "
                                                 "style='position:absolute;left:5px'>x</div><div id='s' "
                                                 "style='position:absolute'>y</div></div><div id='f' "
                                                 "style='position:fixed'>z</div>"));
    Doc->FDocOffsetX = -15;
    Doc->FDocOffsetY = -300;
    THtDrawInfo DI;
    DI.CX = 1;
    DI.CY = 2;
    DI.ACX = 30;
    DI.ACY = 40;
    // ContainingBlockRect changes the record passed to it, so each case works on its own copy of
    // the starting values.
    THtDrawInfo A = DI;
    ById(*Doc, QStringLiteral("a")).ContainingBlockRect(A);
    // The two axes are decided separately: left is given, so 30 is taken over from ACX, while top
    // is auto and the value 2 stays.
    EXPECT_FLOAT_EQ(A.CX, 30);
    EXPECT_FLOAT_EQ(A.CY, 2);
    THtDrawInfo S = DI;
    ById(*Doc, QStringLiteral("s")).ContainingBlockRect(S);
    EXPECT_FLOAT_EQ(S.CX, 1);
    THtDrawInfo F = DI;
    ById(*Doc, QStringLiteral("f")).ContainingBlockRect(F);
    EXPECT_FLOAT_EQ(F.CX, 15);
    EXPECT_FLOAT_EQ(F.CY, 300);
    // A positioned element starts the origin of its absolute descendants.
    TElement& R = ById(*Doc, QStringLiteral("r"));
    R.OuterRect = {7, 9, 100, 100};
    THtDrawInfo P = DI;
    R.ContainingBlockRect(P);
    // The element's own rectangle is added to the incoming 1 and 2, giving 8 and 11. The earlier
    // ACX and ACY of 30 and 40 are replaced, not added to.
    EXPECT_FLOAT_EQ(P.ACX, 1 + 7);
    EXPECT_FLOAT_EQ(P.ACY, 2 + 9);
}

TEST(ElementGeometry, TallRunningFooterGrowsUpwards)
{
    auto Doc = StyledDocument({}, QStringLiteral("<div id='f' style='position:running(footer)'>x</div>"));
    Doc->Paged = true;
    Doc->PageHeightPixels = 1000;
    Doc->PageMargins = {50, 40, 60, 40};
    TElement& F = ById(*Doc, QStringLiteral("f"));
    F.OuterRect = {0, 0, 100, 80};
    THtDrawInfo DI;
    F.ContainingBlockRect(DI);
    EXPECT_FLOAT_EQ(DI.CX, -40);
    // The footer is 80 high but the bottom margin only 60, so it starts 20 above its usual 890, at
    // 870.
    EXPECT_FLOAT_EQ(DI.CY, 1000 - 60 - 50 - 20);
    Doc->HFRunawayFooter = true;
    Doc->FootnoteAreaHeight = 10;
    // Cleared because the previous call wrote its result into the same record.
    DI = {};
    F.ContainingBlockRect(DI);
    // The footnote height of 10 moves the starting point down to 900, and the footer then rises by
    // 80 - 50 = 30, which ends at 870 again.
    EXPECT_FLOAT_EQ(DI.CY, 1000 - 60 - 50 + 10 - (80 - 50));
}

TEST(ElementGeometry, JointMatrixComesFromTheNearestAncestor)
{
    auto Doc = StyledDocument({}, QStringLiteral("<div id='o'><div id='i'>x</div></div>"));
    TElement& O = ById(*Doc, QStringLiteral("o"));
    TElement& I = ById(*Doc, QStringLiteral("i"));
    // No ancestor has a joint matrix yet, so the element must still end up with one, the identity,
    // and not with a null pointer.
    I.InheritJointMatrix();
    ASSERT_TRUE(I.MJoint);
    EXPECT_TRUE(I.MJoint->IsIdentity());
    O.MJoint = std::make_unique<THtCustomMatrix>(2, 0, 0, 2, 0, 0);
    // A second call has to replace the identity from the first one; doubling the point's 3 to 6
    // proves that the parent's matrix took its place.
    I.InheritJointMatrix();
    EXPECT_FLOAT_EQ(I.MJoint->TransformPoint(TPointF{3, 4}).X, 6);
}

TEST(ElementGeometry, TagIndexCountsTaggedElementsInOrder)
{
    auto Doc = StyledDocument({}, QStringLiteral("<p id='p'>a<b id='b'>x</b></p><i id='i'>y</i>"));
    const int P = ById(*Doc, QStringLiteral("p")).AbsoluteTagIndex();
    EXPECT_GT(P, 0);
    // The text "a" stands between the two start tags but takes no number. Nested elements are
    // counted before the following sibling, so the order is p, b, i.
    EXPECT_EQ(ById(*Doc, QStringLiteral("b")).AbsoluteTagIndex(), P + 1);
    EXPECT_EQ(ById(*Doc, QStringLiteral("i")).AbsoluteTagIndex(), P + 2);
}

TEST(ElementGeometry, BandVisibility)
{
    // This document is constructed directly with a canvas class instead of through StyledDocument,
    // so the units are started here first.
    StartStyleUnits();
    auto Doc = std::make_unique<THtDocument>(THtCanvasGP::StaticClass());
    Doc->Parse(QStringLiteral("<div id='d'>x</div><div id='s' style='box-shadow:0 0 0 black'>y</div>"));
    Doc->Surface->Scene.ClipRect = {0, 0, 800, 1000};
    TElement& D = ById(*Doc, QStringLiteral("d"));
    D.OuterRect = {0, 0, 100, 50};
    EXPECT_TRUE(D.VisibleInBand(0, 0));
    // The clip ends at 1000, so a box 50 high that is moved down by 1200 lies below it. The body
    // counts as visible even at 5000.
    EXPECT_FALSE(D.VisibleInBand(0, 1200));
    EXPECT_TRUE(Doc->BodyElement->VisibleInBand(0, 5000));
    // Far below, but horizontally in view.
    EXPECT_FALSE(D.OutsideViewHorizontally(0, 5000));
    // Moved right by 2000, the box lies beyond the clip's right edge at 800.
    EXPECT_TRUE(D.OutsideViewHorizontally(2000, 0));
}

TEST(ElementGeometry, TransformOriginOnTheBorderBox)
{
    auto Doc = StyledDocument({}, QStringLiteral("<div id='d'>x</div>"));
    TElement& D = ById(*Doc, QStringLiteral("d"));
    D.OuterRect = {10, 20, 110, 70};
    TTransform T;
    T.OriginX.Flags = {mfNotAuto, mfCenter};
    T.OriginY.Flags = {mfNotAuto, mfBottom};
    float OX = 0;
    float OY = 0;
    D.GetTransformOrigin(OX, OY, T, 1, 2);
    // The centre of 10 to 110 is 60 and the bottom edge is 70; the last two arguments, 1 and 2,
    // are added on top.
    EXPECT_FLOAT_EQ(OX, 60 + 1);
    EXPECT_FLOAT_EQ(OY, 70 + 2);
    // Drops the keyword flags set above so that the parsed values stand alone.
    T.OriginX = {};
    T.OriginY = {};
    T.OriginX.Parse(u"25%");
    T.OriginY.Parse(u"5px");
    D.GetTransformOrigin(OX, OY, T, 0, 0);
    // 25% of the width 100 is added to the left edge, 10 + 25 = 35, and 5px to the top edge, 20 +
    // 5 = 25.
    EXPECT_FLOAT_EQ(OX, 35);
    EXPECT_FLOAT_EQ(OY, 25);
    EXPECT_EQ(D.AbsoluteLinePosition(), 0);
}

TEST(ElementGeometry, ViewportBasesFollowThePageArea)
{
    auto Doc = StyledDocument({}, QStringLiteral("<div id='f' style='position:fixed;width:50%;height:50%'>x</div>"
                                                 "<div id='s'>y</div>"));
    Doc->PageWidthPixels = 800;
    Doc->PageHeightPixels = 1000;
    Doc->PageAreaRect = {0, 0, 600, 900};
    Doc->PageAreaWidth = 600;
    Doc->PageAreaHeight = 900;
    TElement& F = ById(*Doc, QStringLiteral("f"));
    TElement& S = ById(*Doc, QStringLiteral("s"));
    // These functions return pointers to fields of the document, so comparing addresses tells
    // which measure was chosen even where two hold equal values.
    EXPECT_EQ(F.ViewportWidthRef(), &Doc->PageWidthPixels);
    // Continuous: the page height, and fixed boxes measure nothing special.
    EXPECT_EQ(F.ViewportHeightRef(), &Doc->PageHeightPixels);
    EXPECT_EQ(F.PageFixedSizeRef(true), nullptr);
    EXPECT_FLOAT_EQ(F.GetViewportSize()->Height, 1000);

    Doc->Paged = true;
    // With paging on, the fixed box switches to the page area, while the ordinary #s keeps the
    // full page height.
    EXPECT_EQ(F.ViewportHeightRef(), &Doc->PageAreaHeight);
    EXPECT_EQ(S.ViewportHeightRef(), &Doc->PageHeightPixels);
    EXPECT_EQ(F.PageFixedSizeRef(true), &Doc->PageAreaHeight);
    EXPECT_EQ(F.PageFixedSizeRef(false), &Doc->PageAreaWidth);
    EXPECT_EQ(S.PageFixedSizeRef(false), nullptr);
    EXPECT_FLOAT_EQ(F.GetPageAreaSize()->Height, 900);
    TMeasure W;
    F.Style()->Width(W);
    // 50% of the 600 wide page area gives 300; the page width of 800 would have given 400.
    EXPECT_FLOAT_EQ(W.GetValue(), 300);  // half the page area's width
    TMeasure H;
    F.Style()->Height(H);
    EXPECT_FLOAT_EQ(H.GetValue(), 450);
    // A sheet-fixed box opts out of the page area.
    F.SetAttribute(QStringLiteral("data-dud-sheet-fixed"), QStringLiteral("1"));
    EXPECT_EQ(F.PageFixedSizeRef(true), nullptr);
    EXPECT_EQ(F.ViewportHeightRef(), &Doc->PageHeightPixels);
}
