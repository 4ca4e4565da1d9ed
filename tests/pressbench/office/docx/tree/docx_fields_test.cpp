/*
 * Sends fields, hyperlinks, comments and bookmarks through the reader and looks for the HTML they
 * should produce. Field writes a complete complex field, Html wraps it in a single paragraph and
 * converts it, and a test then checks for a fragment of the result.
 */
#include "pressbench/office/docx/docx_test_package.h"

#include <gtest/gtest.h>

namespace {

// Builds the five runs of a complex field: begin, instruction, separate, stored result, end. The
// instruction goes into the XML unescaped, so callers write quotes inside a tooltip as &quot;.
// xml:space keeps the blanks around an instruction such as " PAGE ".
QByteArray Field(const char* Instruction, const char* Result)
{
    return QByteArray("<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText xml:space=\"preserve\">")
           + Instruction + "</w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>" + Result
           + "</w:t></w:r><w:r><w:fldChar w:fldCharType=\"end\"/></w:r>";
}

QString Html(const QByteArray& Paragraph, const TDocxEntries& Parts = {})
{
    return DocxBodyHTML("<w:p>" + Paragraph + "</w:p>", Parts);
}

}  // namespace

TEST(DocxFields, Hyperlinks)
{
    // The title takes over what follows \o with its leading blank and its outer quotes, escaped
    // for the attribute.
    EXPECT_TRUE(
        Html(Field("HYPERLINK \"http://a.example/\" \\o \"say &quot;hi&quot;\"", "site"))
            .contains(QStringLiteral("<a href=\"http://a.example/\" title=\" &quot;say &quot;hi&quot;&quot;\">")))
        << Html(Field("HYPERLINK \"http://a.example/\" \\o \"say &quot;hi&quot;\"", "site")).toStdString();
    EXPECT_TRUE(Html(Field("HYPERLINK \\l \"_Toc1\"", "x")).contains(QStringLiteral("<a href=\"#_Toc1\">")));
    // A script address is dropped completely: the anchor stays, with an empty title and no href.
    const QString Script = Html(Field("HYPERLINK \"javascript:alert(1)\"", "bad"));
    EXPECT_TRUE(Script.contains(QStringLiteral("<a title=\"\">")));
    EXPECT_FALSE(Script.contains(QStringLiteral("javascript")));
    EXPECT_TRUE(Html("<w:hyperlink w:anchor=\"a&quot;&gt;\"><w:r><w:t>in</w:t></w:r></w:hyperlink>")
                    .contains(QStringLiteral("<a href=\"#a&quot;&gt;\">in</a>")));
    // The package has no relationship rId9, so the link text is rendered without an anchor.
    EXPECT_TRUE(Html("<w:hyperlink r:id=\"rId9\"><w:r><w:t>out</w:t></w:r></w:hyperlink>")
                    .contains(QStringLiteral(">out</div>")));
}

TEST(DocxFields, PageFieldsAndDates)
{
    // The stored result "7" gives way to a span that is filled in later, followed by two
    // zero-width spaces.
    EXPECT_TRUE(Html(Field(" PAGE ", "7")).contains(QStringLiteral("<span class=\"pagenum\"/>&#8203;&#8203;")));
    EXPECT_FALSE(Html(Field("PAGEREF _Toc1 \\h", "12")).contains(QStringLiteral(">12<")));
    // The page total comes from the document properties, so the attribute holds 12 and not the
    // field's stored 3. Without that part the attribute is left out.
    const QByteArray App = "<Properties><Pages>12</Pages></Properties>";
    EXPECT_TRUE(Html(Field("NUMPAGES", "3"), {{"docProps/app.xml", App}})
                    .contains(QStringLiteral("<span class=\"pagecount\" data-dud-numpages=\"12\"/>")));
    EXPECT_TRUE(Html(Field("NUMPAGES", "3")).contains(QStringLiteral("<span class=\"pagecount\"/>")));
    // The clock is a global hook. It is replaced for this one conversion and put back before the
    // check, so later tests see the original again.
    const auto Saved = DocxFieldClock;
    DocxFieldClock = [] {
        TDateTime D = 0;
        TryEncodeDate(2024, 3, 9, D);
        return D;
    };
    const QString Date = Html(Field("DATE \\@ \"d.M.yyyy\"", "old"));
    DocxFieldClock = Saved;
    // The expected date is formatted with the ShortDateFormat in force, so the check does not
    // depend on the regional settings of the machine.
    EXPECT_TRUE(Date.contains(FormatDateTime(FormatSettings().ShortDateFormat, [] {
        TDateTime D = 0;
        TryEncodeDate(2024, 3, 9, D);
        return D;
    }())));
}

TEST(DocxFields, CommentsFormFieldsAndBookmarks)
{
    const QByteArray Comments =
        DocxPart("w:comments", "<w:comment w:id=\"3\"><w:p><w:r><w:t>a \"note\"</w:t></w:r></w:p></w:comment>");
    // Only the text between the range marks with id 3 is wrapped; "out" must follow the closing
    // tag directly.
    const QString H = Html("<w:commentRangeStart w:id=\"3\"/><w:r><w:t>in</w:t></w:r><w:commentRangeEnd w:id=\"3\"/>"
                           "<w:r><w:t>out</w:t></w:r>",
                           {{"word/comments.xml", Comments}});
    EXPECT_TRUE(H.contains(QStringLiteral("<abbr title=\"a &quot;note&quot;\">in</abbr>out")));
    // The field has neither a separator nor an end, and the default text of its form data is still
    // shown, escaped again for HTML.
    EXPECT_TRUE(Html("<w:r><w:fldChar w:fldCharType=\"begin\"><w:ffData><w:textInput><w:default w:val=\"d&lt;\"/>"
                     "</w:textInput></w:ffData></w:fldChar></w:r>")
                    .contains(QStringLiteral("d&lt;")));
    EXPECT_TRUE(Html("<w:bookmarkStart w:id=\"1\" w:name=\"x&quot;y\"/>")
                    .contains(QStringLiteral("<a class=\"bookmark\" id=\"x&quot;y\" data-toc-id=\"x&quot;y\"></a>")));
    const auto Doc =
        LoadDocx(MakeDocx("<w:p><w:bookmarkStart w:id=\"1\" w:name=\"b\"/><w:r><w:t>Hello</w:t><w:br/>"
                          "<w:t>World</w:t></w:r><w:bookmarkEnd w:id=\"1\"/><w:r><w:t>no</w:t></w:r></w:p>"));
    auto* Bookmark = dynamic_cast<TDOCXBookmarkNode*>(Doc->MainPart->NodebyName(u"w:body/w:p/w:bookmarkStart"));
    ASSERT_NE(Bookmark, nullptr);
    // The text runs up to the bookmarkEnd with the same id, so "no" is left out, and w:br counts
    // as a CR LF pair.
    EXPECT_EQ(Bookmark->Text(), QStringLiteral("Hello\r\nWorld"));
}
