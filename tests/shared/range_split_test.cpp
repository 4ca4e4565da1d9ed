/*
 * Checks TRangeSplit, which marks pages of a document from a text such as "1,3-5" and writes the
 * marked pages back as range texts. Analize adds marks, Inverse flips them, and Generate fills a
 * list with chunks of N pages and returns the number of pages it wrote. Most tests go through
 * Selection, which asks for one chunk large enough for everything, so the result reads as a
 * normalized form of the input.
 */
#include "shared/range_split.h"

#include "platform/core/errors.h"

#include <gtest/gtest.h>

namespace {

// All selected pages of a split as one text, or "" when none.
QString Selection(const TRangeSplit& Split, int MaxPages)
{
    QStringList List;
    // No more than MaxPages pages can be written, so a chunk of that size holds them all and the
    // first entry is complete.
    Split.Generate(List, MaxPages, MaxPages);
    return List.isEmpty() ? QString() : List.first();
}

struct TAnalizeCase
{
    int Pages;
    const char* Text;
    const char* Selected;
};

// "^N" counts back from the last page: with 10 pages "^2" is 8 and "^0" is 10. A single number
// outside the document moves to the nearest page, so "99" gives 10 and "^12" gives 1, but a range
// wholly outside, such as "20-30", selects nothing. Reversed bounds are swapped, empty parts
// skipped, and a third bound ignored.
TEST(RangeSplit, AnalizeSelectsTheNamedPages)
{
    const std::vector<TAnalizeCase> Cases = {
        {10, "0", "1"},
        {10, "99", "10"},
        {10, "8-3", "3-8"},
        {10, "^0", "10"},
        {10, "^2-^0", "8-10"},
        {10, "1,1-2", "1-2"},
        {10, " 1 , 3 - 5 ,, 7 ", "1,3-5,7"},
        {10, "", ""},
        {10, "20-30", ""},
        {10, "0-3", "1-3"},
        {10, "5-99", "5-10"},
        {10, "^12", "1"},
        {10, "^ 1", "9"},
        {10, "1-2-3", "1-2"},
        {1, "1-5", "1"},
        {10, "+3", "3"},
    };
    for (const TAnalizeCase& Case : Cases) {
        TRangeSplit Split(Case.Pages);
        Split.Analize(QString::fromLatin1(Case.Text));
        EXPECT_EQ(Selection(Split, Case.Pages), QString::fromLatin1(Case.Selected)) << Case.Text;
    }
}

// Parts are handled from left to right, so "1,word,3" keeps page 1 and never reaches 3. An empty
// part is fine, but a missing bound as in "5-" or "-4" is an error.
TEST(RangeSplit, ConversionErrorsKeepEarlierMarks)
{
    const std::vector<std::pair<const char*, const char*>> Cases = {
        {"1,word,3", "1"}, {"2,5-", "2"}, {"4-6,-4", "4-6"}, {"2,^x", "2"}, {"2,1.5", "2"}, {"word", ""},
    };
    for (const auto& [Text, Kept] : Cases) {
        TRangeSplit Split(10);
        try {
            Split.Analize(QString::fromLatin1(Text));
            ADD_FAILURE() << Text << " was accepted";
        } catch (const EConvertError& E) {
            EXPECT_TRUE(E.Message().endsWith(QStringLiteral("is not a valid integer value"))) << E.what();
        }
        EXPECT_EQ(Selection(Split, 10), QString::fromLatin1(Kept)) << Text;
    }
}

TEST(RangeSplit, MarksAccumulateOverCalls)
{
    TRangeSplit Split(10);
    Split.Analize(QStringLiteral("1"));
    Split.Analize(QStringLiteral("5-6"));
    EXPECT_EQ(Selection(Split, 10), QStringLiteral("1,5-6"));
}

TEST(RangeSplit, InverseFlipsEveryPage)
{
    TRangeSplit All(10);
    All.Analize(QStringLiteral("1-10"));
    All.Inverse();
    // A leftover entry shows that Generate clears the list even when it has nothing to write.
    QStringList List{QStringLiteral("stale")};
    EXPECT_EQ(All.Generate(List, 1, 10), 0);
    EXPECT_TRUE(List.isEmpty());

    TRangeSplit Some(6);
    Some.Analize(QStringLiteral("2,4-5"));
    Some.Inverse();
    EXPECT_EQ(Selection(Some, 6), QStringLiteral("1,3,6"));
}

struct TGenerateCase
{
    int N;
    QStringList Expected;
};

// N counts pages, not ranges, and a range is cut at a chunk's end: with N = 4 the pages 1,2,3,5
// form "1-3,5" and 6,9 are left over. Zero and negative sizes act as 1. The result is 6 for each
// size, the number of pages and not of chunks.
TEST(RangeSplit, GenerateWritesChunksOfNPages)
{
    TRangeSplit Split(10);
    Split.Analize(QStringLiteral("1,2,3,5,6,9"));
    const std::vector<TGenerateCase> Cases = {
        {2, {"1-2", "3,5", "6,9"}},           {10, {"1-3,5-6,9"}},
        {1, {"1", "2", "3", "5", "6", "9"}},  {0, {"1", "2", "3", "5", "6", "9"}},
        {-4, {"1", "2", "3", "5", "6", "9"}}, {4, {"1-3,5", "6,9"}},
    };
    for (const TGenerateCase& Case : Cases) {
        QStringList List{QStringLiteral("stale")};
        EXPECT_EQ(Split.Generate(List, Case.N, 10), 6) << Case.N;
        EXPECT_EQ(List, Case.Expected) << Case.N;
    }
}

TEST(RangeSplit, GenerateStopsAtItsPageCount)
{
    TRangeSplit Split(10);
    Split.Analize(QStringLiteral("1-3,7-9"));
    QStringList List;
    // The last argument limits the pages looked at: up to page 7 these are 1, 2, 3 and 7.
    EXPECT_EQ(Split.Generate(List, 10, 7), 4);
    EXPECT_EQ(List, QStringList{QStringLiteral("1-3,7")});
    EXPECT_EQ(Split.Generate(List, 10, 50), 6) << "never beyond the document";
}

// Without pages there is nothing to move a number to, so even "1" and "^0" mark nothing, and no
// error is raised.
TEST(RangeSplit, DocumentWithoutPagesSelectsNothing)
{
    TRangeSplit Split(0);
    Split.Analize(QStringLiteral("1,3-5,^0"));
    QStringList List;
    EXPECT_EQ(Split.Generate(List, 1, 0), 0);
    EXPECT_TRUE(List.isEmpty());
}

}  // namespace
