/*
 * Rectangle tests, colour arithmetic and a one-dimensional Gaussian blur, written as free
 * functions that keep no state between calls. Platform colours pass through SysColorToRGB and then
 * SwapRedBlue to become ARGB, while lightening and darkening share one per-channel helper and the
 * rounding of MulDiv. For a blur, BuildGaussKernel has to fill a kernel first; BlurRowARGB then
 * applies its integer weights to one row in place, through a scratch buffer the caller supplies.
 */
#include "pressbench/dom/ht_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <limits>

// ---------------------------------------------------------------------------
// Rectangles

namespace {

// Two type parameters let one test serve TRect, TRectF and a mix of both. A zero-width rectangle
// strictly inside another still passes: 5..5 against 0..10 gives 5 < 10 and 0 < 5.
template <class A, class B>
bool Overlap(const A& X, const B& Y)
{
    return X.Left < Y.Right && Y.Left < X.Right && X.Top < Y.Bottom && Y.Top < X.Bottom;
}

}  // namespace

bool RectsOverlap(const TRect& A, const TRect& B)
{
    return Overlap(A, B);
}

bool RectsOverlapF(const TRectF& A, const TRectF& B)
{
    return Overlap(A, B);
}

bool RectFOverlapsRect(const TRectF& AF, const TRect& B)
{
    return Overlap(AF, B);
}

bool RectContainsRect(const TRect& A, const TRect& B)
{
    return A.Left >= B.Left && A.Top >= B.Top && A.Right <= B.Right && A.Bottom <= B.Bottom;
}

// Disjoint input is not normalised: 0..10 and 20..30 give Left 20 and Right 10, so test Left <
// Right and Top < Bottom before treating the result as an area.
TRect IntersectRects(const TRect& A, const TRect& B)
{
    return {std::max(A.Left, B.Left), std::max(A.Top, B.Top), std::min(A.Right, B.Right), std::min(A.Bottom, B.Bottom)};
}

TRectF IntersectRectsF(const TRectF& A, const TRectF& B)
{
    return {std::max(A.Left, B.Left), std::max(A.Top, B.Top), std::min(A.Right, B.Right), std::min(A.Bottom, B.Bottom)};
}

// Half-open bounds give a point on an edge shared by two neighbours to just one of them.
bool PtInRectF(const TRectF& R, int X, int Y)
{
    return R.Left <= float(X) && float(X) < R.Right && R.Top <= float(Y) && float(Y) < R.Bottom;
}

bool PtFInRectF(const TRectF& R, const TPointF& P)
{
    return R.Left <= P.X && P.X < R.Right && R.Top <= P.Y && P.Y < R.Bottom;
}

bool RectsEqual(const TRect& A, const TRect& B)
{
    return A == B;
}

// Each edge is rounded on its own, so the size can change: 0.5 .. 1.5 becomes 0 .. 2.
TRect RectFToRect(const TRectF& RF)
{
    const auto R = [](float V) { return int(std::nearbyint(V)); };
    return {R(RF.Left), R(RF.Top), R(RF.Right), R(RF.Bottom)};
}

TRectF RectToRectF(const TRect& R)
{
    return {float(R.Left), float(R.Top), float(R.Right), float(R.Bottom)};
}

// ---------------------------------------------------------------------------
// Colours

int MulDiv(int A, int B, int C)
{
    if (C == 0)
        return -1;
    const qint64 Product = qint64(A) * qint64(B);
    // Half the divisor is added to the magnitude and the sign restored afterwards, so both signs
    // round alike: -7 * 1 / 2 takes (7 + 1) / 2 = 4 and gives -4.
    const qint64 Half = std::llabs(qint64(C)) / 2;
    const bool Negative = (Product < 0) != (C < 0);
    const qint64 Q = (std::llabs(Product) + Half) / std::llabs(qint64(C));
    const qint64 Result = Negative ? -Q : Q;
    if (Result > std::numeric_limits<int>::max() || Result < std::numeric_limits<int>::min())
        return -1;
    return int(Result);
}

quint32 PackRGB(int R, int G, int B)
{
    return (quint32(R & 0xFF) << 16) | (quint32(G & 0xFF) << 8) | quint32(B & 0xFF);
}

namespace {

// Applies Channel to red, green and blue; alpha is kept.
template <class F>
quint32 MapChannels(quint32 ARGB, F Channel)
{
    quint32 Result = ARGB & 0xFF000000u;
    // The clamp comes before the shift, so a result outside 0 .. 255 cannot spill into a
    // neighbouring channel.
    for (const int Shift : {16, 8, 0})
        Result |= quint32(std::clamp(Channel(int((ARGB >> Shift) & 0xFF)), 0, 255)) << Shift;
    return Result;
}

int RoundByte(double V)
{
    return std::clamp(int(std::nearbyint(V)), 0, 255);
}

}  // namespace

