/*
 * Drives the QPainter-based canvas through complete scenes on small in-memory bitmaps and then
 * judges the result by reading single pixels. Most tests open a scene, draw, close it, and only
 * then look at the bitmap; pen, clip and transform behaviour is tested through the marks it
 * leaves. The helpers before the first test supply one-colour images, pens and radial brushes and
 * count dark pixels in a row. A few tests need no scene and ask the canvas, its class object or a
 * bitmap directly. The theme painter is registered globally, so the tests that touch it also set
 * it back to none.
 */
#include "gp_test_support.h"
#include "platform/graphics/gfx_target.h"
#include "platform/graphics/theme_painter.h"
#include "pressbench/canvas/canvas_errors.h"
#include "pressbench/canvas/gdiplus/brush_gp.h"
#include "pressbench/canvas/gdiplus/path_gp.h"
#include "pressbench/canvas/gdiplus/pen_gp.h"
#include "pressbench/canvas/gdiplus/raster_source_gp.h"

#include <gtest/gtest.h>

#include <memory>

namespace {
// A raster image of one colour, as the back-end's image class offers it.
class TSolidImage : public THtImage, public IHtRasterSourceGP
{
public:
    // The size and validity members of the base are set by hand because nothing is loaded here;
    // the pixels exist as soon as the constructor ends.
    TSolidImage(int W, int H, QColor C) : FImage(W, H, QImage::Format_ARGB32_Premultiplied)
    {
        FImage.fill(C);
        Width = W;
        Height = H;
        Valid = true;
    }
    const QImage& RasterImage() const override { return FImage; }

private:
    QImage FImage;
};

// Opens the protected tiling operation.
class TTilingCanvasGP : public THtCanvasGP
{
public:
    using THtCanvasGP::DrawImageTiled;
};

std::unique_ptr<THtPenGP> MakePen(quint32 Color, float Width, THtPenStyle Style = hpsSolid)
{
    auto Pen = std::make_unique<THtPenGP>();
    Pen->Create(Color, Width);
    Pen->SetStyle(Style);
    return Pen;
}

// Dark pixels along row Y from X0 to X1 (exclusive).
int DarkRun(const TGPBitmapScene& S, int Y, int X0, int X1)
{
    // Coverage is judged by alpha alone, so the colour of the pen does not matter, and pixels up
    // to half covered (alpha 128 or less) count as gaps.
    int Count = 0;
    for (int x = X0; x < X1; ++x)
        Count += S.Pixel(x, Y).alpha() > 128 ? 1 : 0;
    return Count;
}

// The circle has its centre at (50, 50) and a radius of 40. With an empty Colors the brush stays a
// gradient without any stops; otherwise exactly two colours are needed, one for each of the two
// positions.
std::unique_ptr<THtBrushGP> RadialBrush(const std::vector<quint32>& Colors)
{
    auto Brush = std::make_unique<THtBrushGP>();
    Brush->Create(0);
    Brush->CreateRadialGradient(0, 0, 50, 50, 50, 50, 40, THtMatrixData());
    if (!Colors.empty())
        Brush->SetGradientColors({0.0f, 1.0f}, Colors);
    return Brush;
}
}  // namespace

TEST(GdiPlusCanvas, StateStackErrors)
{
    TGPBitmapScene S(20, 20);
    S.Begin();
    S.Canvas.SaveState();
    S.Canvas.SaveState();
    S.Canvas.RestoreState();
    S.Canvas.RestoreState();
    // The exception is caught by hand instead of with EXPECT_THROW because its message text is
    // compared too.
    try {
        S.Canvas.RestoreState();
        FAIL() << "third restore did not raise";
    } catch (const EHtCanvasError& E) {
        EXPECT_EQ(E.Message(), QStringLiteral("Restore from empty GDI+ state stack"));
    }
    S.End();
}

TEST(GdiPlusCanvas, PlainObjectIsNoCanvas)
{
    // This target is a bare base object that has no drawing surface behind it, so BeginScene has
    // to refuse it by raising.
    TGfxTarget Plain;
    THtCanvasScene Scene;
    Scene.Init(TRect{0, 0, 10, 10}, &Plain);
    THtCanvasGP Canvas;
    try {
        Canvas.BeginScene(Scene);
        FAIL() << "a plain object was accepted";
    } catch (const EHtCanvasError& E) {
        EXPECT_EQ(E.Message(), QStringLiteral("No canvas handle provided"));
    }
    // A refused scene must not leave the canvas half open: there is still no graphics object after
    // the exception.
    EXPECT_EQ(Canvas.GPGraphics(), nullptr);
}

