// GDI path fills: the route table and its switches, the colour and mesh
// arithmetic, and pixels of the gradient routes.
#include "gdi_test_support.h"

#include "pressbench/canvas/gdi/gdi_fills.h"
#include "pressbench/canvas/gdi/path_gdi.h"

#include <cmath>

namespace {

class GdiFills : public TGdiObjectsTest
{};

using TBrushPtr = std::unique_ptr<THtBrush>;

// At 90 degrees the colours run left to right, and at 45 from the bottom left to the top right.
// The two arrays are assigned directly after CreateGradient, with no check that their lengths
// match; FewerPositionsThanColoursDrawNothing depends on that.
TBrushPtr Linear(float Angle, std::vector<quint32> Colors, std::vector<float> Positions, const TRectF& R)
{
    auto B = std::make_unique<THtBrush>();
    B->CreateGradient(R, 0, 0, Angle, R);
    B->GradientColors = std::move(Colors);
    B->GradientPositions = std::move(Positions);
    return B;
}

// The circle has its centre at (50, 50) and radius 40. FX moves only the focus along the
// horizontal diameter, so FX = 90 puts it exactly on the circle (50 + 40) and 60 keeps it inside.
TBrushPtr Radial(std::vector<quint32> Colors, std::vector<float> Positions, float FX = 50, bool Exact = false)
{
    auto B = std::make_unique<THtBrush>();
    B->CreateRadialGradient(0, 0, 50, 50, FX, 50, 40, THtMatrixData());
    B->GradientColors = std::move(Colors);
    B->GradientPositions = std::move(Positions);
    B->ExactGeometry = Exact;
    return B;
}

TBrushPtr Solid(quint32 Color)
{
    auto B = std::make_unique<THtBrush>();
    B->Create(Color);
    return B;
}

// A scene filled with Brush over (0, 0, Size, Size) through the dispatcher.
void FillSquare(TGdiBitmapScene& S, THtBrush& Brush, float Size)
{
    // Begin and End must bracket the fill, as the pixels are read back only after End.
    S.Begin();
    THtPathGDI Path;
    Path.AddRectangle(0, 0, Size, Size);
    S.Canvas.FillPathWithBrush(Brush, Path);
    S.End();
}

}  // namespace

TEST_F(GdiFills, RouteTable)
{
    using R = TGdiFillRoute;
    struct TCase
    {
        const char* Name;
        TBrushPtr Brush;
        TGdiGradientSwitches Switches;
        R Expected;
    };
    const std::vector<quint32> Half{0x80000000, 0xFFFFFFFF};
    const std::vector<quint32> Opaque{0xFF000000, 0xFFFFFFFF};
    const TRectF Box{0, 0, 10, 10};
    // The second switch turns off the routes that keep alpha and the first turns off the radial
    // one. With {false, true} a translucent radial brush drops to Radial, and with {true, true} it
    // drops further to GradientOrSolid. ExactGeometry changes the route only with the focus on the
    // circle: 90 goes per pixel, while 60 stays with Radial.
    TCase Cases[] = {
        {"radial translucent", Radial(Half, {0, 1}), {}, R::PerPixelExact},
        {"radial translucent, no alpha", Radial(Half, {0, 1}), {false, true}, R::Radial},
        {"radial, both off", Radial(Half, {0, 1}), {true, true}, R::GradientOrSolid},
        {"radial opaque", Radial(Opaque, {0, 1}), {}, R::Radial},
        {"focus on the circle", Radial(Opaque, {0, 1}, 90), {}, R::Radial},
        {"exact focus on the circle", Radial(Opaque, {0, 1}, 90, true), {}, R::PerPixelExact},
        {"exact focus inside", Radial(Opaque, {0, 1}, 60, true), {}, R::Radial},
        {"linear translucent", Linear(90, Half, {0, 1}, Box), {}, R::PerPixel},
        {"linear translucent, no alpha", Linear(90, Half, {0, 1}, Box), {false, true}, R::GradientOrSolid},
        {"linear opaque", Linear(45, Opaque, {0, 1}, Box), {}, R::GradientOrSolid},
        {"solid opaque", Solid(0xFF102030), {}, R::GradientOrSolid},
        {"solid translucent", Solid(0x80102030), {}, R::TranslucentSolid},
    };
    for (TCase& C : Cases)
        EXPECT_EQ(GdiFillRoute(*C.Brush, true, C.Switches), C.Expected) << C.Name;
    // The same brush gives TranslucentSolid in the table above, so the false argument alone
    // changes the answer.
    EXPECT_EQ(GdiFillRoute(*Solid(0x80102030), false, {}), R::GradientOrSolid) << "a DC that cannot blend";
}

