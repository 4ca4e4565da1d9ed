/*
 * Holds the state behind the image options and exposes it to Qt's property system, so that values
 * can be read and written by name as well as through the accessors. Plain setters just store,
 * while those for type, variants, resize text and background colour also change related fields,
 * which makes the order of calls matter. The usual path is to fill the source list, set the type,
 * refine the options, then call InitDestination and ask for output names. Option groups are owned
 * here and handed out as raw pointers.
 */
#pragma once
// The option set of image conversion: target image format, resizing,
// cropping, canvas, colours, transparency, per-format settings, combining
// several images into one document and the page file-name template. The CAD
// converter options derive from it. Parameters of the first source are read
// when the destination is set and carried over to the TIFF and JPEG options.

#include "platform/image/image_params.h"
#include "snippetry/options/combine_properties.h"
#include "snippetry/options/custom_properties.h"
#include "snippetry/options/formats/pdf/pdf_file_properties.h"
#include "snippetry/options/image_convert_types.h"
#include "snippetry/options/paper_properties.h"
#include "snippetry/options/tiff_jpeg_properties.h"
#include "snippetry/options/watermark_properties.h"

#include <QList>
#include <QObject>
#include <QString>

#include <initializer_list>
#include <memory>

// The property list is the by-name interface: MEMBER entries go straight to a field with no side
// effects, while READ/WRITE entries go through the accessors. STORED false marks values that are
// computed from other state or are a second form of it. The "default:" class infos repeat the
// field initialisers in published form, for example 7 for J2K_Compression against a rate of 0.07,
// so both have to be changed together.
class TImageConvertProperties : public TCustomProperties
{
    Q_OBJECT
    Q_PROPERTY(TImageConvertTypes::TImageConvertType ConvertType READ ConvertType WRITE SetConvertType)
    Q_PROPERTY(QString FileNameTemplate READ FileNameTemplate WRITE SetFileNameTemplate)
    Q_PROPERTY(QString ExtractPages READ ExtractPages WRITE SetExtractPages)
    Q_PROPERTY(int CombinePages READ CombinePages WRITE SetCombinePages)
    Q_PROPERTY(QString CmdPagesPerFile READ CmdPagesPerFile WRITE SetCmdPagesPerFile)
    Q_PROPERTY(TImageConvertTypes::TImageResizeType ResizeType READ ResizeType WRITE SetResizeType)
    Q_PROPERTY(QString ResizeText READ ResizeText WRITE SetResizeText)
    Q_PROPERTY(QString CropText READ CropText WRITE SetCropText)
    Q_PROPERTY(QObject* CanvasSize READ CanvasSize)
    Q_PROPERTY(TImageConvertTypes::TImageColorsType Colors READ Colors WRITE SetColors)
    Q_PROPERTY(QObject* BWMethod READ BWMethod)
    Q_PROPERTY(int Orientation READ Orientation WRITE SetOrientation)
    Q_PROPERTY(int J2K_Compression READ J2K_Compression WRITE SetJ2K_Compression)
    Q_PROPERTY(TImageConvertTypes::TImagePXMType PXM_Type READ PXM_Type WRITE SetPXM_Type)
    Q_PROPERTY(int WebP_Quality READ WebP_Quality WRITE SetWebP_Quality)
    Q_PROPERTY(TImageConvertTypes::TIOChannelOrder RAW_ChannelOrder MEMBER FRAW_ChannelOrder)
    Q_PROPERTY(int RAW_HeaderSize MEMBER FRAW_HeaderSize)
    Q_PROPERTY(TImageConvertTypes::TIOPlanes RAW_Planes MEMBER FRAW_Planes)
    Q_PROPERTY(int RAW_RowAlign MEMBER FRAW_RowAlign)
    Q_PROPERTY(TImageConvertTypes::TIODataFormat RAW_DataFormat MEMBER FRAW_DataFormat)
    Q_PROPERTY(TImageConvertTypes::TImageWMFType WMFType READ WMFType WRITE SetWMFType)
    Q_PROPERTY(bool WMF_Packed READ WMF_Packed WRITE SetWMF_Packed)
    Q_PROPERTY(TImageConvertTypes::TPCLMode PCLMode READ PCLMode WRITE SetPCLMode)
    Q_PROPERTY(TImageConvertTypes::TIOPDFCompression PDF_ImageCompression READ PDF_ImageCompression WRITE
                   SetPDF_ImageCompression)
    Q_PROPERTY(bool TIFF_PaintAnnotations MEMBER FTIFF_PaintAnnotations)
    Q_PROPERTY(TImageConvertTypes::TTiffImageOrientation TIFF_PageOrientation MEMBER FTIFF_PageOrientation)
    Q_PROPERTY(bool KeepOriginalExtension READ KeepOriginalExtension WRITE SetKeepOriginalExtension)
    Q_PROPERTY(QString CmdExtension READ CmdExtension WRITE SetCmdExtension)
    Q_PROPERTY(
        TImageConvertTypes::TTransparencyMethod TransparencyMethod READ TransparencyMethod WRITE SetTransparencyMethod)
    Q_PROPERTY(TImageConvertTypes::TSourceTransparency SourceFileTransparency MEMBER FSourceFileTransparency)
    Q_PROPERTY(int TransparencyBkgnd READ TransparencyBkgnd WRITE SetTransparencyBkgnd)
    Q_PROPERTY(QString CmdTransparencyBkgnd READ CmdTransparencyBkgnd WRITE SetCmdTransparencyBkgnd STORED false)
    Q_PROPERTY(QObject* JPEG READ JPEG)
    Q_PROPERTY(QObject* TIFF READ TIFF)
    Q_PROPERTY(QObject* PDF READ PDF)
    Q_PROPERTY(QObject* Paper READ Paper)
    Q_PROPERTY(QObject* Watermark READ Watermark)
    Q_PROPERTY(QObject* Combine READ Combine)
    Q_PROPERTY(QObject* PNG READ PNG)
    Q_PROPERTY(QObject* Image READ Image STORED false)
    Q_PROPERTY(QObject* OCR READ OCR)
    Q_PROPERTY(bool wizardShowFile READ wizardShowFile STORED false)
    Q_PROPERTY(bool wizardShowCombine READ wizardShowCombine STORED false)
    Q_PROPERTY(bool wizardShowIcoCombine READ wizardShowIcoCombine STORED false)
    Q_PROPERTY(bool wizardShowFolder READ wizardShowFolder STORED false)
    Q_PROPERTY(bool wizardShowNamePart READ wizardShowNamePart STORED false)
    Q_PROPERTY(bool wizardShowNameWords READ wizardShowNameWords STORED false)
    Q_PROPERTY(bool wizardShowOneFilePages READ wizardShowOneFilePages STORED false)
    Q_PROPERTY(bool wizardShowKodakPhotoCD READ wizardShowKodakPhotoCD STORED false)
    Q_PROPERTY(bool wizardShowTiffAnnotation READ wizardShowTiffAnnotation STORED false)
    Q_PROPERTY(bool wizardShowResize READ wizardShowResize STORED false)
    Q_PROPERTY(bool wizardShowMultiResize READ wizardShowMultiResize STORED false)
    Q_PROPERTY(bool wizardShowColors READ wizardShowColors STORED false)
    Q_PROPERTY(bool wizardShowBW READ wizardShowBW STORED false)
    Q_PROPERTY(bool wizardShowTransparency READ wizardShowTransparency STORED false)
    Q_PROPERTY(bool wizardShowRemoveTransparency READ wizardShowRemoveTransparency STORED false)
    Q_CLASSINFO("default:FileNameTemplate", "[Name].page##.tif")
    Q_CLASSINFO("default:CombinePages", "1")
    Q_CLASSINFO("default:Colors", "ictTrueColor")
    Q_CLASSINFO("default:Orientation", "1")
    Q_CLASSINFO("default:J2K_Compression", "7")
    Q_CLASSINFO("default:PXM_Type", "iptPPM")
    Q_CLASSINFO("default:WebP_Quality", "80")
    Q_CLASSINFO("default:RAW_RowAlign", "8")
    Q_CLASSINFO("default:WMFType", "iwtEMF")
    Q_CLASSINFO("default:PCLMode", "pclGrayscale")
    Q_CLASSINFO("default:PDF_ImageCompression", "ioPDF_LZW")

public:
    // Relies on itcadWWMF being the last enumerator. A type added after it would not be counted,
    // and its extension lookup would throw.
    static constexpr int ConvertTypeCount = itcadWWMF + 1;

