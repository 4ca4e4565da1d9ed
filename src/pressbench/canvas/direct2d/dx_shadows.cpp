// Box shadows and backdrop blur of THtCanvasDX: small boxes get one blurred
// bitmap of the whole shadow, large ones a nine-slice shadow of one blurred
// corner tile and two one-pixel edge profiles, so the blur cost does not
// grow with the box.

#include "pressbench/canvas/direct2d/dx_shadows.h"

#include "pressbench/canvas/box_shadow.h"
#include "pressbench/canvas/direct2d/canvas_dx.h"
#include "pressbench/canvas/direct2d/path_dx.h"
#include "pressbench/canvas/gdiplus/bitmap_alpha.h"
#include "pressbench/canvas/gdiplus/gp_convert.h"

#include <algorithm>
#include <cmath>

namespace {

// Boxes below this area take the single bitmap.
constexpr qint64 SmallShadowArea = 10000;
// The Gaussian kernel accepts sigmas in this open range.
constexpr float MinBlur = 0.1f;
// Cap that GaussBlurWhole puts on the sigma; a larger blur is drawn with this value instead of
// being refused.
constexpr float MaxBlurSigma = 999.0f;

// Inclusive tolerance of half a unit for the cache key: 10 and 10.5 match, 10 and 10.6 do not, so
// small drifts in size or blur reuse the bitmap.
bool Near(float A, float B)
{
    return std::fabs(A - B) <= 0.5f;
}

// Ties follow the current rounding mode, by default to even: 2.5 gives 2 and 3.5 gives 4, while
// std::round in DrawShadow gives 3 for 2.5.
qint32 RoundI(double X)
{
    return qint32(std::nearbyint(X));
}

qint32 CeilI(double X)
{
    return qint32(std::ceil(X));
}

// Blurs the image in place. Only the upper end of the sigma is limited here, so callers compare it
// with MinBlur first.
void GaussBlurWhole(QImage& Bitmap, float Sigma)
{
    TGaussKernel Kernel;
    BuildGaussKernel(Kernel, 1, 255, std::min(Sigma, MaxBlurSigma));
    CopyAlphaRect(Bitmap, Kernel, TRect{0, 0, Bitmap.width() - 1, Bitmap.height() - 1}, TRect{-1, -1, -1, -1});
}

QImage TransparentImage(qint32 W, qint32 H)
{
    // The QImage constructor leaves the pixels uninitialised, so the fill is needed before
    // anything is drawn or blurred.
    QImage Result(W, H, QImage::Format_ARGB32_Premultiplied);
    Result.fill(Qt::transparent);
    return Result;
}

// The source is one pixel thick, and the extend modes repeat that pixel along the edge, so a strip
// of any length can be painted from it. Linear sampling keeps the profile smooth under scaling.
TD2DBrush ProfileBrush(const QImage& Pixels)
{
    TD2DBrush Result = TD2DBrush::Bitmap(TD2DBitmap::FromImage(Pixels, TD2DAlphaMode::Premultiplied),
                                         TD2DExtendMode::Clamp, TD2DExtendMode::Mirror, TD2DInterpolation::Linear);
    return Result;
}

}  // namespace

// A miss overwrites the key at once, so the caller must rebuild the bitmaps straight after a false
// result; otherwise the next call with this key would accept the old ones.
bool TDXBlurCache::Same(qint32 AMaxBorderRadius, quint32 AColor, float AH, float AW, bool ASmall, float ARadius,
                        float AHOffset, float AVOffset)
{
    // A small shadow needs only BA, a large one all three. Both kinds share BA, which is why Small
    // belongs to the key.
    const bool HasBitmaps = ASmall ? bool(BA) : (BA && BR && BT);
    // Width and height count only for small shadows. Nine-slice tiles fit any box, so a 300x200
    // and an 800x600 box with otherwise equal properties share them.
    if (HasBitmaps && MaxBorderRadius == AMaxBorderRadius && Near(Radius, ARadius) && Color == AColor && Small == ASmall
        && HOffset == AHOffset && VOffset == AVOffset && (!ASmall || (Near(W, AW) && Near(H, AH))))
        return true;
    MaxBorderRadius = AMaxBorderRadius;
    Color = AColor;
    H = AH;
    W = AW;
    Small = ASmall;
    Radius = ARadius;
    HOffset = AHOffset;
    VOffset = AVOffset;
    return false;
}

