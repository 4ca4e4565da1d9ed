/*
 * Checks the shapes, colours and pixels that DrawBorder produces for the border styles, for column
 * rules and for page break markers. TBorderDoc places a styled box, copies the border widths from
 * its style and paints onto a call log that also holds real pixels. The tests therefore look at
 * two things: the logged calls tell which way of drawing was chosen, and single pixels tell
 * whether the result covers the right places. The last tests cover inline boxes over several
 * lines, rounded corners with mixed colours, and boxes with non-finite numbers.
 */
#include "call_log_canvas.h"
#include "pressbench/layout/draw_info.h"
#include "pressbench/layout/flow.h"
#include "pressbench/layout/line_block.h"
#include "pressbench/layout/paint/border_paint.h"
#include "style_test_document.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// #d is a box at (10, 10) of W x H whose border widths are those of its
// style, painted onto a call log of 200 x 200 pixels.
struct TBorderDoc
{
    // D is a reference into Doc and is initialised from it, so Doc must stay declared before D.
    explicit TBorderDoc(const QString& DStyle, float W = 100, float H = 50,
                        const std::function<void(THtDocument&)>& Setup = {})
        : Doc(StyledDocument({}, QStringLiteral("<div id='d' style='%1'>x</div>").arg(DStyle), Setup)),
          D(ById(*Doc, QStringLiteral("d")))
    {
        auto Canvas = std::make_unique<TCallLogCanvas>(200, 200);
        // Valid as long as Doc keeps this canvas as its Surface.
        Log = Canvas.get();
        Doc->Surface = std::move(Canvas);
        D.OuterRect = {10, 10, 10 + W, 10 + H};
        TElementStyle& S = *D.Style();
        // DrawBorder works from these fields of the element, not from the style's widths alone, so
        // they are filled here in place of a layout.
        D.BorderTop = S.BorderTopWidthPx();
        D.BorderRight = S.BorderRightWidthPx();
        D.BorderBottom = S.BorderBottomWidthPx();
        D.BorderLeft = S.BorderLeftWidthPx();
        S.CalculatedOpacity = 1;  // as the paint entry leaves it
    }
    void Draw()
    {
        // Lets a test draw again after changing a setting and see only the calls of the latest
        // pass.
        Log->Calls.clear();
        D.DrawBorder(THtDrawInfo{});
    }
    std::vector<TCanvasCall> Named(const char* Name) const { return Log->Named(QString::fromLatin1(Name)); }

    std::unique_ptr<THtDocument> Doc;
    TElement& D;
    TCallLogCanvas* Log = nullptr;
};

// Keeps the order of the calls, so one comparison checks the number of fills, their colours and
// their sequence.
std::vector<quint32> Colors(const std::vector<TCanvasCall>& Calls)
{
    std::vector<quint32> R;
    for (const TCanvasCall& C : Calls)
        R.push_back(C.Color);
    return R;
}

}  // namespace

TEST(BorderPaint, ShadesOfThreeDColours)
{
    struct TCase
    {
        quint32 Color;
        quint32 Dark;
        quint32 Light;
    };
    // For the mid grey the shades lie 0x54 apart: 0x80 gives 0x2C and 0xD4. White cannot get
    // lighter and stays 0xFF. At 0x20 the colour counts as dark and both shades are lighter than
    // it: 0x20 + 0x54 = 0x74 and 0x20 + 0xA8 = 0xC8. At 0x24 the usual rule holds again, and the
    // dark shade stops at 0.
    for (const TCase& C : {TCase{0xFF000000, 0xFF545454, 0xFFA8A8A8}, TCase{0xFFFFFFFF, 0xFFABABAB, 0xFFFFFFFF},
                           TCase{0xFF808080, 0xFF2C2C2C, 0xFFD4D4D4},
                           // Just at and just above the darkness threshold.
                           TCase{0xFF202020, 0xFF747474, 0xFFC8C8C8}, TCase{0xFF242424, 0xFF000000, 0xFF787878},
                           // Alpha is kept.
                           TCase{0x80FF0000, 0x80AB0000, 0x80FF0000}}) {
        EXPECT_EQ(BorderShade(C.Color, true), C.Dark) << std::hex << C.Color;
        EXPECT_EQ(BorderShade(C.Color, false), C.Light) << std::hex << C.Color;
    }
}

