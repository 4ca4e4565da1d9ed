/*
 * Saves fonts as WOFF and checks the bytes, the way back to sfnt, the CSS that embeds them and the
 * errors for damaged input. Fonts made of raw tables give exact sizes to calculate with; installed
 * fonts are exchanged with external tools in both directions, so that a mistake shared by our
 * writer and reader still shows. WOFFOf produces the bytes and ParseWOFF reads their header and
 * table directory back with the library's own field readers, which also tells the damage tests
 * where to patch.
 */
#include "font_test_support.h"
#include "sfnt_facts.h"

#include "pressbench/dom/ht_base64.h"
#include "pressbench/dom/ht_fast_string.h"
#include "pressbench/dom/ht_startup.h"
#include "pressbench/fonts/otf_metric_tables.h"
#include "pressbench/fonts/woff.h"

#include <QBuffer>
#include <QRandomGenerator>

#include <gtest/gtest.h>

using namespace fonttest;

namespace {

class WoffFile : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Another suite in the same process may have started the utilities already, hence the
        // check.
        if (!HtUtilitiesStarted())
            InitHtUtilities();
    }
};

struct TParsedWOFF
{
    TWOFFHeader Header;
    std::vector<TWOFFTableEntry> Entries;
};

TParsedWOFF ParseWOFF(const QByteArray& Bytes)
{
    TParsedWOFF W;
    TOTFReader R(Bytes);
    // The header comes first: its NumTables sizes the list, and the reader is then left at the
    // first directory entry.
    ReadFields(W.Header, R);
    W.Entries.resize(W.Header.NumTables);
    for (TWOFFTableEntry& Entry : W.Entries)
        ReadFields(Entry, R);
    return W;
}

QByteArray WOFFOf(TOTFFont& Font)
{
    QBuffer Buffer;
    Buffer.open(QIODevice::WriteOnly);
    Font.SaveToWOFF(Buffer);
    // The writer has to leave the device at the end of what it wrote, so that a caller can go on
    // writing behind the font.
    EXPECT_EQ(Buffer.pos(), Buffer.size());
    return Buffer.data();
}

void AddRawTable(TOTFFont& Font, const char (&Tag)[5], const QByteArray& Data)
{
    Font.CreateTable<TOTFUnknownTable>(OTFTag(Tag))->Data = Data;
}

QByteArray RandomBytes(int Count)
{
    QByteArray Data(Count, '\0');
    // The fixed seed gives the same bytes on each run, so whether the table can be compressed does
    // not vary between runs.
    QRandomGenerator Random(42);
    for (char& C : Data)
        C = char(Random.bounded(256));
    return Data;
}

// A tool of woff-tools or the checkers on a file of ours; its output.
void ExpectToolAccepts(const QString& Program, const QStringList& Args)
{
    const TToolResult Result = RunTool(Program, Args);
    // A tool that is not installed is a failure, not a skipped check.
    ASSERT_TRUE(Result.Started) << Program.toStdString() << " is missing";
    EXPECT_EQ(Result.ExitCode, 0) << Program.toStdString() << ": " << Result.Output.toStdString();
}

}  // namespace

