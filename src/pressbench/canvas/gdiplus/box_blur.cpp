#include "pressbench/canvas/gdiplus/box_blur.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Columns blurred side by side in the vertical pass, so that it walks the
// buffer row by row (one cache line of pixels per row).
constexpr int StripColumns = 16;

#if defined(__SSE2__)
// The four channel sums of one window in one register.
class TWindowSum
{
public:
    void Start(quint32 First, int Copies)
    {
        const __m128i V = Unpack(First);
        FSum = _mm_setzero_si128();
        for (int I = 0; I < Copies; ++I)
            FSum = _mm_add_epi32(FSum, V);
    }
    void Add(quint32 P) { FSum = _mm_add_epi32(FSum, Unpack(P)); }
    void Sub(quint32 P) { FSum = _mm_sub_epi32(FSum, Unpack(P)); }
    // round(sum * Q) per channel, ties to even (the default rounding mode),
    // saturated to bytes.
    quint32 Average(__m128 Q) const
    {
        __m128i I = _mm_cvtps_epi32(_mm_mul_ps(_mm_cvtepi32_ps(FSum), Q));
        I = _mm_packs_epi32(I, I);
        I = _mm_packus_epi16(I, I);
        return quint32(_mm_cvtsi128_si32(I));
    }
    using TFactor = __m128;
    static TFactor Factor(float Q) { return _mm_set1_ps(Q); }

private:
    static __m128i Unpack(quint32 P)
    {
        const __m128i Zero = _mm_setzero_si128();
        return _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(int(P)), Zero), Zero);
    }
    __m128i FSum;
};
#else
class TWindowSum
{
public:
    void Start(quint32 First, int Copies)
    {
        for (int C = 0; C < 4; ++C)
            FSum[C] = Copies * int((First >> (8 * C)) & 0xFF);
    }
    void Add(quint32 P)
    {
        for (int C = 0; C < 4; ++C)
            FSum[C] += int((P >> (8 * C)) & 0xFF);
    }
    void Sub(quint32 P)
    {
        for (int C = 0; C < 4; ++C)
            FSum[C] -= int((P >> (8 * C)) & 0xFF);
    }
    quint32 Average(float Q) const
    {
        quint32 Result = 0;
        for (int C = 0; C < 4; ++C)
            Result |= quint32(std::clamp(std::lrint(float(FSum[C]) * Q), 0L, 255L)) << (8 * C);
        return Result;
    }
    using TFactor = float;
    static TFactor Factor(float Q) { return Q; }

private:
    int FSum[4] = {};
};
#endif

// Blurs Count (at most Lanes) parallel runs of Len pixels in place: pixel p
// of run j is First[p * Step + j]. The runs are copied into Line first, so
// every output can be written at once; positions outside a run read its end
// pixels. One lane keeps its sum in a register.
template <int Lanes>
void BlurRuns(quint32* First, int Len, std::ptrdiff_t Step, int Count, int Radius, TWindowSum::TFactor Q,
              std::vector<quint32>& Line)
{
    for (int P = 0; P < Len; ++P)
        std::memcpy(&Line[std::size_t(P) * Count], First + P * Step, std::size_t(Count) * sizeof(quint32));
    TWindowSum Sums[Lanes];
    for (int J = 0; J < Count; ++J) {
        // The window before position 0: Radius + 1 copies of the first
        // pixel and the pixels 0 .. Radius - 1 (Radius < Len here).
        Sums[J].Start(Line[J], Radius + 1);
        for (int P = 0; P < Radius; ++P)
            Sums[J].Add(Line[std::size_t(P) * Count + J]);
    }
    for (int P = 0; P < Len; ++P) {
        const quint32* Enter = &Line[std::size_t(std::min(P + Radius, Len - 1)) * Count];
        const quint32* Leave = &Line[std::size_t(std::max(P - Radius - 1, 0)) * Count];
        quint32* Out = First + P * Step;
        for (int J = 0; J < Count; ++J) {
            Sums[J].Add(Enter[J]);
            Sums[J].Sub(Leave[J]);
            Out[J] = Sums[J].Average(Q);
        }
    }
}

}  // namespace

void BoxBlur32(void* Bits, qint32 Width, qint32 Height, qint32 Radius, const TRect& Rect, qint32 Stride)
{
    const int L = std::max(Rect.Left, 0);
    const int T = std::max(Rect.Top, 0);
    const int w = std::min(Rect.Right, Width) - L;
    const int h = std::min(Rect.Bottom, Height) - T;
    const int r = std::min({Radius, w / 2 - 1, h / 2 - 1});
    if (r <= 0 || Bits == nullptr)
        return;
    const std::ptrdiff_t Pitch = Stride / std::ptrdiff_t(sizeof(quint32));
    quint32* Origin = static_cast<quint32*>(Bits) + T * Pitch + L;
    const TWindowSum::TFactor Q = TWindowSum::Factor(1.0f / float(2 * r + 1));
    std::vector<quint32> Line(std::max(std::size_t(w), std::size_t(StripColumns) * std::size_t(h)));
    for (int Round = 0; Round < 2; ++Round) {
        for (int y = 0; y < h; ++y)
            BlurRuns<1>(Origin + y * Pitch, w, 1, 1, r, Q, Line);
        for (int x = 0; x < w; x += StripColumns)
            BlurRuns<StripColumns>(Origin + x, h, Pitch, std::min(StripColumns, w - x), r, Q, Line);
    }
}
