#pragma once
// Tall-cell fonts (a GDI cell taller than twice the em) never take the
// fallback map: their text is split into runs by bidi level and by whether
// the font lacks the run's glyphs, and a missing run is measured and drawn
// with a substitute face placed on the font's baseline.

#include "platform/gdi/gdi_types.h"

#include <QString>
#include <QtGlobal>

#include <utility>
#include <vector>

class THtFontGDI;

struct THtGdiTallRun
{
    qint32 Start = 0;  // 0-based character index
    qint32 Count = 0;
    quint8 Level = 0;     // bidi embedding level
    bool Subst = false;   // the font lacks the run's glyphs
    bool Chrome = false;  // a missing Hebrew or Arabic run
};
using THtGdiTallRuns = std::vector<THtGdiTallRun>;

// The sorted ranges above U+FFFF that the font's cmap maps (a format 12 or
// 13 subtable of (3, 10), else (0, 4) or (0, 6)); empty when it has none
// or the table is damaged.
std::vector<std::pair<char32_t, char32_t>> ReadAstralCoverage(HDC FontDC);

// False (no split) when the font has every cluster of the text or a step
// fails. Clusters are a character (a surrogate pair) with the non-spacing
// marks after it; runs break where the level, the missing flag or the
// Hebrew/Arabic flag changes.
bool SplitTallRuns(const THtFontGDI& Font, const QString& Text, bool RTL, THtGdiTallRuns& Runs);

// Width in font units: missing runs in their substitute face, the others
// in the font; each by placement, else by its extent.
double MeasureTallRuns(const THtFontGDI& Font, const QString& Text, const THtGdiTallRuns& Runs);
