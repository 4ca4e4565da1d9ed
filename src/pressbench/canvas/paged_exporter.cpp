// The exporter registry, the export time limit and saving to a file.

#include "pressbench/canvas/paged_exporter.h"

#include "platform/core/errors.h"
#include "pressbench/dom/ht_dictionary.h"

#include <QFile>

namespace {

struct THtExporterContainer
{
    QString Format;  // the key
    THtPagedExporterClass ExporterClass = nullptr;
};

QStringView ContainerFormat(const THtExporterContainer& C)
{
    return C.Format;
}

using THtExporterList = THtObjectDictionary<THtExporterContainer>;

// Written during start-up only and read afterwards without a lock.
std::unique_ptr<THtExporterList> ExporterList;

}  // namespace

void DoneExporters()
{
    ExporterList.reset();
}

bool ExportersCreated()
{
    return ExporterList != nullptr;
}

void THtPagedExporter::RegisterExporter(const QString& AFormat, THtPagedExporterClass AExporterClass)
{
    if (!ExporterList)
        ExporterList = std::make_unique<THtExporterList>(4, nullptr, &ContainerFormat, true);
    if (THtExporterContainer* Existing = ExporterList->GetObject(AFormat)) {
        Existing->ExporterClass = AExporterClass;
        return;
    }
    auto Entry = std::make_unique<THtExporterContainer>(THtExporterContainer{AFormat, AExporterClass});
    ExporterList->AddNamed(Entry.release());
}

THtPagedExporterClass THtPagedExporter::FindExporter(const QString& AFormat)
{
    if (!ExporterList)
        return nullptr;
    const THtExporterContainer* Entry = ExporterList->GetObject(AFormat);
    return Entry ? Entry->ExporterClass : nullptr;
}

bool THtPagedExporter::RenderPage(THtMetaList& /*AMeta*/, qint32 APageWidthPixels, qint32 APageHeightPixels)
{
    // Unsigned subtraction: a wrap of the tick counter gives the true
    // elapsed time.
    if (FTimeLimit != 0 && quint32(FTickSource() - FStartTick) > FTimeLimit)
        return false;
    if (FMemoryLimit > 0 && FMemorySource && FMemorySource() > FMemoryLimit)
        return false;
    ++fPage;
    FPageWidthPixels = float(APageWidthPixels);
    FPageHeightPixels = float(APageHeightPixels);
    return true;
}

void THtPagedExporter::SetTimeLimit(quint32 AStartTick, quint32 ALimit, THtTickSource ATickSource)
{
    FStartTick = AStartTick;
    FTimeLimit = ALimit;
    FTickSource = ATickSource;
}

void THtPagedExporter::SetMemoryLimit(qint64 ABytes, qint64 (*AMemorySource)())
{
    FMemoryLimit = ABytes;
    FMemorySource = AMemorySource;
}

void THtPagedExporter::SavetoFile(const QString& AFileName)
{
    QFile File(AFileName);
    if (!File.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(AFileName, File.errorString()));
    SavetoStream(File);
}