TEST(GdiPlusCanvas, LongDashedRectanglesAreSolid)
{
    TGPBitmapScene S(2100, 40);
    S.Begin();
    const auto Pen = MakePen(0xFF000000, 1, hpsDash);
    S.Canvas.DrawRectangle(*Pen, 10, 5, 2000, 10);
    S.Canvas.DrawRectangle(*Pen, 10, 25, 900, 10);
    // The long rectangle is drawn solid with a dashed pen, so any change made to the pen for
    // drawing has to be undone afterwards. Otherwise the caller's next shape would lose its
    // dashes.
    EXPECT_FALSE(Pen->AlignInset());
    EXPECT_EQ(Pen->Style(), hpsDash);
    S.End();
    S.SaveForReview(QStringLiteral("gp_dashed_rectangles"));
    // The row runs along the top edge of the long rectangle, and all 1000 - 20 = 980 pixels must
    // be dark. The range keeps clear of the corner at x = 10.
    EXPECT_EQ(DarkRun(S, 5, 20, 1000), 980);  // solid outline
    // The same check on the 900-wide rectangle covers 880 pixels. The bounds are wide because the
    // exact dash pattern is not the point, only that both dashes and gaps exist.
    const int Dashed = DarkRun(S, 25, 20, 900);
    EXPECT_GT(Dashed, 200);
    EXPECT_LT(Dashed, 800);  // gaps remain
}

TEST(GdiPlusCanvas, DrawLineSnapsThePen)
{
    TGPBitmapScene S(120, 20);
    S.Begin();
    // A width of 1.2 is chosen because it is not a whole number of device pixels, so the snap to
    // 1.0 can be seen.
    const auto Pen = MakePen(0xFF000000, 1.2f);
    Pen->SetLineCap(lcRound);
    S.Canvas.DrawLine(*Pen, 10, 5, 100, 5);
    // Unlike the rectangles above, DrawLine leaves its adjustments in the pen: the width stays
    // snapped and the round cap stays flat after the call.
    EXPECT_FLOAT_EQ(Pen->Width(), 1.0f);
    EXPECT_EQ(Pen->LineCap(), lcFlat);
    // Smoothing is switched off for a level line only while it is drawn; it must be back on for
    // whatever is drawn next in the scene.
    EXPECT_EQ(S.Canvas.GPGraphics()->Smoothing(), TGfxSmoothing::AntiAlias);
    S.End();
    // Without anti-aliasing the line covers one full row and nothing else.
    for (int x = 12; x < 98; ++x) {
        // The loop starts two pixels after the line's start at 10 and stops two before its end at
        // 100, so the end pixels do not matter.
        EXPECT_EQ(S.Pixel(x, 5).alpha(), 255) << x;
        // Alpha is never negative, so a sum of 0 proves that both neighbouring rows are empty.
        EXPECT_EQ(S.Pixel(x, 4).alpha() + S.Pixel(x, 6).alpha(), 0) << x;
    }
}

TEST(GdiPlusCanvas, DiagonalLinesKeepSmoothing)
{
    TGPBitmapScene S(50, 50);
    S.Begin();
    const auto Pen = MakePen(0xFF000000, 1);
    S.Canvas.DrawLine(*Pen, 5, 5, 45, 30);
    S.End();
    // Pixels that are neither empty nor full exist only where the edge was smoothed, so their
    // number tells whether anti-aliasing stayed on for a sloping line.
    int Partial = 0;
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 50; ++x)
            Partial += S.Pixel(x, y).alpha() > 0 && S.Pixel(x, y).alpha() < 255 ? 1 : 0;
    EXPECT_GT(Partial, 10);
}

