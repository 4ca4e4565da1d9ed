#pragma once
// Pattern geometry: the href chain of a pattern and the member holding its
// content, the tile layout that covers a shape (units, viewBox, transform,
// tile ranges), the cost of one tile's content, the opacity handed down
// into it, and the layout of patterns whose content is a single image.
// Every layout refuses what it cannot do safely (absurd sizes, too many
// tiles, transforms without inverse) by answering False.

#include "pressbench/canvas/matrix.h"
#include "pressbench/dom/ht_geometry.h"

#include <QString>
#include <QStringView>

#include <vector>

class TElement;
class TFlow;
class THtNode;

// Tile (column 0, row 0) in the shape's user space and the inclusive tile
// ranges; tile (c, r) lies at (c x TileWidth + Tile.Left, r x TileHeight +
// Tile.Top). With a viewBox the content is placed by Offset, Scale and the
// viewBox origin; with ContentBBox it is scaled by the shape box.
struct TSvgPatternTiles
{
    TRectF Tile;
    float TileWidth = 0;
    float TileHeight = 0;
    qint32 FirstColumn = 0;
    qint32 LastColumn = 0;
    qint32 FirstRow = 0;
    qint32 LastRow = 0;
    bool ContentBBox = false;
    bool HasViewBox = false;
    float ViewBoxX = 0;
    float ViewBoxY = 0;
    float ScaleX = 1;
    float ScaleY = 1;
    float OffsetX = 0;
    float OffsetY = 0;
};

// The first tile of an image pattern, the image's viewport in it and where
// its pixels go.
struct TSvgImagePatternLayout
{
    TRectF Tile;
    TRectF ImageClip;
    TRectF ImageDest;
    qint32 FirstColumn = 0;
    qint32 LastColumn = 0;
    qint32 FirstRow = 0;
    qint32 LastRow = 0;
};

// A content element and its CalculatedOpacity before the hand-down.
struct TSvgPatternOp
{
    TElement* Element = nullptr;
    float Opacity = 0;
};
using TSvgPatternOps = std::vector<TSvgPatternOp>;

// The pattern first, then the patterns it names through href; each once.
using TSvgPatternChain = std::vector<THtNode*>;

constexpr int SvgMaxPatternChain = 32;
// Tile content cost and hand-down stop here.
constexpr int SvgPatternCostCap = 20000;
constexpr int SvgPatternMaxNesting = 12;

TSvgPatternChain ResolveSvgPatternChain(TElement* Painted, THtNode* Pattern);
// The first chain member with element content, or nil.
THtNode* SvgPatternContentHolder(const TSvgPatternChain& Chain);
// The cost of painting one tile of Node's content; counting stops soon
// after SvgPatternCostCap.
int SvgPatternContentCost(THtNode* Node, int Depth = 0);
// Sets the CalculatedOpacity of Node's content to Factor times its own
// opacity (recursively), recording every value overwritten in Ops.
void HandDownPatternOpacity(THtNode* Node, TSvgPatternOps& Ops, int Depth, float Factor);
// Prepares every svg root above Node that has not prepared its content,
// outermost first.
void PrepareSvgRootsUpward(THtNode* Node, TFlow* Flow);
bool LayoutSvgPatternTiles(const TSvgPatternChain& Chain, const TRectF& Box, int Cost, bool HasTransform,
                           const THtMatrixData& M, TSvgPatternTiles& Tiles);
// The image element that the pattern's use child names under Containing;
// Use receives that use element.
THtNode* FindSvgPatternImage(THtNode* Pattern, THtNode* Containing, THtNode*& Use);
// False with NothingToDraw: draw nothing; False without it: draw the image
// once over the box.
bool LayoutSvgImagePattern(THtNode* Pattern, THtNode* Image, THtNode* Use, int PxW, int PxH, const TRectF& Box,
                           bool& NothingToDraw, TSvgImagePatternLayout& Layout);
// 0 a positive axis-aligned scale and translation, 1 a zero scale, 2 any
// other transform or unreadable text.
int ParseAxisAlignedTransform(QStringView Text, float& ScaleX, float& ScaleY, float& TranslateX, float& TranslateY);
// QM_NO_SVGPATTERNIMG is "1" (read once per process).
bool SvgPatternImageDisabled();
