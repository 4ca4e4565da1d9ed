#pragma once
// Colours the canvas tests paint and look for, as ARGB values.

#include <QtGlobal>

inline constexpr quint32 Red = 0xFFFF0000;
inline constexpr quint32 Blue = 0xFF0000FF;
