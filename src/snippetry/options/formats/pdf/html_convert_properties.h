/*
 * Declares the state behind the HTML converter's options and exposes it through Qt properties, so
 * that it can be read and written by name. Inline setters store a value or change one flag; those
 * defined outside the class may also convert the value or adjust other options, so the order of
 * writes matters. Convert type, engine and combine switch each recompute the combine control, and
 * a header or footer file forces the engine. Several properties marked STORED false are views onto
 * other stored options, such as single flags of LoadOptions, or answers worked out for the wizard.
 */
#pragma once
// The option set of the HTML converter product: web pages and HTML files to
// documents, images, text and print. It owns one of each nested option group
// (Paper, PDF, TIFF, JPEG, Image, Picture, Watermark, Doc, Title, TOC),
// holds the HTML-specific options and answers the wizard's page questions
// through read-only Booleans that the scheme's conditions name.

#include "platform/core/graphics_types.h"
#include "snippetry/options/custom_properties.h"
#include "snippetry/options/doc_file_properties.h"
#include "snippetry/options/formats/pdf/pdf_content_properties.h"
#include "snippetry/options/formats/pdf/pdf_file_properties.h"
#include "snippetry/options/page_title.h"
#include "snippetry/options/paper_properties.h"
#include "snippetry/options/picture_properties.h"
#include "snippetry/options/tiff_jpeg_properties.h"
#include "snippetry/options/watermark_properties.h"

#include <QFlags>
#include <QObject>
#include <QString>

#include <memory>

// Table of contents of combined PDF output.
class TPDFTOCProperties : public QObject
{
    Q_OBJECT
    Q_PROPERTY(TPDFContentTypes::TLineStyle LineStyle READ LineStyle WRITE SetLineStyle)
    Q_PROPERTY(int LineColor READ LineColor WRITE SetLineColor)
    Q_PROPERTY(QObject* Font READ Font)
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    Q_CLASSINFO("default:LineStyle", "lsDot")

public:
    // "Calibri", 11 points, black, underlined; silver dotted leaders.
    explicit TPDFTOCProperties(QObject* Parent = nullptr);
    ~TPDFTOCProperties() override;

    TLineStyle LineStyle() const { return FLineStyle; }
    void SetLineStyle(TLineStyle Value) { FLineStyle = Value; }
    TColor LineColor() const { return FLineColor; }
    void SetLineColor(TColor Value) { FLineColor = Value; }
    // The object keeps ownership, and the pointer is valid as long as the object lives. There is
    // no setter, so the font is changed through the returned object.
    TPlatformFont* Font() const { return FFont.get(); }
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value) { FVisible = Value; }

private:
    // Matches the "default:LineStyle" class info above; the two have to change together.
    TLineStyle FLineStyle = lsDot;
    TColor FLineColor = DefaultTOCLineColor;
    // Made in the constructor, so Font() does not return null.
    std::unique_ptr<TPlatformFont> FFont;
    // Off at first and independent of THTMLConvertProperties::IsShowTOC, which looks at the
    // combine switch and the PDF type and not at this field.
    bool FVisible = false;
};