TEST(BorderPaint, UniformThinBorderIsOneRectangle)
{
    TBorderDoc B(QStringLiteral("border:1px solid #ff0000"));
    B.Draw();
    const auto Rects = B.Named("DrawRectangle");
    ASSERT_EQ(Rects.size(), 1u);
    // The arguments are x, y, width and height, not the right and bottom edges.
    EXPECT_EQ(Rects[0].Args, (std::vector<float>{10, 10, 100, 50}));
    EXPECT_EQ(Rects[0].Color, 0xFFFF0000u);
    EXPECT_FLOAT_EQ(Rects[0].Width, 1);
    EXPECT_TRUE(B.Named("FillPath").empty());
    EXPECT_TRUE(B.Named("DrawLine").empty());
    EXPECT_EQ(B.Log->Pixel(10, 30), qRgb(255, 0, 0));
    EXPECT_EQ(B.Log->Pixel(60, 10), qRgb(255, 0, 0));
    EXPECT_EQ(B.Log->Pixel(60, 30), qRgb(255, 255, 255));
}

TEST(BorderPaint, UniformDoubleIsTwoFramesWithAGap)
{
    TBorderDoc B(QStringLiteral("border:3px double #0000ff"));
    B.Draw();
    const auto Fills = B.Named("FillRectangle");
    // Two frames of four bands each. Of the 3 px one goes to the outer frame, one to the gap and
    // one to the inner frame, which starts at 10 + 2 = 12 and is 100 - 2 * 2 = 96 wide. Index 4 is
    // the first band of the inner frame.
    ASSERT_EQ(Fills.size(), 8u);
    EXPECT_EQ(Fills[0].Args, (std::vector<float>{10, 10, 100, 1}));
    EXPECT_EQ(Fills[4].Args, (std::vector<float>{12, 12, 96, 1}));
    EXPECT_EQ(B.Log->Pixel(10, 30), qRgb(0, 0, 255));
    EXPECT_EQ(B.Log->Pixel(11, 30), qRgb(255, 255, 255));
    EXPECT_EQ(B.Log->Pixel(12, 30), qRgb(0, 0, 255));
    EXPECT_EQ(B.Log->Pixel(13, 30), qRgb(255, 255, 255));
}

TEST(BorderPaint, RadiusOfHalfTheBoxDrawsAnEllipse)
{
    // A radius of 30 is half of the 60 px side, so no straight edge is left and an ellipse is
    // drawn. With 10 the sides keep straight parts and the box stays a rounded rectangle.
    TBorderDoc Round(QStringLiteral("border:2px solid black;border-radius:30px"), 60, 60);
    Round.Draw();
    ASSERT_EQ(Round.Named("DrawEllipse").size(), 1u);
    EXPECT_EQ(Round.Named("DrawEllipse")[0].Args, (std::vector<float>{10, 10, 60, 60}));
    TBorderDoc Smaller(QStringLiteral("border:2px solid black;border-radius:10px"), 60, 60);
    Smaller.Draw();
    ASSERT_EQ(Smaller.Named("RoundRect").size(), 1u);
    EXPECT_FLOAT_EQ(Smaller.Named("RoundRect")[0].Args[4], 10);
    EXPECT_TRUE(Smaller.Named("DrawEllipse").empty());
}

