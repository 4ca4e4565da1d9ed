/*
 * Checks where PlaceBox puts relative, absolute, fixed, running and floated boxes. The direct
 * tests replace the layout that would come before: they set the view, give boxes a size, put the
 * box's line block at its static position, call PlaceBox and read OuterRect. Relative boxes and
 * floats are passed the flow they stand in; the out-of-flow boxes are passed null and find their
 * containing block themselves. A few tests run a complete layout instead and compare client
 * rectangles. Floats must be placed in document order, since each one depends on those before it.
 */
#include "laid_out_html.h"
#include "picture_box.h"
#include "pressbench/css/float_map.h"
#include "pressbench/layout/flow.h"
#include "pressbench/layout/line_block.h"

#include <gtest/gtest.h>

namespace {

// The element's box block at (X, Y), as the line breaker leaves it.
THtLineBlock* AtBlock(TElement& E, float X, float Y)
{
    // The first block holds the static position PlaceBox starts from. An existing one is reused,
    // and an element that has none yet gets one here.
    THtLineBlock* B = E.LineBlocks->Count() > 0 ? E.LineBlocks->GetBlock(0) : E.LineBlocks->CreateBlock(&E);
    B->Left = X;
    B->Top = Y;
    return B;
}

// A box of the given content size whose rectangles match it.
void SizeBox(TElement& E, float W, float H)
{
    // Content size and outer rectangle have to agree. The deltas add what lies around the content,
    // so a plain 100 by 20 box gets {0, 0, 100, 20}. The rectangle starts at the origin, and
    // PlaceBox has to move it.
    E.FInnerWidth = W;
    E.FInnerHeight = H;
    E.OuterRect = {0, 0, W + E.InnerDeltaX() + E.OuterDeltaX(), H + E.InnerDeltaY() + E.OuterDeltaY()};
}

std::unique_ptr<THtDocument> PlacedDocument(const QString& Html)
{
    auto Doc = PictureDocument(Html);
    // Viewport and client size are set to the same 800 by 600, the base for boxes placed against
    // the view.
    Doc->ViewportRect = {0, 0, 800, 600};
    Doc->ScaledClientWidth = 800;
    Doc->ScaledClientHeight = 600;
    return Doc;
}

}  // namespace

// Each case starts from the static position (0, 50) and adds the offsets: top:5px gives 55 and
// bottom:5px gives 45. With both sides set, left 10 beats right 99 and top -20 beats bottom 7,
// which gives (10, 30).
TEST(BoxPlacement, RelativeBoxesShiftByTheirOffsets)
{
    struct TCase
    {
        const char* Style;
        float Left;
        float Top;
    };
    // The start offset wins over the end offset; a lone end offset moves back.
    const TCase Cases[] = {
        {"left:10px;top:5px", 10, 55},
        {"right:10px;bottom:5px", -10, 45},
        {"left:10px;right:99px;top:-20px;bottom:7px", 10, 30},
        {"right:10%", -30, 50},
        {"", 0, 50},
    };
    for (const TCase& C : Cases) {
        auto Doc = PlacedDocument(QStringLiteral("<div id='c' style='width:300px'><div id='r' "
                                                 "style='position:relative;%1'>x</div></div>")
                                      .arg(QLatin1String(C.Style)));
        TFlow* Flow = ById(*Doc, QStringLiteral("c")).EnsureSelfFlow();
        // The base for percentages: right:10% of 300 is 30, so that box moves to -30.
        ById(*Doc, QStringLiteral("c")).FInnerWidth = 300;
        TElement& R = ById(*Doc, QStringLiteral("r"));
        SizeBox(R, 100, 20);
        AtBlock(R, 0, 50);
        R.PlaceBox(Flow);
        EXPECT_FLOAT_EQ(R.OuterRect.Left, C.Left) << C.Style;
        EXPECT_FLOAT_EQ(R.OuterRect.Top, C.Top) << C.Style;
        // The right edge moves along with the left one: an offset shifts the box and must not
        // resize it.
        EXPECT_FLOAT_EQ(R.OuterRect.Right, C.Left + 100) << C.Style;
        // The line block has to follow the box, or the two would disagree about where it stands.
        EXPECT_FLOAT_EQ(R.FirstRun()->Top, C.Top) << C.Style;
    }
}

