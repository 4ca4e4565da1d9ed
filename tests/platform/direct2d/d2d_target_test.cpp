/*
 * Tests the render target's drawing state: transforms, clips, layers, loss of the target and
 * binding to a rectangle of a device. Drawing goes straight into a QImage whose pixels are then
 * read. Clips and layers share one nesting order, and drawing has to lie between BeginDraw and
 * EndDraw; the fixture has already called BeginDraw when a test body starts.
 */
#include "platform/direct2d/d2d_target.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

constexpr QRgb Red = 0xFFFF0000, White = 0xFFFFFFFF;

class D2DTarget : public ::testing::Test
{
protected:
    D2DTarget() : Image(100, 100, QImage::Format_ARGB32_Premultiplied)
    {
        Image.fill(Qt::white);
        Target.SetTarget(&Image);
        Target.BeginDraw();
    }

    QRgb At(int x, int y) const { return Image.pixel(x, y); }

    // Declared before Target, which holds a pointer to it, so the image is destroyed after the
    // target.
    QImage Image;
    TD2DRenderTarget Target;
};

}  // namespace

TEST_F(D2DTarget, TransformAndClearReplacePixels)
{
    Target.SetTransform(QTransform::fromTranslate(50, 0));
    Target.FillRectangle(QRectF(0, 0, 10, 10), TD2DBrush::Solid(0xFFFF0000));
    EXPECT_EQ(At(55, 5), Red);
    EXPECT_EQ(At(5, 5), White);
    // The clip is pushed under the translation and so covers x 50 to 60 in the image.
    Target.PushAxisAlignedClip(QRectF(0, 50, 10, 10), TD2DAntialias::Aliased);
    Target.Clear(0x80FF0000);
    // Clear replaces pixels instead of blending: red blended over opaque white would have kept
    // alpha 255.
    EXPECT_EQ(Image.pixelColor(55, 55).alpha(), 0x80);
    EXPECT_EQ(At(5, 5), White);
    EXPECT_EQ(Target.EndDraw(), D2D_OK);
    // The clip was not popped; EndDraw itself has to unwind it.
    EXPECT_EQ(Target.ClipDepth(), 0);
}

TEST_F(D2DTarget, ClipsAndLayersPopInReverseOrder)
{
    Target.PushAxisAlignedClip(QRectF(0, 0, 50, 50), TD2DAntialias::Aliased);
    TD2DLayerParameters L;
    QPainterPath Mask;
    Mask.addEllipse(QRectF(0, 0, 40, 40));
    L.GeometricMask = Mask;
    Target.PushLayer(L);
    EXPECT_EQ(Target.ClipDepth(), 1);
    EXPECT_EQ(Target.LayerDepth(), 1);
    Target.PopAxisAlignedClip();  // not the innermost: ignored
    EXPECT_EQ(Target.LayerDepth(), 1);
    Target.FillRectangle(QRectF(0, 0, 100, 100), TD2DBrush::Solid(0xFFFF0000));
    Target.PopLayer();
    Target.PopAxisAlignedClip();
    EXPECT_EQ(At(20, 20), Red);
    // Seen from the ellipse centre (20, 20) this pixel is about 25 away, beyond the radius of 20
    // but still inside the clip.
    EXPECT_EQ(At(38, 2), White);  // outside the ellipse
    // Lies outside the former clip and mask, so it shows that both pops restored the full area.
    Target.FillRectangle(QRectF(90, 90, 10, 10), TD2DBrush::Solid(0xFFFF0000));
    EXPECT_EQ(At(95, 95), Red);
}