// The "default:" class infos state the same values as the member initialisers at the end of the
// class, for example 10000 for Timeout and 600 for PDFImageDPI; a change to one needs the same
// change to the other. The nested groups have READ only, so a group is altered through its own
// members and is not replaced.
class THTMLConvertProperties : public TCustomProperties
{
    Q_OBJECT
    Q_PROPERTY(QObject* Paper READ Paper)
    Q_PROPERTY(bool DisableINet READ DisableINet WRITE SetDisableINet)
    Q_PROPERTY(QString RenderItemsStr READ RenderItemsStr WRITE SetRenderItemsStr)
    Q_PROPERTY(int ConvertMethod READ ConvertMethod WRITE SetConvertMethod)
    Q_PROPERTY(THTMViewOptions ViewOptions READ ViewOptions WRITE SetViewOptions)
    Q_PROPERTY(QObject* PDF READ PDF)
    Q_PROPERTY(QObject* TIFF READ TIFF)
    Q_PROPERTY(QObject* JPEG READ JPEG)
    Q_PROPERTY(QObject* Image READ Image)
    Q_PROPERTY(QObject* Picture READ Picture)
    Q_PROPERTY(THTMTextCodepage TextCodePage READ TextCodePage WRITE SetTextCodePage)
    Q_PROPERTY(bool TextJustify READ TextJustify WRITE SetTextJustify)
    Q_PROPERTY(THTMXLSMethod XLSConvertMethod READ XLSConvertMethod WRITE SetXLSConvertMethod)
    Q_PROPERTY(QString SiteUser READ SiteUser WRITE SetSiteUser)
    Q_PROPERTY(QString SitePass READ SitePass WRITE SetSitePass)
    Q_PROPERTY(bool UseOO READ UseOO WRITE SetUseOO)
    Q_PROPERTY(QString Code READ Code WRITE SetCode)
    Q_PROPERTY(int Timeout READ Timeout WRITE SetTimeout)
    Q_PROPERTY(TgtOutputImageFormat OutputImageFormat READ OutputImageFormat WRITE SetOutputImageFormat)
    Q_PROPERTY(int DPIX READ DPIX WRITE SetDPIX)
    Q_PROPERTY(int DPIY READ DPIY WRITE SetDPIY)
    Q_PROPERTY(TPixelFormat BMP_PixelFormat READ BMP_PixelFormat WRITE SetBMP_PixelFormat)
    Q_PROPERTY(TgtRTFEncodingType DocumentEncodingType READ DocumentEncodingType WRITE SetDocumentEncodingType)
    Q_PROPERTY(QString BackgroundColor READ BackgroundColor WRITE SetBackgroundColor STORED false)
    Q_PROPERTY(bool InternalPrinter READ InternalPrinter WRITE SetInternalPrinter)
    Q_PROPERTY(bool PrintHeader READ PrintHeader WRITE SetPrintHeader)
    Q_PROPERTY(QString PageHeader READ PageHeader WRITE SetPageHeader)
    Q_PROPERTY(QString PageFooter READ PageFooter WRITE SetPageFooter)
    Q_PROPERTY(THeaderFooterPrintMode HeaderFooterPrintMode READ HeaderFooterPrintMode WRITE SetHeaderFooterPrintMode)
    Q_PROPERTY(int HF_FontSize READ HF_FontSize WRITE SetHF_FontSize)
    Q_PROPERTY(QString HF_FontName READ HF_FontName WRITE SetHF_FontName)
    Q_PROPERTY(QString DefFontName READ DefFontName WRITE SetDefFontName)
    Q_PROPERTY(QString HeaderFileName READ HeaderFileName WRITE SetHeaderFileName)
    Q_PROPERTY(QString FooterFileName READ FooterFileName WRITE SetFooterFileName)
    Q_PROPERTY(QObject* Doc READ Doc)
    Q_PROPERTY(QString PrinterName READ PrinterName WRITE SetPrinterName STORED false)
    Q_PROPERTY(QString PrinterTray READ PrinterTray WRITE SetPrinterTray STORED false)
    Q_PROPERTY(QString BackgroundImage READ BackgroundImage WRITE SetBackgroundImage STORED false)
    Q_PROPERTY(bool CmdBackgroundOff READ CmdBackgroundOff WRITE SetCmdBackgroundOff STORED false)
    Q_PROPERTY(bool CmdPDFEnlargeImage READ CmdPDFEnlargeImage WRITE SetCmdPDFEnlargeImage STORED false)
    Q_PROPERTY(bool CmdGoogleEmoji READ CmdGoogleEmoji WRITE SetCmdGoogleEmoji STORED false)
    Q_PROPERTY(bool CmdFitImages READ CmdFitImages WRITE SetCmdFitImages STORED false)
    Q_PROPERTY(QString URL READ URL WRITE SetURL)
    Q_PROPERTY(THTMLConvertType ConvertType READ ConvertType WRITE SetConvertType)
    Q_PROPERTY(THTMEngine Engine READ Engine WRITE SetEngine)
    Q_PROPERTY(TPDFEngine PDFEngine READ PDFEngine WRITE SetPDFEngine)
    Q_PROPERTY(QObject* Watermark READ Watermark)
    Q_PROPERTY(QString OptionFile READ OptionFile WRITE SetOptionFile)
    Q_PROPERTY(bool Bookmarks READ Bookmarks WRITE SetBookmarks)
    Q_PROPERTY(QObject* Title READ Title)
    Q_PROPERTY(bool IsSelectCombi READ IsSelectCombi STORED false)
    Q_PROPERTY(bool IsSelectFile READ IsSelectFile STORED false)
    Q_PROPERTY(bool IsSelectTIFFile READ IsSelectTIFFile STORED false)
    Q_PROPERTY(bool IsSelectFolder READ IsSelectFolder STORED false)
    Q_PROPERTY(bool IsShowRender READ IsShowRender STORED false)
    Q_PROPERTY(bool IsShowImageFormat READ IsShowImageFormat STORED false)
    Q_PROPERTY(bool IsShowJPEGQuality READ IsShowJPEGQuality STORED false)
    Q_PROPERTY(bool IsShowBmpPixelFormat READ IsShowBmpPixelFormat STORED false)
    Q_PROPERTY(bool IsShowBkgnd READ IsShowBkgnd STORED false)
    Q_PROPERTY(bool IsConvertURL READ IsConvertURL STORED false)
    Q_PROPERTY(bool IsShowTOC READ IsShowTOC STORED false)
    Q_PROPERTY(bool wizardShowConvertEngine READ wizardShowConvertEngine STORED false)
    Q_PROPERTY(bool wizardShowDocCombineOptions READ wizardShowDocCombineOptions STORED false)
    Q_PROPERTY(bool wizardShowImagePages READ wizardShowImagePages STORED false)
    Q_PROPERTY(bool wizardShowOptions READ wizardShowOptions STORED false)
    Q_PROPERTY(QObject* TOC READ TOC)
    Q_PROPERTY(THTMPDFOptions PDFOptions READ PDFOptions WRITE SetPDFOptions)
    Q_PROPERTY(THTMLoadOptions LoadOptions READ LoadOptions WRITE SetLoadOptions)
    Q_PROPERTY(int LoadDelay READ LoadDelay WRITE SetLoadDelay)
    Q_PROPERTY(int PDFImageDPI READ PDFImageDPI WRITE SetPDFImageDPI)
    Q_PROPERTY(int Zoom READ Zoom WRITE SetZoom)
    Q_CLASSINFO("default:TextJustify", "True")
    Q_CLASSINFO("default:UseOO", "True")
    Q_CLASSINFO("default:Timeout", "10000")
    Q_CLASSINFO("default:PDFImageDPI", "600")
    Q_CLASSINFO("default:Zoom", "100")
    Q_CLASSINFO("password", "SitePass")

public:
    // The values index the extension table of ConvertTypeExt, so a type added in the middle needs
    // its extension at the same place. htEML has to stay last, because the table size is htEML +
    // 1. A missing extension would still compile and leave a null name at the end of the table.
    enum THTMLConvertType
    {
        htDOC,
        htPDF,
        htXLS,
        htJPG,
        htTIFF,
        htGIF,
        htPNG,
        htTXT,
        // Shares the extension "txt" with htTXT, but IsSelectCombi lists only htTXT: two sources
        // give the combine choice there and a folder choice here.
        htTXTW,
        htRTF,
        htEMF,
        // Counts as a paged target for FitToPage and as an image target for wizardShowImagePages.
        htPrint,
        htSVG,
        htHTML,
        htXHTML,
        htODT,
        htXPS,
        htEML
    };
    Q_ENUM(THTMLConvertType)
    enum THTMEngine
    {
        // ConvertTypeShift multiplies these values by 1000, giving 0, 1000 and 2000, so a changed
        // order changes those numbers too.
        hteChrome,
        hteInternal,
        hteDUD
    };
    Q_ENUM(THTMEngine)
    enum TPDFEngine
    {
        hpeAuto,
        hpeSynapse,
        hpeDebenu
    };
    Q_ENUM(TPDFEngine)
    enum THTMTextCodepage
    {
        hcpANSI,
        hcpUnicode,
        hcpUTF8
    };
    Q_ENUM(THTMTextCodepage)
    enum THTMXLSMethod
    {
        hxmSimpleTable,
        hxmComplex
    };
    Q_ENUM(THTMXLSMethod)
    enum THeaderFooterPrintMode
    {
        hfAll,
        hfNotFirst,
        hfNotLast,
        hfFirst,
        hfLast
    };
    Q_ENUM(THeaderFooterPrintMode)
    enum THTMBackgroundType
    {
        // One kind is in force at a time. The stored colour and image name are kept when the kind
        // changes, so switching back with SetBkgndType brings the earlier value back.
        hbtNone,
        hbtColor,
        hbtImage
    };
    Q_ENUM(THTMBackgroundType)
    enum THTMRenderItemsType
    {
        // Single bits, so that they combine: text and images give 0x5. A new item also needs a
        // name in RenderItemNames, or the text form can neither read nor write it.
        ritText = 0x1,
        ritShape = 0x2,
        ritImages = 0x4
    };
    Q_DECLARE_FLAGS(THTMRenderItems, THTMRenderItemsType)
    Q_FLAG(THTMRenderItems)
    enum THTMViewType
    {
        // Each bit has its own Boolean property, CmdGoogleEmoji and CmdFitImages, which changes
        // that bit and leaves the other alone.
        htvGoogleEmoji = 0x1,
        htvFitImages = 0x2
    };
    Q_DECLARE_FLAGS(THTMViewOptions, THTMViewType)
    Q_FLAG(THTMViewOptions)
    enum THTMPDFOptionType
    {
        // The starting set is hpoForms and hpoIntelligentShrinking, 0x9; switching
        // CmdPDFEnlargeImage on makes it 0x19.
        hpoForms = 0x1,
        hpoGrayscale = 0x2,
        hpoLowQuality = 0x4,
        hpoIntelligentShrinking = 0x8,
        hpoEnlargeImages = 0x10
    };
    Q_DECLARE_FLAGS(THTMPDFOptions, THTMPDFOptionType)
    Q_FLAG(THTMPDFOptions)
    enum THTMLoadOptionType
    {
        // Set through CmdBackgroundOff. The starting set lacks it and holds the other three, 0xE;
        // with it the set is 0xF.
        hotNoBkgnd = 0x1,
        hotLoadImages = 0x2,
        hotJavascript = 0x4,
        hotStopSlowScript = 0x8
    };
    Q_DECLARE_FLAGS(THTMLoadOptions, THTMLoadOptionType)
    Q_FLAG(THTMLoadOptions)
    // Only the GDI mode exists here: there is no DirectX canvas.
    enum THtMode
    {
        dudGDI,
        dudDX
    };
    Q_ENUM(THtMode)
    enum TgtOutputImageFormat
    {
        // Within this class only ifJPEG and ifBMP make a difference: they turn on the JPEG quality
        // and the bitmap pixel format answers for PDF output with images.
        ifBMP,
        ifJPEG,
        ifGIF,
        ifPNG,
        ifMetafile,
        ifCCITT3,
        ifCCITT4
    };
    Q_ENUM(TgtOutputImageFormat)
    enum TgtRTFEncodingType
    {
        etPositionalAccuracy,
        etEaseOfEditing
    };
    Q_ENUM(TgtRTFEncodingType)
    enum TPixelFormat
    {
        pfDevice,
        pf1bit,
        pf4bit,
        pf8bit,
        pf15bit,
        pf16bit,
        pf24bit,
        pf32bit,
        pfCustom
    };
    Q_ENUM(TPixelFormat)

