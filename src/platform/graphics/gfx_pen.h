#pragma once
// A stroking pen with the properties drawing back-ends set one by one:
// colour, width, dash style or pattern (in units of the width), dash offset,
// join, caps, miter limit and inset alignment. ToQPen gives the painter's
// pen; inset alignment is applied by TGfxGraphics::DrawRectangle.

#include <QPen>
#include <QtGlobal>

#include <vector>

enum class TGfxDashStyle : quint8
{
    Solid,
    Dash,
    Dot,
    DashDot,
    DashDotDot,
    Custom  // DashPattern, or nothing drawn while it is empty
};

enum class TGfxLineJoin : quint8
{
    Miter,
    Bevel,
    Round
};

enum class TGfxLineCap : quint8
{
    Flat,
    Square,
    Round
};

class TGfxPen
{
public:
    TGfxPen(quint32 AColor = 0xFF000000, float AWidth = 1.0f) : Color(AColor), Width(AWidth) {}

    // Dash patterns ending in a flat dash cap use flat caps on the painter,
    // since it applies one cap style to line ends and dashes alike.
    QPen ToQPen() const;

    quint32 Color;
    float Width;
    TGfxDashStyle DashStyle = TGfxDashStyle::Solid;
    std::vector<float> DashPattern;  // dash, gap, ...; in units of Width
    float DashOffset = 0;            // in units of Width
    TGfxLineJoin LineJoin = TGfxLineJoin::Miter;
    TGfxLineCap StartCap = TGfxLineCap::Flat;
    TGfxLineCap EndCap = TGfxLineCap::Flat;
    TGfxLineCap DashCap = TGfxLineCap::Flat;
    float MiterLimit = 10.0f;
    bool Inset = false;  // strokes rectangles inside their outline
};
