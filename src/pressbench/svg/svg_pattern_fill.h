#pragma once
// Painting pattern fills: image brushes tiled over a shape, and pattern
// content drawn once per tile. Nesting, recursion and tile work are bounded
// per thread (several documents paint on several threads at once) and per
// root through the shared pattern budget.

#include <array>

class TFlow;
class THtBrush;
class THtCanvas;
class THtDocument;
class THtImage;
class THtNode;
class THtPath;
class TSVGBaseElement;
struct THtDrawInfo;

constexpr int SvgMaxPatternDepth = 3;
// Tile work one thread may spend while one svg root is drawn.
constexpr double SvgPatternThreadBudget = 1000000;

// Pattern fills in progress on this thread, and their patterns.
extern thread_local int SvgPatternDepth;
extern thread_local std::array<THtNode*, SvgMaxPatternDepth> SvgPatternStack;
// Tile work charged on this thread while the current svg root is drawn.
extern thread_local int SvgPatternWork;

// The image can be drawn now: decoded, or drawn by reference by the
// document's canvas class.
bool SvgImageDrawable(const THtImage& Image, const THtDocument* Doc);
// Fills E with an image brush inside ClipPath (E's box without one); False
// when Brush is no image brush and the caller fills as usual.
bool FillWithImageBrush(TSVGBaseElement* E, THtCanvas& Canvas, THtBrush& Brush, THtPath* ClipPath);
// Tiles the image of E's image pattern; False when the caller should draw
// the image once over E's box.
bool PaintSvgImagePattern(TSVGBaseElement* E, THtCanvas& Canvas, THtImage& Image);
// Paints the content of the pattern E's fill names, tile by tile, inside
// ClipPath (E's box without one), on the document's surface.
bool PaintSvgPattern(TSVGBaseElement* E, TFlow* Flow, const THtDrawInfo& DI, THtPath* ClipPath);
