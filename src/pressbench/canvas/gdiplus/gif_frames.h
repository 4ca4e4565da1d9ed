#pragma once
// The frames of a GIF stream as its blocks list them, without decoding any
// pixels: one delay per image (hundredths of a second, from the graphic
// control extension before it; 0 when it has none).

#include <QByteArray>
#include <QtGlobal>

#include <vector>

// The delays of the complete images of Data in stream order; stops at the
// trailer or at the first malformed or truncated block. Empty for data that
// is not a GIF.
std::vector<qint32> GifFrameDelays(const QByteArray& Data);
