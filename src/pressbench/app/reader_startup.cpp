/*
 * Connects the document readers to the rest of the program and disconnects them again.
 * Initialisation creates the locks, prepares the reader tables, registers a factory per file type,
 * fills the two metafile hooks and applies a configured password. Shutdown clears the hooks, drops
 * cached glyphs and fonts and frees the locks. The Initialized flag pairs the two functions, so a
 * repeated call of either has no effect.
 */
#include "pressbench/app/reader_startup.h"

#include "pressbench/app/settings.h"
#include "pressbench/office/base/converter_registry.h"
#include "pressbench/office/base/format_qualifier.h"
#include "pressbench/office/base/office_hooks.h"
#include "pressbench/office/base/office_settings.h"
#include "pressbench/office/books/chm_container.h"
#include "pressbench/office/books/epub_document.h"
#include "pressbench/office/books/fb2_document.h"
#include "pressbench/office/docx/docx_document.h"
#include "pressbench/office/docx/tree/docx_nodes.h"
#include "pressbench/office/metafile/emf_player.h"
#include "pressbench/office/metafile/metafile_html.h"
#include "pressbench/office/metafile/metafile_text.h"
#include "pressbench/office/metafile/pict_image.h"
#include "pressbench/office/sheets/excel/excel_workbook.h"
#include "pressbench/office/sheets/ods/sxc_converter.h"
#include "pressbench/office/sheets/xlsx/xlsx_document.h"
#include "pressbench/office/slides/ppt/ppt_document.h"
#include "pressbench/office/slides/pptx/pptx_document.h"
#include "pressbench/office/word/word_document.h"
#include "pressbench/pdfreader/pdf_document_html.h"
#include "pressbench/pdfreader/pdf_tokenizer.h"
#include "pressbench/textformats/csv_document.h"
#include "pressbench/textformats/html_container.h"
#include "pressbench/textformats/markdown_document.h"
#include "pressbench/textformats/msg/outlook_message.h"
#include "pressbench/textformats/rtf/rtf_document.h"
#include "pressbench/textformats/simple_pdf_export.h"
#include "pressbench/textformats/text_document.h"
#include "pressbench/textformats/tiff_document.h"

namespace {

// True from the start of initialisation until shutdown begins; a new initialisation is possible
// after that.
bool Initialized = false;

// The table below stores instances of this function without calling them, so no converter is built
// at registration. Each call makes a new, separate object behind the common interface.
template <class TConverter>
std::shared_ptr<IHtDocumentConverter> MakeConverter()
{
    return std::make_shared<TConverter>();
}

// The converters of the readers that are built, by file type; each reader
// adds its own entries here as it lands.
TOfficeConverterFactories ReaderConverterFactories()
{
    // Keys are upper case and without a dot. Alternative names share a converter class: TXT and
    // CFG, HTML and HTM, CHM and CHML, PICT and PCT, TIFF and TIF, XLSX and XLSB. A new spelling
    // of a known format therefore needs just another row.
    return {
        {QStringLiteral("TXT"), MakeConverter<TTextConverterInt>},
        {QStringLiteral("CFG"), MakeConverter<TTextConverterInt>},
        {QStringLiteral("HTML"), MakeConverter<THTMLConverterInt>},
        {QStringLiteral("HTM"), MakeConverter<THTMLConverterInt>},
        {QStringLiteral("MD"), MakeConverter<TMarkDownConverterInt>},
        {QStringLiteral("CSV"), MakeConverter<TCSVConverterInt>},
        {QStringLiteral("FB2"), MakeConverter<TFB2ConverterInt>},
        {QStringLiteral("PICT"), MakeConverter<TPictConverterInt>},
        {QStringLiteral("CHM"), MakeConverter<TCHMConverterInt>},
        {QStringLiteral("CHML"), MakeConverter<TCHMConverterInt>},
        {QStringLiteral("PCT"), MakeConverter<TPictConverterInt>},
        {QStringLiteral("TIFF"), MakeConverter<TTiffConverterInt>},
        {QStringLiteral("TIF"), MakeConverter<TTiffConverterInt>},
        {QStringLiteral("DOCX"), MakeConverter<TDOCXConverterInt>},
        {QStringLiteral("DOC"), MakeConverter<TDOCConverterInt>},
        {QStringLiteral("PDF"), MakeConverter<TPDFConverterInt>},
        {QStringLiteral("XLS"), MakeConverter<TXLSConverterInt>},
        {QStringLiteral("XLSX"), MakeConverter<TXLSXConverterInt>},
        {QStringLiteral("XLSB"), MakeConverter<TXLSXConverterInt>},
        {QStringLiteral("RTF"), MakeConverter<TRTFConverterInt>},
        {QStringLiteral("MSG"), MakeConverter<TOutlookOfficeMessageConverterInt>},
        {QStringLiteral("EPUB"), MakeConverter<TEPUBConverterInt>},
        {QStringLiteral("SXC"), MakeConverter<TSXCConverterInt>},
        {QStringLiteral("PPTX"), MakeConverter<TPPTXConverterInt>},
        {QStringLiteral("PPT"), MakeConverter<TPPTConverterInt>},
    };
}

}  // namespace

void InitDocumentReaderUnit()
{
    if (Initialized)
        return;
    // Set before the work starts, so a call made from within one of the steps returns at once.
    Initialized = true;
    // The locks come first here and go last in DoneDocumentReaderUnit, so they exist throughout
    // the other steps.
    CreateOfficeLocks();
    RegisterDOCXElementClasses();
    InitPDFCharClasses();
    RegisterOfficeConverters(ReaderConverterFactories());
    // Plain function pointers through which other code reaches the metafile readers; shutdown sets
    // both back to null.
    OfficeHooks().PictBytesToHTML = PictBytesToHTML;
    OfficeHooks().MetafileToHTML = MetafileToHTML;
    THtDocumentConverter::RegisterFormatQualifier(std::make_shared<THtFormatQualifier>());
    // InitializePressbenchUnits calls InitHtmlPdfExportUnits straight after this function, which
    // keeps this exporter ahead of whatever that step registers.
    THtPagedExporter::RegisterExporter(THtPDFExport::FileFormat(), THtPDFExport::StaticClass());
    // A missing file, section or key reads as empty, and an empty value leaves the office code's
    // own default in force.
    const QString Password = ReadPressbenchSetting(QStringLiteral("Office"), QStringLiteral("DefaultPassword"));
    if (!Password.isEmpty())
        SetOfficeDefaultPassword(Password);
}

void DoneDocumentReaderUnit()
{
    // Without a matching initialisation there is nothing to release, and the locks must not be
    // freed twice.
    if (!Initialized)
        return;
    Initialized = false;
    // Cleared before the caches are released, so that no new work enters through the hooks
    // meanwhile.
    OfficeHooks().PictBytesToHTML = nullptr;
    OfficeHooks().MetafileToHTML = nullptr;
    ClearEmfGlyphCache();
    ReleaseMeasuringFonts();
    FreeOfficeLocks();
}
