/*
 * Splits short texts into runs and checks boundaries, bidi class and flags through a compact text
 * form. Split runs the splitter and passes its runs to DescribeRun, so the table test compares
 * lists of strings and a failure shows the whole result. The later tests call HtSplitString
 * directly and read single runs by index. Run starts count from 1, and Split also checks that each
 * run begins where the one before it ended.
 */
#include "pressbench/canvas/canvas.h"
#include "pressbench/canvas/text_split.h"

#include <gtest/gtest.h>

#include <QString>

#include <string>
#include <vector>

namespace {
// A run as "text/bidi flags": bidi L (LTR), N (neutral), W (weak, numbers),
// R (RTL); flags B (break before), A (break after), S (space), K (blank),
// F (forced line break), T (tab).
std::string DescribeRun(const QString& S, const THtTextRun& Run)
{
    static const char BidiLetters[] = "LNWR";
    // Start counts from 1 and mid from 0, hence the minus one: in "Hello, world" the comma has
    // Start 6 and is read at index 5. Bidi indexes the letters directly, so their order must
    // follow the enum values.
    std::string Result = S.mid(Run.Start - 1, Run.Count).toStdString() + "/" + BidiLetters[Run.Bidi];
    // The order of this table fixes the order of the letters in the expected strings: a tab run
    // reads "BASKT", and the same flags in another order would not compare equal.
    const std::pair<THtTextRunFlag, char> Letters[] = {{trfBreakBefore, 'B'}, {trfBreakAfter, 'A'}, {trfSpace, 'S'},
                                                       {trfBlank, 'K'},       {trfLineBreak, 'F'},  {trfTab, 'T'}};
    std::string Flags;
    for (const auto& [Flag, Letter] : Letters)
        if (Run.Flags.Has(Flag))
            Flags += Letter;
    return Flags.empty() ? Result : Result + " " + Flags;
}

std::vector<std::string> Split(const QString& S, bool HangulBreak = true)
{
    THtTextRuns Runs;
    THtCanvas::SplitString(S, Runs, HtTextRunClassOf<THtTextRun>(), HangulBreak);
    std::vector<std::string> Result;
    // The 1-based position where the next run has to start. For "a,b" it goes 1, 2, 3 and ends at
    // 4, the size plus one; for an empty text it stays 1 and still passes the last check.
    int Next = 1;
    for (int i = 0; i < Runs.Count(); ++i) {
        // EXPECT and not ASSERT, because a fatal assertion needs a function that returns void.
        EXPECT_EQ(Runs.GetRun(i)->Start, Next) << "runs must cover the text without gaps";
        Next += Runs.GetRun(i)->Count;
        Result.push_back(DescribeRun(S, *Runs.GetRun(i)));
    }
    EXPECT_EQ(Next, S.size() + 1);
    return Result;
}

struct TSplitCase
{
    const char16_t* Text;
    bool HangulBreak;
    std::vector<std::string> Runs;
};

// The edge cases: each text with its runs.
TEST(TextSplit, SplitsIntoRunsWithFlags)
{
    // Several cases differ from a neighbour in one condition. "\r\n" and "\n\r" are one forced
    // break, "\r\r" is two. The hyphen of "3-5" allows a break after it, the one in "a -5" does
    // not. Three Hangul syllables are three runs or a single one, depending on HangulBreak.
    const TSplitCase Cases[] = {{u"", true, {}},
                                {u"\t\t\t", true, {"\t\t\t/N BASKT"}},
                                {u"Hello, world", true, {"Hello/L", ",/N A", " /N BASK", "world/L"}},
                                {u"a,b", true, {"a/L", ",/N", "b/L"}},
                                {u"1,234.5", true, {"1,234.5/W"}},
                                {u"3-5", true, {"3/W", "-/W A", "5/W"}},
                                {u"a -5", true, {"a/L", " /N BASK", "-/W", "5/W"}},
                                {u"co-op", true, {"co/L", "-/N A", "op/L"}},
                                {u"co\u00ADop", true, {"co\u00AD/L A", "op/L"}},
                                {u"x/y", true, {"x/L", "//N", "y/L"}},
                                {u"x/\u00E9", true, {"x/L", "//N A", "\u00E9/L"}},
                                {u"a\r\nb", true, {"a/L", "\r\n/N BASKF", "b/L"}},
                                {u"\n\r", true, {"\n\r/N BASKF"}},
                                {u"\r\r", true, {"\r/N BASKF", "\r/N BASKF"}},
                                {u"\u00A0\u00A0x", true, {"\u00A0\u00A0/N S", "x/L"}},
                                {u"\u4E2D\u6587\u5B57", true, {"\u4E2D/L BA", "\u6587/L BA", "\u5B57/L BA"}},
                                {u"\u4E2D\u3002", true, {"\u4E2D/L B", "\u3002/L A"}},
                                {u"\uD55C\uAD6D\uC5B4", true, {"\uD55C/L BA", "\uAD6D/L BA", "\uC5B4/L BA"}},
                                {u"\uD55C\uAD6D\uC5B4", false, {"\uD55C\uAD6D\uC5B4/N"}},
                                {u"a\u4E2D", true, {"a/L", "\u4E2D/L BA"}},
                                {u"\u4E2D\u300C", true, {"\u4E2D/L BA", "\u300C/L B"}},
                                {u"\u2614", true, {"\u2614/N"}},
                                {u"x\u2614y", true, {"x/L", "\u2614/N BA", "y/L"}},
                                {u"x\u2614y", false, {"x/L", "\u2614/N", "y/L"}},
                                {u"a!b a?b", true, {"a/L", "!/N", "b/L", " /N BASK", "a/L", "?/N A", "b/L"}},
                                {u"a|b", true, {"a/L", "|/N", "b/L"}},
                                {u"a|\u4E2D", true, {"a/L", "|/N A", "\u4E2D/L BA"}},
                                {u"1.5%", true, {"1.5/W", "%/N A"}}};
    for (const TSplitCase& Case : Cases) {
        const QString S = QString::fromUtf16(Case.Text);
        SCOPED_TRACE(S.toStdString());
        EXPECT_EQ(Split(S, Case.HangulBreak), Case.Runs);
    }
}

// A lookback passes at most 32 attached characters: a dash after an
// opening bracket with many combining marks no longer sees the bracket.
TEST(TextSplit, PrevSignificantLookbackIsBounded)
{
    // With 10 marks the bracket is within the 32 characters looked back over, so no break is
    // allowed before the dash; with 40 it is out of reach and the break appears.
    for (const auto& [Marks, BreakBefore] : {std::pair{10, false}, std::pair{40, true}}) {
        const QString S = QStringLiteral("(") + QString(Marks, QChar(0x0301)) + QChar(0x2014);
        THtTextRuns Runs;
        HtSplitString(S, Runs, HtTextRunClassOf<THtTextRun>(), true);
        // The marks stay in the run of the bracket, which leaves the dash as run 1. A fatal check,
        // as the next line indexes that run.
        ASSERT_EQ(Runs.Count(), 2);
        EXPECT_EQ(Runs.GetRun(1)->Flags.Has(trfBreakBefore), BreakBefore) << Marks;
    }
}

// A closing bracket between a digit and '%' keeps them together, looking
// back over at most 8 separators.
TEST(TextSplit, DigitBeforeSeparatorsIsBounded)
{
    for (const auto& [Separators, BreakAfter] : {std::pair{8, false}, std::pair{9, true}}) {
        const QString S = QStringLiteral("1") + QString(Separators, QChar(u'.')) + QChar(0xFF09) + QChar(u'%');
        THtTextRuns Runs;
        HtSplitString(S, Runs, HtTextRunClassOf<THtTextRun>(), false);
        // Of four runs the last holds '%', so the break-after flag of run 2 decides whether the
        // sign may move to a new line.
        ASSERT_EQ(Runs.Count(), 4);
        EXPECT_EQ(Runs.GetRun(2)->Flags.Has(trfBreakAfter), BreakAfter) << Separators;
    }
}

// Runs are appended (the list is not emptied) and made through the run class.
TEST(TextSplit, AppendsRunsOfTheGivenClass)
{
    struct TTaggedRun : THtTextRun
    {
        // Only the derived class has this member, so reading 7 through the list shows that the run
        // was created as TTaggedRun.
        int Tag = 7;
    };
    THtTextRuns Runs;
    HtSplitString(u"a b", Runs, HtTextRunClassOf<THtTextRun>(), true);
    HtSplitString(u"c", Runs, HtTextRunClassOf<TTaggedRun>(), true);
    ASSERT_EQ(Runs.Count(), 4);
    // "a b" fills indexes 0 to 2, so the run of "c" is at 3. The cast gives null for a plain
    // THtTextRun.
    const auto* Tagged = dynamic_cast<TTaggedRun*>(Runs.GetRun(3));
    ASSERT_NE(Tagged, nullptr);
    EXPECT_EQ(Tagged->Tag, 7);
    // Start counts within the text of its own call, so it is 1 although three runs precede this
    // one in the list.
    EXPECT_EQ(Tagged->Start, 1);
    EXPECT_EQ(Tagged->Line, 0);
    EXPECT_EQ(Tagged->LogicalWidth, 0.0f);
}
}  // namespace