// With no offset set, the box stays at the x its line block was given, 37, instead of going to the
// edge of the containing block.
TEST(BoxPlacement, AbsoluteBoxWithAutoOffsetsKeepsItsStaticPosition)
{
    auto Doc = PlacedDocument(QStringLiteral("<div id='c' style='position:relative;width:300px;height:200px'>"
                                             "<div id='a' style='position:absolute;width:50px;height:20px'>x</div>"
                                             "</div>"));
    TElement& C = ById(*Doc, QStringLiteral("c"));
    SizeBox(C, 300, 200);
    // Marks the container's width as known, as its 300 px are declared and no layout has run to
    // say so.
    C.SizeFlags.Include(sfDefiniteWidth);
    TElement& A = ById(*Doc, QStringLiteral("a"));
    AtBlock(A, 37, 12);
    A.PlaceBox(nullptr);
    EXPECT_FLOAT_EQ(A.OuterRect.Left, 37);
    EXPECT_FLOAT_EQ(A.CalcWidth(), 50);
}

// End offsets count from the far edges of the 300 by 200 container: left is 300 - 10 - 50 = 240
// and top is 200 - 30 - 20 = 150. The box isn't given a size by hand here, so 50 and 20 come from
// its style.
TEST(BoxPlacement, AbsoluteBoxOffsetsFromItsContainingBlock)
{
    auto Doc = PlacedDocument(QStringLiteral("<div id='c' style='position:relative;width:300px;height:200px'>"
                                             "<div id='a' style='position:absolute;width:50px;height:20px;right:10px;"
                                             "bottom:30px'>x</div></div>"));
    TElement& C = ById(*Doc, QStringLiteral("c"));
    SizeBox(C, 300, 200);
    TElement& A = ById(*Doc, QStringLiteral("a"));
    AtBlock(A, 0, 0);
    A.PlaceBox(nullptr);
    EXPECT_FLOAT_EQ(A.OuterRect.Left, 240);
    EXPECT_FLOAT_EQ(A.OuterRect.Top, 150);
}

// A 200 px picture held 10 px from the right of a 100 px block would start at 100 - 10 - 200 =
// -110. It is put at 0 instead and overflows on the right.
TEST(BoxPlacement, ReplacedBoxPushedLeftIsClampedAtZero)
{
    auto Doc = PlacedDocument(QStringLiteral("<div id='c' style='position:relative;width:100px;height:100px'>"
                                             "<x-picture id='i' nw='200' nh='100' style='position:absolute;"
                                             "right:10px'></x-picture></div>"));
    TElement& C = ById(*Doc, QStringLiteral("c"));
    SizeBox(C, 100, 100);
    TElement& I = ById(*Doc, QStringLiteral("i"));
    AtBlock(I, 0, 0);
    I.PlaceBox(nullptr);
    EXPECT_FLOAT_EQ(I.OuterRect.Left, 0);
}

TEST(BoxPlacement, AbsolutePictureWithBothOffsetsSolvesItsMargins)
{
    // A picture is as wide as itself, so both offsets over-constrain it as
    // a declared width does: the end side's offset gives way, or auto
    // margins share the room (300 - 20 - 30 - 100 px).
    const struct
    {
        // The three styles in numbers: without auto margins x is 20 from the left offset, or 300 -
        // 30 - 100 = 170 from the right one in right-to-left. Two auto margins take 75 each of the
        // 150 px room, so x is 20 + 75 = 95. A lone auto left margin takes the whole 150, so x is
        // 170 in both directions.
        const char* Style;
        float Ltr;
        float Rtl;
    } Cases[] = {{"", 20, 170}, {"margin:0 auto", 95, 95}, {"margin-left:auto", 170, 170}};
    for (const auto& C : Cases)
        for (const bool Rtl : {false, true}) {
            auto Doc = PlacedDocument(QStringLiteral("<div id='c' style='position:relative;width:300px;height:100px;"
                                                     "direction:%1'><x-picture id='i' nw='100' nh='50' "
                                                     "style='position:absolute;left:20px;right:30px;%2'></x-picture>"
                                                     "</div>")
                                          .arg(QLatin1String(Rtl ? "rtl" : "ltr"), QLatin1String(C.Style)));
            SizeBox(ById(*Doc, QStringLiteral("c")), 300, 100);
            TElement& I = ById(*Doc, QStringLiteral("i"));
            SizeBox(I, 100, 50);
            AtBlock(I, 0, 0);
            I.PlaceBox(nullptr);
            EXPECT_FLOAT_EQ(I.OuterRect.Left, Rtl ? C.Rtl : C.Ltr) << C.Style << (Rtl ? " rtl" : " ltr");
        }
}

