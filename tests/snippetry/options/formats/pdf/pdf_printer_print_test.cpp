// Printing documents made by the tests through the fake printers and
// reading the printed file back.
#include "pdf_printer_fixture.h"

#include "snippetry/options/formats/pdf/pdf_multipage.h"
#include "snippetry/options/formats/pdf/pdf_printer.h"
#include "snippetry/options/formats/pdf/printers_info.h"

#include <QDate>
#include <QElapsedTimer>
#include <QRegularExpression>

namespace {

// Every page printed with its number between "#" signs in the header.
std::unique_ptr<TgtPDFPrinter> MakeComponent(TxPDF& Doc)
{
    auto Component = std::make_unique<TgtPDFPrinter>();
    // Printing changes the document handed in here, as page rotations show: tests read them back
    // from Doc after PrintDoc. A document shared between cases therefore keeps what an earlier run
    // did to it.
    Component->SetPDFDocument2(&Doc);
    // Without this PrintDoc goes through the scripted dialog first; only DialogChoosesThePages
    // turns it on again.
    Component->SetShowSetupDialog(false);
    Component->SetPrintMethod(2);  // as the print options set it
    Component->Header().Text = QStringLiteral("#[page]#");
    return Component;
}

// The header numbers of the printed pages; "" for a blank page.
QStringList PageTags(const TPdfKitDocument& Out)
{
    // The pages' own text, such as "Page 3", holds no "#", so only the header can match. Without a
    // match captured(1) is a null string, which compares equal to the empty tag that Numbers makes
    // for a blank page.
    static const QRegularExpression Tag(QStringLiteral("#(\\d+)#"));
    QStringList Tags;
    for (int Page = 1; Page <= Out.PageCount(); ++Page)
        Tags << Tag.match(Out.PageText(Page)).captured(1);
    return Tags;
}

// Expected value for PageTags, where 0 stands for a blank page: Numbers({3, 0}) gives "3" and "".
QStringList Numbers(std::initializer_list<int> Pages)
{
    QStringList Tags;
    for (int Page : Pages)
        Tags << (Page == 0 ? QString() : QString::number(Page));
    return Tags;
}

// One orientation for each job in the order given. Callers pass PrintedJobs(), so a job that was
// begun but got no page does not count.
std::vector<int> JobOrientations(const std::vector<TFakePrinterBackend::TJob>& Jobs)
{
    std::vector<int> Orientations;
    for (const TFakePrinterBackend::TJob& Job : Jobs)
        Orientations.push_back(Job.Mode.dmOrientation);
    return Orientations;
}

// The test pages' black block (40, 100, 120 x 80 points) where a page of
// the sheet's size lands on it at actual size.
const QRect BlockOnSheet(45, 105, 110, 70);

// Two pages in two copies make four sheets in the order 2, 4, 2, 4. The component is set up by
// hand here since MakeComponent would put its own tag into the header.
TEST_F(PdfPrinterComponent, PrintsRangeTwiceWithHeaderFooterAndWatermark)
{
    TxPDF Doc;
    MakeDocument(Doc, FivePages());
    TgtPDFPrinter Component;
    Component.SetPDFDocument2(&Doc);
    Component.SetShowSetupDialog(false);
    Component.SetPrintMethod(2);
    Component.SetTitle(QStringLiteral("Quarterly report"));
    Component.SetRange(QStringLiteral("2,4"));
    Component.SetNumCopies(2);
    // Zero fits the page to the printable area. For page 2 on a landscape sheet that area is 814 x
    // 567, so the height decides: 567 / 595 is 0.953, and 842 points across become 802.
    Component.SetScaling(0);
    Component.Header().Text = QStringLiteral("Page [page] of [name]");
    // Pads the page number with zeros to three digits, so page 2 reads "002".
    Component.Header().Len = 3;
    Component.Header().Position = cpLeft;
    Component.Footer().Text = QStringLiteral("Printed [date:yyyy-mm-dd][unknown]");
    Component.Footer().Position = cpRight;
    Component.SetFileName(QStringLiteral("report.pdf"));
    Component.SetWatermark(QStringLiteral("CONFIDENTIAL"));
    Component.SetWatermarkFontSize(30);
    Component.SetMediaBox(true);

    Component.PrintDoc();

    EXPECT_EQ(DialogScript->Calls, 0);
    // Page 2 is landscape: the job restarts in landscape before anything is
    // drawn, and the Letter page turned by 90 degrees fits that sheet too.
    const std::vector<TFakePrinterBackend::TJob> Jobs = PrintedJobs();
    // Has to be an ASSERT: Jobs[0] is read right below and does not exist if nothing was printed.
    ASSERT_EQ(Jobs.size(), 1u);
    EXPECT_EQ(Jobs[0].Title, QStringLiteral("Quarterly report"));
    EXPECT_EQ(Jobs[0].Mode.dmOrientation, DMORIENT_LANDSCAPE);
    // OutputSizes closes the sink and loads the file into Printed. The checks below use Printed
    // directly, so this call has to stay ahead of them.
    EXPECT_EQ(OutputSizes(), std::vector<QSize>(4, A4Landscape));
    const QStringList Expected = {QStringLiteral("Page 002 of report.pdf"), QStringLiteral("Page 004 of report.pdf"),
                                  QStringLiteral("Page 002 of report.pdf"), QStringLiteral("Page 004 of report.pdf")};
    // The macro writes the month as mm, while Qt's format needs MM; mm would give minutes in Qt.
    const QString Today = QStringLiteral("Printed ") + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    for (int Page = 1; Page <= 4; ++Page) {
        SCOPED_TRACE(Page);
        const QString Text = Printed.PageText(Page);
        EXPECT_TRUE(Text.contains(Expected[Page - 1])) << Text.toStdString();
        EXPECT_TRUE(Text.contains(Today));
        EXPECT_TRUE(Text.contains(QStringLiteral("CONFIDENTIAL")));
    }
    // Page 2 fitted to the landscape sheet: 802 x 567 at (20, 14) on the
    // sheet, its block shrunk with it.
    const QImage First = Printed.RenderPageToImage(1, Dpi);
    // The block at (40, 100), 120 x 80, shrinks by 0.953 to about 114 x 76 and lands near (58,
    // 109) once the offset (20, 14) is added. The rectangle lies a few pixels inside it, so soft
    // edges do not count.
    EXPECT_GT(InkShare(First, QRect(62, 112, 100, 60)), 0.9);
    EXPECT_LT(InkShare(First, QRect(200, 300, 100, 40)), 0.05);
}

TEST_F(PdfPrinterComponent, DebugPrintsThePlacementFigures)
{
    TxPDF Doc;
    MakeDocument(Doc, PortraitPages(1));
    const std::unique_ptr<TgtPDFPrinter> Component = MakeComponent(Doc);
    // Keeps the header's text off the sheet, leaving the figures to be looked for among the page's
    // own text.
    Component->Header().Visible = false;
    Component->SetDebug(true);
    Component->PrintDoc();
    const QString Text = Output().PageText(1);
    // With 14 points off each side the A4 sheet leaves 595 - 28 = 567 by 842 - 28 = 814, which the
    // second pattern expects. The patterns accept any run of white space, as text read back from a
    // PDF need not keep its spacing.
    const QStringList Lines = {QStringLiteral("plm\\s+14\\s+prm\\s+14\\s+ptm\\s+14\\s+pbm\\s+14"),
                               QStringLiteral("pw\\s+567\\s+ph\\s+814"), QStringLiteral("dw\\s+595\\s+dh\\s+842")};
    for (const QString& Line : Lines)
        EXPECT_TRUE(Text.contains(QRegularExpression(Line))) << Line.toStdString() << " in " << Text.toStdString();
}

// In duplex a copy with an odd number of pages gets a blank back, otherwise the next copy would
// begin on the reverse of the last page. Five pages in two copies thus make 12 sides, while two
// pages need no filler and simplex never gets one.
TEST_F(PdfPrinterComponent, DuplexStartsEveryCopyOnANewSheet)
{
    TxPDF Doc;
    MakeDocument(Doc, PortraitPages(5));
    struct TCase
    {
        const char* Name;
        QString Range;
        TgtDuplexPrintingMode Duplex;
        QStringList Expected;
    };
    const std::vector<TCase> Cases = {
        {"odd count", QString(), dpmVertical, Numbers({1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5, 0})},
        {"even count", QStringLiteral("2,4"), dpmHorizontal, Numbers({2, 4, 2, 4})},
        {"odd range", QStringLiteral("1-3"), dpmVertical, Numbers({1, 2, 3, 0, 1, 2, 3, 0})},
        {"simplex", QStringLiteral("1-3"), dpmNone, Numbers({1, 2, 3, 1, 2, 3})},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        // The framework has already run SetUp once; running it for each case brings in a new fake
        // printer and dialog, so jobs of an earlier case are not counted. Fake and DialogScript
        // point to new objects afterwards and must not be kept across cases.
        SetUp();
        const std::unique_ptr<TgtPDFPrinter> Component = MakeComponent(Doc);
        Component->SetRange(Case.Range);
        Component->SetNumCopies(2);
        Component->SetDuplexPrintingMode(Case.Duplex);
        Component->PrintDoc();
        EXPECT_EQ(PageTags(Output()), Case.Expected);
        for (int Page = 1; Page <= Printed.PageCount(); ++Page) {
            if (Case.Expected[Page - 1].isEmpty()) {
                // An empty tag only proves that the header is missing. The ink check proves that
                // no page was drawn either: 0.0001 of 595 x 842 pixels is about 50 pixels.
                EXPECT_LT(InkShare(Printed.RenderPageToImage(Page, Dpi), QRect(0, 0, 595, 842)), 0.0001) << Page;
            }
        }
        TearDown();
    }
}

// The portrait filter and the change of orientation apply only when pages are printed one after
// the other. Collated, the same filter is set, yet all five pages come out, in order, on portrait
// sheets of a single job.
TEST_F(PdfPrinterComponent, CollatedPrintingSkipsPageChecks)
{
    TxPDF Doc;
    MakeDocument(Doc, FivePages());
    struct TCase
    {
        const char* Name;
        bool Collate;
        int Copies;
        QStringList Pages;
        std::vector<QSize> Sizes;
        // Orientation of each job that printed a page. In the first case pages 1 and 3 share a
        // job, page 4 needs a landscape one and page 5 a third.
        std::vector<int> Jobs;
    };
    const QSize P = A4Portrait;
    const QSize L = A4Landscape;
    const std::vector<TCase> Cases = {
        // Page 2 is landscape and left out; the turned Letter page asks for
        // landscape, the A4 page after it for portrait again.
        {"one page after the other",
         false,
         1,
         Numbers({1, 3, 4, 5}),
         {P, P, L, P},
         {DMORIENT_PORTRAIT, DMORIENT_LANDSCAPE, DMORIENT_PORTRAIT}},
        {"collated", true, 1, Numbers({1, 2, 3, 4, 5}), {P, P, P, P, P}, {DMORIENT_PORTRAIT}},
        {"collated copies",
         true,
         2,
         Numbers({1, 2, 3, 4, 5, 1, 2, 3, 4, 5}),
         std::vector<QSize>(10, P),
         {DMORIENT_PORTRAIT}},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        SetUp();
        const std::unique_ptr<TgtPDFPrinter> Component = MakeComponent(Doc);
        Component->SetPrintPage(ppPortrait);
        Component->SetCollate(Case.Collate);
        Component->SetNumCopies(Case.Copies);
        Component->PrintDoc();
        // Goes first because it loads Printed, which the next check reads.
        EXPECT_EQ(OutputSizes(), Case.Sizes);
        EXPECT_EQ(PageTags(Printed), Case.Pages);
        EXPECT_EQ(JobOrientations(PrintedJobs()), Case.Jobs);
        TearDown();
    }
}

// With auto-rotation each page decides its sheet, so page 3 brings portrait back. Without it the
// sheet stays landscape from page 2 on. Doc is shared by both cases, so the second starts from the
// rotations the first left behind.
TEST_F(PdfPrinterComponent, OrientationFollowsThePages)
{
    TxPDF Doc;
    MakeDocument(
        Doc, {{595, 842, "Page 1", 0}, {842, 595, "Page 2", 0}, {595, 842, "Page 3", 0}, {842, 595, "Page 4", 270}});
    struct TCase
    {
        const char* Name;
        bool AutoRotate;
        std::vector<QSize> Sizes;
    };
    const QSize P = A4Portrait;
    const QSize L = A4Landscape;
    const std::vector<TCase> Cases = {
        {"auto-rotation", true, {P, L, P, L}},
        // Wide pages still turn the sheet; tall ones no longer turn it back.
        {"fixed", false, {P, L, L, L}},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        SetUp();
        const std::unique_ptr<TgtPDFPrinter> Component = MakeComponent(Doc);
        Component->SetAutoRotate(Case.AutoRotate);
        Component->PrintDoc();
        EXPECT_EQ(OutputSizes(), Case.Sizes);
        EXPECT_EQ(PageTags(Printed), Numbers({1, 2, 3, 4}));
        TearDown();
    }
    // The page turned by 270 degrees on a landscape sheet is turned to 180.
    EXPECT_EQ(Doc.PageRotation(4), 180);
}

TEST_F(PdfPrinterComponent, FixedRotationTurnsEveryPage)
{
    TxPDF Doc;
    MakeDocument(Doc, FivePages());
    const std::unique_ptr<TgtPDFPrinter> Component = MakeComponent(Doc);
    // The angle replaces a page's own rotation and is not added to it: page 4 already has 90
    // degrees and must still read 90 afterwards, not 180.
    Component->SetRotatePage(90);
    Component->PrintDoc();
    for (int Page = 1; Page <= 5; ++Page)
        EXPECT_EQ(Doc.PageRotation(Page), 90) << Page;
    // No page changes the orientation: one job.
    EXPECT_EQ(PrintedJobs().size(), 1u);
    EXPECT_EQ(PageTags(Output()), Numbers({1, 2, 3, 4, 5}));
}

// The paper source belongs to a job's device mode, so a change of tray between pages needs a new
// job. The A3 pages 2 and 3 follow each other and share one, which makes three jobs for four
// pages.
TEST_F(PdfPrinterComponent, TrayChoiceByPageSizeSplitsJobs)
{
    TxPDF Doc;
    MakeDocument(Doc, {{595, 842, "A4", 0}, {842, 1191, "A3", 0}, {842, 1191, "A3", 0}, {595, 842, "A4", 0}});
    TPDFPrintersInfo Trays;
    // Office is found in Trays and handed to the component as a pointer. Trays is declared before
    // the component and so is destroyed after it.
    TPDFPrinterInfo* Office = Trays.Find(QStringLiteral("Office Laser"));
    Office->Find(QStringLiteral("Tray 1"))->SetPaper(QStringLiteral("A4"));
    Office->Find(QStringLiteral("Tray 2"))->SetPaper(QStringLiteral("A3"));
    const std::unique_ptr<TgtPDFPrinter> Component = MakeComponent(Doc);
    Component->SetPDFPrinterInfo(Office);
    Component->AdvancedPrinterSettings().SetChoosePaperSource(true);
    Component->SetScaling(0);
    Component->PrintDoc();

    const std::vector<TFakePrinterBackend::TJob> Jobs = PrintedJobs();
    ASSERT_EQ(Jobs.size(), 3u);
    EXPECT_EQ(Jobs[0].Mode.dmDefaultSource, 257);
    EXPECT_EQ(Jobs[0].PageCount, 1);
    EXPECT_EQ(Jobs[1].Mode.dmDefaultSource, 258);
    EXPECT_EQ(Jobs[1].PageCount, 2);
    EXPECT_EQ(Jobs[2].Mode.dmDefaultSource, 257);
    EXPECT_EQ(Jobs[2].PageCount, 1);
    for (const TFakePrinterBackend::TJob& Job : Jobs)
        EXPECT_TRUE(Job.Mode.dmFields & DM_DEFAULTSOURCE);
    EXPECT_EQ(PageTags(Output()), Numbers({1, 2, 3, 4}));
}

TEST_F(PdfPrinterComponent, SeveralPagesOnOneSheet)
{
    TxPDF Doc;
    MakeDocument(Doc, PortraitPages(5));
    // Passed to the component by address, so it has to live until printing is done.
    const TPDFMultiPageLayout Layout{2, 1, 0.5, 0.5};
    const std::unique_ptr<TgtPDFPrinter> Component = MakeComponent(Doc);
    Component->SetMultipage(&Layout);
    Component->SetNumCopies(3);  // n-up prints the document once
    Component->PrintDoc();
    TPdfKitDocument& Out = Output();
    // Five pages, two to a sheet, need three sheets with the last one half empty. If the three
    // copies were honoured there would be nine.
    ASSERT_EQ(Out.PageCount(), 3);
    // Halves of the printable area (14 to 581 across), clear of the gap.
    const QRect Left(20, 20, 250, 800);
    // The middle of the printable area is at about 297, so Left ends at 270 and Right begins at
    // 320, well clear of it on both sides.
    const QRect Right(320, 20, 250, 800);
    for (int Sheet = 1; Sheet <= 3; ++Sheet) {
        SCOPED_TRACE(Sheet);
        const QImage Image = Out.RenderPageToImage(Sheet, Dpi);
        // The limit is low because a page is mostly white: the 120 x 80 block at a little under
        // half size covers about 57 x 38 pixels, roughly 0.01 of this 250 x 800 rectangle.
        EXPECT_GT(InkShare(Image, Left), 0.003);
        if (Sheet < 3)
            EXPECT_GT(InkShare(Image, Right), 0.003);
        else
            EXPECT_LT(InkShare(Image, Right), 0.0001);
    }
}

// The drawing and the picture method must put the page in the same place, so both cases share
// their rectangles.
TEST_F(PdfPrinterComponent, PageLandsWherePlacementSays)
{
    TxPDF Doc;
    MakeDocument(Doc, PortraitPages(1));
    struct TCase
    {
        const char* Name;
        int PrintMethod;
        int xOffset;  // millimetres; 20 mm are 57 pixels here
        QRect Ink;
        // Must stay free of ink. Unmoved, the block ends at 160 and the rectangle from 170 on is
        // clear. Moved by 57 it covers 97 to 217, so the place it left, 45 to 95, is checked
        // instead; this catches a block drawn in both places.
        QRect Clear;
    };
    const std::vector<TCase> Cases = {
        {"vector drawing", 2, 0, BlockOnSheet, QRect(170, 105, 60, 70)},
        {"picture", 0, 0, BlockOnSheet, QRect(170, 105, 60, 70)},
        {"moved right", 2, 20, BlockOnSheet.translated(57, 0), QRect(45, 105, 50, 70)},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        SetUp();
        const std::unique_ptr<TgtPDFPrinter> Component = MakeComponent(Doc);
        // The header's own ink must not reach the measured rectangles.
        Component->Header().Visible = false;
        Component->SetPrintMethod(Case.PrintMethod);
        Component->SetxOffset(Case.xOffset);
        Component->PrintDoc();
        const QImage Sheet = Output().RenderPageToImage(1, Dpi);
        EXPECT_GT(InkShare(Sheet, Case.Ink), 0.9);
        EXPECT_LT(InkShare(Sheet, Case.Clear), 0.02);
        TearDown();
    }
}

TEST_F(PdfPrinterComponent, MediaBoxFramesThePlacedPage)
{
    TxPDF Doc;
    MakeDocument(Doc, PortraitPages(1));
    for (const bool Frame : {false, true}) {
        SCOPED_TRACE(Frame);
        SetUp();
        const std::unique_ptr<TgtPDFPrinter> Component = MakeComponent(Doc);
        Component->Header().Visible = false;
        Component->SetScaling(0.5);
        Component->SetMediaBox(Frame);
        // Uses the same component and scaling as the print below, so the frame is looked for where
        // the component itself says the page goes and no position is fixed in the test.
        const TPagePlacement Place = Component->ComputePlacement(Printer().DeviceCaps(), false, 595, 842);
        Component->PrintDoc();
        // At 144 dpi, on the sheet (the printable area begins at 14 points).
        const QImage Sheet = Output().RenderPageToImage(1, 2 * Dpi);
        // The placement counts from the corner of the printable area: adding 14 gives points on
        // the sheet, and doubling gives pixels at 144 dpi. A target at 100 is looked for at 228.
        const int Left = 2 * (Place.Target.Left + 14);
        const int Top = 2 * (Place.Target.Top + 14);
        // Three pixels wide to allow for rounding by one pixel. It starts 40 pixels past the
        // corner, so it meets the left edge alone and not the top one.
        const QRect LeftEdge(Left - 1, Top + 40, 3, 300);
        const QRect TopEdge(Left + 40, Top - 1, 300, 3);
        if (Frame) {
            // A line one pixel wide fills a third of the three-pixel strip, just above this limit.
            EXPECT_GT(InkShare(Sheet, LeftEdge), 0.3);
            EXPECT_GT(InkShare(Sheet, TopEdge), 0.3);
        } else {
            EXPECT_LT(InkShare(Sheet, LeftEdge), 0.01);
            EXPECT_LT(InkShare(Sheet, TopEdge), 0.01);
        }
        TearDown();
    }
}

TEST_F(PdfPrinterComponent, DialogChoosesThePages)
{
    TxPDF Doc;
    MakeDocument(Doc, PortraitPages(5));
    struct TCase
    {
        const char* Name;
        bool Accept;
        bool PageNumbers;
        // Used only when PageNumbers is set, so 3 to 3 still prints all pages in the first case.
        // Values outside the document are brought into it: 0 to 99 becomes 1 to 5. With 4 to 2
        // only page 2 comes out; the ends are not swapped.
        int From, To;
        QStringList Expected;
    };
    const std::vector<TCase> Cases = {
        {"all pages", true, false, 3, 3, Numbers({1, 2, 3, 4, 5})},
        {"from to", true, true, 2, 3, Numbers({2, 3})},
        {"beyond both ends", true, true, 0, 99, Numbers({1, 2, 3, 4, 5})},
        {"from after to", true, true, 4, 2, Numbers({2})},
        {"cancelled", false, true, 1, 5, {}},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        SetUp();
        DialogScript->Accept = Case.Accept;
        // Runs inside PrintDoc and captures Case by reference, which holds as both live in the
        // same pass of the loop. It must be set after SetUp, since that replaces the dialog.
        DialogScript->Script = [&](TPrintDialogRequest& Request) {
            Request.PageNumbers = Case.PageNumbers;
            Request.FromPage = Case.From;
            Request.ToPage = Case.To;
        };
        const std::unique_ptr<TgtPDFPrinter> Component = MakeComponent(Doc);
        Component->SetShowSetupDialog(true);
        Component->PrintDoc();
        EXPECT_EQ(DialogScript->Calls, 1);
        // Seen is copied before the script changes the request, so this is the limit the component
        // itself offered.
        EXPECT_EQ(DialogScript->Seen.MaxPage, 5);
        if (Case.Accept)
            EXPECT_EQ(PageTags(Output()), Case.Expected);
        else
            EXPECT_TRUE(Fake->Jobs().empty());
        TearDown();
    }
}

TEST_F(PdfPrinterComponent, HeaderMacrosAndVisibility)
{
    TxPDF Doc;
    MakeDocument(Doc, PortraitPages(7));
    const std::unique_ptr<TgtPDFPrinter> Component = MakeComponent(Doc);
    // Covers three rules at once: the number is padded, an unknown macro leaves nothing, and names
    // of macros match in either case. The result is "<007||a.pdf>".
    Component->Header().Text = QStringLiteral("<[page]|[other]|[NAME]>");
    Component->Header().Len = 3;
    Component->SetFileName(QStringLiteral("a.pdf"));
    Component->Footer().Text = QStringLiteral("hidden footer");
    Component->Footer().Visible = false;
    // Page 7 becomes the first sheet, so the header shows whether the number is that of the
    // document's page or of the sheet.
    Component->SetRange(QStringLiteral("7"));
    Component->PrintDoc();
    TPdfKitDocument& Out = Output();
    ASSERT_EQ(Out.PageCount(), 1);
    EXPECT_TRUE(Out.PageText(1).contains(QStringLiteral("<007||a.pdf>"))) << Out.PageText(1).toStdString();
    EXPECT_FALSE(Out.PageText(1).contains(QStringLiteral("hidden")));
}

TEST_F(PdfPrinterComponent, AbsurdMediaBoxesArePrintedWithinBounds)
{
    TxPDF Doc;
    MakeDocument(Doc, PortraitPages(3));
    // A page of no size gives no ratio to fit it by, and one of a million points is far larger
    // than any sheet. Page 3 keeps its A4 size as an ordinary neighbour.
    Doc.SetPageDimensions(1, 0, 0);
    Doc.SetPageDimensions(2, 1e6, 1e6);
    // The first element names the pair type, which the plain braces after it need. The scalings
    // cover a negative value, fitting and an enormous factor.
    for (const auto& [Scaling, Method] : {std::pair{-1.0, 2}, {0.0, 2}, {1e9, 2}, {-1.0, 0}, {0.0, 0}}) {
        SCOPED_TRACE(testing::Message() << "scaling " << Scaling << ", method " << Method);
        SetUp();
        const std::unique_ptr<TgtPDFPrinter> Component = MakeComponent(Doc);
        Component->SetScaling(Scaling);
        Component->SetPrintMethod(Method);
        EXPECT_NO_THROW(Component->PrintDoc());
        // An odd page still takes its sheet; it is neither dropped nor spread over several.
        EXPECT_EQ(Output().PageCount(), 3);
        TearDown();
    }
}

TEST_F(PdfPrinterComponent, RefusedPagesAreRetriedWithinTheTimeBudget)
{
    TxPDF Doc;
    MakeDocument(Doc, PortraitPages(1));
    struct TCase
    {
        const char* Name;
        // Which of the first two values runs out first decides the outcome. With 750 and 1000 the
        // retry window ends first and printing raises; with 750 and 500 the limit on tries ends
        // first and the page is left out without an error.
        TPrintRetryTimes Times;
        // A million refusals is more than can be used up in the time given, so the printer refuses
        // for good.
        int Refusals;
        bool Raises;
        QStringList Pages;
    };
    const std::vector<TCase> Cases = {
        {"refused twice, then printed", {5000, 6000, 10}, 2, false, Numbers({1})},
        // Still refused when the retry window has passed: printing ends.
        {"refused for good", {750, 1000, 40}, 1'000'000, true, Numbers({0})},
        {"no retry window", {0, 1000, 10}, 1, true, Numbers({0})},
        // No try starts after the limit: the page is left out, silently.
        {"tries used up", {750, 500, 40}, 1'000'000, false, Numbers({0})},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        SetUp();
        const std::unique_ptr<TgtPDFPrinter> Component = MakeComponent(Doc);
        Component->SetRetryTimes(Case.Times);
        // Must follow SetUp, which puts a new fake printer in place.
        Fake->FailPainting(Case.Refusals);
        QElapsedTimer Clock;
        Clock.start();
        if (Case.Raises)
            EXPECT_THROW(Component->PrintDoc(), EPrinter);
        else
            EXPECT_NO_THROW(Component->PrintDoc());
        // Shows that the retries end in time, and that a page accepted at the third try is not
        // held back further.
        EXPECT_LT(Clock.elapsed(), 5000);
        // The job is ended, also when printing fails.
        EXPECT_FALSE(Printer().Printing());
        // Guards back(), which must not be called on an empty list.
        ASSERT_FALSE(Fake->Jobs().empty());
        EXPECT_TRUE(Fake->Jobs().back().Finished);
        // Even a page that could not be drawn leaves one blank sheet in the file, hence the tag
        // for 0.
        EXPECT_EQ(PageTags(Output()), Case.Pages);
        TearDown();
    }
}

// The box around the ink of a sheet, leaving out Skip.
QRect InkBox(const QImage& Image, const QRect& Skip)
{
    // Starts as a null rectangle, and uniting that with a pixel gives the pixel alone. A sheet
    // without dark pixels returns it unchanged, so callers have to check for an empty box.
    QRect Box;
    for (int Y = 0; Y < Image.height(); ++Y)
        for (int X = 0; X < Image.width(); ++X)
            if (!Skip.contains(X, Y) && qGray(Image.pixel(X, Y)) < 128)
                Box |= QRect(X, Y, 1, 1);
    return Box;
}

TEST_F(PdfPrinterComponent, WatermarkPositionAndAngle)
{
    TxPDF Doc;
    MakeDocument(Doc, {{595, 842, "", 0}});
    struct TCase
    {
        const char* Name;
        TAlignDoc Position;
        int Angle;
        int Across;  // -1 left of the sheet's middle, 0 about the middle, 1 right of it
        int Down;    // -1 above, 0 about, 1 below
        bool Upright;
    };
    const std::vector<TCase> Cases = {
        {"left top", agLeftTop, 0, -1, -1, false},
        {"right bottom", agRightBottom, 0, 1, 1, false},
        {"left", agLeft, 0, -1, 0, false},
        {"middle", agDefault, 0, 0, 0, false},
        // Turned counter-clockwise about its start: it rises from the middle.
        {"middle, turned", agNone, 90, 0, -1, true},
    };
    const QPoint Middle(297, 421);
    // The block covers 40 to 160 across and 100 to 180 down; five more pixels on each side take in
    // its soft edges. Left in, it would pull the box of the mark to the upper left.
    const QRect Block(35, 95, 130, 90);  // the test page's own ink
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        SetUp();
        const std::unique_ptr<TgtPDFPrinter> Component = MakeComponent(Doc);
        Component->Header().Visible = false;
        Component->SetWatermark(QStringLiteral("MARK"));
        Component->SetWatermarkFontSize(40);
        Component->SetWatermarkPosition(Case.Position);
        Component->SetWatermarkAngle(Case.Angle);
        Component->PrintDoc();
        // Turned text is not required to read back as one word, so only upright marks are checked
        // for it. Output() is the left operand and thus runs in either case, which the use of
        // Printed below depends on.
        EXPECT_TRUE(Output().PageText(1).contains(QStringLiteral("MARK")) || Case.Angle != 0);
        const QRect Box = InkBox(Printed.RenderPageToImage(1, Dpi), Block);
        ASSERT_FALSE(Box.isEmpty());
        const QPoint Offset = Box.center() - Middle;
        // Up to 60 pixels off the middle still count as about the middle: -200 gives -1, 35 gives
        // 0 and 61 gives 1.
        const auto Side = [](int Delta) { return Delta < -60 ? -1 : Delta > 60 ? 1 : 0; };
        EXPECT_EQ(Side(Offset.x()), Case.Across) << Offset.x();
        EXPECT_EQ(Side(Offset.y()), Case.Down) << Offset.y();
        // "MARK" is wider than tall when level, so a box taller than wide shows that the text was
        // really turned.
        EXPECT_EQ(Box.height() > Box.width(), Case.Upright);
        TearDown();
    }
}

