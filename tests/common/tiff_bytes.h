#pragma once
// Multi-page TIFF files built for tests with libtiff.

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <tiffio.h>

// A TIFF of Pages pages, page i being i + 1 pixels wide, written with libtiff.
inline QByteArray MultiPageTiff(int Pages)
{
    const QTemporaryDir Folder;
    const QString Name = Folder.filePath(QStringLiteral("pages.tif"));
    TIFF* Tif = TIFFOpen(Name.toLocal8Bit().constData(), "w");
    for (int Page = 0; Page < Pages; ++Page) {
        const quint32 Width = quint32(Page + 1);
        TIFFSetField(Tif, TIFFTAG_IMAGEWIDTH, Width);
        TIFFSetField(Tif, TIFFTAG_IMAGELENGTH, 2u);
        TIFFSetField(Tif, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(Tif, TIFFTAG_SAMPLESPERPIXEL, 1);
        TIFFSetField(Tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
        TIFFSetField(Tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(Tif, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE);
        QByteArray Row(int(Width), char(0x80));
        for (quint32 Y = 0; Y < 2; ++Y)
            TIFFWriteScanline(Tif, Row.data(), Y, 0);
        TIFFWriteDirectory(Tif);
    }
    TIFFClose(Tif);
    QFile File(Name);
    File.open(QIODevice::ReadOnly);
    return File.readAll();
}