TEST(GdiPlusCanvas, PixelAlignWidthTable)
{
    struct TCase
    {
        float Scale;
        float Rotation;
        float Width;
        float Expected;
    };
    // At scale 2 a width of 1.3 is 2.6 device pixels and gives 2 of them, thus 1; 1.4 is 2.8 and
    // gives 3, thus 1.5. A thin line of 0.1 grows to one pixel, zero stays zero, and under a
    // rotation of 30 degrees the width comes back unchanged.
    const TCase Cases[] = {{1, 0, 0.1f, 1},    {1, 0, 1.3f, 1}, {2, 0, 1.3f, 1},
                           {2, 0, 1.4f, 1.5f}, {1, 0, 0, 0},    {1, 30, 1.3f, 1.3f}};
    for (const TCase& C : Cases) {
        // Each case gets a fresh canvas so that the transforms of earlier cases do not add up. No
        // scene is needed for the width calculation.
        THtCanvasGP Canvas;
        THtMatrixData M;
        M.Init(C.Scale, 0, 0, C.Scale, 0, 0);
        if (C.Rotation != 0)
            M.Rotate(C.Rotation);
        Canvas.MatrixTransform(M, false);
        EXPECT_FLOAT_EQ(Canvas.PixelAlignWidth(C.Width), C.Expected) << C.Scale << " " << C.Width;
    }
}

TEST(GdiPlusCanvas, EmptyFillsDrawNothing)
{
    TGPBitmapScene S(100, 100);
    S.Begin();
    THtBrushGP Solid;
    Solid.Create(0xFF00FF00);
    // A width of zero leaves nothing to fill even though the height is 50.
    S.Canvas.FillRectangle(Solid, 10, 10, 0, 50);
    // A gradient without stops has no colour to give, so the fill must leave the bitmap clear
    // instead of painting some default.
    S.Canvas.FillRectangle(*RadialBrush({}), 0, 0, 100, 100);
    S.End();
    // The format has to match that of the bitmap because QImage reports images of different
    // formats as unequal. The fill below is needed too, since a new QImage holds undefined pixels.
    QImage Blank(100, 100, QImage::Format_ARGB32_Premultiplied);
    Blank.fill(Qt::transparent);
    EXPECT_EQ(S.Bitmap.Image(), Blank);
}

TEST(GdiPlusCanvas, RadialFills)
{
    TGPBitmapScene S(200, 100);
    S.Begin();
    S.Canvas.FillRectangle(*RadialBrush({0xFFFF0000, 0xFF0000FF}), 0, 0, 100, 100);
    const auto Path = std::make_unique<THtPathGP>();
    Path->AddRectangle(0, 0, 100, 100);
    // The brush below is built with the same centre as the first one, so the second circle only
    // lands at x = 150 if the gradient follows the canvas transform.
    S.Canvas.TranslateTransform(100, 0);
    S.Canvas.FillPath(*RadialBrush({0xFFFF0000, 0xFF0000FF}), *Path);
    S.End();
    S.SaveForReview(QStringLiteral("gp_radial_fills"));
    // Outside the circle both show the last colour; position 0 lies at the
    // centre, position 1 on the circle, as in CSS and SVG.
    EXPECT_EQ(S.Pixel(2, 2), QColor(0, 0, 255));
    EXPECT_EQ(S.Pixel(102, 2), QColor(0, 0, 255));
    // One pass checks FillRectangle on the left, the other FillPath on the right. The pixel at y =
    // 13 is 37 from the centre, 37/40 of the radius, so about 236 of 255 is blue there.
    for (int Left : {0, 100}) {
        EXPECT_GT(S.Pixel(Left + 50, 50).red(), 230) << Left;
        EXPECT_GT(S.Pixel(Left + 50, 13).blue(), 200) << Left;
    }
}

TEST(GdiPlusCanvas, ImageOpacityWithoutColorMatrix)
{
    TSolidImage Image(10, 10, QColor(200, 40, 0));
    {
        // Another canvas drawing with a colour matrix changes nothing here.
        TGPBitmapScene Other(10, 10);
        Other.Begin();
        // The loop sets the diagonal entries 6, 12, 18 and 24 to 1 and leaves entry 0 at zero.
        // That is the identity matrix with the red channel removed.
        THtColorMatrix NoRed{};
        for (int i = 1; i < 5; ++i)
            NoRed[size_t(i * 5 + i)] = 1;
        Other.Canvas.SetImageColorMatrix(NoRed);
        Other.Canvas.DrawImage(Image, TRectF{0, 0, 10, 10}, 1.0f);
        Other.End();
        // Proves that the matrix really took effect, without which the second half of the test
        // would show nothing.
        EXPECT_EQ(Other.Pixel(5, 5).red(), 0);
    }
    TGPBitmapScene S(10, 10);
    S.Begin();
    S.Canvas.DrawImage(Image, TRectF{0, 0, 10, 10}, 0.5f);
    S.End();
    const QColor P = S.Pixel(5, 5);
    // Half of 255 is 127.5, so either rounding passes. The colour channels get a slightly wider
    // margin because they lose precision when stored multiplied by alpha and divided out again.
    EXPECT_NEAR(P.alpha(), 128, 2);
    EXPECT_NEAR(P.red(), 200, 3);
    EXPECT_NEAR(P.green(), 40, 3);
}

