// Page-range texts from the command line and the dialogs. A first line of
// digits alone gives the page count (otherwise 100); the rest is the range
// text. The selection is inverted and written back in chunks.

#include "fuzz_support.h"

#include "shared/range_split.h"

#include <QStringList>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    fuzz::EnsureApp();
    QString First, Rest;
    fuzz::SplitFirstLine(fuzz::Text(Data, Size), First, Rest);
    bool IsCount = false;
    int MaxPages = First.toInt(&IsCount);
    QString Ranges = Rest;
    if (!IsCount) {
        MaxPages = 100;
        Ranges = fuzz::Text(Data, Size);
    }
    // A document has a bounded number of pages; the parser is not asked to
    // hold more.
    if (MaxPages > 20000)
        MaxPages = 20000;
    try {
        TRangeSplit Split(MaxPages);
        try {
            Split.Analize(Ranges);
        } catch (const Exception&) {
        }
        QStringList List;
        Split.Generate(List, 1, MaxPages);
        Split.Generate(List, 7, MaxPages + 5);
        Split.Inverse();
        Split.Generate(List, 0, MaxPages - 1);
    } catch (const Exception&) {
    }
    return 0;
}
