/*
 * Turns a stored brush description into a QBrush for the painter. The factories only record
 * parameters; PaintBrush later turns away brushes that paint nothing and builds a gradient or, for
 * bitmaps, a tile image. Qt repeats a tile endlessly on both axes, so mirroring and clamping are
 * worked into the tile's pixels before the brush transform is set.
 */
#include "platform/direct2d/d2d_brushes.h"

#include "platform/graphics/gfx_color.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Bounds the padding of clamped bitmap brushes.
constexpr qint64 MaxPaddedPixels = qint64(1) << 24;

QGradient::Spread SpreadOf(TD2DExtendMode Mode)
{
    // Indexed by the enum's value, so the entries must keep the order Clamp, Wrap, Mirror.
    constexpr std::array<QGradient::Spread, 3> Spreads = {QGradient::PadSpread, QGradient::RepeatSpread,
                                                          QGradient::ReflectSpread};
    return Spreads[size_t(Mode)];
}

void SetStops(QGradient& G, const std::vector<TD2DGradientStop>& Stops, TD2DExtendMode Mode)
{
    QGradientStops Q;
    for (const TD2DGradientStop& S : Stops)
        Q.append({std::clamp(qreal(S.Position), qreal(0), qreal(1)), GfxColor(S.Color)});
    // Stops may arrive in any order; the stable sort keeps stops that share a position in the
    // order they were given.
    std::stable_sort(Q.begin(), Q.end(),
                     [](const QGradientStop& A, const QGradientStop& B) { return A.first < B.first; });
    G.setStops(Q);
    G.setSpread(SpreadOf(Mode));
}

// One period of a mirrored axis holds the image and its flipped copy.
QImage MirrorTile(const QImage& Image, bool X, bool Y)
{
    if (!X && !Y)
        return Image;
    // Each mirrored axis doubles the tile: a 10 x 4 image mirrored on both axes gives 20 x 8,
    // holding the image and three flipped copies.
    QImage Tile(Image.width() * (X ? 2 : 1), Image.height() * (Y ? 2 : 1), QImage::Format_ARGB32_Premultiplied);
    QPainter P(&Tile);
    // A new QImage has uninitialised pixels, so they must be overwritten, not blended with.
    P.setCompositionMode(QPainter::CompositionMode_Source);
    P.drawImage(0, 0, Image);
    if (X)
        P.drawImage(Image.width(), 0, Image.mirrored(true, false));
    if (Y)
        P.drawImage(0, Image.height(), Image.mirrored(false, true));
    if (X && Y)
        P.drawImage(Image.width(), Image.height(), Image.mirrored(true, true));
    return Tile;
}

// The span [Lo, Hi) of tile coordinates a clamped axis must cover.
struct TSpan
{
    int Lo, Hi;
};

TSpan ClampSpan(double A, double B, int Size)
{
    // A and B are the painted bounds in tile coordinates. The span also takes in the image itself,
    // and the limit of a million either way keeps the conversion to int in range. A = -2.5, B = 7
    // and Size = 10 give [-3, 10).
    const double Lo = std::max(std::min(A, 0.0), -1e6);
    const double Hi = std::min(std::max(B, double(Size)), 1e6);
    return {int(std::floor(Lo)), int(std::ceil(Hi))};
}

// Image padded with copies of its edge pixels to cover X x Y.
QImage PadTile(const QImage& Image, TSpan X, TSpan Y)
{
    QImage Tile(X.Hi - X.Lo, Y.Hi - Y.Lo, QImage::Format_ARGB32_Premultiplied);
    QPainter P(&Tile);
    P.setCompositionMode(QPainter::CompositionMode_Source);
    const int W = Image.width(), H = Image.height();
    // Cuts each axis into three bands: before, inside and after the image. The outer bands stretch
    // a source strip one pixel wide, so a corner repeats one corner pixel. With X = [-3, 14) and W
    // = 10 the bands are 3, 10 and 4 pixels wide.
    const std::array<int, 4> Dx = {X.Lo, 0, W, X.Hi}, Dy = {Y.Lo, 0, H, Y.Hi};
    const std::array<int, 3> Sx = {0, 0, W - 1}, Sw = {1, W, 1};
    const std::array<int, 3> Sy = {0, 0, H - 1}, Sh = {1, H, 1};
    for (size_t i = 0; i < 3; ++i)
        for (size_t j = 0; j < 3; ++j) {
            const QRect Dest(Dx[i] - X.Lo, Dy[j] - Y.Lo, Dx[i + 1] - Dx[i], Dy[j + 1] - Dy[j]);
            // A band is empty where the span ends at the image's own edge.
            if (!Dest.isEmpty())
                P.drawImage(Dest, Image, QRect(Sx[i], Sy[j], Sw[i], Sh[j]));
        }
    return Tile;
}

}  // namespace

TD2DBrush TD2DBrush::Solid(quint32 Color)
{
    TD2DBrush B;
    B.FColor = Color;
    return B;
}

TD2DBrush TD2DBrush::LinearGradient(const QPointF& Start, const QPointF& End, std::span<const TD2DGradientStop> Stops,
                                    TD2DExtendMode Mode)
{
    TD2DBrush B;
    B.FKind = TD2DBrushKind::LinearGradient;
    B.FP0 = Start;
    B.FP1 = End;
    B.FStops.assign(Stops.begin(), Stops.end());
    B.FModeX = Mode;
    return B;
}

