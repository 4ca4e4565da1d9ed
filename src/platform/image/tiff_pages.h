#pragma once
// The pages of a multi-page picture (TIFF), each as its own image.

#include <QByteArray>
#include <QImage>
#include <QList>

// Most pages read from one file; further pages are ignored.
inline constexpr int MaxPicturePages = 1000;

// Number of pages of the picture in Data: 1 for a single-page picture,
// 0 when it cannot be read.
int PicturePageCount(const QByteArray& Data);
// Every page of the picture in Data, in order (at most MaxPicturePages);
// raises EPictureError when a page cannot be read or is too large.
QList<QImage> LoadPicturePages(const QByteArray& Data);
