#include "snippetry/options/tiff_jpeg_properties.h"

#include "snippetry/options/option_texts.h"

namespace {

void SetSamples(TTIFFWriterParams& EnIO, int BitsPerSample, int SamplesPerPixel)
{
    EnIO.BitsPerSample = BitsPerSample;
    EnIO.SamplesPerPixel = SamplesPerPixel;
}

void ToRGB24(QImage& Bitmap, bool Gray)
{
    if (Bitmap.isNull())
        return;
    Bitmap = Gray ? Bitmap.convertToFormat(QImage::Format_Grayscale8).convertToFormat(QImage::Format_RGB888)
                  : Bitmap.convertToFormat(QImage::Format_RGB888);
}

}  // namespace

// --- TIFF

TTIFFileProperties::TTIFFileProperties(TCustomProperties* AOwner) : TImageFormatProperties(AOwner)
{}

void TTIFFileProperties::SetDPI(int Value)
{
    FDPI = Value;
    FUserDPI = true;
}

void TTIFFileProperties::SetMultipage(bool Value)
{
    if (ImageFeatures().Contains(iffBreakByPages))
        FMultipage = Value;
}

bool TTIFFileProperties::IsBW() const
{
    return FCompression >= ioTIFF_CCITT1D && FCompression <= ioTIFF_G4FAX;
}

void TTIFFileProperties::PrepareIO(TTIFFWriterParams& EnIO) const
{
    EnIO.Compression = FCompression;
    EnIO.JPEGColorMode = FJPEGColorSpace;
    EnIO.PhotometricInterpretation = FPhotometInterpret;
    EnIO.XResolution = FDPI;
    EnIO.YResolution = FDPI;
    if (IsBW()) {
        SetSamples(EnIO, 1, 1);
        EnIO.PhotometricInterpretation = ioTIFF_WHITEISZERO;
        if (!EnIO.Bitmap.isNull() && EnIO.Bitmap.depth() != 1)
            EnIO.Bitmap = EnIO.Bitmap.convertToFormat(QImage::Format_Mono, Qt::MonoOnly | Qt::OrderedDither);
        return;
    }
    if (FCompression == ioTIFF_JPEG) {
        SetSamples(EnIO, 8, 3);
        ToRGB24(EnIO.Bitmap, false);
        EnIO.JPEGColorMode = ioJPEG_GRAYLEV;
        return;
    }
    switch (FCompression) {
    case ioTIFF_UNCOMPRESSED:
    case ioTIFF_LZW:
    case ioTIFF_PACKBITS:
    case ioTIFF_ZIP:
    case ioTIFF_DEFLATE: break;
    default: return;
    }
    switch (FColors) {
    case tctBW:
        SetSamples(EnIO, 1, 1);
        EnIO.PhotometricInterpretation = ioTIFF_WHITEISZERO;
        break;
    case tctGrayscale:
    case tctTrueColor:
        SetSamples(EnIO, 8, 3);
        ToRGB24(EnIO.Bitmap, FColors == tctGrayscale);
        break;
    case tct16: SetSamples(EnIO, 4, 1); break;
    case tct256: SetSamples(EnIO, 8, 1); break;
    case tctAuto: break;
    }
}

bool TTIFFileProperties::ShowWizardPage(const QString& Page, TCustomProperties* Properties)
{
    if (!ConvertsToAny(Properties, {"TIFF", "TIF"}))
        return false;
    const auto Is = [&Page](const char* Name) { return Page.compare(QLatin1String(Name), Qt::CaseInsensitive) == 0; };
    if (Is("TIFFJPEGColorSpace"))
        return FCompression == ioTIFF_JPEG && FColors != tctGrayscale;
    if (Is("TIFFPhotometInterpret"))
        return !IsBW() && FCompression != ioTIFF_JPEG;
    if (Is("TIFFJPEGQuality"))
        return FCompression == ioTIFF_JPEG;
    return ShowImageWizardPage(Page, Properties);
}

// --- JPEG

TJPEGFileProperties::TJPEGFileProperties(TCustomProperties* AOwner) : TImageFormatProperties(AOwner)
{
    SetQuality(80);
    SetSmoothing(0);
}

void TJPEGFileProperties::SetQuality(int Value)
{
    FQuality = qint8(Value);
    FQualitySet = true;
}

void TJPEGFileProperties::SetSmoothing(int Value)
{
    FSmoothing = qint8(Value);
    FQualitySet = true;
}
