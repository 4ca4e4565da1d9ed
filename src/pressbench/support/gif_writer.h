#pragma once
// Images saved as GIF (Qt has no GIF writer): reduced to at most 256
// colours by Qt and written with giflib.

#include <QImage>
#include <QString>

bool SaveGifImage(const QImage& Image, const QString& FileName);
