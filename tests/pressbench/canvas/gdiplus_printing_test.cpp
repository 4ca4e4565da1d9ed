// Pages of a paginating QPainter canvas, the page-count substitution, and
// printing of its pages and of recorded pages on the fake printers.
#include "gp_print_support.h"

#include "platform/graphics/gfx_target.h"
#include "platform/printing/printer.h"
#include "pressbench/canvas/font_collection.h"
#include "pressbench/canvas/gdiplus/canvas_gp.h"
#include "pressbench/canvas/gdiplus/image_gp.h"
#include "pressbench/canvas/gdiplus/meta_canvas_gp.h"
#include "pressbench/canvas/gdiplus/page_gp.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringEncoder>

#include <algorithm>
#include <vector>

namespace {

// Texts are stored in the page's picture as UTF-16, big-endian.
QByteArray Utf16BigEndian(const QString& Text)
{
    // Two bytes for each character with the high one first, so "3" becomes 00 33. No byte order
    // mark is added, which would spoil a search in the middle of a text.
    return QStringEncoder(QStringEncoder::Utf16BE).encode(Text);
}

class GdiPlusPrinting : public TGPPrinterTest
{
protected:
    void SetUp() override
    {
        TGPPrinterTest::SetUp();
        // Fonts come from the canvas class itself, so the texts are drawn with fonts of the same
        // back-end.
        Fonts = THtCanvasGP::StaticClass()->CreateFontCollection();
    }
    void TearDown() override
    {
        // The dialog service is global; removing it keeps a scripted dialog from answering in the
        // next test.
        SetPrintDialogService(nullptr);
        TGPPrinterTest::TearDown();
    }

    // Pages of Canvas in the given orientations, each with a filled box and
    // the line "Page n of $$|$#".
    void PaintPages(THtCanvasGP& Canvas, const std::vector<TCSSOrientation>& Orientations)
    {
        // This already creates the first page, so Orientations must not be empty and NewPage is
        // called from the second page on.
        Canvas.BeginPaging(210, 297, 96, Orientations.front());
        for (size_t i = 0; i < Orientations.size(); ++i) {
            if (i > 0)
                Canvas.NewPage(Orientations[i]);
            auto* Page = dynamic_cast<THtPageGP*>(Canvas.Pages(qint32(i)));
            // A failing ASSERT only leaves this helper; the calling test carries on.
            ASSERT_NE(Page, nullptr);
            THtCanvasScene Scene;
            // The scene is aimed at the recording canvas of the page, so the drawing below is
            // stored as a picture and not painted.
            Scene.Init(TRect{0, 0, Page->WidthPx, Page->HeightPx}, Page->MetaCanvas());
            Canvas.BeginScene(Scene);
            Canvas.FillRectangle(Canvas.GetBrush(0xFF3060C0), 40, 40, 200, 100);
            THtFont* Font = Fonts->GetFont(QStringLiteral("DejaVu Sans"), {}, {}, 16);
            ASSERT_NE(Font, nullptr);
            THtTextStyle Style;
            Style.Color = 0xFF000000;
            const QString Line = QStringLiteral("Page %1 of $$|$#").arg(i + 1);
            Canvas.DrawString(Line, TRectF{40, 160, 400, 190}, *Font, Style, 1, qint32(Line.size()));
            Canvas.EndScene();
        }
        // Comes after the last page, since the number of pages is known only then.
        Canvas.EndPaging();
    }

    // A recording canvas of Count portrait pages of WidthMM x HeightMM but
    // those listed in Landscape.
    static void RecordPages(THtMetaCanvasGP& Canvas, float WidthMM, float HeightMM, int Count,
                            const std::vector<int>& Landscape = {})
    {
        // Landscape holds page indexes counted from 0; pages not listed are portrait.
        const auto OrientationOf = [&](int i) {
            return std::find(Landscape.begin(), Landscape.end(), i) != Landscape.end() ? coLandscape : coPortrait;
        };
        Canvas.BeginPaging(WidthMM, HeightMM, 96, OrientationOf(0));
        for (int i = 0; i < Count; ++i) {
            if (i > 0)
                Canvas.NewPage(OrientationOf(i));
            // The box grows by 10 with each page, from 50 on the first to 70 on the third, so the
            // pages differ in content.
            Canvas.FillRectangle(Canvas.GetBrush(0xFF20A020), 10, 10, 50.0f + 10 * i, 30);
        }
        Canvas.EndPaging();
    }

