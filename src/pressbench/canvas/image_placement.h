#pragma once
// Where images go: the view box and preserveAspectRatio of an SVG root
// (packed into THtImage::AspectRatio), fitting a view box into a target
// rectangle, the tile grid of a tiled image and the placement of a CSS
// background layer. The canvas's DrawImage, DrawImageTiled and FillImage
// draw what these compute.

#include "pressbench/dom/ht_geometry.h"

#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <functional>

class TElementBackground;

// The packed aspect ratio of the first svg root tag in the first 16384
// characters of Text; 0 without a usable view box.
quint32 ReadSvgAspectRatio(QStringView Text);
// The value of the attribute Name (lower case) in the tag text Tag: the
// name preceded by a character <= U+0020, then "=" and a quoted value;
// empty without a quote or when absent.
QString ReadTagAttribute(QStringView Tag, QStringView Name);

// Scales and offsets that fit an image of W x H into RW x RH.
struct THtViewBoxFit
{
    float sx = 1;
    float sy = 1;
    float ox = 0;
    float oy = 0;
};
// False (and the identity fit) without a view box, with a size <= 0 or
// when the target already has the image's proportions.
bool FitViewBox(quint32 AspectRatio, float W, float H, float RW, float RH, THtViewBoxFit& Fit);

// The tiles of DrawImageTiled: tile (i, j) has its top-left corner at
// (R.Left + j * TileWidth - OriginX, R.Top + i * TileHeight - OriginY).
struct THtTileGrid
{
    qint64 Columns = 0;
    qint64 Rows = 0;
    float OriginX = 0;  // the origin reduced into the tile, >= 0
    float OriginY = 0;
};
// No tiles (Rows 0) for tile sizes <= 0 or for more than MaxImageTiles.
THtTileGrid ImageTileGrid(const TRectF& R, float TileWidth, float TileHeight, const TPointF& Origin, bool RepeatX,
                          bool RepeatY);
// Keeps a tiny tile size on a large area from drawing without end.
constexpr qint64 MaxImageTiles = 1 << 20;

// How a background layer is drawn.
enum THtBackgroundDraw : quint8
{
    hbdNone,    // an image smaller than 1 x 1
    hbdSized,   // cover or contain: once at (Area.Left, Area.Top), no origin deltas
    hbdSingle,  // no-repeat: once at (Area.Left, Area.Top) moved by the origin deltas
    hbdTiled    // tiled over Area from the tiling origin
};

// One background layer placed in its box.
struct THtBackgroundPlacement
{
    THtBackgroundDraw Draw = hbdNone;
    TRectF Area;      // the box; left and top moved by the position on an axis that does not repeat
    float Width = 0;  // the image (tile) size
    float Height = 0;
    float OriginX = 0;  // tiling origin of a repeating axis
    float OriginY = 0;
    bool RepeatX = false;
    bool RepeatY = false;
};
// Sizes and positions the image of ImageWidth x ImageHeight in R after the
// size, repeat and position of Background (measures read zoomed).
THtBackgroundPlacement PlaceBackground(const TRectF& R, qint32 ImageWidth, qint32 ImageHeight,
                                       const TElementBackground& Background);
// Calls Draw with each tile rectangle of ImageTileGrid, row by row.
void ForEachImageTile(const TRectF& R, float TileWidth, float TileHeight, const TPointF& Origin, bool RepeatX,
                      bool RepeatY, const std::function<void(const TRectF&)>& Draw);
// Draws one layer placed by PlaceBackground: the rectangle of a single
// image, or the tiles of a tiled one, given to DrawOnce or DrawTiled with
// the layer's origin deltas (FillImage's arguments) applied.
void DrawBackgroundLayer(const THtBackgroundPlacement& P, float OriginDeltaX, float OriginDeltaY,
                         const std::function<void(const TRectF&)>& DrawOnce,
                         const std::function<void(const TPointF& Origin)>& DrawTiled);
