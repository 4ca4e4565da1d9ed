#pragma once
// TIFF pictures decoded with libtiff into 32-bit pixels: any layout libtiff
// reads, CMYK (8 and 16 bits, with or without alpha) and 16-bit samples;
// pictures over 2^26 pixels are refused. Every picture that cannot be
// decoded is counted, process-wide.

#include "pressbench/canvas/bitmap_data.h"

#include <QByteArray>
#include <QtGlobal>

#include <memory>
#include <vector>

constexpr qint64 MaxTiffPixels = qint64(1) << 26;

// Blue, green, red, alpha pixels, premultiplied when asked; null (and
// AllOpaque False) for data that is not a TIFF of more than 15 bytes or
// cannot be decoded. Never raises.
std::unique_ptr<THtBitmapData> DecodeTiffGP(const QByteArray& Data, bool Premultiplied, bool& AllOpaque);

// Every picture (page) of a TIFF as 32-bit blue, green, red, alpha pixels,
// in file order, at most MaxPages of them; empty when the data is no TIFF or
// a page cannot be decoded. Never raises.
std::vector<std::unique_ptr<THtBitmapData>> DecodeTiffPages(const QByteArray& Data, int MaxPages);

// The number of TIFF pictures DecodeTiffGP failed to decode.
quint32 TiffDecodeFailures();
// Answers the count and sets it to 0, atomically.
quint32 ResetTiffDecodeFailures();