TEST(BoxPlacement, AbsoluteBoxCutByMaxHeightCentresOnAutoMargins)
{
    // Between top and bottom offsets of 96 px of a 300 px block an auto
    // height fills 108 px; max-height cuts it to 48, and auto margins share
    // the 60 px left. Without auto margins, or uncut, the box stays at top.
    const struct
    {
        const char* Style;
        float Height;
        // 96 + 60 / 2 = 126 for the centred case; in the others the top offset alone decides.
        float Top;
    } Cases[] = {{"max-height:48px; margin:auto 0", 48, 126}, {"max-height:48px", 48, 96}, {"margin:auto 0", 108, 96}};
    for (const auto& C : Cases) {
        auto Doc = PlacedDocument(QStringLiteral("<div id='c' style='position:relative;width:300px;height:300px'>"
                                                 "<div id='a' style='position:absolute;top:96px;bottom:96px;%1'>"
                                                 "</div></div>")
                                      .arg(QLatin1String(C.Style)));
        SizeBox(ById(*Doc, QStringLiteral("c")), 300, 300);
        TElement& A = ById(*Doc, QStringLiteral("a"));
        // The height already cut by max-height is handed in, so the test covers the placing and
        // not the sizing.
        SizeBox(A, 300, C.Height);
        AtBlock(A, 0, 0);
        A.PlaceBox(nullptr);
        EXPECT_FLOAT_EQ(A.OuterRect.Top, C.Top) << C.Style;
    }
}

// The bottom of the 600 px viewport less the box's 40 px gives 560. The scroll offset of -300 must
// not enter into it.
TEST(BoxPlacement, FixedBottomBoxSitsAtTheViewportBottomWhenScrolled)
{
    auto Doc = PlacedDocument(QStringLiteral("<div id='f' style='position:fixed;bottom:0;height:40px;width:80px'>x"
                                             "</div>"));
    Doc->FDocOffsetY = -300;
    TElement& F = ById(*Doc, QStringLiteral("f"));
    AtBlock(F, 0, 0);
    F.PlaceBox(nullptr);
    EXPECT_FLOAT_EQ(F.OuterRect.Top, 560);
    // Fails only when the box is flagged visible and no fixed rectangle was recorded.
    ASSERT_FALSE(Doc->FixedRects.empty() && F.Flags.Has(efVisible));
}