void ClearRoundRectPixels(QImage& Bitmap, const QRect& Rect, float Radius)
{
    // Rows are written as quint32 below, which needs four bytes per pixel.
    if (Bitmap.depth() != 32 || Rect.isEmpty())
        return;
    // The radius is held to half the shorter side: a 40x20 rectangle with radius 30 uses 10, so
    // opposite corners cannot overlap.
    const double r = std::max(0.0, std::min<double>(Radius, std::min(Rect.width(), Rect.height()) / 2.0));
    // Only the rows and columns visited are clipped. The arcs are still computed from the full
    // Rect, so a partly outside rectangle keeps its corners in place.
    const QRect Area = Rect & Bitmap.rect();
    for (int y = Area.top(); y <= Area.bottom(); ++y) {
        // Distance of the row from the centre line of the corner circles.
        double d = 0;
        // Rows are measured at their centre, hence the 0.5. With top 0, r 4 and y 0, d is 3.5.
        if (y < Rect.top() + r)
            d = Rect.top() + r - y - 0.5;
        else if (y > Rect.bottom() - r)
            d = y + 0.5 - (Rect.bottom() + 1 - r);
        // Circle equation for the space left on each side of the row. For r 4 and d 3.5 the inset
        // is about 2.06, so in a rectangle 20 wide at x 0 pixels 3 to 16 are cleared and three
        // stay at either end.
        const double Inset = d > 0 ? r - std::sqrt(std::max(0.0, r * r - d * d)) : 0;
        const int L = std::max(Area.left(), int(std::ceil(Rect.left() + Inset)));
        const int R = std::min(Area.right(), int(std::floor(Rect.right() + 1 - Inset)) - 1);
        auto* Line = reinterpret_cast<quint32*>(Bitmap.scanLine(y));
        for (int x = L; x <= R; ++x)
            Line[x] = 0;
    }
}

// Rejects shadows that cannot be seen, then picks the drawing method. S is the box moved by the
// shadow offset and rounded to whole units; Props.R stays at the box itself.
void THtCanvasDX::DrawShadow(THtPath* Path, const THtShadowProps& AProps)
{
    if (!FContext)
        return;
    const THtShadowProps Props = LimitShadowProps(AProps);
    const TRectF& B = Props.R;
    // One edge outside the accepted range drops the whole shadow, before RoundI casts the values
    // to int.
    for (float V : {B.Left, B.Top, B.Right, B.Bottom})
        if (!ShadowCoordinateInRange(V))
            return;
    // Margin for the blur that spills past the shadow's edges, used by the visibility test below.
    const float a = float(RoundI(2.0 * Props.Blur));
    const TRectF S{float(RoundI(B.Left + Props.HOffset)), float(RoundI(B.Top + Props.VOffset)),
                   float(RoundI(B.Right + Props.HOffset)), float(RoundI(B.Bottom + Props.VOffset))};
    // The scene clip is taken back through the reverse matrix, so it can be compared with S in the
    // same coordinates.
    const TRectF VF = ReverseMatrix().TransformRect(TRectF{float(Scene.ClipRect.Left), float(Scene.ClipRect.Top),
                                                           float(Scene.ClipRect.Right), float(Scene.ClipRect.Bottom)});
    const TRectF V{std::round(VF.Left), std::round(VF.Top), std::round(VF.Right), std::round(VF.Bottom)};
    // Intersection of shadow and visible area, widened by the blur margin. With a margin of 10, a
    // shadow ending at 100 is still drawn for a view starting at 110 (100 to 110), but not for one
    // starting at 120.
    const TRectF I{std::max(S.Left, V.Left) - a, std::max(S.Top, V.Top) - a, std::min(S.Right, V.Right) + a,
                   std::min(S.Bottom, V.Bottom) + a};
    // Written as negated comparisons so that NaN sizes leave here too.
    if (!(I.Right - I.Left >= 1) || !(I.Bottom - I.Top >= 1))
        return;
    if (!FBlurCache)
        FBlurCache = std::make_unique<TDXBlurCache>();
    // The sliced method mirrors a single corner tile to all four corners, so it needs one common
    // radius and an outer shadow; other cases go to the base class.
    if (!Props.OneBorderRadius || Props.Inset)
        THtCanvas::DrawShadow(Path, Props);
    else
        DrawSlicedBoxShadow(S, Path, Props);
}