    // TitleHelper: the macro list of the header and footer pages (the
    // plain one when null).
    explicit THTMLConvertProperties(TPropertiesCreateMode Mode = pcmCreate,
                                    std::unique_ptr<TCommentHelper> TitleHelper = {});
    ~THTMLConvertProperties() override;

    // The default extension of a convert type ("doc", "pdf", ... "eml").
    static QString ConvertTypeExt(THTMLConvertType Value);

    // --- public state, not persisted
    // Always dudGDI here.
    THtMode DUDMode() const { return FDUDMode; }
    void SetDUDMode(THtMode Value) { FDUDMode = Value; }
    THTMBackgroundType BkgndType() const { return FBkgndType; }
    void SetBkgndType(THTMBackgroundType Value) { FBkgndType = Value; }
    const QString& BkgndImage() const { return FBkgndImage; }
    // Stores the name without choosing the image background, unlike SetBackgroundImage.
    void SetBkgndImage(const QString& Value) { FBkgndImage = Value; }
    TColor BkgndColor() const { return FBkgndColor; }
    // Stores the colour without choosing the colour background; SetBackgroundColor does both.
    void SetBkgndColor(TColor Value) { FBkgndColor = Value; }
    THTMRenderItems RenderItems() const { return FRenderItems; }
    // Takes the set as it is, even an empty one, for which RenderItemsStr gives an empty text.
    void SetRenderItems(THTMRenderItems Value) { FRenderItems = Value; }

