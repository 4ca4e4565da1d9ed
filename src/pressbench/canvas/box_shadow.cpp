/*
 * Works out the geometry of a box shadow and draws nothing itself. Properties are filled in,
 * limited in a copy and turned into a layout, which chooses between one bitmap for the whole
 * shadow and a square tile cut into slices. For the sliced case, one function tells whether a
 * cached tile still matches and another pairs tile areas with target areas. The functions share no
 * state, but the layout rounds blur, offsets and radius to integers without testing them, so
 * limiting has to come first.
 */
#include "pressbench/canvas/box_shadow.h"

#include "pressbench/canvas/canvas_scene.h"

#include <algorithm>
#include <cmath>

namespace {

float Limit(float Value, float Low, float High)
{
    // NaN and both infinities become 0 and not the nearest limit.
    return std::isfinite(Value) ? std::clamp(Value, Low, High) : 0.0f;
}

}  // namespace

bool ShadowCoordinateInRange(double Value)
{
    return std::isfinite(Value) && std::abs(Value) <= MaxShadowCoordinate;
}

qint32 RoundShadowValue(double Value)
{
    // Halves go to the even neighbour in the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
    // The value must fit qint32, as the cast does not check.
    return qint32(std::nearbyint(Value));
}

TRectF BoundsRectF(float Left, float Top, float Width, float Height)
{
    return TRectF{Left, Top, Left + Width, Top + Height};
}

void MakeShadowProps(const TRectF& R, bool OneBorderRadius, quint32 Color, float MaxBorderRadius, float HOffset,
                     float VOffset, float Blur, quint8 Opacity, bool Inset, THtShadowProps& Props)
{
    // Values are stored unchecked. HasBackground is not touched, so it keeps what the caller had
    // in Props.
    Props.R = R;
    Props.MaxBorderRadius = MaxBorderRadius;
    Props.OneBorderRadius = OneBorderRadius;
    Props.HOffset = HOffset;
    Props.VOffset = VOffset;
    Props.Blur = Blur;
    Props.Color = Color;
    Props.Opacity = Opacity;
    Props.Inset = Inset;
    Props.Spread = 0;
}

THtShadowProps LimitShadowProps(const THtShadowProps& Props)
{
    // The box R is copied without limits; ShadowLayout tests its coordinates.
    THtShadowProps Result = Props;
    Result.Blur = Limit(Props.Blur, 0, MaxShadowBlur);
    Result.HOffset = Limit(Props.HOffset, -MaxShadowOffset, MaxShadowOffset);
    Result.VOffset = Limit(Props.VOffset, -MaxShadowOffset, MaxShadowOffset);
    Result.MaxBorderRadius = Limit(Props.MaxBorderRadius, 0, MaxShadowRadius);
    return Result;
}

