#pragma once
// Geometry of the outer box shadow that THtCanvas::DrawShadow paints: the
// shadow rectangle and colour, the choice between one bitmap of the whole
// shadow and a cached square tile drawn as nine slices, and the slices.

#include "pressbench/canvas/canvas.h"

#include <QtGlobal>

#include <array>

// Limits that keep the shadow bitmaps bounded on hostile styles: the blur
// (extent 3 x blur), the offsets and the corner radius size the tile, and
// the single bitmap never exceeds MaxShadowBitmapArea pixels.
constexpr float MaxShadowBlur = 100;
constexpr float MaxShadowOffset = 1000;
constexpr float MaxShadowRadius = 500;
constexpr double MaxShadowBitmapArea = 8000000;
// Boxes below this area always take the single bitmap.
constexpr double MinSlicedShadowArea = 40000;

// The float rectangle (Left, Top, Left + Width, Top + Height).
TRectF BoundsRectF(float Left, float Top, float Width, float Height);

// Fills the shadow fields of Props; Spread becomes 0, BackgroundColor and
// HasBackground stay.
void MakeShadowProps(const TRectF& R, bool OneBorderRadius, quint32 Color, float MaxBorderRadius, float HOffset,
                     float VOffset, float Blur, quint8 Opacity, bool Inset, THtShadowProps& Props);

// Props with the blur in 0 .. MaxShadowBlur, the offsets within
// +-MaxShadowOffset and the radius in 0 .. MaxShadowRadius.
THtShadowProps LimitShadowProps(const THtShadowProps& Props);

struct THtShadowLayout
{
    bool Empty = true;    // nothing to draw
    bool Sliced = false;  // the cached tile, else one bitmap
    qint32 Extent = 0;    // the blur extent round(3 x Blur)
    TRectF S;             // the box moved by the offsets, grown by Extent
    quint32 Color = 0;    // the shadow colour with bit 24 cleared
    qint32 Width = 0;     // the single bitmap: round(W(S)) x round(H(S))
    qint32 Height = 0;
    qint32 TileSide = 0;  // the tile of the sliced method
    qint32 Corner = 0;    // the corner size in the tile
};

// The layout of the shadow of Props (already limited). Boxes with a
// non-finite or out-of-range coordinate are empty.
THtShadowLayout ShadowLayout(const THtShadowProps& Props);

// Whether a tile rendered for Cached serves Props: same colour, and radius,
// offsets and blur equal within single precision; the cut-out of the box
// depends on HasBackground, so it must agree too.
bool ShadowTileFits(const THtShadowProps& Cached, const THtShadowProps& Props);

struct THtShadowSlice
{
    TRectF Dest;  // where the slice is drawn
    TRect Src;    // the part of the tile
};

// The four corners and four stretched edges of the frame D: A is the corner
// size and DX, DY the offsets at the destination; S the tile side, K the
// corner size and OX, OY the offsets in the tile.
std::array<THtShadowSlice, 8> ShadowSlices(const TRect& D, qint32 A, qint32 DX, qint32 DY, qint32 S, qint32 K,
                                           qint32 OX, qint32 OY);

// Coordinates beyond this are not painted: float positions lose whole pixels
// there and the rounded sizes would not fit an integer.
constexpr double MaxShadowCoordinate = 16777216.0;
bool ShadowCoordinateInRange(double Value);
// Round to the nearest integer, halves to even; Value must be in range.
qint32 RoundShadowValue(double Value);