TEST_F(D2DTarget, AntialiasedLayerMaskBlendsEdgesAliasedDoesNot)
{
    for (const TD2DAntialias Mode : {TD2DAntialias::PerPrimitive, TD2DAntialias::Aliased}) {
        // Both rounds share one image, so the black of the first must be wiped.
        Image.fill(Qt::white);
        TD2DLayerParameters L;
        QPainterPath Mask;
        // The fractional origin makes the edge cut through pixels: on the left, pixel 10 is
        // covered for about 0.7.
        Mask.addEllipse(QRectF(10.3, 10.3, 60, 60));
        L.GeometricMask = Mask;
        L.MaskAntialias = Mode;
        Target.PushLayer(L);
        Target.FillRectangle(QRectF(0, 0, 100, 100), TD2DBrush::Solid(0xFF000000));
        Target.PopLayer();
        int Partial = 0;
        for (int x = 0; x < 100; ++x) {
            // Row 40 passes near the middle of the circle. A grey strictly between black and white
            // is a blended edge pixel.
            const int g = qGray(At(x, 40));
            Partial += g > 0 && g < 255;
        }
        EXPECT_EQ(Partial > 0, Mode == TD2DAntialias::PerPrimitive);
    }
}

TEST_F(D2DTarget, LayerOpacityAndContentBounds)
{
    TD2DLayerParameters L;
    L.Opacity = 0.5f;
    L.ContentBounds = QRectF(0, 0, 50, 100);
    Target.PushLayer(L);
    Target.FillRectangle(QRectF(0, 0, 100, 100), TD2DBrush::Solid(0xFF000000));
    Target.PopLayer();
    // Black at half opacity over white gives about 255 / 2.
    EXPECT_NEAR(qGray(At(25, 50)), 128, 2);
    EXPECT_EQ(At(75, 50), White);
}

TEST_F(D2DTarget, LostTargetIsReportedOnce)
{
    TD2DRenderTarget::SimulateTargetLoss();
    // Reporting the loss also ends the draw, so a second EndDraw without BeginDraw is a wrong
    // state.
    EXPECT_EQ(Target.EndDraw(), D2DERR_RECREATE_TARGET);
    EXPECT_EQ(Target.EndDraw(), D2DERR_WRONG_STATE);
    Target.BeginDraw();
    EXPECT_EQ(Target.EndDraw(), D2D_OK);
}

TEST(D2DDCTarget, DrawsIntoTheBoundRectangleOfATarget)
{
    QImage Image(100, 100, QImage::Format_ARGB32_Premultiplied);
    Image.fill(Qt::white);
    TGfxDeviceTarget Device(Image);
    TD2DRenderTarget Target;
    // The rectangle covers x 10 to 39 and y 20 to 49. Drawing coordinates start at its corner, and
    // the larger fill below is cut to it.
    Target.BindDC(Device, QRect(10, 20, 30, 30));
    EXPECT_EQ(Target.Size(), QSize(30, 30));
    EXPECT_EQ(Target.Pixels(), &Image);
    Target.BeginDraw();
    Target.FillRectangle(QRectF(0, 0, 100, 100), TD2DBrush::Solid(0xFFFF0000));
    EXPECT_EQ(Target.EndDraw(), D2D_OK);
    EXPECT_EQ(Image.pixel(10, 20), Red);
    EXPECT_EQ(Image.pixel(39, 49), Red);
    EXPECT_EQ(Image.pixel(9, 20), White);
    EXPECT_EQ(Image.pixel(40, 49), White);

    TD2DBitmap Copy(QSize(5, 5), TD2DAlphaMode::Premultiplied);
    EXPECT_TRUE(Copy.CopyFromRenderTarget(QPoint(0, 0), Target, QRect(0, 0, 5, 5)));
    // The source rectangle is relative to the bound area: its (2, 2) is (12, 22) in the image,
    // which is red, whereas (2, 2) of the image itself is white.
    EXPECT_EQ(Copy.Image().pixel(2, 2), Red);
}

TEST(D2DDCTarget, BindingNothingRaises)
{
    QImage Image(10, 10, QImage::Format_ARGB32_Premultiplied);
    TGfxDeviceTarget Device(Image);
    TD2DRenderTarget Target;
    EXPECT_THROW(Target.BindDC(Device, QRect()), EGraphicsError);
    const TGfxTarget Nothing;
    EXPECT_THROW(Target.BindDC(Nothing, QRect(0, 0, 1, 1)), EGraphicsError);
}
