#pragma once
// The option set of the document converter product: target format, the font
// that lays out plain-text sources, page range, office-suite use and the
// option groups of its outputs. Read-only Booleans answer the scheme's page
// conditions.

#include "snippetry/options/common_dialog.h"
#include "snippetry/options/custom_properties.h"
#include "snippetry/options/formats/pdf/pdf_file_properties.h"
#include "snippetry/options/page_title.h"
#include "snippetry/options/paper_properties.h"
#include "snippetry/options/picture_properties.h"
#include "snippetry/options/tiff_jpeg_properties.h"
#include "snippetry/options/txt_file_properties.h"
#include "snippetry/options/watermark_properties.h"

#include <QObject>
#include <QString>

#include <initializer_list>
#include <memory>

class TDocConvertProperties : public TCustomProperties
{
    Q_OBJECT
    Q_PROPERTY(TDocConvertType ConvertType READ ConvertType WRITE SetConvertType)
    Q_PROPERTY(QString FontName READ FontName WRITE SetFontName)
    Q_PROPERTY(QString cmdFontName READ cmdFontName WRITE SetcmdFontName STORED false)
    Q_PROPERTY(int FontSize READ FontSize WRITE SetFontSize)
    Q_PROPERTY(int cmdFontSize READ cmdFontSize WRITE SetcmdFontSize STORED false)
    Q_PROPERTY(FontStyles::TFontStyles FontStyle READ FontStyle WRITE SetFontStyle)
    Q_PROPERTY(QString FontStyleStr READ FontStyleStr WRITE SetFontStyleStr STORED false)
    Q_PROPERTY(int CharSpacing READ CharSpacing WRITE SetCharSpacing)
    Q_PROPERTY(bool SetupFont READ SetupFont WRITE SetSetupFont)
    Q_PROPERTY(QString Pages READ Pages WRITE SetPages)
    Q_PROPERTY(bool ConvertOO READ ConvertOO WRITE SetConvertOO)
    Q_PROPERTY(bool DoNotUseOO READ DoNotUseOO WRITE SetDoNotUseOO STORED false)
    Q_PROPERTY(QString ImagePath READ ImagePath WRITE SetImagePath)
    Q_PROPERTY(bool SuppressMessages READ SuppressMessages WRITE SetSuppressMessages)
    Q_PROPERTY(bool Separate READ Separate WRITE SetSeparate)
    Q_PROPERTY(int PDFEngine READ PDFEngine WRITE SetPDFEngine)
    Q_PROPERTY(bool InlineCSS READ InlineCSS WRITE SetInlineCSS)
    Q_PROPERTY(bool BlankPage READ BlankPage WRITE SetBlankPage)
    Q_PROPERTY(bool MarkersAsText READ MarkersAsText WRITE SetMarkersAsText)
    Q_PROPERTY(QObject* Watermark READ Watermark)
    Q_PROPERTY(QObject* Paper READ Paper)
    Q_PROPERTY(QObject* PDF READ PDF)
    Q_PROPERTY(QObject* JPEG READ JPEG)
    Q_PROPERTY(QObject* TIFF READ TIFF)
    Q_PROPERTY(QObject* Text READ Text)
    Q_PROPERTY(QObject* Title READ Title)
    Q_PROPERTY(QObject* Picture READ Picture)
    Q_PROPERTY(bool _IsNeedFont READ _IsNeedFont STORED false)
    Q_PROPERTY(bool WizardShowTiffOptions READ WizardShowTiffOptions STORED false)
    Q_PROPERTY(bool wizardShowImagePages READ wizardShowImagePages STORED false)
    Q_PROPERTY(bool wizardShowPictureSize READ wizardShowPictureSize STORED false)
    Q_CLASSINFO("default:FontSize", "10")
    Q_CLASSINFO("default:ConvertOO", "True")
    Q_CLASSINFO("default:PDFEngine", "1")

public:
    enum TDocConvertType
    {
        dctRTF,
        dctDOC,
        dctDOCX,
        dctXLS,
        dctJPG,
        dctTIFF,
        dctGIF,
        dctHTML,
        dctPDF,
        dctXPS,
        dctXML,
        dctTxt,
        dctUniTxt,
        dctXHTML,
        dctEMF,
        dctPNG
    };
    Q_ENUM(TDocConvertType)

    explicit TDocConvertProperties(TPropertiesCreateMode Mode = pcmCreate);
    ~TDocConvertProperties() override;

    static QString ConvertTypeExt(TDocConvertType Value);
    // "Consolas" when the system lists it, else "Courier New".
    static QString DefaultFontName();
    // The importable extensions ("doc;docx;...;") with the installed text
    // import converters' extensions, without the items "html" and "htm".
    // Built once per process.
    static QString ExportFilter();
    // The same from a given import filter, uncached.
    static QString BuildExportFilter(const QString& ImportFilter);

