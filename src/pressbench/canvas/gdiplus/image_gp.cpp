/*
 * Decodes image bytes into premultiplied pixels and steps through GIF animations. LoadFromBytes
 * keeps the bytes, decodes the first frame and collects the delays. NextFrame then only advances
 * the frame number by elapsed time, and SelectFrame does the decoding that brings FPixels up to
 * that number. An image made from a picture has no reader and is rendered when RasterImage is
 * first asked for its pixels.
 */
#include "pressbench/canvas/gdiplus/image_gp.h"

#include "pressbench/canvas/gdiplus/gif_frames.h"
#include "pressbench/canvas/gdiplus/tiff_gp.h"

#include "platform/image/readable_picture.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QPicture>

#include <algorithm>
#include <cstring>
#include <numeric>

namespace {

// Decoded and rendered images stay within 2^26 pixels (Qt's readers count
// megabytes of 32-bit pixels).
constexpr qint64 MaxRasterPixels = qint64(1) << 26;
// 2^26 pixels of 4 bytes are 2^28 bytes, which is 256 MB.
constexpr int ReaderAllocationLimitMB = int(MaxRasterPixels * 4 >> 20);

QImage ToPremultiplied(const QImage& Image)
{
    return Image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The blue, green, red, alpha rows of Bitmap as an image of the same pixels.
QImage ImageOfBitmap(const THtBitmapData& Bitmap)
{
    QImage Result(Bitmap.Width(), Bitmap.Height(), QImage::Format_ARGB32_Premultiplied);
    if (Result.isNull())
        return Result;
    // Copied row by row, because the two images may pad their rows differently.
    for (qint32 y = 0; y < Bitmap.Height(); ++y)
        std::memcpy(Result.scanLine(y), Bitmap.ScanLine(y), size_t(Bitmap.Width()) * 4);
    return Result;
}

}  // namespace

THtImageGP::THtImageGP() = default;

// Defined here, where QBuffer and QImageReader are complete types; the header only declares them,
// and unique_ptr needs the full type to delete.
THtImageGP::~THtImageGP() = default;

QIODevice* THtImageGP::GetStream() const
{
    return FImageData.get();
}

void THtImageGP::LoadFromBytes(const QByteArray& Data, bool Flag)
{
    THtImage::LoadFromBytes(Data, Flag);
    FImageData = std::make_unique<QBuffer>();
    FImageData->setData(Data);
    FImageData->open(QIODevice::ReadOnly);
    if (ImageType == hitSVG || Data.isEmpty())
        return;
    if (ImageType == hitTIFF) {
        bool AllOpaque = false;
        if (auto Bitmap = DecodeTiffGP(Data, true, AllOpaque))
            FPixels = ImageOfBitmap(*Bitmap);
    } else {
        RestartFrames();
        DecodeNextFrame();
    }
    if (FPixels.isNull())
        return;
    Width = FPixels.width();
    Height = FPixels.height();
    const std::vector<qint32> GifDelays = ImageType == hitGIF ? GifFrameDelays(Data) : std::vector<qint32>();
    if (GifDelays.size() > 1) {
        FFrameCount = qint32(GifDelays.size());
        FDelays = GifDelays;
        // Past a hundred frames a share of the second would be zero and
        // the animation would never advance.
        for (qint32& Delay : FDelays)
            if (Delay == 0)
                Delay = std::max(1, 100 / FFrameCount);
        Animated = true;
        // Three frames without a delay get 100 / 3 = 33 each, so the duration is 99 hundredths.
        Duration = std::accumulate(FDelays.begin(), FDelays.end(), 0);
    } else {
        // A still image needs no reader any more.
        FReader.reset();
        FReaderData.reset();
    }
    Valid = true;
}

void THtImageGP::RestartFrames()
{
    // The reader holds a bare pointer to FReaderData, so it has to go before the buffer is
    // replaced.
    FReader.reset();
    FReaderData = std::make_unique<QBuffer>();
    FReaderData->setData(ReadablePictureData(FImageData->data()));
    FReaderData->open(QIODevice::ReadOnly);
    FReader = std::make_unique<QImageReader>(FReaderData.get());
    FReader->setAllocationLimit(ReaderAllocationLimitMB);
    FReaderFrame = -1;
}

bool THtImageGP::DecodeNextFrame()
{
    // Read into a local image, so a failed read leaves FPixels and FReaderFrame untouched.
    QImage Image;
    if (!FReader || !FReader->read(&Image))
        return false;
    FPixels = ToPremultiplied(Image);
    ++FReaderFrame;
    return true;
}

bool THtImageGP::NextFrame(qint32 Elapsed)
{
    if (FDelays.empty())
        return false;
    FElapsed += Elapsed;
    // Delays are hundredths and Elapsed is milliseconds: a delay of 5 lasts 50 ms. One call
    // advances by one frame at most, and time beyond the delay is dropped.
    if (FElapsed < 10 * FDelays[size_t(FFrame)])
        return false;
    FElapsed = 0;
    FFrame = (FFrame + 1) % FFrameCount;
    return true;
}

void THtImageGP::SelectFrame()
{
    if (FFrame == FActiveFrame || !FReader)
        return;
    // The reader only moves forward. When the animation wraps from frame 4 to 0, it restarts at -1
    // and decodes one frame.
    if (FFrame <= FReaderFrame)
        RestartFrames();
    // A frame the reader cannot decode leaves the last good one showing.
    while (FReaderFrame < FFrame && DecodeNextFrame()) {
    }
    // Set even when decoding stopped early, so the same frame is not tried again on each call.
    FActiveFrame = FFrame;
}

const QImage& THtImageGP::RasterImage() const
{
    // The rendering is cached in the mutable FPixels. The product is taken in 64 bits so that
    // large sides cannot overflow it.
    if (FPicture && FPixels.isNull() && Valid && qint64(Width) * Height <= MaxRasterPixels) {
        FPixels = QImage(Width, Height, QImage::Format_ARGB32_Premultiplied);
        FPixels.fill(Qt::transparent);
        QPainter P(&FPixels);
        P.drawPicture(0, 0, *FPicture);
    }
    return FPixels;
}

void THtImageGP::LoadFromPicture(const QPicture& Picture)
{
    FPicture = &Picture;
    const QRect Frame = Picture.boundingRect();
    Width = Frame.width();
    Height = Frame.height();
    Valid = !Frame.isEmpty();
}
