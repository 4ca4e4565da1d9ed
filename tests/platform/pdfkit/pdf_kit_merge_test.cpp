/*
 * Merges and inserts pages and checks which sources are taken and where outlines point afterwards.
 * MergePdfFiles goes on after a bad input, records one status for each input and returns the
 * number of files merged. Its normal mode also refuses a file with undecodable page content, while
 * the fast mode accepts it because it opens. InsertPages works on an open document instead, whose
 * outlines must follow their pages to the new numbers.
 */
#include "platform/pdfkit/pdf_kit_merge.h"

#include "pdf_kit_fixture.h"

namespace {

TEST_F(PdfKit, MergeSkipsUnreadableFilesWithTheirStatus)
{
    WriteTestPdf(Path("a.pdf"), {{595, 842, "a", 0}});
    // Only a header and a stray word: there is no object from which a document could be rebuilt.
    WriteBytes("broken.pdf", "%PDF-1.4\nnothing");
    // A page whose content stream cannot be decoded.
    WriteBytes("content.pdf", "%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
                              "2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj\n"
                              "3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 4 0 R >> endobj\n"
                              "4 0 obj << /Length 8 /Filter /FlateDecode >> stream\nnotflate\nendstream endobj\n"
                              "trailer << /Root 1 0 R >>\n%%EOF\n");
    QStringList Statuses;
    EXPECT_EQ(MergePdfFiles({Mixed, Path("broken.pdf"), Path("content.pdf"), Path("missing.pdf"), Path("a.pdf")},
                            Path("out.pdf"), Statuses),
              2);
    // The statuses have the order of the inputs, so a failed file can be found by its index.
    ASSERT_EQ(Statuses.size(), 5);
    EXPECT_EQ(Statuses[0], PdfKitMergeSuccess);
    EXPECT_EQ(Statuses[1], "File not merged: Invalid file structure, file is damaged");
    EXPECT_EQ(Statuses[2], "File not merged: Invalid file structure, file is damaged");
    EXPECT_EQ(Statuses[3], "File not merged: File not found");
    EXPECT_EQ(Statuses[4], PdfKitMergeSuccess);
    // The two good files contribute 4 + 1 pages.
    EXPECT_EQ(PdfInfoField(Path("out.pdf"), QStringLiteral("Pages")), "5");
    // The fast merge takes what opens.
    EXPECT_EQ(MergePdfFiles({Path("content.pdf"), Path("a.pdf")}, Path("fast.pdf"), Statuses, true), 2);
    // Nothing merged: nothing written.
    EXPECT_EQ(MergePdfFiles({Path("broken.pdf")}, Path("none.pdf"), Statuses), 0);
    // The only input was unreadable, so even an empty output must not appear.
    EXPECT_FALSE(QFileInfo::exists(Path("none.pdf")));
}

TEST_F(PdfKit, InsertedPagesKeepOutlinesAndLinksOnTheirPages)
{
    TPdfKitDocument Doc;
    ASSERT_TRUE(Doc.LoadFromFile(Mixed));
    const int First = Doc.NewOutline(0, QStringLiteral("first"), 1, 500);
    const int Last = Doc.NewOutline(0, QStringLiteral("last"), 4, 500);
    {
        // Drawn pages live in memory: the document keeps them after the
        // source is gone.
        TPdfKitDocument Drawn;
        DrawTestPages(Drawn, {{300, 300, "inserted", 0}});
        // The first inserted page becomes page 2. The two copies push the old pages 2 to 4 to 4 to
        // 6, so the outline set on page 4 must now report 6.
        ASSERT_TRUE(Doc.InsertPages(2, Drawn, {1, 1}));
    }
    // Position 9 lies beyond the end of the six-page document, and nothing is inserted.
    EXPECT_FALSE(Doc.InsertPages(9, Doc, {1}));
    ASSERT_EQ(Doc.PageCount(), 6);
    EXPECT_EQ(Doc.ViewedPageSize(2), QSizeF(300, 300));
    Doc.AddPageLink(2, {10, 10, 100, 40}, 6, 842);
    Doc.MoveOutlineFirst(Last);
    const auto Outlines = Doc.Outlines();
    ASSERT_EQ(Outlines.size(), 2u);
    EXPECT_EQ(Outlines[0].Title, "last");
    EXPECT_EQ(Outlines[0].Page, 6);
    EXPECT_EQ(Outlines[1].Page, 1);
    // Moving an entry changes its place but not its id, so ids handed out earlier remain usable.
    EXPECT_EQ(Outlines[1].Id, First);
    EXPECT_EQ(Outlines[1].Top, 500);
    ASSERT_TRUE(Doc.SaveToFile(Path("inserted.pdf")));
    // Page 3 is the second copy of the same drawn page; it must have its content as well.
    EXPECT_TRUE(Doc.PageText(3).contains(QStringLiteral("inserted")));
    RunTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), Path("inserted.pdf")});
    EXPECT_THROW(Doc.MoveOutlineFirst(12345), EPdfKitError);
}

}  // namespace