TEST(BorderPaint, GrooveBandsTakeInsetThenOutsetColours)
{
    const quint32 Grey = 0xFF808080;
    TBorderDoc B(QStringLiteral("border:4px groove #808080"));
    B.Draw();
    const quint32 Dark = BorderShade(Grey, true);
    const quint32 Light = BorderShade(Grey, false);
    // Outer ring: top-left dark, bottom-right light; inner ring reversed.
    EXPECT_EQ(Colors(B.Named("FillPath")), (std::vector<quint32>{Dark, Light, Light, Dark}));
    EXPECT_EQ(B.Log->Pixel(10, 30), QRgb(Dark));
    EXPECT_EQ(B.Log->Pixel(11, 30), QRgb(Dark));
    EXPECT_EQ(B.Log->Pixel(12, 30), QRgb(Light));
    EXPECT_EQ(B.Log->Pixel(13, 30), QRgb(Light));
    // The right border covers the columns 106 to 109, two for each ring: 109 is in the outer ring
    // and 106 in the inner one.
    EXPECT_EQ(B.Log->Pixel(109, 30), QRgb(Light));
    EXPECT_EQ(B.Log->Pixel(106, 30), QRgb(Dark));
}

TEST(BorderPaint, ThinBlackInsetFillsFourBands)
{
    TBorderDoc B(QStringLiteral("border:1px inset black"));
    B.Draw();
    const auto Fills = B.Named("FillRectangle");
    // Black is below the darkness threshold, so even its dark shade is a visible grey, 0x54. The
    // top and left bands come first, then the bottom and right ones in the light shade.
    EXPECT_EQ(Colors(Fills), (std::vector<quint32>{0xFF545454, 0xFF545454, 0xFFA8A8A8, 0xFFA8A8A8}));
    EXPECT_EQ(B.Log->Pixel(60, 10), qRgb(0x54, 0x54, 0x54));
    EXPECT_EQ(B.Log->Pixel(60, 59), qRgb(0xA8, 0xA8, 0xA8));
}

TEST(BorderPaint, CollapsedTableTurnsInsetIntoRidge)
{
    const quint32 Grey = 0xFF808080;
    TBorderDoc Table(QStringLiteral("border-collapse:collapse;border:4px inset #808080"));
    // Only table classes keep a table display; the border reads the display.
    Table.D.Style()->FDisplay = dsTable;
    Table.Draw();
    // Ridge: the outer ring takes the outset colours, top-left light.
    const auto Fills = Table.Named("FillPath");
    ASSERT_EQ(Fills.size(), 4u);
    EXPECT_EQ(Fills[0].Color, BorderShade(Grey, false));
    TBorderDoc Block(QStringLiteral("border-collapse:collapse;border:4px inset #808080"));
    Block.Draw();
    ASSERT_FALSE(Block.Named("FillPath").empty());
    // The same style on a block keeps the inset look, dark at the top left: border-collapse alone
    // changes nothing without the table display.
    EXPECT_EQ(Block.Named("FillPath")[0].Color, BorderShade(Grey, true));
}

TEST(BorderPaint, LoneSideHasFlatCaps)
{
    TBorderDoc Alone(QStringLiteral("border-top:2px dashed red"));
    Alone.Draw();
    ASSERT_EQ(Alone.Named("DrawLine").size(), 1u);
    EXPECT_EQ(Alone.Named("DrawLine")[0].Cap, lcFlat);
    EXPECT_EQ(Alone.Named("DrawLine")[0].Style, hpsDash);
    TBorderDoc WithNeighbour(QStringLiteral("border-top:2px dashed red;border-left:1px solid red"));
    WithNeighbour.Draw();
    const auto Lines = WithNeighbour.Named("DrawLine");
    ASSERT_EQ(Lines.size(), 2u);
    // Square caps reach past the ends of the line by half its width, into the corner shared with
    // the left border. A side without neighbours has no corner to fill and ends flat.
    EXPECT_EQ(Lines[0].Cap, lcSquare);
}

TEST(BorderPaint, DottedSideBetweenBordersIsACentreLine)
{
    TBorderDoc B(QStringLiteral("border:1px solid blue;border-top:3px dotted red"));
    B.Draw();
    const auto Lines = B.Named("DrawLine");
    ASSERT_EQ(Lines.size(), 4u);
    EXPECT_EQ(Lines[0].Style, hpsDot);
    EXPECT_FLOAT_EQ(Lines[0].Width, 3);
    EXPECT_EQ(Lines[0].Color, 0xFFFF0000u);
    // The line runs along the middle of the band: y is 10 + 3 / 2 = 11.5. Its ends lie in the
    // middle of the 1 px side borders, at 10.5 and 109.5.
    EXPECT_EQ(Lines[0].Args, (std::vector<float>{10.5f, 11.5f, 109.5f, 11.5f}));
    EXPECT_TRUE(B.Named("FillPath").empty());
}

