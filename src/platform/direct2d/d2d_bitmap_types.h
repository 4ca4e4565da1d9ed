#pragma once
// Small enumerations shared by the Direct2D device layer's bitmaps,
// brushes and render targets.

#include <QtGlobal>

enum class TD2DAlphaMode : quint8
{
    Premultiplied,
    Ignore  // every pixel is treated as opaque
};

enum class TD2DInterpolation : quint8
{
    NearestNeighbor,
    Linear
};

// How a gradient or bitmap brush continues beyond its own extent.
enum class TD2DExtendMode : quint8
{
    Clamp,  // edge colours or pixels continue
    Wrap,   // repeats
    Mirror  // repeats, every other copy flipped
};

enum class TD2DAntialias : quint8
{
    PerPrimitive,
    Aliased
};
