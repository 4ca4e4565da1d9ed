/*
 * Runs the ZIP reader and its entry helpers over archives built in memory. Well-formed archives
 * come from the writer, while two builders here lay out records byte by byte for forms such as a
 * miscounted descriptor or ZIP64 fields. Other tests take a written archive and overwrite single
 * header fields in the central directory. TArchive keeps the bytes and the reader together while
 * entries are read by index, by name or as a stream.
 */
#include "pressbench/office/base/zip_entries.h"

#include "platform/zip/zip_writer.h"

#include <QBuffer>
#include <QtEndian>

#include <zlib.h>

#include <gtest/gtest.h>

namespace {

// ZIP fields are little-endian, so the value is converted explicitly and the bytes do not depend
// on the host's order.
void Put16(QByteArray& B, quint16 V)
{
    char Raw[2];
    qToLittleEndian(V, Raw);
    B.append(Raw, 2);
}

void Put32(QByteArray& B, quint32 V)
{
    char Raw[4];
    qToLittleEndian(V, Raw);
    B.append(Raw, 4);
}

quint32 Crc(const QByteArray& Data)
{
    // The checksum starts from 0, zlib's initial CRC value, and gives the same CRC-32 that ZIP
    // headers store.
    return quint32(crc32(0, reinterpret_cast<const Bytef*>(Data.constData()), uInt(Data.size())));
}

// One stored entry written with a data descriptor whose central directory
// records a compressed size that takes in the descriptor (16 bytes more).
QByteArray StoredWithDescriptor(const QByteArray& Data, quint32 CentralCrc)
{
    const QByteArray Name = "word/document.xml";
    QByteArray Z;
    Put32(Z, 0x04034B50);
    Put16(Z, 20);
    // Flag bit 3 announces a descriptor behind the data, so CRC and sizes in this local header
    // stay zero.
    Put16(Z, 0x0008);
    Put16(Z, 0);
    Put32(Z, 0);
    Put32(Z, 0);
    Put32(Z, 0);
    Put32(Z, 0);
    Put16(Z, quint16(Name.size()));
    Put16(Z, 0);
    Z += Name + Data;
    // The descriptor is signature, CRC and two sizes, four bytes each: the 16 bytes that the
    // directory adds below.
    Put32(Z, 0x08074B50);
    Put32(Z, Crc(Data));
    Put32(Z, quint32(Data.size()));
    Put32(Z, quint32(Data.size()));
    const quint32 DirOffset = quint32(Z.size());
    Put32(Z, 0x02014B50);
    Put16(Z, 20);
    Put16(Z, 20);
    Put16(Z, 0x0008);
    Put16(Z, 0);
    Put32(Z, 0);
    // The CRC comes from the caller, so a test can make the directory and the descriptor disagree.
    Put32(Z, CentralCrc);
    Put32(Z, quint32(Data.size() + 16));
    Put32(Z, quint32(Data.size()));
    Put16(Z, quint16(Name.size()));
    // Extra length, comment length, disk number and internal attributes. The two 32-bit zeros that
    // follow are the external attributes and the local header offset, as the entry starts at byte
    // 0.
    for (int i = 0; i < 4; ++i)
        Put16(Z, 0);
    Put32(Z, 0);
    Put32(Z, 0);
    Z += Name;
    // Must be taken before the end record is appended, or the size would include it.
    const quint32 DirSize = quint32(Z.size()) - DirOffset;
    Put32(Z, 0x06054B50);
    Put32(Z, 0);
    Put16(Z, 1);
    Put16(Z, 1);
    Put32(Z, DirSize);
    Put32(Z, DirOffset);
    Put16(Z, 0);
    return Z;
}

void Put64(QByteArray& B, quint64 V)
{
    char Raw[8];
    qToLittleEndian(V, Raw);
    B.append(Raw, 8);
}

// One stored entry whose sizes and offset sit in ZIP64 fields only, behind a
// ZIP64 end record.
QByteArray Zip64Archive(const QByteArray& Data)
{
    const QByteArray Name = "xl/workbook.xml";
    QByteArray Z(7, 'p');  // data in front of the entry: the offset is not 0
    const quint64 Local = quint64(Z.size());
    Put32(Z, 0x04034B50);
    Put16(Z, 45);
    Put16(Z, 0);
    Put16(Z, 0);
    Put32(Z, 0);
    Put32(Z, Crc(Data));
    // All ones in a 32-bit size field sends the reader to the ZIP64 extra field for the real
    // value.
    Put32(Z, 0xFFFFFFFF);
    Put32(Z, 0xFFFFFFFF);
    Put16(Z, quint16(Name.size()));
    // The extra field takes 20 bytes: a 4-byte header with id 1 and length 16, then two 64-bit
    // sizes.
    Put16(Z, 20);
    Z += Name;
    Put16(Z, 1);
    Put16(Z, 16);
    Put64(Z, quint64(Data.size()));
    Put64(Z, quint64(Data.size()));
    Z += Data;
    const quint64 DirOffset = quint64(Z.size());
    Put32(Z, 0x02014B50);
    Put16(Z, 45);
    Put16(Z, 45);
    Put16(Z, 0);
    Put16(Z, 0);
    Put32(Z, 0);
    Put32(Z, Crc(Data));
    Put32(Z, 0xFFFFFFFF);
    Put32(Z, 0xFFFFFFFF);
    Put16(Z, quint16(Name.size()));
    // Here it takes 28 bytes, since the local header offset joins the two sizes. The order is
    // fixed: uncompressed size, compressed size, offset.
    Put16(Z, 28);
    for (int i = 0; i < 3; ++i)
        Put16(Z, 0);
    Put32(Z, 0);
    Put32(Z, 0xFFFFFFFF);
    Z += Name;
    Put16(Z, 1);
    Put16(Z, 24);
    Put64(Z, quint64(Data.size()));
    Put64(Z, quint64(Data.size()));
    Put64(Z, Local);
    const quint64 DirSize = quint64(Z.size()) - DirOffset;
    const quint64 End64 = quint64(Z.size());
    Put32(Z, 0x06064B50);
    // The record's size leaves out its signature and this field: 56 - 12 = 44.
    Put64(Z, 44);
    Put16(Z, 45);
    Put16(Z, 45);
    Put32(Z, 0);
    Put32(Z, 0);
    Put64(Z, 1);
    Put64(Z, 1);
    Put64(Z, DirSize);
    Put64(Z, DirOffset);
    Put32(Z, 0x07064B50);
    Put32(Z, 0);
    // The locator sits directly before the classic end record and points back to the ZIP64 end
    // record, so its offset is noted before that record is written.
    Put64(Z, End64);
    Put32(Z, 1);
    Put32(Z, 0x06054B50);
    Put32(Z, 0);
    // Saturated counts, size and offset make the classic end record useless alone; a reader has to
    // follow the locator.
    Put16(Z, 0xFFFF);
    Put16(Z, 0xFFFF);
    Put32(Z, 0xFFFFFFFF);
    Put32(Z, 0xFFFFFFFF);
    Put16(Z, 0);
    return Z;
}

// The buffer is filled and opened before the reader is built on it. Being declared first, it is
// also destroyed last, so it outlives the reader.
struct TArchive
{
    explicit TArchive(const QByteArray& Bytes)
    {
        Buffer.setData(Bytes);
        Buffer.open(QIODevice::ReadOnly);
        Reader = std::make_unique<TZipReader>(Buffer);
    }
    QBuffer Buffer;
    std::unique_ptr<TZipReader> Reader;
};

// Offset of the central-directory record of the first entry.
qsizetype CentralRecord(const QByteArray& Zip)
{
    // Searching from the end passes over entry data, which lies before the directory. The match is
    // the last directory record, which in a one-entry archive is that entry's own.
    return Zip.lastIndexOf(QByteArray("PK\x01\x02", 4));
}

QByteArray StreamBytes(TZipReader& Reader, const QString& Name)
{
    std::unique_ptr<QIODevice> Stream;
    TZipHeader Local;
    ExtractZipEntryByName(Reader, Name, Stream, Local);
    return Stream->readAll();
}

}  // namespace

