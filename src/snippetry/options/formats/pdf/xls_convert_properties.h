#pragma once
// The option set of the spreadsheet converter product: target format, text
// and CSV layout, paper and fonts of document outputs, fixed column widths,
// XML, SQL and database targets. Read-only Booleans answer the scheme's page
// conditions.

#include "snippetry/options/custom_properties.h"
#include "snippetry/options/formats/pdf/pdf_file_properties.h"
#include "snippetry/options/formats/pdf/xls_fixed_columns.h"
#include "snippetry/options/formats/pdf/xls_format_groups.h"
#include "snippetry/options/formats/pdf/xls_paper_size.h"
#include "snippetry/options/page_title.h"
#include "snippetry/options/picture_properties.h"
#include "snippetry/options/tiff_jpeg_properties.h"

#include <QChar>
#include <QObject>
#include <QString>

#include <memory>

class TXLSConvertProperties : public TCustomProperties
{
    Q_OBJECT
    Q_PROPERTY(TXLSConvertType ConvertType READ ConvertType WRITE SetConvertType)
    Q_PROPERTY(QString FileNameTemplate READ FileNameTemplate WRITE SetFileNameTemplate)
    Q_PROPERTY(bool FileNameTemplateSetup READ FileNameTemplateSetup WRITE SetFileNameTemplateSetup)
    Q_PROPERTY(int FileNameTemplateCounter READ FileNameTemplateCounter WRITE SetFileNameTemplateCounter)
    Q_PROPERTY(QString Sheets READ Sheets WRITE SetSheets)
    Q_PROPERTY(bool CombineSheets READ CombineSheets WRITE SetCombineSheets)
    Q_PROPERTY(bool PageSeparate READ PageSeparate WRITE SetPageSeparate)
    Q_PROPERTY(bool ExportAll READ ExportAll WRITE SetExportAll)
    Q_PROPERTY(int LastRow READ LastRow WRITE SetLastRow)
    Q_PROPERTY(int LastColumn READ LastColumn WRITE SetLastColumn)
    Q_PROPERTY(TTextDelimiter TextDelimiter READ TextDelimiter WRITE SetTextDelimiter)
    Q_PROPERTY(QString TextDelimiterOther READ TextDelimiterOther WRITE SetTextDelimiterOther)
    Q_PROPERTY(QChar Quote READ Quote WRITE SetQuote)
    Q_PROPERTY(bool UseQuote READ UseQuote WRITE SetUseQuote)
    Q_PROPERTY(QChar Separator READ Separator WRITE SetSeparator)
    Q_PROPERTY(QChar ThousandSeparator READ ThousandSeparator WRITE SetThousandSeparator)
    Q_PROPERTY(QString ThousandSeparatorStr READ ThousandSeparatorStr WRITE SetThousandSeparatorStr STORED false)
    Q_PROPERTY(bool FirstRowIsHeader READ FirstRowIsHeader WRITE SetFirstRowIsHeader)
    Q_PROPERTY(bool NoTrim READ NoTrim WRITE SetNoTrim)
    Q_PROPERTY(bool RoundUp READ RoundUp WRITE SetRoundUp)
    Q_PROPERTY(bool AnsiCodePage READ AnsiCodePage WRITE SetAnsiCodePage)
    Q_PROPERTY(bool UseOO READ UseOO WRITE SetUseOO)
    Q_PROPERTY(bool FixFile READ FixFile WRITE SetFixFile)
    Q_PROPERTY(bool IncludeTrueType READ IncludeTrueType WRITE SetIncludeTrueType)
    Q_PROPERTY(bool FitToPage READ FitToPage WRITE SetFitToPage)
    Q_PROPERTY(bool PrintGridLines READ PrintGridLines WRITE SetPrintGridLines)
    Q_PROPERTY(bool PrintToFit READ PrintToFit WRITE SetPrintToFit)
    Q_PROPERTY(int PrintNumberOfHorizontalPages READ PrintNumberOfHorizontalPages WRITE SetPrintNumberOfHorizontalPages)
    Q_PROPERTY(int PrintNumberOfVerticalPages READ PrintNumberOfVerticalPages WRITE SetPrintNumberOfVerticalPages)
    Q_PROPERTY(TFontMapping FontMapping READ FontMapping WRITE SetFontMapping)
    Q_PROPERTY(bool FontKerning READ FontKerning WRITE SetFontKerning)
    Q_PROPERTY(bool FontEmbedAll READ FontEmbedAll WRITE SetFontEmbedAll)
    Q_PROPERTY(bool FontSubsetEmbed READ FontSubsetEmbed WRITE SetFontSubsetEmbed)
    Q_PROPERTY(QObject* PDF_PaperSize READ PDF_PaperSize)
    Q_PROPERTY(QObject* FixedColumns READ FixedColumns)
    Q_PROPERTY(QObject* XMLExport READ XMLExport)
    Q_PROPERTY(QString CmdXMLTemplate READ CmdXMLTemplate WRITE SetCmdXMLTemplate STORED false)
    Q_PROPERTY(QObject* SQL READ SQL)
    Q_PROPERTY(QObject* Access READ Access)
    Q_PROPERTY(QObject* PCL READ PCL)
    Q_PROPERTY(QObject* PDF READ PDF)
    Q_PROPERTY(QObject* JPEG READ JPEG)
    Q_PROPERTY(QObject* TIFF READ TIFF)
    Q_PROPERTY(QObject* Picture READ Picture)
    Q_PROPERTY(QObject* Title READ Title)
    Q_PROPERTY(QObject* Tools READ Tools)
    Q_PROPERTY(bool _IsNeedPaper READ wizardShowPaper STORED false)
    Q_PROPERTY(bool wizardShowPaper READ wizardShowPaper STORED false)
    Q_PROPERTY(bool _IsNeedTextProp READ wizardShowTextProps STORED false)
    Q_PROPERTY(bool wizardShowTextProps READ wizardShowTextProps STORED false)
    Q_PROPERTY(bool wizardShowCombi READ wizardShowCombi STORED false)
    Q_PROPERTY(bool wizardShowDocPaper READ wizardShowDocPaper STORED false)
    Q_PROPERTY(bool wizardShowFile READ wizardShowFile STORED false)
    Q_PROPERTY(bool wizardShowFolder READ wizardShowFolder STORED false)
    Q_PROPERTY(bool wizardShowFixedWidth READ wizardShowFixedWidth STORED false)
    Q_PROPERTY(bool wizardShowTableOptions READ wizardShowTableOptions STORED false)
    Q_PROPERTY(bool wizardShowTemplate READ wizardShowTemplate STORED false)
    Q_PROPERTY(bool wizardShowTools READ wizardShowTools STORED false)
    Q_CLASSINFO("default:FileNameTemplate", "[Name].txt")
    Q_CLASSINFO("default:CombineSheets", "True")
    Q_CLASSINFO("default:LastRow", "-1")
    Q_CLASSINFO("default:LastColumn", "-1")
    Q_CLASSINFO("default:TextDelimiter", "tdCSV")
    Q_CLASSINFO("default:FirstRowIsHeader", "True")
    Q_CLASSINFO("default:UseOO", "True")
    Q_CLASSINFO("default:FitToPage", "True")
    Q_CLASSINFO("default:PrintNumberOfHorizontalPages", "1")
    Q_CLASSINFO("default:FontSubsetEmbed", "True")

public:
    enum TXLSConvertType
    {
        xtDOC,
        xtPDF,
        xtHTML,
        xtXHTML,
        xtXLS,
        xtXLSX,
        xtTXT,
        xtJPG,
        xtTIFF,
        xtCSV,
        xtODT,
        xtODS,
        xtXML,
        xtSQL,
        xtLotus,
        xtDBF,
        xtLaTeX,
        xtDIFF,
        xtSYLK,
        xtRTF,
        xtPCL,
        xtAccess,
        xtSVG,
        xtJSON,
        xtMHT
    };
    Q_ENUM(TXLSConvertType)
    enum TTextDelimiter
    {
        tdNone,
        tdTab,
        tdSpace,
        tdCSV,
        tdSemi,
        tdComma,
        tdOther,
        tdFixedWidth
    };
    Q_ENUM(TTextDelimiter)
    enum TFontMapping
    {
        ReplaceStandardFonts,
        ReplaceAllFonts,
        DontReplaceFonts
    };
    Q_ENUM(TFontMapping)