TEST(BoxPlacement, RunningBoxesLieInTheirMarginBand)
{
    struct TCase
    {
        const char* Name;
        // Counted from the top of the margin band, not of the page, which is why the values are
        // small although the page is 1000 px high.
        float Top;
    };
    // Bottom 0 puts the box at the bottom of its band: the top margin for
    // "heading", the bottom margin below the footnotes for any other name.
    for (const TCase& C : {TCase{"heading", 50 - 10}, TCase{"footer", 60 - 20 - 10}, TCase{"other", 30}}) {
        auto Doc = PlacedDocument(QStringLiteral("<div id='r' style='position:running(%1);bottom:0;height:10px'>x"
                                                 "</div>")
                                      .arg(QString::fromUtf8(C.Name)));
        Doc->Paged = true;
        Doc->PageWidthPixels = 800;
        Doc->PageHeightPixels = 1000;
        // Of these the top margin 50 and the bottom margin 60 matter here. The footer band loses
        // the 20 px of footnotes, which leaves 60 - 20 - 10 = 30 above a 10 px box at its bottom.
        Doc->PageMargins = {50, 40, 60, 40};
        Doc->FootnoteAreaHeight = 20;
        TElement& R = ById(*Doc, QStringLiteral("r"));
        ASSERT_EQ(R.Style()->RunningBlock(), QString::fromUtf8(C.Name));
        // The static position 70 differs from each expected top, so a box left where it was would
        // fail.
        AtBlock(R, 0, 70);
        R.PlaceBox(nullptr);
        EXPECT_FLOAT_EQ(R.OuterRect.Top, C.Top) << C.Name;
        // The line block has to move into the band together with the rectangle.
        EXPECT_FLOAT_EQ(R.FirstRun()->Top, C.Top) << C.Name;
    }
}

// The first box would end at 900 + 150 = 1050 on a 1000 px page, so it moves up by 50 to 850. The
// second is 1500 px high and can't fit: moving it by its overflow would give -500, so it stays at
// 0.
TEST(BoxPlacement, TextBoxOnSheetMovesUpIntoThePage)
{
    auto Doc = PlacedDocument(QStringLiteral("<div id='a' txbx-onsheet='1' style='position:absolute;top:900px;"
                                             "left:0;height:150px;width:100px'>x</div><div id='t' txbx-onsheet='1' "
                                             "style='position:absolute;top:0;left:0;height:1500px;width:100px'>y"
                                             "</div>"));
    Doc->Paged = true;
    Doc->PageWidthPixels = 800;
    Doc->PageHeightPixels = 1000;
    TElement& A = ById(*Doc, QStringLiteral("a"));
    AtBlock(A, 0, 0);
    A.PlaceBox(nullptr);
    EXPECT_FLOAT_EQ(A.OuterRect.Top, 850);
    TElement& T = ById(*Doc, QStringLiteral("t"));
    AtBlock(T, 0, 0);
    T.PlaceBox(nullptr);
    EXPECT_FLOAT_EQ(T.OuterRect.Top, 0);
}

// The left floats line up from the left edge, the first at 0 and the second at 100. The right
// float has 300 - 180 = 120 px left, enough for its 60, so it stays at the top and starts at 300 -
// 60 = 240.
TEST(BoxPlacement, FloatsStackSideBySide)
{
    auto Doc = PlacedDocument(QStringLiteral("<div id='c' style='width:300px;overflow:hidden'><div id='a' "
                                             "style='float:left;width:100px;height:50px'>x</div><div id='b' "
                                             "style='float:left;width:80px;height:50px'>y</div><div id='r' "
                                             "style='float:right;width:60px;height:30px'>z</div></div>"));
    TElement& C = ById(*Doc, QStringLiteral("c"));
    SizeBox(C, 300, 200);
    TFlow* Flow = C.EnsureSelfFlow();
    // The order of the ids is the document order; the second float gets x = 100 only because the
    // first is already placed.
    for (const char* Id : {"a", "b", "r"}) {
        TElement& E = ById(*Doc, QString::fromUtf8(Id));
        SizeBox(E, E.Tag() == u"div" ? E.Style()->GetPixelProp(cspWidth) : 0, E.Style()->GetPixelProp(cspHeight));
        AtBlock(E, 0, 0);
        E.PlaceBox(Flow);
    }
    EXPECT_FLOAT_EQ(ById(*Doc, QStringLiteral("a")).OuterRect.Left, 0);
    EXPECT_FLOAT_EQ(ById(*Doc, QStringLiteral("b")).OuterRect.Left, 100);
    EXPECT_FLOAT_EQ(ById(*Doc, QStringLiteral("r")).OuterRect.Left, 240);
    EXPECT_FLOAT_EQ(ById(*Doc, QStringLiteral("r")).OuterRect.Top, 0);
}

