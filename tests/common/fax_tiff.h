/*
 * Encodes a bitmap given as a pixel callback into a TIFF file, then reopens that file and returns
 * the compressed bytes of its only strip without decoding them.
 */
#pragma once
// One-strip bilevel TIFF files written with libtiff's CCITT encoders, for
// the fax decoder's tests and bench.

#include <QByteArray>
#include <QString>

#include <tiffio.h>

#include <functional>

// Writes Path (1 black, min-is-white) and answers its raw strip bytes.
inline QByteArray WriteFaxTiff(const QString& Path, int Width, int Height, const std::function<bool(int, int)>& Black,
                               int Compression, int Group3Options = 0)
{
    const QByteArray Name = Path.toLocal8Bit();
    TIFF* Out = TIFFOpen(Name.constData(), "w");
    // Failing to open or read the file gives an empty array, which callers must check for.
    if (!Out)
        return QByteArray();
    TIFFSetField(Out, TIFFTAG_IMAGEWIDTH, quint32(Width));
    TIFFSetField(Out, TIFFTAG_IMAGELENGTH, quint32(Height));
    TIFFSetField(Out, TIFFTAG_BITSPERSAMPLE, 1);
    TIFFSetField(Out, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(Out, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
    // All rows in one strip, so strip 0 holds the whole image.
    TIFFSetField(Out, TIFFTAG_ROWSPERSTRIP, quint32(Height));
    TIFFSetField(Out, TIFFTAG_COMPRESSION, Compression);
    TIFFSetField(Out, TIFFTAG_FILLORDER, FILLORDER_MSB2LSB);
    if (Compression == COMPRESSION_CCITTFAX3)
        TIFFSetField(Out, TIFFTAG_GROUP3OPTIONS, quint32(Group3Options));
    QByteArray Row((Width + 7) / 8, 0);
    for (int Y = 0; Y < Height; ++Y) {
        Row.fill(0);
        // The leftmost pixel is the highest bit: X = 10 sets 0x20 in byte 1.
        for (int X = 0; X < Width; ++X)
            if (Black(X, Y))
                Row[X / 8] = char(quint8(Row[X / 8]) | (0x80 >> (X % 8)));
        TIFFWriteScanline(Out, Row.data(), quint32(Y), 0);
    }
    // Closing flushes the strip, so it must come before the reopening.
    TIFFClose(Out);
    TIFF* In = TIFFOpen(Name.constData(), "r");
    if (!In)
        return QByteArray();
    QByteArray Raw(qsizetype(TIFFRawStripSize(In, 0)), Qt::Uninitialized);
    // A failed read returns -1, clamped here to an empty result.
    Raw.resize(qsizetype(std::max<tmsize_t>(0, TIFFReadRawStrip(In, 0, Raw.data(), Raw.size()))));
    TIFFClose(In);
    return Raw;
}
