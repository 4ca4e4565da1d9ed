#pragma once
// PNG files built chunk by chunk: pictures of each colour type, depth and
// interlace, and damaged ones whose chunk claims more bytes than the file
// holds. Pixels are a fixed pseudo-random pattern, valid for every type.

#include <QByteArray>
#include <QList>
#include <QtEndian>

#include <zlib.h>

namespace png_chunks {

inline QByteArray BigEndian(quint32 Value)
{
    QByteArray Bytes(4, '\0');
    qToBigEndian(Value, Bytes.data());
    return Bytes;
}

// A chunk whose length field says ClaimedLength; the CRC covers Body.
inline QByteArray Chunk(const QByteArray& Type, const QByteArray& Body, quint32 ClaimedLength)
{
    const QByteArray Covered = Type + Body;
    const auto Crc = quint32(crc32(0, reinterpret_cast<const Bytef*>(Covered.constData()), uInt(Covered.size())));
    return BigEndian(ClaimedLength) + Covered + BigEndian(Crc);
}

inline QByteArray Chunk(const QByteArray& Type, const QByteArray& Body)
{
    return Chunk(Type, Body, quint32(Body.size()));
}

inline QByteArray Deflated(const QByteArray& Data)
{
    uLongf Size = compressBound(uLong(Data.size()));
    QByteArray Out(qsizetype(Size), '\0');
    compress2(reinterpret_cast<Bytef*>(Out.data()), &Size, reinterpret_cast<const Bytef*>(Data.constData()),
              uLong(Data.size()), 9);
    Out.resize(qsizetype(Size));
    return Out;
}

struct TShape
{
    quint32 Width = 5;
    quint32 Height = 3;
    quint8 BitDepth = 8;
    quint8 ColorType = 2;  // 0 grey, 2 RGB, 3 palette, 4 grey and alpha, 6 RGBA
    bool Interlaced = false;
};

inline int Channels(quint8 ColorType)
{
    switch (ColorType) {
    case 2: return 3;
    case 4: return 2;
    case 6: return 4;
    default: return 1;
    }
}

// The filtered scanlines of every pass (one for plain pictures, seven for
// interlaced ones), each row with filter byte 0.
inline QByteArray Scanlines(const TShape& Shape)
{
    struct TPass
    {
        quint32 X0, Y0, DX, DY;
    };
    static constexpr TPass Plain[] = {{0, 0, 1, 1}};
    static constexpr TPass Adam7[] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                      {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    QByteArray Rows;
    quint32 Seed = 7;
    auto Passes = Shape.Interlaced ? QList<TPass>(std::begin(Adam7), std::end(Adam7))
                                   : QList<TPass>(std::begin(Plain), std::end(Plain));
    for (const TPass& P : Passes) {
        const quint32 W = Shape.Width > P.X0 ? (Shape.Width - P.X0 + P.DX - 1) / P.DX : 0;
        const quint32 H = Shape.Height > P.Y0 ? (Shape.Height - P.Y0 + P.DY - 1) / P.DY : 0;
        if (W == 0 || H == 0)
            continue;
        const quint32 RowBytes = (W * Channels(Shape.ColorType) * Shape.BitDepth + 7) / 8;
        for (quint32 y = 0; y < H; ++y) {
            Rows.append('\0');
            for (quint32 x = 0; x < RowBytes; ++x) {
                Seed = Seed * 1103515245u + 12345u;
                Rows.append(char(Seed >> 16));
            }
        }
    }
    return Rows;
}

inline QByteArray Signature()
{
    return QByteArray("\x89PNG\r\n\x1A\n", 8);
}

inline QByteArray Header(const TShape& Shape)
{
    QByteArray Body = BigEndian(Shape.Width) + BigEndian(Shape.Height);
    Body.append(char(Shape.BitDepth)).append(char(Shape.ColorType)).append('\0').append('\0');
    Body.append(char(Shape.Interlaced ? 1 : 0));
    return Chunk("IHDR", Body);
}

// A full palette (and its transparency) for palette pictures.
inline QByteArray PaletteChunks(const TShape& Shape)
{
    if (Shape.ColorType != 3)
        return {};
    QByteArray Colours;
    QByteArray Alphas;
    const int Entries = Shape.BitDepth < 8 ? 1 << Shape.BitDepth : 256;
    for (int i = 0; i < Entries; ++i) {
        Colours.append(char(i)).append(char(255 - i)).append(char(i * 7));
        Alphas.append(char(i * 3));
    }
    return Chunk("PLTE", Colours) + Chunk("tRNS", Alphas);
}

// The three text chunks a picture may carry, with real contents.
inline QByteArray TextChunks()
{
    return Chunk("tEXt", QByteArray("Title\0A picture", 15))
           + Chunk("zTXt", QByteArray("Comment\0\0", 9) + Deflated("made by a test"))
           + Chunk("iTXt", QByteArray("Author\0\0\0en\0Autor\0", 19) + "somebody");
}

// A picture that ends inside a chunk of Type whose length field claims
// Claimed bytes, placed after the header or after the image data. Cut
// before that chunk it is Start(Shape), or Picture(Shape) when it came
// after the image data.
inline QByteArray Start(const TShape& Shape)
{
    return Signature() + Header(Shape) + PaletteChunks(Shape);
}

inline QByteArray DamagedPicture(const TShape& Shape, const QByteArray& Type, quint32 Claimed, bool AfterImageData)
{
    QByteArray Data = Start(Shape);
    if (AfterImageData)
        Data += Chunk("IDAT", Deflated(Scanlines(Shape)));
    return Data + BigEndian(Claimed) + Type + QByteArray("Comment\0", 8) + QByteArray(150, 'x');
}

// A whole picture with Before placed after the header and After after the
// image data.
inline QByteArray Picture(const TShape& Shape, const QByteArray& Before = {}, const QByteArray& After = {})
{
    return Start(Shape) + Before + Chunk("IDAT", Deflated(Scanlines(Shape))) + After + Chunk("IEND", {});
}

}  // namespace png_chunks