TEST_F(PdfPrinterComponent, PrintDocRefusesBadInput)
{
    TgtPDFPrinter Component;
    Component.SetShowSetupDialog(false);
    // No document is set yet, and that alone must raise.
    EXPECT_THROW(Component.PrintDoc(), EPDFPrinterError);
    TxPDF Doc;
    MakeDocument(Doc, PortraitPages(2));
    Component.SetPDFDocument2(&Doc);
    // The first entry is valid, yet page 1 must not be printed: the whole range has to be read
    // before a job begins, as the empty job list below confirms.
    Component.SetRange(QStringLiteral("1,two"));
    EXPECT_THROW(Component.PrintDoc(), EConvertError);
    EXPECT_TRUE(Fake->Jobs().empty());
    EXPECT_FALSE(Printer().Printing());
}

// Works without a document. The count is checked both in the job and in the file, so the sheet
// must really have been written.
TEST_F(PdfPrinterComponent, BlankPageIsOneJobOfOneSheet)
{
    TgtPDFPrinter Component;
    Component.PrintBlankPage();
    ASSERT_EQ(PrintedJobs().size(), 1u);
    EXPECT_EQ(PrintedJobs()[0].PageCount, 1);
    EXPECT_EQ(Output().PageCount(), 1);
}

}  // namespace
