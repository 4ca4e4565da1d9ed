/*
 * Declares the enumerations shared by the image options and a few QObject groups that store option
 * values. The enumerations sit in one gadget class, which gives them names in Qt's meta-object
 * system; aliases and "using enum" then make most of them usable without the class prefix. The
 * groups expose their fields as properties, mostly through MEMBER, which writes the field directly
 * with no range check. A field whose initial value is not zero or the first enumerator repeats it
 * as text in a "default:" class info, and the two have to agree.
 */
#pragma once
// Enumerations of the image converter options and their small companion
// groups: black-and-white reduction, PNG output, canvas resizing and the OCR
// mode. The image library's own enumerations (PDF image compression, RAW
// layout, PNG filter) are mirrored here under their library names.

#include "platform/core/graphics_types.h"
#include "snippetry/options/custom_format_properties.h"

#include <QObject>
#include <QString>

// Serves only as a scope for the enumerations and has no data. Most enumerators are also brought
// into the global scope further down, so a new one needs a name that is unique there as well; the
// prefixes keep them apart.
class TImageConvertTypes
{
    // Gives the class a meta-object without making it a QObject. Q_ENUM needs this.
    Q_GADGET

public:
    enum TImageConvertType
    {
        // Values count up from 0 in the order written: itBMP is 0, itimPCD 23, itcadDXF 43 and
        // itcadWWMF 49. Inserting a type in the middle shifts all later numbers, which matters
        // wherever a number rather than a name is kept.
        itBMP,
        itJPG,
        itJPG2000,
        itICO,
        itTIF,
        itGIF,
        itPNG,
        itPCX,
        itWBMP,
        itPXM,
        itTGA,
        itRAW,
        itPPTX,
        itWebP,
        itWMF,
        itSVG,
        itEPS,
        itPrint,
        itTXT,
        itPDF,
        itPS,
        itXPS,
        itWebOptimize,
        itimPCD,
        itimAVS,
        itimCIN,
        itimDOT,
        itimDPX,
        itimFITS,
        itimHDF,
        itimMIFF,
        itimMTV,
        itimPALM,
        itimPCL,
        itimPICT,
        itimSGI,
        itimSUN,
        // A separate value from itSVG: this one is 37, the other 15. Code that handles SVG output
        // has to choose between them deliberately.
        itimSVG,
        itimVICAR,
        itimVIFF,
        itimXBM,
        itimXCF,
        itimXPM,
        itcadDXF,
        itcadDWG,
        itcadHPGL,
        itcadCGM,
        itcadSWF,
        itcadPLT,
        itcadWWMF
    };
    // Registers the enumerator names, so that values can be turned into text and back through
    // QMetaEnum. It has to come after the enumeration it names.
    Q_ENUM(TImageConvertType)
    enum TImageResizeType
    {
        // As the first enumerator this is 0, so a value-initialised variable means no resizing.
        irtNone,
        irtStretch,
        irtThumbnail,
        irtFit
    };
    Q_ENUM(TImageResizeType)
    enum TImageColorsType
    {
        ictSource,
        ictBW,
        ictGrayscale,
        ict16,
        ict256,
        ict64K,
        ictTrueColor,
        ict32bit
    };
    Q_ENUM(TImageColorsType)
    enum TTiffImageOrientation
    {
        tioNone,
        tioPortrait,
        tioLandscape,
        tioFirstPage
    };
    Q_ENUM(TTiffImageOrientation)
    enum TImagePXMType
    {
        iptPBM,
        iptPGM,
        iptPPM
    };
    Q_ENUM(TImagePXMType)
    enum TImageWMFType
    {
        iwtWMF,
        iwtEMF
    };
    Q_ENUM(TImageWMFType)
    enum TPCLMode
    {
        pclMonochrome,
        pclGrayscale,
        pclColor
    };
    Q_ENUM(TPCLMode)
    enum TTransparencyMethod
    {
        tpmSourceFile,
        tpmNoTransparency,
        tpmColors
    };
    Q_ENUM(TTransparencyMethod)
    enum TSourceTransparency
    {
        stpAlpha,
        stpTopLeft,
        stpBottomLeft,
        stpTopRight,
        stpBottomRight
    };
    Q_ENUM(TSourceTransparency)
    enum TBWAlgorithm
    {
        bwFloydSteinberg,
        // The initial choice of TImageBWMethod, with the value 1; a zeroed variable would mean
        // bwFloydSteinberg instead.
        bwOrdered,
        bwThreshold
    };
    Q_ENUM(TBWAlgorithm)
    enum TCanvasFill
    {
        cfContentAware,
        // TCanvasSize starts with this one and not with the first enumerator, which is why it
        // needs a "default:" entry.
        cfColor,
        cfTransparent
    };
    Q_ENUM(TCanvasFill)
    enum TCanvasImageAlign
    {
        // Ordered row by row, so the value is row * 3 + column, both from 0: ciaCenter is 1 * 3 +
        // 1 = 4 and ciaBottomLeft is 2 * 3 + 0 = 6. Keep this order if code relies on that
        // arithmetic.
        ciaTopLeft,
        ciaTopCenter,
        ciaTopRight,
        ciaMiddleLeft,
        ciaCenter,
        ciaMiddleRight,
        ciaBottomLeft,
        ciaBottomCenter,
        ciaBottomRight
    };
    Q_ENUM(TCanvasImageAlign)
    enum TCanvasResizeMethod
    {
        crmAbsolute,
        crmRelative
    };
    Q_ENUM(TCanvasResizeMethod)
    // The image library's.
    enum TIOPDFCompression
    {
        ioPDF_UNCOMPRESSED,
        ioPDF_RLE,
        ioPDF_G4FAX,
        ioPDF_G3FAX2D,
        ioPDF_JPEG,
        ioPDF_LZW
    };
    Q_ENUM(TIOPDFCompression)
    enum TIOChannelOrder
    {
        coRGB,
        coBGR
    };
    Q_ENUM(TIOChannelOrder)
    enum TIOPlanes
    {
        plInterleaved,
        plPlanar
    };
    Q_ENUM(TIOPlanes)
    enum TIODataFormat
    {
        dfBinary,
        dfTextDecimal,
        dfTextHex
    };
    Q_ENUM(TIODataFormat)
    enum TIOPNGFilter
    {
        ioPNG_FILTER_NONE,
        ioPNG_FILTER_SUB,
        ioPNG_FILTER_PAETH,
        ioPNG_FILTER_UP,
        ioPNG_FILTER_AVG,
        ioPNG_FILTER_ALL
    };
    Q_ENUM(TIOPNGFilter)
    enum TOCRMode
    {
        ocrFast,
        ocrAccurate
    };
    Q_ENUM(TOCRMode)
};