    // The object starts as itBMP without passing through SetConvertType, so the adjustments made
    // there have not been applied yet.
    explicit TImageConvertProperties(TPropertiesCreateMode Mode = pcmCreate);
    ~TImageConvertProperties() override;

    // The default extension of a type (empty for itPrint and itWebOptimize).
    static QString ConvertTypeExt(TImageConvertType Value);
    // Process-wide: the CAD module writes "eps" for itPS.
    static void SetConvertTypeExt(TImageConvertType Type, const QString& Ext);
    // The extension list of image sources ("bmp;jpg;...").
    static QString SourceFilter();

    // --- published options
    TImageConvertType ConvertType() const { return FConvertType; }
    // Set this after the sources and before the finer options: it can rewrite the template's
    // extension, drop combining, reset the transparency method and, for itPrint, switch off
    // opening the destination.
    void SetConvertType(TImageConvertType Value);
    const QString& FileNameTemplate() const { return FFileNameTemplate; }
    // Stored as given. A blank value is accepted and replaced by the standard template when a name
    // is built; a later SetConvertType rewrites the extension part.
    void SetFileNameTemplate(const QString& Value) { FFileNameTemplate = Value; }
    const QString& ExtractPages() const { return FExtractPages; }
    // Kept as text; no parsing or checking takes place here.
    void SetExtractPages(const QString& Value) { FExtractPages = Value; }
    int CombinePages() const { return FCombinePages; }
    void SetCombinePages(int Value) { FCombinePages = Value; }
    // "XxY" of the pages-per-file pair.
    QString CmdPagesPerFile() const;
    // Accepts a lone number as well as a pair; the separator is a lower-case "x".
    void SetCmdPagesPerFile(const QString& Value);
    TImageResizeType ResizeType() const { return FResizeType; }
    // Also marks the type as chosen explicitly.
    void SetResizeType(TImageResizeType Value);
    // "W x H" of the resize target; empty for (0, 0). Writing takes pixels
    // or, with "i", "," or ".", inches at 96 dpi.
    QString ResizeText() const;
    // Also turns a positive width into a thumbnail resize, unless SetResizeType was called before.
    // An empty text sets both sides to 0 but leaves the resize type as it is.
    void SetResizeText(const QString& Value);
    // Always empty; writing takes "left-top-right-bottom".
    QString CropText() const { return {}; }
    // Missing or unreadable parts become 0, so "5" crops the left side only. As CropText reads
    // back empty, use CropLeft and its siblings to get the values.
    void SetCropText(const QString& Value);
    // Exists from construction on, unlike BWMethod and PNG.
    TCanvasSize* CanvasSize() const { return FCanvasSize.get(); }
    TImageColorsType Colors() const { return FColors; }
    void SetColors(TImageColorsType Value) { FColors = Value; }
    // Made on first use.
    TImageBWMethod* BWMethod() const;
    // 8-bit: -1 is kept as 255.
    int Orientation() const { return FOrientation; }
    // The cast wraps modulo 256, so the value read back can differ from the one written: 256
    // returns as 0.
    void SetOrientation(int Value) { FOrientation = quint8(Value); }
    // Percent; kept as a rate.
    int J2K_Compression() const;
    // Dividing by 100.0 keeps the fraction; an integer division would turn every percentage below
    // 100 into 0.
    void SetJ2K_Compression(int Value) { FJ2KRate = Value / 100.0; }
    double J2KRate() const { return FJ2KRate; }
    TImagePXMType PXM_Type() const { return FPXM_Type; }
    // Affects the extension at once if the type is itPXM; otherwise the choice waits until
    // SetConvertType selects that type.
    void SetPXM_Type(TImagePXMType Value);
    int WebP_Quality() const { return FWebP_Quality; }
    void SetWebP_Quality(int Value) { FWebP_Quality = Value; }
    TImageWMFType WMFType() const { return FWMFType; }
    // May be called before or after choosing itWMF, because both setters apply the extension
    // rules. Choosing itcadWWMF afterwards overwrites the variant.
    void SetWMFType(TImageWMFType Value);
    bool WMF_Packed() const { return FWMF_Packed; }
    // Switches between the plain and the "z" form of the extension, in either direction, since the
    // rules rebuild it from the variant.
    void SetWMF_Packed(bool Value);
    TPCLMode PCLMode() const { return FPCLMode; }
    void SetPCLMode(TPCLMode Value) { FPCLMode = Value; }
    TIOPDFCompression PDF_ImageCompression() const { return FPDF_ImageCompression; }
    void SetPDF_ImageCompression(TIOPDFCompression Value) { FPDF_ImageCompression = Value; }
    bool KeepOriginalExtension() const { return FKeepOriginalExtension; }
    void SetKeepOriginalExtension(bool Value) { FKeepOriginalExtension = Value; }
    const QString& CmdExtension() const { return FCmdExtension; }
    void SetCmdExtension(const QString& Value) { FCmdExtension = Value; }
    TTransparencyMethod TransparencyMethod() const { return FTransparencyMethod; }
    // Call this after SetConvertType and SetTransparencyBkgnd, since both can overwrite the
    // method.
    void SetTransparencyMethod(TTransparencyMethod Value) { FTransparencyMethod = Value; }
    TColor TransparencyBkgnd() const { return FTransparencyBkgnd; }
    // Also chooses tpmNoTransparency.
    void SetTransparencyBkgnd(TColor Value);
    // A colour name, else "#RRGGBB".
    QString CmdTransparencyBkgnd() const;
    // Blanks around the name are ignored. It goes through SetTransparencyBkgnd, so the method
    // changes too.
    void SetCmdTransparencyBkgnd(const QString& Value);