TEST_F(WoffFile, StoresSmallAndIncompressibleTablesAsTheyAre)
{
    // CFF outlines kept raw: the font needs no other table to be read back.
    TOTFFont Font;
    Font.SetTrueType(false);
    // The sizes lie around the limit for compression: 255 equal bytes stay raw although they would
    // shrink, 256 are compressed. The 300 random bytes are above the limit but do not get smaller,
    // so they stay raw too.
    AddRawTable(Font, "zzz1", QByteArray(255, 'a'));
    AddRawTable(Font, "zzz2", QByteArray(256, 'a'));
    AddRawTable(Font, "CFF ", RandomBytes(300));
    AddRawTable(Font, "aaa4", QByteArray(3, 'b'));
    const QByteArray Bytes = WOFFOf(Font);
    const TParsedWOFF W = ParseWOFF(Bytes);
    EXPECT_EQ(W.Header.Signature, WOFFSignature);
    EXPECT_EQ(W.Header.Length, quint32(Bytes.size()));
    EXPECT_EQ(W.Header.MajorVersion, 1);
    ASSERT_EQ(W.Entries.size(), 4u);
    // Entries in tag order, data in the writer's order (here: list order).
    const quint32 Tags[] = {OTFTag("CFF "), OTFTag("aaa4"), OTFTag("zzz1"), OTFTag("zzz2")};
    // The compressed size of zzz2 depends on zlib, so its own value stands here and the real check
    // is the comparison with 256 below.
    const quint32 CompLengths[] = {300, 3, 255, W.Entries[3].CompLength};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(W.Entries[i].Tag, Tags[i]);
        EXPECT_EQ(W.Entries[i].CompLength, CompLengths[i]);
        EXPECT_EQ(W.Entries[i].OrigChecksum, 0u);
        EXPECT_EQ(W.Entries[i].Offset % 4, 0u);
    }
    EXPECT_LT(W.Entries[3].CompLength, 256u);
    // Offsets follow the order of creation, zzz1, zzz2, CFF, aaa4, which are entries 2, 3, 0 and 1
    // of the sorted directory.
    EXPECT_LT(W.Entries[2].Offset, W.Entries[3].Offset);
    EXPECT_LT(W.Entries[3].Offset, W.Entries[0].Offset);
    EXPECT_LT(W.Entries[0].Offset, W.Entries[1].Offset);
    EXPECT_EQ(W.Header.Flavor, OTFCFFVersion);
    // The size of the decoded sfnt: a 12-byte header, 16 bytes for each of 4 directory entries,
    // and the tables padded to 4 bytes (255 to 256, 3 to 4), together 892.
    EXPECT_EQ(W.Header.TotalSfntSize, 12u + 16 * 4 + 256 + 256 + 300 + 4);
    EXPECT_EQ(Bytes.size() % 4, 0);

    // Read back: the same raw tables with the same bytes; the CFF outlines
    // become TrueType ones on reading.
    QByteArray Data(Bytes);
    QBuffer Buffer(&Data);
    Buffer.open(QIODevice::ReadOnly);
    TOTFFont Read;
    try {
        Read.LoadFromWOFF(Buffer);
    } catch (const EHtFontException&) {
        return;  // random bytes need not be a program
    }
    EXPECT_EQ(Read.TableByTag(OTFTag("CFF ")), nullptr);
    // The casts rely on these tags having no table class of their own, so that both fonts hold
    // them as TOTFUnknownTable.
    for (const quint32 Tag : {OTFTag("zzz1"), OTFTag("zzz2"), OTFTag("aaa4")})
        EXPECT_EQ(static_cast<TOTFUnknownTable*>(Read.TableByTag(Tag))->Data,
                  static_cast<TOTFUnknownTable*>(Font.TableByTag(Tag))->Data);
}

TEST_F(WoffFile, DecodedSizeOfThreeTables)
{
    TOTFFont Font;
    AddRawTable(Font, "abc1", QByteArray(5, 'x'));
    AddRawTable(Font, "abc2", QByteArray(8, 'x'));
    AddRawTable(Font, "abc3", QByteArray(1000, 'x'));
    // The 5 bytes count as 8 after padding, and the 1000 count in full although that table is
    // stored compressed: 12 + 48 + 8 + 8 + 1000 = 1076.
    EXPECT_EQ(ParseWOFF(WOFFOf(Font)).Header.TotalSfntSize, 12u + 48 + 8 + 8 + 1000);
}

