/*
 * Checks how CSS backgrounds become outlines, tiles and page areas. Outlines and gradients are
 * painted on small surfaces and judged by single pixels; layouts, keys and area answers are
 * compared directly. Repeated gradient tiles are drawn one by one or through a pattern image kept
 * in the document's image cache, whose key carries the pixel count that the budget adds up. A
 * scoped PNG converter counts the encodings, which tells the two ways apart. Tests about pages
 * call PageSetup first and then overwrite the boxes they need.
 */
#include "layout_test_support.h"
#include "paint_test_support.h"
#include "png_test_converter.h"

#include "pressbench/canvas/image_cache.h"
#include "pressbench/canvas/path.h"
#include "pressbench/layout/draw_info.h"
#include "pressbench/layout/paint/background_geometry.h"
#include "pressbench/layout/paint/gradient_pattern.h"
#include "pressbench/layout/paint/gradient_raster.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// The top byte is alpha. Values from 50 to 200 are neither painted nor empty, so a half-covered
// pixel on a curve fails both checks; probes have to stay clear of the edges.
bool Painted(quint32 Pixel)
{
    return (Pixel >> 24) > 200;
}

bool Empty(quint32 Pixel)
{
    return (Pixel >> 24) < 50;
}

// Fills #a's rounded path of a 100 x 50 box (XY: the elliptical form).
TPaintedDocument& FillBox(TPaintedDocument& P, bool XY)
{
    TElement& E = P.Element(QStringLiteral("a"));
    const TRectF R{0, 0, 100, 50};
    std::unique_ptr<THtPath> Path = XY ? RoundedBoxPathXY(E, R) : RoundedBoxPath(E, R);
    P.Doc->Surface->FillPath(P.Doc->Surface->GetBrush(Red), *Path);
    return P;
}

TPaintedDocument RadiusDocument(const QString& Radius)
{
    return TPaintedDocument(QStringLiteral("#a{border-radius:%1}").arg(Radius), QStringLiteral("<div id=a>x</div>"),
                            100, 50);
}

// The colour changes from left to right and not from top to bottom, so a pixel's x alone tells its
// expected colour.
const QString Stripes = QStringLiteral("#a{background-image:linear-gradient(90deg, red, blue)}");

// Tiles of 10 x 10 px starting at the corner and repeated both ways; 100 of them cover a 100 x 100
// area.
TGradientTile TenPixelTiles()
{
    return TGradientTile{10, 10, 0, 0, true, true};
}

}  // namespace

TEST(BackgroundGeometry, CircularCornersAreLimitedToHalfTheSmallerSide)
{
    TPaintedDocument Ten = RadiusDocument(QStringLiteral("10px"));
    FillBox(Ten, false);
    // The corner's circle is centred at (10, 10). The middle of pixel (1, 1) is about 12 px away
    // and so outside, that of (7, 7) about 3.5 px away and inside.
    EXPECT_TRUE(Empty(Ten.Pixel(1, 1)));
    EXPECT_TRUE(Painted(Ten.Pixel(7, 7)));
    EXPECT_TRUE(Empty(Ten.Pixel(98, 48)));
    EXPECT_TRUE(Painted(Ten.Pixel(50, 1)));

    TPaintedDocument Forty = RadiusDocument(QStringLiteral("40px"));
    FillBox(Forty, false);
    // 40 px is cut to 25, half the height. The middle of pixel (5, 5) is then 27.6 px from the
    // centre at (25, 25), just outside the circle.
    EXPECT_TRUE(Empty(Forty.Pixel(5, 5)));
    // Inside a 25 px circle, outside the 40 x 25 ellipse an unlimited radius makes.
    EXPECT_TRUE(Painted(Forty.Pixel(15, 3)));
    // These lie well inside the outline or, like (25, 1), where the curve has reached the straight
    // top edge.
    EXPECT_TRUE(Painted(Forty.Pixel(12, 12)));
    EXPECT_TRUE(Painted(Forty.Pixel(50, 25)));
    EXPECT_TRUE(Painted(Forty.Pixel(25, 1)));
}

