#pragma once
// The process-wide printer object: the current printer of the installed
// backend, its device mode (the settings the next job starts with), and the
// job being printed. Lengths follow the device conventions: the painter's
// unit is one device pixel, its origin the top left corner of the printable
// area; sizes of the device are reported as the classic device figures.

#include "platform/printing/printer_backend.h"

#include <QFont>
#include <QString>
#include <QStringList>

#include <memory>

class QPainter;

// The figures of the device (classic GetDeviceCaps values).
struct TDeviceCaps
{
    int LogPixelsX = 0;  // dots per inch
    int LogPixelsY = 0;
    int HorzSize = 0;  // printable area in millimetres
    int VertSize = 0;
    int HorzRes = 0;  // printable area in pixels
    int VertRes = 0;
    int PhysicalWidth = 0;  // the sheet in pixels
    int PhysicalHeight = 0;
    int PhysicalOffsetX = 0;  // unprintable left and top border in pixels
    int PhysicalOffsetY = 0;
};

class TPrinter
{
public:
    TPrinter();
    ~TPrinter();
    TPrinter(const TPrinter&) = delete;
    TPrinter& operator=(const TPrinter&) = delete;

    // The backend's printers, asked afresh.
    QStringList Printers();
    // The index of the current printer in Printers(); -1 when there is none.
    // The default printer is current until another one is chosen.
    int PrinterIndex();
    // -1 chooses the default printer. The device mode becomes the driver's
    // defaults. Raises EPrinter for an index out of range, while printing,
    // or when the backend does not know the printer.
    void SetPrinterIndex(int Index);
    // Empty when there is no printer.
    QString PrinterName();
    // The device mode of the current printer; null when there is none.
    TDeviceMode* DeviceMode();
    // The device mode becomes the driver's defaults again.
    void ResetDeviceMode();
    // Of the current printer; raises EPrinter when there is none.
    const TPrinterDeviceCaps& Capabilities();

    QString Title() const { return FTitle; }
    void SetTitle(const QString& Value) { FTitle = Value; }

    // DMORIENT_PORTRAIT or DMORIENT_LANDSCAPE, as the device mode has it.
    int Orientation();
    // Raises EPrinter while printing (the job keeps its orientation) or
    // without a printer.
    void SetOrientation(int Value);

    // The running job's figures, else those the device mode gives.
    TDeviceCaps DeviceCaps();
    int PageWidth() { return DeviceCaps().HorzRes; }
    int PageHeight() { return DeviceCaps().VertRes; }

    // Starts a job on the current printer with the device mode as it is
    // now; its first page is begun. Raises EPrinter while printing or
    // without a printer.
    void BeginDoc();
    // Ends the page (an untouched page stays blank) and begins the next.
    void NewPage();
    // Hands the job to the print system. A job whose only page was never
    // drawn on prints nothing.
    void EndDoc();
    // Drops the job.
    void Abort();
    bool Printing() const { return FJob != nullptr; }
    // 1-based number of the current page of the job.
    int PageNumber() const { return FPageNumber; }
    // The painter of the current page; raises EPrinter when not printing or
    // when the device cannot be drawn on. Every page starts with the
    // default font, a black pen, no brush and the world transform at
    // identity: use setWorldTransform, not resetTransform, which would also
    // drop the mapping onto the printable area.
    QPainter& Canvas();
    // The font every page starts with.
    static QFont DefaultFont();

    // Forgets the current printer and drops a running job (the backend has
    // changed).
    void Forget();

private:
    void EnsureSelected();
    void Select(const QString& Name);
    void StartPendingPage();
    TDeviceCaps FiguresOf(const TDeviceMode& Mode) const;
    void RequirePrinter();
    void RequireIdle() const;

    bool FSelected = false;
    QString FName;
    TPrinterDeviceCaps FCaps;
    TDeviceMode FMode;
    QString FTitle;

    std::unique_ptr<IPrintJob> FJob;
    TDeviceCaps FJobFigures;
    TPrintPageSetup FJobSetup;
    int FPageNumber = 0;
    int FPagesStarted = 0;
    bool FPagePending = false;
};

// The printer object of the process.
TPrinter& Printer();

// Network printer connections ("\\server\printer") do not exist here:
// always raises EPrinter "Printer connections are not supported: <Name>".
[[noreturn]] void AddPrinterConnection(const QString& Name);
