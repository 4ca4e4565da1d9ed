#include "word_story_support.h"

#include <gtest/gtest.h>

using namespace wordfile;

namespace {

QString Nbsp(QString Html)
{
    return Html.replace(QStringLiteral("&nbsp;"), QString(QChar(0x00A0)));
}

QByteArray InTable()
{
    return Sprm(0x2416, Byte(1));
}

}  // namespace

// Every paragraph mark becomes U+00A0, so an empty paragraph keeps one
// character; a pair of blanks becomes a blank and U+00A0.
TEST(WordStory, ParagraphMarksAndDoubleBlanks)
{
    TStoryDoc D;
    D.Paras = {{QStringLiteral("Hello\r")}, {QStringLiteral("\r")}, {QStringLiteral("a  b\r")}};
    const QString Html = NoClass(Nbsp(StoryHtml(D)));
    EXPECT_TRUE(Html.contains(QStringLiteral("<div>Hello\u00A0</div><div>\u00A0</div><div>a \u00A0b\u00A0</div>")))
        << qPrintable(Html);
}

// Outline levels make headings of the built-in heading styles and a TOC
// level of any other paragraph.
TEST(WordStory, OutlineLevels)
{
    TStoryDoc D;
    D.Styles.push_back({1, 1, 0, QStringLiteral("heading 1"), {}, {}});
    D.Paras = {{QStringLiteral("Head\r"), Sprm(0x2640, Byte(1)), 1},
               {QStringLiteral("Plain\r"), Sprm(0x2640, Byte(1))}};
    const QString Html = NoClass(StoryHtml(D));
    EXPECT_TRUE(Html.contains(QStringLiteral("<h2>Head"))) << qPrintable(Html);
    EXPECT_TRUE(Html.contains(QStringLiteral("_toc_level=\"2\">Plain"))) << qPrintable(Html);
}

// A cell holding only its mark gets U+00A0; a lone mark after a table gives
// no element in the main story.
TEST(WordStory, EmptyCellAndLoneMarkAfterTable)
{
    TStoryDoc D;
    D.Paras = {{QStringLiteral("A\x07"), InTable()},
               {QStringLiteral("\x07"), InTable()},
               {QStringLiteral("\x07"), InTable() + Sprm(0x2417, Byte(1))},
               {QStringLiteral("\r")},
               {QStringLiteral("After\r")}};
    const QString Body = NoClass(Nbsp(BodyOf(StoryHtml(D))));
    EXPECT_EQ(Body.count(QStringLiteral("<td")), 2) << qPrintable(Body);
    EXPECT_TRUE(Body.contains(QStringLiteral("<td style=\" vertical-align: top;\">\u00A0</td>"))
                || Body.contains(QStringLiteral(">\u00A0</td>")))
        << qPrintable(Body);
    EXPECT_TRUE(Body.contains(QStringLiteral("</table><div>After"))) << qPrintable(Body);
}

// Contextual spacing drops the space between two paragraphs of one style,
// not the space before the first.
TEST(WordStory, ContextualSpacing)
{
    TStoryDoc D;
    const QByteArray Spacing = Sprm(0xA413, U16(240)) + Sprm(0xA414, U16(240)) + Sprm(0x246D, Byte(1));
    D.Paras = {{QStringLiteral("One\r"), Spacing}, {QStringLiteral("Two\r"), Spacing}};
    const QString Body = BodyOf(StoryHtml(D));
    const qsizetype Two = Body.indexOf(QStringLiteral("Two"));
    const QString First = Body.left(Two);
    EXPECT_TRUE(First.contains(QStringLiteral("margin-top:16px"))) << qPrintable(Body);
    EXPECT_TRUE(First.contains(QStringLiteral("margin-bottom:0px"))) << qPrintable(Body);
}

// A paragraph whose mark is deleted is merged into the next one.
TEST(WordStory, DeletedParagraphMarkMerges)
{
    TStoryDoc D;
    D.Paras = {{QStringLiteral("Kept\r")}, {QStringLiteral("Next\r")}};
    const QByteArray Plain = Sprm(0x6816, U32(1));
    D.Runs = {{0, 4, Plain}, {4, 5, Sprm(0x0800, Byte(1))}, {5, 10, Plain}};
    const QString Body = NoClass(Nbsp(BodyOf(StoryHtml(D))));
    EXPECT_TRUE(Body.contains(QStringLiteral("<div>KeptNext\u00A0</div>"))) << qPrintable(Body);
}

// Out-of-range and missing tables give an empty body, not a failure.
TEST(WordStory, NoParagraphRuns)
{
    TStoryDoc D;
    D.Paras = {{QStringLiteral("Text\r")}};
    QByteArray Bytes = D.Build();
    EXPECT_NO_THROW(WordHtml(Bytes));
}
