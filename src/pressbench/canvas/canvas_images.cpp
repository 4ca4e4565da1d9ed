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
    if (!Image.Vector || !Image.Meta)
        return;
    const float W = R.Right - R.Left;
    THtViewBoxFit Fit;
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
            if (Image.Width != 0 && std::nearbyint(W) != float(Image.Width))
                ScaleTransform(W / float(Image.Width), W / float(Image.Width));
        }
        Image.Meta->Play(*this, Opacity);
    } catch (...) {
        RestoreState();
        throw;
    }
    RestoreState();
}

void THtCanvas::DrawImageTiled(THtImage& Image, const TRectF& R, float TileWidth, float TileHeight,
                               const TPointF& Origin, bool RepeatX, bool RepeatY, float Opacity, float /*Radius*/)
{
    const THtTileGrid Grid = ImageTileGrid(R, TileWidth, TileHeight, Origin, RepeatX, RepeatY);
    for (qint64 i = 0; i < Grid.Rows; ++i)
        for (qint64 j = 0; j < Grid.Columns; ++j) {
            const float X = R.Left + float(j) * TileWidth - Grid.OriginX;
            const float Y = R.Top + float(i) * TileHeight - Grid.OriginY;
            DrawImage(Image, TRectF{X, Y, X + TileWidth, Y + TileHeight}, Opacity);
        }
}

void THtCanvas::FillImage(const TRectF& R, THtImage& Image, float OriginDeltaX, float OriginDeltaY,
                          const TElementBackground& Background, float Opacity, float Radius)
{
    const THtBackgroundPlacement P = PlaceBackground(R, Image.Width, Image.Height, Background);
    const float L = P.Area.Left;
    const float T = P.Area.Top;
    switch (P.Draw) {
    case hbdNone: break;
    case hbdSized: DrawImage(Image, TRectF{L, T, L + P.Width, T + P.Height}, Opacity); break;
    case hbdSingle:
        // The horizontal delta is added, the vertical one subtracted.
        DrawImage(Image,
                  TRectF{L + OriginDeltaX, T - OriginDeltaY, L + P.Width + OriginDeltaX, T + P.Height - OriginDeltaY},
                  Opacity);
        break;
    case hbdTiled:
        DrawImageTiled(Image, P.Area, P.Width, P.Height, TPointF{OriginDeltaX + P.OriginX, OriginDeltaY + P.OriginY},
                       P.RepeatX, P.RepeatY, Opacity, Radius);
        break;
    }
}
