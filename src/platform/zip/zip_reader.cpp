/*
 * Lists and unpacks the entries of a ZIP archive on an open, seekable device. The constructor
 * reads the central directory once into FHeaders and the name index FIndex, which answer the later
 * lookups. Reading an entry goes from its index through DataStart, which finds the data behind the
 * local header, to a plain copy or to inflate, guided by the sizes and method of the central
 * header. Archive bytes come through ReadAt, which checks the range against the size taken at
 * construction. The device is held by reference, so it must outlive the reader, and reads move its
 * position.
 */
#include "platform/zip/zip_reader.h"

#include <QBuffer>
#include <QIODevice>
#include <QtEndian>

#include <zlib.h>

#include <algorithm>

namespace {

constexpr quint32 EndSignature = 0x06054B50;
constexpr quint32 End64Signature = 0x06064B50;
constexpr quint32 End64LocatorSignature = 0x07064B50;
constexpr quint32 CentralSignature = 0x02014B50;
constexpr quint32 LocalSignature = 0x04034B50;
constexpr int EndSize = 22;
constexpr int CentralSize = 46;
constexpr int LocalSize = 30;

quint16 U16(const char* P)
{
    return qFromLittleEndian<quint16>(P);
}

quint32 U32(const char* P)
{
    return qFromLittleEndian<quint32>(P);
}

quint64 U64(const char* P)
{
    return qFromLittleEndian<quint64>(P);
}

[[noreturn]] void Damaged()
{
    throw EZipError(QStringLiteral("ZIP archive is damaged"));
}

QString EntryName(QByteArrayView Raw, quint16 Flag)
{
    // Bit 11 marks UTF-8 names; the others are read as Latin-1.
    return (Flag & 0x0800) ? QString::fromUtf8(Raw) : QString::fromLatin1(Raw);
}

// Takes the 64-bit sizes and offset of a ZIP64 extra field where the 32-bit
// fields hold their escape value.
void ApplyZip64Extra(QByteArrayView Extra, TZipHeader& Header, bool HasOffset)
{
    qsizetype Pos = 0;
    while (Pos + 4 <= Extra.size()) {
        const quint16 Id = U16(Extra.data() + Pos);
        const quint16 Size = U16(Extra.data() + Pos + 2);
        const qsizetype Body = Pos + 4;
        // A record that claims more bytes than remain ends the scan and leaves the header's 32-bit
        // values as they are.
        if (Body + Size > Extra.size())
            return;
        if (Id == 0x0001) {
            qsizetype Field = Body;
            auto Take = [&](qint64& Target) {
                // The record holds only the fields whose 32-bit form is the escape value, in a
                // fixed order, so Field moves only when one is taken. If just UncompressedSize is
                // escaped, the first 8 bytes are its value and CompressedSize stays untouched.
                if (Target == 0xFFFFFFFF && Field + 8 <= Body + Size) {
                    // Clearing the top bit keeps the value from turning negative as a qint64,
                    // which the later range checks rely on.
                    Target = qint64(U64(Extra.data() + Field) & 0x7FFFFFFFFFFFFFFF);
                    Field += 8;
                }
            };
            Take(Header.UncompressedSize);
            Take(Header.CompressedSize);
            if (HasOffset)
                Take(Header.LocalHeaderOffset);
            return;
        }
        Pos = Body + Size;
    }
}

}  // namespace

TZipReader::TZipReader(QIODevice& Stream, const TZipLimits& Limits) : FStream(Stream), FLimits(Limits)
{
    // The directory is at the end of the archive, so a device that cannot seek is of no use.
    if (!FStream.isOpen() || FStream.isSequential())
        throw EZipError(QStringLiteral("ZIP archive stream is not readable"));
    FSize = FStream.size();
    ReadDirectory();
}

TZipReader::~TZipReader() = default;

QByteArray TZipReader::ReadAt(qint64 Offset, qint64 Count)
{
    // Compares Count with FSize - Offset rather than adding the two, because a sum of 64-bit
    // values from the file could overflow.
    if (Offset < 0 || Count < 0 || Offset > FSize || Count > FSize - Offset || !FStream.seek(Offset))
        Damaged();
    QByteArray Data = FStream.read(Count);
    if (Data.size() != Count)
        Damaged();
    return Data;
}