TEST(GdiPlusCanvas, TiledImageWithoutRepeatStopsShortOfTheEdge)
{
    TSolidImage Image(100, 10, QColor(0, 0, 0));
    THtBitmapGP Bitmap;
    Bitmap.Create(300, 20, true);
    // The canvas is set up by hand here, since the tiling operation is only reachable through the
    // derived class that opens it.
    TTilingCanvasGP Canvas;
    THtCanvasScene Scene;
    Scene.Init(TRect{0, 0, 300, 20}, Bitmap.GetCanvas());
    Canvas.BeginScene(Scene);
    Canvas.DrawImageTiled(Image, TRectF{0, 0, 300, 5}, 100, 10, TPointF{0, 0}, false, true, 1.0f, 0);
    Canvas.EndScene();
    EXPECT_EQ(Bitmap.Image().pixelColor(98, 2).alpha(), 255);
    // The image is 100 wide, yet the last column it could cover, x = 99, stays clear while x = 98
    // is fully painted.
    EXPECT_EQ(Bitmap.Image().pixelColor(99, 2).alpha(), 0);
}

TEST(GdiPlusCanvas, FastScaleNeedsABitmap)
{
    THtCanvasGP Canvas;
    THtCanvasScene Scene;
    // With no target in the scene and no earlier frame in the canvas there is nothing to scale,
    // which is answered with false and not with an exception.
    Scene.Init(TRect{0, 0, 10, 10}, nullptr);
    EXPECT_FALSE(Canvas.FastScale(Scene, TRectF{0, 0, 20, 20}));
}

TEST(GdiPlusCanvas, FastScaleResamplesTheLastFrame)
{
    TGPBitmapScene S(40, 40);
    S.Begin();
    THtBrushGP Red;
    Red.Create(0xFFFF0000);
    S.Canvas.FillRectangle(Red, 0, 0, 10, 10);
    S.End();
    THtCanvasScene Scene;
    // The scene names no target, so the pixels to scale come from the frame that the canvas
    // finished just before.
    Scene.Init(TRect{0, 0, 40, 40}, nullptr);
    // Going from 40 to 80 doubles everything: the red square 0..10 becomes 0..20. The probes at 17
    // and 25 keep some distance from the new edge at 20, where resampling may blend.
    ASSERT_TRUE(S.Canvas.FastScale(Scene, TRectF{0, 0, 80, 80}));
    // The red corner doubles in size.
    EXPECT_EQ(S.Pixel(17, 17), QColor(255, 0, 0));
    EXPECT_EQ(S.Pixel(25, 25).alpha(), 0);
}

TEST(GdiPlusCanvas, SetSizeZeroFreesThePixels)
{
    THtBitmapGP Bitmap;
    Bitmap.Create(20, 10, true);
    ASSERT_NE(Bitmap.Buffer(), nullptr);
    EXPECT_EQ(Bitmap.VerticalInverted, 1);
    // One zero side is enough to release the buffer, even with a height of 10.
    Bitmap.SetSize(0, 10);
    EXPECT_EQ(Bitmap.Buffer(), nullptr);
    EXPECT_EQ(Bitmap.Width(), 0);
}

