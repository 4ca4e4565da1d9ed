/*
 * Drives a print job: it picks the printer and its options, then sends the pages of a PDF document
 * to it. PrintDoc sets title and orientation, asks the dialog, clamps the page range, opens the
 * job and hands over to one of three loops: n-up sheets, collated pages, or single pages with
 * per-page preparation and retries. All of them share FSelectedPage, which the tray choice reads,
 * and FFirstPageOfJob, which must be true after every BeginDoc so that no blank sheet is ejected.
 * A tray or orientation change closes the job and opens another, so one call can produce several
 * jobs.
 */
#include "snippetry/options/formats/pdf/pdf_printer.h"

#include "platform/pdfkit/pdf_kit_canvas.h"
#include "platform/printing/printer.h"
#include "shared/range_split.h"
#include "snippetry/options/formats/pdf/pdf_multipage.h"
#include "snippetry/options/formats/pdf/printers_info.h"
#include "snippetry/options/formats/pdf/xpdf.h"

#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr double MillimetresPerPoint = 25.4 / 72;

bool IsLandscapePrinter()
{
    return Printer().Orientation() == DMORIENT_LANDSCAPE;
}

int RoundedPoints(double Value)
{
    return int(std::lround(Value));
}

}  // namespace

TgtPDFPrinter::TgtPDFPrinter()
    : FPrinterCapabilities(std::make_unique<TgtPrinterCapabilities>()),
      FAdvancedPrinterSettings(std::make_unique<TgtAdvancedPrinterSettings>())
{
    try {
        LoadCapabilities();
    } catch (const Exception&) {
        // A machine without printers still gets a component.
    }
    // Runs even when loading failed; the capability flags then keep their false defaults and the
    // settings get "not supported" as the answer.
    WireSettings();
}

TgtPDFPrinter::~TgtPDFPrinter() = default;

QString TgtPDFPrinter::About() const
{
    return QStringLiteral("PDF printer component");
}

QString TgtPDFPrinter::Version() const
{
    return QStringLiteral("4.0.1");
}

void TgtPDFPrinter::SetAdvancedPrinterSettings(std::unique_ptr<TgtAdvancedPrinterSettings> Value)
{
    // Null is ignored, so FAdvancedPrinterSettings can be dereferenced elsewhere without a check.
    if (!Value)
        return;
    FAdvancedPrinterSettings = std::move(Value);
    WireSettings();
}

// The callbacks hold a raw pointer to the capabilities object. LoadCapabilities refills that
// object in place, so the answers follow a printer change without rewiring; replacing the object
// itself would leave the pointer dangling. A new settings object has to be wired again.
void TgtPDFPrinter::WireSettings()
{
    TgtAdvancedPrinterSettings& Settings = *FAdvancedPrinterSettings;
    const TgtPrinterCapabilities* Caps = FPrinterCapabilities.get();
    Settings.OnDuplexmodePrintingChange = [Caps] { return Caps->FDuplex; };
    Settings.OnBinSelectionByNameChange = [Caps](const QString& Name) -> std::optional<int> {
        if (const TgtBinName* Bin = Caps->FindBin(Name))
            return Bin->Id;
        return std::nullopt;
    };
    Settings.OnBinSelectionByIndexChange = [Caps](int Id) { return Caps->HasBinId(Id); };
    Settings.OnColorMonoChromePrintingChange = [Caps] { return Caps->FColor; };
    Settings.OnOrientationPrintingChange = [Caps] { return Caps->FLandscape; };
}

void TgtPDFPrinter::LoadCapabilities()
{
    const TPrinterDeviceCaps& Device = Printer().Capabilities();
    TgtPrinterCapabilities& Caps = *FPrinterCapabilities;
    Caps.FPapers.Clear();
    for (const TPrinterPaperInfo& Paper : Device.Papers)
        Caps.FPapers.Add(Paper.Name, Paper.Id, TPoint{Paper.Size.width(), Paper.Size.height()});
    Caps.FLandscape = Device.Landscape;
    Caps.FDuplex = Device.Duplex;
    Caps.FColor = Device.DefaultMode.dmColor >= DMCOLOR_COLOR;
    Caps.FBinNames.clear();
    for (const TPrinterBinInfo& Bin : Device.Bins)
        Caps.FBinNames.push_back({Bin.Name, Bin.Id});
}

QStringList TgtPDFPrinter::GetInstalledPrinters() const
{
    return Printer().Printers();
}

