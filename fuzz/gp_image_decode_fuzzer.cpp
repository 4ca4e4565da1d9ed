// Image bytes from untrusted documents through the QPainter back-end's
// image class (Qt's readers, GIF frames and delays, TIFF through libtiff)
// and the TIFF decoder itself. The first byte chooses premultiplied TIFF
// output (bit 0) and how far the animation is stepped (the rest); the
// remaining bytes are the picture.

#include "fuzz_support.h"

#include "pressbench/canvas/gdiplus/image_gp.h"
#include "pressbench/canvas/gdiplus/tiff_gp.h"

#include <QGuiApplication>

namespace {

constexpr qint64 MaxGPImagePixels = qint64(1) << 26;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    if (Size == 0)
        return 0;
    fuzz::EnsureApp<QGuiApplication>();
    const uint8_t Head = Data[0];
    const QByteArray Input = fuzz::Bytes(Data + 1, Size - 1);

    bool AllOpaque = false;
    if (auto Bitmap = DecodeTiffGP(Input, Head & 1, AllOpaque)) {
        fuzz::Check(qint64(Bitmap->Width()) * Bitmap->Height() <= MaxGPImagePixels, "TIFF beyond the pixel limit");
        fuzz::Check(Bitmap->PixelBits() == 32, "TIFF not decoded to 32 bits");
    } else {
        fuzz::Check(!AllOpaque, "no TIFF but opaque");
    }

    THtImageGP Image;
    Image.LoadFromBytes(Input, false);
    if (!Image.Valid)
        return 0;
    fuzz::Check(qint64(Image.Width) * Image.Height <= MaxGPImagePixels, "image beyond the pixel limit");
    fuzz::Check(!Image.Animated || Image.Duration > 0, "animation without duration");
    for (int Step = 0; Step < (Head >> 1) % 8; ++Step) {
        Image.NextFrame(1000);
        Image.SelectFrame();
        fuzz::Check(Image.Frame() >= 0 && Image.Frame() < Image.FrameCount(), "frame out of range");
    }
    return 0;
}