TEST(GdiPlusCanvas, SetSizeKeepsTheOverlapAndRefusesHugeSizes)
{
    THtBitmapGP Bitmap;
    Bitmap.Create(4, 4, true);
    Bitmap.FillRect(TRect{0, 0, 4, 4}, 0xFF00FF00);
    // Old and new size share an area of 4 x 2. Pixel (3, 1) is the last one inside it and keeps
    // its green; (5, 1) is newly added and must start out transparent.
    Bitmap.SetSize(8, 2);
    EXPECT_EQ(Bitmap.Image().pixelColor(3, 1), QColor(0, 255, 0));
    EXPECT_EQ(Bitmap.Image().pixelColor(5, 1).alpha(), 0);
    // 65536 x 65536 is 2^32 pixels, a count that no longer fits in 32 bits.
    EXPECT_THROW(Bitmap.SetSize(1 << 16, 1 << 16), EGraphicsError);
    // The refusal has to come before anything is changed, so the bitmap keeps the size from the
    // last successful call.
    EXPECT_EQ(Bitmap.Width(), 8);
}

TEST(GdiPlusCanvas, DrawBitmapSkipsEmptySourcesAndPrinting)
{
    THtBitmapGP Source;
    Source.Create(10, 10, true);
    Source.FillRect(TRect{0, 0, 10, 10}, 0xFF0000FF);
    for (bool Printing : {false, true}) {
        TGPBitmapScene S(10, 10);
        // The printing mode is set before the scene begins.
        S.Canvas.SetPrinting(Printing);
        S.Begin();
        // A source rectangle of zero width must be passed over quietly; the call after it, with
        // the full source, is the one that paints.
        S.Canvas.DrawBitmap(Source, TRectF{0, 0, 10, 10}, TRect{0, 0, 0, 10}, 1.0f);
        S.Canvas.DrawBitmap(Source, TRectF{0, 0, 10, 10}, TRect{0, 0, 10, 10}, 1.0f);
        S.End();
        EXPECT_EQ(S.Pixel(5, 5).alpha(), Printing ? 0 : 255);
    }
}

TEST(GdiPlusCanvas, PointInPathFollowsChanges)
{
    THtPathGP Path;
    Path.AddRectangle(0, 0, 10, 10);
    // Hit testing is offered by the class object, so no canvas has to be created for it.
    const THtCanvasClass Class = THtCanvasGP::StaticClass();
    EXPECT_TRUE(Class->PointInPath(5, 5, Path));
    EXPECT_FALSE(Class->PointInPath(25, 5, Path));
    THtMatrixData Move;
    Move.Init(1, 0, 0, 1, 20, 0);
    // The path has already been tested once, so anything worked out for its old shape must not be
    // used again. The box moves from 0..10 to 20..30, which swaps the two answers.
    Path.Transform(Move);
    EXPECT_TRUE(Class->PointInPath(25, 5, Path));
    EXPECT_FALSE(Class->PointInPath(5, 5, Path));
}

TEST(GdiPlusCanvas, SceneTransformAndClear)
{
    TGPBitmapScene S(60, 60);
    S.Begin(2.0f);
    THtBrushGP Blue;
    Blue.Create(0xFF0000FF);
    S.Canvas.FillRectangle(Blue, 5, 5, 10, 10);  // device 10..30
    S.End();
    EXPECT_EQ(S.Pixel(10, 10), QColor(0, 0, 255));
    EXPECT_EQ(S.Pixel(29, 29), QColor(0, 0, 255));
    EXPECT_EQ(S.Pixel(31, 31).alpha(), 0);
    // A second scene on the same bitmap, now without the scale. Pixel (20, 20) was blue after the
    // first one, so white there shows that Clear replaces what was painted before.
    S.Begin();
    S.Canvas.Clear(0xFFFFFFFF);
    S.End();
    EXPECT_EQ(S.Pixel(20, 20), QColor(255, 255, 255));
}

TEST(GdiPlusCanvas, BlurRectInPlace)
{
    TGPBitmapScene S(40, 20);
    S.Bitmap.FillRect(TRect{20, 0, 40, 20}, 0xFFFFFFFF);
    S.Begin();
    // Without a path the whole rectangle is blurred.
    S.Canvas.BlurRect(TRectF{0, 0, 40, 20}, nullptr, 3);
    S.End();
    // The hard edge at x = 20 becomes a ramp.
    EXPECT_GT(S.Pixel(18, 10).alpha(), 0);
    EXPECT_LT(S.Pixel(21, 10).alpha(), 255);
    // This pixel is 18 away from the edge, far beyond the blur's reach, and must stay empty.
    EXPECT_EQ(S.Pixel(2, 10).alpha(), 0);
}