using TImageConvertType = TImageConvertTypes::TImageConvertType;
using TImageResizeType = TImageConvertTypes::TImageResizeType;
using TImageColorsType = TImageConvertTypes::TImageColorsType;
using TTiffImageOrientation = TImageConvertTypes::TTiffImageOrientation;
using TImagePXMType = TImageConvertTypes::TImagePXMType;
using TImageWMFType = TImageConvertTypes::TImageWMFType;
using TPCLMode = TImageConvertTypes::TPCLMode;
using TTransparencyMethod = TImageConvertTypes::TTransparencyMethod;
using TSourceTransparency = TImageConvertTypes::TSourceTransparency;
using TBWAlgorithm = TImageConvertTypes::TBWAlgorithm;
using TCanvasFill = TImageConvertTypes::TCanvasFill;
using TCanvasImageAlign = TImageConvertTypes::TCanvasImageAlign;
using TCanvasResizeMethod = TImageConvertTypes::TCanvasResizeMethod;
using TIOPDFCompression = TImageConvertTypes::TIOPDFCompression;
using TIOChannelOrder = TImageConvertTypes::TIOChannelOrder;
using TIOPlanes = TImageConvertTypes::TIOPlanes;
using TIODataFormat = TImageConvertTypes::TIODataFormat;
using TIOPNGFilter = TImageConvertTypes::TIOPNGFilter;
using TOCRMode = TImageConvertTypes::TOCRMode;
using enum TImageConvertTypes::TImageConvertType;
using enum TImageConvertTypes::TImageResizeType;
using enum TImageConvertTypes::TImageColorsType;
using enum TImageConvertTypes::TTiffImageOrientation;
using enum TImageConvertTypes::TImagePXMType;
using enum TImageConvertTypes::TImageWMFType;
using enum TImageConvertTypes::TTransparencyMethod;
using enum TImageConvertTypes::TSourceTransparency;
using enum TImageConvertTypes::TBWAlgorithm;
using enum TImageConvertTypes::TCanvasFill;
using enum TImageConvertTypes::TCanvasImageAlign;
using enum TImageConvertTypes::TCanvasResizeMethod;
using enum TImageConvertTypes::TIOPDFCompression;
using enum TImageConvertTypes::TIOChannelOrder;
using enum TImageConvertTypes::TIOPlanes;
using enum TImageConvertTypes::TIODataFormat;
using enum TImageConvertTypes::TIOPNGFilter;
using enum TImageConvertTypes::TOCRMode;
// TPCLMode's members stay qualified: the spreadsheet PCL group has its own.

