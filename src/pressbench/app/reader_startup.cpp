#include "pressbench/app/reader_startup.h"

#include "pressbench/app/settings.h"
#include "pressbench/office/base/converter_registry.h"
#include "pressbench/office/base/format_qualifier.h"
#include "pressbench/office/base/office_settings.h"
#include "pressbench/textformats/chm_container.h"
#include "pressbench/textformats/csv_document.h"
#include "pressbench/textformats/fb2_document.h"
#include "pressbench/textformats/html_container.h"
#include "pressbench/textformats/markdown_document.h"
#include "pressbench/textformats/pict_image.h"
#include "pressbench/textformats/text_document.h"
#include "pressbench/textformats/tiff_document.h"

namespace {

bool Initialized = false;

template <class TConverter>
std::shared_ptr<IHtDocumentConverter> MakeConverter()
{
    return std::make_shared<TConverter>();
}

// The converters of the readers that are built, by file type; each reader
// adds its own entries here as it lands.
TOfficeConverterFactories ReaderConverterFactories()
{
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
    };
}

}  // namespace

void InitDocumentReaderUnit()
{
    if (Initialized)
        return;
    Initialized = true;
    CreateOfficeLocks();
    RegisterOfficeConverters(ReaderConverterFactories());
    THtDocumentConverter::RegisterFormatQualifier(std::make_shared<THtFormatQualifier>());
    const QString Password = ReadPressbenchSetting(QStringLiteral("Office"), QStringLiteral("DefaultPassword"));
    if (!Password.isEmpty())
        SetOfficeDefaultPassword(Password);
}

void DoneDocumentReaderUnit()
{
    if (!Initialized)
        return;
    Initialized = false;
    FreeOfficeLocks();
}
