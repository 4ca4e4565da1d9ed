/*
 * Reads compiled help archives at file level: directory, metadata, table of contents and
 * compressed sections. A real help file is compared with the project files it was made from, and
 * archives built in memory cover single features and defects. The order is fixed: headers first,
 * then the directory, then entries. For the compressed section, CompressedArchive writes a small
 * LZX stream whose layout a test can change in one field at a time.
 */
#include "pressbench/office/books/chm_file.h"

#include "pressbench/dom/ht_startup.h"
#include "pressbench/office/books/lzx_decoder.h"

#include "chm_test_archives.h"
#include "chm_test_support.h"
#include "lzx_test_streams.h"

#include <QBuffer>
#include <QCryptographicHash>

#include <gtest/gtest.h>

namespace {

const QString Compressed = QStringLiteral("::DataSpace/Storage/MSCompressed/");
const QByteArray ResetTablePath =
    "::DataSpace/Storage/MSCompressed/Transform/{7FC28940-9D31-11D0-9B27-00A0C91E9C7C}/InstanceData/ResetTable";

// An archive opened on its bytes, directory loaded.
struct TOpenArchive
{
    explicit TOpenArchive(const QByteArray& Bytes) : Buffer(), File(&Buffer, QStringLiteral("/tmp/t.chm"))
    {
        Buffer.setData(Bytes);
        Buffer.open(QIODevice::ReadOnly);
        Opened = File.ReadHeaders();
        if (Opened)
            File.LoadDirectory();
    }
    QBuffer Buffer;
    TCHMFile File;
    bool Opened;
};

QByteArray Entry(TCHMFile& File, const QString& Name)
{
    // Starts empty, so a missing entry, which leaves the bytes as they were, also comes back
    // empty.
    QByteArray Bytes;
    File.GetEntryBytes(Name, Bytes);
    return Bytes;
}

// The LZX section of the test archives: 8 blocks of 4096 bytes, each block
// one frame holding a stored block, a reset every 2 blocks.
struct TSectionLayout
{
    quint32 Version = 1;
    QByteArray Signature = "LZXC";
    quint64 BlockSize = 4096;
    int BrokenBlock = -1;
    qint64 UncompressedLength = -1;  // -1: the real length
    bool WithContent = true;
    quint32 ControlSection = 0;
};

constexpr int SectionBlocks = 8;
constexpr int SectionBlockSize = 4096;

QByteArray SectionData()
{
    QByteArray Data(SectionBlocks * SectionBlockSize, '\0');
    // The byte pattern repeats every 256 bytes, so without the block number all blocks would be
    // alike and a wrong one could pass. With it, byte 0 of block 3 is 3 and byte 0 of block 4 is
    // 4.
    for (int I = 0; I < Data.size(); ++I)
        Data[I] = char((I * 7 + I / SectionBlockSize) & 0xFF);
    return Data;
}

// Builds the blocks, the reset table with a 40-byte header and one 64-bit offset per block, and
// the control data, then stores them under their internal paths.
QByteArray CompressedArchive(const TSectionLayout& Layout)
{
    const QByteArray Data = SectionData();
    QByteArray Content;
    QByteArray Table(40, '\0');
    for (int K = 0; K < SectionBlocks; ++K) {
        QByteArray Offset(8, '\0');
        // The offset is where this block starts, so it is taken before the block is appended.
        TTestArchive::Put<quint64>(Offset, 0, quint64(Content.size()));
        Table += Offset;
        TBitWriter W;
        if (K % 2 == 0)
            W.Put(0, 1);  // the translation header follows each reset
        if (K == Layout.BrokenBlock) {
            // Block type 5 does not exist in LZX, so decoding has to fail at this block. The 24
            // bits are its length field.
            W.Put(5, 3);
            W.Put(0, 24);
            W.Align();
        } else {
            const char* Block = Data.constData() + K * SectionBlockSize;
            PutStoredBlock(W, TBytes(Block, Block + SectionBlockSize));
        }
        Content.append(reinterpret_cast<const char*>(W.Out.data()), qsizetype(W.Out.size()));
    }
    TTestArchive::Put<quint32>(Table, 4, SectionBlocks);
    TTestArchive::Put<quint64>(Table, 16,
                               quint64(Layout.UncompressedLength < 0 ? Data.size() : Layout.UncompressedLength));
    TTestArchive::Put<quint64>(Table, 24, quint64(Content.size()));
    TTestArchive::Put<quint64>(Table, 32, Layout.BlockSize);
    QByteArray Control(28, '\0');
    // Four bytes are replaced by four, so the fields after the signature keep their places.
    Control.replace(4, 4, Layout.Signature);
    TTestArchive::Put<quint32>(Control, 8, Layout.Version);
    TTestArchive::Put<quint32>(Control, 12, 2);
    TTestArchive::Put<quint32>(Control, 16, 2);

    TTestArchive A;
    A.AddStored("::DataSpace/NameList", NameList({QStringLiteral("Uncompressed"), QStringLiteral("MSCompressed")}));
    A.AddStored("::DataSpace/Storage/MSCompressed/ControlData", Control);
    // Marks the control data just added, so this line has to come before the next entry is
    // appended.
    A.Entries.back().Section = Layout.ControlSection;
    A.AddStored(ResetTablePath, Table);
    if (Layout.WithContent)
        A.AddStored("::DataSpace/Storage/MSCompressed/Content", Content);
    // Section 1, offset 5000, length 20000: the entry starts inside block 1 and ends inside block
    // 6, crossing the resets at blocks 2, 4 and 6.
    A.Entries.push_back({"/data.bin", 1, 5000, 20000});
    return A.Build();
}

}  // namespace

