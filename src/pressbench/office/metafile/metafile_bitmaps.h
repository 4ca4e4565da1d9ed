#pragma once
// Device-independent bitmaps inside metafiles: the decoders and colour
// rules the bitmap records share.

#include <QByteArray>

class QIODevice;
class THtBitmapData;

// A 24-bit bitmap from the 4-bit BI_RGB DIB at the stream's position
// (restored on every path): Data when it holds all rows, else the rows
// after the colour table. False when the DIB is no such bitmap or its
// rows are missing. Flip turns bottom-up rows top-down.
bool Decode4BitDIB(QIODevice& Stream, const QByteArray& Data, bool Flip, THtBitmapData& Result);

// The colour a pattern-brush record (EMR_CREATEMONOBRUSH,
// EMR_CREATEDIBPATTERNBRUSHPT; Record starts at its type) stands for: the
// average of its bitmap's pixels, or opaque grey when the bitmap cannot be
// read.
quint32 DibAverageColor(const QByteArray& Record);

// Pure white (KeyWhite) or pure black pixels of a 24- or 32-bit bitmap
// become transparent (the bitmap becomes 32 bits); whether a pixel stays
// opaque. Other bitmaps count as opaque and stay as they are.
bool KeyOutColor(THtBitmapData& Bitmap, bool KeyWhite);
