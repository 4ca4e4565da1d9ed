#include "pressbench/office/base/converter_registry.h"

namespace {

struct TOfficeLocks
{
    std::mutex PresetShapes;
    std::mutex EmfGlyphCache;
    std::mutex ListLabelWidths;
};

std::unique_ptr<TOfficeLocks>& Locks()
{
    static std::unique_ptr<TOfficeLocks> Instance;
    return Instance;
}

}  // namespace

const std::array<TOfficeConverterRow, OfficeConverterCount> OfficeConverterRows = {{
    {u"DOC", u"*.doc", u"Word 97-2003", "TWordDocument"},
    {u"DOCX", u"*.docx", u"Word", "TDOCXDocument"},
    {u"XLS", u"*.xls", u"Excel 97-2003", "TExcelDocument"},
    {u"XLSX", u"*.xlsx", u"Excel", "TXLSXDocument"},
    {u"XLSB", u"*.xlsb", u"Excel Binary", "TXLSXDocument"},
    {u"PPT", u"*.ppt", u"PowerPoint 97-2003", "TPowerPointDocument"},
    {u"PPTX", u"*.pptx", u"PowerPoint", "TPPTXDocument"},
    {u"EPUB", u"*.epub", u"EPub", "TEPUBDocument"},
    {u"PDF", u"*.pdf", u"PDF", "TPDFDocument"},
    {u"RTF", u"*.rtf", u"Rich Text Format", "TRTFDocument"},
    {u"HTML", u"*.html", u"HTML", "THTMLContainer"},
    {u"HTM", u"*.htm", u"HTML", "THTMLContainer"},
    {u"TXT", u"*.txt", u"Text", "TTextDocument"},
    {u"CSV", u"*.csv", u"Comma Separated", "TCSVDocument"},
    {u"CFG", u"*.cfg", u"Config", "TTextDocument"},
    {u"MD", u"*.md", u"Markdown", "TMarkDownDocument"},
    {u"MSG", u"*.msg", u"Message", "TOutlookMessage"},
    {u"FB2", u"*.fb2", u"FB2", "TFB2Document"},
    {u"PICT", u"*.pict", u"PICT", "TPictImage"},
    {u"PCT", u"*.pct", u"PICT", "TPictImage"},
    {u"SXC", u"*.sxc", u"SXC", "TSXCConverter"},
    {u"CHM", u"*.chm", u"CHM", "TCHMContainer"},
    {u"CHML", u"*.chml", u"CHM", "TCHMContainer"},
    {u"TIFF", u"*.tiff", u"TIFF", "THtTiffImage"},
    {u"TIF", u"*.tif", u"TIF", "THtTiffImage"},
}};

QString TBaseConverterInt::FiletoHTML(const QString& FileName, const THtPasswordEvent& OnPassword)
{
    return OfficeClass().FiletoHTML(FileName, OnPassword);
}

QString TBaseConverterInt::StreamtoHTML(QIODevice& Stream, const THtPasswordEvent& OnPassword)
{
    return OfficeClass().StreamtoHTML(Stream, OnPassword);
}

QString TBaseConverterInt::StreamtoText(QIODevice& Stream, const THtTextCallback& OnText,
                                        const THtPasswordEvent& OnPassword)
{
    return OfficeClass().StreamtoText(Stream, OnPassword, OnText);
}

const THtOfficeDocumentClass& TBaseConverterInt::OfficeClass() const
{
    throw Exception(QStringLiteral("DocumentClass not implemented"));
}

void RegisterOfficeConverters(const TOfficeConverterFactories& Factories)
{
    for (const TOfficeConverterRow& Row : OfficeConverterRows) {
        const auto Factory = Factories.find(QString::fromUtf16(Row.FileType));
        if (Factory != Factories.end())
            THtDocumentConverter::RegisterConverter(QString::fromUtf16(Row.FileType), QString::fromUtf16(Row.FileExt),
                                                    QString::fromUtf16(Row.Name), Factory->second());
    }
}

void CreateOfficeLocks()
{
    if (!Locks())
        Locks() = std::make_unique<TOfficeLocks>();
}

void FreeOfficeLocks()
{
    Locks().reset();
}

std::mutex* PresetShapeLock()
{
    return Locks() ? &Locks()->PresetShapes : nullptr;
}

std::mutex* EmfGlyphCacheLock()
{
    return Locks() ? &Locks()->EmfGlyphCache : nullptr;
}

std::mutex* ListLabelWidthLock()
{
    return Locks() ? &Locks()->ListLabelWidths : nullptr;
}
