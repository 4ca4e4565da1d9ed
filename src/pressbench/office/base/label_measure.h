#pragma once
// Widths of list labels as the readers measure them: a GDI font of height
// 1000 in one installed family, scaled to the label's size.

#include "platform/gdi/gdi_fonts.h"

#include <QString>

// The font request the label measurements select.
LOGFONTW MeasuringLogFont(const QString& Family, bool Bold, bool Italic);
// Text width in px at Size pt in Family; 0 when the family is not
// installed.
double GdiTextWidth(const QString& Family, bool Bold, bool Italic, const QString& Text, double Size);
