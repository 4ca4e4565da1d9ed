/*
 * Feeds small RTF strings and two fixture files through the rtftest helpers and checks the plain
 * text and HTML that result. Tests that look at flags or call several methods load a document; the
 * rest take the finished text or HTML. The fixture test compares sorted words with a stored
 * reference text and, where unrtf is installed, with its live output too.
 */
#include "pressbench/office/docx/tree/docx_nodes.h"

#include "rtf_test_support.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using rtftest::Html;

QByteArray Fixture(const QString& Name)
{
    QFile F(QStringLiteral(RTF_FIXTURES_DIR "/") + Name);
    // ASSERT needs a void function, so a missing file is only recorded here. The function then
    // returns an empty array and the test carries on with it.
    EXPECT_TRUE(F.open(QIODevice::ReadOnly)) << Name.toStdString();
    return F.readAll();
}

// The words of a text in sorted order: reference tools lay tables and
// lists out differently, so only the words themselves are compared.
QStringList Words(const QString& Text)
{
    QStringList W;
    // A word is a run of letters and digits, so punctuation and bullets drop out: "a1-b" gives
    // "a1" and "b". Repeated words are kept, so their counts have to match as well.
    static const QRegularExpression Word(QStringLiteral("[\\p{L}\\p{N}]+"));
    for (auto It = Word.globalMatch(Text); It.hasNext();)
        W << It.next().captured(0);
    std::sort(W.begin(), W.end());
    return W;
}

TEST(RtfDocument, TextOnlyGivesOneLinePerParagraph)
{
    EXPECT_EQ(rtftest::Text("{\\rtf1 a\\par b\\par}"), QStringLiteral("a\r\nb\r\n"));
}

TEST(RtfDocument, HeaderFarIntoTheFileIsNotRtf)
{
    // The start of the RTF is searched for only near the front of the data. After 260 spaces it is
    // no longer found, while after 251 spaces, where the five characters of "{\\rtf" end at byte
    // 256, it is.
    const QByteArray Late = QByteArray(260, ' ') + "{\\rtf1 x}";
    auto Doc = rtftest::Load(Late);
    EXPECT_TRUE(Doc->NotRTF);
    QString Css;
    Doc->GetStyles(Css);
    // The style sheet must still open with a page rule when the input was rejected.
    EXPECT_TRUE(Css.startsWith(QStringLiteral("@page {margin:")));
    EXPECT_FALSE(rtftest::Load(QByteArray(251, ' ') + "{\\rtf1 x}")->NotRTF);
}

TEST(RtfDocument, EmbeddedConversionIsAFragment)
{
    // A global counter that marks a conversion nested in another document. It is raised only
    // around loading, so the document must remember the mode for the later GetHTML call. Without
    // the matching decrement, later tests in this process would run as fragments too.
    ++AltChunkDepth;
    // The second section turns the page to 15840 by 12240 twips, 11 by 8.5 inches; even that
    // change may not produce a section element in a fragment.
    auto Doc = rtftest::Load("{\\rtf1 a\\sect\\sectd\\pgwsxn15840\\pghsxn12240 b}");
    --AltChunkDepth;
    EXPECT_TRUE(Doc->FragmentMode);
    QString Out;
    Doc->GetHTML(Out);
    EXPECT_FALSE(Out.contains(QStringLiteral("doc-section")));
}

TEST(RtfDocument, FirstPageHeaderDiv)
{
    EXPECT_TRUE(Html("{\\rtf1\\titlepg{\\headerf first}body}")
                    .startsWith(QStringLiteral("<div id=\"header0\" class=\"pageheader\"")));
}

TEST(RtfDocument, UnicodeFallbackSkipsPastLineBreaks)
{
    EXPECT_EQ(rtftest::Text("{\\rtf1\\uc2\\u28129\\'92\r\n\\'58X\\par}"), QStringLiteral("\u6de1X\r\n"));
}

// HTML wrapped in RTF: the htmltag groups hold the markup, and what lies between \\htmlrtf and
// \\htmlrtf0 is meant for RTF readers only. The link's start tag is split over two groups, with
// its address as ordinary text between them.
const char* const EncapsulatedHtml =
    "{\\rtf1\\ansi\\fromhtml1 {\\*\\htmltag19 <html>}{\\*\\htmltag34 <head><title>T</title></head>}"
    "{\\*\\htmltag50 <body>}\\htmlrtf {\\htmlrtf0 Hello {\\*\\htmltag84 <a href=\"}http://x.test/?a=1&b"
    "{\\*\\htmltag84 \">}link{\\*\\htmltag92 </a>}\\htmlrtf }\\htmlrtf0 {\\*\\htmltag0 </body></html>}}";