TEST_F(GdiFills, SwitchesAreSetByOneOnly)
{
    EXPECT_TRUE(GradientSwitchSet("1"));
    // The match is exact: neither other spellings of yes nor a leading space count as set.
    for (const char* Value : {"true", "", "0", "yes", " 1"})
        EXPECT_FALSE(GradientSwitchSet(Value)) << Value;
}

TEST_F(GdiFills, MeshSubBandsAndFocalParameter)
{
    // Black to white gives half the length, 64 / 2 = 32 and 40 / 2 = 20, and stays at 32 for a
    // length of 400. Two equal colours need a single band whatever the length.
    EXPECT_EQ(MeshSubBands(0xFF000000, 0xFFFFFFFF, 64), 32);
    EXPECT_EQ(MeshSubBands(0xFF000000, 0xFFFFFFFF, 400), 32);
    EXPECT_EQ(MeshSubBands(0xFF000000, 0xFFFFFFFF, 40), 20);
    EXPECT_EQ(MeshSubBands(0xFF808080, 0xFF808080, 40), 1);
    // Focus on the circle: a = 0, t = c / 2b.
    const std::optional<float> t = FocalParameter(0, 0, 0, 0, 1, 0, 1);
    // The arguments are the point, the centre, the focus and the radius. From the focus (1, 0) the
    // ray through (0, 0) leaves the unit circle at (-1, 0), so the point lies 1 / 2 of the way.
    // The point (2, 0) is on the far side of the focus, where no ray crosses it, and gives no
    // value.
    ASSERT_TRUE(t);
    EXPECT_FLOAT_EQ(*t, 0.5f);
    EXPECT_FALSE(FocalParameter(2, 0, 0, 0, 1, 0, 1)) << "behind the focus";
    // With focus and centre together the parameter is plain distance over radius: (3, 4) is 5
    // away, and 5 / 10 = 0.5.
    const std::optional<float> Centre = FocalParameter(3, 4, 0, 0, 0, 0, 10);
    ASSERT_TRUE(Centre);
    EXPECT_FLOAT_EQ(*Centre, 0.5f);
}

TEST_F(GdiFills, GradientColour)
{
    const std::vector<quint32> Colors{0x80000000, 0xFFFF0000, 0xFF0000FF};
    // The repeated position 0.5 makes a hard step from red to blue, and a parameter past the last
    // position takes the last colour.
    const std::vector<float> Positions{0, 0.5f, 0.5f};
    EXPECT_EQ(GradientColorAt(Colors, Positions, 0, false), 0xFF000000u);
    // 0.25 is halfway through the first pair, so red is 255 / 2, rounded up to 0x80. The last
    // argument decides whether alpha is kept: it is forced to 0xFF here, and the next check blends
    // 0x80 and 0xFF to 0xC0.
    EXPECT_EQ(GradientColorAt(Colors, Positions, 0.25f, false), 0xFF800000u);
    EXPECT_EQ(GradientColorAt(Colors, Positions, 0.25f, true), 0xC0800000u);
    EXPECT_EQ(GradientColorAt(Colors, Positions, 0.9f, false), 0xFF0000FFu);
}

TEST_F(GdiFills, FewerPositionsThanColoursDrawNothing)
{
    const std::vector<quint32> Three{0xFF000000, 0xFFFF0000, 0xFFFFFFFF};
    const TRectF Box{0, 0, 40, 40};
    // The ellipse and per-pixel routes; the mesh declines and the stop
    // rectangles fill the pairs they have.
    struct TCase
    {
        const char* Name;
        TBrushPtr Brush;
        bool Painted;
    };
    // The brushes are chosen to reach different routes: an opaque radial one for the ellipses, a
    // translucent first stop for the per-pixel route, and an opaque 45-degree one for the mesh.
    TCase Cases[] = {
        {"ellipses", Radial(Three, {0, 1}), false},
        {"per pixel", Linear(90, {0x80000000, 0xFFFF0000, 0xFFFFFFFF}, {0, 1}, Box), false},
        {"mesh", Linear(45, Three, {0, 1}, Box), true},
    };
    for (TCase& C : Cases) {
        TGdiBitmapScene S(40, 40);
        FillSquare(S, *C.Brush, 40);
        EXPECT_EQ(S.Pixel(20, 20) != QColor(Qt::white), C.Painted) << C.Name;
    }
}

