// Image bytes from untrusted documents through the Direct2D back-end's
// image class (Qt's readers under their allocation limit, metafiles through
// the QPainter back-end's rasteriser) and its drawing onto a small bitmap.
// The first byte chooses how far the animation is stepped and the drawn
// size; the remaining bytes are the picture.

#include "fuzz_support.h"

#include "pressbench/canvas/direct2d/canvas_dx.h"
#include "pressbench/canvas/direct2d/dx_images.h"

#include <QGuiApplication>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    if (Size == 0)
        return 0;
    fuzz::EnsureApp<QGuiApplication>();
    THtCanvasDX::ResetDirectXSupport(true);
    const uint8_t Head = Data[0];
    THtImageDX Image;
    try {
        Image.LoadFromBytes(fuzz::Bytes(Data + 1, Size - 1), false);
    } catch (const EInvalidGraphic&) {
        fuzz::Check(!Image.IsValid(), "an image that raised is valid");
        return 0;
    }
    if (!Image.IsValid())
        return 0;
    fuzz::Check(qint64(Image.Width) * Image.Height <= MaxFramePixels, "image beyond the pixel limit");
    for (int Step = 0; Step < Head % 8; ++Step)
        Image.NextFrame(1000);
    THtBitmapDX Bitmap;
    Bitmap.Create(16, 16, true);
    THtCanvasDX Canvas;
    THtCanvasScene Scene;
    Scene.Init(TRect{0, 0, 16, 16}, Bitmap.GetCanvas());
    Canvas.BeginScene(Scene);
    const float Side = float(1 + (Head >> 3));
    Canvas.DrawImage(Image, TRectF{0, 0, Side, Side}, 1);
    Canvas.EndScene();
    return 0;
}
