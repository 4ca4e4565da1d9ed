/*
 * Checks where gradient background tiles start, how large they are and when the tiling painters
 * take on an element. Geometry tests read the computed tile directly, and painting tests compare
 * surface pixels with GradientColorAt on stops built for the same tile size. Page tests call
 * PageSetup first, since the page band is refused without it. The remaining tests cover plain
 * background colours, blending and the single colour that stands in for a background clipped to
 * text.
 */
#include "paint_test_support.h"

#include "pressbench/layout/draw_info.h"
#include "pressbench/layout/paint/background_geometry.h"
#include "pressbench/layout/paint/gradient_pattern.h"
#include "pressbench/layout/paint/gradient_raster.h"
#include "pressbench/layout/paint/gradient_tiles.h"

#include <gtest/gtest.h>

namespace {

// Css is appended after the gradient, so it can set size, position, repeat or clip. The tile is
// returned by value and outlives the document.
TGradientTile TileOf(const QString& Css, const TRectF& R)
{
    auto Doc = StyledDocument(QStringLiteral("#a{background-image:linear-gradient(red, blue);%1}").arg(Css),
                              QStringLiteral("<div id=a>x</div>"));
    TGradientTile Tile;
    GradientTileFor(ById(*Doc, QStringLiteral("a")), R, Tile);
    return Tile;
}

}  // namespace

TEST(GradientTiles, DeclaredSizeAndPosition)
{
    // The rectangle starts at 10,20 and measures 200 x 100; the offset reveals origins computed
    // without the box's corner.
    const TRectF R{10, 20, 210, 120};
    const TGradientTile Sized = TileOf(QStringLiteral("background-size:50px"), R);
    // One size value sets the width only. A gradient has no height of its own, so the automatic
    // height is that of the box.
    EXPECT_FLOAT_EQ(Sized.Width, 50);
    EXPECT_FLOAT_EQ(Sized.Height, 100);
    struct TCase
    {
        const char* Position;
        float OriginX;
    };
    // Percentages and keywords apply to the space left over, 200 - 50 = 150: right gives 10 + 150
    // = 160, center 10 + 75 = 85, and 25% gives 10 + 37.5 = 47.5. A length is added as it is, 10 +
    // 10 = 20.
    const TCase Cases[] = {{"right", 160}, {"center", 85}, {"25%", 47.5f}, {"10px", 20}, {"", 10}};
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Position);
        // The empty case leaves the declaration out altogether, which tests the initial position.
        const QString Css =
            QStringLiteral("background-size:50px;")
            + (*C.Position ? QStringLiteral("background-position:%1").arg(QLatin1String(C.Position)) : QString());
        const TGradientTile Tile = TileOf(Css, R);
        EXPECT_FLOAT_EQ(Tile.OriginX, C.OriginX);
        // The tile is as tall as the box, so no vertical space is left to shift it and the origin
        // stays at the top edge.
        EXPECT_FLOAT_EQ(Tile.OriginY, 20);
    }
    // Without an intrinsic ratio, cover stretches the gradient to exactly the box.
    const TGradientTile Cover = TileOf(QStringLiteral("background-size:cover"), R);
    EXPECT_FLOAT_EQ(Cover.Width, 200);
    EXPECT_FLOAT_EQ(Cover.Height, 100);
}

TEST(GradientTiles, RepeatFlags)
{
    struct TCase
    {
        const char* Repeat;
        bool X, Y;
    };
    const TCase Cases[] = {
        {"repeat", true, true}, {"repeat-x", true, false}, {"repeat-y", false, true}, {"no-repeat", false, false}};
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Repeat);
        const TGradientTile Tile =
            TileOf(QStringLiteral("background-repeat:%1").arg(QLatin1String(C.Repeat)), TRectF{0, 0, 10, 10});
        EXPECT_EQ(Tile.RepeatX, C.X);
        EXPECT_EQ(Tile.RepeatY, C.Y);
    }
}