bool TgtPDFPrinter::SelectPrinterByIndex(int Index)
{
    if (Index < -1 || Index >= Printer().Printers().size())
        return false;
    Printer().SetPrinterIndex(Index);
    LoadCapabilities();
    return true;
}

bool TgtPDFPrinter::SelectPrinterByName(const QString& Name)
{
    const int Index = int(Printer().Printers().indexOf(Name));
    // The test for a missing name must come first: -1 passed on to SelectPrinterByIndex would
    // select the default printer.
    return Index >= 0 && SelectPrinterByIndex(Index);
}

void TgtPDFPrinter::PrintBlankPage()
{
    Printer().BeginDoc();
    // A page nobody drew on would make an empty job.
    Printer().Canvas();
    Printer().EndDoc();
}

void TgtPDFPrinter::ChoosePaperSourceByPDFPageSize()
{
    if (!FPDFDocument2 || !FPDFPrinterInfo)
        return;
    const TxPDF& Doc = *FPDFDocument2;
    // Points become tenths of a millimetre, the unit of TPaperRec::Dim. A page of 595 x 842 points
    // gives 2099 x 2970, an area of 6234030.
    const qint64 Width = std::llround(Doc.PageWidth(FSelectedPage) * MillimetresPerPoint * 10);
    const qint64 Height = std::llround(Doc.PageHeight(FSelectedPage) * MillimetresPerPoint * 10);
    if (Width <= 0 || Height <= 0)
        return;
    const qint64 Area = Width * Height;
    // A tray wins only when its paper differs from the page by less than 9 page areas.
    qint64 Best = 10 * Area;
    std::optional<int> Chosen;
    for (const TgtBinName& Bin : FPrinterCapabilities->FBinNames) {
        const TPaperRec* Paper = FPrinterCapabilities->FPapers.Find(FPDFPrinterInfo->Find(Bin.Name)->Paper());
        if (!Paper)
            continue;
        const qint64 PaperArea = qint64(Paper->Dim.X) * Paper->Dim.Y;
        // Only areas are compared, so a paper listed as 2970 x 2100 matches a portrait page
        // equally well. The strict comparison lets the first of several equally close trays win.
        if (std::llabs(PaperArea - Area) < std::llabs(Best - Area)) {
            Chosen = Bin.Id;
            Best = PaperArea;
        }
    }
    if (!Chosen || *Chosen == FAdvancedPrinterSettings->BinIndex())
        return;
    // The tray is part of the job's settings: a new tray means a new job.
    const bool WasPrinting = Printer().Printing();
    if (WasPrinting)
        Printer().EndDoc();
    // Set while no job is open, and before BeginDoc so that the new job starts with the tray. A
    // job is reopened only if one was running, which lets this method be called outside printing.
    FAdvancedPrinterSettings->SetBinIndex(*Chosen);
    if (WasPrinting) {
        Printer().BeginDoc();
        FFirstPageOfJob = true;
    }
}

void TgtPDFPrinter::ApplyAutoRotate(const TxPDF& Doc)
{
    const int Width = RoundedPoints(Doc.PageWidth(FSelectedPage));
    const int Height = RoundedPoints(Doc.PageHeight(FSelectedPage));
    const int Rotation = Doc.PageRotation(FSelectedPage);
    // A 595 x 842 page turned by 90 prints landscape, and so does any page turned by 270. An
    // unturned 842 x 595 page reaches the last branch with the same result. Everything else gets
    // the orientation held in the settings.
    if ((Rotation == 90 && Width < Height) || Rotation == 270) {
        Printer().SetOrientation(DMORIENT_LANDSCAPE);
    } else if (Height >= Width || Rotation != 0) {
        try {
            FAdvancedPrinterSettings->SetOrientation(FAdvancedPrinterSettings->Orientation());
        } catch (const Exception&) {
            // The printer keeps its orientation.
        }
    } else {
        Printer().SetOrientation(DMORIENT_LANDSCAPE);
    }
}

std::vector<bool> TgtPDFPrinter::WantedPages(int ToPage) const
{
    // Indexed by page number, so slot 0 exists but is not used. An empty range marks every page.
    std::vector<bool> Wanted(std::size_t(ToPage) + 1, FRange.isEmpty());
    if (FRange.isEmpty())
        return Wanted;
    TRangeSplit Split(ToPage);
    Split.Analize(FRange);
    QStringList List;
    Split.Generate(List, 1, ToPage);
    for (const QString& Item : List) {
        const int Page = Item.toInt();
        // toInt yields 0 for text that is no number, and this check drops it along with pages
        // beyond the table.
        if (Page >= 1 && Page <= ToPage)
            Wanted[std::size_t(Page)] = true;
    }
    return Wanted;
}