void TZipReader::ReadDirectory()
{
    if (FSize < EndSize)
        throw EZipError(QStringLiteral("File is not a ZIP archive"));
    // The end record can be followed by a comment of up to 65535 bytes, so it starts somewhere in
    // the last 22 + 65535 = 65557 bytes.
    const qint64 TailSize = std::min<qint64>(FSize, EndSize + 0xFFFF);
    const QByteArray Tail = ReadAt(FSize - TailSize, TailSize);
    qsizetype EndPos = -1;
    // Searches backwards, so the signature nearest the end of the file is taken.
    for (qsizetype i = Tail.size() - EndSize; i >= 0; --i)
        if (U32(Tail.constData() + i) == EndSignature) {
            EndPos = i;
            break;
        }
    if (EndPos < 0)
        throw EZipError(QStringLiteral("File is not a ZIP archive"));
    const char* End = Tail.constData() + EndPos;
    qint64 Count = U16(End + 10);
    qint64 DirSize = U32(End + 12);
    qint64 DirOffset = U32(End + 16);
    const qint64 EndOffset = FSize - TailSize + EndPos;
    // An escape value in any of the three fields points to ZIP64. Its 20-byte locator stands
    // directly before the end record, so there must be room for it.
    if ((Count == 0xFFFF || DirSize == 0xFFFFFFFF || DirOffset == 0xFFFFFFFF) && EndOffset >= 20) {
        const QByteArray Locator = ReadAt(EndOffset - 20, 20);
        if (U32(Locator.constData()) == End64LocatorSignature) {
            const QByteArray End64 = ReadAt(qint64(U64(Locator.constData() + 8) & 0x7FFFFFFFFFFFFFFF), 56);
            if (U32(End64.constData()) != End64Signature)
                Damaged();
            Count = qint64(U64(End64.constData() + 32) & 0x7FFFFFFFFFFFFFFF);
            DirSize = qint64(U64(End64.constData() + 40) & 0x7FFFFFFFFFFFFFFF);
            DirOffset = qint64(U64(End64.constData() + 48) & 0x7FFFFFFFFFFFFFFF);
        }
    }
    // The directory must lie wholly before the end record, and each header takes at least 46
    // bytes: a directory of 100 bytes can hold 2 entries at most. The first test keeps the
    // subtraction in the second from going negative.
    if (DirOffset > EndOffset || DirSize > EndOffset - DirOffset || Count > DirSize / CentralSize)
        Damaged();
    // Must come before the reserve below, which allocates by this count.
    if (Count > FLimits.MaxEntries)
        throw EZipError(QStringLiteral("ZIP archive has too many entries"));
    const QByteArray Dir = ReadAt(DirOffset, DirSize);
    qsizetype Pos = 0;
    FHeaders.reserve(Count);
    for (qint64 i = 0; i < Count; ++i) {
        if (Pos + CentralSize > Dir.size() || U32(Dir.constData() + Pos) != CentralSignature)
            Damaged();
        const char* P = Dir.constData() + Pos;
        TZipHeader H;
        H.MadeByVersion = U16(P + 4);
        H.RequiredVersion = U16(P + 6);
        H.Flag = U16(P + 8);
        H.CompressionMethod = U16(P + 10);
        H.ModifiedDateTime = U32(P + 12);
        H.CRC32 = U32(P + 16);
        H.CompressedSize = U32(P + 20);
        H.UncompressedSize = U32(P + 24);
        const qsizetype NameLength = U16(P + 28);
        const qsizetype ExtraLength = U16(P + 30);
        const qsizetype CommentLength = U16(P + 32);
        H.LocalHeaderOffset = U32(P + 42);
        // The three lengths come from the file, so they are checked before the name and extra
        // field are read behind the fixed part.
        if (Pos + CentralSize + NameLength + ExtraLength + CommentLength > Dir.size())
            Damaged();
        H.FileName = EntryName(QByteArrayView(P + CentralSize, NameLength), H.Flag);
        ApplyZip64Extra(QByteArrayView(P + CentralSize + NameLength, ExtraLength), H, true);
        // With duplicate names the first entry is the one found by name; later ones remain
        // reachable by index.
        if (!FIndex.contains(H.FileName))
            FIndex.insert(H.FileName, int(FHeaders.size()));
        FHeaders.append(std::move(H));
        Pos += CentralSize + NameLength + ExtraLength + CommentLength;
    }
}

const TZipHeader& TZipReader::FileInfo(int Index) const
{
    if (Index < 0 || Index >= FHeaders.size())
        throw EZipError(QStringLiteral("ZIP entry index %1 out of range").arg(Index));
    return FHeaders[Index];
}

int TZipReader::IndexOf(const QString& Name) const
{
    // Gives -1 for an unknown name, which FileInfo and Read refuse with an EZipError.
    return FIndex.value(Name, -1);
}

QStringList TZipReader::FileNames() const
{
    QStringList Names;
    Names.reserve(FHeaders.size());
    for (const TZipHeader& H : FHeaders)
        Names.append(H.FileName);
    return Names;
}

