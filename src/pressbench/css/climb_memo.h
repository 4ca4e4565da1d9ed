#pragma once
// Answers of the ancestor climbs of inherited look-ups, remembered per style
// inside a layout window (TCSSClimbWindow) or a style pass (TCSSStylePass)
// so that deep trees pay once per style instead of once per look-up per
// ancestor. The answers live in a table of the thread that is dropped when
// the outermost window or pass closes. Changing which styles exist or where
// a styled node hangs calls CSSStylesReshaped(), which forgets every answer;
// a style whose own declarations change forgets its answers, and every
// answer only when a climb from below went through it
// (TBaseElementStyle::DeclarationsChanged).

#include "pressbench/css/css_properties.h"

#include <array>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

class TBaseElementStyle;

// The climbs with a memory: one per inherited property looked up for the
// text of every line or every box (to the nearest style declaring it),
// line-height together with the font shorthand, colour or a running
// transition, and vertical-align.
enum TCSSClimb : std::uint8_t
{
    ccFontFamily,
    ccWordSpacing,
    ccLetterSpacing,
    ccTextIndent,
    ccTextShadow,
    ccTextTransform,
    ccDirection,
    ccWordBreak,
    ccWordWrap,
    ccHyphens,
    ccWritingMode,
    ccCursor,
    ccBorderCollapse,
    ccListStyleType,
    ccListStylePosition,
    ccTextAlign,
    ccLineHeightOrFont,
    ccColorOrTransition,
    ccVerticalAlign,  // a vertical-align in the property set
    ccCount
};

// The climb to the nearest style declaring Id; ccCount for none.
TCSSClimb ClimbOfProperty(TCSSProperty Id);
// The property a climb looks for; cspColor for ccColorOrTransition,
// cspUnknown for ccLineHeightOrFont and ccVerticalAlign.
TCSSProperty PropertyOfClimb(TCSSClimb Climb);

struct TCSSClimbMemo
{
    const TBaseElementStyle* Owner = nullptr;
    std::uint32_t Known = 0;  // bit per TCSSClimb
    // A climb that began below passed or found this style, so answers of
    // other styles depend on its declarations.
    bool Referenced = false;
    std::array<TBaseElementStyle*, ccCount> Found{};
};

// The memos of this thread, all learnt under one serial. A style keeps only
// the slot of its own; a slot whose memo belongs to another style, or one
// from before the table was emptied, finds nothing. The memory goes back
// when the outermost window or pass closes, so memos cost only while they
// are of use.
class TCSSClimbMemos
{
public:
    TCSSClimbMemo* Find(const TBaseElementStyle* Owner, std::uint32_t Slot)
    {
        if (Slot == 0 || Slot > FCount)
            return nullptr;
        TCSSClimbMemo& Memo = At(Slot - 1);
        return Memo.Owner == Owner ? &Memo : nullptr;
    }
    // Owner's memo, made empty in a new slot when Slot finds none.
    TCSSClimbMemo& Take(const TBaseElementStyle* Owner, std::uint32_t& Slot);

    // This thread's memos, emptied first when they were learnt under an
    // older serial.
    static TCSSClimbMemos& Current();
    // Forgets every memo and gives their memory back.
    void Release();

private:
    static constexpr std::uint32_t ChunkSize = 256;
    // Each memo is made in its slot when taken, so chunks come uncleared.
    struct TChunk
    {
        alignas(TCSSClimbMemo) unsigned char Bytes[sizeof(TCSSClimbMemo) * ChunkSize];
    };
    static_assert(std::is_trivially_destructible_v<TCSSClimbMemo>);
    void* Place(std::uint32_t Index)
    {
        return FChunks[Index / ChunkSize]->Bytes + sizeof(TCSSClimbMemo) * (Index % ChunkSize);
    }
    TCSSClimbMemo& At(std::uint32_t Index) { return *std::launder(static_cast<TCSSClimbMemo*>(Place(Index))); }

    std::uint64_t FSerial = 0;
    std::uint32_t FCount = 0;
    // Chunks keep every memo in place while the table grows.
    std::vector<std::unique_ptr<TChunk>> FChunks;
};

// While one is open on this thread, climbs are remembered.
class TCSSClimbWindow
{
public:
    TCSSClimbWindow();
    ~TCSSClimbWindow();
    TCSSClimbWindow(const TCSSClimbWindow&) = delete;
    TCSSClimbWindow& operator=(const TCSSClimbWindow&) = delete;
};

// One style computation (a node and its subtree, however deep it recurses):
// the outermost one forgets every answer when it starts and when it ends,
// so nothing learnt in it outlives it.
class TCSSStylePass
{
public:
    TCSSStylePass();
    ~TCSSStylePass();
    TCSSStylePass(const TCSSStylePass&) = delete;
    TCSSStylePass& operator=(const TCSSStylePass&) = delete;
};

bool CSSClimbWindowOpen();
// True inside a climb window or a style pass.
bool CSSClimbsRemembered();
std::uint64_t CSSClimbSerial();
void CSSStylesReshaped();