TEST(BackgroundGeometry, CornersWithoutRadiusStaySquare)
{
    TPaintedDocument P = RadiusDocument(QStringLiteral("10px 10px 0 0"));
    FillBox(P, false);
    EXPECT_TRUE(Empty(P.Pixel(1, 1)));
    EXPECT_TRUE(Empty(P.Pixel(98, 1)));
    // The bottom corners have radius 0 and must be filled up to their very last pixels.
    EXPECT_TRUE(Painted(P.Pixel(0, 49)));
    EXPECT_TRUE(Painted(P.Pixel(99, 49)));
}

TEST(BackgroundGeometry, EllipticalOutlineLiesOnePixelInside)
{
    TPaintedDocument P = RadiusDocument(QStringLiteral("20px 10px 0 0 / 10px 5px 0 0"));
    FillBox(P, true);
    EXPECT_TRUE(Empty(P.Pixel(1, 1)));
    // In the 100 x 50 box this outline ends at 99 across and 49 down: column 98 and row 48 are
    // filled, column 99 and row 49 stay empty. The circular form fills both.
    EXPECT_TRUE(Painted(P.Pixel(50, 48)));
    EXPECT_TRUE(Painted(P.Pixel(98, 30)));
    EXPECT_TRUE(Empty(P.Pixel(99, 30)));
    EXPECT_TRUE(Empty(P.Pixel(50, 49)));
}

TEST(BackgroundGeometry, PlainBoxAndEmptyBox)
{
    TPaintedDocument P(QString(), QStringLiteral("<div id=a>x</div>"), 100, 50);
    FillBox(P, false);
    EXPECT_TRUE(Painted(P.Pixel(0, 0)));
    EXPECT_TRUE(Painted(P.Pixel(99, 49)));
    TRectF Bounds{1, 1, 1, 1};
    // Left and right are both 5, a box without width. It must still give a path that can be asked
    // for its bounds.
    RoundedBoxPath(P.Element(QStringLiteral("a")), TRectF{5, 5, 5, 20})->GetBounds(Bounds, nullptr);
    EXPECT_EQ(Bounds.Right - Bounds.Left, 0);
}

TEST(BackgroundGeometry, DefiniteHeight)
{
    struct TCase
    {
        const char* Css;
        bool Definite;
        float H;
    };
    // Absolute lengths count, with 1in as 96 px and very large ones cut to 1,000,000. A
    // percentage, em, zero, a negative length or no height at all is not definite.
    const TCase Cases[] = {
        {"height:50px", true, 50}, {"height:1in", true, 96}, {"height:2e7px", true, 1000000}, {"height:50%", false, 0},
        {"height:0", false, 0},    {"height:2em", false, 0}, {"height:-5px", false, 0},       {"", false, 0},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Css);
        auto Doc = StyledDocument(QStringLiteral("#a{%1}").arg(QString::fromLatin1(C.Css)),
                                  QStringLiteral("<div id=a>x</div>"));
        // The start value -1 shows that the height is set to 0 even when the answer is false.
        float H = -1;
        EXPECT_EQ(DefiniteHeight(ById(*Doc, QStringLiteral("a")), H), C.Definite);
        EXPECT_FLOAT_EQ(H, C.H);
    }
}

TEST(BackgroundGeometry, PatternLayoutHalvesTheRepeats)
{
    struct TCase
    {
        float TileW, TileH;
        qint64 Cols, Rows;
        bool Drawn;
        TGradientPatternLayout L;
    };
    // Groups times repeats must reach the number of tiles: 100 columns become 5 groups of 20, and
    // 3 rows become 2 groups of 2 with one row to spare. The image holds PixW x RepX by PixH x
    // RepY pixels, at most 1000 x 2000 in these cases. A tile of 2000 x 2000 and a grid of 40 x 40
    // large tiles get no pattern.
    const TCase Cases[] = {
        {10, 10, 10, 10, true, {30, 30, 10, 10, 1, 1, 4}},
        {100, 100, 100, 1, true, {100, 100, 20, 1, 5, 1, 4}},
        {1000, 1000, 3, 3, true, {1000, 1000, 1, 2, 3, 2, 1}},
        {1, 1, 2000, 2000, true, {1, 1, 1000, 2000, 2, 1, 4}},
        {2000, 2000, 1, 1, false, {}},
        {1000, 1000, 40, 40, false, {}},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(testing::Message() << C.TileW << " x " << C.Cols << " x " << C.Rows);
        TGradientPatternLayout L;
        ASSERT_EQ(GradientPatternLayout(C.TileW, C.TileH, C.Cols, C.Rows, L), C.Drawn);
        // Without a pattern the layout has no meaning and is not compared.
        if (!C.Drawn)
            continue;
        EXPECT_EQ(L.PixW, C.L.PixW);
        EXPECT_EQ(L.PixH, C.L.PixH);
        EXPECT_EQ(L.RepX, C.L.RepX);
        EXPECT_EQ(L.RepY, C.L.RepY);
        EXPECT_EQ(L.GroupsX, C.L.GroupsX);
        EXPECT_EQ(L.GroupsY, C.L.GroupsY);
        EXPECT_EQ(L.Samples, C.L.Samples);
    }
}

