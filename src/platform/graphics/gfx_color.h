#pragma once
// Colours and colour matrices of the drawing device layer. Colours are
// 0xAARRGGBB; a colour matrix is 5 x 5, row-major, applied to row vectors
// (R, G, B, A, 1) of components in 0..1, so row 3 column 3 is the alpha
// factor and row 4 holds the translations.

#include <QColor>
#include <QImage>
#include <QtGlobal>

#include <array>

using TGfxColorMatrix = std::array<float, 25>;

inline QColor GfxColor(quint32 ARGB)
{
    return QColor::fromRgba(ARGB);
}

// The identity matrix with its alpha factor replaced by Alpha.
TGfxColorMatrix GfxAlphaMatrix(float Alpha);

// A premultiplied 32-bit copy of Image with every pixel passed through M
// (on straight colours; results clamped to 0..1).
QImage GfxApplyColorMatrix(const QImage& Image, const TGfxColorMatrix& M);
