/*
 * Works out how far letter and per-character spacing push a glyph run, and widens the run's
 * advances.
 */
#include "pressbench/canvas/direct2d/glyph_spacing_dx.h"

#include "pressbench/canvas/canvas_scene.h"

#include <algorithm>

float ApplyRunSpacing(quint32 TextPos, float LetterSpacing, std::span<const float> Spacing,
                      std::span<const quint16> ClusterMap, std::span<float> Advances)
{
    const bool NoLetterSpacing = HtSameSingle(LetterSpacing, 0.0f);
    if ((NoLetterSpacing && Spacing.empty()) || Advances.empty())
        return 0;
    // Signed, because n - 1 is -1 without entries and both loops must then not run.
    const qsizetype n = qsizetype(Spacing.size());
    const qsizetype p = qsizetype(TextPos);
    float Shift = float(double(p) * double(LetterSpacing));
    const qsizetype m = std::min(p, n - 1);
    // With TextPos 2, letter spacing 1 and entries 0, 0.5, 0.25 the shift is 2 + 0.5 + 0.25 =
    // 2.75.
    for (qsizetype k = 1; k <= m; ++k)
        Shift += Spacing[size_t(k)];
    for (qsizetype c = 0; c < qsizetype(ClusterMap.size()) && p + c < n - 1; ++c) {
        // Characters sharing a glyph, as in a ligature, add their extras to its one advance.
        const size_t Glyph = ClusterMap[size_t(c)];
        if (Glyph < Advances.size())
            Advances[Glyph] += Spacing[size_t(p + c + 1)];
    }
    if (!NoLetterSpacing)
        for (float& A : Advances)
            A += LetterSpacing;
    return Shift;
}
