#pragma once
// Repeated gradient tiles: painted one brush each, through a cached pattern
// image of many tiles (rasterised here, encoded as PNG by the image
// converter), or as the tile's mean colour when there are too many.

#include "pressbench/dom/ht_geometry.h"

#include <QString>
#include <QtGlobal>

class TElement;
class THtDocument;
class THtImage;
struct THtGradStops;

// One tile of a positioned gradient; tile (i, j) starts at
// (OriginX + i * Width, OriginY + j * Height).
struct TGradientTile
{
    float Width = 0;
    float Height = 0;
    float OriginX = 0;
    float OriginY = 0;
    bool RepeatX = false;
    bool RepeatY = false;
};

// Cached patterns live in the document's image list under "htgradpat:" keys
// whose first number is the pattern's pixel count; together they may hold
// this many pixels.
constexpr qint64 GradientPatternPixelBudget = 12000000;

// The pixels of the patterns cached in the document (failed renderings,
// cached as nil, hold none).
qint64 CachedGradientPatternPixels(const THtDocument& Doc);

// The pixel size, repeat counts, groups and samples a pattern is drawn with.
struct TGradientPatternLayout
{
    int PixW = 0, PixH = 0;
    int RepX = 0, RepY = 0;
    qint64 GroupsX = 0, GroupsY = 0;
    int Samples = 1;
};

// Chooses the layout for Cols x Rows tiles of TileW x TileH pixels; False
// when no pattern within the limits can draw them.
bool GradientPatternLayout(float TileW, float TileH, qint64 Cols, qint64 Rows, TGradientPatternLayout& L);

// The cache key of a pattern.
QString GradientPatternKey(const TGradientTile& Tile, const THtGradStops& Stops, const TGradientPatternLayout& L);

// The pattern image of L.RepX x L.RepY tiles rendered at L.PixW x L.PixH
// pixels each, cached in the document; nil when it cannot be made, and
// nil with BudgetExceeded when the cache has no room for it.
THtImage* GradientPatternImage(TElement& Element, const TGradientTile& Tile, const THtGradStops& Stops,
                               const TGradientPatternLayout& L, bool& BudgetExceeded);

// Paints the tiles of Tile that meet R (Limit: the count above which the
// pattern painter is tried); RectClip clips to R even with rounded corners.
void PaintGradientTiles(TElement& Element, const TGradientTile& Tile, const TRectF& R, int Limit, bool RectClip);
// Paints the tile index ranges [FirstX, LastX] x [FirstY, LastY] through a
// cached pattern; False leaves them to the caller.
bool PaintGradientPattern(TElement& Element, const TGradientTile& Tile, const THtGradStops& Stops, qint64 FirstX,
                          qint64 LastX, qint64 FirstY, qint64 LastY);