    // --- owned option groups
    TJPEGFileProperties* JPEG() const { return FJPEG.get(); }
    TTIFFileProperties* TIFF() const { return FTIFF.get(); }
    TPDFFileProperties* PDF() const { return FPDF.get(); }
    TPaperProperties* Paper() const { return FPaper.get(); }
    TWatermarkProperties* Watermark() const { return FWatermark.get(); }
    TCombineProperties* Combine() const { return FCombine.get(); }
    // Made on first use.
    TPngProperties* PNG() const;
    // The PNG options for itPNG, else null.
    QObject* Image() const;
    TOCRProperties* OCR() const { return FOCR.get(); }

    // --- not published
    int CropLeft() const { return FCrop.Left; }
    int CropTop() const { return FCrop.Top; }
    int CropRight() const { return FCrop.Right; }
    int CropBottom() const { return FCrop.Bottom; }
    int ResizeWidth() const { return FResizeWidth; }
    int ResizeHeight() const { return FResizeHeight; }
    // Stores the pair and nothing else: unlike SetResizeText, it does not select a resize type, so
    // irtNone can stay in force with a size set.
    void SetResizeSize(int Width, int Height);
    int PagesPerFileX() const { return FPagesPerFileX; }
    int PagesPerFileY() const { return FPagesPerFileY; }
    // Transparent colours for tpmColors; made on first use.
    QList<TColor>& TransparencyColors();
    // Parameters of the first source, read by InitDestination.
    TSourceImageParams& Params() { return FParams; }