THtShadowLayout ShadowLayout(const THtShadowProps& Props)
{
    THtShadowLayout L;
    const TRectF& R = Props.R;
    if (!ShadowCoordinateInRange(R.Left) || !ShadowCoordinateInRange(R.Top) || !ShadowCoordinateInRange(R.Right)
        || !ShadowCoordinateInRange(R.Bottom))
        return L;
    // The blur reaches three times its value beyond the box. A 100 x 50 box at the origin with
    // blur 4 and offsets 5 and 3 has Extent 12 and S from (-7, -9) to (117, 65), so 124 x 74.
    L.Extent = RoundShadowValue(3.0 * Props.Blur);
    const float e = float(L.Extent);
    L.S = TRectF{R.Left + Props.HOffset - e, R.Top + Props.VOffset - e, R.Right + Props.HOffset + e,
                 R.Bottom + Props.VOffset + e};
    const double WR = double(R.Right) - R.Left;
    const double HR = double(R.Bottom) - R.Top;
    const double WS = double(L.S.Right) - L.S.Left;
    const double HS = double(L.S.Bottom) - L.S.Top;
    L.Width = RoundShadowValue(WS);
    L.Height = RoundShadowValue(HS);
    if (WR <= 0 || HR <= 0 || L.Width <= 0 || L.Height <= 0)
        return L;
    // Reached only when box and shadow both have a size; the earlier returns leave Empty at its
    // default.
    L.Empty = false;
    L.Color = Props.Color & ~0x01000000u;
    const qint32 MaxOffset = RoundShadowValue(std::max(std::abs(Props.HOffset), std::abs(Props.VOffset)));
    const qint32 Diameter = RoundShadowValue(2.0 * Props.MaxBorderRadius);
    // Smallest box side worth slicing. Blur 4, radius 8 and a largest offset of 5 give 24 + 16 + 5
    // + 5 = 50.
    const qint32 t = 2 * L.Extent + Diameter + MaxOffset + 5;
    // The single bitmap is bounded for every box, not only for the ones too
    // small to slice: a long thin box has a small area but a huge shadow.
    const bool Single = (WR * HR < MinSlicedShadowArea || WR < t || HR < t) && WS * HS <= MaxShadowBitmapArea;
    L.Sliced = !Single;
    L.TileSide = MaxOffset + Diameter + 4 * L.Extent + 5;
    // Leaves about 10 pixels between the corners for the edge strips: the same values give
    // TileSide 5 + 16 + 48 + 5 = 74 and Corner 32.
    L.Corner = RoundShadowValue((L.TileSide - 10) / 2.0);
    return L;
}

bool ShadowTileFits(const THtShadowProps& Cached, const THtShadowProps& Props)
{
    // The box is not compared because the tile side depends only on offsets, radius and blur, so a
    // moved or resized box can reuse the tile.
    return Cached.Color == Props.Color && HtSameSingle(Cached.MaxBorderRadius, Props.MaxBorderRadius)
           && HtSameSingle(Cached.HOffset, Props.HOffset) && HtSameSingle(Cached.VOffset, Props.VOffset)
           && HtSameSingle(Cached.Blur, Props.Blur) && Cached.HasBackground == Props.HasBackground;
}

std::array<THtShadowSlice, 8> ShadowSlices(const TRect& D, qint32 A, qint32 DX, qint32 DY, qint32 S, qint32 K,
                                           qint32 OX, qint32 OY)
{
    const float Left = float(D.Left);
    const float Top = float(D.Top);
    const float Right = float(D.Right);
    const float Bottom = float(D.Bottom);
    const float a = float(A);
    const float Width = Right - Left;
    const float Height = Bottom - Top;
    // Corners come first, then the top, bottom, left and right edges, each stretched from a strip
    // one pixel thick; the middle gets no slice. The offset moves the edge depths: with S = 74, K
    // = 32 and OY = 3 the top strip takes rows 0 to 29 and the bottom one 39 to 74. D must measure
    // at least 2 * A each way, or the edge lengths turn negative.
    return {{
        {BoundsRectF(Left, Top, a, a), TRect{0, 0, K, K}},
        {BoundsRectF(Right - a, Top, a, a), TRect{S - K, 0, S, K}},
        {BoundsRectF(Left, Bottom - a, a, a), TRect{0, S - K, K, S}},
        {BoundsRectF(Right - a, Bottom - a, a, a), TRect{S - K, S - K, S, S}},
        {BoundsRectF(Left + a, Top, Width - 2 * a, a - float(DY)), TRect{K, 0, K + 1, K - OY}},
        {BoundsRectF(Left + a, Bottom - a - float(DY), Width - 2 * a, a + float(DY)), TRect{K, S - K - OY, K + 1, S}},
        {BoundsRectF(Left, Top + a, a - float(DX), Height - 2 * a), TRect{0, K, K - OX, K + 1}},
        {BoundsRectF(Right - a - float(DX), Top + a, a + float(DX), Height - 2 * a), TRect{S - K - OX, K, S, K + 1}},
    }};
}