TEST(GradientTiles, MeasureBasesComeBack)
{
    auto Doc = StyledDocument(QStringLiteral("#a{background-image:linear-gradient(red, blue);background-size:50% 20%;"
                                             "background-position:30% 40%}"),
                              QStringLiteral("<div id=a>x</div>"));
    TElement& E = ById(*Doc, QStringLiteral("a"));
    TElementBackground& B = *E.Style()->Background();
    // Taken before the call, because resolving the four percentages must not leave the shared
    // style pointing at another base.
    const float* Bases[] = {B.SizeX.Parent, B.SizeY.Parent, B.PositionX.Parent, B.PositionY.Parent};
    TGradientTile Tile;
    GradientTileFor(E, TRectF{0, 0, 200, 100}, Tile);
    // Sizes use the box, 50% of 200 and 20% of 100. Positions use what the tile leaves free: 30%
    // of 200 - 100 is 30, and 40% of 100 - 20 is 32.
    EXPECT_FLOAT_EQ(Tile.Width, 100);
    EXPECT_FLOAT_EQ(Tile.Height, 20);
    EXPECT_FLOAT_EQ(Tile.OriginX, 30);
    EXPECT_FLOAT_EQ(Tile.OriginY, 32);
    EXPECT_EQ(B.SizeX.Parent, Bases[0]);
    EXPECT_EQ(B.SizeY.Parent, Bases[1]);
    EXPECT_EQ(B.PositionX.Parent, Bases[2]);
    EXPECT_EQ(B.PositionY.Parent, Bases[3]);
}

TEST(GradientTiles, PageBandRunsOnFromPageToPage)
{
    TPaintedDocument P(QStringLiteral("html{background-image:linear-gradient(red, blue);background-size:100% 300px}"),
                       RootAndBody, 100, 100);
    // Pages count from zero, so index 2 begins 2 * 100 = 200 pixels into the 300 pixel tile.
    PageSetup(P, 2);
    ASSERT_TRUE(PaintPageBandGradient(*P.Doc, false));
    THtGradStops Stops;
    // Built for the whole tile and not for one page, so a pixel's position includes the pages
    // before it: row 50 is sampled at (50 + 200.5) / 300 = 0.835.
    BuildGradStops(*P.Doc, Stops, 100, 300);
    // Page 2 shows the last third of the gradient: tile origin at -200.
    for (int Y : {2, 50, 97})
        EXPECT_LE(Distance(P.Pixel(50, Y), GradientColorAt(Stops, (Y + 200.5f) / 300)), 3) << Y;
    EXPECT_EQ(P.Doc->Surface->StateDepth(), 0);
}

TEST(GradientTiles, PageBandPreconditions)
{
    struct TCase
    {
        const char* Css;
        bool IsBody;
        bool Painted;
    };
    // The band is painted for a tile height given as a length, starting at the top. A percentage
    // height, cover, or a vertical position of 50% or bottom is refused. A body gradient qualifies
    // only while the root has no background of its own, as the last case shows.
    const TCase Cases[] = {
        {"html{background-image:linear-gradient(red, blue);background-size:100% 300px}", false, true},
        {"html{background-image:linear-gradient(red, blue);background-size:100% 30%}", false, false},
        {"html{background-image:linear-gradient(red, blue);background-size:100% 300px;background-position:0 50%}",
         false, false},
        {"html{background-image:linear-gradient(red, blue);background-size:100% 300px;background-position:0 bottom}",
         false, false},
        {"html{background-image:linear-gradient(red, blue);background-size:cover}", false, false},
        {"body{background-image:linear-gradient(red, blue);background-size:100% 300px}", true, true},
        {"html{background-color:red}body{background-image:linear-gradient(red, blue);background-size:100% 300px}", true,
         false},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Css);
        TPaintedDocument P(QString::fromLatin1(C.Css), RootAndBody, 100, 100);
        PageSetup(P, 0);
        // The document object is itself the root element, hence the cast to the common type.
        TElement& E = C.IsBody ? *P.Doc->BodyElement : static_cast<TElement&>(*P.Doc);
        EXPECT_EQ(PaintPageBandGradient(E, C.IsBody), C.Painted);
    }
    // The same CSS that succeeds in the first case fails here, because PageSetup has not been
    // called.
    TPaintedDocument Unpaged(QString::fromLatin1(Cases[0].Css), RootAndBody, 100, 100);
    EXPECT_FALSE(PaintPageBandGradient(*Unpaged.Doc, false));
    TPaintedDocument Translucent(QString::fromLatin1(Cases[0].Css), RootAndBody, 100, 100);
    PageSetup(Translucent, 0);
    // Set directly on the computed style, so the refusal comes from opacity alone and the CSS
    // stays that of the passing case.
    Translucent.Doc->Style()->CalculatedOpacity = 0.5f;
    EXPECT_FALSE(PaintPageBandGradient(*Translucent.Doc, false));
}

