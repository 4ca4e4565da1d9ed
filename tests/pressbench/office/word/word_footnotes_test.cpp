/*
 * Checks how footnotes reach the HTML and how story text is flattened to plain text. The HTML
 * tests build a one-note document in memory, run it through the reader and search the body markup
 * for the note's span. The last test calls the plain text functions directly, without a document.
 */
#include "pressbench/office/word/word_footnotes.h"
#include "word_story_support.h"

#include <gtest/gtest.h>

using namespace wordfile;

namespace {

QString NoteHtml(const QString& Note, const QByteArray& NoteParaProps = {})
{
    TStoryDoc D;
    D.Paras = {{QStringLiteral("Note\x02 here\r")}};
    const QString Main = D.MainText();
    D.ExtraParas = {{Note, NoteParaProps}, {QStringLiteral("\r")}};
    // The extra 1 counts the closing empty paragraph, so a 12-character note gives 13.
    D.CcpFtn = int(Note.size()) + 1;
    // One run over everything, with a modifier that gives no CSS.
    D.Runs = {{0, int(Main.size() + Note.size() + 1), Sprm(0x6816, U32(1))}};
    // The mark is character 4 of "Note\x02 here", followed by the end of the main text and one
    // 16-bit value for the single note.
    D.Tables[2] = U32(4) + U32(quint32(Main.size())) + U16(1);
    // Note positions count from the start of the footnote story: the note runs from 0 to its size,
    // and the closing paragraph takes one more.
    D.Tables[3] = U32(0) + U32(quint32(Note.size())) + U32(quint32(Note.size() + 1));
    return NoClass(BodyOf(StoryHtml(D)));
}

}  // namespace

// A simple note is written with its formatting where its mark stands.
TEST(WordFootnotes, FormattedNote)
{
    const QString Html = NoteHtml(QStringLiteral("\x02 The note.\r"));
    EXPECT_TRUE(Html.contains(QStringLiteral("<span style=\"float:footnote;direction:ltr;overflow-wrap:break-word\"> "
                                             "<span>The note.</span></span>")))
        << qPrintable(Html);
    EXPECT_TRUE(Html.contains(QStringLiteral("here"))) << qPrintable(Html);
}

// The note paragraph's own letter spacing and small capitals reach its
// runs, as in the body text.
TEST(WordFootnotes, ParagraphSpacingAndSmallCaps)
{
    struct
    {
        QByteArray Props;
        const char* Expected;
    } Cases[] = {
        {Sprm(0x8840, U16(40)), "<span style=\"letter-spacing:2pt;\">The note.</span>"},
        {Sprm(0x8840, U16(0)), "<span>The note.</span>"},
        {Sprm(0x083A, Byte(1)),
         "<span style=\"text-transform:uppercase;\">T</span><span style=\"text-transform:uppercase;\">he note</span>"},
    };
    for (const auto& C : Cases) {
        const QString Html = NoteHtml(QStringLiteral("\x02 The note.\r"), C.Props);
        EXPECT_TRUE(Html.contains(QLatin1String(C.Expected))) << qPrintable(Html);
    }
}

// A note with a nested field falls back to its plain text.
TEST(WordFootnotes, NestedFieldNoteIsPlainText)
{
    // The inner field sits in the outer field's instruction, so its result "y" is dropped too and
    // only "result" remains.
    const QString Html = NoteHtml(QStringLiteral("\x02 A\x13X \x13Y\x14y\x15\x14result\x15 B\r"));
    EXPECT_TRUE(Html.contains(QStringLiteral("<span style=\"float:footnote\"> Aresult B"))) << qPrintable(Html);
}

TEST(WordFootnotes, StoryPlainText)
{
    std::vector<int> Map;
    EXPECT_EQ(WordStoryPlainText(QStringLiteral("ab\tc\r"), false, &Map), QStringLiteral("ab\tc\r"));
    EXPECT_EQ(Map, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(WordStoryPlainText(QStringLiteral("a\x07\x07"
                                                "b"),
                                 true, &Map),
              QStringLiteral("a\rb"));
    // The pair of cell marks becomes one "\r" that maps to the second mark, index 2.
    EXPECT_EQ(Map, (std::vector<int>{0, 2, 3}));
    EXPECT_EQ(WordStoryPlainText(QStringLiteral("a\x07"
                                                "b"),
                                 true),
              QStringLiteral("a b"));
    // A cell mark directly before a paragraph end adds no space.
    EXPECT_EQ(WordStoryPlainText(QStringLiteral("a\x07\r"), true), QStringLiteral("a\r"));
    EXPECT_EQ(WordStoryPlainText(QStringLiteral("x\x13 REF \x14shown\x15\x0B"
                                                "y"),
                                 false),
              QStringLiteral("xshown\ny"));
    EXPECT_EQ(TextBoxPlainText(QStringLiteral("\x07")), QStringLiteral("\r"));
    EXPECT_EQ(FootnotePlainText(QStringLiteral("\x02 n\x01")), QStringLiteral("\x02 n"));
}
