#pragma once
// Text runs and the splitting of a UTF-16 string into runs with their line
// break opportunities (pair rules of the Unicode line-breaking algorithm,
// applied run by run) and coarse bidirectional classes.
//
// THtCanvas::SplitString (a static member declared in canvas.h) is defined
// in text_split.cpp and only forwards to HtSplitString, so callers that
// have no canvas (tools, fuzzing, benchmarks) use the free function.

#include "pressbench/canvas/class_ref.h"
#include "pressbench/dom/char_classes.h"  // THtTextRunBidi
#include "pressbench/dom/enum_set.h"
#include "pressbench/dom/ht_lists.h"

#include <QStringView>

#include <cstdint>
#include <functional>
#include <memory>

// Only trfSpace, trfBlank, trfBreakBefore, trfBreakAfter, trfLineBreak and
// trfTab are set by splitting; the others belong to layout.
enum THtTextRunFlag : std::uint8_t
{
    trfSpace,  // white space (spaces, tabs, a line break, no-break spaces)
    trfBlank,  // breaking white space (not no-break spaces)
    trfRTL,
    trfBreakBefore,  // a line may break before the run
    trfBreakAfter,   // a line may break after the run
    trfLineBreak,    // a forced line break (CR, LF, CR LF or LF CR)
    trfProhibitRightBreak,
    trfProhibitLeftBreak,
    trfHidden,
    trfProcessed,
    trfBlock,
    trfOutofFlow,
    trfInlineStart,
    trfInlineEnd,
    trfCollapsible,
    trfText,
    trfSpellIncorrect,
    trfHyphen,
    trfTab  // a run of tabs
};
// Four bytes: documents hold a run per word and per space.
using THtTextRunFlags = THtEnumSet<THtTextRunFlag, std::uint32_t>;
static_assert(trfTab < 32, "THtTextRunFlags holds 32 members");

class THtTextRun;

// A run class reference (class_ref.h's form, as its own type so that
// canvas.h can declare it ahead): HtTextRunClassOf<TDerivedRun>().
struct THtTextRunClassInfo : THtClassInfo<THtTextRun>
{};
using THtTextRunClass = const THtTextRunClassInfo*;

template <class TRun>
THtTextRunClass HtTextRunClassOf()
{
    static const THtTextRunClassInfo Info{{[]() -> std::unique_ptr<THtTextRun> { return std::make_unique<TRun>(); }}};
    return &Info;
}

// One piece of text that layout measures as a whole. A new run has every
// field zero (no flags, bdLTR).
class THtTextRun
{
public:
    virtual ~THtTextRun() = default;

    std::int32_t Start = 0;  // 1-based index of the first UTF-16 unit
    std::int32_t Count = 0;  // number of UTF-16 units
    std::int32_t Line = 0;   // line index, set by layout
    float LogicalWidth = 0;  // set by layout
    THtTextRunFlags Flags;
    THtTextRunBidi Bidi = bdLTR;
};

// The runs of one string in text order; the list owns its runs.
class THtTextRuns : public THtObjectList<THtTextRun>
{
public:
    THtTextRuns() : THtObjectList<THtTextRun>(true) {}

    THtTextRun* GetRun(int Index) const { return Get(Index); }  // 0-based

    float FontScale = 0;
};

// Appends the runs of S to Runs (not emptied first), each created through
// RunClass; the runs cover S completely. AHangulBreak: Hangul syllables and
// wide symbols are separate breakable units (false for keep-all text).
void HtSplitString(QStringView S, THtTextRuns& Runs, THtTextRunClass RunClass, bool AHangulBreak);
// Calls AEach with the runs of S in the order HtSplitString appends them,
// one run object serving them all (a text may hold millions of runs);
// AEach answers False to stop.
void HtForEachSplitRun(QStringView S, bool AHangulBreak, const std::function<bool(const THtTextRun&)>& AEach);
