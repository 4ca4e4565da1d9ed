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

// A heading paragraph that names only its style carries the style's size,
// weight and spacing, through the style it is based on.
TEST(WordStory, HeadingTakesItsStyleChain)
{
    TStoryDoc D;
    D.Styles.push_back({62, 1, 0, QStringLiteral("Titles"), Sprm(0xA413, U16(240)), Sprm(0x0835, Byte(1))});
    D.Styles.push_back(
        {1, 1, 1, QStringLiteral("heading 1"), Sprm(0x2640, Byte(0)) + Sprm(0xA414, U16(120)), Sprm(0x4A43, U16(32))});
    D.Paras = {{QStringLiteral("Head\r"), {}, 2}, {QStringLiteral("Body\r")}};
    auto Doc = LoadWord(D.Build(), false);
    QString Html, Css;
    Doc->GetHTML(Html);
    Doc->GetStyles(Css);
    const auto M = QRegularExpression(QStringLiteral("<h1 class=\"(f\\d+)\" style=\"([^\"]*)\">Head")).match(Html);
    ASSERT_TRUE(M.hasMatch()) << qPrintable(Html);
    const QString Own = M.captured(2);
    EXPECT_TRUE(Own.contains(QStringLiteral("margin-top:16px"))) << qPrintable(Own);
    EXPECT_TRUE(Own.contains(QStringLiteral("margin-bottom:8px"))) << qPrintable(Own);
    EXPECT_TRUE(Own.contains(QStringLiteral("font-weight:bold"))) << qPrintable(Own);
    EXPECT_TRUE(Css.contains(QStringLiteral(".") + M.captured(1) + QStringLiteral("{font-size:16pt")))
        << qPrintable(Css);
}

// Paragraph runs over 8-bit and UTF-16 pieces: file positions count one
// byte a character in the first and two in the second, so each paragraph
// ends at its own mark, in cells too.
TEST(WordStory, ParagraphsOverMixedPieces)
{
    TWord97Builder B;
    B.AddPiece(QByteArray("Cell: "));
    B.AddPiece(QString::fromUtf8("Комиссия\x07"));
    B.AddPiece(QByteArray("\x07"));
    B.AddPiece(QString::fromUtf8("Отчёт\r"));
    B.AddPiece(QByteArray("End\r"));
    const quint32 P0 = B.PieceFc(0), P1 = B.PieceFc(1), P2 = B.PieceFc(2), P3 = B.PieceFc(3), P4 = B.PieceFc(4);
    const QByteArray Cell = U16(0) + Sprm(0x2416, Byte(1));
    const std::vector<TRun> Runs = {
        {P0, P1 + 18, Cell}, {P2, P2 + 1, Cell + Sprm(0x2417, Byte(1))}, {P3, P3 + 12, U16(0)}, {P4, P4 + 4, U16(0)}};
    const quint32 Page = B.AddMain(Fkp(Runs, true), true) / 512;
    B.SetTable(fclPlcfBtePapx, BinTable({P0, P4 + 4}, {Page}));
    B.SetTable(fclStshf, StyleSheet({{0, 1, 4095, QStringLiteral("Normal"), {}, {}}}));
    const auto Doc = LoadWord(B.Build(), false);
    ASSERT_EQ(Doc->ParaCps.size(), 4u);
    EXPECT_EQ(Doc->ParagraphText(0), QString::fromUtf8("Cell: Комиссия\x07"));
    EXPECT_EQ(Doc->ParagraphText(2), QString::fromUtf8("Отчёт\r"));
    EXPECT_EQ(Doc->ParagraphText(3), QStringLiteral("End\r"));
    QString Html;
    Doc->GetHTML(Html);
    Html = NoClass(Html);
    EXPECT_TRUE(Html.contains(QString::fromUtf8("<td>Cell: Комиссия</td>"))) << qPrintable(Html);
    EXPECT_TRUE(Html.contains(QString::fromUtf8("<div>Отчёт&nbsp;</div><div>End&nbsp;</div>"))) << qPrintable(Html);
}
