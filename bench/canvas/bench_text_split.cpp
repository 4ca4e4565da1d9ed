// Splitting 1 MB of mixed Latin, CJK, Hangul, Cyrillic and Arabic text into
// runs with break opportunities, against ICU's line break iterator over the
// same text (both from UTF-16 in memory; our side also allocates its runs).

#include "bench_support.h"

#include "pressbench/canvas/text_split.h"

#include <QString>

#include <benchmark/benchmark.h>
#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <memory>
#include <random>
#include <stdexcept>

namespace {
constexpr qsizetype TextUnits = 512 * 1024;  // 1 MB of UTF-16

const QString& MixedText()
{
    static const QString Text = [] {
        const char16_t* Pieces[] = {u"Hello, world! ",
                                    u"The price is 1,234.50 (about 20%) \u2014 co-op x/y. ",
                                    u"\u4ECA\u65E5\u306F\u3044\u3044\u5929\u6C17\u3067\u3059\u3002",
                                    u"\u300C\u5F15\u7528\u300D\uFF08\u5168\u89D2\uFF09\uFF01",
                                    u"\uD55C\uAD6D\uC5B4 \uD14D\uC2A4\uD2B8\uC785\uB2C8\uB2E4. ",
                                    u"\u041F\u0440\u0438\u0432\u0435\u0442, \u043C\u0438\u0440! ",
                                    u"\u0645\u0631\u062D\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645. ",
                                    u"e\u0301\u0301 \U0001F600\u200D\U0001F600 http://example.com/a?b=1\r\n"};
        std::mt19937 Rng(106);
        std::uniform_int_distribution<int> Pick(0, int(std::size(Pieces)) - 1);
        QString Out;
        while (Out.size() < TextUnits)
            Out += QString::fromUtf16(Pieces[Pick(Rng)]);
        Out.truncate(TextUnits);
        return Out;
    }();
    return Text;
}

int SplitOurs(const QString& Text)
{
    THtTextRuns Runs;
    HtSplitString(Text, Runs, HtTextRunClassOf<THtTextRun>(), true);
    return Runs.Count();
}

class TReferenceBreaker
{
public:
    TReferenceBreaker()
    {
        UErrorCode Status = U_ZERO_ERROR;
        FIterator.reset(icu::BreakIterator::createLineInstance(icu::Locale::getRoot(), Status));
        if (U_FAILURE(Status))
            throw std::runtime_error("no line break iterator");
    }
    int Count(const QString& Text)
    {
        const icu::UnicodeString U(false, reinterpret_cast<const UChar*>(Text.utf16()), int32_t(Text.size()));
        FIterator->setText(U);
        int Breaks = 0;
        while (FIterator->next() != icu::BreakIterator::DONE)
            ++Breaks;
        return Breaks;
    }

private:
    std::unique_ptr<icu::BreakIterator> FIterator;
};

void BM_SplitOurs(benchmark::State& State)
{
    const QString& Text = MixedText();
    for (auto _ : State)
        benchmark::DoNotOptimize(SplitOurs(Text));
    State.counters["chars_per_second"] =
        benchmark::Counter(double(Text.size()), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_SplitReference(benchmark::State& State)
{
    const QString& Text = MixedText();
    TReferenceBreaker Reference;
    for (auto _ : State)
        benchmark::DoNotOptimize(Reference.Count(Text));
    State.counters["chars_per_second"] =
        benchmark::Counter(double(Text.size()), benchmark::Counter::kIsIterationInvariantRate);
}

// Ours per reference in time (below 1: faster), and both rates.
void BM_Ratio(benchmark::State& State)
{
    const QString& Text = MixedText();
    TReferenceBreaker Reference;
    double Ours = 0, Theirs = 0;
    for (auto _ : State) {
        Ours += SecondsOf([&] { benchmark::DoNotOptimize(SplitOurs(Text)); });
        Theirs += SecondsOf([&] { benchmark::DoNotOptimize(Reference.Count(Text)); });
    }
    const double Chars = double(Text.size()) * double(State.iterations());
    State.counters["ours_chars_per_second"] = Chars / Ours;
    State.counters["icu_chars_per_second"] = Chars / Theirs;
    State.counters["ours_per_icu"] = Ours / Theirs;
}
}  // namespace

BENCHMARK(BM_SplitOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SplitReference)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ratio)->Unit(benchmark::kMillisecond)->Iterations(5);

BENCHMARK_MAIN();
