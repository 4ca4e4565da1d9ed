// Recorded pages of the GDI recording canvas: their enhanced metafiles and
// their printing on the fake printers.
#include "gdi_test_support.h"
#include "gp_print_support.h"

#include "platform/metafile/mf_file.h"
#include "platform/printing/printer.h"
#include "pressbench/canvas/gdi/image_gdi.h"
#include "pressbench/canvas/gdi/meta_canvas_gdi.h"
#include "pressbench/canvas/gdiplus/metafile_bitmap.h"
#include "pressbench/canvas/meta_records.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QProcess>

#include <algorithm>
#include <vector>

namespace {

// Records pages on the GDI recording canvas and follows them along two ways out: printing to a
// fake printer and rendering to an enhanced metafile. RecordPages makes the page sets, and the
// fake backend then tells how many jobs were started, with which title, orientation and page
// count. The metafile test reads the record list, plays the bytes back to pixels and gives them to
// an external converter. SetUp and TearDown also compare the number of live GDI objects, so a test
// that leaks a handle fails.
class GdiPrinting : public TGPPrinterTest
{
protected:
    void SetUp() override
    {
        TGPPrinterTest::SetUp();
        // The count is taken after the base set-up, so objects made there belong to the starting
        // level.
        FStartObjects = GetGuiResources(GR_GDIOBJECTS);
    }
    void TearDown() override
    {
        // The dialog service outlives a test unless it is removed here. Both it and the base
        // fixture go before the count is compared, so what they hold is not taken for a leak.
        SetPrintDialogService(nullptr);
        TGPPrinterTest::TearDown();
        EXPECT_EQ(GetGuiResources(GR_GDIOBJECTS), FStartObjects);
    }

    // Count pages of WidthMM x HeightMM, landscape where listed, each with
    // a box and an outline.
    static void RecordPages(THtMetaCanvasGDI& Canvas, float WidthMM, float HeightMM, int Count,
                            const std::vector<int>& Landscape = {})
    {
        // Page numbers in the list start at 0, and pages not listed are portrait.
        const auto OrientationOf = [&](int i) {
            return std::find(Landscape.begin(), Landscape.end(), i) != Landscape.end() ? coLandscape : coPortrait;
        };
        Canvas.BeginPaging(WidthMM, HeightMM, 96, OrientationOf(0));
        for (int i = 0; i < Count; ++i) {
            // BeginPaging already opens the first page, so NewPage is called only from the second
            // on; otherwise a blank page would come first.
            if (i > 0)
                Canvas.NewPage(OrientationOf(i));
            // The box grows by 10 with each page, so the pages differ: 50, 60 and 70 wide for
            // three pages.
            Canvas.FillRectangle(Canvas.GetBrush(0xFF20A020), 10, 10, 50.0f + 10 * i, 30);
            Canvas.DrawRectangle(Canvas.GetPen(0xFF000000, 2), 5, 5, 100, 60);
        }
        Canvas.EndPaging();
    }

    static std::vector<int> PrintedPagesPerJob(const TFakePrinterBackend& Fake)
    {
        std::vector<int> Result;
        // Jobs without pages are left out, so the result describes only what came out on paper.
        for (const auto& Job : Fake.Jobs())
            if (Job.PageCount > 0)
                Result.push_back(Job.PageCount);
        return Result;
    }

private:
    quint32 FStartObjects = 0;
};

}  // namespace

TEST_F(GdiPrinting, WithoutADialogEveryPagePrintsOnceUnnamed)
{
    const TPrinterDeviceCaps Caps = OfficeA4Caps();
    TFakePrinterBackend& Fake = InstallPrinter(&Caps);
    THtMetaCanvasGDI Canvas;
    RecordPages(Canvas, 210, 297, 3);
    // A null owner prints without asking, and the empty title is replaced by "Unnamed".
    ASSERT_TRUE(Canvas.Print(nullptr, QString()));
    ASSERT_EQ(Fake.Jobs().size(), 1u);
    EXPECT_EQ(Fake.Jobs()[0].Title, QStringLiteral("Unnamed"));
    EXPECT_EQ(Fake.Jobs()[0].PageCount, 3);
    EXPECT_EQ(Fake.Jobs()[0].Mode.dmOrientation, DMORIENT_PORTRAIT);
    EXPECT_FALSE(Printer().Printing());
    // The page count of the written PDF is checked apart from the number the backend reports.
    EXPECT_EQ(PdfPageCount(), 3);
}

TEST_F(GdiPrinting, WidePagesPrintLandscape)
{
    const TPrinterDeviceCaps Caps = OfficeA4Caps();
    TFakePrinterBackend& Fake = InstallPrinter(&Caps);
    THtMetaCanvasGDI Canvas;
    // At 96 pixels to the inch of 25.4 mm, 800 by 600 pixels are about 211.7 by 158.8 mm. The page
    // is recorded as portrait, so the landscape job must come from its width being greater than
    // its height.
    RecordPages(Canvas, 800 * 25.4f / 96, 600 * 25.4f / 96, 1);
    ASSERT_EQ(Canvas.PageWidthPixels(), 800);
    ASSERT_EQ(Canvas.PageHeightPixels(), 600);
    ASSERT_TRUE(Canvas.Print(nullptr, QStringLiteral("Wide")));
    ASSERT_FALSE(Fake.Jobs().empty());
    EXPECT_EQ(Fake.Jobs()[0].Mode.dmOrientation, DMORIENT_LANDSCAPE);
    EXPECT_EQ(Fake.Jobs()[0].Title, QStringLiteral("Wide"));
}

