/*
 * Tests the metric, name, OS/2, post, head and maxp tables one at a time, mostly by loading
 * hand-made bytes, saving the table and checking the result or loading it again. Tables that stand
 * alone are built with a null font. Those that depend on others, such as hmtx and head, are
 * created inside a TOTFFont whose table pointers must be set before loading or saving. The last
 * test covers the big-endian word helpers.
 */
#include "font_test_support.h"

#include "pressbench/fonts/glyf_table.h"
#include "pressbench/fonts/otf_font.h"
#include "pressbench/fonts/otf_metric_tables.h"
#include "pressbench/fonts/otf_name_table.h"
#include "pressbench/fonts/otf_os2_table.h"
#include "pressbench/fonts/otf_post_table.h"

#include <QBuffer>

#include <gtest/gtest.h>

using namespace fonttest;

namespace {

QByteArray WordBytes(std::initializer_list<quint16> Values)
{
    TOTFWriter W;
    for (quint16 V : Values)
        W.Put(V);
    return W.Data;
}

// A name table of format 0 with one record per entry (platform, encoding,
// language, name id, text as single bytes), strings in record order.
QByteArray NameTableBytes(const std::vector<std::array<quint16, 4>>& Records, const QStringList& Texts)
{
    TOTFWriter W;
    // The strings start after the 6-byte header and the 12-byte records, so four records put them
    // at 54.
    W.Put(quint16(0)), W.Put(quint16(Records.size())), W.Put(quint16(6 + 12 * Records.size()));
    quint16 Offset = 0;
    for (std::size_t i = 0; i < Records.size(); ++i) {
        for (quint16 V : Records[i])
            W.Put(V);
        // Character counts serve as byte lengths because the texts are written as Latin-1, one
        // byte per character.
        W.Put(quint16(Texts[int(i)].size())), W.Put(Offset);
        Offset = quint16(Offset + Texts[int(i)].size());
    }
    for (const QString& T : Texts)
        W.Data.append(T.toLatin1());
    return W.Data;
}

}  // namespace

TEST(FontTables, OS2SizesByVersion)
{
    struct TCase
    {
        quint16 Version;
        qsizetype ReadBytes, WrittenBytes;
    };
    // Version 0 is the uneven case: 78 bytes are read but 96 are written, so the content is
    // compared over ReadBytes alone.
    for (const TCase& C :
         {TCase{0, 78, 96}, TCase{1, 86, 86}, TCase{2, 96, 96}, TCase{4, 96, 96}, TCase{5, 100, 100}}) {
        QByteArray Bytes(C.ReadBytes, '\x11');
        Bytes.replace(0, 2, WordBytes({C.Version}));
        Bytes.replace(58, 4, QByteArray("ABCD"));
        // The filler differs from the 0x11 body, so a byte read too far would show up in the count
        // of 0x22 below.
        Bytes.append(QByteArray(8, '\x22'));  // bytes of later versions are not read
        TOTFOS2Table Table(nullptr);
        LoadTable(Table, Bytes);
        EXPECT_EQ(Table.achVendID, OTFTag("ABCD"));
        const QByteArray Written = SaveTable(Table);
        EXPECT_EQ(Written.size(), C.WrittenBytes) << C.Version;
        EXPECT_EQ(Written.first(C.ReadBytes), Bytes.first(C.ReadBytes)) << C.Version;
        EXPECT_EQ(Written.count('\x22'), 0) << C.Version;
    }
}

TEST(FontTables, PostVersion2WrittenAs3)
{
    TOTFFont Font;
    Font.LoadFromBytes(ReadFile(DejaVuSans));
    ASSERT_NE(Font.PostTable, nullptr);
    EXPECT_EQ(Font.PostTable->version, TOTFPostScriptTable::Version20);
    EXPECT_EQ(Font.PostTable->GlyphNameIndex.size(), std::size_t(Font.MaxPTable->numGlyphs));
    EXPECT_FALSE(Font.PostTable->GlyphNames.empty());
    const qint32 Angle = Font.PostTable->italicAngle;
    // Saving drops the glyph names and leaves the 32-byte header, while its other values, here the
    // italic angle, must survive.
    const QByteArray Written = SaveTable(*Font.PostTable);
    ASSERT_EQ(Written.size(), 32);
    TOTFPostScriptTable Again(nullptr);
    LoadTable(Again, Written);
    EXPECT_EQ(Again.version, TOTFPostScriptTable::Version30);
    EXPECT_EQ(Again.italicAngle, Angle);
}

