// Text splitting on any UTF-16 text (a leading 0x01 byte gives raw units with
// lone surrogates), with and without Hangul breaking: the runs must cover
// the text in order without gaps or overlaps.

#include "fuzz_support.h"

#include "pressbench/canvas/text_split.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    const QString Text = fuzz::Text(Data, Size);
    for (const bool HangulBreak : {true, false}) {
        THtTextRuns Runs;
        HtSplitString(Text, Runs, HtTextRunClassOf<THtTextRun>(), HangulBreak);
        qsizetype Next = 1;
        for (int i = 0; i < Runs.Count(); ++i) {
            const THtTextRun& Run = *Runs.GetRun(i);
            if (Run.Start != Next || Run.Count <= 0)
                std::abort();
            Next += Run.Count;
        }
        if (Next != Text.size() + 1)
            std::abort();
    }
    return 0;
}
