#pragma once
// Kerning gaps between text runs: the extra advance a pair of characters
// (with up to three spaces between them) gets beyond the widths of its
// parts, measured once per font, size, scale and pair through the canvas
// class and kept in one process-wide cache guarded by CanvasFontLock.
// Measuring happens outside the lock; the first insertion of a key wins.

#include "pressbench/canvas/canvas_font.h"
#include "pressbench/canvas/text_split.h"

#include <QChar>
#include <QString>

// The gap of Prev, Spaces spaces and Next in Font (Prev may be U+0000 when
// there is none); 0 for characters outside the kernable ranges.
float KernGap(THtCanvasClass CanvasClass, const THtFont& Font, QChar Prev, int Spaces, QChar Next);
// What the gap after a run reads of it.
struct TKernRun
{
    THtTextRunFlags Flags;
    qint32 Start = 0;  // 1-based
    qint32 Count = 0;
    THtTextRunBidi Bidi = bdLTR;
};
// The gap between Run and the run Next after it in s; Prev is the run before
// Run (null when none). A space run counts its spaces (one when Collapse and
// it is breaking white space).
float KernGapAfterRun(THtCanvasClass CanvasClass, const THtFont& Font, const QString& s, bool Collapse,
                      const TKernRun* Prev, const TKernRun& Run, const TKernRun& Next);
// The gap between run Index (0-based) and the next run of s.
float KernGapBetweenRuns(THtCanvasClass CanvasClass, const THtFont& Font, const QString& s, bool Collapse, int Index,
                         const THtTextRuns& Runs);
// Empties the cache when it holds entries (takes CanvasFontLock).
void ClearKernGapCache();
// Entries in the cache (takes CanvasFontLock).
int KernGapCacheCount();