    // --- nested option groups
    TPaperProperties* Paper() const { return FPaper.get(); }
    // The groups are made in the constructor and owned by this object, so these pointers are not
    // null and must not be deleted or kept beyond its life. A const object still hands out groups
    // that can be changed.
    TPDFFileProperties* PDF() const { return FPDF.get(); }
    TTIFFileProperties* TIFF() const { return FTIFF.get(); }
    TJPEGFileProperties* JPEG() const { return FJPEG.get(); }
    TImageFormatProperties* Image() const { return FImage.get(); }
    TPictureProperties* Picture() const { return FPicture.get(); }
    TWatermarkProperties* Watermark() const { return FWatermark.get(); }
    TDocFileProperties* Doc() const { return FDoc.get(); }
    TPageTitle* Title() const { return FTitle.get(); }
    TPDFTOCProperties* TOC() const { return FTOC.get(); }

    // --- published options
    bool DisableINet() const { return FDisableINet; }
    void SetDisableINet(bool Value) { FDisableINet = Value; }
    // "text,images" ...; writing takes the part inside "[" "]" (or all of
    // it); no known name gives "text".
    QString RenderItemsStr() const;
    void SetRenderItemsStr(const QString& Value);
    int ConvertMethod() const { return FConvertMethod; }
    void SetConvertMethod(int Value) { FConvertMethod = Value; }
    THTMViewOptions ViewOptions() const { return FViewOptions; }
    void SetViewOptions(THTMViewOptions Value) { FViewOptions = Value; }
    THTMTextCodepage TextCodePage() const { return FTextCodePage; }
    void SetTextCodePage(THTMTextCodepage Value) { FTextCodePage = Value; }
    bool TextJustify() const { return FTextJustify; }
    void SetTextJustify(bool Value) { FTextJustify = Value; }
    THTMXLSMethod XLSConvertMethod() const { return FXLSConvertMethod; }
    void SetXLSConvertMethod(THTMXLSMethod Value) { FXLSConvertMethod = Value; }
    const QString& SiteUser() const { return FSiteUser; }
    void SetSiteUser(const QString& Value) { FSiteUser = Value; }
    const QString& SitePass() const { return FSitePass; }
    void SetSitePass(const QString& Value) { FSitePass = Value; }
    bool UseOO() const { return FUseOO; }
    void SetUseOO(bool Value) { FUseOO = Value; }
    const QString& Code() const { return FCode; }
    void SetCode(const QString& Value) { FCode = Value; }
    // Milliseconds.
    int Timeout() const { return FTimeout; }
    void SetTimeout(int Value) { FTimeout = Value; }
    TgtOutputImageFormat OutputImageFormat() const { return FOutputImageFormat; }
    void SetOutputImageFormat(TgtOutputImageFormat Value) { FOutputImageFormat = Value; }
    int DPIX() const { return FDPIX; }
    void SetDPIX(int Value) { FDPIX = Value; }
    int DPIY() const { return FDPIY; }
    void SetDPIY(int Value) { FDPIY = Value; }
    TPixelFormat BMP_PixelFormat() const { return FBMP_PixelFormat; }
    void SetBMP_PixelFormat(TPixelFormat Value) { FBMP_PixelFormat = Value; }
    TgtRTFEncodingType DocumentEncodingType() const { return FDocumentEncodingType; }
    void SetDocumentEncodingType(TgtRTFEncodingType Value) { FDocumentEncodingType = Value; }
    // The colour name or "#RRGGBB" while the background is a colour, else
    // empty; writing chooses the colour background.
    QString BackgroundColor() const;
    void SetBackgroundColor(const QString& Value);
    bool InternalPrinter() const { return FInternalPrinter; }
    void SetInternalPrinter(bool Value) { FInternalPrinter = Value; }
    bool PrintHeader() const { return FPrintHeader; }
    void SetPrintHeader(bool Value) { FPrintHeader = Value; }
    // "none", "empty" and "null" store an empty text.
    const QString& PageHeader() const { return FPageHeader; }
    void SetPageHeader(const QString& Value);
    const QString& PageFooter() const { return FPageFooter; }
    void SetPageFooter(const QString& Value);
    THeaderFooterPrintMode HeaderFooterPrintMode() const { return FHeaderFooterPrintMode; }
    void SetHeaderFooterPrintMode(THeaderFooterPrintMode Value) { FHeaderFooterPrintMode = Value; }
    int HF_FontSize() const { return FHF_FontSize; }
    void SetHF_FontSize(int Value) { FHF_FontSize = Value; }
    const QString& HF_FontName() const { return FHF_FontName; }
    void SetHF_FontName(const QString& Value) { FHF_FontName = Value; }
    const QString& DefFontName() const { return FDefFontName; }
    void SetDefFontName(const QString& Value) { FDefFontName = Value; }
    // A non-empty name chooses the internal engine.
    const QString& HeaderFileName() const { return FHeaderFileName; }
    // Goes through SetEngine, so the combine control is recomputed as well. A stored name also
    // makes IsPostProcess true for every convert type.
    void SetHeaderFileName(const QString& Value);
    const QString& FooterFileName() const { return FFooterFileName; }
    void SetFooterFileName(const QString& Value);
    // The current printer's name; empty without printers, "<no printer
    // selected>" without a current one.
    QString PrinterName() const;
    // Exact name (case ignored), else the first name containing the text;
    // raises EInvalidPrinter (pdf_print_properties.h) when none does. "\\..." names are added as a
    // printer connection and the last printer is taken.
    void SetPrinterName(const QString& Value);
    const QString& PrinterTray() const { return FPrinterTray; }
    // Only remembers the name, while SetPrinterName acts on the shared printer object at once and
    // keeps nothing here.
    void SetPrinterTray(const QString& Value) { FPrinterTray = Value; }
    const QString& BackgroundImage() const { return FBkgndImage; }
    // Also chooses the image background.
    void SetBackgroundImage(const QString& Value);
    bool CmdBackgroundOff() const { return FLoadOptions.testFlag(hotNoBkgnd); }
    // Works on one bit of LoadOptions and has no field of its own, so the choice travels with
    // LoadOptions. Writing LoadOptions later replaces the whole set and this bit with it.
    void SetCmdBackgroundOff(bool Value) { FLoadOptions.setFlag(hotNoBkgnd, Value); }
    bool CmdPDFEnlargeImage() const { return FPDFOptions.testFlag(hpoEnlargeImages); }
    // The same arrangement with one bit of PDFOptions: a later SetPDFOptions overrides it.
    void SetCmdPDFEnlargeImage(bool Value) { FPDFOptions.setFlag(hpoEnlargeImages, Value); }
    bool CmdGoogleEmoji() const { return FViewOptions.testFlag(htvGoogleEmoji); }
    void SetCmdGoogleEmoji(bool Value) { FViewOptions.setFlag(htvGoogleEmoji, Value); }
    bool CmdFitImages() const { return FViewOptions.testFlag(htvFitImages); }
    void SetCmdFitImages(bool Value) { FViewOptions.setFlag(htvFitImages, Value); }
    const QString& URL() const { return FURL; }
    // Stores the address only: IsConvertURL is set by SetConvertTypeStr, and InitDestination looks
    // at the file list and not at this value.
    void SetURL(const QString& Value) { FURL = Value; }
    THTMLConvertType ConvertType() const { return FConvertType; }
    // Also the default extension, the combine control and the effects of
    // XPS (full font embedding), EMF (GDI mode) and JPG (one long image).
    void SetConvertType(THTMLConvertType Value);
    THTMEngine Engine() const { return FEngine; }
    // May change more than the engine: with combining on and PDF as the type, going to hteInternal
    // clears the combine control and going back to hteChrome sets it again.
    void SetEngine(THTMEngine Value);
    TPDFEngine PDFEngine() const { return FPDFEngine; }
    void SetPDFEngine(TPDFEngine Value) { FPDFEngine = Value; }
    const QString& OptionFile() const { return FOptionFile; }
    void SetOptionFile(const QString& Value) { FOptionFile = Value; }
    bool Bookmarks() const { return FBookmarks; }
    void SetBookmarks(bool Value) { FBookmarks = Value; }
    THTMPDFOptions PDFOptions() const { return FPDFOptions; }
    void SetPDFOptions(THTMPDFOptions Value) { FPDFOptions = Value; }
    THTMLoadOptions LoadOptions() const { return FLoadOptions; }
    void SetLoadOptions(THTMLoadOptions Value) { FLoadOptions = Value; }
    int LoadDelay() const { return FLoadDelay; }
    void SetLoadDelay(int Value) { FLoadDelay = Value; }
    int PDFImageDPI() const { return FPDFImageDPI; }
    // Kept within 50..1200.
    void SetPDFImageDPI(int Value);
    // Percent.
    int Zoom() const { return FZoom; }
    void SetZoom(int Value) { FZoom = Value; }