    // Of the jobs that printed something (a job ended before its first
    // page prints nothing).
    static std::vector<int> JobOrientations(const TFakePrinterBackend& Fake)
    {
        std::vector<int> Result;
        for (const auto& Job : Fake.Jobs())
            if (Job.PageCount > 0)
                Result.push_back(Job.Mode.dmOrientation);
        return Result;
    }

    std::unique_ptr<THtFontCollection> Fonts;
};

}  // namespace

TEST_F(GdiPlusPrinting, ThePageCountReplacesThePlaceholder)
{
    THtCanvasGP Canvas;
    PaintPages(Canvas, {coPortrait, coPortrait, coPortrait});
    ASSERT_EQ(Canvas.PageCount(), 3);
    for (qint32 i = 0; i < 3; ++i) {
        auto* Page = dynamic_cast<THtPageGP*>(Canvas.Pages(i));
        EXPECT_TRUE(Page->Finished());
        const QByteArray Bytes = Page->AsMetaFileBytes();
        // The placeholder has five characters, and so has "3" with its four blanks. The
        // replacement keeps the length, so nothing else in the stored picture has to move.
        EXPECT_TRUE(Bytes.contains(Utf16BigEndian(QStringLiteral("of 3    "))));
        EXPECT_FALSE(Bytes.contains(Utf16BigEndian(QStringLiteral("$$|$#"))));
        EXPECT_FALSE(Page->AsMetaFile().isNull());
    }
    // The changed picture still plays: it draws the box and the text.
    auto Image = Canvas.Pages(0)->AsImage(0, 0);
    auto* ImageGP = dynamic_cast<THtImageGP*>(Image.get());
    ASSERT_NE(ImageGP, nullptr);
    ASSERT_TRUE(ImageGP->Valid);
    EXPECT_EQ(ImageGP->Width, Canvas.Pages(0)->WidthPx);
    // The image was drawn from the page and not loaded, so there is no stream of original bytes.
    EXPECT_EQ(ImageGP->GetStream(), nullptr);
    const QImage& Pixels = ImageGP->RasterImage();
    // The point lies inside the box, which spans 40 to 240 across and 40 to 140 down.
    EXPECT_EQ(Pixels.pixelColor(100, 100), QColor(0x30, 0x60, 0xC0));
    Pixels.save(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("gp_page_1.png")));
}

TEST_F(GdiPlusPrinting, AnOrientationChangeStartsANewJobWithoutEmptySheets)
{
    const TPrinterDeviceCaps Caps = OfficeA4Caps();
    TFakePrinterBackend& Fake = InstallPrinter(&Caps);
    THtCanvasGP Canvas;
    PaintPages(Canvas, {coPortrait, coLandscape, coPortrait});
    // No dialog owner means printing without asking, and an empty title turns into "Unnamed".
    ASSERT_TRUE(Canvas.Print(nullptr, QString()));
    // Orientation is a setting of the job, so each change closes one job and opens the next.
    // Counting one page in each shows that no blank sheet slips in at the change.
    ASSERT_EQ(Fake.Jobs().size(), 3u);
    EXPECT_EQ(JobOrientations(Fake), (std::vector<int>{DMORIENT_PORTRAIT, DMORIENT_LANDSCAPE, DMORIENT_PORTRAIT}));
    for (const auto& Job : Fake.Jobs()) {
        EXPECT_EQ(Job.PageCount, 1);
        EXPECT_TRUE(Job.Finished);
        EXPECT_EQ(Job.Title, QStringLiteral("Unnamed"));
    }
    EXPECT_FALSE(Printer().Printing());
    EXPECT_EQ(PdfPageCount(), 3);
}

