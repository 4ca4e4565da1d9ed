#pragma once
// Classic 0x00BBGGRR colours to Qt and back. System colours (negative
// values) are resolved before they reach these.

#include "platform/core/graphics_types.h"

#include <QColor>

inline QColor ToQColor(TColor Color)
{
    return QColor(GetRValue(Color), GetGValue(Color), GetBValue(Color));
}

inline TColor ToTColor(const QColor& Color)
{
    return RGBToColor(Color.red(), Color.green(), Color.blue());
}
