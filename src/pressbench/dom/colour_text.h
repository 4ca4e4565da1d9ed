#pragma once
// Colour text of HTML attributes and simple CSS colours as 32-bit ARGB
// (alpha in the top byte, then red, green, blue) and back as hexadecimal
// text. Named colours are the CSS ones; system colours go through a
// replaceable callback so that styled front ends can follow their theme.

#include <QString>
#include <QtGlobal>

// What the parsers answer for text they cannot read.
constexpr quint32 HtInvalidColor = 1;

// ARGB of a system-colour index.
using TThemeColorProc = quint32 (*)(int SysColor);

// The default callback: the engine's fixed table of default system colours
// (the same on every desktop), alpha 255.
quint32 DefaultThemeColor(int SysColor);
// Replaces the callback process-wide; null restores the default.
void SetThemeColorPrc(TThemeColorProc Proc);

// "#" forms with 3, 4, 6 or 8 digits, "rgba(", named and system colours,
// "transparent", "none" and bare hexadecimal digits; HtInvalidColor
// otherwise. Empty text is opaque black.
quint32 ParseColor(const QString& S);
// As ParseColor without the four-digit "#" form and the "rgba(" form;
// IsSystemColor tells whether the value came from the system colours.
quint32 ParseColorEx(const QString& S, bool& IsSystemColor);

// Lookups without regard to ASCII case; 0 when the name is unknown.
quint32 NamedColorToARGB(const QString& Name);
quint32 SystemColorToARGB(const QString& Name);

// Six lower-case digits of the low 24 bits (red, green, blue).
QString ColorToHex6(quint32 Color);
// "#rrggbb", or "#rrggbbaa" when alpha is below 255.
QString ARGBToHexColor(quint32 Color);