TEST_F(GdiPlusPrinting, TheDialogPicksPagesAndCopies)
{
    const TPrinterDeviceCaps Caps = OfficeA4Caps();
    TFakePrinterBackend& Fake = InstallPrinter(&Caps);
    auto Dialog = std::make_unique<TScriptedPrintDialog>(true);
    // The reference is taken before the pointer is moved away, so the script can still be filled
    // in and read once the service owns the dialog.
    TScriptedPrintDialog& Script = *Dialog;
    Script.FromPage = 2;
    Script.ToPage = 3;
    Script.Copies = 2;
    SetPrintDialogService(std::move(Dialog));
    THtCanvasGP Canvas;
    PaintPages(Canvas, {coPortrait, coPortrait, coPortrait});
    // An owner is what brings up the dialog; the tests that pass none print directly.
    QObject DialogOwner;
    ASSERT_TRUE(Canvas.Print(&DialogOwner, QStringLiteral("Report")));
    // The dialog is offered the whole document, 1 to 3, before the choice of 2 to 3 comes back.
    EXPECT_EQ(Script.Asked.MinPage, 1);
    EXPECT_EQ(Script.Asked.MaxPage, 3);
    ASSERT_EQ(Fake.Jobs().size(), 2u);  // one job per copy
    for (const auto& Job : Fake.Jobs()) {
        EXPECT_EQ(Job.PageCount, 2);
        EXPECT_EQ(Job.Title, QStringLiteral("Report"));
    }
    // Two pages in two copies make four printed pages.
    EXPECT_EQ(PdfPageCount(), 4);
}

TEST_F(GdiPlusPrinting, ACancelledDialogPrintsNothing)
{
    const TPrinterDeviceCaps Caps = OfficeA4Caps();
    TFakePrinterBackend& Fake = InstallPrinter(&Caps);
    SetPrintDialogService(std::make_unique<TScriptedPrintDialog>(false));
    THtCanvasGP Canvas;
    PaintPages(Canvas, {coPortrait});
    THtMetaCanvasGP Recorded;
    RecordPages(Recorded, 210, 297, 2);
    QObject DialogOwner;
    // Both ways of printing, painted pages and recorded ones, have to respect the cancel and start
    // no job.
    EXPECT_FALSE(Canvas.Print(&DialogOwner, QString()));
    EXPECT_FALSE(Recorded.Print(&DialogOwner, QString()));
    EXPECT_TRUE(Fake.Jobs().empty());
}

TEST_F(GdiPlusPrinting, APrinterThatDoesNotStartAnswersFalse)
{
    // Without capabilities the printer cannot start a job.
    InstallPrinter(nullptr);
    THtCanvasGP Canvas;
    PaintPages(Canvas, {coPortrait});
    THtMetaCanvasGP Recorded;
    RecordPages(Recorded, 210, 297, 1);
    EXPECT_FALSE(Canvas.Print(nullptr, QString()));
    EXPECT_FALSE(THtMetaCanvasGP::PrintMeta(nullptr, Recorded, QString()));
    // After the failed start the shared printer must be idle, or the next print would find it
    // busy.
    EXPECT_FALSE(Printer().Printing());
}

TEST_F(GdiPlusPrinting, AFailingDeviceLeavesNoJobOpen)
{
    const TPrinterDeviceCaps Caps = OfficeA4Caps();
    TFakePrinterBackend& Fake = InstallPrinter(&Caps);
    // Makes the device fail after the job has been started, a case that ends in an exception and
    // not in the answer false.
    Fake.FailPainting(1);
    THtMetaCanvasGP Recorded;
    RecordPages(Recorded, 210, 297, 2);
    EXPECT_THROW(Recorded.Print(nullptr, QString()), EPrinter);
    // The job is closed although the exception passes through the printing code.
    EXPECT_FALSE(Printer().Printing());
    ASSERT_EQ(Fake.Jobs().size(), 1u);
}