class CHMFile : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { InitHtUtilities(); }
};

TEST_F(CHMFile, FixtureEntriesMatchTheProjectFiles)
{
    TOpenArchive A(FileBytes(FixturesDir + QStringLiteral("/help.chm")));
    ASSERT_TRUE(A.Opened);
    for (const char* Name : {"index.htm", "style.css", "picture.png", "sub/page2.htm"}) {
        const QByteArray Source = FileBytes(FixturesDir + QStringLiteral("/chm_project/") + QLatin1String(Name));
        // Guards against a missing project file, which would otherwise match an unreadable entry
        // as equally empty.
        ASSERT_FALSE(Source.isEmpty()) << Name;
        EXPECT_EQ(Entry(A.File, QLatin1String(Name)), Source) << Name;
    }
    // The big page spans several frames and reset intervals.
    const QByteArray Big = Entry(A.File, QStringLiteral("BIG.HTM"));
    EXPECT_EQ(Big.size(), 105590);
    EXPECT_EQ(QCryptographicHash::hash(Big, QCryptographicHash::Sha1).toHex(),
              QByteArray("cab8941e3a3be85e9bc65497918bd01c6b92da99"));
    EXPECT_TRUE(A.File.SectionNames.contains(QStringLiteral("MSCompressed")));
}

TEST_F(CHMFile, FixtureMetadataAndContents)
{
    TOpenArchive A(FileBytes(FixturesDir + QStringLiteral("/help.chm")));
    ASSERT_TRUE(A.Opened);
    EXPECT_EQ(A.File.ContentsFileName.toLower(), QStringLiteral("toc.hhc"));
    EXPECT_EQ(A.File.DefaultPage(), QStringLiteral("index.htm"));
    ASSERT_TRUE(A.File.TOC);
    const struct
    {
        // Without a hook, a key is the lower-case path of item names, each with a dot in front.
        // The count covers nested items too.
        const char* Key;
        const char* Local;
    } Items[] = {{".intro", "index.htm"}, {".intro.second", "sub/page2.htm"}, {".big", "big.htm"}};
    EXPECT_EQ(A.File.TOC->Count(), 3);
    for (const auto& I : Items) {
        const TCHMTOCItem* Item = A.File.TOC->GetObject(QString::fromLatin1(I.Key));
        ASSERT_TRUE(Item) << I.Key;
        EXPECT_EQ(Item->Local, QLatin1String(I.Local));
    }
}

