#include "snippetry/tasks/pdf_bookmark_tree.h"

#include "common/test_files.h"
#include "pdf_task_fixture.h"
#include "snippetry/options/formats/pdf/pdf_content_properties.h"

#include <gtest/gtest.h>

namespace {

using TCaptions = std::vector<std::pair<QString, int>>;

TCaptions Captions(const std::vector<std::unique_ptr<TPDFBookmarkTree::TNode>>& Nodes)
{
    TCaptions Result;
    for (const auto& Node : Nodes)
        Result.emplace_back(Node->Bookmark.Caption, Node->Bookmark.Page);
    return Result;
}

class PdfBookmarkTree : public ::testing::Test
{
protected:
    QString Path(const QString& Name) const { return Dir.filePath(Name); }

    QTemporaryDir Dir;
    TPDFBookmarkProperties Props;
};

TEST_F(PdfBookmarkTree, FileBookmarksStartWhereEachFileBegins)
{
    Props.SetBType(btFile);
    Props.SetFileBookmarks({});
    WritePdfWithOutlines(Path("a.pdf"), 3);
    WritePdfWithOutlines(Path("b.pdf"), 2);
    WritePdfWithOutlines(Path("c.pdf"), 5);
    TPDFBookmarkTree Tree(Props, QString());
    for (const char* Name : {"a.pdf", "b.pdf", "c.pdf"})
        ASSERT_TRUE(Tree.Add(Path(Name)));
    EXPECT_EQ(Captions(Tree.Roots()), (TCaptions{{"a", 1}, {"b", 4}, {"c", 6}}));
    EXPECT_EQ(Tree.LastPage(), 10);
    Tree.Clear();
    EXPECT_TRUE(Tree.Roots().empty());
    EXPECT_EQ(Tree.LastPage(), 0);
}

TEST_F(PdfBookmarkTree, OddPageCountPadsOddFiles)
{
    Props.SetBType(btFile);
    Props.SetFileBookmarks({});
    Props.SetOddPageCount(1);
    TPDFBookmarkTree Tree(Props, QString());
    ASSERT_TRUE(Tree.Add(Path("x.pdf"), {}, 3));
    ASSERT_TRUE(Tree.Add(Path("y.pdf"), {}, 2));
    EXPECT_EQ(Captions(Tree.Roots()), (TCaptions{{"x", 1}, {"y", 5}}));
}

TEST_F(PdfBookmarkTree, FoldersBelowTheBasePathBecomeBookmarks)
{
    Props.SetBType(btFile);
    Props.SetFileBookmarks(fbtFolders);
    TPDFBookmarkTree Tree(Props, QStringLiteral("/in/"));
    ASSERT_TRUE(Tree.Add(Path("1.pdf"), QStringLiteral("/in/a/b/x.pdf"), 3));
    ASSERT_TRUE(Tree.Add(Path("2.pdf"), QStringLiteral("/in/a/y.pdf"), 2));
    ASSERT_EQ(Captions(Tree.Roots()), (TCaptions{{"a", 1}}));
    const auto& A = *Tree.Roots().front();
    ASSERT_EQ(Captions(A.Children), (TCaptions{{"b", 1}, {"y", 4}}));
    EXPECT_EQ(Captions(A.Children.front()->Children), (TCaptions{{"x", 1}}));
}

TEST_F(PdfBookmarkTree, SourceOutlinesAreImported)
{
    Props.SetBType(btFile);
    Props.SetFileBookmarks(fbtPDFBookmarks);
    // Its only top-level item carries the file's name: it takes the file
    // bookmark's place.
    WritePdfWithOutlines(Path("report.pdf"), 2, {{"REPORT", 1}});
    WritePdfWithOutlines(Path("parts.pdf"), 3, {{"One", 1}, {"Two", 3}});
    TPDFBookmarkTree Tree(Props, QString());
    ASSERT_TRUE(Tree.Add(Path("report.pdf")));
    ASSERT_TRUE(Tree.Add(Path("parts.pdf")));
    ASSERT_EQ(Captions(Tree.Roots()), (TCaptions{{"REPORT", 1}, {"parts", 3}}));
    EXPECT_EQ(Captions(Tree.Roots().back()->Children), (TCaptions{{"One", 3}, {"Two", 5}}));
}

TEST_F(PdfBookmarkTree, UnreadableFileReportsAndAddsNoPages)
{
    Props.SetBType(btTitle);
    WriteTestFile(Path("bad.pdf"), "%PDF-1.4\nnot a pdf at all");
    TPDFBookmarkTree Tree(Props, QString());
    QString Reported;
    Tree.SetOnError(
        [&](TPDFBookmarkTree&, const QString& File, const QString& Message) { Reported = File + u'|' + Message; });
    EXPECT_FALSE(Tree.Add(Path("bad.pdf")));
    EXPECT_EQ(Reported, Path("bad.pdf") + QStringLiteral("|Invalid file structure, file is damaged"));
    EXPECT_EQ(Tree.LastPage(), 0);
}

TEST_F(PdfBookmarkTree, ListTitlesAndSavedOutline)
{
    WriteTestFile(Path("titles.txt"), "First title\n\nThird\n");
    Props.SetBFile(Path("titles.txt"));
    Props.SetFileBookmarks({});
    TPDFBookmarkTree Tree(Props, QString());
    for (const char* Name : {"p.pdf", "q.pdf", "r.pdf"})
        ASSERT_TRUE(Tree.Add(Path(Name), {}, 1));
    WritePdfWithOutlines(Path("merged.pdf"), 3, {{"old", 1}});
    Tree.Save(Path("merged.pdf"), 0);
    EXPECT_EQ(TopOutlines(Path("merged.pdf")), (TCaptions{{"First title", 1}, {"q", 2}, {"Third", 3}}));
}

TEST_F(PdfBookmarkTree, NoBookmarksRewritesTheFileWithoutOutlines)
{
    Props.SetBType(btNone);
    WritePdfWithOutlines(Path("m.pdf"), 2, {{"old", 1}});
    TPDFBookmarkTree Tree(Props, QString());
    Tree.Save(Path("m.pdf"), 0);
    EXPECT_TRUE(TopOutlines(Path("m.pdf")).empty());
    EXPECT_EQ(PdfInfoField(Path("m.pdf"), QStringLiteral("Pages")), "2");
    EXPECT_FALSE(QFileInfo::exists(Path("~m.pdf")));
}

TEST_F(PdfBookmarkTree, ContentsPagesAreCountedAndInserted)
{
    Props.SetBType(btFile);
    Props.SetFileBookmarks({});
    TPDFBookmarkTree Tree(Props, QString());
    // Enough entries for more than one contents page.
    for (int I = 1; I <= 70; ++I)
        ASSERT_TRUE(Tree.Add(Path(QStringLiteral("chapter %1.pdf").arg(I)), {}, 1));
    for (const bool AddOdd : {false, true}) {
        SCOPED_TRACE(AddOdd);
        WritePdfWithOutlines(Path("doc.pdf"), 70);
        TxPDF Doc;
        ASSERT_TRUE(Doc.LoadFromFile(Path("doc.pdf"), QString()));
        Tree.Save(Doc);
        TPDFContentProperties Content;
        Content.SetAddOddPage(AddOdd);
        const int Count = Tree.PaintContent(Content, Doc);
        EXPECT_GE(Count, 2);
        if (AddOdd) {
            EXPECT_EQ(Count % 2, 0);
        }
        ASSERT_EQ(Doc.PageCount(), 70 + Count);
        const auto Outlines = Doc.Outlines();
        ASSERT_EQ(Outlines.size(), 71u);
        EXPECT_EQ(Outlines.front().Title, "Table of Contents");
        EXPECT_EQ(Outlines.front().Page, 1);
        // The file bookmarks still lead to their pages, now behind the contents.
        EXPECT_EQ(Outlines.at(1).Page, 1 + Count);
        EXPECT_TRUE(Doc.PageText(1).contains(QStringLiteral("Table of Contents")));
        EXPECT_TRUE(Doc.PageText(1).contains(QStringLiteral("chapter 1")));
        EXPECT_TRUE(Doc.PageText(Count + 1).contains(QStringLiteral("Page 1")));
    }
}

}  // namespace
