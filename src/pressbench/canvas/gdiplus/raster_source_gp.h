#pragma once
// What the QPainter canvas draws of a raster image of its back-end: the
// image class implements it, the canvas asks for it when drawing.

#include <QImage>

class IHtRasterSourceGP
{
public:
    virtual ~IHtRasterSourceGP() = default;
    // The current frame, premultiplied 32-bit; a null image when there is
    // nothing to draw.
    virtual const QImage& RasterImage() const = 0;
};