TEST(GradientTiles, PageBackgroundRectAnswers)
{
    struct TCase
    {
        const char* Css;
        int Answer;
    };
    // The answer is 0 when no colour needs filling, which includes white, 1 for an opaque colour
    // and 2 for a translucent one.
    const TCase Cases[] = {{"", 0},
                           {"html{background-color:white}", 0},
                           {"html{background-color:transparent}", 0},
                           {"html{background-color:red}", 1},
                           {"html{background-color:rgba(255,0,0,0.5)}", 2}};
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Css);
        TPaintedDocument P(QString::fromLatin1(C.Css), RootAndBody, 10, 10);
        PageSetup(P, 0);
        TRectF R;
        EXPECT_EQ(PageBackgroundRect(*P.Doc, R), C.Answer);
        // The rectangle is set even when the answer is 0. It is 100 x 100 although the document
        // was made with 10 x 10.
        EXPECT_EQ(R, (TRectF{0, 0, 100, 100}));
    }
}

TEST(GradientTiles, BodyAndRootNeverClipToText)
{
    auto Doc = StyledDocument(QStringLiteral("html,body,#a{background-image:linear-gradient(red, blue);"
                                             "background-clip:text}"),
                              QStringLiteral("<div id=a>x</div>"));
    // One rule styles all three elements alike, so the different answers depend on the element and
    // not on its CSS.
    EXPECT_TRUE(ClipsBackgroundToText(&ById(*Doc, QStringLiteral("a"))));
    EXPECT_FALSE(ClipsBackgroundToText(Doc->BodyElement));
    EXPECT_FALSE(ClipsBackgroundToText(Doc.get()));
}

TEST(GradientTiles, BlendOver)
{
    // The source alpha is 128, so white keeps 127 / 255 of its weight: green and blue become 127,
    // or 0x7F, while red stays at 255.
    EXPECT_EQ(BlendOver(0x80FF0000u, 0xFFFFFFFFu), 0xFFFF7F7Fu);
    EXPECT_EQ(BlendOver(0xFF0000FFu, 0xFFFFFFFFu), 0xFF0000FFu);
    // A transparent source must return the backdrop unchanged, including its partial alpha.
    EXPECT_EQ(BlendOver(0, 0x80123456u), 0x80123456u);
    EXPECT_EQ(BlendOver(0, 0), 0u);
}

TEST(GradientTiles, TextTakesTheClippedBackgroundsColour)
{
    // The fixed background size makes the mean independent of the laid-out box, so the test can
    // build the same stops itself.
    const QString Css =
        QStringLiteral("#a{background-color:white;background-image:linear-gradient(rgba(255,0,0,0.5), blue);"
                       "background-size:100px 40px;background-clip:text}");
    auto Doc = StyledDocument(Css + QStringLiteral("#t{color:transparent}#o{color:black}"),
                              QStringLiteral("<div id=a><span id=t>x</span><span id=o>y</span></div>"));
    THtGradStops Stops;
    BuildGradStops(ById(*Doc, QStringLiteral("a")), Stops, 100, 40);
    quint32 C = 0;
    ASSERT_TRUE(ClipTextFillColor(ById(*Doc, QStringLiteral("t")), C));
    // The span has no background and takes its ancestor's: the translucent mean is blended over
    // the white background colour, which makes the result opaque.
    EXPECT_EQ(C, BlendOver(GradientMeanColor(Stops, 100, 40), 0xFFFFFFFFu));
    EXPECT_EQ(C >> 24, 0xFFu);
    // Text with a visible colour of its own keeps it, so the call reports false.
    EXPECT_FALSE(ClipTextFillColor(ById(*Doc, QStringLiteral("o")), C));
}