// Builds a mask that lets the shadow through around the box but not inside it, for boxes without a
// background that would otherwise show it. Pad must reach as far as the slices do, which is T in
// DrawSlicedBoxShadow.
TD2DLayerParameters THtCanvasDX::BuildShadowKnockoutLayer(const TRectF& S, float Pad, const THtShadowProps& Props) const
{
    const QRectF Outer = ToQRectF(S).adjusted(-Pad, -Pad, Pad, Pad);
    // S already contains the offset, so it is taken off again to find the box. The hole is half a
    // unit smaller on each side: S from 14 to 114 with offset 4 gives a box of 10 to 110 and a
    // hole of 10.5 to 109.5.
    const QRectF Box = ToQRectF(S).translated(-Props.HOffset, -Props.VOffset).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath Ring;
    // With the odd-even rule the second figure cuts a hole into the first.
    Ring.setFillRule(Qt::OddEvenFill);
    Ring.addRect(Outer);
    if (Props.MaxBorderRadius < 1)
        Ring.addRect(Box);
    else
        Ring.addRoundedRect(Box, Props.MaxBorderRadius, Props.MaxBorderRadius);
    TD2DLayerParameters Params;
    Params.ContentBounds = Outer;
    Params.GeometricMask = Ring;
    Params.MaskAntialias = TD2DAntialias::Aliased;
    return Params;
}

// Draws the top-right corner of a shadow with its edges meeting at the tile's centre (T, T), blurs
// it, and cuts the corner bitmap and both edge profiles from the result. T is the room on either
// side of the edge, E the strip left out of the corner.
void THtCanvasDX::BuildShadowTile(qint32 T, qint32 E, const THtShadowProps& Props)
{
    const qint32 F = 2 * T;
    QImage Tile = TransparentImage(F, F);
    {
        TD2DRenderTarget DC;
        DC.SetTarget(&Tile);
        DC.BeginDraw();
        const TD2DBrush Brush = TD2DBrush::Solid(Props.Color);
        if (Props.MaxBorderRadius < 1) {
            DC.FillRectangle(QRectF(QPointF(0, T), QPointF(T, F)), Brush);
        } else {
            // Only the top-right corner of the rounded rectangle lies in the tile.
            DC.SetAntialiasMode(TD2DAntialias::Aliased);
            // The rectangle runs far past the left and bottom of the tile, which keeps its other
            // three corners out of the picture.
            DC.FillRoundedRectangle(QRectF(QPointF(-5.0 * F, T), QPointF(T, 5.0 * F)), Props.MaxBorderRadius,
                                    Props.MaxBorderRadius, Brush);
        }
        DC.EndDraw();
    }
    if (Props.Blur > MinBlur)
        GaussBlurWhole(Tile, Props.Blur);
    // For T 12 and E 3 the tile is 24 square, the corner is cut from column 3 with 21 columns and
    // 20 rows, and the profile is row 20.
    const qint32 X0 = std::min(F - 1, E);
    FBlurCache->BA =
        TD2DBitmap::FromImage(Tile.copy(X0, 0, F - X0, std::max(F - 1 - E, 0)), TD2DAlphaMode::Premultiplied);
    // This row crosses the right edge well below the corner, so it holds the plain edge falloff,
    // from inside the shadow at x 0 to outside.
    const qint32 Row = F - 1 - E;
    QImage Column(1, F, QImage::Format_ARGB32_Premultiplied);
    const auto* Src = reinterpret_cast<const quint32*>(Tile.constScanLine(Row));
    // Reversed copy: the column starts outside the shadow and ends inside, as the top edge needs
    // it.
    for (qint32 i = 0; i < F; ++i)
        *reinterpret_cast<quint32*>(Column.scanLine(F - 1 - i)) = Src[i];
    FBlurCache->BR = ProfileBrush(Tile.copy(0, Row, F, 1));
    FBlurCache->BT = ProfileBrush(Column);
    ++FShadowBuilds;
}