TEST(BackgroundGeometry, PatternKeyText)
{
    auto Doc = StyledDocument(QStringLiteral("#a{background-image:linear-gradient(red, blue)}"),
                              QStringLiteral("<div id=a>x</div>"));
    THtGradStops Stops;
    BuildGradStops(ById(*Doc, QStringLiteral("a")), Stops, 10, 20);
    // The first number in the key is the pixel count of the image, 30 x 2 by 60 x 1 = 3600; the
    // budget is counted from it. Sizes and stop positions are written as the bits of a float,
    // 41200000 for 10 and 3f800000 for 1, so that close values do not share a key through
    // rounding.
    const TGradientPatternLayout L{30, 60, 2, 1, 1, 1, 4};
    EXPECT_EQ(GradientPatternKey(TGradientTile{10, 20, 0, 0, true, false}, Stops, L),
              u"htgradpat:3600:30:60:2:1:4:0:41200000:41a00000:43340000:0:0:0:0:ffff0000.0:ff0000ff.3f800000");
}

TEST(BackgroundGeometry, PatternCacheAndBudget)
{
    TScopedPNGConverter Converter;
    TPaintedDocument P(Stripes, QStringLiteral("<div id=a>x</div>"), 10, 10);
    TElement& E = P.Element(QStringLiteral("a"));
    THtGradStops Stops;
    BuildGradStops(E, Stops, 40, 25);
    const TGradientTile Tile{40, 25, 0, 0, true, true};
    // 40 x 25 px with one repeat each way, 1,000 pixels.
    const TGradientPatternLayout Small{40, 25, 1, 1, 1, 1, 1};
    // Set to true so that the check for false proves the call wrote it.
    bool Exceeded = true;
    THtImage* First = GradientPatternImage(E, Tile, Stops, Small, Exceeded);
    ASSERT_NE(First, nullptr);
    EXPECT_FALSE(Exceeded);
    // The same tile, stops and layout must come from the cache: the same pointer, and still one
    // encoding.
    EXPECT_EQ(GradientPatternImage(E, Tile, Stops, Small, Exceeded), First);
    EXPECT_EQ(Converter.Converter->Encodings, 1);

    // 11,999,000 pixels cached (with the first pattern's 1,000; a failed
    // rendering holds none): 2,000 more are refused, 1,000 still fit.
    P.Doc->CacheImage(QStringLiteral("htgradpat:11998000:other"), std::make_unique<THtImage>());
    P.Doc->CacheImage(QStringLiteral("htgradpat:500:failed"), nullptr);
    // An image a document named like a pattern frees no budget.
    P.Doc->CacheImage(QStringLiteral("htgradpat:-5000000:foreign"), std::make_unique<THtImage>());
    // 1,000 + 11,998,000. The entry without an image and the one with a negative count add
    // nothing.
    EXPECT_EQ(CachedGradientPatternPixels(*P.Doc), 11999000);
    // 40 x 50 is 2,000 pixels and would bring the total to 12,001,000, above the budget of
    // 12,000,000.
    const TGradientTile Taller{40, 50, 0, 0, true, true};
    EXPECT_EQ(GradientPatternImage(E, Taller, Stops, TGradientPatternLayout{40, 50, 1, 1, 1, 1, 1}, Exceeded), nullptr);
    EXPECT_TRUE(Exceeded);
    // Turned on its side the tile has 1,000 pixels again but another key, so it is not found in
    // the cache. It fills the budget exactly, which is still allowed.
    const TGradientTile Upright{25, 40, 0, 0, true, true};
    const TGradientPatternLayout UprightLayout{25, 40, 1, 1, 1, 1, 1};
    THtImage* Second = GradientPatternImage(E, Upright, Stops, UprightLayout, Exceeded);
    EXPECT_NE(Second, nullptr);
    EXPECT_FALSE(Exceeded);
    // The refused pattern was not encoded, so this is the first image and the upright one.
    EXPECT_EQ(Converter.Converter->Encodings, 2);
    EXPECT_EQ(CachedGradientPatternPixels(*P.Doc), 12000000);
    // The patterns sit in the document's image list beside loaded images.
    EXPECT_EQ(P.Doc->ImageList().FindImage(GradientPatternKey(Upright, Stops, UprightLayout)), Second);
}