    explicit TXLSConvertProperties(TPropertiesCreateMode Mode = pcmCreate);
    ~TXLSConvertProperties() override;

    static QString ConvertTypeExt(TXLSConvertType Value);

    // --- published options
    TXLSConvertType ConvertType() const { return FConvertType; }
    // Also the default extension, the template's extension and, when the
    // set cannot combine, CombineFiles off.
    void SetConvertType(TXLSConvertType Value);
    const QString& FileNameTemplate() const { return FFileNameTemplate; }
    // Also marks the template as set.
    void SetFileNameTemplate(const QString& Value);
    bool FileNameTemplateSetup() const { return FFileNameTemplateSetup; }
    void SetFileNameTemplateSetup(bool Value) { FFileNameTemplateSetup = Value; }
    int FileNameTemplateCounter() const { return FFileNameTemplateCounter; }
    void SetFileNameTemplateCounter(int Value) { FFileNameTemplateCounter = Value; }
    const QString& Sheets() const { return FSheets; }
    void SetSheets(const QString& Value) { FSheets = Value; }
    bool CombineSheets() const { return FCombineSheets; }
    void SetCombineSheets(bool Value) { FCombineSheets = Value; }
    bool PageSeparate() const { return FPageSeparate; }
    // CombineSheets becomes the opposite.
    void SetPageSeparate(bool Value);
    bool ExportAll() const { return FExportAll; }
    void SetExportAll(bool Value) { FExportAll = Value; }
    int LastRow() const { return FLastRow; }
    void SetLastRow(int Value) { FLastRow = Value; }
    int LastColumn() const { return FLastColumn; }
    void SetLastColumn(int Value) { FLastColumn = Value; }
    TTextDelimiter TextDelimiter() const { return FTextDelimiter; }
    void SetTextDelimiter(TTextDelimiter Value) { FTextDelimiter = Value; }
    const QString& TextDelimiterOther() const { return FTextDelimiterOther; }
    // "#<code>" with a positive code becomes that single character.
    void SetTextDelimiterOther(const QString& Value);
    QChar Quote() const { return FQuote; }
    // Also turns UseQuote on.
    void SetQuote(QChar Value);
    bool UseQuote() const { return FUseQuote; }
    void SetUseQuote(bool Value) { FUseQuote = Value; }
    QChar Separator() const { return FSeparator; }
    void SetSeparator(QChar Value) { FSeparator = Value; }
    QChar ThousandSeparator() const { return FThousandSeparator; }
    void SetThousandSeparator(QChar Value) { FThousandSeparator = Value; }
    QString ThousandSeparatorStr() const { return FThousandSeparator; }
    // A positive number is a character code, other text gives its first
    // character; an empty text leaves the separator as it is.
    void SetThousandSeparatorStr(const QString& Value);
    bool FirstRowIsHeader() const { return FFirstRowIsHeader; }
    void SetFirstRowIsHeader(bool Value) { FFirstRowIsHeader = Value; }
    bool NoTrim() const { return FNoTrim; }
    void SetNoTrim(bool Value) { FNoTrim = Value; }
    bool RoundUp() const { return FRoundUp; }
    void SetRoundUp(bool Value) { FRoundUp = Value; }
    bool AnsiCodePage() const { return FAnsiCodePage; }
    void SetAnsiCodePage(bool Value) { FAnsiCodePage = Value; }
    bool UseOO() const { return FUseOO; }
    void SetUseOO(bool Value) { FUseOO = Value; }
    bool FixFile() const { return FFixFile; }
    void SetFixFile(bool Value) { FFixFile = Value; }
    bool IncludeTrueType() const { return FIncludeTrueType; }
    void SetIncludeTrueType(bool Value) { FIncludeTrueType = Value; }
    bool FitToPage() const { return FFitToPage; }
    void SetFitToPage(bool Value) { FFitToPage = Value; }
    bool PrintGridLines() const { return FPrintGridLines; }
    void SetPrintGridLines(bool Value) { FPrintGridLines = Value; }
    bool PrintToFit() const { return FPrintToFit; }
    void SetPrintToFit(bool Value) { FPrintToFit = Value; }
    int PrintNumberOfHorizontalPages() const { return FPrintNumberOfHorizontalPages; }
    // A positive count also turns PrintToFit on.
    void SetPrintNumberOfHorizontalPages(int Value);
    int PrintNumberOfVerticalPages() const { return FPrintNumberOfVerticalPages; }
    void SetPrintNumberOfVerticalPages(int Value);
    TFontMapping FontMapping() const { return FFontMapping; }
    void SetFontMapping(TFontMapping Value) { FFontMapping = Value; }
    bool FontKerning() const { return FFontKerning; }
    void SetFontKerning(bool Value) { FFontKerning = Value; }
    bool FontEmbedAll() const { return FFontEmbedAll; }
    void SetFontEmbedAll(bool Value) { FFontEmbedAll = Value; }
    bool FontSubsetEmbed() const { return FFontSubsetEmbed; }
    void SetFontSubsetEmbed(bool Value) { FFontSubsetEmbed = Value; }
    // The template file in template mode, else empty; writing chooses the
    // template mode.
    QString CmdXMLTemplate() const;
    void SetCmdXMLTemplate(const QString& Value);

