#pragma once
// Kerning gaps between text runs: the extra advance a pair of characters
// (with up to three spaces between them) gets beyond the widths of its
// parts, measured once per font, size, scale and pair through the canvas
// class and kept in one process-wide cache guarded by CanvasFontLock.
// Measuring happens outside the lock; the first insertion of a key wins.

#include "pressbench/canvas/canvas_font.h"

#include <QChar>
#include <QString>

class THtTextRuns;

// The gap of Prev, Spaces spaces and Next in Font (Prev may be U+0000 when
// there is none); 0 for characters outside the kernable ranges.
float KernGap(THtCanvasClass CanvasClass, const THtFont& Font, QChar Prev, int Spaces, QChar Next);
// The gap between run Index (0-based) and the next run of s; a space run
// counts its spaces (one when Collapse and it is breaking white space).
float KernGapBetweenRuns(THtCanvasClass CanvasClass, const THtFont& Font, const QString& s, bool Collapse, int Index,
                         const THtTextRuns& Runs);
// Empties the cache when it holds entries (takes CanvasFontLock).
void ClearKernGapCache();
// Entries in the cache (takes CanvasFontLock).
int KernGapCacheCount();