TEST_F(CHMFile, TOCKeysFromTheHook)
{
    TTestArchive T;
    // Four bytes precede the records. The record has code 0, length 8 and the file name with its
    // terminator; the explicit size 12 is needed because the literal contains zero bytes.
    T.AddStored("/#SYSTEM", QByteArray(4, '\0') + QByteArray("\0\0\x08\0toc.hhc\0", 12));
    T.AddStored("/toc.hhc", "<ul><li><object><param name=\"Name\" value=\"A\"><param name=\"Local\" value=\"a.htm\">"
                            "</object><ul><li><object><param name=\"Name\" value=\"B\">"
                            "<param name=\"Local\" value=\"b.htm\"></object></ul></ul>");
    QBuffer Buffer;
    Buffer.setData(T.Build());
    Buffer.open(QIODevice::ReadOnly);
    TCHMFile File(&Buffer, QString());
    ASSERT_TRUE(File.ReadHeaders());
    // The hook has to be set before LoadDirectory, which builds the contents tree; that is why
    // TOpenArchive is not used here. Levels start at 1 and Path[Level] is the item's own name, so
    // item B gets "2:B/B", found below in lower case.
    File.OnTOCItem = [](const QString& Name, const QStringList& Path, int Level, QString& Key) {
        Key = QString::number(Level) + u':' + Path[Level] + u'/' + Name;
    };
    File.LoadDirectory();
    ASSERT_TRUE(File.TOC);
    EXPECT_TRUE(File.TOC->GetObject(u"1:a/a"));
    EXPECT_TRUE(File.TOC->GetObject(u"2:b/b"));
}

TEST_F(CHMFile, DirectoryNamesAndStoredEntries)
{
    TTestArchive T;
    T.AddStored("/Mixed/Case.HTM", "page");
    T.AddStored("/a", "short");
    T.AddStored("/", "root");
    T.AddStored("/ab", "two");
    T.AddStored("/abc", "three");
    TOpenArchive A(T.Build());
    ASSERT_TRUE(A.Opened);
    const TCHMContentObject* Page = A.File.FindEntry(QStringLiteral("MIXED/case.htm"));
    ASSERT_TRUE(Page);
    EXPECT_EQ(Page->Name, QStringLiteral("Mixed/Case.HTM"));
    EXPECT_EQ(Page->Key, QStringLiteral("mixed/case.htm"));
    EXPECT_EQ(Entry(A.File, QStringLiteral("mixed/case.htm")), QByteArray("page"));
    EXPECT_EQ(Entry(A.File, QStringLiteral("abc")), QByteArray("three"));
    // Paths of up to three characters, counting the slash, are left out of the directory; "/abc"
    // is the shortest one here that is kept.
    for (const char* Absent : {"a", "", "ab"})
        EXPECT_FALSE(A.File.FindEntry(QLatin1String(Absent))) << Absent;
    // A name that is not found leaves the caller's bytes untouched rather than clearing them.
    QByteArray Kept("unchanged");
    A.File.GetEntryBytes(QStringLiteral("nothing.htm"), Kept);
    EXPECT_EQ(Kept, QByteArray("unchanged"));
    // Nothing in this archive names a start page, so its one .htm entry is taken.
    EXPECT_EQ(A.File.DefaultPage(), QStringLiteral("Mixed/Case.HTM"));
}