    // --- wizard answers
    bool IsSelectCombi() const;
    // IsSelectCombi, IsSelectFile, IsSelectTIFFile and IsSelectFolder exclude each other, and one
    // of them is true for any file count. One source gives a file choice, with TIFF on its own;
    // several give the combine choice for the types listed there, else a folder; no source gives a
    // folder.
    bool IsSelectFile() const;
    bool IsSelectTIFFile() const;
    bool IsSelectFolder() const;
    bool IsShowRender() const;
    bool IsShowImageFormat() const;
    bool IsShowJPEGQuality() const;
    bool IsShowBmpPixelFormat() const;
    bool IsShowBkgnd() const;
    bool IsConvertURL() const { return FIsConvertURL; }
    bool IsShowTOC() const;
    bool wizardShowConvertEngine() const;
    // Looks at the combine switch and not at the combine control, which UpdateCombineControl
    // clears in these same DOC and RTF cases.
    bool wizardShowDocCombineOptions() const;
    bool wizardShowImagePages();
    bool wizardShowOptions() const;

    // --- operations
    // "URL" (case ignored) sets IsConvertURL and keeps the convert type.
    void SetConvertTypeStr(const QString& Value) override;
    // Recomputes the combine control after the base has taken the value; writing FCombineFiles
    // directly would leave the control out of date.
    void SetCombineFiles(bool Value) override;
    // One web address as the only source: the default folder + a name made
    // from the address + the default extension; else the base rule.
    bool InitDestination() override;
    // Page names are compared without regard to case. A few pages are decided here and the rest go
    // to the base: the paper pages for JPG, TIFF, GIF and PNG, for instance, follow the
    // break-by-pages setting of the matching image group.
    bool ShowWizardPage(const QString& Page) override;
    // Passed on to the title group; no option held directly by this class takes part.
    bool SaveAfterConvert() override;
    // Fitting is asked for and the target is a paged one.
    bool FitToPage() const;
    // True during a preview for every type, and otherwise for XPS alone.
    bool IsEmbeddedTTF() const;
    // True for DOC, RTF and XPS whatever the other options are; another type needs a header file,
    // a footer file or a title comment. So PDF output with just a footer file gives true.
    bool IsPostProcess() const;
    // Engine x 1000.
    int ConvertTypeShift() const { return int(FEngine) * 1000; }
    // The file name made from a web address: host + "\" + the path without
    // extension ("/" and "\" as "_", at most 127 characters), "?" and "&" as
    // "_".
    static QString URLToFileName(const QString& URL);

private:
    // Clears the combine control while combining with the internal engine
    // or into DOC or RTF (then GDI mode); sets it otherwise.
    void UpdateCombineControl();

