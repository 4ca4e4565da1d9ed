// Image bytes from untrusted documents through the GDI back-end's image
// class (metafiles on white, BMP, GIF frames, ICO, TIFF) and onto a small
// GDI canvas. The first byte chooses how far the animation is stepped and
// the opacity of the drawing; the remaining bytes are the picture.

#include "fuzz_support.h"

#include "platform/metafile/mf_file.h"
#include "pressbench/canvas/gdi/canvas_gdi.h"
#include "pressbench/canvas/gdi/image_gdi.h"
#include "pressbench/canvas/gdiplus/bitmap_gp.h"

#include <QGuiApplication>

#include <exception>

namespace {

constexpr qint64 MaxGDIImagePixels = qint64(1) << 26;
// Metafiles are drawn at the size their header claims, up to 16 million
// pixels: a frame above a million pixels costs a tenth of a second under
// the sanitizers and runs the same code as a small one, so it is skipped.
constexpr qint64 MaxFuzzedMetafilePixels = qint64(1) << 20;

bool HugeMetafile(const QByteArray& Bytes)
{
    try {
        const QSize Frame = TMetafile::FromBytes(Bytes).Size();
        return qint64(Frame.width()) * Frame.height() > MaxFuzzedMetafilePixels;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    if (Size == 0)
        return 0;
    fuzz::EnsureApp<QGuiApplication>();
    const uint8_t Head = Data[0];
    const QByteArray Picture = fuzz::Bytes(Data + 1, Size - 1);
    if (HugeMetafile(Picture))
        return 0;
    THtImageGDI Image;
    Image.LoadFromBytes(Picture, false);
    if (!Image.IsValid())
        return 0;
    fuzz::Check(qint64(Image.Width) * Image.Height <= MaxGDIImagePixels, "image beyond the pixel limit");
    fuzz::Check(Image.Pixels().size() == QSize(Image.Width, Image.Height), "pixels of another size");
    for (int Step = 0; Step < (Head & 7); ++Step) {
        Image.NextFrame(1000);
        fuzz::Check(Image.Frame() >= 0 && Image.Frame() < Image.FrameCount(), "frame out of range");
    }
    THtBitmapGP Bitmap;
    Bitmap.Create(32, 32, true);
    THtCanvasGDI Canvas;
    THtCanvasScene Scene;
    Scene.Init(TRect{0, 0, 32, 32}, Bitmap.GetCanvas());
    Scene.Bitmap = static_cast<THtBitmap*>(&Bitmap);
    Canvas.BeginScene(Scene);
    Canvas.DrawImage(Image, TRectF{1, 2, 30, 29}, float(Head >> 3) / 31);
    Canvas.EndScene();
    return 0;
}
