#pragma once
// The line text painter: paints a container's flow text one piece at a
// time, merging the following runs of the line that can be drawn as one
// string, with the text-overflow and line-clamp ellipsis, the soft hyphen
// and decorations that stop before trailing blanks.

#include <QString>

#include <functional>

class THtLineBlock;
struct TInnerPaintPass;

// Paints the piece that starts at Run; answers the last run consumed (Run
// itself when the piece is out of view, so its runs are visited one by one).
THtLineBlock* PaintLineText(TInnerPaintPass& Pass, THtLineBlock* Run);

// Width of a prefix of a string, in pixels.
using TPrefixMeasure = std::function<float(const QString& Prefix)>;
// The largest count of leading characters of S whose width is at most
// Width, found with O(log n) measurements and never ending inside a
// grapheme cluster.
int FitCharCount(const QString& S, float Width, const TPrefixMeasure& Measure);
// The length of the first grapheme cluster of S (all of S below 2 units).
int FirstClusterLength(const QString& S);

// A forced break, a collapsible run, or a blank of a pre-wrap element.
bool IsSoftBreakSpace(const THtLineBlock& B);
// A blank text run at the end of its line, after which only invisible runs
// follow.
bool IsTrailingBlank(const THtLineBlock& B);
// A text run of the line from B on shows non-blank text.
bool LineHasMoreText(const THtLineBlock* B, int Line);
// A text run of the line from B on ends beyond W + 0.5.
bool RunsBeyond(const THtLineBlock* B, int Line, float W);
