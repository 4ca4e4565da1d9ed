/*
 * Streams a ZIP archive front to back without seeking. Add writes a local header and the entry's
 * body at once and keeps a TEntry of the same values; Finish turns those records into the central
 * directory and the closing record. Offsets count from the position the stream had at
 * construction, so the caller must leave the position alone between calls and must end with
 * Finish.
 */
#include "platform/zip/zip_writer.h"

#include <QBuffer>
#include <QIODevice>
#include <QtEndian>

#include <zlib.h>

namespace {

// 1 January 1980, midnight: fixed, so archives are reproducible.
constexpr quint32 FixedDosTime = 0x00210000;

void Put16(QByteArray& B, quint16 V)
{
    char Raw[2];
    qToLittleEndian(V, Raw);
    B.append(Raw, 2);
}

// Least significant byte first on any host: 0x04034B50 goes out as 50 4B 03 04.
void Put32(QByteArray& B, quint32 V)
{
    char Raw[4];
    qToLittleEndian(V, Raw);
    B.append(Raw, 4);
}

// Compresses in a single call. The negative window size makes zlib leave out its own header and
// checksum, because ZIP keeps the bare deflate stream and holds the CRC in its headers.
QByteArray RawDeflate(const QByteArray& Data)
{
    // Zeroed so that zlib falls back on its default allocator.
    z_stream Z{};
    deflateInit2(&Z, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // deflateBound needs the initialised stream and gives the worst-case size, which lets one
    // Z_FINISH call complete; the buffer is cut to total_out afterwards.
    QByteArray Out(qsizetype(deflateBound(&Z, uLong(Data.size()))), Qt::Uninitialized);
    Z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(Data.constData()));
    Z.avail_in = uInt(Data.size());
    Z.next_out = reinterpret_cast<Bytef*>(Out.data());
    Z.avail_out = uInt(Out.size());
    deflate(&Z, Z_FINISH);
    Out.resize(qsizetype(Z.total_out));
    deflateEnd(&Z);
    return Out;
}

}  // namespace

TZipWriter::TZipWriter(QIODevice& Stream) : FStream(Stream), FStart(Stream.pos())
{}

void TZipWriter::Add(const QString& Name, const QByteArray& Data, bool Deflate)
{
    TEntry E;
    E.Name = Name.toUtf8();
    E.Method = Deflate ? Z_DEFLATED : 0;
    // The CRC covers the uncompressed data, whichever method is used.
    E.CRC = quint32(crc32(0, reinterpret_cast<const Bytef*>(Data.constData()), uInt(Data.size())));
    const QByteArray Body = Deflate ? RawDeflate(Data) : Data;
    E.CompressedSize = quint32(Body.size());
    E.UncompressedSize = quint32(Data.size());
    // Taken before anything is written, so it points at the local header. With FStart at 100 and
    // the stream at 150 the offset is 50.
    E.Offset = quint32(FStream.pos() - FStart);
    QByteArray Local;
    Put32(Local, 0x04034B50);
    Put16(Local, 20);
    // Bit 3 stays clear: CRC and sizes are known by now, so no data descriptor follows the body.
    Put16(Local, 0x0800);
    Put16(Local, E.Method);
    Put32(Local, FixedDosTime);
    Put32(Local, E.CRC);
    Put32(Local, E.CompressedSize);
    Put32(Local, E.UncompressedSize);
    // The length counts UTF-8 bytes, not characters.
    Put16(Local, quint16(E.Name.size()));
    Put16(Local, 0);
    Local += E.Name;
    FStream.write(Local);
    FStream.write(Body);
    FEntries.append(E);
}

void TZipWriter::Finish()
{
    const quint32 DirOffset = quint32(FStream.pos() - FStart);
    QByteArray Dir;
    for (const TEntry& E : FEntries) {
        Put32(Dir, 0x02014B50);
        Put16(Dir, 0x031E);
        Put16(Dir, 20);
        Put16(Dir, 0x0800);
        Put16(Dir, E.Method);
        Put32(Dir, FixedDosTime);
        Put32(Dir, E.CRC);
        Put32(Dir, E.CompressedSize);
        Put32(Dir, E.UncompressedSize);
        Put16(Dir, quint16(E.Name.size()));
        Put16(Dir, 0);
        Put16(Dir, 0);
        Put16(Dir, 0);
        Put16(Dir, 0);
        // Octal 0100644 is 0x81A4; shifted it is 0x81A40000, which needs the unsigned type.
        Put32(Dir, 0100644u << 16);
        Put32(Dir, E.Offset);
        Dir += E.Name;
    }
    // Measured before the end record joins the same buffer, as the size must cover the directory
    // alone.
    const quint32 DirSize = quint32(Dir.size());
    Put32(Dir, 0x06054B50);
    Put16(Dir, 0);
    Put16(Dir, 0);
    // The count goes in twice, for this disk and for the whole archive, which are the same here.
    Put16(Dir, quint16(FEntries.size()));
    Put16(Dir, quint16(FEntries.size()));
    Put32(Dir, DirSize);
    Put32(Dir, DirOffset);
    Put16(Dir, 0);
    FStream.write(Dir);
}

QByteArray MakeZipArchive(const QList<QPair<QString, QByteArray>>& Entries, bool Deflate)
{
    QBuffer Buffer;
    Buffer.open(QIODevice::WriteOnly);
    TZipWriter Writer(Buffer);
    for (const auto& [Name, Data] : Entries)
        Writer.Add(Name, Data, Deflate);
    Writer.Finish();
    return Buffer.data();
}
