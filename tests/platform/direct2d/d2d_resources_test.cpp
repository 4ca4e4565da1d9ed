/*
 * Tests brushes, bitmaps, stroke styles and geometries of the Direct2D layer, which is built on Qt
 * painting types. Brush tests paint through a render target into a QImage and read single pixels,
 * while stroke styles are judged by the QPen they yield. Geometry tests need no target: they look
 * at bounds, path elements and hit tests.
 */
#include "platform/direct2d/d2d_geometry.h"
#include "platform/direct2d/d2d_target.h"

#include <QImage>

#include <gtest/gtest.h>

#include <array>

namespace {

// Runs one complete BeginDraw to EndDraw cycle over a transparent image, so a pixel the brush
// leaves out keeps alpha 0.
QImage Filled(const TD2DBrush& Brush, QSize Size = QSize(100, 20))
{
    QImage Image(Size, QImage::Format_ARGB32_Premultiplied);
    Image.fill(Qt::transparent);
    TD2DRenderTarget Target;
    Target.SetTarget(&Image);
    Target.BeginDraw();
    Target.FillRectangle(QRectF(QPointF(0, 0), Size), Brush);
    Target.EndDraw();
    return Image;
}

const std::array<TD2DGradientStop, 2> RedToBlue = {{{0, 0xFFFF0000}, {1, 0xFF0000FF}}};

}  // namespace

TEST(D2DBrush, LinearGradientExtendModes)
{
    struct Case
    {
        TD2DExtendMode Mode;
        QRgb Beyond;  // at 3/4 of a gradient spanning the first half
    };
    // The centre of pixel 75 lies at 75.5 / 50 = 1.51 of the gradient. Clamp stays at the blue
    // end; Wrap continues at 0.51 and Mirror runs back to 0.49. Both are close to an even mix,
    // hence the tolerance of 8.
    const Case Cases[] = {{TD2DExtendMode::Clamp, qRgb(0, 0, 255)},
                          {TD2DExtendMode::Wrap, qRgb(128, 0, 127)},
                          {TD2DExtendMode::Mirror, qRgb(128, 0, 127)}};
    for (const Case& C : Cases) {
        const QImage I = Filled(TD2DBrush::LinearGradient(QPointF(0, 0), QPointF(50, 0), RedToBlue, C.Mode));
        EXPECT_GT(I.pixelColor(0, 10).red(), 240);
        const QColor Beyond = I.pixelColor(75, 10);
        EXPECT_NEAR(Beyond.red(), qRed(C.Beyond), 8) << int(C.Mode);
        EXPECT_NEAR(Beyond.blue(), qBlue(C.Beyond), 8) << int(C.Mode);
    }
}

TEST(D2DBrush, RadialGradientHonoursTheOriginOffset)
{
    // The origin offset is relative to the centre: 50 - 25 puts the focal point at x = 25.
    const TD2DBrush B =
        TD2DBrush::RadialGradient(QPointF(50, 50), QPointF(-25, 0), 40, 40, RedToBlue, TD2DExtendMode::Clamp);
    const QImage I = Filled(B, QSize(100, 100));
    // The first stop sits at the focal point, left of the centre.
    EXPECT_GT(I.pixelColor(26, 50).red(), 240);
    // Along this row the ramp runs from x = 25 to the rim at 90, so the centre is about 25.5 / 65
    // = 0.39 of the way and has lost red. Without the offset it would be pure red.
    EXPECT_LT(I.pixelColor(50, 50).red(), 200);
    EXPECT_EQ(I.pixel(99, 50), qRgb(0, 0, 255));
}

TEST(D2DBrush, BitmapBrushClampsMirrorsAndWraps)
{
    QImage Two(2, 1, QImage::Format_ARGB32_Premultiplied);
    Two.setPixel(0, 0, qRgb(255, 0, 0));
    Two.setPixel(1, 0, qRgb(0, 0, 255));
    const TD2DBitmapRef Bitmap = TD2DBitmap::FromImage(Two, TD2DAlphaMode::Premultiplied);
    struct Case
    {
        TD2DExtendMode Mode;
        QRgb At2, At8;
    };
    // Wrap repeats red, blue with period 2, so pixels 2 and 8 are both red. Mirror gives red,
    // blue, blue, red with period 4: pixel 2 is blue, and 8 mod 4 = 0 is red.
    const Case Cases[] = {{TD2DExtendMode::Clamp, qRgb(0, 0, 255), qRgb(0, 0, 255)},
                          {TD2DExtendMode::Wrap, qRgb(255, 0, 0), qRgb(255, 0, 0)},
                          {TD2DExtendMode::Mirror, qRgb(0, 0, 255), qRgb(255, 0, 0)}};
    for (const Case& C : Cases) {
        // Nearest-neighbour sampling keeps the two colours unmixed, which allows exact comparison.
        const QImage I = Filled(
            TD2DBrush::Bitmap(Bitmap, C.Mode, TD2DExtendMode::Wrap, TD2DInterpolation::NearestNeighbor), QSize(12, 3));
        EXPECT_EQ(I.pixel(2, 1), C.At2) << int(C.Mode);
        EXPECT_EQ(I.pixel(8, 1), C.At8) << int(C.Mode);
    }
}

