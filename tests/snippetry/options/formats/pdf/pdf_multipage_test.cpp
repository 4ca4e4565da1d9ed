#include "snippetry/options/formats/pdf/pdf_multipage.h"

#include "pdf_routines_fixture.h"
#include "platform/pdfkit/pdf_kit_canvas.h"

#include <QPainter>

namespace {

// A sheet replayed onto a white image of its own size.
QImage Replay(const QPicture& Sheet)
{
    QImage Image(Sheet.boundingRect().size(), QImage::Format_RGB32);
    Image.fill(Qt::white);
    QPainter Painter(&Image);
    StretchDrawPicture(Painter, Sheet, QRectF(Image.rect()));
    return Image;
}

}  // namespace

TEST_F(PdfDocumentRoutines, MultiPageSheetCounts)
{
    TPdfKitDocument Three;
    DrawTestPages(Three, {{595, 842, "A"}, {595, 842, "B"}, {595, 842, "C"}});
    struct TCase
    {
        int Cols;
        int Rows;
        int Sheets;
    };
    const std::vector<TCase> Cases{{2, 1, 2}, {1, 2, 2}, {2, 2, 1}, {3, 1, 1}, {1, 1, 3}, {0, 0, 3}, {-2, 3, 1}};
    for (const TCase& Case : Cases) {
        TPDFMultiPage Composer({Case.Cols, Case.Rows, 0.5, 0.5}, TRect{0, 0, 1000, 700}, 72, Three);
        int Sheets = 0;
        while (std::unique_ptr<QPicture> Sheet = Composer.Next()) {
            ++Sheets;
            EXPECT_EQ(Sheet->boundingRect(), QRect(0, 0, 1000, 700));
        }
        EXPECT_EQ(Sheets, Case.Sheets) << Case.Cols << "x" << Case.Rows;
        EXPECT_TRUE(Composer.Eof());
        EXPECT_EQ(Composer.LastPage(), 3);
    }
}

TEST_F(PdfDocumentRoutines, MultiPageCellsAndGaps)
{
    TPdfKitDocument Three;
    DrawTestPages(Three, {{600, 800, "A"}, {600, 800, "B"}, {600, 800, "C"}});
    // At 72 dpi: two cells of 300 x 400 pixels with a gap of 36 (half an
    // inch); each page is halved. Its block (40, 100, 120 x 80 points) lands
    // at (20, 50, 60 x 40) in its cell.
    TPDFMultiPage Composer({2, 1, 0.5, 0.5}, TRect{0, 0, 636, 400}, 72, Three);
    EXPECT_FALSE(Composer.Eof());
    const std::unique_ptr<QPicture> First = Composer.Next();
    ASSERT_TRUE(First);
    const QImage Sheet = Replay(*First);
    const auto Block = [](int CellLeft) { return QRect(CellLeft + 23, 53, 54, 34); };
    EXPECT_GT(InkShare(Sheet, Block(0)), 0.95);
    EXPECT_GT(InkShare(Sheet, Block(336)), 0.95);
    EXPECT_LT(InkShare(Sheet, QRect(0, 100, 636, 300)), 0.01);  // below the blocks and text
    EXPECT_LT(InkShare(Sheet, QRect(302, 0, 32, 400)), 0.001);  // the gap
    EXPECT_EQ(Composer.LastPage(), 2);

    // The second sheet holds the last page in its left cell only.
    const std::unique_ptr<QPicture> Second = Composer.Next();
    ASSERT_TRUE(Second);
    const QImage Last = Replay(*Second);
    EXPECT_GT(InkShare(Last, Block(0)), 0.95);
    EXPECT_LT(InkShare(Last, QRect(302, 0, 334, 400)), 0.001);
    EXPECT_TRUE(Composer.Eof());
    EXPECT_FALSE(Composer.Next());
}

TEST_F(PdfDocumentRoutines, MultiPageWithoutRoom)
{
    // Gaps wider than the sheet leave cells without area: nothing is drawn
    // and every page is still used up.
    TPdfKitDocument Doc;
    ASSERT_TRUE(Doc.LoadFromFile(Mixed));
    TPDFMultiPage Composer({4, 1, 10, 0}, TRect{0, 0, 300, 300}, 72, Doc);
    const std::unique_ptr<QPicture> Sheet = Composer.Next();
    ASSERT_TRUE(Sheet);
    EXPECT_LT(InkShare(Replay(*Sheet), QRect(0, 0, 300, 300)), 0.001);
    EXPECT_TRUE(Composer.Eof());

    TPdfKitDocument Empty;
    TPDFMultiPage None({2, 2, 0, 0}, TRect{0, 0, 300, 300}, 72, Empty);
    EXPECT_TRUE(None.Eof());
    EXPECT_FALSE(None.Next());
}