    // --- published options
    TDocConvertType ConvertType() const { return FConvertType; }
    // Also DefaultExt, and pixel paper sizes allowed only for image targets.
    void SetConvertType(TDocConvertType Value);
    const QString& FontName() const { return FFontName; }
    void SetFontName(const QString& Value) { FFontName = Value; }
    // FontName while SetupFont, else empty; writing also sets SetupFont.
    QString cmdFontName() const;
    void SetcmdFontName(const QString& Value);
    int FontSize() const { return FFontSize; }
    void SetFontSize(int Value) { FFontSize = Value; }
    // FontSize while SetupFont, else 0; writing also sets SetupFont.
    int cmdFontSize() const;
    void SetcmdFontSize(int Value);
    TFontStyles FontStyle() const { return FFontStyle; }
    void SetFontStyle(TFontStyles Value) { FFontStyle = Value; }
    // The letters "BIUS" of FontStyle while SetupFont, else empty; writing
    // takes those letters in any case and sets SetupFont.
    QString FontStyleStr() const;
    void SetFontStyleStr(const QString& Value);
    int CharSpacing() const { return FCharSpacing; }
    // Also sets SetupFont.
    void SetCharSpacing(int Value);
    bool SetupFont() const { return FSetupFont; }
    void SetSetupFont(bool Value) { FSetupFont = Value; }
    const QString& Pages() const { return FPages; }
    void SetPages(const QString& Value) { FPages = Value; }
    bool ConvertOO() const { return FConvertOO; }
    void SetConvertOO(bool Value) { FConvertOO = Value; }
    bool DoNotUseOO() const { return !FConvertOO; }
    void SetDoNotUseOO(bool Value) { FConvertOO = !Value; }
    const QString& ImagePath() const { return FImagePath; }
    void SetImagePath(const QString& Value) { FImagePath = Value; }
    bool SuppressMessages() const { return FSuppressMessages; }
    void SetSuppressMessages(bool Value) { FSuppressMessages = Value; }
    bool Separate() const { return FSeparate; }
    void SetSeparate(bool Value) { FSeparate = Value; }
    int PDFEngine() const { return FPDFEngine; }
    void SetPDFEngine(int Value) { FPDFEngine = Value; }
    bool InlineCSS() const { return FInlineCSS; }
    void SetInlineCSS(bool Value) { FInlineCSS = Value; }
    bool BlankPage() const { return FBlankPage; }
    void SetBlankPage(bool Value) { FBlankPage = Value; }
    bool MarkersAsText() const { return FMarkersAsText; }
    void SetMarkersAsText(bool Value) { FMarkersAsText = Value; }

    // --- owned option groups
    TWatermarkProperties* Watermark() const { return FWatermark.get(); }
    TPaperProperties* Paper() const { return FPaper.get(); }
    TPDFFileProperties* PDF() const { return FPDF.get(); }
    TJPEGFileProperties* JPEG() const { return FJPEG.get(); }
    TTIFFileProperties* TIFF() const { return FTIFF.get(); }
    TTXTFileProperties* Text() const { return FText.get(); }
    TPageTitle* Title() const { return FTitle.get(); }
    TPictureProperties* Picture() const { return FPicture.get(); }

    // --- wizard answers
    // A text source was found by InitDestination, a source exists and the
    // target is not plain text.
    bool _IsNeedFont() const;
    bool WizardShowTiffOptions() const { return FConvertType == dctTIFF; }
    // The current output group is an image group.
    bool wizardShowImagePages();
    // wizardShowImagePages and that group breaks by pages.
    bool wizardShowPictureSize();

    // --- overrides
    // The base; on success notes whether some source is a "txt" file.
    bool InitDestination() override;
    // The base answer, or a DOC or DOCX target.
    bool CanShowTitle() override;
    bool ShowWizardPage(const QString& Page) override;

private:
    bool IsType(std::initializer_list<TDocConvertType> Types) const;
    // The paper and image rules of ShowWizardPage for pages not named
    // "SelectFolder..." or "PaperMargins".
    bool ShowOtherPage(const QString& Page);

    TDocConvertType FConvertType = dctRTF;
    QString FFontName;
    int FFontSize = 10;
    TFontStyles FFontStyle;
    int FCharSpacing = 0;
    bool FSetupFont = false;
    QString FPages;
    bool FConvertOO = true;
    QString FImagePath;
    bool FSuppressMessages = false;
    bool FSeparate = false;
    int FPDFEngine = 1;
    bool FInlineCSS = false;
    bool FBlankPage = false;
    bool FMarkersAsText = false;
    bool FTextSourceFound = false;

    std::unique_ptr<TWatermarkProperties> FWatermark;
    std::unique_ptr<TPaperProperties> FPaper;
    std::unique_ptr<TPDFFileProperties> FPDF;
    std::unique_ptr<TJPEGFileProperties> FJPEG;
    std::unique_ptr<TTIFFileProperties> FTIFF;
    std::unique_ptr<TTXTFileProperties> FText;
    std::unique_ptr<TPageTitle> FTitle;
    std::unique_ptr<TPictureProperties> FPicture;
};

using TDocConvertType = TDocConvertProperties::TDocConvertType;