    // --- wizard answers
    bool wizardShowFile() const;
    bool wizardShowCombine() const;
    bool wizardShowIcoCombine() const;
    bool wizardShowFolder() const;
    bool wizardShowNamePart() const;
    bool wizardShowNameWords() const;
    bool wizardShowOneFilePages() const;
    bool wizardShowKodakPhotoCD() const;
    bool wizardShowTiffAnnotation() const;
    bool wizardShowResize() const;
    bool wizardShowMultiResize() const;
    bool wizardShowColors() const;
    bool wizardShowBW() const;
    bool wizardShowTransparency() const;
    bool wizardShowRemoveTransparency() const;

    // --- operations
    // Name of one page or tile of FileName after FileNameTemplate.
    QString GetNameByTemplate(const QString& FileName, int Page, int Pages, int X, int Y) const;
    // "." + DefaultExt, or the source's own JPEG/TIFF extension when kept.
    QString GetFileExtension(const QString& FileName) const;
    // Size of the first source less the crop margins.
    TPoint RealImageSize() const;
    // Carries the first source's parameters over to the TIFF and JPEG options.
    void LoadFromParams();
    // The TIFF options carry a DPI of the user's.
    bool IsTransformed() const;

    // --- overrides
    void CmdSetDestination(const QString& Value, QString& CmdConvertType) override;
    // Keeps Combine() in step with the flag. Calling the base version directly, as is done for
    // itPPTX, sets the flag without choosing a grouping.
    void SetCombineFiles(bool Value) override;
    // Returns false as soon as the base class does, before the first source is read. With no
    // sources it succeeds and leaves Params() unchanged.
    bool InitDestination() override;
    bool ShowWizardPage(const QString& Page) override;
    bool GetwizardShowThreads() override;
    // True for itPDF whatever the base class answers.
    bool DelayDeleteFiles() override;

protected:
    // True if the current type is in the list; an empty list gives false.
    bool IsType(std::initializer_list<TImageConvertType> Types) const;
    bool SourceExtensionExists(const QString& Extensions) const;
    // The WMF and PXM extension rules.
    void ApplyExtensionRules();

