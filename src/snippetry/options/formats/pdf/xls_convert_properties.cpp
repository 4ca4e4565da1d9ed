#include "snippetry/options/formats/pdf/xls_convert_properties.h"

#include "platform/core/date_time.h"
#include "snippetry/foundation/file_list.h"
#include "snippetry/foundation/file_names.h"
#include "snippetry/foundation/xml_ini.h"
#include "snippetry/foundation/xml_views.h"

#include <algorithm>
#include <array>

namespace {

using TXLS = TXLSConvertProperties;

constexpr std::array<const char*, TXLS::xtMHT + 1> ConvertTypeExts{
    "docx", "pdf", "htm", "html", "xls", "xlsx", "txt", "jpg", "tiff", "csv", "odt",  "ods", "xml",
    "sql",  "wk2", "dbf", "tex",  "dif", "slk",  "rtf", "pcl", "mdb",  "svg", "json", "mht"};

constexpr int JPEGDefaultDPI = 150;

QString WithExt(const QString& Template, const QString& Ext)
{
    return ExtractFileBaseName(Template, true) + u'.' + Ext;
}

}  // namespace

TXLSConvertProperties::TXLSConvertProperties(TPropertiesCreateMode Mode)
    : TCustomProperties(Mode), FThousandSeparator(FormatSettings().ThousandSeparator),
      FPDF_PaperSize(std::make_unique<TXLSPaperSize>()), FXMLExport(std::make_unique<TXMLExportProperties>()),
      FSQL(std::make_unique<TSQLFileProperties>(this)), FAccess(std::make_unique<TAccessFileProperties>(this)),
      FPCL(std::make_unique<TPCLFileProperties>(this)), FPDF(std::make_unique<TPDFFileProperties>(this)),
      FJPEG(std::make_unique<TJPEGFileProperties>(this)), FTIFF(std::make_unique<TTIFFileProperties>(this)),
      FPicture(std::make_unique<TPictureProperties>(this)),
      FTitle(std::make_unique<TPageTitle>(std::make_unique<TXLSCommentHelper>())),
      FTools(std::make_unique<TXLSToolsOptions>())
{
    FJPEG->SetDPI(JPEGDefaultDPI);
    DefaultExt = ConvertTypeExt(FConvertType);
}

TXLSConvertProperties::~TXLSConvertProperties() = default;

QString TXLSConvertProperties::ConvertTypeExt(TXLSConvertType Value)
{
    return QLatin1String(ConvertTypeExts.at(size_t(Value)));
}

bool TXLSConvertProperties::IsType(std::initializer_list<TXLSConvertType> Types) const
{
    return std::find(Types.begin(), Types.end(), FConvertType) != Types.end();
}

void TXLSConvertProperties::SetConvertType(TXLSConvertType Value)
{
    FConvertType = Value;
    DefaultExt = ConvertTypeExt(Value);
    FFileNameTemplate = WithExt(FFileNameTemplate, DefaultExt);
    if (!CanCombine())
        SetCombineFiles(false);
}

void TXLSConvertProperties::SetFileNameTemplate(const QString& Value)
{
    FFileNameTemplate = Value;
    FFileNameTemplateSetup = true;
}

void TXLSConvertProperties::SetPageSeparate(bool Value)
{
    FPageSeparate = Value;
    FCombineSheets = !Value;
}

void TXLSConvertProperties::SetTextDelimiterOther(const QString& Value)
{
    FTextDelimiterOther = Value;
    if (!Value.startsWith(u'#'))
        return;
    bool Ok = false;
    const int Code = Value.mid(1).toInt(&Ok);
    if (Ok && Code > 0 && Code <= 0xFFFF)
        FTextDelimiterOther = QChar(char16_t(Code));
}

void TXLSConvertProperties::SetQuote(QChar Value)
{
    FQuote = Value;
    FUseQuote = true;
}