TD2DBrush TD2DBrush::RadialGradient(const QPointF& Centre, const QPointF& OriginOffset, float RadiusX, float RadiusY,
                                    std::span<const TD2DGradientStop> Stops, TD2DExtendMode Mode)
{
    TD2DBrush B = LinearGradient(Centre, OriginOffset, Stops, Mode);
    B.FKind = TD2DBrushKind::RadialGradient;
    B.FRadiusX = RadiusX;
    B.FRadiusY = RadiusY;
    return B;
}

TD2DBrush TD2DBrush::Bitmap(TD2DBitmapRef Bitmap, TD2DExtendMode ModeX, TD2DExtendMode ModeY,
                            TD2DInterpolation Interpolation)
{
    TD2DBrush B;
    B.FKind = TD2DBrushKind::Bitmap;
    B.FBitmap = std::move(Bitmap);
    B.FModeX = ModeX;
    B.FModeY = ModeY;
    B.FInterpolation = Interpolation;
    return B;
}

void TD2DBrush::SetColor(quint32 Color)
{
    if (FKind == TD2DBrushKind::Solid)
        FColor = Color;
}

bool TD2DBrush::PaintsNothing() const
{
    // Written as a negated comparison so that a NaN opacity also counts as painting nothing; the
    // radii below are tested the same way.
    if (!(FOpacity > 0))
        return true;
    switch (FKind) {
    case TD2DBrushKind::Solid: return (FColor >> 24) == 0;
    case TD2DBrushKind::LinearGradient: return FStops.empty();
    case TD2DBrushKind::RadialGradient: return FStops.empty() || !(FRadiusX > 0) || !(FRadiusY > 0);
    case TD2DBrushKind::Bitmap: return !FBitmap || FBitmap->IsEmpty();
    }
    return true;
}

QBrush TD2DBrush::PaintBrush(const QRectF& UserBounds) const
{
    if (PaintsNothing())
        return QBrush(Qt::NoBrush);
    switch (FKind) {
    case TD2DBrushKind::Solid: return QBrush(GfxColor(FColor));
    case TD2DBrushKind::LinearGradient: {
        QLinearGradient G(FP0, FP1);
        SetStops(G, FStops, FModeX);
        QBrush B(G);
        B.setTransform(FTransform);
        return B;
    }
    // The focal point's y offset is shrunk by the factor the stretch later enlarges it by, so it
    // ends up where the caller asked. With radii 10 and 20, an offset of 6 becomes 3 in the circle
    // and 6 again in the ellipse. PaintsNothing has already turned away radii that are not
    // positive, so neither division is by zero.
    case TD2DBrushKind::RadialGradient: {
        // A circle of RadiusX stretched to the ellipse around the centre.
        QRadialGradient G(FP0, FRadiusX, FP0 + QPointF(FP1.x(), FP1.y() * FRadiusX / FRadiusY));
        SetStops(G, FStops, FModeX);
        QBrush B(G);
        const QTransform Stretch = QTransform::fromTranslate(-FP0.x(), -FP0.y())
                                   * QTransform::fromScale(1, FRadiusY / FRadiusX)
                                   * QTransform::fromTranslate(FP0.x(), FP0.y());
        // QTransform products apply from left to right: the stretch happens in brush space, then
        // the brush's own transform.
        B.setTransform(Stretch * FTransform);
        return B;
    }
    case TD2DBrushKind::Bitmap: return BitmapPaintBrush(UserBounds);
    }
    return QBrush(Qt::NoBrush);
}

QBrush TD2DBrush::BitmapPaintBrush(const QRectF& UserBounds) const
{
    // A mirrored axis is from here on a plain repeating one; only clamped axes still need work.
    QImage Tile = MirrorTile(FBitmap->Image(), FModeX == TD2DExtendMode::Mirror, FModeY == TD2DExtendMode::Mirror);
    TSpan X{0, Tile.width()}, Y{0, Tile.height()};
    bool Invertible = false;
    const QTransform Inverse = FTransform.inverted(&Invertible);
    // Without an inverse the painted area cannot be mapped back to tile coordinates, so the tile
    // stays unpadded.
    if (Invertible && (FModeX == TD2DExtendMode::Clamp || FModeY == TD2DExtendMode::Clamp)) {
        const QRectF B = Inverse.mapRect(UserBounds);
        if (FModeX == TD2DExtendMode::Clamp)
            X = ClampSpan(B.left(), B.right(), Tile.width());
        if (FModeY == TD2DExtendMode::Clamp)
            Y = ClampSpan(B.top(), B.bottom(), Tile.height());
        // Multiplied in 64 bits because two long spans would overflow an int. A tile of 5000 x
        // 4000 pixels is already over the bound and falls back to the unpadded image.
        if (qint64(X.Hi - X.Lo) * (Y.Hi - Y.Lo) > MaxPaddedPixels)
            X = {0, Tile.width()}, Y = {0, Tile.height()};
        else
            Tile = PadTile(Tile, X, Y);
    }
    QBrush B(Tile);
    // Padding shifts the image inside the tile, so the tile is moved back first: with X.Lo = -3
    // the image starts at tile column 3, and the translation returns it to 0.
    B.setTransform(QTransform::fromTranslate(X.Lo, Y.Lo) * FTransform);
    return B;
}
