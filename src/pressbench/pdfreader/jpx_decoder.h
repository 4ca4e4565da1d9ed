#pragma once
// JPEG 2000 decoding (JPXDecode image data, a JP2 file or a bare codestream)
// into interleaved 8-bit samples. The size the data claims is checked
// against the reader's limits before any sample is decoded.

#include <QByteArray>

struct TJPXImage
{
    int Width = 0;
    int Height = 0;
    int Components = 0;
    // Row after row, Components bytes per pixel.
    QByteArray Samples;
};

// False for data that is not JPEG 2000 or does not decode; throws
// EHtOfficeFileCorrupted for an image beyond the reader's limits.
bool DecodeJPXImage(const QByteArray& Data, TJPXImage& Image);