class TImageBWMethod : public QObject
{
    Q_OBJECT
    Q_PROPERTY(TImageConvertTypes::TBWAlgorithm Algorithm MEMBER Algorithm)
    Q_PROPERTY(int Threshold MEMBER Threshold)
    Q_CLASSINFO("default:Algorithm", "bwOrdered")
    Q_CLASSINFO("default:Threshold", "-2")

public:
    using QObject::QObject;

    TBWAlgorithm Algorithm = bwOrdered;
    // Negative values are accepted, as the property writes the field unchecked. The same -2 stands
    // as text in the class info above.
    int Threshold = -2;
};

// Compression is the one property here with a setter, because its range is enforced; the others
// take any value of their type.
class TPngProperties : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int Compression READ Compression WRITE SetCompression)
    Q_PROPERTY(TImageConvertTypes::TIOPNGFilter Filter MEMBER Filter)
    Q_PROPERTY(bool Interlaced MEMBER Interlaced)
    Q_PROPERTY(int DPI MEMBER DPI)
    Q_CLASSINFO("default:Compression", "5")

public:
    using QObject::QObject;

    int Compression() const { return FCompression; }
    // Kept within 0..9.
    void SetCompression(int Value);

    // This field and the next two start at zero values and so have no "default:" entry; giving one
    // another start value calls for adding it.
    TIOPNGFilter Filter = ioPNG_FILTER_NONE;
    bool Interlaced = false;
    int DPI = 0;

private:
    // The initial 5 bypasses the setter, so it has to lie within 0..9 by itself and match the
    // class info.
    int FCompression = 5;
};

// Holds an absolute size in Width and Height and a relative one in a rectangle, side by side.
// ResizeMethod names the one that is meant; setting either size changes neither the method nor the
// other size.
class TCanvasSize : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool Enabled MEMBER Enabled)
    Q_PROPERTY(int Width MEMBER Width)
    Q_PROPERTY(int Height MEMBER Height)
    Q_PROPERTY(TImageConvertTypes::TCanvasFill Fill MEMBER Fill)
    Q_PROPERTY(int FillColor MEMBER FillColor)
    Q_PROPERTY(TImageConvertTypes::TCanvasImageAlign ImageAlign MEMBER ImageAlign)
    Q_PROPERTY(TImageConvertTypes::TCanvasResizeMethod ResizeMethod MEMBER ResizeMethod)
    Q_PROPERTY(QString RelativeSizeCmd READ RelativeSizeCmd WRITE SetRelativeSizeCmd)
    Q_CLASSINFO("default:Fill", "cfColor")
    Q_CLASSINFO("default:FillColor", "16777215")
    Q_CLASSINFO("default:ImageAlign", "ciaCenter")

public:
    using QObject::QObject;

    // The relative size as "[left,top,right,bottom]".
    QString RelativeSizeCmd() const;
    // Parses straight into the stored rectangle, the same one that RelativeSizeCmd writes out.
    void SetRelativeSizeCmd(const QString& Value);
    // The reference is to the member itself: it follows later changes and must not outlive the
    // object.
    const TRect& RelativeSize() const { return FRelativeSize; }

    // Switching this off leaves the other fields as they are, so the settings are back when it is
    // switched on again.
    bool Enabled = false;
    int Width = 0;
    int Height = 0;
    TCanvasFill Fill = cfColor;
    // White: 255 * 65536 + 255 * 256 + 255 = 16777215, the number in the class info. The property
    // exposes the colour as a plain int.
    TColor FillColor = RGBToColor(255, 255, 255);
    TCanvasImageAlign ImageAlign = ciaCenter;
    TCanvasResizeMethod ResizeMethod = crmAbsolute;

private:
    // Has no property of its own; the meta-object system reaches it only as text through
    // RelativeSizeCmd.
    TRect FRelativeSize{};
};

// Persisted with the option set; no operation reads it.
class TOCRProperties : public TCustomFormatProperties
{
    Q_OBJECT
    Q_PROPERTY(TImageConvertTypes::TOCRMode Mode MEMBER Mode)

public:
    using TCustomFormatProperties::TCustomFormatProperties;

    TOCRMode Mode = ocrFast;
};