TEST(RtfDocument, EncapsulatedHtmlGivesItsText)
{
    const QString Text = rtftest::Text(EncapsulatedHtml);
    EXPECT_TRUE(Text.contains(QStringLiteral("Hello link"))) << Text.toStdString();
    EXPECT_FALSE(Text.contains(u'<'));
    // The address lies between two tag groups like normal text, so plain text output has to
    // recognise that it is inside a tag.
    EXPECT_FALSE(Text.contains(QStringLiteral("x.test")));
}

TEST(RtfDocument, TextInsideASplitTagIsAnAttributeValue)
{
    const QString Out = Html(EncapsulatedHtml);
    // The address is escaped as an attribute value and gets no span, unlike the link text after
    // it.
    EXPECT_TRUE(Out.contains(QStringLiteral("<a href=\"http://x.test/?a=1&amp;b\"><span >link</span></a>")))
        << Out.toStdString();
}

TEST(RtfDocument, FootnotesFollowTheBody)
{
    // The first note uses the starred form of the group and the second the plain form; both must
    // be collected. The \\chftn in the body and the one in the note show the same number, counted
    // in order of appearance.
    const QByteArray Rtf = "{\\rtf1 Text{\\super\\chftn}{\\*\\footnote\\pard{\\super\\chftn} First note.\\par}"
                           " more{\\super\\chftn}{\\footnote\\pard\\chftn\\~Second.}\\par after\\par}";
    const QString Out = Html(Rtf);
    EXPECT_TRUE(Out.startsWith(QStringLiteral("<p class=\"MsoNormal\"><span >Text</span><span  style=")))
        << Out.toStdString();
    EXPECT_TRUE(Out.contains(QStringLiteral("vertical-align:super;")));
    EXPECT_TRUE(Out.contains(QStringLiteral("\">1</span><span > more</span>")));
    EXPECT_TRUE(Out.contains(QStringLiteral("<span >after</span></p><div class=\"footnotes\"><hr>")));
    EXPECT_TRUE(Out.contains(QStringLiteral(">1</span><span > First note.</span></p>")));
    EXPECT_TRUE(Out.endsWith(QStringLiteral("<span >2&nbsp;Second.</span></p></div>")));
    // Plain text puts the numbers in brackets and also moves the notes behind the last body
    // paragraph.
    EXPECT_EQ(rtftest::Text(Rtf),
              QStringLiteral("Text[1] more[2]\r\nafter\r\n[1] First note.\r\n[2]\u00a0Second.\r\n"));
}

struct TFixtureCase
{
    const char* Rtf;
    const char* Text;
};

class RtfDocumentFixtures : public ::testing::TestWithParam<TFixtureCase>
{};

TEST_P(RtfDocumentFixtures, TextMatchesReferenceTools)
{
    const QByteArray Rtf = Fixture(QString::fromUtf8(GetParam().Rtf));
    const QString Ours = rtftest::Text(Rtf);
    EXPECT_EQ(Words(Ours), Words(QString::fromUtf8(Fixture(QString::fromUtf8(GetParam().Text)))));
    QString Body;
    rtftest::Load(Rtf)->GetHTML(Body);
    EXPECT_TRUE(Body.contains(QStringLiteral("<table")));
    const QString Unrtf = QStandardPaths::findExecutable(QStringLiteral("unrtf"));
    // A plain return and not a skip, because the comparison with the stored reference has already
    // run.
    if (Unrtf.isEmpty())
        return;
    QProcess P;
    P.start(Unrtf,
            {QStringLiteral("--text"), QStringLiteral(RTF_FIXTURES_DIR "/") + QString::fromUtf8(GetParam().Rtf)});
    ASSERT_TRUE(P.waitForFinished(60000));
    // Its header block is not document text; every word it finds is ours.
    QString Live = QString::fromLatin1(P.readAllStandardOutput());
    // Adding the length of the dashes moves the start just past the line that closes the header.
    Live = Live.mid(Live.indexOf(QStringLiteral("-----------------")) + 17);
    // It also prints link targets, which are not text.
    Live.remove(QRegularExpression(QStringLiteral("HYPERLINK|\\S+://\\S+")));
    const QStringList Mine = Words(Ours);
    // The check runs one way: words that only our text has are accepted. Words with non-ASCII
    // characters are excused, since the output was read as Latin-1 and such characters may be
    // garbled.
    for (const QString& W : Words(Live))
        EXPECT_TRUE(Mine.contains(W) || W.contains(QRegularExpression(QStringLiteral("[^\\x00-\\x7f]"))))
            << W.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Files, RtfDocumentFixtures,
                         ::testing::Values(TFixtureCase{"lo_letter.rtf", "lo_letter.txt"},
                                           TFixtureCase{"pandoc_notes.rtf", "pandoc_notes.txt"}));

}  // namespace