// Sides of one colour are one filled path: filled one by one, their
// antialiased diagonals let the background through along the mitre.
TEST(BorderPaint, WideSolidSidesAreMitredTrapezoids)
{
    TBorderDoc B(QStringLiteral("border:4px solid red;border-top-color:blue"));
    B.Draw();
    // The blue top is a path of its own, and the three red sides follow together as the second
    // one.
    EXPECT_EQ(Colors(B.Named("FillPath")), (std::vector<quint32>{0xFF0000FF, 0xFFFF0000}));
    EXPECT_EQ(B.Log->Pixel(60, 11), qRgb(0, 0, 255));
    EXPECT_EQ(B.Log->Pixel(11, 30), qRgb(255, 0, 0));
}

TEST(BorderPaint, SidesOfOneColourMeetWithoutASeam)
{
    TBorderDoc B(QStringLiteral("border:10px solid blue;border-top:none"));
    B.Draw();
    EXPECT_EQ(Colors(B.Named("FillPath")), (std::vector<quint32>{0xFF0000FF}));
    // Along the mitres of both bottom corners (the box spans 10..110 x 10..60).
    for (int I = 1; I < 9; ++I) {
        // The mitre at the bottom left runs from (10, 60) up to (20, 50), so I = 1 tests pixel
        // (11, 59). A seam would show here as a colour mixed with the white background.
        EXPECT_EQ(B.Log->Pixel(10 + I, 60 - I), qRgb(0, 0, 255)) << I;
        EXPECT_EQ(B.Log->Pixel(109 - I, 60 - I), qRgb(0, 0, 255)) << I;
    }
}

// The box spans 10..110 x 10..60: nothing of a mitred border lies outside.
TEST(BorderPaint, MitredSidesStayInsideTheBox)
{
    TBorderDoc B(QStringLiteral("border:solid blue;border-width:6px 3px"));
    B.Draw();
    // The columns are the two outermost ones, where the mitres end, and one in the middle. Rows 9
    // and 60 lie just outside the box, rows 10 and 59 just inside.
    for (const int X : {10, 60, 109}) {
        EXPECT_EQ(B.Log->Pixel(X, 9), qRgb(255, 255, 255)) << X;
        EXPECT_EQ(B.Log->Pixel(X, 10), qRgb(0, 0, 255)) << X;
        EXPECT_EQ(B.Log->Pixel(X, 59), qRgb(0, 0, 255)) << X;
        EXPECT_EQ(B.Log->Pixel(X, 60), qRgb(255, 255, 255)) << X;
    }
}

TEST(BorderPaint, PagedBorderIsCutAtThePageEdges)
{
    TBorderDoc B(QStringLiteral("border:1px solid black"), 100, 1000);
    B.Doc->Paged = true;
    B.Doc->MarginTop = 20;
    B.Doc->PaddingTop = 5;
    const float PageBottom = B.Doc->PageBottom();
    // The box ends at 1010; it must reach past the page bottom, or the cut at the lower edge would
    // not be tested.
    ASSERT_LT(PageBottom, 1010);
    B.Draw();
    const auto Rects = B.Named("DrawRectangle");
    ASSERT_EQ(Rects.size(), 1u);
    // The box starts at 10, but the page area starts at 20 + 5 = 25, so the frame begins there.
    EXPECT_FLOAT_EQ(Rects[0].Args[1], 25);
    EXPECT_FLOAT_EQ(Rects[0].Args[1] + Rects[0].Args[3], PageBottom);
}

