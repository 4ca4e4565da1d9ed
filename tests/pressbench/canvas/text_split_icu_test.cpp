// Break opportunities between runs compared with the reference line break
// iterator on mixed Latin, CJK and Hangul text. The runs may break before
// white space where the reference breaks after it; both count as the break
// after the white space. The remaining differences are intended and listed.

#include "pressbench/canvas/text_split.h"

#include <gtest/gtest.h>

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <QString>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {
std::set<int> RunBreaks(const QString& S, bool HangulBreak)
{
    THtTextRuns Runs;
    HtSplitString(S, Runs, HtTextRunClassOf<THtTextRun>(), HangulBreak);
    std::set<int> Breaks;
    for (int i = 0; i + 1 < Runs.Count(); ++i) {
        if (!Runs.GetRun(i)->Flags.Has(trfBreakAfter) && !Runs.GetRun(i + 1)->Flags.Has(trfBreakBefore))
            continue;
        int j = i + 1;
        while (j < Runs.Count() && Runs.GetRun(j)->Flags.Has(trfBlank))
            ++j;
        if (j < Runs.Count())
            Breaks.insert(Runs.GetRun(j)->Start - 1);
    }
    return Breaks;
}

std::set<int> ReferenceBreaks(const QString& S)
{
    UErrorCode Status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> It(icu::BreakIterator::createLineInstance(icu::Locale::getRoot(), Status));
    EXPECT_TRUE(U_SUCCESS(Status));
    const icu::UnicodeString Text(reinterpret_cast<const UChar*>(S.utf16()), int32_t(S.size()));
    It->setText(Text);
    std::set<int> Breaks;
    for (int32_t p = It->next(); p != icu::BreakIterator::DONE; p = It->next())
        if (p < S.size())
            Breaks.insert(p);
    return Breaks;
}

// "only runs: ab|cd" or "only reference: ab|cd" with two units either side.
std::string Describe(const QString& S, int Position, bool OnlyRuns)
{
    const QString Context = S.mid(std::max(0, Position - 2), std::min(Position, 2)) + u'|' + S.mid(Position, 2);
    return (OnlyRuns ? "only runs: " : "only reference: ") + Context.toStdString();
}

std::vector<std::string> Differences(const QString& S, bool HangulBreak)
{
    const std::set<int> Ours = RunBreaks(S, HangulBreak);
    const std::set<int> Reference = ReferenceBreaks(S);
    std::vector<std::string> Result;
    for (int p = 1; p < S.size(); ++p)
        if (Ours.count(p) != Reference.count(p))
            Result.push_back(Describe(S, p, Ours.count(p) > 0));
    return Result;
}

struct TCorpusLine
{
    const char16_t* Text;
    bool HangulBreak;
    std::vector<std::string> Differences;
};

TEST(TextSplit, BreaksMatchReferenceExceptListedDifferences)
{
    const TCorpusLine Corpus[] = {
        {u"Hello, world! This is a test.", true, {}},
        {u"\u4ECA\u65E5\u306F\u3044\u3044\u5929\u6C17\u3067\u3059\u3002\u660E\u65E5\u3082\u3002", true, {}},
        {u"\uD55C\uAD6D\uC5B4 \uD14D\uC2A4\uD2B8\uC785\uB2C8\uB2E4.", true, {}},
        // Keep-all: Hangul words stay whole.
        {u"\uD55C\uAD6D\uC5B4 \uD14D\uC2A4\uD2B8\uC785\uB2C8\uB2E4.",
         false,
         {"only reference: \uD55C|\uAD6D\uC5B4", "only reference: \uD55C\uAD6D|\uC5B4 ",
          "only reference:  \uD14D|\uC2A4\uD2B8", "only reference: \uD14D\uC2A4|\uD2B8\uC785",
          "only reference: \uC2A4\uD2B8|\uC785\uB2C8", "only reference: \uD2B8\uC785|\uB2C8\uB2E4",
          "only reference: \uC785\uB2C8|\uB2E4."}},
        {u"Mixed \u4E2D\u6587 text and \uD55C\uAD6D\uC5B4 words.", true, {}},
        // A slash breaks only before a non-ASCII letter.
        {u"Price 1,234.50 and co-op x/y", true, {"only reference: x/|y"}},
        {u"(\u4E2D\u6587)\u3001\u300C\u5F15\u7528\u300D", true, {}},
        // Small kana and the prolonged sound mark break like ideographs.
        {u"\u30C1\u30E3\u30C3\u30C8\u30FC\u3041\u30FC",
         true,
         {"only runs: \u30C1|\u30E3\u30C3", "only runs: \u30C1\u30E3|\u30C3\u30C8",
          "only runs: \u30C3\u30C8|\u30FC\u3041", "only runs: \u30C8\u30FC|\u3041\u30FC",
          "only runs: \u30FC\u3041|\u30FC"}},
        {u"It costs $100 (about 50%) \u2014 cheap\u2014really? Yes!\"quoted\"", true, {}},
        {u"\uFF08\u5168\u89D2\uFF09\uFF01\u3000\u6F22\u5B57\u3001\u304B\u306A", true, {}},
        // A hyphen between digits breaks after it; slashes in words do not.
        {u"state-of-the-art e-mail 10-20 A/B http://example.com/path?q=1",
         true,
         {"only runs: 0-|20", "only reference: A/|B ", "only reference: //|ex", "only reference: m/|pa"}},
        {u"\u4E2D\u6587English\u4E2D\u6587123\uD55C\uAE00abc", true, {}},
        // Every space run breaks, also between a closing quote and an opener.
        {u"\u00AB\u0444\u0440\u0430\u043D\u0446\u00BB \u2018quote\u2019 \u00BFQu\u00E9?",
         true,
         {"only runs: \u2019 |\u00BFQ"}},
    };
    for (const TCorpusLine& Line : Corpus) {
        const QString S = QString::fromUtf16(Line.Text);
        SCOPED_TRACE(S.toStdString());
        EXPECT_EQ(Differences(S, Line.HangulBreak), Line.Differences);
    }
}
}  // namespace
