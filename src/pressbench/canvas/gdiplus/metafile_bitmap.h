#pragma once
// Metafile bytes (EMF or WMF) rasterised into the QPainter back-end's
// bitmap, for the back-ends that draw metafiles as pixels. Pictures above
// MaxMetafilePixels are scaled down to fit rather than refused.

#include "pressbench/canvas/gdiplus/bitmap_gp.h"

#include <QByteArray>
#include <QtGlobal>

#include <memory>

constexpr qint64 MaxMetafilePixels = qint64(1) << 24;

// The picture at its own size (scaled down by sqrt(MaxMetafilePixels / (W x
// H)) when larger) drawn over Color (ARGB, used opaque: the bitmap's alpha
// is ignored). Null for fewer than 10 bytes, data that is no readable
// metafile, a picture without size, or any failure while drawing.
std::unique_ptr<THtBitmapGP> MetafileToBitmap(const QByteArray& Data, quint32 Color);
// MetafileToBitmap over white with every pixel's alpha 255.
std::unique_ptr<THtBitmapGP> MetafileToOpaqueBitmap(const QByteArray& Data);
