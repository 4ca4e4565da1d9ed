/*
 * Puts raster images and bitmaps on the canvas, blurs areas and rescales the scene's bitmap for a
 * quick zoom. Vector images are handed to the base class; other images are drawn from the QImage
 * they expose. Work on pixels is done in device coordinates, so rectangles pass through the
 * current matrix first, and blurring needs either the scene's bitmap or a target whose pixels can
 * be read.
 */
#include "platform/direct2d/wic_scaler.h"
#include "pressbench/canvas/gdiplus/bitmap_gp.h"
#include "pressbench/canvas/gdiplus/box_blur.h"
#include "pressbench/canvas/gdiplus/canvas_gp.h"
#include "pressbench/canvas/gdiplus/gp_convert.h"
#include "pressbench/canvas/gdiplus/path_gp.h"
#include "pressbench/canvas/gdiplus/raster_source_gp.h"

#include <cmath>

namespace {
const QImage* RasterOf(const THtImage& Image)
{
    const auto* Source = dynamic_cast<const IHtRasterSourceGP*>(&Image);
    // An image without a raster and one with a null raster both give null, so callers need one
    // test. The pointer refers into Image and is good only as long as that raster is.
    return Source && !Source->RasterImage().isNull() ? &Source->RasterImage() : nullptr;
}

// Resamples the whole of B so that it fills R (device pixels), clipped to
// B; the rest of B keeps its pixels.
void ScaleBitmapWIC(THtBitmapGP& B, const TRectF& R)
{
    const int w = int(std::nearbyint(R.Right - R.Left));
    const int h = int(std::nearbyint(R.Bottom - R.Top));
    const QPoint Origin(int(std::nearbyint(R.Left)), int(std::nearbyint(R.Top)));
    const QRect Dest = QRect(Origin, QSize(w, h)).intersected(B.Image().rect());
    if (Dest.isEmpty())
        return;
    // The window is counted from the corner of the scaled picture: with R from -100 to 900 on a
    // bitmap 800 wide, the picture is 1000 wide and columns 100 to 899 are produced. They land in
    // a separate image, so B is not overwritten while it is being read.
    const QImage Part = GetWICFactory().ScaleWindow(B.Image(), QSize(w, h), Dest.translated(-Origin));
    B.Surface().CopyFrom(Part, Part.rect(), Dest.topLeft());
}
}  // namespace

void THtCanvasGP::DrawImage(THtImage& Image, const TRectF& R, float Opacity)
{
    if (Image.Vector) {
        THtCanvas::DrawImage(Image, R, Opacity);
        return;
    }
    const QImage* Raster = RasterOf(Image);
    if (!G || !Raster)
        return;
    if (FCurrentMatrix.Flags >= mfScale)
        G->SetInterpolation(TGfxInterpolation::Bilinear);
    const QRectF Src(0, 0, Image.Width, Image.Height);
    // The route without a matrix needs an opacity of exactly 1, no colour matrix and no printing;
    // a print run uses a matrix even for an opaque image.
    if (Opacity == 1.0f && !HasImageColorMatrix() && !FPrinting)
        G->DrawImage(*Raster, ToQRectF(R), Src, nullptr);
    else {
        TGfxColorMatrix M = HasImageColorMatrix() ? FImageMatrix : GfxAlphaMatrix(1.0f);
        // Entry 18 of the 5 x 5 matrix scales alpha by alpha. Opacity replaces the value a set
        // colour matrix has there; it is not multiplied with it.
        M[3 * 5 + 3] = Opacity;
        G->DrawImage(*Raster, ToQRectF(R), Src, &M);
    }
    if (!HtSameSingle(CurrentScale(), 1.0f))
        G->SetInterpolation(TGfxInterpolation::Default);
}

void THtCanvasGP::DrawImageTiled(THtImage& Image, const TRectF& R, float TileWidth, float TileHeight,
                                 const TPointF& Origin, bool RepeatX, bool RepeatY, float Opacity, float Radius)
{
    if (Image.Vector) {
        THtCanvas::DrawImageTiled(Image, R, TileWidth, TileHeight, Origin, RepeatX, RepeatY, Opacity, Radius);
        return;
    }
    const QImage* Raster = RasterOf(Image);
    if (!G || !Raster)
        return;
    const QImage Tile = Raster->copy(QRect(0, 0, Image.Width, Image.Height).intersected(Raster->rect()));
    // The fill takes no opacity, so it is worked into the pixels of the tile beforehand.
    TGfxBrush Brush = TGfxBrush::Texture(Opacity == 1.0f ? Tile : GfxApplyColorMatrix(Tile, GfxAlphaMatrix(Opacity)));
    // The tiles are anchored at R's corner less Origin: with R.Left 50 and Origin.X 10 a tile
    // starts at 40, and the fill begins ten pixels into it.
    Brush.TranslateTransform(R.Left - Origin.X, R.Top - Origin.Y);
    QRectF Fill = ToQRectF(R);
    // Without repetition the fill is at most one pixel less than the image, 99 for a width of 100;
    // a smaller R keeps its size.
    if (!RepeatX)
        Fill.setWidth(std::min<qreal>(Fill.width(), Image.Width - 1));
    if (!RepeatY)
        Fill.setHeight(std::min<qreal>(Fill.height(), Image.Height - 1));
    G->FillRectangle(Brush, Fill);
}

