/*
 * Keeps the current printer with its device mode and runs at most one job on it. The printer is
 * chosen on first need; changing it or its orientation is refused while a job runs. BeginDoc
 * freezes the sheet figures for the whole job. Pages are begun lazily: BeginDoc and NewPage only
 * mark one as pending, and Canvas, NewPage or EndDoc starts it on the device, which lets EndDoc
 * drop a job nobody drew on.
 */
#include "platform/printing/printer.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr double TenthsPerInch = 254;
const QSize FallbackPaper(2100, 2970);  // A4, for a printer that names no paper

// A4 is 2100 tenths of a millimetre wide: at 150 dpi that is 2100 * 150 / 254 = 1240.2, so 1240
// pixels.
int Pixels(int Tenths, int Dpi)
{
    return int(std::lround(Tenths * double(Dpi) / TenthsPerInch));
}

int Millimetres(int Pixels, int Dpi)
{
    return std::max(1, int(std::lround(Pixels * 25.4 / Dpi)));
}

struct TSheet
{
    QSize Paper;  // tenths of a millimetre, as the sheet lies
    QMargins Margins;
};

// Margins come from the paper found: the mode's own, else the driver's default, else the first
// listed. A user-defined size replaces only the paper's size, so its margins may be those of the
// default paper. Without any paper the margins are zero.
TSheet SheetOf(const TDeviceMode& Mode, const TPrinterDeviceCaps& Caps)
{
    TSheet Sheet;
    const TPrinterPaperInfo* Paper = Caps.FindPaper(Mode.dmPaperSize);
    if (!Paper)
        Paper = Caps.FindPaper(Caps.DefaultMode.dmPaperSize);
    if (!Paper && !Caps.Papers.empty())
        Paper = &Caps.Papers.front();
    if (Mode.dmPaperSize == DMPAPER_USER && Mode.dmPaperWidth > 0 && Mode.dmPaperLength > 0)
        Sheet.Paper = QSize(Mode.dmPaperWidth, Mode.dmPaperLength);
    else
        Sheet.Paper = Paper ? Paper->Size : FallbackPaper;
    if (Paper)
        Sheet.Margins = Paper->Margins;
    if (Mode.dmOrientation == DMORIENT_LANDSCAPE) {
        // The sheet is turned a quarter counter-clockwise: its top edge becomes the left one.
        Sheet.Paper.transpose();
        Sheet.Margins =
            QMargins(Sheet.Margins.top(), Sheet.Margins.right(), Sheet.Margins.bottom(), Sheet.Margins.left());
    }
    return Sheet;
}

}  // namespace

TPrinter::TPrinter() = default;

TPrinter::~TPrinter() = default;

QStringList TPrinter::Printers()
{
    return PrinterBackend().PrinterNames();
}

void TPrinter::EnsureSelected()
{
    if (FSelected)
        return;
    // Set even when no printer is found, so an empty result is remembered until SetPrinterIndex or
    // Forget.
    FSelected = true;
    const QStringList Names = Printers();
    QString Name = PrinterBackend().DefaultPrinterName();
    if (!Names.contains(Name))
        Name = Names.isEmpty() ? QString() : Names.first();
    if (!Name.isEmpty())
        Select(Name);
}

void TPrinter::Select(const QString& Name)
{
    // The backend is asked first: if it raises, the former printer, its capabilities and its mode
    // stay as they were.
    TPrinterDeviceCaps Caps = PrinterBackend().Capabilities(Name);
    FName = Name;
    FCaps = std::move(Caps);
    FMode = FCaps.DefaultMode;
}

int TPrinter::PrinterIndex()
{
    EnsureSelected();
    return FName.isEmpty() ? -1 : int(Printers().indexOf(FName));
}

void TPrinter::SetPrinterIndex(int Index)
{
    RequireIdle();
    const QStringList Names = Printers();
    if (Index == -1) {
        FSelected = false;
        FName.clear();
        EnsureSelected();
        return;
    }
    if (Index < 0 || Index >= Names.size())
        throw EPrinter(QStringLiteral("Printer index out of range"));
    FSelected = true;
    Select(Names[Index]);
}

QString TPrinter::PrinterName()
{
    EnsureSelected();
    return FName;
}

TDeviceMode* TPrinter::DeviceMode()
{
    EnsureSelected();
    // The pointer leads to the live mode, so edits through it count for the next BeginDoc; the
    // next choice of a printer overwrites them.
    return FName.isEmpty() ? nullptr : &FMode;
}

void TPrinter::ResetDeviceMode()
{
    EnsureSelected();
    FMode = FCaps.DefaultMode;
}

const TPrinterDeviceCaps& TPrinter::Capabilities()
{
    RequirePrinter();
    return FCaps;
}

int TPrinter::Orientation()
{
    EnsureSelected();
    return FMode.dmOrientation == DMORIENT_LANDSCAPE ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
}

void TPrinter::SetOrientation(int Value)
{
    RequireIdle();
    RequirePrinter();
    // The bit in dmFields marks the orientation as a field that has been set.
    FMode.dmFields |= DM_ORIENTATION;
    FMode.dmOrientation = Value == DMORIENT_LANDSCAPE ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
}

