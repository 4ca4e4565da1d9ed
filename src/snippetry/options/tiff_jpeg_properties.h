#pragma once
// The TIFF and JPEG output options (both image layouts of
// image_format_properties.h), and the parameters a TIFF writer takes from
// them. No TIFF is written in this program: PrepareIO only fills the record.

#include "snippetry/options/image_format_properties.h"

#include <QImage>
#include <QObject>
#include <QString>

class TImageIOTypes
{
    Q_GADGET

public:
    enum TIOTIFFPhotometInterpret
    {
        ioTIFF_WHITEISZERO,
        ioTIFF_BLACKISZERO,
        ioTIFF_RGB,
        ioTIFF_RGBPALETTE,
        ioTIFF_TRANSPMASK,
        ioTIFF_CMYK,
        ioTIFF_YCBCR,
        ioTIFF_CIELAB
    };
    Q_ENUM(TIOTIFFPhotometInterpret)
    enum TIOTIFFCompression
    {
        ioTIFF_UNCOMPRESSED,
        ioTIFF_CCITT1D,
        ioTIFF_G3FAX1D,
        ioTIFF_G3FAX2D,
        ioTIFF_G4FAX,
        ioTIFF_LZW,
        ioTIFF_OLDJPEG,
        ioTIFF_JPEG,
        ioTIFF_PACKBITS,
        ioTIFF_ZIP,
        ioTIFF_DEFLATE,
        ioTIFF_UNKNOWN
    };
    Q_ENUM(TIOTIFFCompression)
    enum TIOJPEGColorspace
    {
        ioJPEG_RGB,
        ioJPEG_GRAYLEV,
        ioJPEG_YCbCr,
        ioJPEG_CMYK,
        ioJPEG_YCbCrK
    };
    Q_ENUM(TIOJPEGColorspace)
    enum TTIFFColorType
    {
        tctAuto,
        tctBW,
        tctGrayscale,
        tct16,
        tct256,
        tctTrueColor
    };
    Q_ENUM(TTIFFColorType)
};

using TIOTIFFPhotometInterpret = TImageIOTypes::TIOTIFFPhotometInterpret;
using TIOTIFFCompression = TImageIOTypes::TIOTIFFCompression;
using TIOJPEGColorspace = TImageIOTypes::TIOJPEGColorspace;
using TTIFFColorType = TImageIOTypes::TTIFFColorType;
using enum TImageIOTypes::TIOTIFFPhotometInterpret;
using enum TImageIOTypes::TIOTIFFCompression;
using enum TImageIOTypes::TIOJPEGColorspace;
using enum TImageIOTypes::TTIFFColorType;

// What a TIFF writer is given: libtiff's tag names, and the bitmap to write
// (converted to what the tags say).
struct TTIFFWriterParams
{
    TIOTIFFCompression Compression = ioTIFF_UNCOMPRESSED;
    TIOTIFFPhotometInterpret PhotometricInterpretation = ioTIFF_RGB;
    TIOJPEGColorspace JPEGColorMode = ioJPEG_YCbCr;
    int XResolution = 0;
    int YResolution = 0;
    int BitsPerSample = 8;
    int SamplesPerPixel = 3;
    QImage Bitmap;
};

class TTIFFileProperties : public TImageFormatProperties
{
    Q_OBJECT
    Q_PROPERTY(
        TImageIOTypes::TIOTIFFPhotometInterpret PhotometInterpret READ PhotometInterpret WRITE SetPhotometInterpret)
    Q_PROPERTY(TImageIOTypes::TIOTIFFCompression Compression READ Compression WRITE SetCompression)
    Q_PROPERTY(TImageIOTypes::TIOJPEGColorspace JPEGColorSpace READ JPEGColorSpace WRITE SetJPEGColorSpace)
    Q_PROPERTY(int JPEGQuality READ JPEGQuality WRITE SetJPEGQuality)
    Q_PROPERTY(int DPI READ DPI WRITE SetDPI)
    Q_PROPERTY(TImageIOTypes::TTIFFColorType Colors READ Colors WRITE SetColors)
    Q_PROPERTY(bool Multipage READ Multipage WRITE SetMultipage)
    Q_PROPERTY(TImageIOTypes::TIOJPEGColorspace ColorSpace READ JPEGColorSpace WRITE SetJPEGColorSpace STORED false)
    Q_CLASSINFO("default:JPEGQuality", "80")
    Q_CLASSINFO("default:DPI", "300")
    Q_CLASSINFO("default:Multipage", "True")

public:
    explicit TTIFFileProperties(TCustomProperties* AOwner = nullptr);

