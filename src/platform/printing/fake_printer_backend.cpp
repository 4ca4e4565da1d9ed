/*
 * Records print jobs and draws their pages into one shared PDF sink. StartJob adds a record and
 * returns a job that refers back to the backend, and the job's calls then update that record and
 * draw through the sink. The sink is made when first needed and dropped by CloseSink, while the
 * page total runs on across sinks. Jobs hold a reference to the backend, so it must outlive them.
 */
#include "platform/printing/fake_printer_backend.h"

#include "platform/printing/paper_keywords.h"

#include <algorithm>

class TFakePrinterBackend::TFakeJob : public IPrintJob
{
public:
    // The record is kept by index, not by pointer, because a later StartJob can make FJobs
    // reallocate.
    TFakeJob(TFakePrinterBackend& Owner, std::size_t Index) : FOwner(Owner), FIndex(Index) {}

    QPainter& StartPage(const TPrintPageSetup& Setup) override
    {
        TPdfPageSink& Sink = FOwner.Sink();
        // AddPrinter gives each printer the sink's resolution, so a setup taken from the printer's
        // capabilities passes this check.
        if (Setup.Resolution != Sink.Resolution())
            throw EPrinter(QStringLiteral("The fake printers draw at %1 dpi only").arg(Sink.Resolution()));
        // The sink goes first: if it raises, the page is not counted.
        QPainter& Result = Sink.StartPage(Setup.Paper);
        ++Job().PageCount;
        return Result;
    }

    QPainter& Painter() override
    {
        // Only this call uses up the failures, not StartPage, so the page is already counted when
        // it raises. After FailPainting(2) two calls raise and the third returns the painter.
        if (FOwner.FFailures > 0) {
            --FOwner.FFailures;
            throw EPrinter(QStringLiteral("The printer is not responding"));
        }
        return FOwner.Sink().Painter();
    }

    void Finish() override { Job().Finished = true; }
    // Only the flag changes: pages already started stay in the PDF and in the page counts.
    void Abort() override { Job().Finished = false; }

private:
    TJob& Job() { return FOwner.FJobs[FIndex]; }

    TFakePrinterBackend& FOwner;
    std::size_t FIndex;
};

TFakePrinterBackend::TFakePrinterBackend(const QString& SinkFile, int Resolution)
    : FSinkFile(SinkFile), FResolution(Resolution)
{}

TFakePrinterBackend::~TFakePrinterBackend() = default;

void TFakePrinterBackend::AddPrinter(const QString& Name, const TPrinterDeviceCaps& Caps)
{
    FPrinters.push_back({Name, Caps});
    // The caller's resolution is replaced, because all printers share one sink.
    FPrinters.back().Caps.Resolution = FResolution;
}

void TFakePrinterBackend::SetDefaultPrinter(const QString& Name)
{
    FDefault = Name;
    FDefaultSet = true;
}

bool TFakePrinterBackend::CloseSink()
{
    if (!FSink)
        return true;
    // The count is taken before the sink goes. With 3 pages closed here and 2 printed later,
    // PageCount gives 5.
    FPagesBeforeSink += FSink->PageCount();
    const bool Written = FSink->Close();
    FSink.reset();
    return Written;
}

int TFakePrinterBackend::PageCount() const
{
    return FPagesBeforeSink + (FSink ? FSink->PageCount() : 0);
}

TPrinterPaperInfo TFakePrinterBackend::Paper(int Id, const QMargins& Margins)
{
    const TStandardPaper* Standard = StandardPaper(Id);
    if (!Standard)
        throw EPrinter(QStringLiteral("No standard paper has the id %1").arg(Id));
    return {QString::fromLatin1(Standard->Name), Id, Standard->Size, Margins, Standard->Keyword};
}

TPrinterBinInfo TFakePrinterBackend::Bin(const QString& Name, int Id)
{
    const TStandardBin* Standard = StandardBin(Id);
    // Unlike an unknown paper, an unknown tray does not raise: it gets a keyword from its driver
    // id, so 257 becomes "tray-1".
    return {Name, Id, Standard ? QByteArray(Standard->Keyword) : "tray-" + QByteArray::number(Id - DMBIN_USER)};
}

TPrinterDeviceCaps TFakePrinterBackend::OfficeCaps()
{
    TPrinterDeviceCaps Caps;
    const QMargins Margins(50, 50, 50, 50);
    for (int Id : {1, 5, 8, 9, 11})
        Caps.Papers.push_back(Paper(Id, Margins));
    Caps.Bins = {Bin(QStringLiteral("Automatically Select"), 7), Bin(QStringLiteral("Tray 1"), 257),
                 Bin(QStringLiteral("Tray 2"), 258), Bin(QStringLiteral("Manual Feed"), 4)};
    Caps.Duplex = true;
    Caps.Landscape = true;
    Caps.DefaultMode.dmPaperSize = DMPAPER_A4;
    Caps.DefaultMode.dmDefaultSource = 7;
    Caps.DefaultMode.dmColor = DMCOLOR_COLOR;
    return Caps;
}

QStringList TFakePrinterBackend::PrinterNames()
{
    QStringList Names;
    for (const TFakePrinter& Printer : FPrinters)
        Names << Printer.Name;
    return Names;
}

QString TFakePrinterBackend::DefaultPrinterName()
{
    // The flag tells an empty name set on purpose (no default) from no call to SetDefaultPrinter
    // at all.
    if (FDefaultSet)
        return FDefault;
    return FPrinters.empty() ? QString() : FPrinters.front().Name;
}

TPrinterDeviceCaps TFakePrinterBackend::Capabilities(const QString& Printer)
{
    const auto Found = std::find_if(FPrinters.begin(), FPrinters.end(),
                                    [&](const TFakePrinter& Item) { return Item.Name == Printer; });
    if (Found == FPrinters.end())
        throw EPrinter(QStringLiteral("Printer not found: %1").arg(Printer));
    return Found->Caps;
}

std::unique_ptr<IPrintJob> TFakePrinterBackend::StartJob(const QString& Printer, const QString& Title,
                                                         const TDeviceMode& Mode, const TPrinterDeviceCaps&)
{
    // Checked before the record is added, so a failed start leaves no job behind.
    Capabilities(Printer);  // an unknown printer raises
    // The pages printed so far give the job's first page: after a job of 3 pages the next one
    // starts at index 3.
    FJobs.push_back({Printer, Title, Mode, PageCount(), 0, false});
    return std::make_unique<TFakeJob>(*this, FJobs.size() - 1);
}

TPdfPageSink& TFakePrinterBackend::Sink()
{
    if (!FSink)
        FSink = std::make_unique<TPdfPageSink>(FSinkFile, QStringLiteral("Fake printer output"), FResolution);
    return *FSink;
}
