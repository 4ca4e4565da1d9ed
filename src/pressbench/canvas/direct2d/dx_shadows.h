#pragma once
// The box-shadow tiles of the Direct2D back-end: the last corner tile and
// edge strips of a large shadow, or the whole bitmap of a small one, with
// the key they were made for.

#include "platform/direct2d/d2d_bitmap.h"
#include "platform/direct2d/d2d_brushes.h"

#include <QImage>
#include <QtGlobal>

#include <optional>

struct TDXBlurCache
{
    std::optional<TD2DBrush> BR;  // edge profile as a row (left and right edges)
    std::optional<TD2DBrush> BT;  // the same profile as a column (top and bottom edges)
    TD2DBitmapRef BA;             // corner tile, or the whole small shadow
    qint32 MaxBorderRadius = -1;
    float Radius = 0;
    quint32 Color = 0;
    bool Small = false;
    float W = 0;
    float H = 0;
    float HOffset = 0;  // the tile grows with the offset, so it is part of the key
    float VOffset = 0;

    // True when the bitmaps of that kind exist and were made for the key;
    // otherwise the key is stored for the bitmaps about to be made.
    bool Same(qint32 AMaxBorderRadius, quint32 AColor, float AH, float AW, bool ASmall, float ARadius, float AHOffset,
              float AVOffset);
};

// Clears (to 0) the pixels of the rounded rectangle Rect (pixels, right and
// bottom exclusive, clipped to the image) of a 32-bit image.
void ClearRoundRectPixels(QImage& Bitmap, const QRect& Rect, float Radius);
