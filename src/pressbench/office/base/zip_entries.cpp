/*
 * Reads entries through the ZIP reader and cuts off a data descriptor that was counted into a
 * stored entry's bytes. The whole-entry and the stream reader both test DescriptorMatches at the
 * size the archive records, and the readers by name look up the index and hand over to them.
 */
#include "pressbench/office/base/zip_entries.h"

#include <QBuffer>
#include <QIODevice>
#include <QtEndian>

#include <algorithm>

namespace {

quint32 U32At(const QByteArray& Bytes, qint64 Pos)
{
    return qFromLittleEndian<quint32>(Bytes.constData() + Pos);
}

}  // namespace

bool DescriptorMatches(const QByteArray& Bytes, qint64 Pos, quint32 CRC)
{
    if (Pos < 0)
        return false;
    // The longer form is tried first; if it fails, the CRC may still stand alone at Pos. Each
    // bound is tested before U32At, which reads four bytes unchecked.
    if (Pos + 8 <= Bytes.size() && U32At(Bytes, Pos) == ZipDataDescriptorSignature && U32At(Bytes, Pos + 4) == CRC)
        return true;
    return Pos + 4 <= Bytes.size() && U32At(Bytes, Pos) == CRC;
}

void ZipReadEntry(TZipReader& Archive, int Index, QByteArray& Bytes)
{
    Bytes = Archive.Read(Index);
    const TZipHeader& Header = Archive.FileInfo(Index);
    // For a stored entry of size 100, 108 bytes read are cut to 100 if bytes 100 to 107 hold the
    // signature and the CRC.
    if (Header.CompressionMethod == 0 && Bytes.size() > Header.UncompressedSize
        && DescriptorMatches(Bytes, Header.UncompressedSize, Header.CRC32))
        Bytes.truncate(qsizetype(Header.UncompressedSize));
}

void ZipReadFile(TZipReader& Archive, const QString& FileName, QByteArray& Bytes)
{
    ZipReadEntry(Archive, Archive.IndexOf(FileName), Bytes);
}

void ZipReadEntryStream(TZipReader& Archive, int Index, std::unique_ptr<QIODevice>& Stream, TZipHeader& LocalHeader)
{
    LocalHeader = {};
    Stream = Archive.ReadStream(Index, LocalHeader);
    const TZipHeader& Central = Archive.FileInfo(Index);
    if (!(LocalHeader.Flag & ZipFlagDataDescriptor) || Central.CompressionMethod != 0
        || Central.UncompressedSize > 0x7FFFFFF7)
        return;
    // Eight bytes more cover the longer descriptor; the limit above keeps the sum within
    // 0x7FFFFFFF.
    const qint64 Wanted = Central.UncompressedSize + 8;
    // Read in pieces: a claimed size must not size a buffer before the
    // bytes are there.
    constexpr qint64 Piece = qint64(1) << 16;
    QByteArray Buffer;
    while (Buffer.size() < Wanted) {
        const QByteArray Part = Stream->read(std::min(Wanted - Buffer.size(), Piece));
        if (Part.isEmpty())
            break;
        Buffer += Part;
    }
    Stream.reset();
    if (Buffer.size() >= Central.UncompressedSize
        && DescriptorMatches(Buffer, Central.UncompressedSize, Central.CRC32)) {
        Buffer.truncate(qsizetype(Central.UncompressedSize));
        auto Bytes = std::make_unique<QBuffer>();
        Bytes->setData(Buffer);
        Bytes->open(QIODevice::ReadOnly);
        Stream = std::move(Bytes);
        return;
    }
    // The first stream is used up, so data without a matching descriptor are opened again and
    // delivered from their start.
    LocalHeader = {};
    Stream = Archive.ReadStream(Index, LocalHeader);
}

void ExtractZipEntryByName(TZipReader& Archive, const QString& FileName, std::unique_ptr<QIODevice>& Stream,
                           TZipHeader& LocalHeader)
{
    ZipReadEntryStream(Archive, Archive.IndexOf(FileName), Stream, LocalHeader);
}
