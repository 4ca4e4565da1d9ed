// Pages of the base canvas.

#include "test_canvas.h"

#include "pressbench/canvas/canvas_errors.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using CanvasContract = TTestCanvasTest;

// BeginPaging opens the first page itself. Page numbers start at 1 while the index given to Pages
// starts at 0, and EndPaging keeps the pages.
TEST_F(CanvasContract, PagingCollectsPages)
{
    TTestCanvas Canvas;
    Canvas.BeginPaging(210, 297, 96, coLandscape);
    EXPECT_TRUE(Canvas.Paged());
    EXPECT_EQ(Canvas.PageWidthPixels(), 794);  // 793.70
    EXPECT_EQ(Canvas.PageHeightPixels(), 1123);
    ASSERT_EQ(Canvas.PageCount(), 1);
    const THtPage* First = Canvas.Pages(0);
    EXPECT_EQ(First->Number, 1);
    EXPECT_EQ(First->Orientation, coLandscape);  // as asked, though higher than wide
    EXPECT_EQ(First->WidthPx, 794);
    EXPECT_EQ(First->DPI, 96);

    Canvas.NewPage(coDefault);
    ASSERT_EQ(Canvas.PageCount(), 2);
    EXPECT_EQ(Canvas.Pages(1)->Number, 2);
    EXPECT_EQ(Canvas.Pages(1)->Orientation, coDefault);
    Canvas.EndPaging();
    Canvas.DeleteLastPage();
    Canvas.DeleteLastPage();
    Canvas.DeleteLastPage();  // no page left: nothing happens
    EXPECT_EQ(Canvas.PageCount(), 0);
    EXPECT_THROW(Canvas.Pages(0), EListError);

    // Leaves a page behind, so the count of 1 below shows that BeginPaging discarded it.
    Canvas.NewPage(coPortrait);
    Canvas.BeginPaging(100, 50, 300, coPortrait);  // frees the pages first
    ASSERT_EQ(Canvas.PageCount(), 1);
    // 100 mm at 300 DPI is 100 / 25.4 * 300 = 1181.1, so the new resolution is in use.
    EXPECT_EQ(Canvas.Pages(0)->WidthPx, 1181);
    EXPECT_EQ(Canvas.Pages(0)->HeightPx, 591);  // 590.55
}

// Create derives the orientation from the sides, unlike BeginPaging, which keeps the one it is
// given. 297 mm at 72 DPI is 841.9, rounded to 842.
TEST_F(CanvasContract, PageCreationAndMetafiles)
{
    THtPage Page;
    Page.Create(297, 210, 3, 72);
    EXPECT_EQ(Page.Orientation, coLandscape);
    EXPECT_EQ(Page.Number, 3);
    EXPECT_EQ(Page.WidthPx, 842);
    EXPECT_EQ(Page.HeightPx, 595);
    EXPECT_EQ(HtMMToPixels(25.4f / 2, 1), 0);  // a half rounds to even
    try {
        Page.AsMetaFileBytes();
        ADD_FAILURE() << "no error";
    } catch (const EHtCanvasError& E) {
        EXPECT_EQ(E.Message(), QStringLiteral("Metafile is not implemented for class THtPage"));
    }
}

// One inch is 25.4 mm, so the pixels are 600 and 1200. The millimetres must come back exactly, not
// recomputed from rounded pixels.
TEST_F(CanvasContract, PageSizeInMillimetresSetsPixels)
{
    TTestCanvas Canvas;
    Canvas.SetDPI(600);
    Canvas.SetPageWidthMM(25.4f);
    Canvas.SetPageHeightMM(50.8f);
    EXPECT_EQ(Canvas.PageWidthPixels(), 600);
    EXPECT_EQ(Canvas.PageHeightPixels(), 1200);
    EXPECT_EQ(Canvas.PageWidthMM(), 25.4f);
}

TEST_F(CanvasContract, SaveToPDFCreatesTheFile)
{
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    const QString FileName = Dir.filePath(QStringLiteral("out.pdf"));
    {
        // The inner scope closes the file, so the old content is on disk before SavetoPDF opens
        // the same name.
        QFile Old(FileName);
        ASSERT_TRUE(Old.open(QIODevice::WriteOnly));
        Old.write("old content");
    }
    TTestCanvas Canvas;
    Canvas.SavetoPDF(FileName);
    EXPECT_EQ(QFileInfo(FileName).size(), 0);  // truncated; the base writes nothing
    // A missing folder isn't created; the call throws and leaves nothing behind.
    EXPECT_THROW(Canvas.SavetoPDF(Dir.filePath(QStringLiteral("missing/out.pdf"))), EFCreateError);
    EXPECT_FALSE(QFile::exists(Dir.filePath(QStringLiteral("missing/out.pdf"))));
}