TEST_F(CHMFile, SystemRecordsNameTheContentsFile)
{
    // A record is a 16-bit code, a 16-bit length and the data.
    auto Record = [](quint16 Code, const QByteArray& Data) {
        QByteArray R(4, '\0');
        TTestArchive::Put<quint16>(R, 0, Code);
        TTestArchive::Put<quint16>(R, 2, quint16(Data.size()));
        return R + Data;
    };
    const struct
    {
        const char* Name;
        QByteArray System;
        bool WithHelpHhc;
        const char* Contents;
    } Cases[] = {
        {"code 6 with entry", Record(6, QByteArray("help", 5)), true, "help.hhc"},
        {"code 6 without entry", Record(6, QByteArray("help", 5)), false, ""},
        {"code 0 wins", Record(0, QByteArray("a.hhc", 6)) + Record(6, QByteArray("help", 5)), true, "a.hhc"},
        {"later code 0 overrides", Record(0, "x.hhc") + Record(0, "y.hhc"), false, "y.hhc"},
        {"record past the end", Record(0, "cut.hhc").left(9), false, "cut.h"},
    };
    for (const auto& C : Cases) {
        TTestArchive T;
        T.AddStored("/#SYSTEM", QByteArray(4, '\0') + C.System);
        if (C.WithHelpHhc)
            T.AddStored("/help.hhc", "<ul></ul>");
        TOpenArchive A(T.Build());
        ASSERT_TRUE(A.Opened);
        EXPECT_EQ(A.File.ContentsFileName, QLatin1String(C.Contents)) << C.Name;
    }
}

TEST_F(CHMFile, WindowsTakeTextsFromStrings)
{
    // The texts start at offsets 1, 7, 15 and 25, the numbers written into the window record
    // below.
    const QByteArray Strings("\0Title\0toc.hhc\0index.hhk\0start.htm\0", 35);
    // An 8-byte header with the number of records and their size, then one record of 0x188 bytes.
    QByteArray Windows(8 + 0x188, '\0');
    TTestArchive::Put<quint32>(Windows, 0, 1);
    TTestArchive::Put<quint32>(Windows, 4, 0x188);
    TTestArchive::Put<quint32>(Windows, 8 + 20, 1);
    TTestArchive::Put<quint32>(Windows, 8 + 96, 7);
    TTestArchive::Put<quint32>(Windows, 8 + 100, 15);
    TTestArchive::Put<quint32>(Windows, 8 + 104, 25);
    TTestArchive T;
    T.AddStored("/#WINDOWS", Windows);
    T.AddStored("/#STRINGS", Strings);
    T.AddStored("/start.htm", "<p>start</p>");
    // A second page shows that the default comes from the window record and not from being the
    // only choice.
    T.AddStored("/other.htm", "<p>other</p>");
    TOpenArchive A(T.Build());
    ASSERT_TRUE(A.Opened);
    EXPECT_EQ(A.File.Title, QStringLiteral("Title"));
    EXPECT_EQ(A.File.ContentsFileName, QStringLiteral("toc.hhc"));
    EXPECT_EQ(A.File.IndexFileName, QStringLiteral("index.hhk"));
    EXPECT_EQ(A.File.DefaultPage(), QStringLiteral("start.htm"));
    qint64 Offset = 1;
    EXPECT_EQ(TCHMFile::ReadStringAt(Strings, Offset), QStringLiteral("Title"));
    // The offset moves past the text and its terminator: 1 + 5 + 1 = 7.
    EXPECT_EQ(Offset, 7);
    Offset = 1000;
    EXPECT_EQ(TCHMFile::ReadStringAt(Strings, Offset), QString());
}

TEST_F(CHMFile, CompressedRanges)
{
    const QByteArray Data = SectionData();
    // Decoding starts at the last reset at or before the range. Bytes 22528 to 25527 lie in blocks
    // 5 and 6 and start from the reset at block 4. A fault in block 4 is survived, since block 5
    // can still be read, block 3 is not needed, and a fault in block 5 loses the whole range.
    const struct
    {
        const char* Name;
        quint32 Offset;
        quint32 Length;
        int Broken;
        bool Readable;
    } Cases[] = {
        {"start", 0, 10, -1, true},
        {"one block", 4096 + 5, 100, -1, true},
        {"across blocks and resets", 4000, 9000, -1, true},
        {"to the end", 7 * 4096, 4096, -1, true},
        {"warm-up block broken", 5 * 4096 + 2048, 3000, 4, true},
        {"block before the reset point broken", 5 * 4096 + 2048, 3000, 3, true},
        {"read block broken", 5 * 4096 + 2048, 3000, 5, false},
        {"past the section", 8 * 4096 - 10, 11, -1, false},
    };
    for (const auto& C : Cases) {
        TSectionLayout Layout;
        Layout.BrokenBlock = C.Broken;
        TOpenArchive A(CompressedArchive(Layout));
        ASSERT_TRUE(A.Opened);
        // The old content must be replaced in each case, also when the range cannot be read.
        QByteArray Bytes("x");
        A.File.DecompressRange(Compressed, C.Length, Bytes, C.Offset);
        EXPECT_EQ(Bytes, C.Readable ? Data.mid(C.Offset, C.Length) : QByteArray()) << C.Name;
    }
    TOpenArchive A(CompressedArchive({}));
    EXPECT_EQ(Entry(A.File, QStringLiteral("data.bin")), Data.mid(5000, 20000));
}