TEST(BoxPlacement, RightFloatThatDoesNotFitGoesBelowTheLine)
{
    auto Doc = PlacedDocument(QStringLiteral("<div id='c' style='width:300px;overflow:hidden'>text<div id='r' "
                                             "style='float:right;width:60px;height:30px'>z</div></div>"));
    TElement& C = ById(*Doc, QStringLiteral("c"));
    SizeBox(C, 300, 200);
    TFlow* Flow = C.EnsureSelfFlow();
    // Stands for text that already fills the line up to x = 260. That leaves 300 - 260 = 40 px,
    // too little for the 60 px float, so it drops below the line to 0 + 18 = 18. There it goes to
    // the right edge as usual, at 300 - 60 = 240.
    Flow->FPenX = 260;
    Flow->FLines[0].Y = 0;
    Flow->FLines[0].Height = 18;
    TElement& R = ById(*Doc, QStringLiteral("r"));
    SizeBox(R, 60, 30);
    AtBlock(R, 0, 0);
    R.PlaceBox(Flow);
    EXPECT_FLOAT_EQ(R.OuterRect.Top, 18);
    EXPECT_FLOAT_EQ(R.OuterRect.Left, 240);
}

// Beside the first float there are 300 - 100 = 200 px, too few for a float of 250, which would
// normally move down to y = 50. The float-atx attribute keeps it at its static top of 10 and at x
// = 0, where it overlaps the first float.
TEST(BoxPlacement, FloatAtXKeepsItsTop)
{
    auto Doc = PlacedDocument(QStringLiteral("<div id='c' style='width:300px;overflow:hidden'><div id='a' "
                                             "style='float:left;width:100px;height:50px'>x</div><div id='b' "
                                             "float-atx='1' style='float:left;width:250px;height:50px'>y</div>"
                                             "</div>"));
    TElement& C = ById(*Doc, QStringLiteral("c"));
    SizeBox(C, 300, 200);
    TFlow* Flow = C.EnsureSelfFlow();
    TElement& A = ById(*Doc, QStringLiteral("a"));
    SizeBox(A, 100, 50);
    AtBlock(A, 0, 0);
    A.PlaceBox(Flow);
    TElement& B = ById(*Doc, QStringLiteral("b"));
    SizeBox(B, 250, 50);
    AtBlock(B, 0, 10);
    B.PlaceBox(Flow);
    EXPECT_FLOAT_EQ(B.OuterRect.Top, 10);
    EXPECT_FLOAT_EQ(B.OuterRect.Left, 0);
}

TEST(BoxPlacement, OutOfFlowBoxesArePlacedAgain)
{
    auto Doc = PlacedDocument(QStringLiteral("<div id='c' style='position:relative;width:300px;height:200px'>"
                                             "<div id='a' style='position:absolute;left:20px;top:30px;width:50px;"
                                             "height:20px'>x</div></div>"));
    TElement& C = ById(*Doc, QStringLiteral("c"));
    SizeBox(C, 300, 200);
    TElement& A = ById(*Doc, QStringLiteral("a"));
    AtBlock(A, 0, 0);
    // A stale rectangle of one pixel; the document-wide call has to find the box by itself and put
    // it at its offsets (20, 30).
    A.OuterRect = {0, 0, 1, 1};
    Doc->ReplaceOutOfFlow();
    EXPECT_FLOAT_EQ(A.OuterRect.Left, 20);
    EXPECT_FLOAT_EQ(A.OuterRect.Top, 30);
}

TEST(BoxPlacement, APlacedFloatRaisesItsContainersMinimumWidth)
{
    // The float's inner width plus margins and padding: 120 + 2 x 5 + 2 x 3.
    auto Doc = LaidOutHtml(QStringLiteral("<div id='c'>text <div style='float:left;width:120px;margin:0 5px;"
                                          "padding:0 3px'>f</div> more</div>"));
    // A lower bound rather than an exact value, so the check doesn't hang on the widths of the
    // words in the font.
    EXPECT_GE(ById(*Doc, QStringLiteral("c")).SelfFlow->MinWidth, 136);
}