void TgtPDFPrinter::PrintDoc()
{
    if (!FPDFDocument2)
        throw EPDFPrinterError(QStringLiteral("There is no PDF document to print"));
    TxPDF& Doc = *FPDFDocument2;
    Printer().SetTitle(FTitle);
    const int PageCount = Doc.PageCount();
    if (PageCount < 1)
        return;
    // ApplyAutoRotate measures the selected page, so page 1 decides the orientation the job starts
    // with.
    FSelectedPage = 1;
    if (FAutoRotate)
        ApplyAutoRotate(Doc);
    FDialog.MinPage = 1;
    FDialog.MaxPage = PageCount;
    if (FShowSetupDialog && !PrintDialogService().Execute(FDialog))
        return;

    int FromPage = FDialog.PageNumbers ? FDialog.FromPage : 1;
    int ToPage = FDialog.PageNumbers ? FDialog.ToPage : PageCount;
    // From is kept at or below To, and both are clamped into the document: 12 to 20 in a document
    // of 10 pages becomes 10 to 10.
    FromPage = std::min(FromPage, ToPage);
    FromPage = std::clamp(FromPage, 1, PageCount);
    ToPage = std::clamp(ToPage, 1, PageCount);
    const int Copies = std::max(FNumCopies, 1);
    // Sized by the clamped ToPage, so the page loops cannot index past its end.
    const std::vector<bool> Wanted = WantedPages(ToPage);

    Printer().BeginDoc();
    FFirstPageOfJob = true;
    try {
        if (FMultipage && (FMultipage->Cols > 1 || FMultipage->Rows > 1))
            PrintMultipage(Doc);
        else if (FDialog.Collate)
            PrintCollated(Doc, FromPage, ToPage, Copies, Wanted);
        else
            PrintPages(Doc, FromPage, ToPage, Copies, Wanted);
    } catch (...) {
        // The job may already be closed, for instance when BeginDoc failed inside RestartJob,
        // hence the check before EndDoc.
        if (Printer().Printing()) {
            try {
                Printer().EndDoc();
            } catch (const Exception&) {
                // The first failure is the one to report.
            }
        }
        throw;
    }
    if (Printer().Printing())
        Printer().EndDoc();
}

void TgtPDFPrinter::NewPageUnlessFirst()
{
    // BeginDoc already supplies the first page, so three pages need only two NewPage calls.
    if (!FFirstPageOfJob)
        Printer().NewPage();
    FFirstPageOfJob = false;
}

void TgtPDFPrinter::PrintCollated(TxPDF& Doc, int FromPage, int ToPage, int Copies, const std::vector<bool>& Wanted)
{
    for (int Copy = 0; Copy < Copies; ++Copy)
        for (int Page = FromPage; Page <= ToPage; ++Page) {
            if (!Wanted[std::size_t(Page)])
                continue;
            FSelectedPage = Page;
            NewPageUnlessFirst();
            PlacePrinterPage(Doc, Page);
        }
}

void TgtPDFPrinter::PrintPages(TxPDF& Doc, int FromPage, int ToPage, int Copies, const std::vector<bool>& Wanted)
{
    for (int Copy = 0; Copy < Copies; ++Copy) {
        int Printed = 0;
        for (int Page = FromPage; Page <= ToPage; ++Page) {
            // PreparePage may restart the job and set FFirstPageOfJob, so it has to run before
            // NewPageUnlessFirst. Unwanted pages are tested first and cause no tray or orientation
            // change.
            if (!Wanted[std::size_t(Page)] || !PreparePage(Doc, Page))
                continue;
            NewPageUnlessFirst();
            PlaceWithRetries(Doc, Page);
            ++Printed;
        }
        // An odd number of sides would start the next copy on the back of a sheet.
        if (FDuplexPrintingMode != dpmNone && Printed % 2 == 1) {
            // With three printed sides this opens side 4 and leaves it blank; the next copy's
            // NewPage then opens side 5, the front of a new sheet.
            Printer().NewPage();
            FFirstPageOfJob = false;
        }
    }
}

