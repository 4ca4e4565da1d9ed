/*
 * Converts colours, rectangles, weights and stretches by plain arithmetic and ordered lookups,
 * with no state.
 */
#include "pressbench/canvas/direct2d/font_units_dx.h"

#include <initializer_list>

namespace {

struct TWeightBit
{
    THtFontStyle Style;
    qint32 Weight;
};

// The list's order decides when several bits are set, and 400 stands for none.
qint32 FirstWeight(THtFontStyles Style, std::initializer_list<TWeightBit> Order)
{
    for (const TWeightBit& W : Order)
        if (Style.Contains(W.Style))
            return W.Weight;
    return 400;
}

float Channel(quint32 Color, int Shift)
{
    return float((Color >> Shift) & 0xFF) / 255.0f;
}

}  // namespace

TD2DColorF ColorToD2DColor(quint32 Color)
{
    // Alpha is the top byte but comes last in the result: 0x80FF0000 gives R 1, G 0, B 0, A
    // 128/255, about 0.5.
    return {Channel(Color, 16), Channel(Color, 8), Channel(Color, 0), Channel(Color, 24)};
}

TRectF RectToD2DRect(const TRect& R)
{
    return {float(R.Left), float(R.Top), float(R.Right), float(R.Bottom)};
}

qint32 DXFormatWeight(THtFontStyles Style, bool HeavyName)
{
    if (Style.Contains(hfsBold) && !HeavyName)
        return 700;
    return FirstWeight(Style, {{hfsThin, 100},
                               {hfsUltraLight, 200},
                               {hfsLight, 300},
                               {hfsMedium, 500},
                               {hfsSemibold, 600},
                               {hfsExtrabold, 800},
                               {hfsBlack, 900}});
}

qint32 DXRangeWeight(THtFontStyles Style)
{
    // Bold comes after semibold here, so both together give 600, where DXFormatWeight without a
    // heavy name gives 700.
    return FirstWeight(Style, {{hfsThin, 100},
                               {hfsMedium, 500},
                               {hfsSemibold, 600},
                               {hfsExtrabold, 800},
                               {hfsBlack, 900},
                               {hfsBold, 700},
                               {hfsLight, 300},
                               {hfsUltraLight, 200}});
}

qint32 DXFontStretch(THtFontStretch Stretch)
{
    const int N = int(Stretch);
    // Values outside the nine widths, such as fsUndefined, become 5.
    return N >= int(fsUltraCondensed) && N <= int(fsUltraExpanded) ? N : 5;
}