// Paints four edges and four corners from one cached tile by mirroring. S carries the offset and
// places the slices; Props goes on unshifted to the small-box method, which adds the offset
// itself.
void THtCanvasDX::DrawSlicedBoxShadow(const TRectF& S, THtPath* Path, const THtShadowProps& Props)
{
    const qint32 r = CeilI(Props.MaxBorderRadius);
    // Half the tile size. Blur 10, radius 8 and offset 4 give max(25, 16, 4, 3) = 25, then E 6 and
    // a slice depth F of 44. The minimum of 3 keeps the tile usable for a sharp, square shadow.
    const qint32 T = std::max({CeilI(2.5 * Props.Blur), 2 * r, CeilI(Props.HOffset), 3});
    const qint32 E = T / 4;
    const qint32 W = RoundI(S.Right - S.Left);
    const qint32 H = RoundI(S.Bottom - S.Top);
    if (Path)
        Path->EndPath();
    // The product is taken in 64 bits, since 60000 by 60000 does not fit 32. A 99x100 box is
    // small, a 100x100 box is sliced.
    if (qint64(W) * H < SmallShadowArea) {
        DrawSmallBoxShadow(Path, Props);
        return;
    }
    const bool Knockout = !Props.HasBackground;
    if (Knockout)
        FContext->PushLayer(BuildShadowKnockoutLayer(S, float(T), Props));
    // Opacity is not part of the key because it is applied when the pieces are drawn.
    if (!FBlurCache->Same(r, Props.Color, float(H), float(W), false, Props.Blur, Props.HOffset, Props.VOffset))
        BuildShadowTile(T, E, Props);
    const float F = float(2 * T - E);
    const float o = float(Props.Opacity) / 255.0f;
    const float Tf = float(T);
    const float Ef = float(E);
    // The eight slices leave the middle of the shadow unpainted. An offset larger than T adds this
    // solid fill, made one unit larger on each side so that it overlaps the slices.
    if (Props.HOffset > Tf || Props.VOffset > Tf) {
        SetSolidColor(Props.Color);
        FDXSolidBrush.SetOpacity(o);
        FContext->FillRectangle(QRectF(QPointF(S.Left + Tf - Ef - 1, S.Top + Tf - Ef - 1),
                                       QPointF(S.Right - Tf + Ef + 1, S.Bottom - Tf + Ef + 1)),
                                FDXSolidBrush);
        // The solid brush is shared and SetSolidColor changes only its colour, so the opacity must
        // be put back here or later drawing would inherit it.
        FDXSolidBrush.SetOpacity(1.0f);
    }
    SetSmoothingMode(false);
    const QTransform X = FContext->Transform();
    // Length of the top and bottom strips between the corners: a shadow 200 wide with T 25 and E 6
    // leaves 162.
    const float W2 = S.Right - S.Left - 2 * Tf + 2 * Ef;
    const float H2 = S.Bottom - S.Top - 2 * Tf + 2 * Ef;
    TD2DBrush BR = *FBlurCache->BR;
    TD2DBrush BT = *FBlurCache->BT;
    BR.SetOpacity(o);
    BT.SetOpacity(o);
    const QTransform MirrorX = QTransform::fromScale(-1, 1);
    const QTransform MirrorY = QTransform::fromScale(1, -1);
    // Qt applies the left factor of a product first, so each piece is mirrored, then placed, then
    // put through the caller's transform X. Starting at S.Right - T puts the middle of the profile
    // on the shadow's edge.
    FContext->SetTransform(QTransform::fromTranslate(S.Right - Tf, S.Top + Tf - Ef) * X);
    FContext->FillRectangle(QRectF(0, 0, F, H2), BR);
    FContext->SetTransform(MirrorX * QTransform::fromTranslate(S.Left + Tf, S.Top + Tf - Ef) * X);
    FContext->FillRectangle(QRectF(0, 0, F, H2), BR);
    FContext->SetTransform(QTransform::fromTranslate(S.Left + Tf - Ef, S.Top - Tf) * X);
    FContext->FillRectangle(QRectF(0, 0, W2, F), BT);
    FContext->SetTransform(MirrorY * QTransform::fromTranslate(S.Left + Tf - Ef, S.Bottom + Tf - 0.5) * X);
    FContext->FillRectangle(QRectF(0, 0, W2, F), BT);
    const TD2DBitmap& BA = *FBlurCache->BA;
    FContext->SetTransform(X);
    // The corner was cut from tile column E on, which is why it starts E further right than the
    // edge strip.
    FContext->DrawBitmap(BA, QRectF(S.Right - Tf + Ef, S.Top - Tf, F, F), o, TD2DInterpolation::Linear);
    // Mirrored in x, the range -F to 0 becomes 0 to F, counted from S.Left - T: the top-left
    // corner.
    const QTransform C1 = MirrorX * QTransform::fromTranslate(S.Left - Tf, S.Top - Tf) * X;
    FContext->SetTransform(C1);
    FContext->DrawBitmap(BA, QRectF(-F, 0, F, F), o, TD2DInterpolation::Linear);
    // Builds on C1 and flips in y, so the tile ends up between S.Bottom - T + E and S.Bottom + T:
    // the bottom-left corner.
    const QTransform C2 = MirrorY * QTransform::fromTranslate(0, S.Bottom - S.Top + Ef) * C1;
    FContext->SetTransform(C2);
    FContext->DrawBitmap(BA, QRectF(-F, -F, F, F), o, TD2DInterpolation::Linear);
    // A second flip in x cancels the one in C1 and moves the tile across the width to the
    // bottom-right corner.
    FContext->SetTransform(MirrorX * QTransform::fromTranslate(-W - Ef, 0) * C2);
    FContext->DrawBitmap(BA, QRectF(0, -F, F, F), o, TD2DInterpolation::Linear);
    // The caller's transform returns before the layer is popped.
    FContext->SetTransform(X);
    if (Knockout)
        FContext->PopLayer();
}

