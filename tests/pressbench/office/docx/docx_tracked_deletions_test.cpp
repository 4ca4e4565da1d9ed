/*
 * Runs RemoveTrackedDeletions over small bodies built from XML strings and compares the markup
 * that remains with the expected markup. One more test does the same through the reader and looks
 * at the HTML text instead. The macros hold the markup that recurs in the case table, so a case
 * differs from its neighbours only in the part it is about.
 */
#include "pressbench/office/docx/docx_tracked_deletions.h"

#include "pressbench/office/docx/docx_test_package.h"

#include <gtest/gtest.h>

namespace {

// The body's children as compact XML after the cleanup.
QString Cleaned(const QByteArray& Body)
{
    // The cleanup works on plain XML nodes, so the utilities are enough here and the DOCX element
    // classes need not be registered.
    InitHtUtilities();
    auto Root = THtXMLNode::Create(QString::fromUtf8(DocxBody(Body)));
    RemoveTrackedDeletions(Root.get(), nullptr);
    // InnerCode leaves out the w:body tag and its namespace attributes, so an expected string
    // starts directly with the first child of the body.
    return Root->NodebyName(u"w:body")->InnerCode();
}

// This w:del sits in the run properties of the paragraph mark, so it deletes the paragraph's end
// and not its text: what is left of the paragraph joins the next one.
#define DEL_MARK "<w:pPr><w:rPr><w:del w:id=\"9\"/></w:rPr></w:pPr>"
#define RUN(T) "<w:r><w:t>" T "</w:t></w:r>"
// The argument is joined to its neighbours as adjacent string literals, so RUN and DELETED_RUN
// accept only a literal, not a variable.
#define DELETED_RUN(T) "<w:del w:id=\"8\"><w:r><w:delText>" T "</w:delText></w:r></w:del>"

}  // namespace