// Fills LocalHeader and returns the offset of the entry's data. The local name and extra field may
// differ in length from the central ones, so the start must be worked out from the local lengths.
qint64 TZipReader::DataStart(int Index, TZipHeader& LocalHeader)
{
    const TZipHeader& Central = FileInfo(Index);
    const QByteArray Local = ReadAt(Central.LocalHeaderOffset, LocalSize);
    const char* P = Local.constData();
    if (U32(P) != LocalSignature)
        Damaged();
    LocalHeader = {};
    LocalHeader.RequiredVersion = U16(P + 4);
    LocalHeader.Flag = U16(P + 6);
    LocalHeader.CompressionMethod = U16(P + 8);
    LocalHeader.ModifiedDateTime = U32(P + 10);
    LocalHeader.CRC32 = U32(P + 14);
    LocalHeader.CompressedSize = U32(P + 18);
    LocalHeader.UncompressedSize = U32(P + 22);
    const qint64 NameLength = U16(P + 26);
    const qint64 ExtraLength = U16(P + 28);
    const qint64 NameStart = Central.LocalHeaderOffset + LocalSize;
    const QByteArray NameAndExtra = ReadAt(NameStart, NameLength + ExtraLength);
    LocalHeader.FileName = EntryName(QByteArrayView(NameAndExtra).first(NameLength), LocalHeader.Flag);
    // The offset is excluded because a local header has no such field.
    ApplyZip64Extra(QByteArrayView(NameAndExtra).sliced(NameLength), LocalHeader, false);
    return NameStart + NameLength + ExtraLength;
}

QByteArray TZipReader::Read(int Index)
{
    TZipHeader Local;
    return Read(Index, Local);
}

QByteArray TZipReader::Read(int Index, TZipHeader& LocalHeader)
{
    const qint64 Start = DataStart(Index, LocalHeader);
    // Unchecked indexing is possible because DataStart has already passed Index through FileInfo.
    const TZipHeader& Central = FHeaders[Index];
    if (Central.Flag & 0x0001)
        throw EZipError(QStringLiteral("Encrypted ZIP entries are not supported"));
    if (Central.CompressedSize > FSize - Start)
        Damaged();
    if (Central.CompressionMethod == 0) {
        // A stored entry is returned as it is, so its compressed size is the memory it takes.
        if (Central.CompressedSize > FLimits.MaxEntrySize)
            throw EZipError(QStringLiteral("ZIP entry %1 is too large").arg(Central.FileName));
        return ReadAt(Start, Central.CompressedSize);
    }
    if (Central.CompressionMethod != Z_DEFLATED)
        throw EZipError(
            QStringLiteral("Unsupported compression method %1 in ZIP entry").arg(Central.CompressionMethod));
    const qint64 Declared = Central.UncompressedSize;
    // Refuses an entry by its declared size before anything is unpacked. The ratio applies only
    // above RatioFloor, as small entries may compress extremely well; 1000000 bytes from 100
    // packed make a ratio of 10000. The max avoids a division by zero.
    if (Declared > FLimits.MaxEntrySize
        || (Declared > FLimits.RatioFloor && Declared / std::max<qint64>(Central.CompressedSize, 1) > FLimits.MaxRatio))
        throw EZipError(QStringLiteral("ZIP entry %1 is too large").arg(Central.FileName));
    const QByteArray Packed = ReadAt(Start, Central.CompressedSize);

    z_stream Z{};
    // Negative window bits select raw deflate data, since ZIP entries carry no zlib header.
    if (inflateInit2(&Z, -MAX_WBITS) != Z_OK)
        throw EZipError(QStringLiteral("ZIP decompression failed"));
    // The output grows with what inflation really produces, never past the
    // declared size.
    QByteArray Out;
    Z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(Packed.constData()));
    Z.avail_in = uInt(Packed.size());
    int Result = Z_OK;
    while (Out.size() < Declared && Result == Z_OK) {
        const qsizetype Before = Out.size();
        // Starts with 65536 bytes and then at most doubles, so a false declared size does not
        // cause one big allocation. For 200000 declared bytes the steps are 65536, 65536 and
        // 68928.
        const qsizetype Step = std::min<qint64>(Declared - Before, std::max<qint64>(Before, 65536));
        Out.resize(Before + Step);
        // Set again on each pass because the resize may have moved the buffer.
        Z.next_out = reinterpret_cast<Bytef*>(Out.data() + Before);
        Z.avail_out = uInt(Step);
        Result = inflate(&Z, Z_NO_FLUSH);
        // Cuts off what inflate did not fill, so Out.size() is always the number of bytes
        // produced.
        Out.resize(Before + Step - Z.avail_out);
        if (Result == Z_BUF_ERROR && Z.avail_in == 0)
            break;
    }
    inflateEnd(&Z);
    if (Result != Z_OK && Result != Z_STREAM_END && Result != Z_BUF_ERROR)
        throw EZipError(QStringLiteral("ZIP entry %1 is corrupted").arg(Central.FileName));
    return Out;
}

std::unique_ptr<QIODevice> TZipReader::ReadStream(int Index, TZipHeader& LocalHeader)
{
    auto Buffer = std::make_unique<QBuffer>();
    // The entry is unpacked completely first, so the returned stream owns its data and no longer
    // depends on the archive's device.
    Buffer->setData(Read(Index, LocalHeader));
    Buffer->open(QIODevice::ReadOnly);
    return Buffer;
}
