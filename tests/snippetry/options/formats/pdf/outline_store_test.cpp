/*
 * Checks that an outline tree captured from a PDF document can be put back after the document's
 * own outlines are gone. The store is built while the outlines still exist, ClearOutlines then
 * removes them, and Restore writes them into the same document object, so that order must be kept.
 * One test reads the saved result back as qpdf JSON, the other covers a document without outlines
 * and one without pages.
 */
#include "snippetry/options/formats/pdf/outline_store.h"

#include "pdf_routines_fixture.h"

#include <QJsonArray>

TEST_F(PdfDocumentRoutines, OutlineStoreSnapshotAndRestore)
{
    TPdfKitDocument Doc;
    ASSERT_TRUE(Doc.LoadFromFile(Outlined));
    TOutlineStore Store(Doc);
    const std::vector<TOutlineStore::TNode>& Tree = Store.Tree();
    // ASSERT stops the test here on a wrong size, because the next lines index into the vector.
    ASSERT_EQ(Tree.size(), 2u);
    EXPECT_EQ(Tree[0].Outline.Title, "Part one");
    ASSERT_EQ(Tree[0].Children.size(), 2u);
    EXPECT_EQ(Tree[0].Children[1].Outline.Page, 3);
    ASSERT_EQ(Tree[0].Children[1].Children.size(), 1u);
    EXPECT_EQ(Tree[0].Children[1].Children[0].Outline.Title, "Deep");
    EXPECT_EQ(Tree[1].Outline.Page, 4);

    // Rebuilt in a document without outlines; every item goes to the top
    // of its page measured on page 1 (595 points high).
    Doc.ClearOutlines();
    Store.Restore();
    ASSERT_TRUE(Doc.SaveToFile(Path("restored.pdf")));
    const QJsonArray Outlines = QpdfJson(Path("restored.pdf"))["outlines"].toArray();
    ASSERT_EQ(Outlines.size(), 2);
    const QJsonObject PartTwo = Outlines[1].toObject();
    EXPECT_EQ(PartTwo["title"].toString(), "Part two");
    EXPECT_EQ(PartTwo["destpageposfrom1"].toInt(), 4);
    const QJsonArray Dest = PartTwo["dest"].toArray();
    // An XYZ destination is page, /XYZ, left, top and zoom, so index 3 is the top coordinate.
    ASSERT_EQ(Dest.size(), 5);
    EXPECT_EQ(Dest[1].toString(), "/XYZ");
    EXPECT_DOUBLE_EQ(Dest[3].toDouble(), 595);
}

TEST_F(PdfDocumentRoutines, OutlineStoreOfPlainDocuments)
{
    TPdfKitDocument Plain;
    ASSERT_TRUE(Plain.LoadFromFile(Mixed));
    TOutlineStore Store(Plain);
    EXPECT_TRUE(Store.Tree().empty());
    Store.Restore();
    EXPECT_TRUE(Plain.Outlines().empty());

    // A store restored into a document that has lost its pages adds nothing.
    TPdfKitDocument Doc;
    ASSERT_TRUE(Doc.LoadFromFile(Outlined));
    TOutlineStore Full(Doc);
    Doc.ClearOutlines();
    Doc.DeletePages(1, 4);
    Full.Restore();
    EXPECT_TRUE(Doc.Outlines().empty());
}
