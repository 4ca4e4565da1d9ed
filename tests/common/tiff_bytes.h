#pragma once
// Multi-page TIFF files built for tests with libtiff.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QTemporaryDir>

#include <algorithm>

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

// One page of a TIFF written byte by byte, so a header can claim what
// libtiff would never write. Pages of up to 64 KiB of samples carry their
// grey pixels; larger claims carry 16 bytes.
struct TTiffPage
{
    quint32 Width = 1;
    quint32 Height = 1;
    quint16 Samples = 1;
    quint32 TileSide = 0;  // 0 for strips
};

struct TTiffLayout
{
    bool Motorola = false;
    bool Big = false;
    bool Loop = false;  // the last page links back to the first
};

inline QByteArray HandMadeTiff(const QList<TTiffPage>& Pages, TTiffLayout Layout = {})
{
    QByteArray Data;
    const int Link = Layout.Big ? 8 : 4;
    const auto Put = [&](quint64 Value, int Bytes, qsizetype At = -1) {
        QByteArray Field(Bytes, '\0');
        for (int I = 0; I < Bytes; ++I)
            Field[Layout.Motorola ? Bytes - 1 - I : I] = char(Value >> (8 * I));
        if (At < 0)
            Data += Field;
        else
            Data.replace(At, Bytes, Field);
    };
    Data += Layout.Motorola ? "MM" : "II";
    Put(Layout.Big ? 43 : 42, 2);
    if (Layout.Big) {
        Put(8, 2);
        Put(0, 2);
    }
    qsizetype PendingLink = Data.size();
    Put(0, Link);
    qsizetype First = 0;
    for (const TTiffPage& Page : Pages) {
        const quint64 Samples = quint64(Page.Width) * Page.Height * Page.Samples;
        const QByteArray Pixels(Samples <= 0x10000 ? qsizetype(Samples) : 16, char(0x80));
        const qsizetype PixelsAt = Data.size();
        Data += Pixels;
        if (Data.size() % 2)
            Data += '\0';
        // Tag and value; offsets (273 strips, 324 tiles) are always LONG.
        QList<std::pair<quint16, quint64>> Tags = {{256, Page.Width}, {257, Page.Height},  {258, 8}, {259, 1},
                                                   {262, 1},          {277, Page.Samples}, {284, 1}};
        if (Page.TileSide)
            Tags += {{322, Page.TileSide}, {323, Page.TileSide}, {324, PixelsAt}, {325, Pixels.size()}};
        else
            Tags += {{273, PixelsAt}, {278, Page.Height}, {279, Pixels.size()}};
        std::sort(Tags.begin(), Tags.end());
        Put(quint64(Data.size()), Link, PendingLink);
        if (First == 0)
            First = Data.size();
        Put(quint64(Tags.size()), Layout.Big ? 8 : 2);
        for (const auto& [Tag, Value] : Tags) {
            const bool Long = Value > 0xFFFF || Tag == 273 || Tag == 324;
            Put(Tag, 2);
            Put(Long ? 4 : 3, 2);
            Put(1, Link);
            const qsizetype At = Data.size();
            Data += QByteArray(Link, '\0');
            Put(Value, Long ? 4 : 2, At);
        }
        PendingLink = Data.size();
        Put(0, Link);
    }
    if (Layout.Loop)
        Put(quint64(First), Link, PendingLink);
    return Data;
}