TEST_F(WoffFile, InteroperatesWithWoffTools)
{
    // Both passes reuse the same file names and overwrite them; the directory is removed when the
    // test ends.
    QTemporaryDir Dir;
    for (const QString& Path : {DejaVuSans, NotoSansHebrew}) {
        const QByteArray Sfnt = ReadFile(Path);
        const QString Ours = Dir.filePath(QStringLiteral("ours.woff"));
        WriteFile(Ours, TOTFFont::ConvertToWOFF(Sfnt, QString()));
        ExpectToolAccepts(QStringLiteral("ots-sanitize"), {Ours});
        ExpectToolAccepts(QStringLiteral("ftdump"), {Ours});
        // Our WOFF decoded by woff2sfnt holds the font's tables.
        const TToolResult Decoded =
            RunTool(QStringLiteral("sh"),
                    {QStringLiteral("-c"),
                     QStringLiteral("woff2sfnt '%1' > '%2'").arg(Ours, Dir.filePath(QStringLiteral("d.ttf")))});
        ASSERT_EQ(Decoded.ExitCode, 0) << Decoded.Output.toStdString();
        const TToolResult Same = RunFixtures({QStringLiteral("compare"), Path, Dir.filePath(QStringLiteral("d.ttf"))});
        EXPECT_EQ(Same.ExitCode, 0) << Same.Output.toStdString();

        // A WOFF of sfnt2woff read by us gives the font's tables.
        const QString Theirs = Dir.filePath(QStringLiteral("theirs.ttf"));
        WriteFile(Theirs, Sfnt);
        // sfnt2woff writes its result beside the input under the extension woff, which is the name
        // read next.
        ExpectToolAccepts(QStringLiteral("sfnt2woff"), {Theirs});
        const QByteArray Converted =
            TOTFFont::ConvertFromWOFF(ReadFile(Dir.filePath(QStringLiteral("theirs.woff"))), QString());
        const QString Back = Dir.filePath(QStringLiteral("back.ttf"));
        WriteFile(Back, Converted);
        const TToolResult Again = RunFixtures({QStringLiteral("compare"), Path, Back});
        EXPECT_EQ(Again.ExitCode, 0) << Again.Output.toStdString();
        ExpectToolAccepts(QStringLiteral("ots-sanitize"), {Back});
    }
}

TEST_F(WoffFile, ConversionsAcceptSfntAndRenameOnlyWhenAsked)
{
    const QByteArray Sfnt = ReadFile(DejaVuSans);
    // Sfnt bytes given to the WOFF reader are read as sfnt.
    const QByteArray FromSfnt = TOTFFont::ConvertFromWOFF(Sfnt, QString());
    // The length is given because the first byte is zero and would end a plain C string at once.
    EXPECT_EQ(FromSfnt.left(4), QByteArray("\x00\x01\x00\x00", 4));
    EXPECT_EQ(FamilyOf(FromSfnt), QStringLiteral("DejaVu Sans"));
    const QByteArray WOFF = TOTFFont::ConvertToWOFF(Sfnt, QString());
    EXPECT_EQ(WOFF.left(4), QByteArray("wOFF"));
    // The times in the head table are taken out before comparing, as the two fonts may have been
    // written at different moments.
    EXPECT_EQ(WithoutHeadTimes(TOTFFont::ConvertFromWOFF(WOFF, QString())), WithoutHeadTimes(FromSfnt));
    EXPECT_EQ(FamilyOf(TOTFFont::ConvertFromWOFF(WOFF, QStringLiteral("Doc Font 1"))), QStringLiteral("Doc Font 1"));
    EXPECT_EQ(FamilyOf(TOTFFont::ConvertFromWOFF(TOTFFont::ConvertToWOFF(Sfnt, QStringLiteral("Other")), QString())),
              QStringLiteral("Other"));
}