// Moves each channel by Percent of its distance to 255: 100 at 20 percent gains 31 and becomes
// 131.
quint32 LightenColor(quint32 ARGB, int Percent)
{
    return MapChannels(ARGB, [Percent](int C) { return C + MulDiv(255 - C, Percent, 100); });
}

quint32 DarkenColor(quint32 ARGB, int Percent)
{
    return MapChannels(ARGB, [Percent](int C) { return C - MulDiv(C, Percent, 100); });
}

THSV ColorToHSV(quint32 ARGB)
{
    const double R = (ARGB >> 16) & 0xFF, G = (ARGB >> 8) & 0xFF, B = ARGB & 0xFF;
    const double Max = std::max({R, G, B});
    const double Min = std::min({R, G, B});
    const double D = Max - Min;
    THSV Result;
    Result.V = Max * 100 / 255;
    // Black has Max 0, which would otherwise be the divisor.
    Result.S = Max == 0 ? 0 : D / Max * 100;
    if (D == 0)
        Result.H = -60;  // grey
    else if (R == Max)
        Result.H = 60 * ((G - B) / D);
    else if (G == Max)
        Result.H = 60 * ((B - R) / D + 2);
    else
        Result.H = 60 * ((R - G) / D + 4);
    // With red largest, the hue is negative when blue exceeds green: 255, 0, 128 gives about -30,
    // stored as about 330.
    if (Result.H < 0)
        Result.H += 360;
    return Result;
}

quint32 HSVToColor(const THSV& HSV)
{
    const int V8 = RoundByte(HSV.V * 255 / 100);
    if (HSV.S == 0)
        return PackRGB(V8, V8, V8);
    // Works in sixths of a degree, so E / 360 is the 60-degree sector and EMod / 360 the position
    // within it. Hue 75 at full saturation and value gives E 450, sector 1 and EMod 90; Q is then
    // (100 - 25) * 2.55, rounded to 191, and the colour is 191, 255, 0.
    const int E = int(std::nearbyint(6 * HSV.H));
    const int EMod = E % 360;
    const double Scale = HSV.V * 2.55 / 100;
    const int P = RoundByte(HSV.V * 2.55 * (100 - HSV.S) / 100);
    const int Q = RoundByte((100 - EMod * HSV.S / 360) * Scale);
    const int T = RoundByte((100 - (360 - EMod) * HSV.S / 360) * Scale);
    switch (E / 360) {
    case 0: return PackRGB(V8, T, P);
    case 1: return PackRGB(Q, V8, P);
    case 2: return PackRGB(P, V8, T);
    case 3: return PackRGB(P, Q, V8);
    case 4: return PackRGB(T, P, V8);
    default: return PackRGB(V8, P, Q);
    }
}

quint32 ScaleColorAlpha(quint32 ARGB, double Factor)
{
    if (Factor == 1)
        return ARGB;
    const int Alpha = std::clamp(int(std::nearbyint(Factor * double(ARGB >> 24))), 0, 255);
    return (ARGB & 0x00FFFFFFu) | (quint32(Alpha) << 24);
}

TColor HtSysColor(int Index)
{
    // 0x00BBGGRR, COLOR_SCROLLBAR (0) to COLOR_MENUBAR (30).
    static constexpr TColor Table[] = {
        0xC8C8C8, 0x000000, 0xD1B499, 0xDBCDBF, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000, 0x000000, 0x000000, 0xB4B4B4,
        0xFCF7F4, 0xABABAB, 0xD77800, 0xFFFFFF, 0xF0F0F0, 0xA0A0A0, 0x6D6D6D, 0x000000, 0x000000, 0xFFFFFF, 0x696969,
        0xE3E3E3, 0x000000, 0xE1FFFF, 0x000000, 0xCC6600, 0xEAD1B9, 0xF2E4D7, 0xFF9933, 0xF0F0F0,
    };
    return Index >= 0 && Index < int(std::size(Table)) ? Table[Index] : 0;
}

TColor SysColorToRGB(TColor Color)
{
    return Color < 0 ? HtSysColor(Color & 0xFF) : Color;
}

quint32 SwapRedBlue(quint32 Color)
{
    return ((Color & 0xFF) << 16) | (Color & 0xFF00) | ((Color >> 16) & 0xFF);
}

