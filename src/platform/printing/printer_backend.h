#pragma once
// The print system under the platform printer object (printer.h): which
// printers exist, what each can do, and print jobs whose pages are painted
// with QPainter. The default backend talks to CUPS; tests install a fake one
// (fake_printer_backend.h) so that no real queue is needed.

#include "platform/core/errors.h"
#include "platform/printing/device_mode.h"

#include <QByteArray>
#include <QMargins>
#include <QSize>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QPainter;

// A failure of the print system: unknown printer, job that cannot be
// started or submitted, device that stops answering.
DECLARE_EXCEPTION(EPrinter, Exception)

struct TPrinterPaperInfo
{
    QString Name;        // as the driver spells it
    int Id = 0;          // the device mode's paper id
    QSize Size;          // tenths of a millimetre, as the paper is fed
    QMargins Margins;    // unprintable borders, tenths of a millimetre
    QByteArray Keyword;  // the print system's media name
};

struct TPrinterBinInfo
{
    QString Name;
    int Id = 0;          // the device mode's default source
    QByteArray Keyword;  // the print system's media-source name
};

struct TPrinterDeviceCaps
{
    std::vector<TPrinterPaperInfo> Papers;  // in driver order
    std::vector<TPrinterBinInfo> Bins;      // in driver order
    bool Duplex = false;
    bool Landscape = true;
    int Resolution = 300;  // dots per inch of the pages painted
    // The driver's defaults; its dmColor is DMCOLOR_COLOR on a colour printer.
    TDeviceMode DefaultMode;

    // Null when the printer has no such paper or tray.
    const TPrinterPaperInfo* FindPaper(int Id) const;
    const TPrinterBinInfo* FindBin(int Id) const;
};

// The size and resolution of the pages of a job, fixed when it starts.
struct TPrintPageSetup
{
    QSize Paper;  // tenths of a millimetre, as the sheet lies (landscape: wider than high)
    int Resolution = 300;
};

class IPrintJob
{
public:
    virtual ~IPrintJob() = default;
    // Starts the next page and returns its painter: one unit is one device
    // pixel, the origin the sheet's top left corner. The painter stays the
    // same object for every page of the job.
    virtual QPainter& StartPage(const TPrintPageSetup& Setup) = 0;
    // The painter of the current page; raises EPrinter when the device
    // cannot be drawn on.
    virtual QPainter& Painter() = 0;
    // Hands the pages to the print system.
    virtual void Finish() = 0;
    // Drops the pages.
    virtual void Abort() = 0;
};

class IPrinterBackend
{
public:
    virtual ~IPrinterBackend() = default;
    // In the order the print system gives them.
    virtual QStringList PrinterNames() = 0;
    // Empty when there is no default printer.
    virtual QString DefaultPrinterName() = 0;
    // Raises EPrinter for a printer that does not exist.
    virtual TPrinterDeviceCaps Capabilities(const QString& Printer) = 0;
    // A job on Printer with the settings of Mode; raises EPrinter when it
    // cannot be started.
    virtual std::unique_ptr<IPrintJob> StartJob(const QString& Printer, const QString& Title, const TDeviceMode& Mode,
                                                const TPrinterDeviceCaps& Caps) = 0;
};

// The installed backend, else the default one (CUPS).
IPrinterBackend& PrinterBackend();

// Installs Backend (null restores the default) and returns the one
// installed before (null when it was the default). The platform printer
// object forgets its printer and drops a running job.
std::unique_ptr<IPrinterBackend> SetPrinterBackend(std::unique_ptr<IPrinterBackend> Backend);
