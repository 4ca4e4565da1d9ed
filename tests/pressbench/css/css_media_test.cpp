/*
 * Follows media conditions from a single length up to whole style sheets. ReadMediaPrelude turns
 * the text after @media into a TCSSMediaSet, which holds media bits, numeric bounds, clauses for
 * negated conditions and a query over the whole text. Rules in a sheet point at the set of their
 * block, and TestMediaSets updates whether each set is excluded. The helpers print sets as short
 * texts so that tables can compare them.
 */
#include "pressbench/css/css_media.h"

#include "pressbench/css/css_parser.h"
#include "pressbench/css/css_style_sheet.h"

#include "css_test_tokens.h"

#include "pressbench/css/css_properties.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Sheets compile their declarations against the property table.
class CssMedia : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { RegisterCSSProperties(); }
};

struct TPxCase
{
    const char* Text;
    bool Ok;
    double Px;
};

TEST_F(CssMedia, MediaLengthPxConvertsUnits)
{
    // Lengths are based on 96 pixels to the inch: 12pt is 12 * 96 / 72 = 16, and 10mm is 960 /
    // 25.4, about 37.8. The em and rem count as 16 pixels. A bare number is accepted only when it
    // is 0, and negative, percentage and viewport lengths are refused. Large values are cut to
    // 1000000.
    const TPxCase Cases[] = {{"0", true, 0},
                             {"5", false, 0},
                             {"1in", true, 96},
                             {"10mm", true, 960 / 25.4},
                             {"12pt", true, 16},
                             {"2.54cm", true, 96},
                             {"1em", true, 16},
                             {"1pc", true, 16},
                             {"2rem", true, 32},
                             {"10px", true, 10},
                             {"1vw", false, 0},
                             {"-1px", false, 0},
                             {"2000000px", true, 1000000},
                             {"10%", false, 0}};
    for (const TPxCase& C : Cases) {
        const TCSSTokens Tokens = TokenizeAll(QString::fromLatin1(C.Text));
        ASSERT_EQ(Tokens.size(), 1) << C.Text;
        // No row expects -5, so a call that reports success without writing Px is noticed.
        double Px = -5;
        ASSERT_EQ(MediaLengthPx(Tokens.front(), Px), C.Ok) << C.Text;
        if (C.Ok) {
            EXPECT_NEAR(Px, C.Px, 1e-3) << C.Text;
        }
    }
}

// Reads the prelude of "@media <Prelude> {}" into Set; answers the type of
// the token the reading stopped at.
TCSSTokenType ReadPrelude(const QString& Text, TCSSMediaSet& Set)
{
    TCSSParser Parser(Text, true);
    // Loads the first token, the @media keyword, before the prelude is read.
    Parser.Next();
    ReadMediaPrelude(Parser, Set);
    return Parser.Token().CType;
}

QString MediaNames(TCSSMediaTypes Media)
{
    // The position in this array is the TCSSMedia value, so the order must match the enumerators
    // and cmUnknown must stay the last one, at 8.
    static const char* const Names[] = {"all",        "aural",  "braille", "handheld", "print",
                                        "projection", "screen", "tv",      "unknown"};
    QStringList L;
    // Names come out in enumerator order, not in source order: "only screen, PRINT" gives "print
    // screen".
    for (int i = 0; i <= cmUnknown; ++i)
        if (Media & MediaBit(TCSSMedia(i)))
            L << QString::fromLatin1(Names[i]);
    return L.join(u' ');
}

// A clause as "[not ]media min max mindev maxdev".
QString ClauseText(const TCSSMediaClause& C)
{
    // Both texts go into one arg call, so their contents are not searched for further markers. A
    // bound of -1 means not given, because 0 is a real bound, as in (max-device-width: 0).
    return QStringLiteral("%1%2 %3 %4 %5 %6")
        .arg(C.Negate ? QStringLiteral("not ") : QString(), MediaNames(C.Media))
        .arg(C.MinWidth)
        .arg(C.MaxWidth)
        .arg(C.MinDeviceWidth)
        .arg(C.MaxDeviceWidth);
}

struct TPreludeCase
{
    const char* Prelude;
    const char* Media;
    // Unlike in a clause, 0 stands here for a bound that was not given.
    qint64 Bounds[4];     // MinWidth, MaxWidth, MinDeviceWidth, MaxDeviceWidth
    const char* Clauses;  // joined by "|"; empty for none
    bool ClauseSizes;
};

