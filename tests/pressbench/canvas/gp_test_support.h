#pragma once
// A QPainter canvas drawing on its own bitmap, for the back-end's tests:
// Begin opens a scene on the whole bitmap, pixels are read back straight
// (unpremultiplied) after End.

#include "pressbench/canvas/gdiplus/bitmap_gp.h"
#include "pressbench/canvas/gdiplus/canvas_gp.h"

#include <QColor>
#include <QString>

struct TGPBitmapScene
{
    TGPBitmapScene(qint32 AWidth, qint32 AHeight);

    void Begin(float Scale = 1.0f);
    void End() { Canvas.EndScene(); }
    QColor Pixel(int X, int Y) const { return Bitmap.Image().pixelColor(X, Y); }
    // Writes the bitmap as a PNG beside the test binary, for a person to
    // look at.
    void SaveForReview(const QString& Name) const;

    THtBitmapGP Bitmap;
    THtCanvasGP Canvas;
};
