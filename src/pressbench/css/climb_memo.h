#pragma once
// Answers of the ancestor climbs of inherited look-ups, remembered per style
// inside a layout window (TCSSClimbWindow) or a style pass (TCSSStylePass)
// so that deep trees pay once per style instead of once per look-up per
// ancestor. Changing which styles exist or where a styled node hangs calls
// CSSStylesReshaped(), which forgets every answer; a style whose own
// declarations change forgets its answers, and every answer only when a
// climb from below went through it (TBaseElementStyle::DeclarationsChanged).

#include "pressbench/css/css_properties.h"

#include <array>
#include <cstdint>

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
    std::uint64_t Serial = 0;
    std::uint32_t Known = 0;  // bit per TCSSClimb
    // A climb that began below passed or found this style, so answers of
    // other styles depend on its declarations.
    bool Referenced = false;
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