TEST(GradientTiles, OpacityIsTakenOutOfTheMeanColour)
{
    const QString Css = QStringLiteral("#a{background-image:linear-gradient(red, blue);background-size:100px 40px;"
                                       "background-clip:text%1}");
    quint32 Plain = 0, Half = 0;
    auto PlainDoc = StyledDocument(Css.arg(QString()), QStringLiteral("<div id=a>x</div>"));
    ASSERT_TRUE(ClipTextBackgroundColor(ById(*PlainDoc, QStringLiteral("a")), Plain));
    auto HalfDoc = StyledDocument(Css.arg(QStringLiteral(";opacity:0.5")), QStringLiteral("<div id=a>x</div>"));
    ASSERT_TRUE(ClipTextBackgroundColor(ById(*HalfDoc, QStringLiteral("a")), Half));
    // Opacity is part of the stop colours, so a plain mean would have an alpha near 0x80. Full
    // alpha here shows that it was divided out again; the distance of 1 below allows for rounding.
    EXPECT_EQ(Half >> 24, 0xFFu);
    EXPECT_LE(Distance(Half, Plain), 1);
}

TEST(GradientTiles, ElementGradientTiles)
{
    struct TCase
    {
        const char* Css;
        bool Tiled;
        bool TenPixels;
    };
    // A declared size or position calls for tiling. No declaration and cover both mean one tile
    // that fills the box, and these report false.
    const TCase Cases[] = {
        {"background-size:10px 10px", true, true},
        {"background-position:center", true, false},
        {"", false, false},
        {"background-size:cover", false, false},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Css);
        TPaintedDocument P(
            QStringLiteral("#a{background-image:linear-gradient(90deg, red, blue);%1}").arg(QLatin1String(C.Css)),
            QStringLiteral("<div id=a>x</div>"), 40, 40);
        TElement& E = P.Element(QStringLiteral("a"));
        THtDrawInfo DI;
        // Shifts the tiles by 5 pixels, so one spans pixels 5 to 14. Their centres lie at 0.5 / 10
        // = 0.05 and 9.5 / 10 = 0.95 of the gradient, the positions compared below.
        DI.CX = 5;
        EXPECT_EQ(PaintElementGradientTiles(E, DI, TRectF{0, 0, 40, 40}), C.Tiled);
        // A rectangle of zero width must not change the answer for a tiled background. Untiled
        // cases pass through the second operand.
        EXPECT_TRUE(PaintElementGradientTiles(E, DI, TRectF{0, 0, 0, 40}) || !C.Tiled);
        if (C.TenPixels) {
            // Tiles start at the offset origin: pixel 5 is a tile's red end.
            THtGradStops Stops;
            BuildGradStops(E, Stops, 10, 10);
            // One pixel spans a tenth of the ramp, about 25 levels, so the tolerance of 12 is
            // roughly half a pixel.
            EXPECT_LE(Distance(P.Pixel(5, 20), GradientColorAt(Stops, 0.05f)), 12);
            EXPECT_LE(Distance(P.Pixel(14, 20), GradientColorAt(Stops, 0.95f)), 12);
        }
    }
}

TEST(GradientTiles, BackgroundColourFill)
{
    TPaintedDocument P(QStringLiteral("#a{background-color:rgba(0,0,255,0.5)}#b{background-color:transparent}"),
                       QStringLiteral("<div id=a>x</div><div id=b>y</div>"), 20, 20);
    // The transparent fill covers the whole surface first; pixel 15,15 then proves that it drew
    // nothing.
    FillBackgroundColor(P.Element(QStringLiteral("b")), TRectF{0, 0, 20, 20});
    // The left edge falls in the middle of a pixel, so the check at 5,5 stays well inside, where
    // coverage is full.
    FillBackgroundColor(P.Element(QStringLiteral("a")), TRectF{0.5f, 0, 10, 10});
    EXPECT_LE(Distance(P.Pixel(5, 5), 0x800000FFu), 1);
    EXPECT_EQ(P.Pixel(15, 15), 0u);
}
