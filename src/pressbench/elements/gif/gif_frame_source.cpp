/*
 * Turns GIF bytes into the canvas's frame list. ReadGifFrames loads them into a temporary
 * THtGifImage, then copies each non-empty frame's rectangle, delay and disposal into Props and its
 * colours, by way of FramePixels, into Pixels. The install and uninstall functions set or clear
 * ReadGifFrames as the registered source.
 */
#include "pressbench/elements/gif/gif_frame_source.h"

#include "pressbench/elements/gif/gif_bitmap.h"
#include "pressbench/elements/gif/gif_extensions.h"

#include <QBuffer>
#include <QImage>

namespace {

// A frame without a bitmap comes back fully transparent at the frame's own size.
QImage FramePixels(THtGIFFrame& Frame)
{
    QImage Pixels(Frame.Width(), Frame.Height(), QImage::Format_ARGB32);
    Pixels.fill(Qt::transparent);
    const TGifBitmap* Bitmap = Frame.Bitmap();
    if (Bitmap == nullptr)
        return Pixels;
    const TGIFPalette& Palette = Bitmap->Palette();
    // -1 can't equal an 8-bit index, so an opaque frame draws every index its palette covers;
    // indices past the palette keep the transparent fill.
    const int TransparentIndex = Bitmap->Transparent() ? Bitmap->TransparentIndex() : -1;
    for (int Y = 0; Y < Frame.Height(); ++Y) {
        const quint8* Src = Bitmap->ScanLine(Y);
        auto* Dst = reinterpret_cast<QRgb*>(Pixels.scanLine(Y));
        for (int X = 0; X < Frame.Width(); ++X)
            if (Src[X] != TransparentIndex && Src[X] < Palette.size()) {
                const TGIFColor& C = Palette[Src[X]];
                Dst[X] = qRgb(C.Red, C.Green, C.Blue);
            }
    }
    return Pixels;
}

}  // namespace

bool ReadGifFrames(const QByteArray& Data, THtGifFrames& Frames)
{
    THtGifImage Image;
    QBuffer Buffer;
    Buffer.setData(Data);
    Buffer.open(QIODevice::ReadOnly);
    try {
        Image.LoadFromStream(Buffer);
    } catch (const EHtGIFException&) {
        // Frames read before the damage still play.
    }
    Frames = {};
    for (int I = 0; I < Image.Frames().Count(); ++I) {
        THtGIFFrame& Frame = *Image.Frames().Frames(I);
        if (Frame.Empty())
            continue;
        const TGIFGraphicControlExtension* GCE = Frame.GraphicControlExtension();
        TDXFrameProp Prop;
        Prop.R = TRect{Frame.Left(), Frame.Top(), Frame.Left() + Frame.Width(), Frame.Top() + Frame.Height()};
        // GIF delays count hundredths of a second, so 5 becomes 50 ms.
        Prop.Delay = Frame.Delay() * 10;
        Prop.Disposal = GCE != nullptr ? GCE->Disposal() : fdmUnspecified;
        Prop.Transparent = Frame.Transparent();
        Frames.Props.push_back(Prop);
        // Props and Pixels grow together, so one index serves both.
        Frames.Pixels.push_back(FramePixels(Frame));
    }
    Frames.LoopCount = Image.LoopCount();
    return !Frames.Props.empty();
}

void InstallGifFrameSource()
{
    RegisterGifFrameSource(&ReadGifFrames);
}

void UninstallGifFrameSource()
{
    RegisterGifFrameSource(nullptr);
}