// On a merge the following paragraph's properties win, as the centred case shows. A deletion stays
// in the tree where removing it would leave nothing to merge into (last paragraph, table after the
// last paragraph), would cross a table, or would cut a field whose begin and end lie on different
// sides of the moveFrom.
TEST(DocxTrackedDeletions, Cases)
{
    const struct
    {
        const char* Name;
        QByteArray Body;
        QString Expected;
    } Cases[] = {
        {"merge forward",
         "<w:p>" DEL_MARK RUN("a") "</w:p><w:p><w:pPr><w:jc w:val=\"center\"/></w:pPr>" RUN("b") "</w:p>",
         "<w:p><w:pPr><w:jc w:val=\"center\"/></w:pPr><w:r><w:t>a</w:t></w:r><w:r><w:t>b</w:t></w:r></w:p>"},
        {"deleted paragraph disappears, its bookmark travels",
         "<w:p>" DEL_MARK
         "<w:bookmarkStart w:id=\"1\" w:name=\"m\"/>" DELETED_RUN("gone") "</w:p><w:p>" RUN("b") "</w:p>",
         "<w:p><w:bookmarkStart w:id=\"1\" w:name=\"m\"/><w:r><w:t>b</w:t></w:r></w:p>"},
        {"deleted empty paragraph without anchors", "<w:p>" DEL_MARK DELETED_RUN("x") "</w:p><w:p>" RUN("b") "</w:p>",
         "<w:p><w:r><w:t>b</w:t></w:r></w:p>"},
        {"last paragraph kept", "<w:p>" RUN("a") "</w:p><w:p>" DEL_MARK DELETED_RUN("x") "</w:p>",
         "<w:p><w:r><w:t>a</w:t></w:r></w:p><w:p><w:pPr><w:rPr><w:del w:id=\"9\"/></w:rPr></w:pPr><w:del "
         "w:id=\"8\"><w:r><w:delText>x</w:delText></w:r></w:del></w:p>"},
        {"deleted table before the last paragraph",
         "<w:tbl><w:tr><w:trPr><w:del w:id=\"2\"/></w:trPr><w:tc><w:p/></w:tc></w:tr></w:tbl><w:p>" RUN("b") "</w:p>",
         "<w:p><w:r><w:t>b</w:t></w:r></w:p>"},
        {"deleted table after the last paragraph stays",
         "<w:p>" RUN("b") "</w:p><w:tbl><w:tr><w:trPr><w:del w:id=\"2\"/></w:trPr><w:tc><w:p/></w:tc></w:tr></w:tbl>",
         "<w:p><w:r><w:t>b</w:t></w:r></w:p><w:tbl><w:tr><w:trPr><w:del w:id=\"2\"/></w:trPr><w:tc><w:p/></w:tc>"
         "</w:tr></w:tbl>"},
        {"one deleted row of two",
         "<w:tbl><w:tr><w:trPr><w:del w:id=\"2\"/></w:trPr><w:tc><w:p/></w:tc></w:tr><w:tr><w:tc><w:p>" RUN(
             "k") "</w:p></w:tc></w:tr></w:tbl><w:p/>",
         "<w:tbl><w:tr><w:tc><w:p><w:r><w:t>k</w:t></w:r></w:p></w:tc></w:tr></w:tbl><w:p/>"},
        {"moveFrom in a hyperlink takes the hyperlink",
         "<w:p><w:hyperlink w:anchor=\"a\"><w:moveFrom w:id=\"3\">" RUN("old") "</w:moveFrom></w:hyperlink>" RUN(
             "b") "</w:p>",
         "<w:p><w:r><w:t>b</w:t></w:r></w:p>"},
        {"moveFrom in sdtContent keeps the container",
         "<w:p><w:sdt><w:sdtContent><w:moveFrom w:id=\"3\">" RUN("old") "</w:moveFrom></w:sdtContent></w:sdt></w:p>",
         "<w:p><w:sdt><w:sdtContent/></w:sdt></w:p>"},
        {"a field spanning the moveFrom stays",
         "<w:p><w:moveFrom w:id=\"3\"><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r></w:moveFrom><w:r><w:fldChar "
         "w:fldCharType=\"end\"/></w:r></w:p>",
         "<w:p><w:moveFrom w:id=\"3\"><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r></w:moveFrom><w:r><w:fldChar "
         "w:fldCharType=\"end\"/></w:r></w:p>"},
        {"no merge across a table",
         "<w:p>" DEL_MARK RUN("a") "</w:p><w:tbl><w:tr><w:tc><w:p/></w:tc></w:tr></w:tbl><w:p>" RUN("b") "</w:p>",
         "<w:p><w:pPr><w:rPr><w:del w:id=\"9\"/></w:rPr></w:pPr><w:r><w:t>a</w:t></w:r></w:p><w:tbl><w:tr><w:tc><w:p/>"
         "</w:tc></w:tr></w:tbl><w:p><w:r><w:t>b</w:t></w:r></w:p>"},
    };
    // EXPECT lets the remaining cases run after a failure, and the case name in the message tells
    // which one failed.
    for (const auto& Case : Cases)
        EXPECT_EQ(Cleaned(Case.Body), Case.Expected) << Case.Name;
}

TEST(DocxTrackedDeletions, OtherPartsAreLeftAlone)
{
    // The root is w:styles and not w:document, so even a moveFrom inside a paragraph has to
    // survive.
    InitHtUtilities();
    auto Root = THtXMLNode::Create(QStringLiteral("<w:styles><w:p><w:moveFrom/></w:p></w:styles>"));
    // The text to compare with is taken from the parsed tree, so differences between the literal
    // and the serialised form do not matter.
    const QString Before = Root->Code();
    RemoveTrackedDeletions(Root.get(), nullptr);
    EXPECT_EQ(Root->Code(), Before);
}

TEST(DocxTrackedDeletions, ReaderRendersTheCleanedText)
{
    // The first paragraph's mark is deleted, so its run moves in front of "two". The third has an
    // intact mark and loses only its deleted run.
    const QString Html = DocxBodyHTML(
        "<w:p>" DEL_MARK RUN("one ") "</w:p><w:p>" RUN("two") "</w:p><w:p>" DELETED_RUN("hidden") RUN("kept") "</w:p>");
    EXPECT_TRUE(Html.contains(QStringLiteral("one two")));
    EXPECT_FALSE(Html.contains(QStringLiteral("hidden")));
    EXPECT_TRUE(Html.contains(QStringLiteral("kept")));
}
