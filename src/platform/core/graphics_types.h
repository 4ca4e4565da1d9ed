#pragma once
// Plain geometry and colour records with the classic layout: a rectangle keeps
// its right and bottom edges (exclusive), a colour is 0x00BBGGRR.

#include <QtGlobal>

struct TPoint
{
    int X = 0;
    int Y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

struct TSize
{
    int cx = 0;
    int cy = 0;
    friend bool operator==(const TSize&, const TSize&) = default;
};

struct TRect
{
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    friend bool operator==(const TRect&, const TRect&) = default;
};

using TColor = qint32;  // 0x00BBGGRR; negative values are system colours

constexpr TColor RGBToColor(int R, int G, int B)
{
    return TColor((R & 0xFF) | ((G & 0xFF) << 8) | ((B & 0xFF) << 16));
}
constexpr int GetRValue(TColor C)
{
    return C & 0xFF;
}
constexpr int GetGValue(TColor C)
{
    return (C >> 8) & 0xFF;
}
constexpr int GetBValue(TColor C)
{
    return (C >> 16) & 0xFF;
}
