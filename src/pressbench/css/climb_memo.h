#pragma once
// Answers of the ancestor climbs of inherited look-ups, remembered per style
// inside a layout window (TCSSClimbWindow) so that deep trees pay once per
// style instead of once per look-up per ancestor. Any change to a style's
// declarations, to which styles exist or to where a styled node hangs
// calls CSSStylesReshaped(), which forgets every answer.

#include "pressbench/css/css_properties.h"

#include <array>
#include <cstdint>

class TBaseElementStyle;

// The climbs with a memory: one per inherited property looked up for the
// text of every line (to the nearest style declaring it), line-height
// together with the font shorthand, and colour or a running transition.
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
    ccLineHeightOrFont,
    ccColorOrTransition,
    ccCount
};

// The climb to the nearest style declaring Id; ccCount for none.
TCSSClimb ClimbOfProperty(TCSSProperty Id);
// The property a climb looks for; cspColor for ccColorOrTransition,
// cspUnknown for ccLineHeightOrFont.
TCSSProperty PropertyOfClimb(TCSSClimb Climb);

struct TCSSClimbMemo
{
    std::uint64_t Serial = 0;
    std::uint32_t Known = 0;  // bit per TCSSClimb
    std::array<TBaseElementStyle*, ccCount> Found{};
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

bool CSSClimbWindowOpen();
std::uint64_t CSSClimbSerial();
void CSSStylesReshaped();
