#include "snippetry/options/formats/pdf/image_convert_properties.h"

#include "snippetry/foundation/file_list.h"

// Answers of the scheme's page conditions, and what the first source's
// parameters change.

namespace {

constexpr int PhotometricRGB = 2;
constexpr int PhotometricCMYK = 5;

TIOTIFFCompression TIFFCompressionOf(int Tag)
{
    switch (Tag) {
    case 1: return ioTIFF_UNCOMPRESSED;
    case 2: return ioTIFF_CCITT1D;
    case 3: return ioTIFF_G3FAX1D;
    case 4: return ioTIFF_G4FAX;
    case 5: return ioTIFF_LZW;
    case 6:  // old-style JPEG is written as the new one
    case 7: return ioTIFF_JPEG;
    case 8: return ioTIFF_ZIP;
    case 32773: return ioTIFF_PACKBITS;
    case 32946: return ioTIFF_DEFLATE;
    default: return ioTIFF_UNKNOWN;
    }
}

bool PhotometricOf(int Tag, TIOTIFFPhotometInterpret& Value)
{
    static constexpr TIOTIFFPhotometInterpret Values[] = {ioTIFF_WHITEISZERO, ioTIFF_BLACKISZERO, ioTIFF_RGB,
                                                          ioTIFF_RGBPALETTE,  ioTIFF_TRANSPMASK,  ioTIFF_CMYK,
                                                          ioTIFF_YCBCR,       ioTIFF_CIELAB,      ioTIFF_CIELAB};
    if (Tag < 0 || Tag > 8 || Tag == 7)
        return false;
    Value = Values[Tag];
    return true;
}

bool JPEGColorSpaceOf(TSourceJPEGColorSpace Source, TIOJPEGColorspace& Value)
{
    switch (Source) {
    case TSourceJPEGColorSpace::Gray: Value = ioJPEG_GRAYLEV; return true;
    case TSourceJPEGColorSpace::RGB: Value = ioJPEG_RGB; return true;
    case TSourceJPEGColorSpace::YCbCr: Value = ioJPEG_YCbCr; return true;
    case TSourceJPEGColorSpace::CMYK: Value = ioJPEG_CMYK; return true;
    case TSourceJPEGColorSpace::YCCK: Value = ioJPEG_YCbCrK; return true;
    case TSourceJPEGColorSpace::Unknown: break;
    }
    return false;
}

}  // namespace

void TImageConvertProperties::LoadFromParams()
{
    TIOJPEGColorspace ColorSpace = ioJPEG_YCbCr;
    const bool HasColorSpace = JPEGColorSpaceOf(FParams.JPEGColorSpace, ColorSpace);
    switch (FParams.Format) {
    case TSourceImageFormat::TIFF: {
        const TIOTIFFCompression Compression = TIFFCompressionOf(FParams.TIFFCompression);
        if (Compression != ioTIFF_UNKNOWN)
            FTIFF->SetCompression(Compression);
        if (HasColorSpace)
            FTIFF->SetJPEGColorSpace(ColorSpace);
        TIOTIFFPhotometInterpret Photometric = ioTIFF_RGB;
        if (PhotometricOf(FParams.TIFFPhotometric, Photometric))
            FTIFF->SetPhotometInterpret(Photometric);
        if (Compression == ioTIFF_JPEG && HasColorSpace)
            FJPEG->SetColorSpace(ColorSpace);
        break;
    }
    case TSourceImageFormat::JPEG:
        // Estimated from the quantisation table; smoothing cannot be read
        // back from a JPEG file and keeps its value.
        if (FParams.JPEGQuality > 0)
            FJPEG->SetQuality(FParams.JPEGQuality);
        FTIFF->SetCompression(ioTIFF_JPEG);
        if (HasColorSpace) {
            FJPEG->SetColorSpace(ColorSpace);
            FTIFF->SetJPEGColorSpace(ColorSpace);
        }
        break;
    case TSourceImageFormat::JPEG2000:
    case TSourceImageFormat::JP2:
        FTIFF->SetCompression(ioTIFF_JPEG);
        if (FParams.J2KRate > 0)
            FJ2KRate = FParams.J2KRate;
        break;
    default: break;
    }
    if (FParams.DpiX > 0)
        FTIFF->InitDPI(FParams.DpiX);
}

bool TImageConvertProperties::wizardShowFile() const
{
    return FileCount() == 1 || FConvertType == itPPTX;
}

bool TImageConvertProperties::wizardShowCombine() const
{
    return FileCount() > 1 && IsType({itICO, itTIF, itPDF});
}

bool TImageConvertProperties::wizardShowIcoCombine() const
{
    return FileCount() > 1 && FConvertType == itICO;
}

bool TImageConvertProperties::wizardShowFolder() const
{
    return FileCount() >= 2 && !wizardShowCombine() && !wizardShowIcoCombine() && !wizardShowFile();
}

bool TImageConvertProperties::wizardShowNamePart() const
{
    return FileCount() > 1 && (wizardShowCombine() || wizardShowIcoCombine()) && FCombine->CombineBy() == byNamePart;
}

bool TImageConvertProperties::wizardShowNameWords() const
{
    return FileCount() > 1 && wizardShowCombine() && FCombine->CombineBy() == byWords;
}

bool TImageConvertProperties::wizardShowOneFilePages() const
{
    return wizardShowCombine() && FConvertType != itICO && FCombine->CombineBy() == byOneFile;
}

bool TImageConvertProperties::wizardShowKodakPhotoCD() const
{
    return SourceExtensionExists(QStringLiteral("pcd"));
}

bool TImageConvertProperties::wizardShowTiffAnnotation() const
{
    return SourceExtensionExists(QStringLiteral("tif;tiff;fax;g3n;g3f"));
}

bool TImageConvertProperties::wizardShowResize() const
{
    return FileCount() == 1 && FConvertType != itICO;
}

bool TImageConvertProperties::wizardShowMultiResize() const
{
    return FileCount() >= 2 && FConvertType != itICO;
}

bool TImageConvertProperties::wizardShowColors() const
{
    return IsType({itBMP, itPCX});
}

bool TImageConvertProperties::wizardShowBW() const
{
    return (IsType({itBMP, itPCX}) && FColors == ictBW)
           || (FConvertType == itimPCL && FPCLMode == TImageConvertTypes::pclMonochrome);
}

bool TImageConvertProperties::wizardShowTransparency() const
{
    return IsType({itICO, itGIF, itPNG, itTGA});
}

bool TImageConvertProperties::wizardShowRemoveTransparency() const
{
    const bool DeepTIFF = FParams.Format == TSourceImageFormat::TIFF
                          && ((FParams.TIFFPhotometric == PhotometricCMYK && FParams.BitsPerPixel() > 32)
                              || (FParams.TIFFPhotometric == PhotometricRGB && FParams.BitsPerPixel() > 24));
    const bool TransparentSource =
        DeepTIFF || SourceExtensionExists(QStringLiteral("ico;cur;gif;png;mng;tga;targa;vda;icb;vst;win;wmf;emf"));
    return TransparentSource
           && (IsType({itJPG, itJPG2000, itTIF, itPCX}) || (FConvertType == itBMP && FColors != ict32bit));
}