TEST(BackgroundGeometry, WideTilesAreNeverPatterns)
{
    TScopedPNGConverter Converter;
    TPaintedDocument P(Stripes, QStringLiteral("<div id=a>x</div>"), 10, 10);
    TElement& E = P.Element(QStringLiteral("a"));
    THtGradStops Stops;
    BuildGradStops(E, Stops, 4096, 10);
    // False tells the caller that nothing was drawn through a pattern, and no image may have been
    // encoded on the way to that answer.
    EXPECT_FALSE(PaintGradientPattern(E, TGradientTile{4096, 10, 0, 0, true, true}, Stops, 0, 1, 0, 1));
    EXPECT_EQ(Converter.Converter->Encodings, 0);
}

TEST(BackgroundGeometry, HundredTilesOneByOneOrThroughThePattern)
{
    TScopedPNGConverter Converter;
    // 100 tiles are below the limit of 1024 and are drawn singly; they exceed 64 and go through
    // one pattern image. Both ways must give the same colours.
    for (int Limit : {1024, 64}) {
        SCOPED_TRACE(Limit);
        TPaintedDocument P(Stripes, QStringLiteral("<div id=a>x</div>"), 100, 100);
        TElement& E = P.Element(QStringLiteral("a"));
        // The converter lives across both passes, so the encodings are counted from here.
        const int Before = Converter.Converter->Encodings;
        PaintGradientTiles(E, TenPixelTiles(), TRectF{0, 0, 100, 100}, Limit, false);
        // Whatever state was saved while painting must have been restored.
        EXPECT_EQ(P.Doc->Surface->StateDepth(), 0);
        EXPECT_EQ(Converter.Converter->Encodings - Before, Limit == 64 ? 1 : 0);
        THtGradStops Stops;
        BuildGradStops(E, Stops, 10, 10);
        // Each tile runs from red to blue again.
        for (int X : {0, 4, 9, 40, 95})
            EXPECT_LE(Distance(P.Pixel(X, 55), GradientColorAt(Stops, (X % 10 + 0.5f) / 10)), 12) << X;
    }
}

TEST(BackgroundGeometry, OverflowingIndexesPaintTheMeanColour)
{
    TScopedPNGConverter Converter;
    TPaintedDocument P(Stripes, QStringLiteral("<div id=a>x</div>"), 40, 40);
    TElement& E = P.Element(QStringLiteral("a"));
    TGradientTile Tile = TenPixelTiles();
    // The tile at 0 would have an index of about 100,000,000, and floats of this size are 64
    // apart, wider than a tile. Single tiles can no longer be placed, so the area gets one flat
    // colour.
    Tile.OriginX = -1e9f;
    PaintGradientTiles(E, Tile, TRectF{0, 0, 40, 40}, 64, true);
    THtGradStops Stops;
    BuildGradStops(E, Stops, 10, 10);
    const quint32 Mean = GradientMeanColor(Stops, 10, 10);
    EXPECT_LE(Distance(P.Pixel(3, 3), Mean), 1);
    EXPECT_LE(Distance(P.Pixel(36, 30), Mean), 1);
    // The flat colour needs no pattern image.
    EXPECT_EQ(Converter.Converter->Encodings, 0);
}