TEST(ZipEntries, WriterAndReaderAgree)
{
    const QByteArray Text = QByteArray("<w:document/>").repeated(500);
    for (const bool Deflate : {false, true}) {
        TArchive A(MakeZipArchive({{"[Content_Types].xml", "<Types/>"},
                                   {"word/document.xml", Text},
                                   {QString::fromUtf8("media/bild-ü.png"), QByteArray(3, '\x89')}},
                                  Deflate));
        ASSERT_EQ(A.Reader->FileCount(), 3);
        EXPECT_EQ(A.Reader->IndexOf("word/document.xml"), 1);
        // Names are compared with case, so a different spelling is not found.
        EXPECT_EQ(A.Reader->IndexOf("WORD/document.xml"), -1);
        EXPECT_EQ(A.Reader->FileInfo(1).CompressionMethod, Deflate ? 8 : 0);
        EXPECT_EQ(A.Reader->FileInfo(1).UncompressedSize, Text.size());
        QByteArray Bytes;
        ZipReadFile(*A.Reader, "word/document.xml", Bytes);
        EXPECT_EQ(Bytes, Text);
        EXPECT_EQ(StreamBytes(*A.Reader, QString::fromUtf8("media/bild-ü.png")), QByteArray(3, '\x89'));
        EXPECT_THROW(ZipReadFile(*A.Reader, "missing.xml", Bytes), EZipError);
    }
}