TEST(FontTables, NameRecordsSortedWithoutGaps)
{
    TOTFNameTable Table(nullptr);
    // The records are deliberately out of order. Loading keeps the file's order, so index 1 is
    // still "Bbb"; saving sorts by platform, encoding, language and name id.
    LoadTable(Table, NameTableBytes(
                         {{3, 1, 1033, 4}, {1, 0, 0, 1}, {3, 1, 1033, 1}, {1, 0, 0, 0}},
                         {QStringLiteral("Dd"), QStringLiteral("Bbb"), QStringLiteral("C"), QStringLiteral("AAAA")}));
    ASSERT_EQ(Table.Strings.size(), 4u);
    EXPECT_EQ(Table.Strings[1], QByteArray("Bbb"));
    TOTFNameTable Written(nullptr);
    LoadTable(Written, SaveTable(Table));
    ASSERT_EQ(Written.Records.size(), 4u);
    EXPECT_EQ(Written.stringOffset, 6 + 12 * 4);
    const QByteArray Expected[] = {"AAAA", "Bbb", "C", "Dd"};
    // With lengths 4, 3, 1 and 2 the sorted strings must start at 0, 4, 7 and 8, each right where
    // the one before ends.
    quint16 Offset = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(Written.Strings[i], Expected[i]);
        EXPECT_EQ(Written.Records[i].offset, Offset);
        Offset = quint16(Offset + Written.Records[i].length);
    }
}

TEST(FontTables, SetFontNameAddsTheOtherPlatform)
{
    struct TCase
    {
        quint16 Platform, Encoding, AddedPlatform;
    };
    // Each case starts with names on one platform, 3 or 1, and expects the other one to be added.
    for (const TCase& C : {TCase{3, 0, 1}, TCase{1, 0, 3}}) {
        TOTFNameTable Table(nullptr);
        for (quint16 Id : {0, 1, 2, 3, 4, 5, 6, 16, 17})
            Table.AddName(C.Platform, C.Encoding, QByteArray("old"), Id, 0);
        Table.SetFontName(QStringLiteral("Fam"));
        // The nine old records stay in place and seven are appended, ids 0 to 6; ids 16 and 17 get
        // no counterpart on the added platform.
        ASSERT_EQ(Table.Records.size(), 9u + 7u);
        const bool Wide = C.Platform == 3;
        EXPECT_EQ(Table.Strings[1], Wide ? NameUTF16BE(QStringLiteral("Fam")) : QByteArray("Fam"));
        EXPECT_EQ(Table.Strings[0], Wide ? NameUTF16BE(QStringLiteral("(c)")) : QByteArray("(c)"));
        // Index 8 holds id 17, the last of the ids added above, not id 8.
        EXPECT_EQ(Table.Strings[8], Wide ? NameUTF16BE(QStringLiteral("Regular")) : QByteArray("Regular"));
        EXPECT_EQ(Table.Strings[5], QByteArray("old"));  // the version is kept
        // Platform 3 records that came with encoding 0 are changed to encoding 1.
        if (Wide) {
            EXPECT_EQ(Table.Records[0].encodingID, 1);
        }
        for (quint16 Id = 0; Id < 7; ++Id)
            EXPECT_TRUE(Table.HasName(C.AddedPlatform, Id)) << Id;
        const QString Added[] = {QStringLiteral("(c)"), QStringLiteral("Fam"), QStringLiteral("Regular"),
                                 QStringLiteral("DUD"), QStringLiteral("Fam"), QStringLiteral("1.0"),
                                 QStringLiteral("Fam")};
        // The added names follow the nine old ones in id order, so id k sits at index 9 + k.
        for (std::size_t k = 0; k < 7; ++k)
            EXPECT_EQ(Table.Strings[9 + k], C.AddedPlatform == 3 ? NameUTF16BE(Added[k]) : NameSingleBytes(Added[k]));
    }
}

TEST(FontTables, HMetricsBeyondGlyphCount)
{
    TOTFFont Font;
    Font.CreateTable<TOTFHHeaderTable>()->numberOfHMetrics = 5;
    Font.CreateTable<TOTFMaxProfileTable>()->numGlyphs = 3;
    // GetTable counts in order of creation, so hhea is 0 and maxp is 1. Both pointers must be set
    // before hmtx is loaded, since its counts come from there.
    Font.HHeaTable = dynamic_cast<TOTFHHeaderTable*>(Font.GetTable(0));
    Font.MaxPTable = dynamic_cast<TOTFMaxProfileTable*>(Font.GetTable(1));
    auto* HMtx = Font.CreateTable<TOTFHMetricsTable>();
    // The 28 bytes would hold seven pairs, but numberOfHMetrics asks for five. With three glyphs
    // the number of extra bearings would be 3 - 5, which must count as none rather than wrap
    // around; 7 and 8 stay unread.
    LoadTable(*HMtx, WordBytes({500, 10, 501, 11, 502, 12, 503, 13, 504, 14, 7, 8}));
    ASSERT_EQ(HMtx->HMetrics.size(), 5u);
    EXPECT_EQ(HMtx->HMetrics[4].advanceWidth, 504);
    EXPECT_TRUE(HMtx->LeftSideBearings.empty());
}

