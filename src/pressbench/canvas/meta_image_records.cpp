// Construction, replay and unification of the image records.

#include "pressbench/canvas/meta_image_records.h"

#include "pressbench/css/background_transform_shadow.h"

#include <QIODevice>

namespace {
// The measures of a background in the order of the record's zoom array.
template <class TBackground>
auto MeasuresOf(TBackground& B)
{
    return std::array{&B.PositionX, &B.PositionY, &B.SizeX, &B.SizeY};
}

// A new image of the canvas's image class decoded from Data; null when the
// data is empty or the decoder fails or yields no valid image. Decoder
// failures during replay are not reported.
std::unique_ptr<THtImage> DecodeForCanvas(THtCanvas& Canvas, const QByteArray& Data)
{
    if (Data.isEmpty())
        return nullptr;
    try {
        std::unique_ptr<THtImage> Image = THtImage::CreateFromBytes(Canvas.ClassType()->ImageClass(), Data);
        if (Image && Image->IsValid())
            return Image;
    } catch (const std::exception&) {
        // Undecodable bytes draw nothing.
    }
    return nullptr;
}
}  // namespace

THtMetaImageRec::THtMetaImageRec(THtImage* AImage, const TRectF& ARSource, const TRectF& ARDest, float AOpacity)
    : RSource(ARSource), RDest(ARDest), Opacity(AOpacity), FImage(AImage)
{}

THtMetaImageRec::THtMetaImageRec(std::unique_ptr<THtImage> AImage, const TRectF& ARSource, const TRectF& ARDest,
                                 float AOpacity)
    : THtMetaImageRec(AImage.get(), ARSource, ARDest, AOpacity)
{
    FOwnedImage = std::move(AImage);
}

std::unique_ptr<THtImage> THtMetaImageRec::DecodeData(THtCanvas& Canvas) const
{
    return DecodeForCanvas(Canvas, ImageData);
}

THtImage* THtMetaImageRec::DrawableImage(THtCanvas& Canvas, std::unique_ptr<THtImage>& Decoded) const
{
    if (!FImage) {
        Decoded = DecodeData(Canvas);
        return Decoded.get();
    }
    if (FImage->Vector || IsNativeImage(*FImage, Canvas))
        return FImage;
    Decoded = DecodeForCanvas(Canvas, FImage->AsBytes());
    if (Decoded) {
        Decoded->Width = FImage->Width;
        Decoded->Height = FImage->Height;
    }
    return Decoded.get();
}

void THtMetaImageRec::Draw(THtCanvas& Canvas, float AOpacity)
{
    if (!Canvas.DocumentRectInView(RDest))
        return;
    std::unique_ptr<THtImage> Decoded;
    if (THtImage* Image = DrawableImage(Canvas, Decoded))
        Canvas.DrawImage(*Image, RDest, Opacity * AOpacity);
}

void THtMetaImageRec::Unify()
{
    if (!FImage)
        return;
    if (FImage->GetStream())
        ImageData = FImage->AsBytes();
    FImage = nullptr;
    FOwnedImage.reset();
}

THtMetaFillImageRec::THtMetaFillImageRec(const TRectF& AR, THtImage* AImage, float AOriginDeltaX, float AOriginDeltaY,
                                         const TElementBackground& ABackground, float AOpacity, float ARadius)
    : THtMetaImageRec(AImage, TRectF(), AR, AOpacity), OriginDeltaX(AOriginDeltaX), OriginDeltaY(AOriginDeltaY),
      Radius(ARadius), Background(std::make_unique<TElementBackground>())
{
    Background->Assign(ABackground);
    // The source's measures are evaluated on copies bound to its style.
    const auto From = MeasuresOf(ABackground);
    const auto To = MeasuresOf(*Background);
    for (std::size_t i = 0; i < To.size(); ++i) {
        TMeasure& M = *To[i];
        if (!From[i]->GetAuto()) {
            TMeasure Current;
            Current.Assign(*From[i]);
            Current.Style = From[i]->Style;
            M.SetFixed(Current.GetValue());
        }
        // Nothing of the document stays referenced: the style's zoom is kept
        // as a number for Unify.
        if (From[i]->Style)
            FZoom[i] = From[i]->Style->Zoom();
        M.Calc = nullptr;
        M.Parent = nullptr;
        M.Style = nullptr;
        if (M.FValue == 0)
            M.Flags.Include(mfZero);
        else
            M.Flags.Exclude(mfZero);
    }
}

THtMetaFillImageRec::~THtMetaFillImageRec() = default;

void THtMetaFillImageRec::Draw(THtCanvas& Canvas, float AOpacity)
{
    std::unique_ptr<THtImage> Decoded;
    if (THtImage* Image = DrawableImage(Canvas, Decoded))
        Canvas.FillImage(RDest, *Image, OriginDeltaX, OriginDeltaY, *Background, Opacity * AOpacity, Radius);
}

void THtMetaFillImageRec::Unify()
{
    THtMetaImageRec::Unify();
    const auto Measures = MeasuresOf(*Background);
    for (std::size_t i = 0; i < Measures.size(); ++i) {
        TMeasure& M = *Measures[i];
        if (!M.GetAuto() && M.FMUnit == muPX && FZoom[i] != 1)
            M.FValue *= FZoom[i];
        FZoom[i] = 1;
    }
}