TEST(GdiPlusCanvas, BlurRectLimitedToTheBorderPath)
{
    TGPBitmapScene S(40, 20);
    S.Bitmap.FillRect(TRect{20, 0, 40, 20}, 0xFFFFFFFF);
    THtPathGP Border;
    // The path covers only the left half, while the rectangle passed to BlurRect still spans the
    // whole bitmap.
    Border.AddRectangle(0, 0, 20, 20);
    S.Begin();
    S.Canvas.BlurRect(TRectF{0, 0, 40, 20}, &Border, 3);
    S.End();
    EXPECT_GT(S.Pixel(18, 10).alpha(), 0);    // inside: blurred
    EXPECT_EQ(S.Pixel(21, 10).alpha(), 255);  // outside: untouched
}

TEST(GdiPlusCanvas, ReferenceScene)
{
    TGPBitmapScene S(200, 120);
    S.Begin();
    S.Canvas.Clear(0xFFFFFFFF);
    THtBrushGP Gradient;
    Gradient.CreateGradient(TRectF{10, 10, 110, 60}, 0, 0, 90, TRectF{10, 10, 110, 60});
    Gradient.SetGradientColors({0.0f, 1.0f}, {0xFFFF8000, 0xFF0040FF});
    S.Canvas.FillRectangle(Gradient, 10, 10, 100, 50);
    const auto Pen = MakePen(0xFF202020, 2);
    S.Canvas.DrawEllipse(*Pen, 120, 10, 70, 50);
    S.Canvas.DrawArc(*Pen, 20, 70, 60, 40, 0, 180);
    THtPathGP Clip;
    Clip.AddEllipse(120, 70, 60, 40);
    // Clips can only be narrowed by IntersectClip, so the state is saved first and restored after
    // the fill to get the unclipped canvas back.
    S.Canvas.SaveState();
    S.Canvas.IntersectClip(Clip);
    THtBrushGP Green;
    Green.Create(0xFF00A000);
    S.Canvas.FillRectangle(Green, 110, 60, 90, 60);
    S.Canvas.RestoreState();
    S.End();
    S.SaveForReview(QStringLiteral("gp_reference_scene"));
    // Left part orange, right part blue.
    EXPECT_GT(S.Pixel(12, 30).red(), 200);
    EXPECT_GT(S.Pixel(108, 30).blue(), 200);
    // The arc from 0 to 180 degrees is the lower half of its ellipse.
    EXPECT_LT(S.Pixel(51, 110).red(), 128);
    // The full ellipse would have its top near y = 70, so white here proves that only half of it
    // was drawn.
    EXPECT_EQ(S.Pixel(51, 71), QColor(255, 255, 255));
    // The clip keeps the green inside the ellipse.
    EXPECT_EQ(S.Pixel(150, 90), QColor(0, 160, 0));
    // This point lies inside the filled rectangle but outside the clipping ellipse.
    EXPECT_EQ(S.Pixel(112, 62), QColor(255, 255, 255));
}

namespace {
// Records the controls asked for and paints their box opaque.
class TRecordingThemePainter : public IThemePainter
{
public:
    void DrawControl(QPainter& Painter, TThemeControl Control, const QRect& R, TThemeState State, bool Checked) override
    {
        Calls.push_back({Control, State, Checked, R});
        Painter.fillRect(R, Qt::black);
    }
    struct TCall
    {
        TThemeControl Control;
        TThemeState State;
        bool Checked;
        QRect R;
    };
    std::vector<TCall> Calls;
};
}  // namespace