bool TgtPDFPrinter::PreparePage(TxPDF& Doc, int Page)
{
    if (FPrintPage != ppAll) {
        const int Width = RoundedPoints(Doc.PageWidth(Page));
        const int Height = RoundedPoints(Doc.PageHeight(Page));
        // A square page satisfies neither comparison and prints under both filters.
        if ((FPrintPage == ppLandscape && Width < Height) || (FPrintPage == ppPortrait && Height < Width))
            return false;
    }
    // Must precede the tray choice, which measures the selected page.
    FSelectedPage = Page;
    const int Width = RoundedPoints(Doc.PageWidth(Page));
    const int Height = RoundedPoints(Doc.PageHeight(Page));
    if (FAdvancedPrinterSettings->ChoosePaperSource())
        ChoosePaperSourceByPDFPageSize();
    const int Rotation = Doc.PageRotation(Page);
    // A fixed rotation replaces the automatic handling below. The setting is normalised for the
    // comparison, so 450 counts as 90 and a page already at 90 is left alone.
    if (FRotatePage > 0) {
        if (Rotation != ((FRotatePage % 360) + 360) % 360)
            Doc.SetPageRotation(Page, FRotatePage);
        return true;
    }
    if (!IsLandscapePrinter()
        && ((Rotation == 90 && Height > Width) || (Rotation == 270 && Height < Width)
            || (Rotation == 0 && Width > Height)))
        RestartJob(DMORIENT_LANDSCAPE);
    // The printer is asked again because the step above may have just switched it. An 842 x 595
    // page at 270 on a portrait printer first restarts the job in landscape and is then set to
    // 180.
    if (IsLandscapePrinter() && Rotation == 270 && Height < Width)
        Doc.SetPageRotation(Page, 180);
    if (FAutoRotate && IsLandscapePrinter() && Rotation == 0 && Height > Width)
        RestartJob(DMORIENT_PORTRAIT);
    return true;
}

void TgtPDFPrinter::RestartJob(int Orientation)
{
    // The orientation is changed between two jobs, and the new job starts with its first page
    // still unused.
    Printer().EndDoc();
    Printer().SetOrientation(Orientation);
    Printer().BeginDoc();
    FFirstPageOfJob = true;
}

void TgtPDFPrinter::PlaceWithRetries(TxPDF& Doc, int Page)
{
    QElapsedTimer Clock;
    Clock.start();
    while (Clock.elapsed() < FRetryTimes.TryLimitMs) {
        try {
            PlacePrinterPage(Doc, Page);
            return;
        } catch (const EPrinter&) {
            // Only EPrinter is retried; other exceptions leave at once. With the default times, a
            // refusal at 17.5 s pauses until 18.5 s and allows one more try, whose refusal is
            // rethrown. With a pause of 2000 ms the clock would reach 19.5 s, the loop would end
            // and the page would be skipped without an error.
            if (Clock.elapsed() >= FRetryTimes.RetryWindowMs)
                throw;
        }
        // A negative pause would turn into a huge unsigned value, so it is raised to 0. The
        // calling thread sleeps here.
        QThread::msleep(ulong(std::max(FRetryTimes.PauseMs, 0)));
    }
    // The printer kept refusing: the page is left out.
}

void TgtPDFPrinter::PrintMultipage(TxPDF& Doc)
{
    const TDeviceCaps Device = Printer().DeviceCaps();
    const TPagePlacement Area = SheetArea(Device);
    // PrintDoc has checked that FMultipage is not null. Sheets are composed for the whole
    // printable area and fitted between the margins only when drawn.
    TPDFMultiPage Composer(*FMultipage, TRect{0, 0, Area.PageWidth, Area.PageHeight}, Device.LogPixelsX, Doc);
    // As with single pages, the far margins are added to the far edges.
    const QRectF Target(QPointF(Area.LeftMargin, Area.TopMargin),
                        QPointF(Area.PageWidth + Area.RightMargin, Area.PageHeight + Area.BottomMargin));
    while (const std::unique_ptr<QPicture> Sheet = Composer.Next()) {
        NewPageUnlessFirst();
        QPainter& Canvas = Printer().Canvas();
        // Target is in device pixels, so any transform left on the canvas would displace the
        // sheet.
        Canvas.setWorldTransform(QTransform());
        StretchDrawPicture(Canvas, *Sheet, Target);
    }
}