TEST(BorderPaint, ColumnRulesSitInTheGaps)
{
    TBorderDoc B(QStringLiteral("column-count:3;column-gap:20px;column-rule:2px dashed #00ff00"), 320, 50);
    B.Draw();
    const auto Lines = B.Named("DrawLine");
    ASSERT_EQ(Lines.size(), 2u);
    // Columns of Round((320 - 40) / 3) = 93 px.
    EXPECT_EQ(Lines[0].Args, (std::vector<float>{10 + 93 + 10 - 0.5f, 10, 10 + 93 + 10 - 0.5f, 60}));
    // The second rule comes after two columns and one gap, in the middle of the next gap: 10 + 93
    // + 20 + 93 + 10 - 0.5 = 225.5. Three columns have two gaps and so two rules.
    EXPECT_FLOAT_EQ(Lines[1].Args[0], 10 + 93 + 20 + 93 + 10 - 0.5f);
    EXPECT_EQ(Lines[0].Style, hpsDash);
    EXPECT_FLOAT_EQ(Lines[0].Width, 2);
    EXPECT_EQ(Lines[0].Color, 0xFF00FF00u);
}

TEST(BorderPaint, PageBreakMarkersOnlyInScreenView)
{
    TBorderDoc B(QStringLiteral("page-break-before:always"));
    B.Draw();
    EXPECT_TRUE(B.Named("DrawLine").empty());
    B.Doc->ShowPageBreaks = true;
    B.Draw();
    const auto Lines = B.Named("DrawLine");
    ASSERT_EQ(Lines.size(), 1u);
    const float S = B.D.GetSurfaceTop();
    // The marker spans a fixed width of 10000 whatever the width of the box, and lies at its top
    // edge, counted from the surface top.
    EXPECT_EQ(Lines[0].Args, (std::vector<float>{0.5f, S + 10 - 1, 10000, S + 10}));
    EXPECT_EQ(Lines[0].Style, hpsDash);
    EXPECT_EQ(Lines[0].Color, 0xFF909090u);
    // Paged output wins over ShowPageBreaks, which is still on here.
    B.Doc->Paged = true;
    B.Draw();
    EXPECT_TRUE(B.Named("DrawLine").empty());
}

TEST(BorderPaint, TransparentOrZeroOpacityBorderPaintsNothing)
{
    // TBorderDoc sets CalculatedOpacity to 1, so in the second case it is the style's own opacity
    // that stops the painting. The log must stay empty, without even a saved state.
    for (const char* Style : {"border:2px solid transparent", "border:2px solid red;opacity:0", "border:0 solid red"}) {
        TBorderDoc B(QString::fromLatin1(Style));
        B.Draw();
        EXPECT_TRUE(B.Log->Calls.empty()) << Style;
    }
}

TEST(BorderPaint, InlineOverThreeLinesOpensAndClosesOnce)
{
    auto Doc =
        StyledDocument({}, QStringLiteral("<p id='p'><span id='s' style='border:1px solid red'>ab cd ef</span></p>"));
    auto Canvas = std::make_unique<TCallLogCanvas>(200, 200);
    TCallLogCanvas* Log = Canvas.get();
    Doc->Surface = std::move(Canvas);
    TElement& P = ById(*Doc, QStringLiteral("p"));
    TElement& S = ById(*Doc, QStringLiteral("s"));
    TFlow* F = P.EnsureSelfFlow();
    F->FLines.resize(3);
    // Line tops at 0, 20 and 40; the blocks below are 18 high, so the fragments do not touch.
    for (int I = 0; I < 3; ++I)
        F->FLines[std::size_t(I)].Y = 20.0f * float(I);
    TElement* Text = S.ChildElement(0);
    const auto Block = [](TElement& E, int Line, float X, float Width, THtTextRunFlags Flags) {
        THtLineBlock* B = E.LineBlocks->CreateBlock(&E);
        B->Line = Line;
        B->Left = X;
        B->LogicalWidth = Width;
        B->LogicalHeight = 18;
        B->Flags = Flags;
        return B;
    };
    THtLineBlock* Blocks[] = {Block(S, 0, 50, 0, {trfInlineStart}), Block(*Text, 0, 50, 20, {trfText}),
                              Block(*Text, 1, 0, 20, {trfText}), Block(*Text, 2, 0, 20, {trfText}),
                              Block(S, 2, 20, 0, {trfInlineEnd})};
    for (std::size_t I = 1; I < std::size(Blocks); ++I)
        Blocks[I - 1]->SetNextBlock(Blocks[I]);
    S.BorderTop = S.BorderRight = S.BorderBottom = S.BorderLeft = 1;
    S.Style()->CalculatedOpacity = 1;
    ASSERT_EQ(S.StartLine(), 0);
    ASSERT_EQ(S.EndLine(), 2);
    S.DrawBorder(THtDrawInfo{});
    const auto Lines = Log->Named(QStringLiteral("DrawLine"));
    // Three top and three bottom edges, plus one left edge on the first line and one right edge on
    // the last: 3 + 3 + 1 + 1 = 8.
    EXPECT_EQ(Lines.size(), 8u);
    std::vector<float> VerticalX;
    for (const TCanvasCall& L : Lines)
        if (L.Args[0] == L.Args[2])
            VerticalX.push_back(L.Args[0]);
    ASSERT_EQ(VerticalX.size(), 2u);
    // Half of the 1 px width, because the stroke is centred on its line and must stay inside the
    // fragment.
    EXPECT_FLOAT_EQ(VerticalX[0], S.Rects(0).Left + 0.5f);
    EXPECT_FLOAT_EQ(VerticalX[1], S.Rects(2).Right - 0.5f);
}

