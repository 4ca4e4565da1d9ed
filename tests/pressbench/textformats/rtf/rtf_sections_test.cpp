/*
 * Checks how section breaks, page geometry, columns, headers and footers turn into markers in the
 * HTML and rules in the style sheet. Html() and Styles() each load the RTF anew, so a test may ask
 * for both without one call affecting the other. Where the order of the output matters, the tests
 * compare positions of substrings instead of whole strings.
 */
#include "rtf_test_support.h"

#include <gtest/gtest.h>

namespace {

using rtftest::Html;

TEST(RtfSections, OneSectionHasNoMarker)
{
    const QByteArray Rtf = "{\\rtf1 a\\par}";
    EXPECT_FALSE(Html(Rtf).contains(QStringLiteral("doc-section")));
    // An inch on every side when the file names no margins.
    EXPECT_TRUE(rtftest::Styles(Rtf).contains(QStringLiteral("margin: 96px 96px 96px 96px;}")))
        << rtftest::Styles(Rtf).toStdString();
}

TEST(RtfSections, SameGeometryGivesPageBreakOnly)
{
    // Both sections have the same size and margins, so only the break between them shows, and
    // \sbknone takes away even that.
    const QString Out = Html("{\\rtf1 a\\sect b\\par}");
    EXPECT_TRUE(Out.contains(QStringLiteral("<div style=\"page-break-after:always\"></div>")));
    EXPECT_FALSE(Out.contains(QStringLiteral("doc-section")));
    EXPECT_FALSE(Html("{\\rtf1 a\\sect\\sbknone b\\par}").contains(QStringLiteral("page-break")));
}

TEST(RtfSections, LandscapeSecondSection)
{
    // 15840 by 12240 twips is 11 by 8.5 inches, wider than tall, hence landscape. Because the
    // geometry changes, the first section gets a marker as well, at the very start of the output.
    const QString Out = Html("{\\rtf1 a\\sect\\sectd\\pgwsxn15840\\pghsxn12240 b\\par}");
    EXPECT_TRUE(Out.startsWith(QStringLiteral("<doc-section size=\"")));
    EXPECT_TRUE(Out.contains(QStringLiteral("landscape\" margins=\"96px 96px 96px 96px\"></doc-section>"
                                            "<div style=\"page-break-after:always\"></div>")));
}

// A section of several columns sets its own paragraphs in them, after its
// page break and before the next section's.
TEST(RtfSections, ColumnsHoldTheirSection)
{
    // \colsx720 is half an inch, 720 / 15 = 48 px, and \linebetcol adds the rule between the
    // columns.
    const QString Out = Html("{\\rtf1 a\\par\\sect\\sectd\\cols2\\colsx720\\linebetcol b\\par c\\sect\\sectd d\\par}");
    const QString Block =
        QStringLiteral("<div style=\"column-count:2;column-gap:48px;column-rule:0.5pt solid #000000\">");
    ASSERT_EQ(Out.count(Block), 1) << Out.toStdString();
    // The searches start past the block's opening tag, because its style text holds the same
    // letters as the paragraphs. Close is the first closing div found from there on.
    const qsizetype Open = Out.indexOf(Block);
    const qsizetype Close = Out.indexOf(QStringLiteral("</div>"), Out.indexOf(u'c', Open + Block.size()));
    EXPECT_LT(Out.indexOf(QStringLiteral("page-break-after")), Open);
    EXPECT_LT(Open, Out.indexOf(u'b', Open + Block.size()));
    // The break that starts the third section must follow the closing div, or it would fall inside
    // the columns.
    EXPECT_LT(Close, Out.indexOf(QStringLiteral("page-break-after"), Open));
    EXPECT_LT(Close, Out.lastIndexOf(u'd'));
    // The last section's columns close at the end; one column adds nothing.
    const QString Last = Html("{\\rtf1 \\sectd\\cols3 a\\par}");
    // No \colsx is given here, so the gap falls back to 48 px.
    EXPECT_TRUE(Last.contains(QStringLiteral("<div style=\"column-count:3;column-gap:48px\">"))) << Last.toStdString();
    EXPECT_GT(Last.lastIndexOf(QStringLiteral("</div>")),
              Last.indexOf(u'a', Last.indexOf(QStringLiteral("column-count"))));
    EXPECT_FALSE(Html("{\\rtf1 \\sectd\\cols1 a\\par}").contains(QStringLiteral("column-count")));
}

TEST(RtfSections, HeaderAndFooterMarkers)
{
    // Headers and footers share one counter in file order, hence header0 and then footer1.
    const QString Out = Html("{\\rtf1{\\header h}{\\footer f}a\\par}");
    EXPECT_TRUE(
        Out.contains(QStringLiteral("<doc-section><header ref=\"header0\"/><footer ref=\"footer1\"/></doc-section>")));
    EXPECT_TRUE(Out.startsWith(QStringLiteral("<div id=\"header0\" class=\"pageheader\" "
                                              "style=\"position:running(heading);left: 0%; width: 100%;\">")));
    EXPECT_TRUE(Out.contains(QStringLiteral("<div id=\"footer1\" class=\"pagefooter\"")));
    // The first-page header is read second and so gets the id header1, yet its reference, limited
    // by page:1, comes before the general one.
    const QString First = Html("{\\rtf1\\titlepg{\\header h}{\\headerf f}a\\par}");
    EXPECT_TRUE(First.contains(QStringLiteral("<header ref=\"header1\" style=\"page:1;\"/><header ref=\"header0\"/>")));
}

TEST(RtfSections, HeaderAndFooterDistances)
{
    // Distances are in twips, 15 to a pixel: 1134 / 15 = 75.6 gives 76 and 567 / 15 = 37.8 gives
    // 38. In the second row \headery0 is a real zero, not a missing value, while the footer
    // without a distance gets 48 px.
    struct
    {
        const char* Rtf;
        const char* Css;
    } Cases[] = {
        {"{\\rtf1\\headery1134\\footery567{\\header h}a\\par}",
         ".pageheader {padding-top:76px} .pagefooter {padding-bottom:38px}"},
        {"{\\rtf1\\sectd\\headery0{\\header h}a\\par}",
         ".pageheader {padding-top:0px} .pagefooter {padding-bottom:48px}"},
        // Word's half inch without one; an absurd band is cut to half a page.
        {"{\\rtf1{\\header h}a\\par}", ".pageheader {padding-top:48px}"},
        {"{\\rtf1\\headery99999999{\\header h}a\\par}", ".pageheader {padding-top:1056px}"},
    };
    for (const auto& C : Cases)
        EXPECT_TRUE(rtftest::Styles(C.Rtf).contains(QLatin1String(C.Css))) << C.Rtf << "\n"
                                                                           << rtftest::Styles(C.Rtf).toStdString();
}

TEST(RtfSections, PageBreakBeforeAParagraph)
{
    // \pard before c resets \pagebb, so b's paragraph alone carries the break. The angle brackets
    // in the searches keep them from matching letters inside attributes.
    const QString Out = Html("{\\rtf1 a\\par\\pard\\pagebb b\\par\\pard c\\par}");
    const qsizetype B = Out.indexOf(QStringLiteral("page-break-before:always"));
    ASSERT_GE(B, 0) << Out.toStdString();
    EXPECT_LT(Out.indexOf(QStringLiteral(">a<")), B);
    EXPECT_LT(B, Out.indexOf(QStringLiteral(">b<")));
    EXPECT_EQ(Out.count(QStringLiteral("page-break-before")), 1);
}

TEST(RtfSections, FacingPages)
{
    // \headerr serves the odd pages. No header is given for the even ones, so they get a reference
    // of their own named "-" instead of being left out.
    const QString Out = Html("{\\rtf1\\facingp{\\headerr r}a\\par}");
    EXPECT_TRUE(Out.contains(QStringLiteral("<doc-section page-number=\"continue\"><header ref=\"header0\" "
                                            "style=\"page:odd;\"/><header ref=\"-\" style=\"page:even;\"/>")));
}

TEST(RtfSections, HeaderTextStaysOutOfTheBody)
{
    // The two flags are Embed and TextOnly. Header text is left out of the plain text, and the one
    // body paragraph ends with a carriage return and line feed.
    auto Doc = rtftest::Load("{\\rtf1{\\header hidden}body\\par}", {true, true});
    QString Text;
    Doc->GetText(Text, {});
    EXPECT_EQ(Text, QStringLiteral("body\r\n"));
}

}  // namespace
