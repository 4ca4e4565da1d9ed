/*
 * Draws a page of one document over a page of another, or of the same one, and checks by text and
 * by pixels that both contents are there. OverlayPage takes the target page, the source document
 * and the source page; a page number outside either document returns false and changes nothing.
 * The drawn page is laid on the visible area of the target, not on its full MediaBox.
 */
#include "pdf_kit_fixture.h"

namespace {

TEST_F(PdfKit, OverlayKeepsThePageAndAddsTheOther)
{
    TPdfKitDocument Doc;
    ASSERT_TRUE(Doc.LoadFromFile(Mixed));
    TPdfKitDocument Stamp;
    DrawTestPages(Stamp, {{842, 595, "Stamped", 0}});
    ASSERT_TRUE(Doc.OverlayPage(2, Stamp, 1));
    // Source is this document.
    ASSERT_TRUE(Doc.OverlayPage(1, Doc, 4));
    ASSERT_TRUE(Doc.SaveToFile(Path("out.pdf")));
    RunTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), Path("out.pdf")});

    TPdfKitDocument Out;
    ASSERT_TRUE(Out.LoadFromFile(Path("out.pdf")));
    ASSERT_EQ(Out.PageCount(), 4);
    EXPECT_TRUE(Out.PageText(1).contains("Page 1"));
    EXPECT_TRUE(Out.PageText(1).contains("Page 4"));
    EXPECT_TRUE(Out.PageText(2).contains("Page 2"));
    EXPECT_TRUE(Out.PageText(2).contains("Stamped"));
    EXPECT_FALSE(Out.PageText(3).contains("Stamped"));
    // Page 4 was the source for page 1 and must come out unchanged, with its own text and nothing
    // else.
    EXPECT_EQ(Out.PageText(4).trimmed(), "Page 4");
}

TEST_F(PdfKit, OverlayLiesOnTheVisibleArea)
{
    TPdfKitDocument Doc;
    // The second argument is pasted into the page dictionary as text, so it can carry a CropBox
    // too. The visible area is 236 - 36 = 200 points on each side.
    ASSERT_TRUE(Doc.LoadFromFile(HandWrittenPdf("crop.pdf", "[0 0 400 400] /CropBox [36 36 236 236]")));
    TPdfKitCanvas Canvas;
    Canvas.NewPage(200, 200).fillRect(QRectF(0, 0, 50, 50), Qt::black);
    TPdfKitDocument Stamp;
    ASSERT_TRUE(Canvas.Finish(Stamp));
    ASSERT_TRUE(Doc.OverlayPage(1, Stamp, 1));
    const QImage Image = Doc.RenderPageToImage(1, 72);
    ASSERT_EQ(Image.size(), QSize(200, 200));
    // At 72 dpi a point is a pixel. The 50-point square is probed 2 pixels inside its edges, which
    // leaves out smoothed borders; an overlay aligned to the MediaBox would miss this place.
    EXPECT_GT(InkShare(Image, QRect(2, 2, 46, 46)), 0.95);
    EXPECT_EQ(InkShare(Image, QRect(52, 52, 140, 140)), 0);
}

TEST_F(PdfKit, OverlayOfPagesThatDoNotExist)
{
    TPdfKitDocument Doc;
    ASSERT_TRUE(Doc.LoadFromFile(Mixed));
    TPdfKitDocument Stamp;
    DrawTestPages(Stamp, {{595, 842, "Stamped", 0}});
    // The target has four pages and the stamp one, so each pair has one number just outside its
    // range.
    for (const auto& [Page, SourcePage] : std::vector<std::pair<int, int>>{{0, 1}, {5, 1}, {1, 0}, {1, 2}}) {
        EXPECT_FALSE(Doc.OverlayPage(Page, Stamp, SourcePage)) << Page << " " << SourcePage;
        EXPECT_EQ(Doc.LastErrorCode(), pkeInvalidPageRange);
    }
    EXPECT_EQ(Doc.PageCount(), 4);
    EXPECT_FALSE(Doc.PageText(1).contains("Stamped"));
}

}  // namespace
