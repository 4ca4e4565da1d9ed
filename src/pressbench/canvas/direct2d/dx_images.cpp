// The image class of the Direct2D back-end and the canvas operations that
// draw images and bitmaps.

#include "pressbench/canvas/direct2d/dx_images.h"

#include "platform/direct2d/wic_scaler.h"
#include "platform/image/readable_picture.h"
#include "pressbench/canvas/direct2d/canvas_dx.h"
#include "pressbench/canvas/gdiplus/gp_convert.h"
#include "pressbench/canvas/gdiplus/metafile_bitmap.h"

#include <QBuffer>
#include <QImageReader>

#include <cmath>
#include <mutex>

namespace {

// The imaging layer's code for data a decoder accepted but cannot read.
constexpr qint32 BadImageCode = qint32(0x88982F60u);
// The first delay of a still image, and of frames without one.
constexpr qint32 DefaultDelay = 10;

// The registered GIF decoder with the mutex that guards it; Source is read and written only while
// Lock is held.
struct TGifSourceSlot
{
    std::mutex Lock;
    THtGifFrameSource Source;
};

TGifSourceSlot& GifSource()
{
    // A function-local static is built on the first call, so a source can be registered even while
    // other static objects are still being constructed.
    static TGifSourceSlot Slot;
    return Slot;
}

// Returns a copy taken under the lock, so decoding runs without holding it and a source replaced
// meanwhile does not disturb a load in progress.
THtGifFrameSource CurrentGifSource()
{
    TGifSourceSlot& S = GifSource();
    std::lock_guard Guard(S.Lock);
    return S.Source;
}

// The product is formed in 64 bits because two large 32-bit sides would overflow. The limit is
// inclusive: 8192 by 8192 is exactly MaxFramePixels and passes, 8193 by 8192 does not. Empty and
// negative sizes fail too.
bool FitsLimit(const QSize& Size)
{
    return Size.width() > 0 && Size.height() > 0 && qint64(Size.width()) * Size.height() <= MaxFramePixels;
}

// Source and the animation frames are kept in this format because their device bitmaps are made
// with TD2DAlphaMode::Premultiplied.
QImage Premultiplied(const QImage& Image)
{
    return Image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

}  // namespace

void RegisterGifFrameSource(THtGifFrameSource Source)
{
    TGifSourceSlot& S = GifSource();
    std::lock_guard Guard(S.Lock);
    S.Source = std::move(Source);
}

THtImageDX::THtImageDX() = default;

THtImageDX::~THtImageDX() = default;

QIODevice* THtImageDX::GetStream() const
{
    return FBytes.get();
}

void THtImageDX::CheckImageResult(qint32 Code)
{
    if (Code < 0)
        throw EInvalidGraphic(QStringLiteral("Invalid image. Error ") + QString::number(Code));
}

void THtImageDX::LoadFromBytes(const QByteArray& Data, bool Flag)
{
    THtImage::LoadFromBytes(Data, Flag);
    FBytes = std::make_unique<QBuffer>();
    FBytes->setData(Data);
    FBytes->open(QIODevice::ReadOnly);
    // The same object may be loaded again, so all that the previous data left behind is reset.
    // Valid stays false until pixels have been decoded, which lets the paths below simply return
    // on failure.
    Valid = false;
    Animated = false;
    Source = QImage();
    Bitmap.reset();
    BitmapVersion = -1;
    FFrameCount = 0;
    FLoopCount = 0;
    FFirstDelay = DefaultDelay;
    FCurrentFrame = 0;
    FElapsed = 0;
    FLastComposed = -1;
    FFrameProps.clear();
    FFrames.clear();
    FComposition = QImage();

    switch (ImageType) {
    case hitSVG: return;
    case hitMetafile:
        try {
            if (std::unique_ptr<THtBitmapGP> Picture = MetafileToOpaqueBitmap(Data))
                Source = Premultiplied(Picture->Image());
        } catch (const Exception&) {
            // A metafile that cannot be drawn leaves the image invalid.
        }
        break;
    case hitBMP: {
        // The alpha bytes of a bitmap file are not trusted.
        QByteArray Bytes = Data;
        QBuffer Buffer(&Bytes);
        Buffer.open(QIODevice::ReadOnly);
        QImageReader Reader(&Buffer, "bmp");
        Reader.setAllocationLimit(ImageAllocationLimitMB);
        QImage Pixels;
        // The size is checked before reading, so a huge size in the header is refused without
        // decoding. Alpha is dropped by RGB32 before premultiplying; otherwise the file's alpha
        // bytes would already have scaled the colours.
        if (FitsLimit(Reader.size()) && Reader.read(&Pixels))
            Source = Premultiplied(Pixels.convertToFormat(QImage::Format_RGB32));
        break;
    }
    default: LoadRaster(Data); return;
    }
    // Only metafiles and bitmap files get here; a null Source means that drawing or decoding
    // failed.
    if (Source.isNull())
        return;
    Width = Source.width();
    Height = Source.height();
    FFrameCount = 1;
    Valid = true;
}

void THtImageDX::LoadRaster(const QByteArray& Data)
{
    QByteArray Bytes = ReadablePictureData(Data);
    QBuffer Buffer(&Bytes);
    Buffer.open(QIODevice::ReadOnly);
    QImageReader Reader(&Buffer);
    Reader.setAllocationLimit(ImageAllocationLimitMB);
    if (!Reader.canRead())
        return;
    // The frame source gets the original bytes, not the output of ReadablePictureData. When it
    // supplies no frames the count stays 0 and is set to 1 below, so the GIF is shown as a still
    // image.
    if (ImageType == hitGIF)
        LoadFrames(Data);
    if (FFrameCount == 0)
        FFrameCount = 1;
    const QSize Size = Reader.size();
    // A known size over the limit ends the load quietly with the image invalid. A format that does
    // not tell its size passes here and is checked after decoding.
    if (Size.isValid() && !FitsLimit(Size))
        return;
    QImage Frame0;
    // BadImageCode is negative as a qint32, so this call always throws and Frame0 is usable
    // afterwards.
    if (!Reader.read(&Frame0) || !FitsLimit(Frame0.size()))
        CheckImageResult(BadImageCode);
    Source = Premultiplied(Frame0);
    Width = Source.width();
    Height = Source.height();
    // LoadFrames adds to FFrameProps and FFrames together, so a count of 2 or more guarantees that
    // entry 0 exists.
    if (FFrameCount >= 2 && FFrameProps[0].Delay > 0)
        FFirstDelay = FFrameProps[0].Delay;
    Valid = true;
    Animated = FFrameCount > 1;
    FLastComposed = -1;
}

void THtImageDX::LoadFrames(const QByteArray& Data)
{
    const THtGifFrameSource Source = CurrentGifSource();
    THtGifFrames Frames;
    if (!Source || !Source(Data, Frames))
        return;
    // Only frames with both properties and pixels are used: 5 properties and 4 images give 4
    // frames. The first frame over the pixel limit ends the list, since later frames are composed
    // on top of earlier ones.
    const std::size_t Count = std::min({Frames.Props.size(), Frames.Pixels.size(), std::size_t(MaxImageFrames)});
    for (std::size_t i = 0; i < Count; ++i) {
        if (!FitsLimit(Frames.Pixels[i].size()))
            break;
        FFrameProps.push_back(Frames.Props[i]);
        FFrames.push_back(Premultiplied(Frames.Pixels[i]));
    }
    FLoopCount = std::max(Frames.LoopCount, 0);
    FFrameCount = qint32(FFrames.size());
}

qint32 THtImageDX::FrameDelay(qint32 Index) const
{
    if (Index >= 0 && Index < qint32(FFrameProps.size()))
        return FFrameProps[std::size_t(Index)].Delay;
    return FFirstDelay;
}

// Moves on by at most one frame per call, and time beyond the delay is dropped: with a delay of
// 100, two calls of 60 advance once and restart at 0, not 20.
bool THtImageDX::NextFrame(qint32 Elapsed)
{
    if (FCurrentFrame >= FFrameCount)
        return false;
    FElapsed += Elapsed;
    if (FElapsed < FrameDelay(FCurrentFrame))
        return false;
    FElapsed = 0;
    ++FCurrentFrame;
    if (FCurrentFrame < FFrameCount)
        return true;
    // 0 loops for ever. A count of 2 plays twice: the first end leaves 1 and restarts, the second
    // leaves 0 and returns false. FCurrentFrame then stays at FFrameCount, so the check at the top
    // stops later calls.
    if (FLoopCount != 0) {
        --FLoopCount;
        if (FLoopCount == 0)
            return false;
    }
    FCurrentFrame = 0;
    return true;
}

void THtImageDX::ComposeFrame(qint64 Version)
{
    if (FFrames.empty())
        return;
    // After the last loop FCurrentFrame is one past the end; the clamp keeps the last frame
    // showing.
    const qint32 Index = std::min(FCurrentFrame, qint32(FFrames.size()) - 1);
    // The same frame is not drawn over itself again: translucent pixels
    // would darken with every paint.
    if (Index != FLastComposed || FComposition.isNull()) {
        if (FComposition.isNull()) {
            // The composition lives on between frames, because a frame may cover only part of the
            // image and the rest must still show what was drawn before.
            FComposition = QImage(Width, Height, QImage::Format_ARGB32_Premultiplied);
            FComposition.fill(Qt::transparent);
        }
        const TDXFrameProp& Prop = FFrameProps[std::size_t(Index)];
        TD2DRenderTarget Target;
        Target.SetTarget(&FComposition);
        Target.BeginDraw();
        if (Prop.Disposal == 2 && Prop.R.Right - Prop.R.Left >= Width)
            Target.Clear(0);
        const std::shared_ptr<TD2DBitmap> Frame =
            TD2DBitmap::FromImage(FFrames[std::size_t(Index)], TD2DAlphaMode::Premultiplied);
        Target.DrawBitmap(
            *Frame, ToQRectF(TRectF{float(Prop.R.Left), float(Prop.R.Top), float(Prop.R.Right), float(Prop.R.Bottom)}),
            1.0f, TD2DInterpolation::Linear);
        Target.EndDraw();
        FLastComposed = Index;
        // Forces the rebuild below even when the context version is unchanged; otherwise the
        // previous frame's device bitmap would stay in use.
        BitmapVersion = -1;
    }
    if (BitmapVersion != Version) {
        Bitmap = TD2DBitmap::FromImage(FComposition, TD2DAlphaMode::Premultiplied);
        BitmapVersion = Version;
        ++BitmapBuilds;
    }
}

void THtCanvasDX::PrepareImageBitmap(THtImageDX& Image, qint32 Width, qint32 Height)
{
    // A bitmap at least as wide as needed, less 2 pixels, is reused: width 100 serves a request
    // for 102 but not for 103, unless the source itself is no wider than 100. Small changes of
    // zoom therefore do not rescale the image.
    if (Image.Bitmap && Image.BitmapVersion == FContextVersion
        && (Image.Bitmap->Size().width() >= Width - 2 || Image.Bitmap->Size().width() >= Image.Width))
        return;
    // Dropped before anything can fail, so callers need only test Bitmap for null afterwards.
    Image.Bitmap.reset();
    if (Image.Source.isNull())
        return;
    // A size beyond the limits (a hostile zoom) draws the pixels as they are.
    QSize Size(Width, Height);
    if (!FitsLimit(Size))
        Size = Image.Source.size();
    const QImage Pixels = Size == Image.Source.size()
                              ? Image.Source
                              : GetWICFactory().ScaleWindow(Image.Source, Size, QRect(QPoint(0, 0), Size));
    if (Pixels.isNull())
        return;
    Image.Bitmap = TD2DBitmap::FromImage(Pixels, TD2DAlphaMode::Premultiplied);
    Image.BitmapVersion = FContextVersion;
    ++Image.BitmapBuilds;
}

void THtCanvasDX::DrawImage(THtImage& Image, const TRectF& R, float Opacity)
{
    if (Image.Meta) {
        THtCanvas::DrawImage(Image, R, Opacity);
        return;
    }
    auto* Img = dynamic_cast<THtImageDX*>(&Image);
    // The class must match exactly: an image whose ClassType is a derived class is not drawn here.
    if (!FContext || !Img || !Img->IsValid() || Img->ClassType() != THtImageDX::StaticClass())
        return;
    const THtMatrixData& M = FCurrentMatrix;
    // Adding both terms keeps the scale under quarter turns, where M11 is 0 and M12 carries it.
    const float s = std::fabs(M.M11() + M.M12());
    const float W = R.Right - R.Left;
    const float H = R.Bottom - R.Top;
    if (Img->Animated) {
        Img->ComposeFrame(FContextVersion);
    } else {
        // Rounded up to whole device pixels: scale 1.5 and width 33 give 49.5, hence 50.
        const double SW = std::ceil(double(s) * W);
        const double SH = std::fabs(std::ceil(double(M.M22() + M.M21()) * H));
        // Out-of-range sizes become 0 and fall back to the image's own size.
        PrepareImageBitmap(*Img, SW < 1e9 ? qint32(SW) : 0, SH < 1e9 ? qint32(SH) : 0);
    }
    TRectF D = R;
    // An image shown within a pixel of its own width is snapped to the pixel grid, as linear
    // interpolation would blur it at fractional positions. Only the width is tested.
    if (std::fabs(s * W - float(Img->Width)) <= 1)
        D = TRectF{SnapToPixel(R.Left), SnapToPixel(R.Top), SnapToPixel(R.Right), SnapToPixel(R.Bottom)};
    if (!Img->Bitmap)
        return;
    SetSmoothingMode(false);
    FContext->DrawBitmap(*Img->Bitmap, ToQRectF(D), Opacity, TD2DInterpolation::Linear);
}

void THtCanvasDX::DrawImageTiled(THtImage& Image, const TRectF& R, float TileWidth, float TileHeight,
                                 const TPointF& Origin, bool RepeatX, bool RepeatY, float Opacity, float Radius)
{
    if (!Image.IsValid())
        return;
    if (Image.Meta) {
        // The clip confines the base class's tiles to R; SaveState and RestoreState must stay
        // paired around it.
        SaveState();
        IntersectClip(R);
        THtCanvas::DrawImageTiled(Image, R, TileWidth, TileHeight, Origin, RepeatX, RepeatY, Opacity, Radius);
        RestoreState();
        return;
    }
    auto* Img = dynamic_cast<THtImageDX*>(&Image);
    if (!FContext || !Img)
        return;
    PrepareImageBitmap(*Img, Img->Width, Img->Height);
    if (!Img->Bitmap)
        return;
    // An axis that does not repeat is cut to one tile: with R from 10 to 200 and a tile width of
    // 50, the fill ends at 60. Mirror on that axis keeps linear sampling at the edge from blending
    // in pixels of the opposite edge, as Wrap would.
    TRectF F = R;
    if (!RepeatX)
        F.Right = std::min(F.Right, R.Left + TileWidth);
    if (!RepeatY)
        F.Bottom = std::min(F.Bottom, R.Top + TileHeight);
    TD2DBrush Brush =
        TD2DBrush::Bitmap(Img->Bitmap, RepeatX ? TD2DExtendMode::Wrap : TD2DExtendMode::Mirror,
                          RepeatY ? TD2DExtendMode::Wrap : TD2DExtendMode::Mirror, TD2DInterpolation::Linear);
    Brush.SetOpacity(Opacity);
    // Moves the pattern's start: R.Left 100 with Origin.X 30 puts a tile's left edge at 70.
    Brush.SetTransform(QTransform::fromTranslate(R.Left - Origin.X, R.Top - Origin.Y));
    FContext->FillRectangle(ToQRectF(F), Brush);
}

void THtCanvasDX::DrawBitmap(THtBitmap& B, const TRectF& DestR, const TRect& SrcR, float Opacity)
{
    auto* Bitmap = dynamic_cast<THtBitmapDX*>(&B);
    if (!FContext || !Bitmap || Bitmap->Image().isNull())
        return;
    // Made anew on each call, so changes to the bitmap's pixels show at the next draw without any
    // version stamp.
    const std::shared_ptr<TD2DBitmap> Pixels = TD2DBitmap::FromImage(Bitmap->Image(), TD2DAlphaMode::Premultiplied);
    const QRectF Src = ToQRect(SrcR);
    FContext->DrawBitmap(*Pixels, ToQRectF(DestR), Opacity, TD2DInterpolation::Linear, &Src);
}