TEST(FontTables, HeadTimesFromClockAndBoxWithEmptyGlyph)
{
    TOTFFont Font;
    Font.HeadTable = Font.CreateTable<TOTFFontHeaderTable>();
    Font.GlyfTable = Font.CreateTable<TOTFGlyphTable>();
    Font.GlyfTable->Glyphs.resize(2);
    // An empty glyph takes part in the font box as 0, 0, 0, 0, which is why the minimum below is 0
    // and not 10 and 20.
    Font.GlyfTable->Glyphs[0].Empty = true;
    TOTFGlyph& G = Font.GlyfTable->Glyphs[1];
    G.xMin = 10, G.yMin = 20, G.xMax = 300, G.yMax = 400;
    // This much glyph data makes the head table choose the long loca format, 1.
    G.Data = QByteArray(70000, '\0');
    // Times count seconds from the start of 1904: one day is 86400, and 1.6 seconds more rounds to
    // 86402. The fixed clock keeps the result repeatable.
    Font.HeadTable->Clock = [] { return QDateTime(QDate(1904, 1, 2), QTime(0, 0, 1, 600)); };
    TOTFFontHeaderTable Written(nullptr);
    LoadTable(Written, SaveTable(*Font.HeadTable));
    EXPECT_EQ(Written.created, 86402);
    EXPECT_EQ(Written.modified, Written.created);
    EXPECT_EQ(Written.xMin, 0);
    EXPECT_EQ(Written.yMin, 0);
    EXPECT_EQ(Written.xMax, 300);
    EXPECT_EQ(Written.yMax, 400);
    EXPECT_EQ(Written.indexToLocFormat, 1);
}

TEST(FontTables, MaxProfileVersions)
{
    for (const quint32 Version : {TOTFMaxProfileTable::Version05, TOTFMaxProfileTable::Version10}) {
        TOTFMaxProfileTable Table(nullptr);
        Table.version = Version;
        Table.maxZones = 2;
        const QByteArray Written = SaveTable(Table);
        EXPECT_EQ(Written.size(), Version == TOTFMaxProfileTable::Version05 ? 6 : 32);
        TOTFMaxProfileTable Again(nullptr);
        // The filler brings the 6-byte version up to 32 bytes. If the loader ignored the version,
        // it would read maxZones from the filler as 0x0101 instead of leaving it 0.
        LoadTable(Again, Written + QByteArray(26, '\x01'));
        EXPECT_EQ(Again.maxZones, Version == TOTFMaxProfileTable::Version05 ? 0 : 2);
    }
}

TEST(FontTables, CountedWords)
{
    QByteArray Data = WordBytes({0, 3, 7, 8, 9});
    QBuffer Buffer(&Data);
    Buffer.open(QIODevice::ReadOnly);
    std::vector<quint16> A{42};
    // A count of zero leaves the vector as it was, so 42 stays. The next call goes on from the
    // same stream position and finds the count 3.
    ReadCountedBEWords(Buffer, A);
    EXPECT_EQ(A, std::vector<quint16>{42});
    ReadCountedBEWords(Buffer, A);
    EXPECT_EQ(A, (std::vector<quint16>{7, 8, 9}));
    // In contrast to a zero count, a read that finds no data empties the vector.
    ReadBEWords(Buffer, A, 4);  // past the end: nothing left to read
    EXPECT_TRUE(A.empty());

    QBuffer Out;
    Out.open(QIODevice::WriteOnly);
    WriteCountedBEWords(Out, {7, 0xABCD});
    WriteBEInt16(Out, -2);
    // The count goes first, and -2 is stored as its two's complement, 0xFFFE.
    EXPECT_EQ(Out.data(), WordBytes({2, 7, 0xABCD, 0xFFFE}));

    quint32 Longs[] = {0x11223344, 0xA0B0C0D0};
    SwapLongs(Longs, 2);
    EXPECT_EQ(Longs[0], 0x44332211u);
    EXPECT_EQ(Longs[1], 0xD0C0B0A0u);
}
