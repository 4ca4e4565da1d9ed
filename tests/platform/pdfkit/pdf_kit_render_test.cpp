/*
 * Renders pages as images, recorded pictures, painter output, text and PostScript, and compares
 * them with the known layout of the mixed file. Most checks measure the share of ink in a
 * rectangle: nearly full inside the black block, nearly none on blank paper. The same block is
 * looked up at several resolutions, so its coordinates scale with dpi / 72. Other tests change the
 * document between two renderings or build one with TPdfKitCanvas, whose Finish hands the drawn
 * pages to a document.
 */
#include "platform/pdfkit/pdf_kit_fixture.h"

#include <QPicture>

#include <gtest/gtest.h>

TEST_F(PdfKit, ImagesShowPagesAsViewed)
{
    TPdfKitDocument Doc;
    ASSERT_TRUE(Doc.LoadFromFile(Mixed));
    struct TCase
    {
        int Page;
        double Dpi;
        QSize Size;
    };
    // Page 3 is Letter turned by 90 degrees: it renders as landscape.
    const std::vector<TCase> Cases{
        {1, 72, {420, 595}}, {2, 36, {421, 298}}, {3, 72, {792, 612}}, {4, 144, {1190, 1684}}};
    for (const TCase& Case : Cases) {
        const QImage Image = Doc.RenderPageToImage(Case.Page, Case.Dpi);
        // A side is points * dpi / 72. Page 2 at 36 dpi gives 842 / 2 = 421 by 595 / 2 = 297.5, so
        // one pixel of tolerance covers rounding either way.
        EXPECT_NEAR(Image.width(), Case.Size.width(), 1) << Case.Page;
        EXPECT_NEAR(Image.height(), Case.Size.height(), 1) << Case.Page;
    }
    // The black block sits 100 points down on an upright page.
    const QImage Upright = Doc.RenderPageToImage(1, 72);
    EXPECT_GT(InkShare(Upright, QRect(50, 110, 100, 60)), 0.95);
    EXPECT_LT(InkShare(Upright, QRect(200, 300, 100, 100)), 0.01);
    // Turned clockwise, the block moves to the top right.
    const QImage Turned = Doc.RenderPageToImage(3, 72);
    // A clockwise turn maps a point to (792 - y, x). The rectangle at x 50 to 150, y 110 to 170
    // thus lands at x 622 to 682, y 50 to 150.
    EXPECT_GT(InkShare(Turned, QRect(792 - 170, 50, 60, 100)), 0.95);
    EXPECT_THROW(Doc.RenderPageToImage(5, 72), EPdfKitError);
}

TEST_F(PdfKit, HugeResolutionsStayWithinBudget)
{
    TPdfKitDocument Doc;
    ASSERT_TRUE(Doc.LoadFromFile(Mixed));
    // Unlimited, this page would be 595 * 100000 / 72, over 826000 pixels wide. The kit must
    // return a smaller image instead of failing.
    const QImage Image = Doc.RenderPageToImage(4, 100000);
    EXPECT_FALSE(Image.isNull());
    EXPECT_LE(qint64(Image.width()) * Image.height(), TPdfKitDocument::MaxRenderPixels * 101 / 100);
}

TEST_F(PdfKit, PicturesRecordThePainterRendering)
{
    TPdfKitDocument Doc;
    ASSERT_TRUE(Doc.LoadFromFile(Mixed));
    const QPicture Picture = Doc.RenderPageToPicture(1, 144);
    // Page 1 measures 420 by 595 points, and 144 dpi doubles both.
    EXPECT_EQ(Picture.boundingRect(), QRect(0, 0, 840, 1190));
    EXPECT_GT(Picture.size(), 100u);

    // Replayed at half the size, the block is where the page has it.
    QImage Sheet(420, 595, QImage::Format_RGB32);
    Sheet.fill(Qt::white);
    {
        // The painter ends with this block, so the drawing is complete before the sheet is read.
        QPainter Painter(&Sheet);
        StretchDrawPicture(Painter, Picture, QRectF(0, 0, 420, 595));
    }
    EXPECT_GT(InkShare(Sheet, QRect(50, 110, 100, 60)), 0.95);
    EXPECT_LT(InkShare(Sheet, QRect(200, 300, 100, 100)), 0.01);
    // Its text is drawn too.
    EXPECT_GT(InkShare(Sheet, QRect(40, 40, 90, 25)), 0.02);
}

TEST_F(PdfKit, PainterRenderingFollowsTheDevice)
{
    TPdfKitDocument Doc;
    ASSERT_TRUE(Doc.LoadFromFile(Mixed));
    // Devices of 72 and 300 dpi, the page drawn through a placement
    // transformation: one unit is a pixel at the dpi given.
    for (const int DeviceDpi : {72, 96, 300}) {
        QImage Sheet(900, 1300, QImage::Format_RGB32);
        // Qt stores the resolution in dots per metre and an inch has 0.0254 metres: 72 dpi becomes
        // 2835.
        Sheet.setDotsPerMeterX(qRound(DeviceDpi / 0.0254));
        Sheet.setDotsPerMeterY(qRound(DeviceDpi / 0.0254));
        Sheet.fill(Qt::white);
        {
            QPainter Painter(&Sheet);
            Painter.translate(30, 40);
            Doc.RenderPageToPainter(1, Painter, 144);
        }
        // 30 and 40 are the translation. The rest is the block at 144 dpi, two pixels a point: 90,
        // 210 is the point 45, 105. The numbers don't contain DeviceDpi, because the device's own
        // resolution must not change the result.
        EXPECT_GT(InkShare(Sheet, QRect(30 + 90, 40 + 210, 210, 130)), 0.95) << DeviceDpi;
        EXPECT_LT(InkShare(Sheet, QRect(30 + 400, 40 + 600, 300, 300)), 0.01) << DeviceDpi;
        // The strip left of the translated page stays white, so nothing is drawn outside the
        // placement.
        EXPECT_LT(InkShare(Sheet, QRect(0, 0, 30, 1300)), 0.001) << DeviceDpi;
    }
}