    // --- nested option groups
    TXLSPaperSize* PDF_PaperSize() const { return FPDF_PaperSize.get(); }
    // Made on first use.
    TXLSFixedColumns* FixedColumns() const;
    bool HasFixedColumns() const { return FFixedColumns != nullptr; }
    TXMLExportProperties* XMLExport() const { return FXMLExport.get(); }
    TSQLFileProperties* SQL() const { return FSQL.get(); }
    TAccessFileProperties* Access() const { return FAccess.get(); }
    TPCLFileProperties* PCL() const { return FPCL.get(); }
    TPDFFileProperties* PDF() const { return FPDF.get(); }
    TJPEGFileProperties* JPEG() const { return FJPEG.get(); }
    TTIFFileProperties* TIFF() const { return FTIFF.get(); }
    TPictureProperties* Picture() const { return FPicture.get(); }
    TPageTitle* Title() const { return FTitle.get(); }
    TXLSToolsOptions* Tools() const { return FTools.get(); }

    // --- wizard answers
    bool wizardShowPaper() const;
    bool wizardShowTextProps() const;
    bool wizardShowCombi();
    bool wizardShowDocPaper() const;
    bool wizardShowFile() const;
    bool wizardShowFolder();
    bool wizardShowFixedWidth() const;
    bool wizardShowTableOptions() const;
    bool wizardShowTemplate() const;
    bool wizardShowTools() const;

