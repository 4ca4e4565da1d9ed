/*
 * Tracks marked blocks and justified stretches by serial: a log becomes known through Cleared,
 * collects through Note and has to be sealed before Noted searches it.
 */
#include "pressbench/layout/block_mark_log.h"

#include "pressbench/layout/line_block.h"

#include <algorithm>

namespace {

// A log longer than this costs more than the full walk it saves.
constexpr std::size_t MarkLogLimit = 1 << 20;

}  // namespace

void TBlockMarkLog::Forget()
{
    FKnown = false;
    FAnchor = 0;
    FSerials.clear();
}

void TBlockMarkLog::Cleared(const THtLineBlock* Start)
{
    FKnown = true;
    FAnchor = Start ? Start->Serial : 0;
    FSerials.clear();
}

void TBlockMarkLog::Note(const THtLineBlock* B)
{
    // Nothing is lost here, since an unknown log leads to a full walk anyway.
    if (!FKnown)
        return;
    if (FSerials.size() >= MarkLogLimit) {
        Forget();
        return;
    }
    FSerials.push_back(B->Serial);
}

void TBlockMarkLog::SetAnchor(const THtLineBlock* B)
{
    FAnchor = B ? B->Serial : 0;
}

qint64 TBlockMarkLog::Seal()
{
    // Noted searches by bisection, so serials added after this call need another Seal first.
    std::sort(FSerials.begin(), FSerials.end());
    FSerials.erase(std::unique(FSerials.begin(), FSerials.end()), FSerials.end());
    return qint64(FSerials.size());
}

bool TBlockMarkLog::Noted(const THtLineBlock* B) const
{
    return std::binary_search(FSerials.begin(), FSerials.end(), B->Serial);
}

void TJustifiedStretch::Set(const THtLineBlock* First, const THtLineBlock* Last, float WordSpacing, float LetterSpacing)
{
    // With either end missing the stretch stays unknown, and Known answers false whatever the
    // spacings are.
    FKnown = First && Last;
    FFirst = First ? First->Serial : 0;
    FLast = Last ? Last->Serial : 0;
    FWordSpacing = WordSpacing;
    FLetterSpacing = LetterSpacing;
}