TEST_F(GdiFills, AngledMeshAndStopRectangles)
{
    const TRectF Box{0, 0, 64, 64};
    TGdiBitmapScene H(64, 64);
    FillSquare(H, *Linear(90, {0xFF000000, 0xFFFFFFFF}, {0, 1}, Box), 64);
    EXPECT_EQ(H.Pixel(20, 2), H.Pixel(20, 60)) << "columns are uniform";
    EXPECT_LT(H.Pixel(5, 30).red(), H.Pixel(55, 30).red());

    TGdiBitmapScene D(64, 64);
    FillSquare(D, *Linear(45, {0xFF000000, 0xFFFFFFFF}, {0, 1}, Box), 64);
    EXPECT_NE(D.Pixel(20, 2), D.Pixel(20, 60)) << "not a horizontal gradient";
    // 45 degrees runs from the bottom left to the top right.
    EXPECT_NEAR(D.Pixel(5, 5).red(), D.Pixel(58, 58).red(), 12) << "constant across the axis";
    // The value grows with x - y, here from -40 to 40. Over a box of 64 that is about 0.19 and
    // 0.81 of the way, so the margin of 60 leaves ample room for banding.
    EXPECT_LT(D.Pixel(10, 50).red() + 60, D.Pixel(50, 10).red());
}

TEST_F(GdiFills, PixelsFollowTheAnalyticGradient)
{
    // Opaque: GDI's stop rectangles; translucent: the per-pixel route.
    for (const quint32 Start : {0xFF000000u, 0x80000000u}) {
        const TBrushPtr B = Linear(90, {Start, 0xFFFFFFFF}, {0, 1}, {0, 0, 256, 16});
        TGdiBitmapScene S(256, 16);
        // The white backdrop has to go before the fill, since a translucent brush would blend with
        // it and the alpha probes would no longer show the brush's own alpha.
        S.Bitmap.Image().fill(Qt::transparent);
        FillSquare(S, *B, 256);
        for (int x : {8, 64, 128, 200, 250}) {
            // Premultiplied probes against the straight analytic colour.
            const float t = float(x) / 258;
            const quint32 Expected = GradientColorAt(B->GradientColors, B->GradientPositions, t, true);
            const QColor P = S.Pixel(x, 8);
            // Red changes by about one level per pixel over this width, so a tolerance of 6 allows
            // a shift of roughly six pixels.
            EXPECT_NEAR(P.alpha(), int(Expected >> 24), 6) << x;
            EXPECT_NEAR(P.red(), int((Expected >> 16) & 0xFF), 6) << x;
        }
    }
}

TEST_F(GdiFills, RadialRoutesPaintTheCentreAndTheRim)
{
    for (const bool Exact : {false, true}) {
        TGdiBitmapScene S(100, 100);
        FillSquare(S, *Radial({0xFFFF0000, 0xFF0000FF}, {0, 1}, 50, Exact), 100);
        EXPECT_GT(S.Pixel(50, 50).red(), 200) << Exact;
        // (2, 2) is about 68 from the centre, well beyond the radius of 40, so this also checks
        // that the last colour carries on outside the circle.
        EXPECT_GT(S.Pixel(2, 2).blue(), 200) << Exact;
    }
}

TEST_F(GdiFills, BrushStrokesPaintTheWidenedOutlineOnly)
{
    for (const bool Gradient : {false, true}) {
        TGdiBitmapScene S(60, 60);
        S.Begin();
        THtPathGDI Path;
        Path.AddRectangle(10, 10, 40, 40);
        // The pen is black, yet the solid case expects red: the pen supplies the width and the
        // brush the colour. At width 4 the left edge covers x from 8 to 12 and the bottom edge y
        // from 48 to 52, which leaves (30, 30) and (3, 3) untouched.
        THtPen& Pen = S.Canvas.GetPen(0xFF000000, 4);
        const TBrushPtr Brush =
            Gradient ? Linear(90, {0xFF0000FF, 0xFF00FF00}, {0, 1}, {0, 0, 60, 60}) : Solid(0xFFFF0000);
        S.Canvas.StrokePath(Pen, *Brush, Path);
        S.End();
        EXPECT_NE(S.Pixel(10, 30), QColor(Qt::white)) << Gradient;
        EXPECT_NE(S.Pixel(30, 50), QColor(Qt::white)) << Gradient;
        EXPECT_EQ(S.Pixel(30, 30), QColor(Qt::white)) << Gradient;
        EXPECT_EQ(S.Pixel(3, 3), QColor(Qt::white)) << Gradient;
        EXPECT_EQ(S.Pixel(10, 30) == QColor(Qt::red), !Gradient);
    }
}