    // --- not published
    bool PreviewMode() const { return false; }
    bool OfferOfficeSuite() const { return false; }

    // --- overrides
    // More than one source and a PDF, TIFF or CSV target.
    bool CanCombine() override;
    // The base destination; database targets also name the database (and,
    // with one source, the table).
    bool InitDestination() override;
    void SaveToIni(IXMLIni& Ini) override;
    void LoadFromIni(IXMLIni& Ini) override;

private:
    bool IsType(std::initializer_list<TXLSConvertType> Types) const;

    TXLSConvertType FConvertType = xtDOC;
    QString FFileNameTemplate = QStringLiteral("[Name].txt");
    bool FFileNameTemplateSetup = false;
    int FFileNameTemplateCounter = 0;
    QString FSheets;
    bool FCombineSheets = true;
    bool FPageSeparate = false;
    bool FExportAll = false;
    int FLastRow = -1;
    int FLastColumn = -1;
    TTextDelimiter FTextDelimiter = tdCSV;
    QString FTextDelimiterOther;
    QChar FQuote = u'"';
    bool FUseQuote = false;
    QChar FSeparator = u';';
    QChar FThousandSeparator;
    bool FFirstRowIsHeader = true;
    bool FNoTrim = false;
    bool FRoundUp = false;
    bool FAnsiCodePage = false;
    bool FUseOO = true;
    bool FFixFile = false;
    bool FIncludeTrueType = false;
    bool FFitToPage = true;
    bool FPrintGridLines = false;
    bool FPrintToFit = false;
    int FPrintNumberOfHorizontalPages = 1;
    int FPrintNumberOfVerticalPages = 0;
    TFontMapping FFontMapping = ReplaceStandardFonts;
    bool FFontKerning = false;
    bool FFontEmbedAll = false;
    bool FFontSubsetEmbed = true;

    std::unique_ptr<TXLSPaperSize> FPDF_PaperSize;
    mutable std::unique_ptr<TXLSFixedColumns> FFixedColumns;
    std::unique_ptr<TXMLExportProperties> FXMLExport;
    std::unique_ptr<TSQLFileProperties> FSQL;
    std::unique_ptr<TAccessFileProperties> FAccess;
    std::unique_ptr<TPCLFileProperties> FPCL;
    std::unique_ptr<TPDFFileProperties> FPDF;
    std::unique_ptr<TJPEGFileProperties> FJPEG;
    std::unique_ptr<TTIFFileProperties> FTIFF;
    std::unique_ptr<TPictureProperties> FPicture;
    std::unique_ptr<TPageTitle> FTitle;
    std::unique_ptr<TXLSToolsOptions> FTools;
};

using TXLSConvertType = TXLSConvertProperties::TXLSConvertType;
using TTextDelimiter = TXLSConvertProperties::TTextDelimiter;