TEST_F(GdiPlusPrinting, PrintOrderIsFollowedAndEachPageKeepsItsOrientation)
{
    const TPrinterDeviceCaps Caps = OfficeA4Caps();
    TFakePrinterBackend& Fake = InstallPrinter(&Caps);
    THtMetaCanvasGP Recorded;
    RecordPages(Recorded, 210, 297, 3, {2});
    // The entries are page indexes from 0: the third page comes first, then the first, and the
    // second is left out.
    Recorded.PrintOrder = {2, 0};
    ASSERT_TRUE(Recorded.Print(nullptr, QStringLiteral("Ordered")));
    // Page 3 (landscape) in a job of its own, then page 1 in portrait.
    EXPECT_EQ(JobOrientations(Fake), (std::vector<int>{DMORIENT_LANDSCAPE, DMORIENT_PORTRAIT}));
    EXPECT_EQ(PdfPageCount(), 2);
}

TEST_F(GdiPlusPrinting, LandscapeDocumentsLookUpThePaperWithSidesExchanged)
{
    const TPrinterDeviceCaps Caps = OfficeA4Caps();
    TFakePrinterBackend& Fake = InstallPrinter(&Caps);
    THtMetaCanvasGP Recorded;
    // The sheet is 297 wide and 210 high; exchanged, this is 210 x 297, which the printer knows as
    // A4. Looked up as it stands it would match no portrait paper.
    RecordPages(Recorded, 297, 210, 1, {0});
    ASSERT_TRUE(Recorded.Print(nullptr, QString()));
    ASSERT_EQ(Fake.Jobs().size(), 1u);
    EXPECT_EQ(Fake.Jobs()[0].Mode.dmPaperSize, DMPAPER_A4);
    EXPECT_EQ(Fake.Jobs()[0].Mode.dmOrientation, DMORIENT_LANDSCAPE);
}

TEST_F(GdiPlusPrinting, UnknownSizesBecomeCustomPapers)
{
    TPrinterDeviceCaps Caps = OfficeA4Caps();
    // Offering a user-defined paper is what allows sizes outside the printer's list.
    Caps.Papers.push_back(TPrinterPaperInfo{QStringLiteral("Custom"), DMPAPER_USER, QSize(1000, 1000), {}, "custom"});
    TFakePrinterBackend& Fake = InstallPrinter(&Caps);
    THtMetaCanvasGP Recorded;
    RecordPages(Recorded, 100.25f, 150, 2);
    ASSERT_TRUE(Recorded.Print(nullptr, QString()));
    ASSERT_EQ(Fake.Jobs().size(), 1u);
    const TDeviceMode& Mode = Fake.Jobs()[0].Mode;
    EXPECT_EQ(Mode.dmPaperSize, DMPAPER_USER);
    // Paper sizes are in tenths of a millimetre: 100.25 mm is 1002.5, stored as 1002, and 150 mm
    // is 1500.
    EXPECT_EQ(Mode.dmPaperWidth, 1002);
    EXPECT_EQ(Mode.dmPaperLength, 1500);
    EXPECT_EQ(Fake.Jobs()[0].PageCount, 2);
    EXPECT_EQ(PdfPageCount(), 2);
}

TEST_F(GdiPlusPrinting, TheBackEndsClassesAreTheseOnes)
{
    THtCanvasClass Class = THtCanvasGP::StaticClass();
    EXPECT_EQ(Class->ImageClass(), THtImageGP::StaticClass());
    EXPECT_EQ(Class->PageClass(), THtPageGP::StaticClass());
    EXPECT_EQ(Class->PrintCanvasClass(), THtMetaCanvasGP::StaticClass());
    EXPECT_EQ(Class->PrintCanvasClass()->ClassName(), QStringLiteral("THtMetaCanvasGP"));
    auto Recorder = Class->PrintCanvasClass()->Create();
    // The cast to a reference throws if the created object is of another class. The recorder must
    // also refer back to the canvas class it was obtained from.
    EXPECT_EQ(dynamic_cast<THtMetaCanvasGP&>(*Recorder).RefCanvas(), Class);
}