// The data has 31 bytes and the directory claims 47. When the CRC found at byte 31 equals the
// directory's CRC, the extra 16 bytes are cut off; otherwise all 47 are returned. Both the byte
// and the stream reader have to behave this way.
TEST(ZipEntries, StoredEntryDescriptorRepair)
{
    const QByteArray Data = "<w:document>stored</w:document>";
    TArchive Right(StoredWithDescriptor(Data, Crc(Data)));
    QByteArray Bytes;
    ZipReadEntry(*Right.Reader, 0, Bytes);
    EXPECT_EQ(Bytes, Data);
    std::unique_ptr<QIODevice> Stream;
    TZipHeader Local;
    ZipReadEntryStream(*Right.Reader, 0, Stream, Local);
    EXPECT_EQ(Stream->readAll(), Data);
    EXPECT_TRUE(Local.Flag & ZipFlagDataDescriptor);

    // A CRC that is not the descriptor's leaves the bytes as read.
    TArchive Wrong(StoredWithDescriptor(Data, Crc(Data) ^ 1));
    ZipReadEntry(*Wrong.Reader, 0, Bytes);
    EXPECT_EQ(Bytes.size(), Data.size() + 16);
    EXPECT_TRUE(Bytes.startsWith(Data));
    ZipReadEntryStream(*Wrong.Reader, 0, Stream, Local);
    EXPECT_EQ(Stream->readAll().size(), Data.size() + 16);

    // A central size near 2 GiB over a few bytes: the repair reads what is
    // there and gives the entry as stored.
    QByteArray Claiming = StoredWithDescriptor(Data, Crc(Data));
    // Byte 24 of a directory record is the uncompressed size; the compressed size at byte 20 still
    // says 47.
    qToLittleEndian<quint32>(0x7FFFFFF0u, Claiming.data() + CentralRecord(Claiming) + 24);
    TArchive Huge(Claiming);
    ZipReadEntryStream(*Huge.Reader, 0, Stream, Local);
    ASSERT_TRUE(Stream);
    EXPECT_TRUE(Stream->readAll().startsWith(Data));
}

TEST(ZipEntries, DescriptorMatching)
{
    QByteArray B = "datadata";
    QByteArray Tail;
    Put32(Tail, 0x08074B50);
    Put32(Tail, 0x12345678);
    EXPECT_TRUE(DescriptorMatches(B + Tail, 8, 0x12345678));
    EXPECT_FALSE(DescriptorMatches(B + Tail, 8, 0x12345679));
    // The signature is optional, so the CRC may stand directly at the given position. Three bytes
    // are too few to hold one and count as no match.
    EXPECT_TRUE(DescriptorMatches(B + Tail.mid(4), 8, 0x12345678));  // without the signature
    EXPECT_FALSE(DescriptorMatches(B + Tail.mid(4, 3), 8, 0x12345678));
}