TEST(BackgroundGeometry, ExceededBudgetPaintsNothingThisPass)
{
    TScopedPNGConverter Converter;
    TPaintedDocument P(Stripes, QStringLiteral("<div id=a>x</div>"), 100, 100);
    TElement& E = P.Element(QStringLiteral("a"));
    // The budget is used up exactly, so a pattern of any size is refused.
    P.Doc->CacheImage(QStringLiteral("htgradpat:12000000:full"), std::make_unique<THtImage>());
    // 100 tiles against a limit of 64 call for the pattern. When it is refused there is no falling
    // back to single tiles, and the surface stays transparent.
    PaintGradientTiles(E, TenPixelTiles(), TRectF{0, 0, 100, 100}, 64, false);
    EXPECT_EQ(P.Pixel(5, 5) >> 24, 0u);
    EXPECT_EQ(P.Pixel(95, 95) >> 24, 0u);
}

TEST(BackgroundGeometry, TilesOutsideTheAreaPaintNothing)
{
    TPaintedDocument P(Stripes, QStringLiteral("<div id=a>x</div>"), 40, 40);
    TElement& E = P.Element(QStringLiteral("a"));
    // This tile starts at 50 and does not repeat across, so it never reaches the area, which ends
    // at 40.
    PaintGradientTiles(E, TGradientTile{10, 10, 50, 0, false, true}, TRectF{0, 0, 40, 40}, 1024, false);
    // A tile without width repeats endlessly on paper; it has to be dropped before a number of
    // columns is calculated from it.
    PaintGradientTiles(E, TGradientTile{0, 10, 0, 0, true, true}, TRectF{0, 0, 40, 40}, 1024, false);
    EXPECT_EQ(P.Pixel(5, 5) >> 24, 0u);
    EXPECT_EQ(P.Pixel(35, 35) >> 24, 0u);
}

TEST(BackgroundGeometry, PageBackgroundAreaAnswers)
{
    struct TCase
    {
        const char* Css;
        float Bottom;  // of the document's border box
        int Answer;
        TRectF R;
    };
    // An opaque colour answers 0 when the box reaches the page bottom at 100 and 1 when it stops
    // at 40, in both cases with the whole page as the area. A translucent colour answers 2 with an
    // area that ends at 45, a little below the box. A background with an image answers 2 as well,
    // even if the box is full height.
    const TCase Cases[] = {
        {"html{background-color:red}", 100, 0, {0, 0, 100, 100}},
        {"html{background-color:red}", 40, 1, {0, 0, 100, 100}},
        {"html{background-color:rgba(255,0,0,0.5)}", 40, 2, {0, 0, 100, 45}},
        {"html{background:red url(missing.png)}", 100, 2, {0, 0, 100, 100}},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Css);
        TPaintedDocument P(QString::fromLatin1(C.Css), RootAndBody, 10, 10);
        PageSetup(P, 0);
        // Replaces the box that layout made, so the case alone decides where the background ends.
        P.Doc->OuterRect = {0, 0, 100, C.Bottom};
        TRectF R;
        EXPECT_EQ(PageBackgroundArea(*P.Doc, THtDrawInfo(), R), C.Answer);
        EXPECT_EQ(R, C.R);
    }
    for (const bool Loads : {true, false}) {
        TPaintedDocument P(QStringLiteral("html{background:red url(%1)}")
                               .arg(Loads ? PngDataUrl(2, 2, 0xFF00FF00u) : QStringLiteral("missing.png")),
                           RootAndBody, 10, 10);
        // The handler returns no address, so missing.png cannot load. The data URL carries its
        // image with it, and the band needs an image just when one loads.
        P.Doc->OnGetUrl = [](THtDocument*, const QString&, QString& Result, TElement*) { Result.clear(); };
        PageSetup(P, 0);
        P.Doc->OuterRect = {0, 0, 100, 100};
        TRectF Band;
        EXPECT_EQ(PageBandNeedsImage(*P.Doc, THtDrawInfo(), Band), Loads);
    }
    // Without PageSetup there is no page to fill and the answer is 0; the same goes for an element
    // that is not the document.
    TPaintedDocument Unpaged(QStringLiteral("html{background-color:red}"), RootAndBody, 10, 10);
    TRectF R;
    EXPECT_EQ(PageBackgroundArea(*Unpaged.Doc, THtDrawInfo(), R), 0);
    EXPECT_EQ(PageBackgroundArea(*Unpaged.Doc->BodyElement, THtDrawInfo(), R), 0);
}