TEST_F(PdfKit, PainterRenderingNeedsAnActivePainter)
{
    TPdfKitDocument Doc;
    ASSERT_TRUE(Doc.LoadFromFile(Mixed));
    // A painter without a device isn't active and has nothing to draw on.
    QPainter Inactive;
    EXPECT_THROW(Doc.RenderPageToPainter(1, Inactive, 72), EPdfKitError);
}

TEST_F(PdfKit, TextOfPages)
{
    TPdfKitDocument Doc;
    ASSERT_TRUE(Doc.LoadFromFile(Mixed));
    for (int Page = 1; Page <= 4; ++Page)
        EXPECT_TRUE(Doc.PageText(Page).contains(QStringLiteral("Page %1").arg(Page)))
            << Doc.PageText(Page).toStdString();
}

TEST_F(PdfKit, RenderingFollowsChanges)
{
    TPdfKitDocument Doc;
    ASSERT_TRUE(Doc.LoadFromFile(Mixed));
    EXPECT_EQ(Doc.RenderPageToImage(1, 72).width(), 420);
    ASSERT_TRUE(Doc.SetPageRotation(1, 90));
    // The page has been rendered before, so a result kept from the first call would still be 420
    // wide.
    EXPECT_EQ(Doc.RenderPageToImage(1, 72).width(), 595);
    Doc.DeletePages(1, 1);
    // The old page 2 has moved up to number 1, and its text must come from there.
    EXPECT_TRUE(Doc.PageText(1).contains("Page 2"));
}

TEST_F(PdfKit, PostScriptOutput)
{
    TPdfKitDocument Doc;
    ASSERT_TRUE(Doc.LoadFromFile(Mixed));
    ASSERT_TRUE(Doc.SaveToPostScript(Path("one.eps"), {2}, 300, true));
    const QByteArray Eps = ReadBytes(Path("one.eps"));
    EXPECT_TRUE(Eps.startsWith("%!PS-Adobe-3.0 EPSF-3.0"));
    // The box is in points and shows the size of page 2, 842 by 595, whatever resolution was asked
    // for.
    EXPECT_TRUE(Eps.contains("%%BoundingBox: 0 0 842 595"));

    // EPS holds a single page, so two are refused. An empty list is refused as well, while a page
    // number that doesn't exist raises.
    EXPECT_FALSE(Doc.SaveToPostScript(Path("two.eps"), {1, 2}, 300, true));
    EXPECT_FALSE(Doc.SaveToPostScript(Path("none.ps"), {}, 300, false));
    EXPECT_THROW(Doc.SaveToPostScript(Path("bad.ps"), {9}, 300, false), EPdfKitError);

    ASSERT_TRUE(Doc.SaveToPostScript(Path("all.ps"), {1, 2, 3, 4}, 300, false));
    const QByteArray Ps = ReadBytes(Path("all.ps"));
    EXPECT_TRUE(Ps.startsWith("%!PS-Adobe-3.0"));
    EXPECT_TRUE(Ps.contains("%%Pages: 4"));
}

TEST_F(PdfKit, CanvasMakesDocuments)
{
    TPdfKitCanvas Empty;
    TPdfKitDocument Doc;
    ASSERT_TRUE(Doc.LoadFromFile(Mixed));
    // Finish replaces what the document held: without a single drawn page, the four loaded ones
    // are gone.
    ASSERT_TRUE(Empty.Finish(Doc));
    EXPECT_EQ(Doc.PageCount(), 0);

    TPdfKitCanvas Canvas;
    Canvas.NewPage(200.4, 100).fillRect(QRectF(0, 0, 200, 100), Qt::black);
    // A negative or undefined side still gives a page; its width is raised to the minimum.
    Canvas.NewPage(-5, qQNaN());
    EXPECT_EQ(Canvas.PageCount(), 2);
    ASSERT_TRUE(Canvas.Finish(Doc));
    ASSERT_EQ(Doc.PageCount(), 2);
    // The canvas rounds sides to whole points, 200.4 to 200.
    EXPECT_DOUBLE_EQ(Doc.PageWidth(1), 200);
    EXPECT_DOUBLE_EQ(Doc.PageHeight(1), 100);
    EXPECT_DOUBLE_EQ(Doc.PageWidth(2), TPdfKitDocument::MinPageSize);
    EXPECT_GT(InkShare(Doc.RenderPageToImage(1, 72), QRect(0, 0, 200, 100)), 0.98);
}
