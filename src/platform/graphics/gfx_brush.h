#pragma once
// Fills of the device layer: solid, linear gradient over a rectangle at an
// angle, ellipse gradient around a centre point (positions 0 on the ellipse,
// 1 at the centre) and image texture. A brush whose area is limited (the
// ellipse gradient) paints nothing outside that area.

#include <QBrush>
#include <QImage>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QTransform>
#include <QtGlobal>

#include <optional>
#include <span>

enum class TGfxBrushKind : quint8
{
    Solid,
    LinearGradient,
    PathGradient,
    Texture
};

class TGfxBrush
{
public:
    // Solid black.
    TGfxBrush() : FBrush(Qt::black) {}

    static TGfxBrush Solid(quint32 Color);
    // From Color1 to Color2 along AngleDeg (clockwise from the x axis), so
    // that the corners of R span the whole gradient; tiles beyond it.
    static TGfxBrush LinearGradient(const QRectF& R, quint32 Color1, quint32 Color2, float AngleDeg);
    // Inside the ellipse inscribed in R, transformed by M, from Centre
    // (position 0, given in the transformed space) to the boundary
    // (position 1), as CSS and SVG radial gradients count.
    static TGfxBrush EllipseGradient(const QRectF& R, const QTransform& M, const QPointF& Centre,
                                     std::span<const quint32> Colors, std::span<const float> Positions);
    // Tiles Image from the origin of the brush space.
    static TGfxBrush Texture(const QImage& Image);

    TGfxBrushKind Kind() const { return FKind; }
    // Colour of a solid brush; nothing for the other kinds.
    void SetColor(quint32 Color);
    // Colours at positions (ascending 0..1) of a linear gradient; nothing
    // for other kinds or when the spans differ in length or are empty.
    void SetPresetBlend(std::span<const quint32> Colors, std::span<const float> Positions);
    // Replaces the brush transform (gradients and textures).
    void SetTransform(const QTransform& M);
    void TranslateTransform(float dx, float dy);

    const QBrush& Brush() const { return FBrush; }
    // The area outside which the brush paints nothing, when limited.
    const std::optional<QPainterPath>& Area() const { return FArea; }

private:
    TGfxBrushKind FKind = TGfxBrushKind::Solid;
    QBrush FBrush;
    QTransform FBase;  // gradient space to brush space, before SetTransform
    std::optional<QPainterPath> FArea;
};
