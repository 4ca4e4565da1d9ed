#pragma once
// Colour options on the command line are written as a colour name ("red",
// "lightgrey") or as "#RRGGBB"; these routines translate between that text
// and a colour value (0x00BBGGRR).

#include "platform/core/graphics_types.h"

#include <QString>

// Exchanges the lowest and the third byte: 0xRRGGBB <-> 0xBBGGRR. A higher
// byte is kept.
constexpr quint32 SwapRedBlue(quint32 Value)
{
    return (Value & 0xFF00FF00u) | ((Value & 0xFFu) << 16) | ((Value >> 16) & 0xFFu);
}

// "#RRGGBB" or "RRGGBB" (only the first six characters after an optional
// "#" are read), else a colour name in any letter case; black for anything
// else.
TColor ColorNameToColor(const QString& Text);
// The name of the first colour of the table with this value, else "#RRGGBB"
// in upper-case hexadecimal.
QString ColorToColorName(TColor Color);
