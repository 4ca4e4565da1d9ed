/*
 * Turns the bytes of an image into a pixel image and, from that, a GDI bitmap that is made on
 * demand and owned here. LoadFromBytes chooses a decoder by image type: the document converter for
 * JPEG and PNG, a GDI+ image for BMP, GIF, ICO and TIFF, a metafile renderer for metafiles. For an
 * animated GIF the decoder is kept; NextFrame advances the clock and SelectFrame then fetches the
 * pixels of the current frame.
 */
#include "pressbench/canvas/gdi/image_gdi.h"

#include "platform/gdi/gdi_blit.h"
#include "platform/gdi/gdi_objects.h"
#include "pressbench/canvas/bitmap_data.h"
#include "pressbench/canvas/document_converters.h"
#include "pressbench/canvas/gdiplus/gif_frames.h"
#include "pressbench/canvas/gdiplus/image_gp.h"
#include "pressbench/canvas/gdiplus/metafile_bitmap.h"

#include <QBuffer>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

constexpr qsizetype MinImageBytes = 10;
constexpr qint32 DefaultGifDelay = 10;  // hundredths of a second

// Straight B, G, R, A rows of Data as premultiplied pixels (each colour
// byte times alpha / 255, rounded); opaque data stays as it is.
QImage PixelsOfBitmapData(THtBitmapData& Data, bool Premultiply)
{
    if (Data.PixelBits() != 32)
        Data.Convertto32(nullptr);
    QImage Result(Data.Width(), Data.Height(), QImage::Format_ARGB32_Premultiplied);
    // The bit count is tested again because the row copy below reads four bytes per pixel.
    if (Result.isNull() || Data.PixelBits() != 32)
        return QImage();
    for (qint32 y = 0; y < Data.Height(); ++y) {
        auto* Row = reinterpret_cast<quint32*>(Result.scanLine(y));
        std::memcpy(Row, Data.ScanLine(y), size_t(Data.Width()) * 4);
        if (!Premultiply)
            continue;
        for (qint32 x = 0; x < Data.Width(); ++x) {
            const quint32 p = Row[x];
            const double a = (p >> 24) / 255.0;
            const auto Scaled = [&](int Shift) { return quint32(std::lround(((p >> Shift) & 0xFF) * a)) << Shift; };
            // Alpha stays and the colours shrink: red 200 at alpha 128 becomes 200 * 128 / 255 =
            // 100.4, stored as 100.
            Row[x] = (p & 0xFF000000u) | Scaled(16) | Scaled(8) | Scaled(0);
        }
    }
    return Result;
}

}  // namespace

THtImageGDI::THtImageGDI() = default;

THtImageGDI::~THtImageGDI()
{
    ReleaseHandle();
}

QIODevice* THtImageGDI::GetStream() const
{
    return FStream.get();
}

void THtImageGDI::ReleaseHandle()
{
    if (FHandle)
        DeleteObject(FHandle);
    // Cleared so that Handle() builds a new bitmap and the old one is not deleted twice.
    FHandle = HBITMAP();
}

HBITMAP THtImageGDI::Handle()
{
    if (!FHandle && !FPixels.isNull())
        FHandle = CreateBitmapFromImage(FPixels);
    return FHandle;
}

void THtImageGDI::DecodeConverted(bool PNG)
{
    const std::shared_ptr<IHtImageConverter> Converter = THtDocumentConverter::Pictova();
    if (!Converter)
        return;
    THtBitmapData Data;
    const QByteArray Bytes = FStream->data();
    if (!(PNG ? Converter->DecodePNG(Bytes, Data) : Converter->DecodeJPEG(Bytes, Data)))
        return;
    // Has to be read before PixelsOfBitmapData, which converts Data to 32 bits in place;
    // afterwards a 24-bit PNG would look as if it had alpha.
    const bool Alpha = PNG && Data.PixelBits() == 32;
    FPixels = PixelsOfBitmapData(Data, Alpha);
    FPremultiplied = Alpha;
}

void THtImageGDI::LoadFromBytes(const QByteArray& Data, bool Flag)
{
    QByteArray Bytes;
    DecodeWebPBytes(Data, Bytes);
    // The base class gets the bytes left by the WebP step, and the same bytes feed the decoders
    // below.
    THtImage::LoadFromBytes(Bytes, Flag);
    ReleaseHandle();
    FPixels = QImage();
    FDecoder.reset();
    Valid = false;
    if (Bytes.size() < MinImageBytes)
        return;
    try {
        FStream = std::make_unique<QBuffer>();
        FStream->setData(Bytes);
        FStream->open(QIODevice::ReadOnly);
        switch (ImageType) {
        case hitMetafile:
            if (const auto Bitmap = MetafileToOpaqueBitmap(Bytes))
                FPixels = Bitmap->Image();
            break;
        case hitJPEG:
        case hitPNG: DecodeConverted(ImageType == hitPNG); break;
        case hitBMP:
        case hitGIF:
        case hitICO:
        case hitTIFF:
            FDecoder = std::make_unique<THtImageGP>();
            FDecoder->LoadFromBytes(Bytes, false);
            FPixels = FDecoder->RasterImage();
            FPremultiplied = ImageType != hitBMP && FPixels.hasAlphaChannel();
            break;
        default: break;
        }
    } catch (const std::exception&) {
        // Null pixels make the load end with Valid false and a size of 0 by 0.
        FPixels = QImage();
    }
    if (ImageType == hitGIF && FDecoder && FDecoder->FrameCount() > 1) {
        Animated = true;
        FFrameCount = FDecoder->FrameCount();
        const std::vector<qint32> Delays = GifFrameDelays(Bytes);
        const qint32 First = Delays.empty() || Delays.front() == 0 ? DefaultGifDelay : Delays.front();
        // Hundredths of a second become milliseconds, scaled by a speed in percent: a delay of 5
        // gives 50 at speed 100 and 25 at speed 200.
        FDelay = qint32(std::lround(double(First) * 10 * 100 / AnimationSpeed));
    }
    Valid = !FPixels.isNull();
    Width = FPixels.width();
    Height = FPixels.height();
    // A still image gets its bitmap at once while the process holds few GDI objects; otherwise the
    // first call of Handle() creates it.
    if (Valid && !Animated && GetGuiResources(GR_GDIOBJECTS) < DormantThreshold)
        Handle();
}

bool THtImageGDI::NextFrame(qint32 Elapsed)
{
    if (Animated && FDelay > 0) {
        FElapsed += Elapsed;
        if (FElapsed >= FDelay) {
            // One call moves at most one frame and drops the excess: with a delay of 100, two
            // calls of 60 reach 120, step once and restart from 0.
            FElapsed = 0;
            FFrame = (FFrame + 1) % FFrameCount;
        }
    }
    const bool Changed = FFrame != FLastFrame;
    FLastFrame = FFrame;
    return Changed;
}

void THtImageGDI::SelectFrame()
{
    if (!FDecoder || !Animated)
        return;
    // The decoder steps one frame per call given at least its frame's delay.
    while (FDecoder->Frame() != FFrame)
        FDecoder->NextFrame(std::numeric_limits<qint32>::max() / 2);
    FDecoder->SelectFrame();
    FPixels = FDecoder->RasterImage();
    // The bitmap still shows the previous frame; the next Handle() call builds one from the new
    // pixels.
    ReleaseHandle();
}
