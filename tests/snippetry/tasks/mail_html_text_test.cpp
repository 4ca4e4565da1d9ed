/*
 * Checks the string functions behind the HTML page one at a time, from encoding and links to page
 * breaks and runs of blank lines. The tests use the renderer's fixture but touch neither its
 * options nor its task. Where a function maps one text to another, a table of input and output
 * pairs goes through ExpectEach.
 */
#include "mail_html_fixture.h"
#include "snippetry/tasks/mail_html_text.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using TCase = std::pair<const char*, const char*>;

void ExpectEach(const std::vector<TCase>& Cases, const std::function<QString(const QString&)>& Convert)
{
    // Both sides are read as UTF-8, and the input is printed to tell which pair failed.
    for (const auto& [In, Out] : Cases)
        EXPECT_EQ(Convert(QString::fromUtf8(In)), QString::fromUtf8(Out)) << In;
}

TEST_F(MailHtmlRenderer, Encoders)
{
    // The slash stays as a path separator, and é becomes its two UTF-8 bytes.
    ExpectEach({{"a b/é#-x.png", "a%20b/%C3%A9%23%2Dx.png"}, {"100%\"`{|}", "100%25%22%60%7B%7C%7D"}}, FileURLEncode);
    // A valid escape such as %41 is passed on, while the percent sign of %zz is itself encoded.
    ExpectEach({{"Ann <a@b.c>", "mailto:Ann%20%3Ca@b.c%3E"}, {"x%41y%zz", "mailto:x%41y%25zz"}}, MailLink);
    ExpectEach({{"<a href=\"x\">&", "&lt;a href=&quot;x&quot;&gt;&amp;"}}, HTMLEncodeText);
    // The text ends at the first null character.
    EXPECT_EQ(HTMLEncodeText(QString("ab") + QChar(0) + "cd"), "ab");
}

TEST_F(MailHtmlRenderer, BackslashRemoval)
{
    // A backslash goes and the character after it stays, even if that is a backslash: of three
    // before x, the second is left. A single one at the end has nothing to protect and is kept.
    ExpectEach({{"Doe\\, John", "Doe, John"}, {"a\\\\b", "a\\b"}, {"end\\", "end\\"}, {"\\\\\\x", "\\x"}},
               RemoveBackslashes);
}

TEST_F(MailHtmlRenderer, WebLinks)
{
    // An address inside a tag is left alone, quoted or not. So is one followed by > before the
    // next <, as in the last pair. A line end is not part of the link.
    ExpectEach({{"see http://a.org/x now", "see <A HRef='http://a.org/x'>http://a.org/x</A> now"},
                {"<img src=\"https://b.org/i.png\">", "<img src=\"https://b.org/i.png\">"},
                {"<a href=http://c.org>", "<a href=http://c.org>"},
                {"https://d.org\r\n", "<A HRef='https://d.org'>https://d.org</A>\r\n"},
                {"http://e.org> tail <b>", "http://e.org> tail <b>"}},
               InsertWebLinks);
}

TEST_F(MailHtmlRenderer, MetaAndFonts)
{
    // Here the meta element with a content attribute is dropped and the one without it stays.
    EXPECT_EQ(PrepareMeta("<META http-equiv=\"Content-Type\" content=\"x\"><meta http-equiv=\"Content-Type\">"
                          "<p style=\"font-family: Arial, Verdana}\">"),
              "<meta http-equiv=\"Content-Type\"><p style=\"font-family: Arial Unicode MS, Verdana}\">");
    EXPECT_EQ(PrepareMeta("font-family:Helvetica;"), "font-family:Helvetica;");
}

TEST_F(MailHtmlRenderer, PageBreaks)
{
    const QString Break = "<div style=\"page-break-before: always\" />";
    // With false the break goes before each match, with true after it.
    EXPECT_EQ(InsertPageBreaks("a<hr>b<hr>", "<hr>", false), "a" + Break + "<hr>b" + Break + "<hr>");
    EXPECT_EQ(InsertPageBreaks("a<hr>b", "<hr>", true), "a<hr>" + Break + "b");
    // x* can match the empty string, and such matches add no break.
    EXPECT_EQ(InsertPageBreaks("abc", "x*", false), "abc");
    // An invalid pattern leaves the text as it is.
    EXPECT_EQ(InsertPageBreaks("abc", "(", false), "abc");
}

TEST_F(MailHtmlRenderer, ImageReferenceQuoting)
{
    // Inside existing quotes the new text goes in unchanged. An unquoted reference gets quotes
    // around it, and the quote within the new text is doubled.
    EXPECT_EQ(ReplaceImageReference("<img src=\"CID:Logo\"><img src=cid:logo>", "cid:logo", "data:x\"y"),
              "<img src=\"data:x\"y\"><img src=\"data:x\"\"y\">");
    EXPECT_EQ(ReplaceImageReference("cid:logo", "cid:logo", "t"), "t");
    // An empty reference matches nothing, not every position.
    EXPECT_EQ(ReplaceImageReference("cid:logo", "", "t"), "cid:logo");
}

TEST_F(MailHtmlRenderer, BlankLineRuns)
{
    const auto Lines = [](int Blanks) {
        QStringList List{"first"};
        // Blank lines alternate between empty ones and ones of a space and a tab; both kinds count
        // as blank.
        for (int I = 0; I < Blanks; ++I)
            List.append(I % 2 ? " \t" : "");
        List.append("<last>");
        return List;
    };
    EXPECT_EQ(TextLinesToHTML(Lines(3000)), "first<br>\r\n<br>\r\n&lt;last&gt;<br>\r\n");
    // 900 blank lines plus the first and the last line.
    EXPECT_EQ(TextLinesToHTML(Lines(900)).count("<br>"), 902);
    // At the end of the text even a short run shrinks: three blank lines leave one break.
    EXPECT_EQ(TextLinesToHTML({"x", "", " ", ""}), "x<br>\r\n<br>\r\n");
    EXPECT_EQ(TextLinesToHTML({"x", ""}), "x<br>\r\n<br>\r\n");
}

}  // namespace