// Renders the whole shadow, blur margin included, into one bitmap with the box already cut out,
// and on later calls with the same key only draws that bitmap.
void THtCanvasDX::DrawSmallBoxShadow(THtPath* Path, const THtShadowProps& Props)
{
    const TRectF& R = Props.R;
    // Blur 4 gives a margin of 10, so a 50x30 box needs a 70x50 bitmap.
    const qint32 Pad = CeilI(2.5 * Props.Blur);
    const qint32 Wp = RoundI(R.Right - R.Left + 2 * Pad);
    const qint32 Hp = RoundI(R.Bottom - R.Top + 2 * Pad);
    if (Wp <= 0 || Hp <= 0)
        return;
    if (!FBlurCache->Same(RoundI(Props.MaxBorderRadius), Props.Color, R.Bottom - R.Top, R.Right - R.Left, true,
                          Props.Blur, Props.HOffset, Props.VOffset)) {
        QImage Bitmap = TransparentImage(Wp, Hp);
        // Null when there is no path or it belongs to another back-end; the box is then filled
        // from its rectangle and radius.
        auto* Shape = dynamic_cast<THtPathDX*>(Path);
        const QTransform Place = QTransform::fromTranslate(Pad - R.Left, Pad - R.Top);
        {
            TD2DRenderTarget DC;
            DC.SetTarget(&Bitmap);
            DC.BeginDraw();
            DC.SetTransform(Place);
            DC.SetAntialiasMode(TD2DAntialias::Aliased);
            const TD2DBrush Brush = TD2DBrush::Solid(Props.Color);
            if (Shape)
                DC.FillGeometry(Shape->Geometry(), Brush);
            else if (Props.MaxBorderRadius < 1)
                DC.FillRectangle(ToQRectF(R), Brush);
            else
                DC.FillRoundedRectangle(ToQRectF(R), Props.MaxBorderRadius, Props.MaxBorderRadius, Brush);
            DC.EndDraw();
        }
        if (Props.Blur >= MinBlur)
            BlurBitmap32(Bitmap, TRect{Pad, Pad, Wp - Pad, Hp - Pad}, Props.Color, Props.Blur,
                         CeilI(Props.MaxBorderRadius), Props.OneBorderRadius);
        // The box itself does not show its own shadow.
        const QRectF Box = ToQRectF(R).translated(-Props.HOffset, -Props.VOffset);
        // The bitmap is drawn moved by the offset, so the hole is moved the other way. With the
        // box at 100, margin 10 and offset 4, the hole starts at 6 and the bitmap at 94, which
        // puts the hole at 100 again.
        if (Props.MaxBorderRadius <= 1) {
            TD2DRenderTarget DC;
            DC.SetTarget(&Bitmap);
            DC.BeginDraw();
            DC.SetTransform(Place);
            // Clear obeys the clip, so only the box is emptied. The clip stops one unit short at
            // the right and bottom, leaving shadow under those edges.
            DC.PushAxisAlignedClip(Box.adjusted(0, 0, -1, -1), TD2DAntialias::Aliased);
            DC.Clear(0);
            DC.PopAxisAlignedClip();
            DC.EndDraw();
        } else {
            // A clip rectangle cannot follow round corners, so these pixels are cleared directly.
            ClearRoundRectPixels(Bitmap, Place.mapRect(Box).toRect(), Props.MaxBorderRadius);
        }
        FBlurCache->BA = TD2DBitmap::FromImage(Bitmap, TD2DAlphaMode::Premultiplied);
        ++FShadowBuilds;
    }
    FContext->DrawBitmap(*FBlurCache->BA, QRectF(R.Left - Pad + Props.HOffset, R.Top - Pad + Props.VOffset, Wp, Hp),
                         float(Props.Opacity) / 255.0f, TD2DInterpolation::Linear);
}

