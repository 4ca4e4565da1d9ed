/*
 * Builds a small compound file in memory, then checks that it survives a round trip, that it is
 * recognised from bytes, a path or a device, and that damaged bytes are refused. SampleFile is the
 * shared source: the tests read its bytes as they are or alter them first. For bytes, refusal has
 * two sides, a false answer from IsStorageBytes and an ECompoundFileError from
 * TStorage::OpenBytes.
 */
#include "platform/compound_file/compound_file.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <algorithm>

namespace {

QByteArray SampleFile()
{
    const auto Root = TStorageWriter::CreateInMemory();
    Root->WriteStream("CONTENTS", "payload");
    Root->WriteStream("Big", QByteArray(9000, 'b'));  // beyond the small-stream limit
    {
        const auto Child = Root->CreateStorage("Sub");
        Child->WriteStream("Inner", "deep");
        Child->Close();
    }
    Root->Close();
    return Root->Bytes();
}

TEST(CompoundFile, WrittenBytesReadBack)
{
    const QByteArray Bytes = SampleFile();
    ASSERT_TRUE(HasCompoundFileSignature(Bytes));
    ASSERT_TRUE(IsStorageBytes(Bytes));
    const IStoragePtr Root = TStorage::OpenBytes(Bytes);
    EXPECT_TRUE(Root->HasStream("CONTENTS"));
    EXPECT_FALSE(Root->HasStream("Sub"));
    EXPECT_EQ(Root->ReadStream("CONTENTS"), "payload");
    EXPECT_EQ(Root->ReadStream("Big"), QByteArray(9000, 'b'));
    const IStoragePtr Sub = Root->OpenStorage("Sub");
    EXPECT_EQ(Sub->ReadStream("Inner"), "deep");
    // Direct children only: CONTENTS, Big and Sub. Inner belongs to Sub and is not counted.
    EXPECT_EQ(Root->Entries().size(), 3);
    EXPECT_THROW(Root->ReadStream("Missing"), ECompoundFileError);
    EXPECT_THROW(Root->OpenStorage("CONTENTS"), ECompoundFileError);
}

TEST(CompoundFile, FilesAndDevices)
{
    QTemporaryDir Dir;
    const QString Path = Dir.filePath("a.cfb");
    QFile File(Path);
    ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    File.write(SampleFile());
    File.close();
    EXPECT_TRUE(IsStorageFile(Path));
    EXPECT_EQ(TStorage::OpenFile(Path)->ReadStream("CONTENTS"), "payload");

    QByteArray Bytes = SampleFile();
    QBuffer Device(&Bytes);
    Device.open(QIODevice::ReadOnly);
    Device.seek(5);
    EXPECT_TRUE(IsStorageDevice(Device));
    // The signature lies at offset 0, so the probe has to move, yet it must put the caller's
    // position back.
    EXPECT_EQ(Device.pos(), 5);
    QByteArray Big(3 << 20, 'x');
    QBuffer BigDevice(&Big);
    BigDevice.open(QIODevice::ReadOnly);
    // The cap is inclusive: 3 MiB of data exceeds a cap of 2 MiB and throws, but passes a cap of
    // exactly 3 MiB.
    EXPECT_THROW(ReadDeviceCapped(BigDevice, 2 << 20, "Input"), ECompoundFileError);
    BigDevice.seek(0);
    EXPECT_EQ(ReadDeviceCapped(BigDevice, 3 << 20, "Input").size(), 3 << 20);
}

TEST(CompoundFile, CorruptInputIsRefused)
{
    QByteArray Truncated = SampleFile().left(600);
    // A right signature alone must not be enough for IsStorageBytes.
    QByteArray Garbage = QByteArray(CompoundFileSignature, CompoundFileSignatureSize) + QByteArray(2000, '\xFF');
    for (const QByteArray& Bytes : {Truncated, Garbage, QByteArray("plain text")}) {
        EXPECT_FALSE(IsStorageBytes(Bytes));
        EXPECT_THROW(TStorage::OpenBytes(Bytes), ECompoundFileError);
    }
    EXPECT_FALSE(IsStorageFile("/nonexistent/file.msg"));
}

TEST(CompoundFile, RootEntryWithSiblingsIsRefused)
{
    // libgsf would read an entry beside the root and lose it.
    QByteArray Bytes = SampleFile();
    const auto* Data = reinterpret_cast<const uchar*>(Bytes.constData());
    const int Shift = qFromLittleEndian<quint16>(Data + 0x1E);
    // Sector N starts N sectors after the header, which takes at least 512 bytes. With a shift of
    // 9 and the directory in sector 1, the root entry is at 512 + (1 << 9) = 1024.
    const qsizetype Root = std::max(512, 1 << Shift) + (qsizetype(qFromLittleEndian<quint32>(Data + 0x30)) << Shift);
    ASSERT_TRUE(TStorage::OpenBytes(Bytes)->HasStream("CONTENTS"));
    // Offset 0x48 of a directory entry holds its right sibling. Only this field changes, so it
    // alone explains the refusal.
    qToLittleEndian<quint32>(1, Bytes.data() + Root + 0x48);
    EXPECT_THROW(TStorage::OpenBytes(Bytes), ECompoundFileError);
    EXPECT_FALSE(IsStorageBytes(Bytes));
}

}  // namespace