    // Set back to dudGDI by choosing EMF and by UpdateCombineControl when it clears the control,
    // so a value from SetDUDMode can be replaced by a later option write.
    THtMode FDUDMode = dudGDI;
    THTMBackgroundType FBkgndType = hbtColor;
    QString FBkgndImage;
    TColor FBkgndColor = RGBToColor(255, 255, 255);
    THTMRenderItems FRenderItems = {ritText, ritImages};

    // The groups are null only until the constructor body has made them. SetConvertType uses FPDF
    // and the current format group, so it must not run before that.
    std::unique_ptr<TPaperProperties> FPaper;
    std::unique_ptr<TPDFFileProperties> FPDF;
    std::unique_ptr<TTIFFileProperties> FTIFF;
    std::unique_ptr<TJPEGFileProperties> FJPEG;
    std::unique_ptr<TImageFormatProperties> FImage;
    std::unique_ptr<TPictureProperties> FPicture;
    std::unique_ptr<TWatermarkProperties> FWatermark;
    std::unique_ptr<TDocFileProperties> FDoc;
    // Takes over the TitleHelper given to the constructor.
    std::unique_ptr<TPageTitle> FTitle;
    std::unique_ptr<TPDFTOCProperties> FTOC;

    bool FDisableINet = false;
    int FConvertMethod = 0;
    THTMViewOptions FViewOptions;
    THTMTextCodepage FTextCodePage = hcpANSI;
    bool FTextJustify = true;
    THTMXLSMethod FXLSConvertMethod = hxmComplex;
    QString FSiteUser;
    // Named by the "password" class info above; a renamed property needs the new name there as
    // well.
    QString FSitePass;
    bool FUseOO = true;
    QString FCode;
    int FTimeout = 10000;
    // With this default IsShowJPEGQuality is true for PDF as long as images are rendered, which
    // they are at first.
    TgtOutputImageFormat FOutputImageFormat = ifJPEG;
    int FDPIX = 0;
    int FDPIY = 0;
    TPixelFormat FBMP_PixelFormat = pf24bit;
    TgtRTFEncodingType FDocumentEncodingType = etEaseOfEditing;
    bool FInternalPrinter = false;
    bool FPrintHeader = false;
    QString FPageHeader;
    QString FPageFooter;
    THeaderFooterPrintMode FHeaderFooterPrintMode = hfAll;
    int FHF_FontSize = 0;
    QString FHF_FontName;
    QString FDefFontName;
    QString FHeaderFileName;
    QString FFooterFileName;
    // Kept for the life of the object only, as the property is STORED false and no other property
    // here carries it.
    QString FPrinterTray;
    QString FURL;
    THTMLConvertType FConvertType = htDOC;
    // With this default, switching combining on clears the combine control for any type until
    // another engine is chosen, and for DOC and RTF even then.
    THTMEngine FEngine = hteInternal;
    TPDFEngine FPDFEngine = hpeAuto;
    QString FOptionFile;
    bool FBookmarks = false;
    // Set by the type name "URL"; a later type name does not clear it.
    bool FIsConvertURL = false;
    THTMPDFOptions FPDFOptions = {hpoForms, hpoIntelligentShrinking};
    THTMLoadOptions FLoadOptions = {hotLoadImages, hotJavascript, hotStopSlowScript};
    int FLoadDelay = 0;
    // The initial value bypasses the clamp in SetPDFImageDPI, so it has to lie within the allowed
    // range by itself.
    int FPDFImageDPI = 600;
    int FZoom = 100;
};

// These let operator| on two enum values give the flag set; without them hpoForms | hpoGrayscale
// would be an int, which QFlags does not accept. They name nested types, so they stand after the
// class.
Q_DECLARE_OPERATORS_FOR_FLAGS(THTMLConvertProperties::THTMRenderItems)
Q_DECLARE_OPERATORS_FOR_FLAGS(THTMLConvertProperties::THTMViewOptions)
Q_DECLARE_OPERATORS_FOR_FLAGS(THTMLConvertProperties::THTMPDFOptions)
Q_DECLARE_OPERATORS_FOR_FLAGS(THTMLConvertProperties::THTMLoadOptions)

using THTMLConvertType = THTMLConvertProperties::THTMLConvertType;
using THTMEngine = THTMLConvertProperties::THTMEngine;