TDeviceCaps TPrinter::FiguresOf(const TDeviceMode& Mode) const
{
    const TSheet Sheet = SheetOf(Mode, FCaps);
    const int Dpi = std::max(FCaps.Resolution, 1);
    TDeviceCaps Figures;
    Figures.LogPixelsX = Figures.LogPixelsY = Dpi;
    Figures.PhysicalWidth = Pixels(Sheet.Paper.width(), Dpi);
    Figures.PhysicalHeight = Pixels(Sheet.Paper.height(), Dpi);
    Figures.PhysicalOffsetX = Pixels(Sheet.Margins.left(), Dpi);
    Figures.PhysicalOffsetY = Pixels(Sheet.Margins.top(), Dpi);
    // On A4 at 150 dpi with 5 mm margins: 1240 - 30 - 30 = 1180 pixels. Margins wider than the
    // sheet still leave 1.
    Figures.HorzRes = std::max(1, Figures.PhysicalWidth - Figures.PhysicalOffsetX - Pixels(Sheet.Margins.right(), Dpi));
    Figures.VertRes =
        std::max(1, Figures.PhysicalHeight - Figures.PhysicalOffsetY - Pixels(Sheet.Margins.bottom(), Dpi));
    Figures.HorzSize = Millimetres(Figures.HorzRes, Dpi);
    Figures.VertSize = Millimetres(Figures.VertRes, Dpi);
    return Figures;
}

TDeviceCaps TPrinter::DeviceCaps()
{
    // DeviceMode can be edited during a job, so the figures frozen by BeginDoc answer here.
    if (FJob)
        return FJobFigures;
    RequirePrinter();
    return FiguresOf(FMode);
}

void TPrinter::BeginDoc()
{
    RequireIdle();
    RequirePrinter();
    FJobFigures = FiguresOf(FMode);
    FJobSetup = {SheetOf(FMode, FCaps).Paper, std::max(FCaps.Resolution, 1)};
    // If the backend raises, FJob stays empty and the printer remains idle.
    FJob = PrinterBackend().StartJob(FName, FTitle, FMode, FCaps);
    FPageNumber = 1;
    FPagesStarted = 0;
    FPagePending = true;
}

void TPrinter::StartPendingPage()
{
    if (!FPagePending)
        return;
    QPainter& Painter = FJob->StartPage(FJobSetup);
    // Cleared only after the page has started, so a failed start can be tried again.
    FPagePending = false;
    ++FPagesStarted;
    // Device coordinates start at the printable area, as on the device itself.
    const QRect Sheet(0, 0, FJobFigures.PhysicalWidth, FJobFigures.PhysicalHeight);
    // Viewport and window have the same size, so the mapping only shifts and does not scale: with
    // offsets of 30, the point (0, 0) lands on sheet pixel (30, 30).
    Painter.setViewport(Sheet.translated(FJobFigures.PhysicalOffsetX, FJobFigures.PhysicalOffsetY));
    Painter.setWindow(Sheet);
    Painter.setWorldTransform(QTransform());
    // Set after the mapping, because the clip is given in the shifted coordinates.
    Painter.setClipRect(QRect(0, 0, FJobFigures.HorzRes, FJobFigures.VertRes));
    Painter.setFont(DefaultFont());
}

void TPrinter::NewPage()
{
    if (!FJob)
        throw EPrinter(QStringLiteral("Printer is not currently printing"));
    // Forces out a page that was not drawn on, so that it counts as blank. BeginDoc, NewPage,
    // EndDoc therefore give two blank pages.
    StartPendingPage();
    FPagePending = true;
    ++FPageNumber;
}

void TPrinter::EndDoc()
{
    if (!FJob)
        throw EPrinter(QStringLiteral("Printer is not currently printing"));
    // The job leaves the member first, so the printer is idle again even if a call below raises.
    std::unique_ptr<IPrintJob> Job = std::move(FJob);
    const bool Pending = std::exchange(FPagePending, false);
    FPageNumber = 0;
    if (FPagesStarted == 0) {
        Job->Abort();
        return;
    }
    if (Pending)
        Job->StartPage(FJobSetup);  // the blank page NewPage asked for
    Job->Finish();
}

void TPrinter::Abort()
{
    // Does nothing without a job, so Forget can call it at any time.
    if (!FJob)
        return;
    std::unique_ptr<IPrintJob> Job = std::move(FJob);
    FPagePending = false;
    FPageNumber = 0;
    Job->Abort();
}

QPainter& TPrinter::Canvas()
{
    if (!FJob)
        throw EPrinter(QStringLiteral("Printer is not currently printing"));
    StartPendingPage();
    // The job is asked on each call, so a device failure can surface here after the page has
    // already started.
    return FJob->Painter();
}

QFont TPrinter::DefaultFont()
{
    return QFont(QStringLiteral("Sans Serif"), 10);
}

void TPrinter::Forget()
{
    // The job goes first, while the state it was started from is still there; the next query then
    // chooses a printer afresh.
    Abort();
    FSelected = false;
    FName.clear();
    FCaps = {};
    FMode = {};
}

void TPrinter::RequirePrinter()
{
    EnsureSelected();
    if (FName.isEmpty())
        throw EPrinter(QStringLiteral("There is no default printer currently selected"));
}

void TPrinter::RequireIdle() const
{
    if (FJob)
        throw EPrinter(QStringLiteral("Printing in progress"));
}

TPrinter& Printer()
{
    static TPrinter Object;
    return Object;
}

void AddPrinterConnection(const QString& Name)
{
    throw EPrinter(QStringLiteral("Printer connections are not supported: %1").arg(Name));
}
