#pragma once
// Repeated gradient tiles: painted one brush each, through a cached pattern
// image of many tiles (rasterised here, encoded as PNG by the image
// converter), or as the tile's mean colour when there are too many.

#include "pressbench/dom/ht_geometry.h"

#include <QHash>
#include <QString>
#include <QtGlobal>

#include <memory>

class TElement;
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

// The document's cached pattern images under their "htgradpat:" keys; a
// failed rendering is cached as nil.
class THtGradientPatterns
{
public:
    static constexpr qint64 PixelBudget = 12000000;

    // True when Key is cached; Image is then the cached image or nil.
    bool Find(const QString& Key, THtImage*& Image) const;
    // Pixels is the pattern's pixel count, counted while Image is not nil.
    THtImage* Add(const QString& Key, std::unique_ptr<THtImage> Image, qint64 Pixels);
    qint64 Pixels() const { return FPixels; }

private:
    struct TEntry
    {
        std::shared_ptr<THtImage> Image;
        qint64 Pixels = 0;
    };
    QHash<QString, TEntry> FEntries;
    qint64 FPixels = 0;
};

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
