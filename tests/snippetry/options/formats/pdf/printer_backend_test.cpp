// The platform printer object over the fake and the CUPS backends.
#include "pdf_printer_fixture.h"

#include "common/cups_required.h"
#include "platform/printing/cups_backend.h"
#include "platform/printing/paper_keywords.h"

#include <QPainter>

#include <map>

namespace {

// Exercises the shared printer object on a fake backend that records its jobs, then the keyword
// tables and the CUPS backend. Selecting a printer loads its device mode; callers edit that mode
// in place, and the device figures, the job and the CUPS options are derived from it. A job runs
// from BeginDoc through Canvas and NewPage to EndDoc or Abort, and printer and orientation cannot
// change in between. Printed sheets are checked by reading the output back.
TEST_F(PdfPrinterComponent, PrinterObjectStartsOnDefaultPrinterAndSelectsByIndex)
{
    EXPECT_EQ(Printer().Printers(), QStringList({QStringLiteral("Office Laser"), QStringLiteral("Mono Draft"),
                                                 QStringLiteral("Office Laser Annex")}));
    EXPECT_EQ(Printer().PrinterIndex(), 0);
    ASSERT_NE(Printer().DeviceMode(), nullptr);
    EXPECT_EQ(Printer().DeviceMode()->dmPaperSize, DMPAPER_A4);

    Printer().DeviceMode()->dmDefaultSource = 4;
    Printer().SetPrinterIndex(1);
    EXPECT_EQ(Printer().PrinterName(), QStringLiteral("Mono Draft"));
    EXPECT_EQ(Printer().DeviceMode()->dmPaperSize, 1);
    EXPECT_THROW(Printer().SetPrinterIndex(3), EPrinter);
    EXPECT_EQ(Printer().PrinterName(), QStringLiteral("Mono Draft"));

    Fake->SetDefaultPrinter(QStringLiteral("Office Laser Annex"));
    // -1 looks up the default printer at the time of the call, so it finds the one set just
    // before, at index 2, and not the printer the test started on.
    Printer().SetPrinterIndex(-1);
    EXPECT_EQ(Printer().PrinterIndex(), 2);
    // Another printer starts from the driver's defaults.
    EXPECT_EQ(*Printer().DeviceMode(), TFakePrinterBackend::OfficeCaps().DefaultMode);
}

TEST_F(PdfPrinterComponent, PrinterObjectWithoutPrinters)
{
    SetPrinterBackend(std::make_unique<TFakePrinterBackend>(OutputFile(), Dpi));
    EXPECT_EQ(Printer().PrinterIndex(), -1);
    EXPECT_EQ(Printer().DeviceMode(), nullptr);
    EXPECT_TRUE(Printer().PrinterName().isEmpty());
    try {
        Printer().BeginDoc();
        FAIL() << "a job without a printer";
    } catch (const EPrinter& Error) {
        EXPECT_EQ(Error.Message(), QStringLiteral("There is no default printer currently selected"));
    }
}

TEST_F(PdfPrinterComponent, DeviceFiguresFollowPaperOrientationAndMargins)
{
    struct TCase
    {
        const char* Name;
        int PaperSize;
        int Orientation;
        QSize Custom;
        TDeviceCaps Expected;
    };
    // A4 is 595 x 842 points; 5 mm margins are 14 points.
    const std::vector<TCase> Cases = {
        {"A4 portrait", 9, DMORIENT_PORTRAIT, {}, {72, 72, 200, 287, 567, 814, 595, 842, 14, 14}},
        {"A4 landscape", 9, DMORIENT_LANDSCAPE, {}, {72, 72, 287, 200, 814, 567, 842, 595, 14, 14}},
        {"Letter", 1, DMORIENT_PORTRAIT, {}, {72, 72, 206, 270, 584, 764, 612, 792, 14, 14}},
        {"custom 100 x 150 mm",
         DMPAPER_USER,
         DMORIENT_PORTRAIT,
         {1000, 1500},
         {72, 72, 90, 140, 255, 397, 283, 425, 14, 14}},
        {"unknown paper id: the default paper",
         77,
         DMORIENT_PORTRAIT,
         {},
         {72, 72, 200, 287, 567, 814, 595, 842, 14, 14}},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        TDeviceMode& Mode = *Printer().DeviceMode();
        // The mode is edited in place and still holds the row before, so a row writes all four
        // members.
        Mode.dmPaperSize = Case.PaperSize;
        Mode.dmOrientation = Case.Orientation;
        // A default QSize is -1 x -1. The named papers and the unknown id ignore these two
        // members, so only the custom row depends on them.
        Mode.dmPaperWidth = Case.Custom.width();
        Mode.dmPaperLength = Case.Custom.height();
        const TDeviceCaps Figures = Printer().DeviceCaps();
        EXPECT_EQ(Figures.PhysicalWidth, Case.Expected.PhysicalWidth);
        EXPECT_EQ(Figures.PhysicalHeight, Case.Expected.PhysicalHeight);
        EXPECT_EQ(Figures.PhysicalOffsetX, Case.Expected.PhysicalOffsetX);
        EXPECT_EQ(Figures.PhysicalOffsetY, Case.Expected.PhysicalOffsetY);
        EXPECT_EQ(Figures.HorzRes, Case.Expected.HorzRes);
        EXPECT_EQ(Figures.VertRes, Case.Expected.VertRes);
        EXPECT_EQ(Figures.HorzSize, Case.Expected.HorzSize);
        EXPECT_EQ(Figures.VertSize, Case.Expected.VertSize);
        EXPECT_EQ(Figures.LogPixelsX, Dpi);
        EXPECT_EQ(Printer().PageWidth(), Case.Expected.HorzRes);
    }
}

// A job that was neither drawn on nor given a new page leaves no sheet: it is recorded with no
// pages and not finished. After NewPage blank pages count too, so the second job has four: drawn,
// blank, drawn, blank.
TEST_F(PdfPrinterComponent, JobsCarryDeviceModeAndDropEmptyOnes)
{
    TDeviceMode& Mode = *Printer().DeviceMode();
    Mode.dmFields |= DM_DEFAULTSOURCE | DM_DUPLEX;
    Mode.dmDefaultSource = 258;
    Mode.dmDuplex = DMDUP_VERTICAL;
    Printer().SetTitle(QStringLiteral("Quarterly"));

    // Nothing drawn: nothing printed.
    Printer().BeginDoc();
    Printer().EndDoc();
    ASSERT_EQ(Fake->Jobs().size(), 1u);
    EXPECT_EQ(Fake->Jobs()[0].PageCount, 0);
    EXPECT_FALSE(Fake->Jobs()[0].Finished);

    Printer().BeginDoc();
    EXPECT_EQ(Printer().PageNumber(), 1);
    QPainter& Canvas = Printer().Canvas();
    Canvas.drawText(QPoint(0, 20), QStringLiteral("First sheet"));
    Printer().NewPage();
    Printer().NewPage();  // an untouched page stays as a blank sheet
    Printer().Canvas().drawText(QPoint(0, 20), QStringLiteral("Third sheet"));
    Printer().NewPage();  // as does a page asked for last
    EXPECT_EQ(Printer().PageNumber(), 4);
    Printer().EndDoc();

    ASSERT_EQ(Fake->Jobs().size(), 2u);
    const TFakePrinterBackend::TJob& Job = Fake->Jobs()[1];
    EXPECT_TRUE(Job.Finished);
    EXPECT_EQ(Job.Title, QStringLiteral("Quarterly"));
    EXPECT_EQ(Job.Printer, QStringLiteral("Office Laser"));
    EXPECT_EQ(Job.Mode.dmDefaultSource, 258);
    EXPECT_EQ(Job.Mode.dmDuplex, DMDUP_VERTICAL);
    EXPECT_EQ(Job.PageCount, 4);
    TPdfKitDocument& Out = Output();
    ASSERT_EQ(Out.PageCount(), 4);
    EXPECT_TRUE(Out.PageText(1).contains(QStringLiteral("First sheet")));
    EXPECT_TRUE(Out.PageText(2).trimmed().isEmpty());
    EXPECT_TRUE(Out.PageText(3).contains(QStringLiteral("Third sheet")));
    EXPECT_TRUE(Out.PageText(4).trimmed().isEmpty());
}

// The painter's origin is 14 pixels in from the sheet's corner, so the square from 0 to 40 lands
// on sheet pixels 14 to 54. The strip at -14, 100 would land at 0, 114 and must be clipped.
TEST_F(PdfPrinterComponent, PainterOriginIsThePrintableArea)
{
    Printer().BeginDoc();
    QPainter& Canvas = Printer().Canvas();
    Canvas.fillRect(QRect(0, 0, 40, 40), Qt::black);
    // Outside the printable area nothing reaches the sheet.
    Canvas.fillRect(QRect(-14, 100, 14, 40), Qt::black);
    Printer().EndDoc();
    // EndDoc has to come first, because the sheet is read from the finished job. Rendering at the
    // printer's own Dpi makes an image pixel equal a painter pixel plus the margin.
    const QImage Sheet = Output().RenderPageToImage(1, Dpi);
    // The probe stays 2 pixels inside the square, so blurred edges do not lower the share.
    EXPECT_GT(InkShare(Sheet, QRect(16, 16, 36, 36)), 0.95);
    EXPECT_LT(InkShare(Sheet, QRect(0, 0, 12, 12)), 0.05);
    EXPECT_LT(InkShare(Sheet, QRect(0, 102, 12, 36)), 0.05);
}

// Canvas and NewPage need a running job, while BeginDoc, SetOrientation and SetPrinterIndex refuse
// to work during one. The two states have their own messages, and Abort ends the job.
TEST_F(PdfPrinterComponent, PrinterObjectRefusesOutOfOrderCalls)
{
    const auto Message = [](const std::function<void()>& Call) {
        try {
            Call();
        } catch (const EPrinter& Error) {
            return Error.Message();
        }
        return QStringLiteral("<no error>");
    };
    EXPECT_EQ(Message([] { Printer().Canvas(); }), QStringLiteral("Printer is not currently printing"));
    EXPECT_EQ(Message([] { Printer().NewPage(); }), QStringLiteral("Printer is not currently printing"));
    Printer().BeginDoc();
    EXPECT_EQ(Message([] { Printer().BeginDoc(); }), QStringLiteral("Printing in progress"));
    EXPECT_EQ(Message([] { Printer().SetOrientation(DMORIENT_LANDSCAPE); }), QStringLiteral("Printing in progress"));
    EXPECT_EQ(Message([] { Printer().SetPrinterIndex(1); }), QStringLiteral("Printing in progress"));
    Printer().Abort();
    EXPECT_FALSE(Printer().Printing());
    EXPECT_EQ(Message([] { AddPrinterConnection(QStringLiteral("\\\\server\\Office")); }),
              QStringLiteral("Printer connections are not supported: \\\\server\\Office"));
}

// The backend refuses to paint once. The failure surfaces from Canvas, not from BeginDoc, and the
// job stays usable: the second call succeeds and EndDoc can close it.
TEST_F(PdfPrinterComponent, RefusedPaintingRaisesPrinterError)
{
    Fake->FailPainting(1);
    Printer().BeginDoc();
    EXPECT_THROW(Printer().Canvas(), EPrinter);
    EXPECT_NO_THROW(Printer().Canvas());
    Printer().EndDoc();
}

// A keyword without a fixed number gives 0, as tray-1 does. TDriverIds hands out numbers counting
// up from 257. Custom paper has no table entry, so StandardPaper gives null for it.
TEST_F(PdfPrinterComponent, PaperAndTrayKeywordTables)
{
    EXPECT_EQ(PaperIdOfKeyword("na_letter_8.5x11in"), 1);
    EXPECT_EQ(PaperIdOfKeyword("iso_a4_210x297mm"), 9);
    EXPECT_EQ(PaperIdOfKeyword("iso_a5_148x210mm"), 11);
    EXPECT_EQ(PaperIdOfKeyword("na_ledger_11x17in"), 3);
    EXPECT_EQ(PaperIdOfKeyword("oe_photo-l_3.5x5in"), 0);
    EXPECT_EQ(BinIdOfKeyword("auto"), 7);
    EXPECT_EQ(BinIdOfKeyword("manual"), 4);
    EXPECT_EQ(BinIdOfKeyword("tray-1"), 0);
    ASSERT_NE(StandardPaper(9), nullptr);
    EXPECT_EQ(StandardPaper(9)->Size, QSize(2100, 2970));
    EXPECT_EQ(StandardPaper(DMPAPER_USER), nullptr);
    TDriverIds Ids;
    EXPECT_EQ(Ids.Next(), 257);
    EXPECT_EQ(Ids.Next(), 258);
}

// The tray, duplex, colour and quality members become options only when their bits in dmFields are
// set: in the last row dmColor is monochrome without DM_COLOR, and no print-color-mode appears. A
// source id the printer lacks, such as 999, is dropped without an error.
TEST_F(PdfPrinterComponent, CupsOptionsFromDeviceMode)
{
    const TPrinterDeviceCaps Caps = TFakePrinterBackend::OfficeCaps();
    struct TCase
    {
        const char* Name;
        std::function<void(TDeviceMode&)> Change;
        std::map<QByteArray, QByteArray> Expected;
    };
    const std::vector<TCase> Cases = {
        {"defaults", [](TDeviceMode&) {}, {{"media", "iso_a4_210x297mm"}}},
        {"tray, duplex, colour, quality",
         [](TDeviceMode& Mode) {
             Mode.dmFields |= DM_DEFAULTSOURCE | DM_DUPLEX | DM_COLOR | DM_PRINTQUALITY;
             Mode.dmDefaultSource = 257;
             // Horizontal duplex turns the sheet on its short edge, hence two-sided-short-edge.
             Mode.dmDuplex = DMDUP_HORIZONTAL;
             Mode.dmColor = DMCOLOR_MONOCHROME;
             // IPP counts quality upwards, 3 for draft and 5 for high, whereas the device mode
             // levels are negative numbers.
             Mode.dmPrintQuality = DMRES_HIGH;
         },
         {{"media", "iso_a4_210x297mm"},
          {"media-source", "tray-1"},
          {"sides", "two-sided-short-edge"},
          {"print-color-mode", "monochrome"},
          {"print-quality", "5"}}},
        {"draft, simplex, colour, automatic tray",
         [](TDeviceMode& Mode) {
             Mode.dmFields |= DM_DEFAULTSOURCE | DM_DUPLEX | DM_COLOR | DM_PRINTQUALITY;
             Mode.dmDefaultSource = 7;
             Mode.dmDuplex = DMDUP_SIMPLEX;
             Mode.dmColor = DMCOLOR_COLOR;
             Mode.dmPrintQuality = DMRES_DRAFT;
         },
         {{"media", "iso_a4_210x297mm"},
          {"media-source", "auto"},
          {"sides", "one-sided"},
          {"print-color-mode", "color"},
          {"print-quality", "3"}}},
        {"resolution",
         [](TDeviceMode& Mode) {
             Mode.dmFields |= DM_PRINTQUALITY | DM_YRESOLUTION;
             // A positive dmPrintQuality is a resolution in dpi and not a level, so
             // printer-resolution is sent in place of print-quality.
             Mode.dmPrintQuality = 600;
             Mode.dmYResolution = 600;
         },
         {{"media", "iso_a4_210x297mm"}, {"printer-resolution", "600dpi"}}},
        {"custom size of a paper the printer has",
         [](TDeviceMode& Mode) {
             Mode.dmPaperSize = DMPAPER_USER;
             // In tenths of a millimetre, 1480 x 2100 is the A5 the printer lists, so that paper's
             // keyword is sent and no custom one.
             Mode.dmPaperWidth = 1480;
             Mode.dmPaperLength = 2100;
         },
         {{"media", "iso_a5_148x210mm"}}},
        {"custom size",
         [](TDeviceMode& Mode) {
             Mode.dmPaperSize = DMPAPER_USER;
             // No listed paper measures 100 x 150 mm, so the keyword is built from the size.
             Mode.dmPaperWidth = 1000;
             Mode.dmPaperLength = 1500;
         },
         {{"media", "custom_100x150mm_100x150mm"}}},
        {"tray the printer lacks, field not set",
         [](TDeviceMode& Mode) {
             Mode.dmFields |= DM_DEFAULTSOURCE;
             Mode.dmDefaultSource = 999;
             Mode.dmColor = DMCOLOR_MONOCHROME;
         },
         {{"media", "iso_a4_210x297mm"}}},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        TDeviceMode Mode = Caps.DefaultMode;
        Case.Change(Mode);
        std::map<QByteArray, QByteArray> Options;
        for (const auto& [Name, Value] : CupsJobOptions(Mode, Caps))
            Options[Name] = Value;
        // Whole maps are compared, so an extra option fails as well as a missing one, and the
        // order of the options does not matter.
        EXPECT_EQ(Options, Case.Expected);
    }
}

// Needs no test queue: the capabilities come from the fake, and sending must fail because the
// queue does not exist.
TEST_F(PdfPrinterComponent, CupsJobOnUnknownQueueFailsWhenSent)
{
    TCupsPrinterBackend Cups;
    const TPrinterDeviceCaps Caps = TFakePrinterBackend::OfficeCaps();
    // A job without pages sends nothing.
    EXPECT_NO_THROW(
        Cups.StartJob(QStringLiteral("no-such-queue-here"), QStringLiteral("Empty"), Caps.DefaultMode, Caps)->Finish());
    const std::unique_ptr<IPrintJob> Job =
        Cups.StartJob(QStringLiteral("no-such-queue-here"), QStringLiteral("Lost"), Caps.DefaultMode, Caps);
    Job->StartPage({QSize(2100, 2970), 300}).drawText(QPoint(100, 100), QStringLiteral("lost"));
    EXPECT_NO_THROW(Job->Painter());
    // Starting the job and painting raise nothing; the pages are sent in Finish, so the unknown
    // queue shows up only there.
    EXPECT_THROW(Job->Finish(), EPrinter);
}

// Only where the scheduler holds the test queue that scripts/start-cups.sh sets up.
TEST_F(PdfPrinterComponent, CupsBackendReadsTheTestQueue)
{
    TCupsPrinterBackend Cups;
    const QString Queue = QStringLiteral("pressbench-test");
    if (!Cups.PrinterNames().contains(Queue))
        SKIP_OR_FAIL_WITHOUT_CUPS("no CUPS scheduler with the queue " << Queue.toStdString());
    const TPrinterDeviceCaps Caps = Cups.Capabilities(Queue);
    const TPrinterPaperInfo* A4 = Caps.FindPaper(9);
    ASSERT_NE(A4, nullptr);
    // The queue lists its media as borderless variants of the standard sizes.
    EXPECT_TRUE(A4->Keyword.startsWith("iso_a4_210x297mm")) << A4->Keyword.constData();
    EXPECT_EQ(A4->Name, QStringLiteral("A4"));
    EXPECT_NEAR(A4->Size.width(), 2100, 2);
    EXPECT_NEAR(A4->Size.height(), 2970, 2);
    ASSERT_NE(Caps.FindPaper(1), nullptr);
    EXPECT_EQ(Caps.FindPaper(1)->Size, QSize(2159, 2794));
    EXPECT_EQ(Caps.DefaultMode.dmPaperSize, 9);
    EXPECT_EQ(Caps.DefaultMode.dmColor, DMCOLOR_MONOCHROME);
    // Asking for capabilities raises at once for an unknown queue, unlike StartJob, which accepts
    // the name.
    EXPECT_THROW(Cups.Capabilities(QStringLiteral("no-such-queue-here")), EPrinter);
}

}  // namespace
