#include "pressbench/app/reader_startup.h"

#include "pressbench/app/settings.h"
#include "pressbench/office/base/converter_registry.h"
#include "pressbench/office/base/format_qualifier.h"
#include "pressbench/office/base/office_settings.h"

namespace {

bool Initialized = false;

// The converters of the readers that are built, by file type; each reader
// adds its own entries here as it lands.
TOfficeConverterFactories ReaderConverterFactories()
{
    return {};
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
