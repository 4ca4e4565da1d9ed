/*
 * Builds compound files in memory, reads them through TCDFContainer and compares the streams with
 * the patterns written into them. For damaged input, single fields are overwritten at offsets the
 * builder reports, and FailureOf turns the resulting exception into its message. TOpened serves
 * the tests in which opening must succeed. A further test passes the built files to the Python
 * olefile module, so the builder is also checked against an independent reader.
 */
#include "pressbench/office/base/cdf_container.h"
#include "pressbench/office/base/office_exceptions.h"

#include "common/cfb_builder.h"
#include "common/test_files.h"

#include <QBuffer>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Byte i is Seed + 7 * i cut to eight bits, so 'a' gives 97, 104, 111 and so on. The values repeat
// only after 256 bytes, and different seeds tell the streams apart.
QByteArray Pattern(int Size, char Seed)
{
    QByteArray Data(Size, Qt::Uninitialized);
    for (int i = 0; i < Size; ++i)
        Data[i] = char(Seed + i * 7);
    return Data;
}

// Runs F over a container of File and answers the message it raised.
template <class TBody>
QString FailureOf(const QByteArray& File, TBody F)
{
    QBuffer Buffer;
    Buffer.setData(File);
    Buffer.open(QIODevice::ReadOnly);
    // The constructor is inside the try, so a bad header and a failing read in F are reported
    // alike. Other exception types pass through and fail the test.
    try {
        TCDFContainer C(Buffer);
        F(C);
    } catch (const EHtOfficeFileCorrupted& E) {
        return E.Message();
    }
    return QStringLiteral("<no error>");
}

struct TOpened
{
    explicit TOpened(const QByteArray& File)
    {
        Buffer.setData(File);
        Buffer.open(QIODevice::ReadOnly);
        Container = std::make_unique<TCDFContainer>(Buffer);
    }
    // Declared before Container so that it is destroyed after it, as the container is built on a
    // reference to this buffer.
    QBuffer Buffer;
    std::unique_ptr<TCDFContainer> Container;
};

// Shift is the power of two of the sector size: 9 gives 512 bytes, 12 gives 4096. The 5000-byte
// stream is above the format's 4096-byte limit for small streams and gets sectors of its own; the
// shorter ones share the mini stream. "WordDocument" exists both at the top and inside _1, so a
// lookup that ignored the parent would show.
TCfbBuilder SampleBuilder(int Shift = 9)
{
    TCfbBuilder B(Shift);
    B.Stream("WordDocument", Pattern(5000, 'a'));
    B.Stream("small", Pattern(200, 'b'));
    B.Stream("ObjectPool/_1/\x01Ole", Pattern(20, 'c'));
    B.Stream("ObjectPool/_1/WordDocument", Pattern(30, 'd'));
    B.Stream("empty", {});
    return B;
}

}  // namespace

TEST(CdfContainer, ReadsWhatTheBuilderWrote)
{
    for (const int Shift : {9, 12}) {
        TCfbBuilder B = SampleBuilder(Shift);
        TOpened O(B.Build());
        TCDFContainer& C = *O.Container;
        EXPECT_EQ(C.SectorSize(), 1 << Shift);
        EXPECT_EQ(C.GetStreamByName("WordDocument"), Pattern(5000, 'a'));
        EXPECT_EQ(C.GetStreamByName("small"), Pattern(200, 'b'));
        EXPECT_EQ(C.GetStreamByName("empty"), QByteArray());
        // A name inside a storage is found only below its parent.
        EXPECT_EQ(C.IndexOf("WordDocument"), B.EntryIndex("WordDocument"));
        EXPECT_EQ(C.IndexOf("\x01Ole"), -1);
        const int Storage = C.IndexOfChild("_1", C.IndexOf("ObjectPool"));
        // A failed lookup gives -1, which must not be used as a parent below.
        ASSERT_GE(Storage, 0);
        EXPECT_EQ(C.GetStream(C.IndexOfChild("WordDocument", Storage)), Pattern(30, 'd'));
        EXPECT_EQ(C.GetStream(C.IndexOfChild("\x01Ole", Storage)), Pattern(20, 'c'));
        EXPECT_EQ(C.IndexOfChild("nothing", Storage), -1);
    }
}