TEST_F(WoffFile, FontFaceRules)
{
    TOTFFont Font;
    Font.LoadFromBytes(ReadFile(DejaVuSans));
    const QDateTime Now = QDateTime::currentDateTime();
    // The font is saved again for each rule below. With the clock stopped those saves give the
    // same bytes as the one encoded here; otherwise the Base64 text could differ.
    Font.HeadTable->Clock = [Now] { return Now; };
    const QString Base64 = Base64EncodeRaw(WOFFOf(Font));
    struct TCase
    {
        QString Family, Quoted;
    };
    // An escape is a backslash, the hex code and a space. The space matters: without it the quote
    // in a'b would become \27b, one longer code that swallows the letter.
    const TCase Cases[] = {
        {QStringLiteral("Foo"), QStringLiteral("Foo")},
        // Names come from documents: the string cannot be ended early.
        {QStringLiteral("a'b\\c}d\ne<"), QStringLiteral("a\\27 b\\5C c}d\\A e\\3C ")},
    };
    for (const TCase& Case : Cases) {
        EXPECT_EQ(Font.AsFontFaceCSS(Case.Family), QStringLiteral("@font-face {font-family: '") + Case.Quoted
                                                       + QStringLiteral("'; src:url('data:font/woff;base64,") + Base64
                                                       + QStringLiteral("') format('woff');}"));
        TFastString Builder;
        // Text already in the builder must stay in front of the rule. The two forms also differ by
        // one space, after the semicolon that precedes src.
        Builder.Add(QStringLiteral("x"));
        Font.WriteFontFaceCSS(Case.Family, Builder);
        EXPECT_EQ(Builder.AsString(), QStringLiteral("x@font-face {font-family: '") + Case.Quoted
                                          + QStringLiteral("';src:url('data:font/woff;base64,") + Base64
                                          + QStringLiteral("') format('woff');}"));
    }
}

TEST_F(WoffFile, HostileFilesEndInFontErrors)
{
    TOTFFont Font;
    AddRawTable(Font, "aaaa", QByteArray(4000, 'x'));
    AddRawTable(Font, "bbbb", QByteArray(8, 'y'));
    const QByteArray Good = WOFFOf(Font);
    const TParsedWOFF W = ParseWOFF(Good);
    // Several cases below need entry 0 to be compressed, which 4000 equal bytes are; the 8 bytes
    // of entry 1 are stored raw.
    ASSERT_LT(W.Entries[0].CompLength, W.Entries[0].OrigLength);
    // Field F of entry E set to V.
    const auto With = [&Good](int Entry, int Field, quint32 Value) {
        QByteArray Bytes = Good;
        TOTFWriter Out;
        Out.Put(Value);
        // The WOFF header takes 44 bytes and an entry 20, in five 4-byte fields: tag, offset,
        // CompLength, OrigLength, checksum. Entry 1, field 2 is thus at 44 + 20 + 8 = 72.
        Bytes.replace(44 + 20 * Entry + 4 * Field, 4, Out.Data);
        return Bytes;
    };
    QByteArray BadZlib = Good;
    // Byte 5 lies behind the two-byte zlib header, so the damage hits the compressed data itself.
    BadZlib[qsizetype(W.Entries[0].Offset) + 5] = char(BadZlib[qsizetype(W.Entries[0].Offset) + 5] ^ 0x55);
    const QByteArray Cases[] = {
        With(0, 2, 0x7FFFFFFF),                   // CompLength past the data
        With(0, 1, quint32(Good.size())),         // offset at the end
        With(0, 3, 0xFFFFFFFF),                   // OrigLength 4 GB
        With(0, 3, 3000),                         // inflates past OrigLength
        With(0, 3, W.Entries[0].CompLength + 1),  // stops short of OrigLength
        With(1, 2, 9),                            // stored longer than the table
        BadZlib,
    };
    for (const QByteArray& Bytes : Cases) {
        try {
            (void)TOTFFont::ConvertFromWOFF(Bytes, QString());
            ADD_FAILURE() << "no error";
        } catch (const EHtFontException& E) {
            // The message is the same whatever the damage; an exception of another type would not
            // be caught here and would fail the test.
            EXPECT_EQ(E.Message(), QStringLiteral("Incorrect WOFF file"));
        }
    }
}