// The system colour is resolved before the swap, because the swap drops the top byte that marks
// it. Index 13 yields 0xD77800, which becomes 0xFF0078D7.
quint32 ColorToARGB(TColor Color)
{
    return 0xFF000000u | SwapRedBlue(quint32(SysColorToRGB(Color)));
}

// ---------------------------------------------------------------------------
// Blur

void BuildGaussKernel(TGaussKernel& Kernel, double Delta, int Levels, double Sigma)
{
    // Written as a negated range so that a NaN, which fails both comparisons, is rejected too.
    if (!(Sigma > 0.1 && Sigma < 1000))
        throw EHtBlurError(QStringLiteral("Gaussian sigma %1 is outside 0.1 .. 1000").arg(Sigma));
    constexpr int N = 2 * GaussMaxRadius + 1;
    double W[N];
    double Sum = 0;
    for (int I = 0; I < N; ++I) {
        const double X = (I - GaussMaxRadius) / Sigma;
        W[I] = std::exp(-X * X / 2);
        Sum += W[I];
    }
    for (double& V : W)
        V /= Sum;
    // Cut the tails while what they hold stays below half a level.
    int Radius = GaussMaxRadius;
    // Pairs of weights are dropped from the outside in, and the pair that takes Cut past the limit
    // goes as well. With Delta 1, Levels 255 and Sigma 1 the limit is about 0.002: the pair at 4
    // leaves Cut near 0.0003, so the pair at 3 is also dropped and Radius ends at 2.
    double Cut = 0;
    while (Cut < Delta / (2.0 * Levels) && Radius > 1) {
        Cut += 2 * W[Radius + GaussMaxRadius];
        --Radius;
    }
    // Dividing by what is left makes the kept weights sum to one again, so the cut does not darken
    // the row.
    double Kept = 0;
    for (int K = -Radius; K <= Radius; ++K)
        Kept += W[K + GaussMaxRadius];
    Kernel.Radius = Radius;
    for (int I = 0; I < N; ++I) {
        const bool Inside = std::abs(I - GaussMaxRadius) <= Radius;
        Kernel.Weights[I] = Inside ? float(W[I] / Kept) : 0.0f;
        Kernel.IntWeights[I] = Inside ? int(std::nearbyint(W[I] * 16777215.0 / Kept)) : 0;
    }
}

bool RowHasVariation(const quint32* P, quint32 Value, int Count)
{
    return Count > 0 && std::any_of(P, P + Count, [Value](quint32 V) { return V != Value; });
}

// Both int pairs are passed end first, and swapping them would compile without complaint.
void BlurRowARGB(quint32* Data, int Last, const TGaussKernel& Kernel, int SkipTo, int SkipFrom, int RangeEnd,
                 int RangeStart, std::vector<quint32>& Temp)
{
    RangeStart = std::max(RangeStart, 0);
    RangeEnd = std::min(RangeEnd, Last);
    if (RangeStart > RangeEnd)
        return;
    if (Temp.size() < std::size_t(Last) + 1)
        Temp.resize(std::size_t(Last) + 1);
    const int Radius = Kernel.Radius;
    // Temp starts as a copy because skipped positions are never written below, yet the whole range
    // is copied back at the end. Results go to Temp so that later positions still read unblurred
    // neighbours from Data.
    std::copy(Data + RangeStart, Data + RangeEnd + 1, Temp.begin() + RangeStart);
    for (int Pos = RangeStart; Pos <= RangeEnd; ++Pos) {
        // Positions whose window crosses a range end are blurred even when the skip span covers
        // them: with range 0..9, Radius 2 and skip 0..9, only 2..7 are kept.
        const bool Interior = Pos - RangeStart >= Radius && RangeEnd - Pos >= Radius;
        if (SkipTo >= 0 && Interior && Pos >= SkipFrom && Pos <= SkipTo)
            continue;
        quint64 Acc[4] = {0, 0, 0, 0};
        for (int K = -Radius; K <= Radius; ++K) {
            const quint32 Pixel = Data[std::clamp(Pos + K, RangeStart, RangeEnd)];
            const quint64 W = quint64(Kernel.IntWeight(K));
            for (int C = 0; C < 4; ++C)
                Acc[C] += W * ((Pixel >> (8 * C)) & 0xFF);
        }
        quint32 Out = 0;
        for (int C = 0; C < 4; ++C)
            Out |= quint32(std::min<quint64>(Acc[C] >> 24, 255)) << (8 * C);
        Temp[std::size_t(Pos)] = Out;
    }
    std::copy(Temp.begin() + RangeStart, Temp.begin() + RangeEnd + 1, Data + RangeStart);
}
