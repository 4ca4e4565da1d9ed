/*
 * Builds a matrix that scales alpha alone and runs the pixels of an image through a colour matrix,
 * one by one, on a converted copy.
 */
#include "platform/graphics/gfx_color.h"

#include <algorithm>

TGfxColorMatrix GfxAlphaMatrix(float Alpha)
{
    TGfxColorMatrix M{};
    for (int i = 0; i < 5; ++i)
        M[i * 5 + i] = 1.0f;
    M[3 * 5 + 3] = Alpha;
    return M;
}

QImage GfxApplyColorMatrix(const QImage& Image, const TGfxColorMatrix& M)
{
    // Premultiplied channels are already scaled by alpha, so the matrix needs straight ones;
    // scanLine detaches, leaving the caller's image unchanged.
    QImage Straight = Image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < Straight.height(); ++y) {
        auto* Line = reinterpret_cast<QRgb*>(Straight.scanLine(y));
        for (int x = 0; x < Straight.width(); ++x) {
            const QRgb P = Line[x];
            const float In[5] = {qRed(P) / 255.0f, qGreen(P) / 255.0f, qBlue(P) / 255.0f, qAlpha(P) / 255.0f, 1.0f};
            int Out[4];
            for (int c = 0; c < 4; ++c) {
                float v = 0;
                for (int r = 0; r < 5; ++r)
                    v += In[r] * M[r * 5 + c];
                // With an alpha factor of 0.5, alpha 200 gives 0.784 x 0.5 = 0.392, stored as 100.
                Out[c] = qRound(std::clamp(v, 0.0f, 1.0f) * 255.0f);
            }
            Line[x] = qRgba(Out[0], Out[1], Out[2], Out[3]);
        }
    }
    return Straight.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}
