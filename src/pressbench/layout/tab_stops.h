#pragma once
// Tab stops: the decimal anchor of the text after a tab, the interval
// stops, and the operations the line breaker and the pen pass use on tab
// blocks. The stop search itself is part of TFlow (CustomTabStop, TabJump,
// DecimalTabText, DecimalTabFirstNumber).

#include <QStringView>

class TFlow;
class THtLineBlock;

// Where a number after a tab is anchored: Count characters of the text lie
// before the anchor (the separator itself excluded).
struct THtDecimalAnchor
{
    qsizetype Count = 0;
    bool Separator = false;
};
// The first "."; else a "," inside the first digit run that stands between
// two digits and is not followed by exactly three digits; else the end of
// that run; a text without digits or "." is anchored at its end, trailing
// spaces and no-break spaces removed.
THtDecimalAnchor DecimalAnchor(QStringView Text);
// Characters up to and including the later of the first "." and the first
// ","; 0 when there is neither.
qsizetype DecimalShiftLength(QStringView Text);

// The next interval stop after X: inside a jump in CSS px with a 0.01
// tolerance, otherwise on whole zoomed pixels (a position on a multiple
// stays). 0 when the interval is 1 px or less.
float IntervalTabStop(float X, float IntervalPx, qint32 ZoomedInterval, bool InJump);

// Tabs without tab stops keep white space's default: a run of Count tabs
// starting at X reaches the next multiple of Interval (a stop closer than
// MinAdvance is passed over) and one more interval per further tab. The
// run's width; 0 without an interval.
float DefaultTabAdvance(float X, qint32 Count, float Interval, float MinAdvance);
// The width of the tab block B starting at X when its text keeps white
// space (pre, pre-wrap): eight spaces of its font make the interval. -1
// when B's tabs collapse or its element is no text.
float DefaultTabWidth(const THtLineBlock* B, float X);

// --- line-breaker operations
// Skipping inline marks after B: the block reached when it is a tab block.
THtLineBlock* NextTabBlock(const THtLineBlock* B);
bool EndsBeforeTabContinuation(const THtLineBlock* B);
void ClearNextTabSkip(const THtLineBlock* B);
// Splits the tab block B of a text element after CharPos characters and
// shares its width by characters; the second half, or nil.
THtLineBlock* SplitTabBlock(THtLineBlock* B, qint32 CharPos);
// Joins B with the twin that SplitTabBlock made of it.
void MergeTabTwin(THtLineBlock* B);
// B is a blank text block after a tab with only marks and blanks after it.
bool IsTrailingBlanksAfterTab(const THtLineBlock* B);

// --- pen-pass operations
// Width of B's text up to its decimal separator (DecimalShiftLength).
float DecimalShiftOfBlock(const THtLineBlock* B);
// The flow has stops and an in-flow tab block lies on FirstBox..LastBox.
bool LineHasTab(const TFlow& Flow, const THtLineBlock* FirstBox, const THtLineBlock* LastBox);