TEST_F(CssMedia, PreludeFillsMediaBoundsAndClauses)
{
    // The set's own bounds take the bare number, so 40em is stored as 40. A negated condition
    // normally becomes a clause that narrows to whole pixels: from 10.5px and 2px to 20.5px and
    // 30px leaves 11 to 20. "not all" with one unitless bound is turned round instead: not at
    // least 100 becomes at most 99, and no clause is made.
    const TPreludeCase Cases[] = {
        {"screen and (max-width: 600px)", "screen", {0, 600, 0, 0}, "", false},
        {"(min-width: 40em)", "", {40, 0, 0, 0}, "", false},
        {"print and (min-device-width: 10.5px) and (max-device-width:99.5px)", "print", {0, 0, 10, 100}, "", false},
        {"( min-width: 10px)", "", {0, 0, 0, 0}, "", false},
        {"foo", "unknown", {0, 0, 0, 0}, "", false},
        {"only screen, PRINT", "print screen", {0, 0, 0, 0}, "", false},
        {"not print", "all", {0, 0, 0, 0}, "not print -1 -1 -1 -1", false},
        {"not screen and (min-width: 1in)", "all", {0, 0, 0, 0}, "not screen 96 -1 -1 -1", true},
        {"not tv and (min-width: 10.5px) and (min-width: 2px) and (max-width: 20.5px) and (max-width: 30px)",
         "all",
         {0, 0, 0, 0},
         "not tv 11 20 -1 -1",
         true},
        {"not speech, (max-device-width: 0), print",
         "all",
         {0, 0, 0, 0},
         "not unknown -1 -1 -1 -1| -1 -1 -1 0|print -1 -1 -1 -1",
         true},
        {"not all", "all", {0, 0, 0, 0}, "not all -1 -1 -1 -1", false},
        {"not all and (min-width: 100)", "all", {0, 99, 0, 0}, "", false},
        {"not all and (max-width: 100px)", "all", {0, 0, 0, 0}, "not all -1 100 -1 -1", true},
        {"not all and (max-width: 100)", "all", {101, 0, 0, 0}, "", false},
        {"not all and (min-device-width: 50)", "all", {0, 0, 0, 49}, "", false},
        {"not all and (max-device-width: 50)", "all", {0, 0, 51, 0}, "", false},
        {"not all and (min-width: 1)", "unknown", {0, 0, 0, 0}, "", false},
        {"not (min-width: 1px)", "unknown", {1, 0, 0, 0}, "", false},
        {"not screen and (color)", "screen", {0, 0, 0, 0}, "", false},
        {"not screen and (min-width: 5vw)", "screen", {5, 0, 0, 0}, "", false},
        {"not screen (min-width: 5px)", "screen", {5, 0, 0, 0}, "", false},
    };
    for (const TPreludeCase& C : Cases) {
        TCSSMediaSet Set;
        EXPECT_EQ(ReadPrelude(QStringLiteral("@media %1 {}").arg(QLatin1String(C.Prelude)), Set), ctBlockStart)
            << C.Prelude;
        EXPECT_EQ(MediaNames(Set.Media).toStdString(), C.Media) << C.Prelude;
        EXPECT_EQ(Set.MinWidth, C.Bounds[0]) << C.Prelude;
        EXPECT_EQ(Set.MaxWidth, C.Bounds[1]) << C.Prelude;
        EXPECT_EQ(Set.MinDeviceWidth, C.Bounds[2]) << C.Prelude;
        EXPECT_EQ(Set.MaxDeviceWidth, C.Bounds[3]) << C.Prelude;
        QStringList Clauses;
        for (const TCSSMediaClause& Clause : Set.Clauses)
            Clauses << ClauseText(Clause);
        EXPECT_EQ(Clauses.join(u'|').toStdString(), C.Clauses) << C.Prelude;
        EXPECT_EQ(Set.ClauseSizes, C.ClauseSizes) << C.Prelude;
        // The query is built for each prelude, including those the older fields cannot express.
        EXPECT_NE(Set.Query, nullptr) << C.Prelude;
    }
}

