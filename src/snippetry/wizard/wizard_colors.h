#pragma once
// Colours of the wizard's own drawing: classic 0xBBGGRR values to Qt and
// back.

#include "platform/graphics_types.h"

#include <QColor>

inline QColor ToQColor(TColor Color)
{
    return QColor(GetRValue(Color), GetGValue(Color), GetBValue(Color));
}

inline TColor ToTColor(const QColor& Color)
{
    return RGBToColor(Color.red(), Color.green(), Color.blue());
}