TEST(CdfContainer, OlefileReadsTheBuiltFiles)
{
    // A missing interpreter also gives a non-zero result, so it skips the test just as a missing
    // module does.
    if (QProcess::execute("/usr/bin/python3", {"-c", "import olefile"}) != 0)
        GTEST_SKIP() << "python3-olefile is not installed";
    for (const int Shift : {9, 12}) {
        QTemporaryDir Dir;
        const QString Name = Dir.filePath("sample.cfb");
        WriteTestFile(Name, SampleBuilder(Shift).Build());
        QProcess P;
        // Prints path, size and the first 16 hex digits, that is 8 bytes, of each stream. Names
        // are escaped, so the control character in front of "Ole" appears as the visible text
        // \x01.
        P.start("/usr/bin/python3", {"-c",
                                     "import olefile,sys\n"
                                     "o=olefile.OleFileIO(sys.argv[1])\n"
                                     "for e in sorted(o.listdir()):\n"
                                     "  n='/'.join(e); print(n.encode('unicode_escape').decode(), o.get_size(n), "
                                     "o.openstream(n).read().hex()[:16])\n",
                                     Name});
        ASSERT_TRUE(P.waitForFinished(60000));
        ASSERT_EQ(P.exitCode(), 0) << P.readAllStandardError().toStdString();
        const QString Out = QString::fromUtf8(P.readAllStandardOutput());
        EXPECT_TRUE(Out.contains("WordDocument 5000 " + Pattern(5000, 'a').left(8).toHex())) << Out.toStdString();
        EXPECT_TRUE(Out.contains("small 200 " + Pattern(200, 'b').left(8).toHex())) << Out.toStdString();
        EXPECT_TRUE(Out.contains("ObjectPool/_1/\\x01Ole 20 ")) << Out.toStdString();
        EXPECT_TRUE(Out.contains("empty 0 ")) << Out.toStdString();
    }
}

TEST(CdfContainer, HeaderCheck)
{
    const QString Corrupted = QStringLiteral("Office container file is corrupted");
    EXPECT_EQ(FailureOf(SampleBuilder(13).Build(), [](TCDFContainer&) {}), Corrupted);  // 8192-byte sectors
    QByteArray Bad = SampleBuilder().Build();
    Bad[0] = 'X';
    EXPECT_EQ(FailureOf(Bad, [](TCDFContainer&) {}), Corrupted);
    // One byte less than the 512-byte header.
    EXPECT_EQ(FailureOf(SampleBuilder().Build().left(511), [](TCDFContainer&) {}), Corrupted);
    QByteArray BigMini = SampleBuilder().Build();
    // This byte is the power of two of the mini sector size: 10 means 1024 bytes against sectors
    // of 512.
    BigMini[32] = 10;  // mini sectors larger than sectors
    EXPECT_EQ(FailureOf(BigMini, [](TCDFContainer&) {}), Corrupted);
}

TEST(CdfContainer, DirectoryEndsAtTheFirstUnallocatedEntry)
{
    TCfbBuilder B;
    B.Stream("one", "1").Stream("two", "22").Stream("three", "333");
    QByteArray File = B.Build();
    // Offset 66 is the entry's type, where 0 means unallocated. Entries 0, the root, and 1 remain;
    // "three" is lost although its own entry is intact.
    File[B.DirEntryOffset(2) + 66] = 0;
    TOpened O(File);
    EXPECT_EQ(O.Container->Entries().size(), 2u);
    EXPECT_EQ(O.Container->IndexOf("three"), -1);
}

TEST(CdfContainer, CyclicChains)
{
    TCfbBuilder B;
    B.Stream("big", Pattern(5000, 'x'));  // ten 512-byte sectors
    const QByteArray File = B.Build();
    const qint32 First = B.StartSector("big");

    // Back to the start after every byte was gathered: the stream is whole.
    QByteArray Late = File;
    // The builder lays the sectors out in a row, so First + 9 is the tenth and last. Its link is
    // not needed once 5000 bytes are gathered.
    TCfbBuilder::PutI32(Late, B.FatEntryOffset(First + 9), First);
    TOpened O(Late);
    EXPECT_EQ(O.Container->GetStreamByName("big"), Pattern(5000, 'x'));

    QByteArray Early = File;
    // The second sector leads back to the first, so the chain repeats after 1024 of the 5000
    // bytes.
    TCfbBuilder::PutI32(Early, B.FatEntryOffset(First + 1), First);
    EXPECT_EQ(FailureOf(Early, [](TCDFContainer& C) { C.GetStreamByName("big"); }),
              QStringLiteral("CDF stream chain is cyclic"));

    QByteArray Outside = File;
    // Offset 116 holds the stream's start sector; a million is far beyond the allocation table of
    // this small file.
    TCfbBuilder::PutI32(Outside, B.DirEntryOffset(B.EntryIndex("big")) + 116, 1000000);
    EXPECT_EQ(FailureOf(Outside, [](TCDFContainer& C) { C.GetStreamByName("big"); }),
              QStringLiteral("CDF SAT index out of SAT range"));
}

TEST(CdfContainer, BrokenMiniChains)
{
    TCfbBuilder B;
    B.Stream("mini", Pattern(200, 'm'));  // four 64-byte mini sectors
    const QByteArray File = B.Build();
    const qint32 First = B.StartSector("mini");
    // The first value lies outside the mini allocation table. The second loops back after two mini
    // sectors, with 128 of the 200 bytes read. Both end in the same message.
    for (const qint32 Next : {qint32(100000), First}) {
        QByteArray Broken = File;
        TCfbBuilder::PutI32(Broken, B.MiniFatEntryOffset(First + 1), Next);
        EXPECT_EQ(FailureOf(Broken, [](TCDFContainer& C) { C.GetStreamByName("mini"); }),
                  QStringLiteral("CDF short stream chain is broken"));
    }
    // Without a mini stream small streams cannot be read.
    QByteArray NoMini = File;
    // The size field of the root entry is the size of the mini stream, so 0 means that there is
    // none.
    TCfbBuilder::PutI32(NoMini, B.DirEntryOffset(0) + 120, 0);
    EXPECT_EQ(FailureOf(NoMini, [](TCDFContainer& C) { C.GetStreamByName("mini"); }),
              QStringLiteral("CDF is corrupted: no short stream"));
}