TEST(GdiPlusCanvas, ThemedControlsGoThroughTheThemePainter)
{
    // The test keeps its own share of the painter so that the recorded calls can still be read
    // after it is unregistered.
    const auto Theme = std::make_shared<TRecordingThemePainter>();
    RegisterThemePainter(Theme);
    TGPBitmapScene S(60, 30);
    S.Begin();
    S.Canvas.DrawCheck(TRectF{5, 5, 18, 18}, 96, true, true, true, false);
    S.Canvas.DrawRadio(TRectF{25, 5, 38, 18}, 96, false, false, true, true);
    S.Canvas.DrawButton(TRectF{40, 5, 60, 25}, 96, false, false, false, false);
    S.End();
    // Unregistering comes before the checks, because a failing ASSERT leaves the test at once and
    // the recorder would stay active for later tests.
    RegisterThemePainter(nullptr);
    ASSERT_EQ(Theme->Calls.size(), 3u);
    EXPECT_EQ(Theme->Calls[0].Control, TThemeControl::CheckBox);
    EXPECT_EQ(Theme->Calls[0].State, TThemeState::Pressed);  // Active before HOver
    EXPECT_TRUE(Theme->Calls[0].Checked);
    // The rectangle starts at (1, 1) and not at the control's place, so the painter works in a
    // small box of its own.
    EXPECT_EQ(Theme->Calls[0].R, QRect(1, 1, 12, 12));  // box of 15 x 15 less a pixel around
    EXPECT_EQ(Theme->Calls[1].State, TThemeState::Disabled);
    EXPECT_EQ(Theme->Calls[2].Control, TThemeControl::PushButton);
    EXPECT_EQ(Theme->Calls[2].R, QRect(0, 0, 19, 19));
    // The recorder fills its rectangle with black, so an opaque pixel here shows that the themed
    // box was copied to the control's position.
    EXPECT_EQ(S.Pixel(10, 10).alpha(), 255);
}

TEST(GdiPlusCanvas, ControlsWithoutThemePainterUseThePlainLook)
{
    RegisterThemePainter(nullptr);
    TGPBitmapScene S(30, 30);
    S.Begin();
    S.Canvas.DrawCheck(TRectF{5, 5, 20, 20}, 96, false, false, false, false);
    S.End();
    // The plain look: an outline one pixel inside R.
    EXPECT_GT(S.Pixel(6, 12).alpha(), 0);
    // The control is not checked, so its middle stays empty.
    EXPECT_EQ(S.Pixel(12, 12).alpha(), 0);
}

TEST(GdiPlusCanvas, ClassAnswers)
{
    const THtCanvasClass Class = THtCanvasGP::StaticClass();
    const THtCanvasFlags Flags = Class->GetFlags();
    for (THtCanvasFlag Flag :
         {hcfNeedBuffer, hcfCacheTextWidth, hcfScaleCanvasDrawing, hcfSupportsSimpleLayouts, hcfFullRepaint})
        EXPECT_TRUE(Flags.Has(Flag)) << int(Flag);
    EXPECT_FALSE(Flags.Has(hcfSupportsTextLayouts));
    EXPECT_EQ(Class->BitmapClass(), THtBitmapGP::StaticClass());
    EXPECT_NE(dynamic_cast<THtPathGP*>(Class->PathClass()->Create().get()), nullptr);
    QStringList Fonts;
    Class->GetFonts(Fonts);
    EXPECT_FALSE(Fonts.isEmpty());
    // On Windows, names that start with @ are the vertical variants of fonts and do not belong in
    // a list for users.
    for (const QString& Family : Fonts)
        EXPECT_FALSE(Family.startsWith(u'@')) << Family.toStdString();
}

TEST(GdiPlusCanvas, ScrollingMovesThePaintedFrame)
{
    TGPBitmapScene S(40, 20);
    S.Begin();
    S.End();  // the bitmap now holds a painted frame
    // The red block is written straight into the bitmap, outside a scene, after the empty scene
    // above has marked the frame as painted.
    S.Bitmap.FillRect(TRect{10, 0, 20, 20}, 0xFFFF0000);
    THtCanvasScene Scene;
    Scene.Init(TRect{0, 0, 40, 20}, S.Bitmap.GetCanvas());
    Scene.Bitmap = static_cast<THtBitmap*>(&S.Bitmap);
    Scene.ScrollX = 5;
    S.Canvas.BeginScene(Scene);
    // The list is copied while the scene is still open, as it belongs to that scene.
    const std::vector<TRect> Updates = S.Canvas.Scene.UpdateRects;
    S.Canvas.EndScene();
    // Scrolling by 5 moves the block from 10..20 to 5..15, so 5 and 14 are its first and last
    // columns and 15 is clear again.
    EXPECT_EQ(S.Pixel(5, 10), QColor(255, 0, 0));
    EXPECT_EQ(S.Pixel(14, 10), QColor(255, 0, 0));
    EXPECT_EQ(S.Pixel(15, 10).alpha(), 0);
    ASSERT_FALSE(Updates.empty());
    EXPECT_EQ(Updates.back().Right, 40);  // the uncovered strip on the right
}
