#pragma once
// The built-in 560-byte sRGB ICC profile (version 2, matrix and tone curves)
// of PDF/A output intents, computed from the published sRGB primaries.

#include <QByteArray>

constexpr int SRgbIccProfileSize = 560;

const QByteArray& SRgbIccProfile();