void THtCanvasGP::DrawBitmap(THtBitmap& B, const TRectF& DestR, const TRect& SrcR, float Opacity)
{
    if (!G || SrcR.Left >= SrcR.Right || SrcR.Top >= SrcR.Bottom || FPrinting)
        return;
    const QImage& Pixels = GPCast<THtBitmapGP>(B).Image();
    // A mirrored or rotated result cannot be given as an upright device rectangle, so these two
    // cases draw through the world transform instead of blending device pixels.
    if (FCurrentMatrix.Flags == mfNegativeScale || FCurrentMatrix.Flags == mfRotation) {
        const TGfxColorMatrix M = GfxAlphaMatrix(Opacity);
        G->DrawImage(Pixels, ToQRectF(DestR), QRectF(ToQRect(SrcR)), &M);
        return;
    }
    const TRect T = RectFToRect(FCurrentMatrix.TransformRect(DestR));
    // The clamp keeps the product within a byte; an opacity of 0.5 gives 127.5, rounded to 128.
    G->BlendImageDevice(Pixels, ToQRect(T), ToQRect(SrcR), quint8(std::lround(std::clamp(Opacity, 0.0f, 1.0f) * 255)));
}

void THtCanvasGP::BlurRect(const TRectF& R, THtPath* BorderPath, float BlurRadius)
{
    const TRect D = RectFToRect(FCurrentMatrix.TransformRect(R));
    // Unlike the rectangle, the radius is not scaled by the matrix, so it counts device pixels.
    const int Radius = int(std::nearbyint(BlurRadius));
    THtBitmapGP* Bitmap = SceneBitmap();
    // Blurring in place works on whole rectangles only, so a border path forces the route through
    // a copy and a clip.
    if (Bitmap && !BorderPath && Bitmap->Buffer()) {
        BoxBlur32(Bitmap->Buffer(), Bitmap->Width(), Bitmap->Height(), Radius, D, Bitmap->Stride());
        return;
    }
    if (!G || !FCanvasPixels)
        return;
    // Only device pixels can be blurred, so the copy never outgrows them.
    const QRect Area = ToQRect(D).intersected(FCanvasPixels->rect());
    if (Area.isEmpty())
        return;
    const std::unique_ptr<THtBitmap> Temp = ClassType()->BitmapClass()->Create();
    Temp->Create(Area.width(), Area.height(), true);
    THtBitmapGP& Copy = GPCast<THtBitmapGP>(*Temp);
    Copy.Surface().CopyFrom(*FCanvasPixels, Area, QPoint(0, 0));
    BoxBlur32(Copy.Buffer(), Copy.Width(), Copy.Height(), Radius, TRect{0, 0, Copy.Width(), Copy.Height()},
              Copy.Stride());
    // Limited to the border shape, the blurred pixels replace only those
    // inside it.
    const quint32 State = G->Save();
    if (BorderPath)
        G->IntersectClip(GPCast<THtPathGP>(*BorderPath).Path.Path());
    G->BlendImageDevice(Copy.Image(), Area, Copy.Image().rect(), 255);
    G->Restore(State);
}

bool THtCanvasGP::FastScale(const THtCanvasScene& AScene, const TRectF& NewRect)
{
    // The bitmap is the one of the canvas's own scene; AScene supplies just the new view port and
    // the target.
    THtBitmapGP* Bitmap = SceneBitmap();
    if (!Bitmap)
        return false;
    const TRect& V = AScene.ViewPort;
    Bitmap->SetSize(V.Right - V.Left, V.Bottom - V.Top);
    if (Bitmap->Buffer())
        ScaleBitmapWIC(*Bitmap, NewRect);
    // Only a picture wider than the view port is shown at once. Otherwise the bitmap is resampled
    // but the target is left alone, and the result is still true.
    if (NewRect.Right - NewRect.Left > V.Right - V.Left && AScene.Canvas)
        Bitmap->DrawOnCanvas(AScene.Canvas, V, 255, false);
    return true;
}