TEST_F(GdiPrinting, ALandscapePageAfterPortraitOnesStartsASecondJob)
{
    const TPrinterDeviceCaps Caps = OfficeA4Caps();
    TFakePrinterBackend& Fake = InstallPrinter(&Caps);
    THtMetaCanvasGDI Canvas;
    RecordPages(Canvas, 210, 297, 3, {2});
    ASSERT_TRUE(Canvas.Print(nullptr, QString()));
    // A job has one orientation, so the two portrait pages form the first job and the landscape
    // page with index 2 the second.
    EXPECT_EQ(PrintedPagesPerJob(Fake), (std::vector<int>{2, 1}));
    EXPECT_EQ(PdfPageCount(), 3) << "no blank page";
}

TEST_F(GdiPrinting, ACancelledDialogPrintsNothing)
{
    const TPrinterDeviceCaps Caps = OfficeA4Caps();
    TFakePrinterBackend& Fake = InstallPrinter(&Caps);
    auto Owned = std::make_unique<TScriptedPrintDialog>(false);
    // The reference is taken before ownership moves to the service, and stays valid until TearDown
    // replaces the service.
    TScriptedPrintDialog& Dialog = *Owned;
    SetPrintDialogService(std::move(Owned));
    THtMetaCanvasGDI Canvas;
    RecordPages(Canvas, 210, 297, 2);
    QObject Owner;
    // The non-null owner is what brings up the dialog. Its refusal makes Print return false before
    // a job is started.
    EXPECT_FALSE(Canvas.Print(&Owner, QString()));
    EXPECT_EQ(Dialog.Calls, 1);
    EXPECT_TRUE(Fake.Jobs().empty());
}

TEST_F(GdiPrinting, PagesBecomeEnhancedMetafilesOnce)
{
    THtMetaCanvasGDI Canvas;
    QImage Blue(6, 4, QImage::Format_RGB32);
    Blue.fill(Qt::blue);
    QByteArray Bmp;
    // The image is encoded in memory because LoadFromBytes expects the bytes of an image file.
    QBuffer Buffer(&Bmp);
    Buffer.open(QIODevice::WriteOnly);
    Blue.save(&Buffer, "BMP");
    THtImageGDI Image;
    Image.LoadFromBytes(Bmp, false);
    Canvas.BeginPaging(100, 80, 96, coPortrait);
    Canvas.FillRectangle(Canvas.GetBrush(0xFF20A020), 10, 10, 50, 30);
    Canvas.FillEllipse(Canvas.GetBrush(0xFFA02020), 20, 50, 60, 40);
    // The rectangle is given by its edges, so the 6 by 4 image is stretched to 60 by 40.
    Canvas.DrawImage(Image, TRectF{100, 100, 160, 140}, 1);
    Canvas.EndPaging();
    auto* Page = dynamic_cast<THtPageGDI*>(Canvas.Pages(0));
    ASSERT_NE(Page, nullptr);
    const QByteArray Bytes = Page->AsMetaFileBytes();
    ASSERT_GT(Bytes.size(), 100);
    // A further record does not change the rendered page.
    Page->Meta.Add(std::make_unique<THtMetaLineRec>(Canvas.GetPen(0xFFFF0000, 1), 0, 0, 50, 50));
    // The first call fixes the bytes of the page, so records added afterwards do not reach the
    // metafile. Anything that must appear has to be recorded before that call.
    EXPECT_EQ(Page->AsMetaFileBytes(), Bytes);

    const TMetafile Emf = TMetafile::FromBytes(Bytes);
    EXPECT_EQ(Emf.Kind(), TMetafileKind::Emf);
    ASSERT_GE(Emf.Records().size(), 3u);
    EXPECT_EQ(Emf.Records().front().Type, 1u) << "header";
    EXPECT_EQ(Emf.Records().back().Type, 14u) << "end of file";
    // Only the presence of a record type is tested, not its place in the list.
    const auto Has = [&](quint32 Type) {
        return std::any_of(Emf.Records().begin(), Emf.Records().end(),
                           [&](const TMetafileRecord& R) { return R.Type == Type; });
    };
    EXPECT_TRUE(Has(81)) << "the image as StretchDIBits";
    // Our player draws the page back.
    const auto Played = MetafileToOpaqueBitmap(Bytes);
    ASSERT_NE(Played, nullptr);
    // The samples lie inside the box, at the centre of the ellipse, at the centre of the image and
    // on bare paper. The last one, (5, 5), is also on the line added late, so white there shows
    // that the line was left out.
    EXPECT_EQ(Played->Image().pixelColor(30, 20), QColor(0x20, 0xA0, 0x20));
    EXPECT_EQ(Played->Image().pixelColor(50, 70), QColor(0xA0, 0x20, 0x20));
    EXPECT_EQ(Played->Image().pixelColor(130, 120), QColor(Qt::blue));
    EXPECT_EQ(Played->Image().pixelColor(5, 5), QColor(Qt::white));

    const QString In = Dir.filePath(QStringLiteral("page.emf"));
    const QString Out = Dir.filePath(QStringLiteral("page.svg"));
    QFile File(In);
    ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    File.write(Bytes);
    // Closing writes out the buffered bytes before the converter opens the file.
    File.close();
    QProcess Converter;
    Converter.start(QStringLiteral("emf2svg-conv"), {QStringLiteral("-i"), In, QStringLiteral("-o"), Out});
    // This also fails when the converter cannot be started, so the test needs it on the search
    // path.
    ASSERT_TRUE(Converter.waitForFinished(30000));
    EXPECT_EQ(Converter.exitCode(), 0) << Converter.readAllStandardError().toStdString();
    QFile Svg(Out);
    ASSERT_TRUE(Svg.open(QIODevice::ReadOnly));
    EXPECT_TRUE(Svg.readAll().contains("<svg"));
}