    // SetConvertType does not store itcadWWMF here; it is turned into itWMF first.
    TImageConvertType FConvertType = itBMP;
    TImageResizeType FResizeType = irtNone;
    // Tells a type picked by the caller from one that SetResizeText derived. SetResizeType sets
    // it, even when the value passed is irtNone.
    bool FResizeTypeSet = false;
    // In pixels, also when the text was given in inches. Zero for both sides stands for no size.
    int FResizeWidth = 0;
    int FResizeHeight = 0;
    TImageColorsType FColors = ictTrueColor;
    TColor FTransparencyBkgnd = 0;
    // Changed from three places: its own setter, the background colour setter and SetConvertType
    // for certain formats. The last call wins.
    TTransparencyMethod FTransparencyMethod = tpmSourceFile;
    quint8 FOrientation = 1;

private:
    // Repeated as the fallback in GetNameByTemplate and in the class info above, so a change has
    // to be made in all three.
    QString FFileNameTemplate = QStringLiteral("[Name].page##.tif");
    QString FExtractPages;
    int FCombinePages = 1;
    // With the second value at 0 the pair prints as "1x0", and reading that text back gives the
    // same pair.
    int FPagesPerFileX = 1;
    int FPagesPerFileY = 0;
    // Four margins rather than corner coordinates: Right and Bottom count inwards from their own
    // edges. Zeroed at the start, so nothing is cropped.
    TRect FCrop{};
    // A fraction of 1, the published percentage divided by 100.
    double FJ2KRate = 0.07;
    TImagePXMType FPXM_Type = iptPPM;
    int FWebP_Quality = 80;
    TIOChannelOrder FRAW_ChannelOrder = coRGB;
    int FRAW_HeaderSize = 0;
    TIOPlanes FRAW_Planes = plInterleaved;
    int FRAW_RowAlign = 8;
    TIODataFormat FRAW_DataFormat = dfBinary;
    // With this default, choosing itWMF yields the extension "emf" until the WMF variant is
    // selected.
    TImageWMFType FWMFType = iwtEMF;
    bool FWMF_Packed = false;
    TPCLMode FPCLMode = TImageConvertTypes::pclGrayscale;
    TIOPDFCompression FPDF_ImageCompression = ioPDF_LZW;
    bool FTIFF_PaintAnnotations = false;
    TTiffImageOrientation FTIFF_PageOrientation = tioNone;
    bool FKeepOriginalExtension = false;
    QString FCmdExtension;
    TSourceTransparency FSourceFileTransparency = stpAlpha;
    std::unique_ptr<QList<TColor>> FTransparencyColors;
    // Describes the first source only, even when many are converted.
    TSourceImageParams FParams;

    // Members are built in declaration order, so the plain options above already have their values
    // when the groups below, most of which receive this, are constructed. Keep new groups after
    // those fields. The accessors return borrowed pointers that callers must not delete.
    std::unique_ptr<TCanvasSize> FCanvasSize;
    // Mutable so that the const getter can create it on demand; null until then, so go through
    // BWMethod() instead of reading the field.
    mutable std::unique_ptr<TImageBWMethod> FBWMethod;
    std::unique_ptr<TJPEGFileProperties> FJPEG;
    std::unique_ptr<TTIFFileProperties> FTIFF;
    std::unique_ptr<TPDFFileProperties> FPDF;
    std::unique_ptr<TPaperProperties> FPaper;
    std::unique_ptr<TWatermarkProperties> FWatermark;
    // The grouping has to agree with the base class's combine flag; change it through
    // SetCombineFiles where both matter.
    std::unique_ptr<TCombineProperties> FCombine;
    // Created by PNG(), or by Image() while the type is itPNG. Once made it is kept when the type
    // changes, so its settings survive a switch to another format and back.
    mutable std::unique_ptr<TPngProperties> FPNG;
    std::unique_ptr<TOCRProperties> FOCR;
};
