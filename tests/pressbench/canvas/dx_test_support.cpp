/*
 * Builds the scenes that the canvas tests draw in, either on a bitmap the test can read back or on
 * a window known by its number. Begin fills a scene record and hands it to the canvas, and drawing
 * belongs between Begin and End.
 */
#include "dx_test_support.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

void TDXTest::SetUp()
{
    // The canvas is tested whatever the layer's own start answers.
    THtCanvasDX::ResetDirectXSupport(true);
}

void TDXTest::TearDown()
{
    THtCanvasDX::ResetDirectXSupport();
}

TDXBitmapScene::TDXBitmapScene(qint32 AWidth, qint32 AHeight, quint32 Background)
{
    Bitmap.Create(AWidth, AHeight, true);
    Bitmap.Image().fill(QColor::fromRgba(Background));
}

void TDXBitmapScene::Begin(float Scale)
{
    BeginAt(TRect{0, 0, Bitmap.Width(), Bitmap.Height()}, Scale);
}

void TDXBitmapScene::BeginAt(const TRect& R, float Scale)
{
    THtCanvasScene Scene;
    Scene.Init(R, Bitmap.GetCanvas());
    Scene.Bitmap = static_cast<THtBitmap*>(&Bitmap);
    Scene.Scale = Scale;
    Canvas.BeginScene(Scene);
}

TDXWindowScene::TDXWindowScene(qint32 AWidth, qint32 AHeight) : Width(AWidth), Height(AHeight)
{}

void TDXWindowScene::Begin(float ScrollX, float ScrollY)
{
    THtCanvasScene Scene;
    Scene.Init(TRect{0, 0, Width, Height}, nullptr);
    Scene.Window = Window;
    Scene.ScrollX = ScrollX;
    Scene.ScrollY = ScrollY;
    Canvas.BeginScene(Scene);
}

QByteArray HalvesImage(int W, int H, const char* Format)
{
    QImage Image(W, H, QImage::Format_ARGB32);
    Image.fill(Qt::green);
    // The temporary painter ends with this statement, so the image is no longer being painted when
    // it is saved. W / 2 rounds down: a width of 5 gives 2 red and 3 green columns.
    QPainter(&Image).fillRect(0, 0, W / 2, H, Qt::red);
    QByteArray Bytes;
    QBuffer Buffer(&Bytes);
    Buffer.open(QIODevice::WriteOnly);
    Image.save(&Buffer, Format);
    return Bytes;
}