TEST(BoxPlacement, AbsoluteBoxWithBothOffsetsAndAWidthSolvesItsMargins)
{
    // A 100 px box between left 50 / right 50 of a 300 px block, or
    // between 20 and 30; a 200 px box between 100 and 100 does not fit.
    // x as a browser places it, left-to-right and right-to-left.
    const struct
    {
        const char* Style;
        float Width;
        // Worked for the first two styles: two auto margins share 300 - 50 - 50 - 100 = 100 px, so
        // x is 50 + 50 = 100. The 200 px box has a room of -100, which isn't halved: the start
        // margin becomes 0 and the box keeps its start offset, left 100.
        float Ltr;
        // In right-to-left the right offset is the one kept. The box that doesn't fit ends at 300
        // - 100 = 200 and so starts at 0; without auto margins x is 300 - 30 - 100 = 170. A lone
        // auto margin takes the whole 150 px on its side, so both directions agree.
        float Rtl;
    } Cases[] = {
        {"left:50px; right:50px; width:100px; margin:0 auto", 100, 100, 100},
        {"left:100px; right:100px; width:200px; margin:0 auto", 200, 100, 0},
        {"left:20px; right:30px; width:100px", 100, 20, 170},
        {"left:20px; right:30px; width:100px; margin-left:auto", 100, 170, 170},
        {"left:20px; right:30px; width:100px; margin-right:auto", 100, 20, 20},
    };
    for (const auto& C : Cases)
        for (const bool Rtl : {false, true}) {
            auto Doc = LaidOutHtml(QStringLiteral("<div style='position:relative; width:300px; height:100px; "
                                                  "direction:%1'><div id=a style='position:absolute; height:10px; "
                                                  "%2'></div></div>")
                                       .arg(QLatin1String(Rtl ? "rtl" : "ltr"), QLatin1String(C.Style)),
                                   800);
            const TRectF R = ById(*Doc, QStringLiteral("a")).GetBoundingClientRect();
            EXPECT_NEAR(R.Left, Rtl ? C.Rtl : C.Ltr, 0.5) << C.Style << (Rtl ? " rtl" : " ltr");
            // The width must come out as declared: the margins or an offset give way, never the
            // width.
            EXPECT_NEAR(R.Right - R.Left, C.Width, 0.5) << C.Style;
        }
}

TEST(BoxPlacement, BlocksInsideRelativeInlinesMoveWithThem)
{
    // A block inside relatively positioned inline boxes moves by the sum of
    // their offsets: the same page without them places each block that much
    // further up and left.
    const QString Page = QStringLiteral(
        "<style>p { margin: 0; width: 200px; height: 20px } .r { position: relative }</style>"
        "<div><span class=r style='%1'><p id=a>aa</p></span></div>"
        "<div><span class=r style='%2'>bb<p id=b>cc</p>dd</span></div>"
        "<div><span class=r style='%3'><em><span class=r style='%4'><p id=c>ee</p></span></em></span></div>");
    // The third block lies in two positioned spans with an unpositioned em between them, so its
    // shift is left 20 + 30 = 50 and top -5.
    auto Moved =
        LaidOutHtml(Page.arg(u"left: 40px", u"top: 10px; left: 5px", u"left: 20px", u"left: 30px; top: -5px"), 800);
    // The spans stay relative here and just lose their offsets, so these offsets are the sole
    // difference between the two pages.
    auto Still = LaidOutHtml(Page.arg(u"", u"", u"", u""), 800);
    const struct
    {
        const char* Id;
        float DX;
        float DY;
    } Cases[] = {{"a", 40, 0}, {"b", 5, 10}, {"c", 50, -5}};
    for (const auto& C : Cases) {
        const TRectF M = ById(*Moved, QLatin1String(C.Id)).GetBoundingClientRect();
        const TRectF S = ById(*Still, QLatin1String(C.Id)).GetBoundingClientRect();
        // Differences are compared, not positions, so neither the font nor the place of the block
        // on the page matters.
        EXPECT_NEAR(M.Left - S.Left, C.DX, 0.01) << C.Id;
        EXPECT_NEAR(M.Top - S.Top, C.DY, 0.01) << C.Id;
    }
}