TEST_F(CHMFile, UnreadableSectionsGiveNoBytes)
{
    // Applies one change to a default layout, so each row differs from a readable archive in a
    // single point.
    auto Changed = [](auto Change) {
        TSectionLayout S;
        Change(S);
        return S;
    };
    const struct
    {
        const char* Name;
        TSectionLayout Layout;
    } Cases[] = {
        {"signature", Changed([](TSectionLayout& S) { S.Signature = "LZXD"; })},
        {"version 3", Changed([](TSectionLayout& S) { S.Version = 3; })},
        {"block size 0", Changed([](TSectionLayout& S) { S.BlockSize = 0; })},
        {"block size above the window", Changed([](TSectionLayout& S) { S.BlockSize = 1 << 20; })},
        {"entry above the uncompressed length", Changed([](TSectionLayout& S) { S.UncompressedLength = 1000; })},
        {"no content", Changed([](TSectionLayout& S) { S.WithContent = false; })},
        {"control data in the section itself", Changed([](TSectionLayout& S) { S.ControlSection = 1; })},
    };
    for (const auto& C : Cases) {
        TOpenArchive A(CompressedArchive(C.Layout));
        // The defect sits in the section only: headers and directory still load, and just the
        // entry comes back empty.
        ASSERT_TRUE(A.Opened) << C.Name;
        EXPECT_TRUE(Entry(A.File, QStringLiteral("data.bin")).isEmpty()) << C.Name;
    }
}

TEST_F(CHMFile, StoredSectionWithoutResetTable)
{
    TTestArchive T;
    T.AddStored("::DataSpace/NameList", NameList({QStringLiteral("Uncompressed"), QStringLiteral("Plain")}));
    T.AddStored("::DataSpace/Storage/Plain/Content", "0123456789");
    // Offset 3 and length 4 in the second section, whose content is taken as it stands when there
    // is no reset table.
    T.Entries.push_back({"/part.txt", 1, 3, 4});
    TOpenArchive A(T.Build());
    ASSERT_TRUE(A.Opened);
    EXPECT_EQ(Entry(A.File, QStringLiteral("part.txt")), QByteArray("3456"));
}

TEST_F(CHMFile, DamagedArchivesAreReadSafely)
{
    const QByteArray Fixture = FileBytes(FixturesDir + QStringLiteral("/help.chm"));
    QByteArray BadChunkSize = Fixture;
    // The 64-bit value at byte 72 is the position of the directory header, and its chunk size is
    // 16 bytes in. A zero there has to be refused while opening.
    TTestArchive::Put<quint32>(BadChunkSize, int(qFromLittleEndian<quint64>(Fixture.constData() + 72)) + 16, 0);
    EXPECT_FALSE(TOpenArchive(BadChunkSize).Opened);
    EXPECT_FALSE(TOpenArchive("ITSF").Opened);
    EXPECT_FALSE(TOpenArchive(QByteArray(200, 'x')).Opened);
    for (const qsizetype Size : {Fixture.size() / 2, Fixture.size() - 100, qsizetype(0x2000)}) {
        TOpenArchive A(Fixture.left(Size));
        // Both outcomes are allowed for a cut archive; what counts is that neither opening nor
        // reading faults.
        if (!A.Opened)
            continue;
        for (const char* Name : {"index.htm", "big.htm", "picture.png"})
            Entry(A.File, QLatin1String(Name));  // whatever is there, without faults
    }
}