    TIOTIFFPhotometInterpret PhotometInterpret() const { return FPhotometInterpret; }
    void SetPhotometInterpret(TIOTIFFPhotometInterpret Value) { FPhotometInterpret = Value; }
    TIOTIFFCompression Compression() const { return FCompression; }
    void SetCompression(TIOTIFFCompression Value) { FCompression = Value; }
    TIOJPEGColorspace JPEGColorSpace() const { return FJPEGColorSpace; }
    void SetJPEGColorSpace(TIOJPEGColorspace Value) { FJPEGColorSpace = Value; }
    // 8-bit signed, as the image library keeps it.
    int JPEGQuality() const { return FJPEGQuality; }
    void SetJPEGQuality(int Value) { FJPEGQuality = qint8(Value); }
    int DPI() const { return FDPI; }
    // Marks the DPI as the user's.
    void SetDPI(int Value);
    TTIFFColorType Colors() const { return FColors; }
    void SetColors(TTIFFColorType Value) { FColors = Value; }
    bool Multipage() const { return FMultipage; }
    // Taken only while page breaking is offered.
    void SetMultipage(bool Value);

    bool wizardShowColors() const { return FwizardShowColors; }
    void SetwizardShowColors(bool Value) { FwizardShowColors = Value; }
    // Sets the DPI without marking it as the user's.
    void InitDPI(int Value) { FDPI = Value; }
    bool IsUserDPI() const { return FUserDPI; }
    // One of the four bilevel compressions (CCITT1D to G4FAX).
    bool IsBW() const;
    // Fills the writer's parameters and converts its bitmap to match.
    void PrepareIO(TTIFFWriterParams& EnIO) const;
    // Only for TIFF and TIF targets; "TIFFJPEGColorSpace", "TIFFPhotometInterpret"
    // and "TIFFJPEGQuality" by the compression and colours; the image rule
    // for the rest.
    bool ShowWizardPage(const QString& Page, TCustomProperties* Properties) override;

private:
    TIOTIFFPhotometInterpret FPhotometInterpret = ioTIFF_RGB;
    TIOTIFFCompression FCompression = ioTIFF_LZW;
    TIOJPEGColorspace FJPEGColorSpace = ioJPEG_YCbCr;
    qint8 FJPEGQuality = 80;
    int FDPI = 300;
    TTIFFColorType FColors = tctTrueColor;
    bool FMultipage = true;
    bool FUserDPI = false;
    bool FwizardShowColors = true;
};

class TJPEGFileProperties : public TImageFormatProperties
{
    Q_OBJECT
    Q_PROPERTY(int Quality READ Quality WRITE SetQuality STORED false)
    Q_PROPERTY(int Smoothing READ Smoothing WRITE SetSmoothing STORED false)
    Q_PROPERTY(TImageIOTypes::TIOJPEGColorspace ColorSpace READ ColorSpace WRITE SetColorSpace)
    Q_PROPERTY(int DPI READ DPI WRITE SetDPI)
    Q_PROPERTY(bool QualitySet READ QualitySet WRITE SetQualitySet STORED false)
    Q_CLASSINFO("default:Quality", "80")
    Q_CLASSINFO("default:DPI", "300")

public:
    explicit TJPEGFileProperties(TCustomProperties* AOwner = nullptr);

    // 8-bit signed; writing sets QualitySet.
    int Quality() const { return FQuality; }
    void SetQuality(int Value);
    int Smoothing() const { return FSmoothing; }
    void SetSmoothing(int Value);
    TIOJPEGColorspace ColorSpace() const { return FColorSpace; }
    void SetColorSpace(TIOJPEGColorspace Value) { FColorSpace = Value; }
    int DPI() const { return FDPI; }
    void SetDPI(int Value) { FDPI = Value; }
    bool QualitySet() const { return FQualitySet; }
    void SetQualitySet(bool Value) { FQualitySet = Value; }

    bool IsUserDPI() const { return FDPI > 0; }

private:
    qint8 FQuality = 80;
    qint8 FSmoothing = 0;
    TIOJPEGColorspace FColorSpace = ioJPEG_YCbCr;
    int FDPI = 300;
    bool FQualitySet = false;
};