TEST(D2DBrush, TransparentOrEmptyBrushesPaintNothing)
{
    EXPECT_TRUE(TD2DBrush::Solid(0x00FF0000).PaintsNothing());
    // The smallest non-zero alpha already counts as painting.
    EXPECT_FALSE(TD2DBrush::Solid(0x01FF0000).PaintsNothing());
    EXPECT_TRUE(TD2DBrush::LinearGradient(QPointF(), QPointF(1, 1), {}, TD2DExtendMode::Clamp).PaintsNothing());
    EXPECT_TRUE(TD2DBrush::Bitmap(nullptr, TD2DExtendMode::Wrap, TD2DExtendMode::Wrap, TD2DInterpolation::Linear)
                    .PaintsNothing());
}

TEST(D2DBitmap, IgnoredAlphaIsOpaque)
{
    QImage Half(2, 2, QImage::Format_ARGB32);
    Half.fill(QColor(255, 0, 0, 128));
    const auto B = TD2DBitmap::FromImage(Half, TD2DAlphaMode::Ignore);
    EXPECT_EQ(qAlpha(B->Image().pixel(1, 1)), 255);
    EXPECT_THROW(TD2DBitmap(QSize(-1, 5), TD2DAlphaMode::Premultiplied), EGraphicsError);
}

TEST(D2DStrokeStyle, DashOffsetAndWidth)
{
    TD2DStrokeStyle S;
    S.DashStyle = TGfxDashStyle::Dash;
    S.DashCap = TGfxLineCap::Square;
    S.DashOffset = 2;
    const QPen P = S.ToQPen(QBrush(Qt::red), 3);
    EXPECT_NE(P.style(), Qt::SolidLine);
    EXPECT_EQ(P.dashOffset(), 2);
    EXPECT_EQ(P.capStyle(), Qt::SquareCap);
    // Qt draws a pen of width 0 as a one-pixel cosmetic line, so a zero-width stroke has to become
    // NoPen to stay invisible.
    EXPECT_EQ(S.ToQPen(QBrush(Qt::red), 0).style(), Qt::NoPen);
}

TEST(D2DGeometry, EndPointArcsFollowDirectionAndSize)
{
    // From (100, 25) to (50, 50) on the ellipse of centre (50, 25).
    TD2DGeometry G;
    G.BeginFigure(QPointF(100, 25));
    // With the last flag false the short way is taken: a quarter from the rightmost point of the
    // ellipse to its lowest, as y grows downwards. The bounds are therefore x 50 to 100 and y 25
    // to 50.
    G.AddArc(QPointF(50, 50), QSizeF(50, 25), 0, true, false);
    G.Close();
    EXPECT_TRUE(G.IsClosed());
    const QRectF B = G.Bounds();
    EXPECT_NEAR(B.left(), 50, 0.5);
    EXPECT_NEAR(B.bottom(), 50, 0.5);
    EXPECT_NEAR(B.right(), 100, 0.5);
    EXPECT_NEAR(B.top(), 25, 0.5);

    TD2DGeometry Large;
    Large.BeginFigure(QPointF(100, 25));
    Large.AddArc(QPointF(50, 50), QSizeF(50, 25), 0, true, true);
    Large.Close();
    // Three quarters around the other centre, (100, 50).
    EXPECT_NEAR(Large.Bounds().right(), 150, 0.5);
    EXPECT_NEAR(Large.Bounds().bottom(), 75, 0.5);

    TD2DGeometry Flat;
    Flat.BeginFigure(QPointF(0, 0));
    // A zero radius cannot form an ellipse, so the arc becomes a straight line: one move and one
    // line element.
    Flat.AddArc(QPointF(10, 0), QSizeF(0, 5), 0, true, false);
    EXPECT_EQ(Flat.Path().elementCount(), 2);  // a line
}

TEST(D2DGeometry, FillAndStrokeContainment)
{
    TD2DGeometry G = TD2DGeometry::Rectangle(QRectF(0, 0, 10, 10));
    const QTransform Shift = QTransform::fromTranslate(100, 0);
    // The point is given in transformed space. The shifted square covers x 100 to 110, so 105 is
    // inside and the untransformed 5 is not.
    EXPECT_TRUE(G.FillContainsPoint(QPointF(105, 5), Shift, 2));
    EXPECT_FALSE(G.FillContainsPoint(QPointF(5, 5), Shift, 2));
    // An all-zero matrix has no inverse; the test point must count as outside.
    EXPECT_FALSE(G.FillContainsPoint(QPointF(5, 5), QTransform(0, 0, 0, 0, 0, 0), 2));
    // A stroke of width 4 reaches 2 to either side of the outline, here x 98 to 102 at the left
    // edge. The middle of the square is 5 away from the edges.
    EXPECT_TRUE(G.StrokeContainsPoint(QPointF(101, 5), 4, nullptr, Shift, 2));
    EXPECT_FALSE(G.StrokeContainsPoint(QPointF(105, 5), 4, nullptr, Shift, 2));
    G.Transform(Shift);
    EXPECT_EQ(G.Bounds(), QRectF(100, 0, 10, 10));
}
