#pragma once
// Brushes of the Direct2D device layer: solid colour, linear and radial
// gradients over stop collections, and bitmap brushes. Gradient stops are
// interpolated in gamma 2.2 space (the stored sRGB values, as the painter
// does). Every brush has an opacity and a transform from brush space to the
// render target's user space.

#include "platform/direct2d/d2d_bitmap.h"
#include "platform/direct2d/d2d_bitmap_types.h"

#include <QBrush>
#include <QPointF>
#include <QRectF>
#include <QTransform>
#include <QtGlobal>

#include <span>
#include <vector>

struct TD2DGradientStop
{
    float Position;
    quint32 Color;  // ARGB
};

enum class TD2DBrushKind : quint8
{
    Solid,
    LinearGradient,
    RadialGradient,
    Bitmap
};

class TD2DBrush
{
public:
    // Opaque black.
    TD2DBrush() = default;

    static TD2DBrush Solid(quint32 Color);
    static TD2DBrush LinearGradient(const QPointF& Start, const QPointF& End, std::span<const TD2DGradientStop> Stops,
                                    TD2DExtendMode Mode);
    // The gradient origin (focal point) is Centre + OriginOffset.
    static TD2DBrush RadialGradient(const QPointF& Centre, const QPointF& OriginOffset, float RadiusX, float RadiusY,
                                    std::span<const TD2DGradientStop> Stops, TD2DExtendMode Mode);
    // A null bitmap paints nothing.
    static TD2DBrush Bitmap(TD2DBitmapRef Bitmap, TD2DExtendMode ModeX, TD2DExtendMode ModeY,
                            TD2DInterpolation Interpolation);

    TD2DBrushKind Kind() const { return FKind; }
    // Colour of a solid brush; nothing for the other kinds.
    void SetColor(quint32 Color);
    quint32 Color() const { return FColor; }
    void SetOpacity(float Value) { FOpacity = Value; }
    float Opacity() const { return FOpacity; }
    void SetTransform(const QTransform& M) { FTransform = M; }
    const QTransform& Transform() const { return FTransform; }
    TD2DInterpolation Interpolation() const { return FInterpolation; }

    // Whether painting with the brush can change pixels at all.
    bool PaintsNothing() const;
    // The painter brush (without the opacity) for an area whose bounds in
    // user space are UserBounds; clamped bitmap axes are padded to cover
    // them (up to a bounded size).
    QBrush PaintBrush(const QRectF& UserBounds) const;

private:
    QBrush BitmapPaintBrush(const QRectF& UserBounds) const;

    TD2DBrushKind FKind = TD2DBrushKind::Solid;
    quint32 FColor = 0xFF000000;
    float FOpacity = 1.0f;
    QTransform FTransform;
    // Gradients: start/end or centre/origin offset, radii.
    QPointF FP0, FP1;
    float FRadiusX = 0, FRadiusY = 0;
    std::vector<TD2DGradientStop> FStops;
    TD2DExtendMode FModeX = TD2DExtendMode::Clamp;
    TD2DExtendMode FModeY = TD2DExtendMode::Clamp;
    TD2DBitmapRef FBitmap;
    TD2DInterpolation FInterpolation = TD2DInterpolation::Linear;
};