// Names compare as the format does: upper-cased code unit by code unit.
TEST(CdfContainer, NamesCompareWithoutRegardToCase)
{
    TCfbBuilder B = SampleBuilder();
    // Full Unicode upper-casing turns a sharp s into "SS", which would make this name equal to
    // "STRASSE".
    B.Stream(QString::fromUtf8("Stra\u00dfe"), Pattern(10, 's'));
    TOpened O(B.Build());
    TCDFContainer& C = *O.Container;
    for (const char* Name : {"WordDocument", "WORDDOCUMENT", "worddocument", "wORDdOCUMENT"}) {
        EXPECT_EQ(C.IndexOf(Name), B.EntryIndex("WordDocument")) << Name;
        EXPECT_EQ(C.GetStreamByName(Name), Pattern(5000, 'a')) << Name;
    }
    const int Storage = C.IndexOfChild("_1", C.IndexOf("OBJECTPOOL"));
    ASSERT_GE(Storage, 0);
    EXPECT_EQ(C.GetStream(C.IndexOfChild("\x01OLE", Storage)), Pattern(20, 'c'));
    EXPECT_EQ(C.IndexOf("\x01ole"), -1);  // still only below its parent
    // One unit for one unit: a sharp s is no "SS".
    EXPECT_EQ(C.GetStreamByName(QString::fromUtf8("STRA\u00dfE")), Pattern(10, 's'));
    EXPECT_EQ(C.IndexOf("STRASSE"), -1);
    EXPECT_EQ(CDFFoldedName(QStringLiteral("Book")), QStringLiteral("BOOK"));
}

TEST(CdfContainer, MissingNamesAndIndexes)
{
    TCfbBuilder B;
    B.Stream("Workbook", Pattern(100, 'w'));
    const QByteArray File = B.Build();
    EXPECT_EQ(FailureOf(File, [](TCDFContainer& C) { C.GetStreamByName("WordDocument"); }),
              QStringLiteral("DirEntry WordDocument not found"));
    EXPECT_EQ(FailureOf(File, [](TCDFContainer& C) { C.GetStream(7); }),
              QStringLiteral("CDF stream index out of directory range"));
    // -1 is what IndexOf answers for an unknown name, so an unchecked lookup passed on to
    // GetStream raises an error.
    EXPECT_EQ(FailureOf(File, [](TCDFContainer& C) { C.GetStream(-1); }),
              QStringLiteral("CDF stream index out of directory range"));
}

TEST(CdfContainer, SizeFieldsNeverOutgrowTheFile)
{
    TCfbBuilder B;
    B.Stream("mini", Pattern(100, 'm')).Stream("big", Pattern(5000, 'b'));
    QByteArray File = B.Build();
    // A root and a stream that claim nearly 4 GiB.
    TCfbBuilder::PutI32(File, B.DirEntryOffset(0) + 120, qint32(0xFFFFFFF0));
    // The bit pattern is 4294967280 unsigned but -16 as a signed number, so it tests the reading
    // of the field as well as the limit.
    TCfbBuilder::PutI32(File, B.DirEntryOffset(B.EntryIndex("big")) + 120, qint32(0xFFFFFFF0));
    TOpened O(File);
    EXPECT_EQ(O.Container->GetStreamByName("mini"), Pattern(100, 'm'));
    const QByteArray Big = O.Container->GetStreamByName("big");
    // Only the beginning is fixed: the ten sectors hold 5120 bytes, so padding may follow the 5000
    // that were written.
    EXPECT_TRUE(Big.startsWith(Pattern(5000, 'b')));
    EXPECT_LE(Big.size(), File.size());

    // A small stream claiming more than its chain holds stays within the
    // mini stream.
    QByteArray Short = B.Build();
    // 4000 stays below the 4096-byte limit, so the stream is still looked up in the mini stream,
    // where its 100 bytes occupy two mini sectors.
    TCfbBuilder::PutI32(Short, B.DirEntryOffset(B.EntryIndex("mini")) + 120, 4000);
    TOpened S(Short);
    const QByteArray Mini = S.Container->GetStreamByName("mini");
    EXPECT_TRUE(Mini.startsWith(Pattern(100, 'm')));
    EXPECT_LE(Mini.size(), 512);  // the mini stream: one sector
}

TEST(CdfContainer, ReadsFromTheStreamPosition)
{
    const QByteArray File = SampleBuilder().Build();
    QBuffer Buffer;
    Buffer.setData(QByteArray(100, 'p') + File);
    Buffer.open(QIODevice::ReadOnly);
    // The container takes the position it finds as the start of the file, so sector offsets count
    // from byte 100. Read from the device's start, the header would be a run of 'p'.
    Buffer.seek(100);
    TCDFContainer C(Buffer);
    EXPECT_EQ(C.GetStreamByName("WordDocument"), Pattern(5000, 'a'));
}
