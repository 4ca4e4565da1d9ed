#pragma once
// A print system of made-up printers for tests: every page printed on any
// of them goes into one PDF file, and every job is recorded with the device
// mode it was started with, so that tests read back what was printed.

#include "platform/printing/pdf_page_sink.h"
#include "platform/printing/printer_backend.h"

#include <QList>

#include <memory>
#include <vector>

class TFakePrinterBackend : public IPrinterBackend
{
public:
    struct TJob
    {
        QString Printer;
        QString Title;
        TDeviceMode Mode;
        int FirstPage = 0;  // 0-based index of its first page in the output file
        int PageCount = 0;
        bool Finished = false;  // false: aborted or still running
    };

    // The pages go into SinkFile, drawn at Resolution dots per inch.
    explicit TFakePrinterBackend(const QString& SinkFile, int Resolution = 150);
    ~TFakePrinterBackend() override;

    // The first printer added is the default one unless SetDefaultPrinter
    // names another (an empty name: no default).
    void AddPrinter(const QString& Name, const TPrinterDeviceCaps& Caps);
    void SetDefaultPrinter(const QString& Name);
    // The next Count requests for a page's painter raise EPrinter.
    void FailPainting(int Count) { FFailures = Count; }
    // Completes the output file; false when it could not be written. Pages
    // printed afterwards start the file again.
    bool CloseSink();

    const std::vector<TJob>& Jobs() const { return FJobs; }
    int PageCount() const;

    // A standard paper by its id (see paper_keywords.h), with margins in
    // tenths of a millimetre.
    static TPrinterPaperInfo Paper(int Id, const QMargins& Margins = {});
    static TPrinterBinInfo Bin(const QString& Name, int Id);
    // A colour duplex printer: Letter, Legal, A3, A4, A5 with 5 mm margins,
    // trays "Automatically Select" (7), "Tray 1" (257), "Tray 2" (258),
    // "Manual Feed" (4); A4 from the automatic tray by default.
    static TPrinterDeviceCaps OfficeCaps();

    QStringList PrinterNames() override;
    QString DefaultPrinterName() override;
    TPrinterDeviceCaps Capabilities(const QString& Printer) override;
    std::unique_ptr<IPrintJob> StartJob(const QString& Printer, const QString& Title, const TDeviceMode& Mode,
                                        const TPrinterDeviceCaps& Caps) override;

private:
    class TFakeJob;

    TPdfPageSink& Sink();

    struct TFakePrinter
    {
        QString Name;
        TPrinterDeviceCaps Caps;
    };
    QString FSinkFile;
    int FResolution;
    std::unique_ptr<TPdfPageSink> FSink;
    int FPagesBeforeSink = 0;  // pages of files completed by CloseSink
    std::vector<TFakePrinter> FPrinters;
    QString FDefault;
    bool FDefaultSet = false;
    int FFailures = 0;
    std::vector<TJob> FJobs;
};