TEST(BorderPaint, RoundedSidesOfDifferentColoursAreClippedStrokes)
{
    TBorderDoc B(QStringLiteral("border:4px solid red;border-left-color:blue;border-radius:10px"));
    B.Draw();
    // One clipped rounded rectangle per side, each inside its own saved state.
    EXPECT_EQ(B.Named("RoundRect").size(), 4u);
    EXPECT_EQ(B.Named("SaveState").size(), 4u);
    EXPECT_EQ(B.Named("RestoreState").size(), 4u);
    EXPECT_EQ(B.Log->Pixel(60, 11), qRgb(255, 0, 0));
    EXPECT_EQ(B.Log->Pixel(11, 35), qRgb(0, 0, 255));
    // The corner stays round: outside the arc nothing is painted.
    EXPECT_EQ(B.Log->Pixel(10, 10), qRgb(255, 255, 255));
}

TEST(BorderPaint, EllipticalCornersOfDifferentSizesStrokeArcs)
{
    // The top left corner is 20 px wide and 10 px high, the top right one 5 by 5. A single rounded
    // rectangle cannot describe such corners, so the sides are stroked as paths.
    TBorderDoc B(QStringLiteral("border:4px solid red;border-left-color:blue;border-radius:20px 5px / 10px 5px"));
    B.Draw();
    EXPECT_FALSE(B.Named("DrawPath").empty());
    EXPECT_EQ(B.Named("SaveState").size(), B.Named("RestoreState").size());
    EXPECT_EQ(B.Log->Pixel(60, 11), qRgb(255, 0, 0));
    EXPECT_EQ(B.Log->Pixel(10, 10), qRgb(255, 255, 255));
}

TEST(BorderPaint, NonFiniteBoxesPaintNothing)
{
    const float Inf = std::numeric_limits<float>::infinity();
    const float NaN = std::numeric_limits<float>::quiet_NaN();
    TBorderDoc B(QStringLiteral("border:2px solid red"));
    B.D.OuterRect = {10, 10, Inf, 60};
    B.Draw();
    EXPECT_TRUE(B.Log->Calls.empty());
    // The box is made finite again so that the NaN border width is the only bad value; the width
    // is likewise repaired before the draw offset is tested.
    B.D.OuterRect = {10, 10, 110, 60};
    B.D.BorderLeft = NaN;
    B.Draw();
    EXPECT_TRUE(B.Log->Calls.empty());
    B.D.BorderLeft = 2;
    THtDrawInfo DI;
    DI.CY = NaN;
    // DrawBorder is called directly to pass the NaN offset, so the log has to be cleared by hand.
    B.Log->Calls.clear();
    B.D.DrawBorder(DI);
    EXPECT_TRUE(B.Log->Calls.empty());
}