// Copies the backdrop from the target, blurs the copy and draws it back over the same pixels.
void THtCanvasDX::BlurRect(const TRectF& R, THtPath* /*BorderPath*/, float BlurRadius)
{
    // Works only while drawing goes to the device context itself. The negated test also refuses a
    // NaN radius.
    if (!(BlurRadius > 0) || !FContext || FContext != FDeviceContext.get())
        return;
    const TRectF DF = FCurrentMatrix.TransformRect(R);
    const double w = std::ceil(double(DF.Right) - DF.Left);
    const double h = std::ceil(double(DF.Bottom) - DF.Top);
    // The area is computed in double, so huge rectangles are refused before the sizes are cast to
    // int.
    if (!(w > 0) || !(h > 0) || w * h > double(TGfxBitmap32::MaxPixels))
        return;
    const QRect D(int(std::lround(DF.Left)), int(std::lround(DF.Top)), int(w), int(h));
    TD2DBitmap Copy(D.size(), TD2DAlphaMode::Ignore);
    if (!Copy.CopyFromRenderTarget(QPoint(0, 0), *FContext, D))
        return;
    QImage Pixels = Copy.Image();
    if (BlurRadius > MinBlur)
        GaussBlurWhole(Pixels, BlurRadius);
    const std::shared_ptr<TD2DBitmap> Blurred = TD2DBitmap::FromImage(Pixels, TD2DAlphaMode::Ignore);
    // D is already in device pixels, so the transform must be identity here; ApplyDeviceTransform
    // at the end puts the canvas transform back.
    FContext->SetTransform(QTransform());
    FContext->PushAxisAlignedClip(QRectF(D), TD2DAntialias::Aliased);
    FContext->DrawBitmap(*Blurred, QRectF(D), 1.0f, TD2DInterpolation::Linear);
    FContext->PopAxisAlignedClip();
    ApplyDeviceTransform();
}