TEST(ZipEntries, EntryClaimingTwoGigabytes)
{
    for (const bool Deflate : {false, true}) {
        QByteArray Zip = MakeZipArchive({{"word/document.xml", QByteArray(1000, 'a')}}, Deflate);
        const qsizetype Central = CentralRecord(Zip);
        // 0x80000000 is one more than the largest signed 32-bit value.
        qToLittleEndian<quint32>(0x80000000u, Zip.data() + Central + 24);  // uncompressed size
        if (!Deflate)
            qToLittleEndian<quint32>(0x80000000u, Zip.data() + Central + 20);  // compressed size
        TArchive A(Zip);
        QByteArray Bytes;
        EXPECT_THROW(ZipReadEntry(*A.Reader, 0, Bytes), EZipError);
    }
}

TEST(ZipEntries, InflationIsBounded)
{
    // Deflate packs zeros at more than 1000:1: refused before inflating.
    const QByteArray Zeros(16 << 20, '\0');
    TArchive Bomb(MakeZipArchive({{"bomb.xml", Zeros}}, true));
    // Makes sure the archive really exceeds the ratio, since a weaker writer would leave the
    // refusal below untested.
    ASSERT_GT(Bomb.Reader->FileInfo(0).UncompressedSize / Bomb.Reader->FileInfo(0).CompressedSize, 1000);
    QByteArray Bytes;
    EXPECT_THROW(ZipReadEntry(*Bomb.Reader, 0, Bytes), EZipError);

    // A size field that understates the data stops inflation at that size.
    QByteArray Zip = MakeZipArchive({{"part.xml", QByteArray(500000, 'x')}}, true);
    qToLittleEndian<quint32>(1000u, Zip.data() + CentralRecord(Zip) + 24);
    TArchive Liar(Zip);
    ZipReadEntry(*Liar.Reader, 0, Bytes);
    // The first 1000 bytes come back without an exception, although 500000 were packed.
    EXPECT_EQ(Bytes, QByteArray(1000, 'x'));
}

TEST(ZipEntries, Zip64Fields)
{
    const QByteArray Data = "<workbook/>";
    TArchive A(Zip64Archive(Data));
    ASSERT_EQ(A.Reader->FileCount(), 1);
    EXPECT_EQ(A.Reader->FileInfo(0).UncompressedSize, Data.size());
    // The seven filler bytes make the real offset 7, so a reader that ignored the ZIP64 offset
    // could not pass by finding 0.
    EXPECT_EQ(A.Reader->FileInfo(0).LocalHeaderOffset, 7);
    QByteArray Bytes;
    ZipReadFile(*A.Reader, "xl/workbook.xml", Bytes);
    EXPECT_EQ(Bytes, Data);
    TZipHeader Local;
    A.Reader->Read(0, Local);
    EXPECT_EQ(Local.CompressedSize, Data.size());
}

TEST(ZipEntries, DamagedArchives)
{
    const QByteArray Zip = MakeZipArchive({{"a.xml", QByteArray(3000, 'a')}, {"b.xml", "b"}}, true);
    // Some damage shows when the reader is built and some only when an entry is read, so the
    // helper does both.
    const auto Open = [](const QByteArray& Bytes) {
        QBuffer Buffer;
        Buffer.setData(Bytes);
        Buffer.open(QIODevice::ReadOnly);
        TZipReader Reader(Buffer);
        for (int i = 0; i < Reader.FileCount(); ++i)
            Reader.Read(i);
    };
    // An end record without comment has 22 bytes; cutting 30 removes it and the tail of the
    // directory.
    EXPECT_THROW(Open(Zip.left(Zip.size() - 30)), EZipError);
    EXPECT_THROW(Open("not a zip archive at all"), EZipError);
    QByteArray BadOffset = Zip;
    // Byte 42 of a directory record is the local header offset, here moved far beyond the end.
    qToLittleEndian<quint32>(0x7FFFFFF0u, BadOffset.data() + CentralRecord(Zip) + 42);
    EXPECT_THROW(Open(BadOffset), EZipError);
    QByteArray Garbled = Zip;
    for (int i = 40; i < 200; ++i)
        Garbled[i] = char(i * 13);
    EXPECT_THROW(Open(Garbled), EZipError);
}
