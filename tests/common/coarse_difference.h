#pragma once
// Compares two renderings of one page coarsely: both cut to 8 x 8 pixel
// cells (averaged), so that anti-aliasing and font differences do not count.

#include <QImage>

#include <cstdlib>

// Share of cells whose colours differ by more than a quarter in some channel.
inline double CoarseDifference(const QImage& A, const QImage& B)
{
    const QSize Cells(A.width() / 8, A.height() / 8);
    const QImage a = A.scaled(Cells, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage b = B.scaled(Cells, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    int Differ = 0;
    for (int y = 0; y < Cells.height(); ++y)
        for (int x = 0; x < Cells.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) > 64 || std::abs(qGreen(p) - qGreen(q)) > 64
                || std::abs(qBlue(p) - qBlue(q)) > 64)
                ++Differ;
        }
    return double(Differ) / (Cells.width() * Cells.height());
}