TEST_F(CssMedia, PreludeKeepsItsTokensAndQueriesTheWholeText)
{
    TCSSMediaSet Set;
    EXPECT_EQ(ReadPrelude(QStringLiteral("@media screen and (min-width: 40em){a{}}"), Set), ctBlockStart);
    // The white space after the keyword is a prelude token too.
    EXPECT_EQ(Set.AsString().toStdString(), "@media  screen and (min-width: 40em)");
    ASSERT_NE(Set.Query, nullptr);
    THtMediaEnv Env;
    Env.W = 700;  // 40em is 640 pixels for the query
    EXPECT_TRUE(Set.Query->Matches(Env));
    Env.W = 600;
    EXPECT_FALSE(Set.Query->Matches(Env));
    Env.W = 700;
    // The width still fits, so only the medium can make the query fail.
    Env.Medium = hmmPrint;
    EXPECT_FALSE(Set.Query->Matches(Env));

    TCSSMediaSet NoBlock;
    // A semicolon ends the prelude as a block start does, and what was read before it still fills
    // the set.
    EXPECT_EQ(ReadPrelude(QStringLiteral("@media print; a{}"), NoBlock), ctSemicolon);
    EXPECT_EQ(MediaNames(NoBlock.Media).toStdString(), "print");

    TCSSMediaSet Unended;
    // At the end of the text the current token is ctUnknown, and the query is built all the same.
    EXPECT_EQ(ReadPrelude(QStringLiteral("@media tv"), Unended), ctUnknown);
    ASSERT_NE(Unended.Query, nullptr);
    EXPECT_EQ(Unended.Query->Queries().size(), 1u);
}

TEST_F(CssMedia, NegatedClauseMatchesOutsideItsCondition)
{
    TCSSMediaSet Set;
    ReadPrelude(QStringLiteral("@media not screen and (min-width: 1in) {}"), Set);
    // Matching goes through the query when there is one; the clauses say the same.
    const auto Matches = [&](TCSSMedia M, int W) {
        const bool ByQuery = Set.Matches(M, W, 0, 500, 0);
        // Taking the query out makes the second Matches call rely on the clauses. It is put back
        // below so that the next call can compare both ways again.
        std::unique_ptr<THtMediaQuery> Query = std::move(Set.Query);
        const bool ByClauses = Set.Matches(M, W, 0, 500, 0);
        Set.Query = std::move(Query);
        EXPECT_EQ(ByQuery, ByClauses) << M << " " << W;
        return ByQuery;
    };
    // One inch is 96 pixels, so a screen of 96 meets the negated condition and is refused, while
    // 95 passes. Print passes at any width because the condition asks for a screen.
    EXPECT_FALSE(Matches(cmScreen, 96));
    EXPECT_TRUE(Matches(cmScreen, 95));
    EXPECT_TRUE(Matches(cmPrint, 200));
}

TEST_F(CssMedia, PrintBlockRulesCarryThePrintSetOthersTheGlobalOne)
{
    TCSSStyleSheet Sheet;
    // The second @media ends at its semicolon without a block, so the rule for i falls under the
    // default set.
    Sheet.Parse(QStringLiteral("@media print { a { color: red } } b { color: blue } @media screen; i { color: red }"));
    ASSERT_EQ(Sheet.fSections.size(), 3u);
    TCSSMediaSet* Print = Sheet.fSections[0]->MediaSet;
    ASSERT_NE(Print, nullptr);
    EXPECT_EQ(MediaNames(Print->Media).toStdString(), "print");
    EXPECT_EQ(Sheet.fSections[1]->MediaSet, DefaultMediaSet());
    EXPECT_EQ(Sheet.fSections[2]->MediaSet, DefaultMediaSet());
    EXPECT_TRUE(Sheet.HasMediaQueries);

    // The result tells whether a set's state changed, not whether it matches. The first call
    // excludes the print set, the second at another width changes nothing, and the switch to print
    // lets it back in. The order of these calls therefore matters.
    EXPECT_TRUE(Sheet.TestMediaSets(cmScreen, 800, 0, 600, 0));
    EXPECT_TRUE(Print->Excluded);
    EXPECT_FALSE(Sheet.TestMediaSets(cmScreen, 900, 0, 600, 0));
    EXPECT_TRUE(Sheet.TestMediaSets(cmPrint, 800, 0, 600, 0));
    EXPECT_FALSE(Print->Excluded);
}

TEST_F(CssMedia, NestedMediaSetsMustAllMatch)
{
    TCSSStyleSheet Sheet;
    Sheet.Parse(QStringLiteral("@media screen { @media (max-width: 500px) { a { color: red } } }"));
    ASSERT_EQ(Sheet.fSections.size(), 1u);
    TCSSMediaSet* Inner = Sheet.fSections[0]->MediaSet;
    ASSERT_NE(Inner, nullptr);
    // The link to a further set is how the inner block keeps the condition of the block around it.
    ASSERT_NE(Inner->Next, nullptr);
    EXPECT_TRUE(Inner->Matches(cmScreen, 400, 0, 300, 0));
    EXPECT_FALSE(Inner->Matches(cmScreen, 600, 0, 300, 0));
    // A width of 400 meets the inner condition, so the refusal comes from the outer screen
    // condition.
    EXPECT_FALSE(Inner->Matches(cmPrint, 400, 0, 300, 0));
}

}  // namespace