void TXLSConvertProperties::SetThousandSeparatorStr(const QString& Value)
{
    bool Ok = false;
    const int Code = Value.toInt(&Ok);
    if (Ok && Code > 0 && Code <= 0xFFFF)
        FThousandSeparator = QChar(char16_t(Code));
    else if (!Value.isEmpty())
        FThousandSeparator = Value.at(0);
}

void TXLSConvertProperties::SetPrintNumberOfHorizontalPages(int Value)
{
    FPrintNumberOfHorizontalPages = Value;
    if (Value > 0)
        FPrintToFit = true;
}

void TXLSConvertProperties::SetPrintNumberOfVerticalPages(int Value)
{
    FPrintNumberOfVerticalPages = Value;
    if (Value > 0)
        FPrintToFit = true;
}

QString TXLSConvertProperties::CmdXMLTemplate() const
{
    return FXMLExport->Mode() == TXMLExportProperties::xetTemplate ? FXMLExport->TemplateFile() : QString();
}

void TXLSConvertProperties::SetCmdXMLTemplate(const QString& Value)
{
    FXMLExport->SetMode(TXMLExportProperties::xetTemplate);
    FXMLExport->SetTemplateFile(Value);
}

TXLSFixedColumns* TXLSConvertProperties::FixedColumns() const
{
    if (!FFixedColumns)
        FFixedColumns = std::make_unique<TXLSFixedColumns>();
    return FFixedColumns.get();
}

// ------------------------------------------------------------ wizard answers

bool TXLSConvertProperties::wizardShowPaper() const
{
    return IsType({xtPDF, xtJPG, xtTIFF});
}

bool TXLSConvertProperties::wizardShowTextProps() const
{
    return IsType({xtTXT, xtCSV});
}

bool TXLSConvertProperties::wizardShowCombi()
{
    return CanCombine();
}

bool TXLSConvertProperties::wizardShowDocPaper() const
{
    return IsType({xtDOC, xtRTF});
}

bool TXLSConvertProperties::wizardShowFile() const
{
    return FileCount() == 1 && FConvertType != xtAccess;
}

bool TXLSConvertProperties::wizardShowFolder()
{
    return FileCount() != 1 && !wizardShowCombi() && FConvertType != xtAccess;
}

bool TXLSConvertProperties::wizardShowFixedWidth() const
{
    return FConvertType == xtTXT && FTextDelimiter == tdFixedWidth;
}

bool TXLSConvertProperties::wizardShowTableOptions() const
{
    return IsType({xtXML, xtSQL, xtAccess, xtJSON});
}

bool TXLSConvertProperties::wizardShowTemplate() const
{
    return FConvertType != xtAccess;
}

bool TXLSConvertProperties::wizardShowTools() const
{
    return IsType({xtXLS, xtXLSX});
}

// ------------------------------------------------------------ overrides

bool TXLSConvertProperties::CanCombine()
{
    return FileCount() > 1 && IsType({xtPDF, xtTIFF, xtCSV});
}

bool TXLSConvertProperties::InitDestination()
{
    if (!TCustomProperties::InitDestination())
        return false;
    if (FConvertType != xtAccess)
        return true;
    if (FileCount() == 1) {
        FAccess->SetTableName(TAccessFileProperties::GetTableName(List().Files(0)));
        FAccess->SetFileName(Destination());
    } else {
        FAccess->SetFileName(IncludeTrailingPathSeparator(Destination()) + QStringLiteral("Database.") + DefaultExt);
    }
    return true;
}

void TXLSConvertProperties::SaveToIni(IXMLIni& Ini)
{
    TCustomProperties::SaveToIni(Ini);
    if (FFixedColumns)
        FFixedColumns->SaveToIni(Ini);
}

void TXLSConvertProperties::LoadFromIni(IXMLIni& Ini)
{
    TCustomProperties::LoadFromIni(Ini);
    const IXMLNodePtr Key = Ini.GetCurrent();
    if (Key && Key->FindNode(QStringLiteral("fixed")))
        FixedColumns()->LoadFromIni(Ini);
}
