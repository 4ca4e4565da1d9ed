#pragma once
// Direct2D canvases for the back-end's tests: a canvas drawing on its own
// bitmap (a device-context scene over the whole bitmap) and one drawing on
// a window (a host surface that a widget would show). Pixels are read back
// straight (unpremultiplied).

#include "platform/direct2d/d2d_surface.h"
#include "pressbench/canvas/direct2d/canvas_dx.h"
#include "pressbench/canvas/direct2d/dx_images.h"

#include <QColor>

#include <gtest/gtest.h>

// The layer counts as available during each test; the answer is forgotten
// afterwards.
class TDXTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
};

struct TDXBitmapScene
{
    TDXBitmapScene(qint32 AWidth, qint32 AHeight, quint32 Background = 0xFFFFFFFF);

    void Begin(float Scale = 1.0f);
    // A scene over R of the bitmap (view port and clip).
    void BeginAt(const TRect& R, float Scale = 1.0f);
    void End() { Canvas.EndScene(); }
    QColor Pixel(int X, int Y) const { return Bitmap.Image().pixelColor(X, Y); }
    quint32 Rgba(int X, int Y) const { return Bitmap.Image().pixelColor(X, Y).rgba(); }

    THtBitmapDX Bitmap;
    THtCanvasDX Canvas;
};

struct TDXWindowScene
{
    static constexpr quint32 Window = 4711;

    explicit TDXWindowScene(qint32 AWidth, qint32 AHeight);

    // A scene over the whole window, scrolled by the given amounts.
    void Begin(float ScrollX = 0, float ScrollY = 0);
    void End() { Canvas.EndScene(); }
    QColor Pixel(int X, int Y) const { return Surface.Frame().pixelColor(X, Y); }

    qint32 Width;
    qint32 Height;
    TD2DHostSurface Surface{Window};
    THtCanvasDX Canvas;
};

// A small PNG (or another writable format) of W x H: the left half red,
// the right half green.
QByteArray HalvesImage(int W, int H, const char* Format);
