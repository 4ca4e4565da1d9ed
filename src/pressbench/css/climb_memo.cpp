/*
 * Counts the open windows and passes of each thread and advances the serial that dates remembered
 * answers. The serial is shared by all threads, so a change on one outdates the tables of the
 * others too. Advancing it clears nothing by itself: a table empties when Current() next sees a
 * newer serial. Its memory is released when a thread's last window or pass closes.
 */
#include "pressbench/css/climb_memo.h"

#include "pressbench/css/counter_scope.h"

#include <atomic>
#include <iterator>

namespace {

// Starts at 1 so that a fresh memo (serial 0) is never current.
std::atomic<std::uint64_t> Serial{1};
thread_local int OpenWindows = 0;
thread_local int OpenPasses = 0;
thread_local TCSSClimbMemos Memos;

// The property of each climb before ccLineHeightOrFont.
constexpr TCSSProperty ClimbProperties[] = {cspFontFamily,     cspWordSpacing,   cspLetterSpacing,     cspTextIndent,
                                            cspTextShadow,     cspTextTransform, cspDirection,         cspWordBreak,
                                            cspWordWrap,       cspHyphens,       cspWritingMode,       cspCursor,
                                            cspBorderCollapse, cspListStyleType, cspListStylePosition, cspTextAlign};
static_assert(std::size(ClimbProperties) == ccLineHeightOrFont);

}  // namespace

TCSSClimb ClimbOfProperty(TCSSProperty Id)
{
    for (std::size_t i = 0; i < std::size(ClimbProperties); ++i)
        if (ClimbProperties[i] == Id)
            return TCSSClimb(i);
    return ccCount;
}

TCSSProperty PropertyOfClimb(TCSSClimb Climb)
{
    if (Climb == ccColorOrTransition)
        return cspColor;
    return Climb < ccLineHeightOrFont ? ClimbProperties[Climb] : cspUnknown;
}

TCSSClimbMemo& TCSSClimbMemos::Take(const TBaseElementStyle* Owner, std::uint32_t& Slot)
{
    if (TCSSClimbMemo* Own = Find(Owner, Slot))
        return *Own;
    if (FCount == FChunks.size() * ChunkSize)
        FChunks.push_back(std::make_unique_for_overwrite<TChunk>());
    // Slot is the index plus one, since 0 stands for no memo. The 257th memo finds FCount at 256
    // and opens the second chunk.
    TCSSClimbMemo* Memo = new (Place(FCount++)) TCSSClimbMemo{Owner};
    Slot = FCount;
    return *Memo;
}

TCSSClimbMemos& TCSSClimbMemos::Current()
{
    if (const std::uint64_t Now = CSSClimbSerial(); Memos.FSerial != Now) {
        Memos.FSerial = Now;
        // The chunks are kept and their places written anew.
        Memos.FCount = 0;
    }
    return Memos;
}

void TCSSClimbMemos::Release()
{
    FCount = 0;
    FChunks.clear();
    FChunks.shrink_to_fit();
}

TCSSClimbWindow::TCSSClimbWindow()
{
    ++OpenWindows;
    CSSStylesReshaped();
}

TCSSClimbWindow::~TCSSClimbWindow()
{
    --OpenWindows;
    CSSStylesReshaped();
    if (!CSSClimbsRemembered())
        Memos.Release();
}

TCSSStylePass::TCSSStylePass()
{
    // Tested before counting this pass, and in the destructor after uncounting it, so nested
    // passes keep the answers learnt so far.
    if (!CSSClimbsRemembered())
        CSSStylesReshaped();
    ++OpenPasses;
}

TCSSStylePass::~TCSSStylePass()
{
    --OpenPasses;
    if (!CSSClimbsRemembered()) {
        CSSStylesReshaped();
        Memos.Release();
        ForgetCounterScopes();
    }
}

bool CSSClimbWindowOpen()
{
    return OpenWindows > 0;
}

bool CSSClimbsRemembered()
{
    return OpenWindows > 0 || OpenPasses > 0;
}

std::uint64_t CSSClimbSerial()
{
    return Serial.load(std::memory_order_relaxed);
}

void CSSStylesReshaped()
{
    Serial.fetch_add(1, std::memory_order_relaxed);
}
