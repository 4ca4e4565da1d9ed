// Image placement of the canvas contract: the base draws vector images by
// replaying their recording; back-ends draw raster images themselves.

#include "pressbench/canvas/canvas.h"
#include "pressbench/canvas/image_placement.h"
#include "pressbench/canvas/meta_list.h"

#include <cmath>

THtImageClass THtCanvasClassInfo::ImageClass() const
{
    return THtImage::StaticClass();
}

THtBitmapClass THtCanvasClassInfo::BitmapClass() const
{
    return THtBitmap::StaticClass();
}

void THtCanvas::DrawImage(THtImage& Image, const TRectF& R, float Opacity)
{
    // Returning before SaveState keeps saves and restores balanced when there is no recording to
    // replay.
    if (!Image.Vector || !Image.Meta)
        return;
    const float W = R.Right - R.Left;
    THtViewBoxFit Fit;
    // For a shared recording FitViewBox is not called, and Fit is read below only when Fitted is
    // true.
    const bool Fitted =
        !Image.SharedMeta
        && FitViewBox(Image.AspectRatio, float(Image.Width), float(Image.Height), W, R.Bottom - R.Top, Fit);
    SaveState();
    try {
        IntersectClip(R);
        if (Fitted) {
            TranslateTransform(R.Left + Fit.ox, R.Top + Fit.oy);
            ScaleTransform(Fit.sx, Fit.sy);
        } else {
            if (R.Left != 0 || R.Top != 0)
                TranslateTransform(R.Left, R.Top);
            // Both axes take the factor of the width, so proportions are kept and the height of R
            // only limits the clip. With Width 200, a W of 300 scales by 1.5, while 200.4 rounds
            // to 200 and is drawn unscaled. The zero test prevents a division by zero.
            if (Image.Width != 0 && std::nearbyint(W) != float(Image.Width))
                ScaleTransform(W / float(Image.Width), W / float(Image.Width));
        }
        Image.Meta->Play(*this, Opacity);
    } catch (...) {
        // The clip and transform must not outlive a failed replay, so the state is restored before
        // the exception continues.
        RestoreState();
        throw;
    }
    RestoreState();
}

void THtCanvas::DrawImageTiled(THtImage& Image, const TRectF& R, float TileWidth, float TileHeight,
                               const TPointF& Origin, bool RepeatX, bool RepeatY, float Opacity, float /*Radius*/)
{
    // Each tile is a full DrawImage call, with its own clip and its own saved state.
    ForEachImageTile(R, TileWidth, TileHeight, Origin, RepeatX, RepeatY,
                     [&](const TRectF& Tile) { DrawImage(Image, Tile, Opacity); });
}

void THtCanvas::FillImage(const TRectF& R, THtImage& Image, float OriginDeltaX, float OriginDeltaY,
                          const TElementBackground& Background, float Opacity, float Radius)
{
    const THtBackgroundPlacement P = PlaceBackground(R, Image.Width, Image.Height, Background);
    // The first callback draws the image once into a given rectangle; the second repeats it over
    // P.Area from a given origin. Radius is passed on only by the second.
    DrawBackgroundLayer(
        P, OriginDeltaX, OriginDeltaY, [&](const TRectF& Once) { DrawImage(Image, Once, Opacity); },
        [&](const TPointF& Origin) {
            DrawImageTiled(Image, P.Area, P.Width, P.Height, Origin, P.RepeatX, P.RepeatY, Opacity, Radius);
        });
}