TEST(BackgroundGeometry, BodyBackgroundCoversPage)
{
    struct TCase
    {
        const char* Css;
        bool RootPaints;
        bool ShowImages;
        bool Covers;
    };
    // The first row is the case that covers the page. The others change the root's background,
    // make the body transparent, add an image or a transform. A blue root prevents covering unless
    // RootPaints is set, and an image counts only while images are shown.
    const TCase Cases[] = {
        {"html{background:white}body{background:red}", false, true, true},
        {"body{background:red}", false, true, false},
        {"html{background:white}body{background:transparent}", false, true, false},
        {"html{background:blue}body{background:red}", false, true, false},
        {"html{background:blue}body{background:red}", true, true, true},
        {"html{background:white}body{background:red url(missing.png)}", false, true, false},
        {"html{background:white}body{background:red url(missing.png)}", false, false, true},
        {"html{background:white}body{background:red;transform:scale(2)}", false, true, false},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Css);
        TPaintedDocument P(QString::fromLatin1(C.Css), RootAndBody, 10, 10);
        PageSetup(P, 0);
        // Set after PageSetup so that the values of the case are the ones in force.
        P.Doc->Flags.Set(efHasBackground, C.RootPaints);
        P.Doc->ShowImages = C.ShowImages;
        EXPECT_EQ(BodyBackgroundCoversPage(*P.Doc->BodyElement), C.Covers);
        // The question is answered for the body alone; the document itself gets false.
        EXPECT_FALSE(BodyBackgroundCoversPage(*P.Doc));
    }
    TPaintedDocument Unpaged(QString::fromLatin1(Cases[0].Css), RootAndBody, 10, 10);
    EXPECT_FALSE(BodyBackgroundCoversPage(*Unpaged.Doc->BodyElement));
    TPaintedDocument Translucent(QString::fromLatin1(Cases[0].Css), RootAndBody, 10, 10);
    PageSetup(Translucent, 0);
    // Opacity on the root shines through the body's opaque red as well, so the page does not count
    // as covered.
    Translucent.Doc->Style()->CalculatedOpacity = 0.5f;
    EXPECT_FALSE(BodyBackgroundCoversPage(*Translucent.Doc->BodyElement));
}

TEST(BackgroundGeometry, BackgroundImageReady)
{
    TPaintedDocument Missing(QStringLiteral("#a{background-image:url(missing.png)}"),
                             QStringLiteral("<div id=a>x</div>"), 10, 10);
    // An empty answer leaves the image without data; the element names an image but has none to
    // draw.
    Missing.Doc->OnGetUrl = [](THtDocument*, const QString&, QString& Result, TElement*) { Result.clear(); };
    EXPECT_FALSE(BackgroundImageReady(Missing.Element(QStringLiteral("a"))));
    TPaintedDocument Gradient(Stripes, QStringLiteral("<div id=a>x</div>"), 10, 10);
    // A gradient is painted, not loaded, so it does not count as an image that is ready.
    EXPECT_FALSE(BackgroundImageReady(Gradient.Element(QStringLiteral("a"))));
    TPaintedDocument None(QStringLiteral("#a{background:red}"), QStringLiteral("<div id=a>x</div>"), 10, 10);
    EXPECT_FALSE(BackgroundImageReady(None.Element(QStringLiteral("a"))));
}

TEST(BackgroundGeometry, BodyBandPaintsOnlyInsideTheBand)
{
    // Both stops are red, so it does not matter which part of the gradient a probed pixel shows.
    TPaintedDocument P(QStringLiteral("body{background-image:linear-gradient(red, red);height:200px}"), RootAndBody,
                       100, 100);
    PageSetup(P, 0);
    TElement& Body = *P.Doc->BodyElement;
    // The body covers 0..50 and the band 10..30. Rows 5 and 40 lie in the body but outside the
    // band and must stay empty; row 20 lies in both.
    Body.OuterRect = {0, 0, 100, 50};
    PaintBodyBackgroundOnPage(Body, THtDrawInfo(), TRectF{0, 10, 100, 30});
    EXPECT_TRUE(Empty(P.Pixel(50, 5)));
    EXPECT_TRUE(Painted(P.Pixel(50, 20)));
    EXPECT_TRUE(Empty(P.Pixel(50, 40)));
    // The restriction to the band must not outlast the call.
    EXPECT_EQ(P.Doc->Surface->StateDepth(), 0);
}
