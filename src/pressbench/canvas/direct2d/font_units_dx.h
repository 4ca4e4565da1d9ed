#pragma once
// Unit conversions of the DirectWrite text code: colours and rectangles in
// the float form the device layer takes, and the weight and stretch numbers
// of font styles.

#include "pressbench/dom/ht_geometry.h"
#include "pressbench/dom/ht_text.h"

#include <QtGlobal>

struct TD2DColorF
{
    float R = 0;
    float G = 0;
    float B = 0;
    float A = 0;

    friend bool operator==(const TD2DColorF&, const TD2DColorF&) = default;
};

// Each byte of the ARGB colour divided by 255.
TD2DColorF ColorToD2DColor(quint32 Color);
TRectF RectToD2DRect(const TRect& R);

// The weight of a font's text format: bold wins unless the family name
// itself is heavy; otherwise the first weight bit from thin upwards, else
// 400.
qint32 DXFormatWeight(THtFontStyles Style, bool HeavyName);
// The weight a text object range gets from its style bits: the first of
// thin, medium, semibold, extrabold, black, bold, light, ultralight; 400
// when none is set.
qint32 DXRangeWeight(THtFontStyles Style);
// The stretch number 1 (ultra-condensed) to 9 (ultra-expanded); 5 for
// fsUndefined and fsStretchNormal.
qint32 DXFontStretch(THtFontStretch Stretch);
