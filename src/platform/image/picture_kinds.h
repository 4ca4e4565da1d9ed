#pragma once
// Pictures by kind number. The numbers are the file-type numbers that
// option files and callers of the image layer use; detection reads the first
// bytes only, loading and saving go through QImage (TIFF pages through
// libtiff, see tiff_pages.h).

#include "platform/core/errors.h"

#include <QByteArray>
#include <QImage>

class QIODevice;

DECLARE_EXCEPTION(EPictureError, Exception)

enum TPictureKind : int
{
    pkUnknown = 0,
    pkTIFF = 1,
    pkGIF = 2,
    pkJPEG = 3,
    pkPCX = 4,
    pkBMP = 5,
    pkICO = 6,
    pkCUR = 7,
    pkPNG = 8,
    pkWMF = 9,
    pkEMF = 10,
    pkTGA = 11,
    pkPXM = 12,
    pkJP2 = 13,
    pkJ2K = 14,
    pkAVI = 15,
    pkWBMP = 16,
    pkPS = 17,
    pkPDF = 18,
    pkDCX = 19,
    pkRAW = 20,
    pkBMPRAW = 21,
    pkWMV = 22,   // never detected, never a picture format
    pkMPEG = 23,  // never detected, never a picture format
    pkPSD = 24
};

// The kind of the bytes at the start of Data; pkUnknown when none fits.
TPictureKind DetectPictureKind(const QByteArray& Data);
// The same for a stream, read from its start; the position is restored.
TPictureKind DetectPictureKind(QIODevice& Stream);

// Largest picture loaded, in pixels; larger ones are refused.
inline constexpr qint64 MaxPicturePixels = qint64(100) * 1000 * 1000;
// Raises EPictureError when Size is larger than MaxPicturePixels.
void CheckPictureSize(const QSize& Size);

// Loads the first picture of Data; raises EPictureError when it cannot be
// read or is larger than MaxPicturePixels.
QImage LoadPicture(const QByteArray& Data);
// The picture's size without decoding it; invalid when unreadable.
QSize PictureSize(const QByteArray& Data);

// PNG bytes of Image at zlib compression level Level (0..9); raises
// EPictureError when it cannot be written.
QByteArray SavePicturePNG(const QImage& Image, int Level);
