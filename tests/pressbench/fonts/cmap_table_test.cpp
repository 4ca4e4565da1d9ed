/*
 * Checks how cmap tables are read, searched, changed and written. Small tables are put together
 * byte by byte, loaded through CMapFrom and often saved again to compare bytes or lookups; one
 * real font is compared code by code with fontTools. Saving may change the table in memory, since
 * it drops a format 0 subtable beside a format 4 one, so the order of saving and checking matters.
 */
#include "common/source_folder.h"
#include "font_test_support.h"

#include "pressbench/fonts/cmap_table.h"
#include "pressbench/fonts/otf_font.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <bit>
#include <map>

using namespace fonttest;

namespace {

// MapText fills a vector of the caller's glyph type and sets these two members, so their names are
// part of the interface.
struct TGlyph
{
    quint32 CodePoint = 0;
    quint32 GlyphId = 0;
};

// Big-endian bytes of 16-bit (W) and 32-bit (L) values.
struct TBytes
{
    // The cast picks the 16-bit overload of Put and drops higher bits. Returning the object lets
    // fields be chained in file order.
    TBytes& W(quint32 V)
    {
        Out.Put(quint16(V));
        return *this;
    }
    TBytes& L(quint32 V)
    {
        Out.Put(V);
        return *this;
    }
    TOTFWriter Out;
};

// A cmap of the records (offsets counted from the end of the records) and
// the subtable bytes after them.
QByteArray CMapOf(const std::vector<TCMAPEncodingRec>& Records, const QByteArray& Body)
{
    // The header takes 4 bytes and each record 8, so with two records an offset of 0 is written as
    // 20. The number of records must match the list, because the body's position depends on it.
    TBytes B;
    B.W(0).W(quint32(Records.size()));
    for (const TCMAPEncodingRec& Rec : Records)
        B.W(Rec.PlatformID).W(Rec.EncodingID).L(quint32(4 + 8 * Records.size()) + Rec.Offset);
    return B.Out.Data + Body;
}

struct TSegment
{
    // Delta is added to the code or to the glyph read from the array. RangeOffset counts bytes
    // from its own place in the file, and 0 means that the array is not used.
    quint16 Start, End;
    qint16 Delta;
    quint16 RangeOffset;
};

QByteArray Format4Bytes(const std::vector<TSegment>& Segments, const std::vector<quint16>& GlyphIds)
{
    const quint32 N = quint32(Segments.size());
    // The search fields need the largest power of two not above N. Four segments give Power 4, so
    // the fields are 8, 2 and 0. N must be at least 1, or the last field would wrap around.
    quint32 Power = 1;
    while (Power * 2 <= N)
        Power *= 2;
    TBytes B;
    // The length is 16 fixed bytes, 8 per segment and 2 per glyph id: four segments and three ids
    // make 54.
    B.W(4).W(16 + 8 * N + 2 * quint32(GlyphIds.size())).W(0).W(2 * N).W(2 * Power);
    B.W(quint32(std::countr_zero(Power))).W(2 * N - 2 * Power);
    // The format stores parallel arrays, not whole segments: the ends come first, then a padding
    // word, the starts, the deltas and the range offsets. The glyph ids must follow directly,
    // since range offsets reach into them.
    for (const TSegment& S : Segments)
        B.W(S.End);
    B.W(0);
    for (const TSegment& S : Segments)
        B.W(S.Start);
    for (const TSegment& S : Segments)
        B.W(quint16(S.Delta));
    for (const TSegment& S : Segments)
        B.W(S.RangeOffset);
    for (const quint16 G : GlyphIds)
        B.W(G);
    return B.Out.Data;
}

// Formats 12 and 13 share this layout and differ in how a group is read, so one builder serves
// both. Two groups make 16 + 2 * 12 = 40 bytes.
QByteArray Format12Bytes(quint16 Format, const std::vector<TCMAPSequentialMapGroup>& Groups)
{
    TBytes B;
    B.W(Format).W(0).L(16 + 12 * quint32(Groups.size())).L(0).L(quint32(Groups.size()));
    for (const TCMAPSequentialMapGroup& G : Groups)
        B.L(G.StartCharCode).L(G.EndCharCode).L(G.StartGlyphID);
    return B.Out.Data;
}

std::unique_ptr<TOTFCMAPTable> CMapFrom(const QByteArray& Bytes)
{
    // The table is loaded without a font to own it.
    auto Table = std::make_unique<TOTFCMAPTable>(nullptr);
    LoadTable(*Table, Bytes);
    return Table;
}

// The parameter is not const because saving may remove subtables from Table.
std::unique_ptr<TOTFCMAPTable> RoundTripped(TOTFCMAPTable& Table)
{
    return CMapFrom(SaveTable(Table));
}

std::vector<TCMAPEncodingRec> RecordsOf(const QByteArray& Bytes)
{
    return CMapFrom(Bytes)->Records;
}

std::map<quint32, quint32> ReferenceCMap(const QString& FontPath)
{
    const QString Script = SourceFolderOf(__FILE__) + QStringLiteral("/cmap_reference.py");
    const TToolResult Result = RunTool(QStringLiteral("/usr/bin/python3"), {Script, FontPath});
    // A failed run is reported here but still returns a map, so a caller has to check its size
    // before relying on it.
    EXPECT_TRUE(Result.Started && Result.ExitCode == 0) << Result.Output.toStdString();
    std::map<quint32, quint32> Map;
    for (const QString& Line : Result.Output.split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList Parts = Line.split(u' ');
        // Lines hold a decimal code and a glyph; lines with another number of parts are skipped.
        if (Parts.size() == 2)
            Map[Parts[0].toUInt()] = Parts[1].toUInt();
    }
    return Map;
}

// Every code point outside the surrogates, as text.
QString AllCodePoints(std::vector<quint32>& Codes)
{
    // Codes grows in step with the characters, so entry i names the i-th of 1,112,064 code points.
    // Surrogates are left out because a high one followed by a low one would be read as a single
    // character.
    QString Text;
    for (char32_t Code = 0; Code <= 0x10FFFF; ++Code) {
        if (Code >= 0xD800 && Code <= 0xDFFF)
            continue;
        Codes.push_back(Code);
        if (QChar::requiresSurrogates(Code))
            Text.append(QChar(QChar::highSurrogate(Code))).append(QChar(QChar::lowSurrogate(Code)));
        else
            Text.append(QChar(char16_t(Code)));
    }
    return Text;
}

void ExpectMapsAs(const TOTFCMAPTable& Table, const std::map<quint32, quint32>& Reference)
{
    std::vector<quint32> Codes;
    const QString Text = AllCodePoints(Codes);
    std::vector<TGlyph> Glyphs;
    Table.MapText(Text, 0, Text.size(), Glyphs);
    // The comparison below pairs the two lists by index, so it makes no sense with unequal
    // lengths.
    ASSERT_EQ(Glyphs.size(), Codes.size());
    int Wrong = 0;
    // Stopping at the fifth wrong glyph keeps a broken table from printing a million failures.
    // Codes missing from the reference must map to glyph 0.
    for (std::size_t i = 0; i < Codes.size() && Wrong < 5; ++i) {
        const auto It = Reference.find(Codes[i]);
        const quint32 Expected = It == Reference.end() ? 0 : It->second;
        EXPECT_EQ(Glyphs[i].CodePoint, Codes[i]);
        if (Glyphs[i].GlyphId != Expected) {
            ++Wrong;
            ADD_FAILURE() << "U+" << std::hex << Codes[i] << ": " << Glyphs[i].GlyphId << " instead of " << Expected;
        }
    }
}

}  // namespace

TEST(CmapTable, EveryCodePointOfDejaVuSansMapsAsFontTools)
{
    const std::map<quint32, quint32> Reference = ReferenceCMap(DejaVuSans);
    // Guards against a reference that is empty or cut short.
    ASSERT_GT(Reference.size(), 5000u);
    TOTFFont Font;
    Font.LoadFromBytes(ReadFile(DejaVuSans));
    ASSERT_NE(Font.CMapTable, nullptr);
    ExpectMapsAs(*Font.CMapTable, Reference);
    // Written (sorted and merged) and read again, it still maps the same.
    ExpectMapsAs(*RoundTripped(*Font.CMapTable), Reference);
}

TEST(CmapTable, Format4AddRangeReplacesOnlyWholeSegments)
{
    TCMAPFormat4Table T;
    T.AddRange(65, 90, 1);
    // The same range again replaces the segment, and its delta becomes 3 - 65 = -62.
    T.AddRange(65, 90, 3);
    ASSERT_EQ(T.Segments.size(), 1u);
    EXPECT_EQ(T.Segments[0].IdDelta, -62);
    // A range inside an existing segment is ignored, so 70 still gives 70 - 62 = 8.
    T.AddRange(70, 71, 9);
    ASSERT_EQ(T.Segments.size(), 1u);
    EXPECT_EQ(T.CharToGlyph(70), 8u);
    // This range overlaps the segment without lying inside it, so the old segment goes as a whole,
    // including 65 to 79 which the new one does not cover.
    T.AddRange(80, 100, 7);
    ASSERT_EQ(T.Segments.size(), 1u);
    EXPECT_EQ(T.Segments[0].StartCode, 80);
    EXPECT_EQ(T.Segments[0].EndCode, 100);
    EXPECT_EQ(T.CharToGlyph(81), 8u);
    EXPECT_EQ(T.CharToGlyph(70), 0u);
}

TEST(CmapTable, Format4WriteMergesAdjacentSegments)
{
    TOTFCMAPTable Table(nullptr);
    auto* F4 = static_cast<TCMAPFormat4Table*>(Table.AddSubtable(std::make_unique<TCMAPFormat4Table>()));
    F4->AddRange(71, 80, 7);  // same delta as 65..70 to glyph 1
    F4->AddRange(65, 70, 1);
    // The delta is 1, so 0xFFFF wraps around to glyph 0. This is the closing segment of format 4,
    // which stays apart from the merged one and does not count for LastCode.
    F4->AddRange(0xFFFF, 0xFFFF, 0x10000);
    const auto Read = RoundTripped(Table);
    ASSERT_EQ(Read->Count(), 1);
    const auto& Segments = static_cast<TCMAPFormat4Table*>(Read->GetSubtable(0))->Segments;
    ASSERT_EQ(Segments.size(), 2u);
    EXPECT_EQ(Segments[0].StartCode, 65);
    EXPECT_EQ(Segments[0].EndCode, 80);
    EXPECT_EQ(Read->CharToGlyph(75), 11u);
    EXPECT_EQ(Read->CharToGlyph(0xFFFF), 0u);
    EXPECT_EQ(Read->LastCode(), 80u);
}

TEST(CmapTable, Format4RangeOffsetsStayInsideGlyphIdArray)
{
    // Segment 0 reads glyphIdArray[0..2]; segment 1 points past the array,
    // segment 2 before its start (into the offset array itself).
    const std::vector<TSegment> Segments = {
        {10, 12, 5, 8}, {20, 30, 0, 0x7000}, {40, 41, 0, 2}, {0xFFFF, 0xFFFF, 1, 0}};
    // Range offset 8 skips the four offset words and lands on the first glyph id. Code 10 reads
    // 100 and adds the delta 5, code 12 gives 102 + 5 = 107.
    const QByteArray Bytes = CMapOf({{3, 1, 0}}, Format4Bytes(Segments, {100, 0, 102}));
    const auto Table = CMapFrom(Bytes);
    const TCMAPFormatTable* F4 = Table->GetSubtable(0);
    EXPECT_EQ(F4->CharToGlyph(10), 105u);
    EXPECT_EQ(F4->CharToGlyph(11), 0u);  // a 0 entry stays 0
    EXPECT_EQ(F4->CharToGlyph(12), 107u);
    EXPECT_EQ(F4->CharToGlyph(25), 0u);
    EXPECT_EQ(F4->CharToGlyph(40), 0u);
    EXPECT_EQ(F4->GlyphToChar(107), 12u);
    // Segments with range offsets are written back as they were read.
    const QByteArray Saved = SaveTable(*Table);
    // The original has one record, while the saved table has a second, mirrored one for 0/3.
    // Skipping 4 + 8 and 4 + 16 bytes leaves the subtable in both.
    EXPECT_EQ(Saved.mid(4 + 16), Bytes.mid(4 + 8));
}

TEST(CmapTable, WritesMirroredRecordsForUnicodeSubtables)
{
    struct TCase
    {
        qint16 Platform, Encoding;
        bool Format4;
        std::vector<std::pair<quint16, quint16>> Records;
    };
    // 0/3 pairs with 3/1 and 0/4 with 3/10, with the subtable's own record first. 1/0 and 0/2 have
    // no partner and get one record.
    const TCase Cases[] = {
        {0, 3, true, {{0, 3}, {3, 1}}},    {3, 1, true, {{3, 1}, {0, 3}}}, {0, 4, false, {{0, 4}, {3, 10}}},
        {3, 10, false, {{3, 10}, {0, 4}}}, {1, 0, true, {{1, 0}}},         {0, 2, false, {{0, 2}}},
    };
    for (const TCase& Case : Cases) {
        TOTFCMAPTable Table(nullptr);
        std::unique_ptr<TCMAPFormatTable> Sub;
        if (Case.Format4)
            Sub = std::make_unique<TCMAPFormat4Table>();
        else
            Sub = std::make_unique<TCMAPFormat12Table>();
        Sub->AddRange(65, 70, 1);
        Sub->PlatformID = Case.Platform;
        Sub->EncodingID = Case.Encoding;
        Table.AddSubtable(std::move(Sub));
        const std::vector<TCMAPEncodingRec> Records = RecordsOf(SaveTable(Table));
        ASSERT_EQ(Records.size(), Case.Records.size()) << Case.Platform << "/" << Case.Encoding;
        for (std::size_t i = 0; i < Records.size(); ++i) {
            EXPECT_EQ(Records[i].PlatformID, Case.Records[i].first);
            EXPECT_EQ(Records[i].EncodingID, Case.Records[i].second);
            EXPECT_EQ(Records[i].Offset, Records[0].Offset);
        }
        // Both records name the same bytes: read back, one subtable.
        EXPECT_EQ(RoundTripped(Table)->Count(), 1);
    }
}

TEST(CmapTable, WritingDropsFormat0BesideFormat4)
{
    TOTFCMAPTable Table(nullptr);
    Table.AddSubtable(std::make_unique<TCMAPFormat0Table>())->AddRange(65, 66, 1);
    Table.AddSubtable(std::make_unique<TCMAPFormat4Table>())->AddRange(65, 66, 1);
    // The saved bytes are not needed: what counts is that saving removes the subtable from Table
    // and also clears the Format0 pointer to it.
    SaveTable(Table);
    ASSERT_EQ(Table.Count(), 1);
    EXPECT_EQ(Table.GetSubtable(0)->Format, 4);
    EXPECT_EQ(Table.Format0, nullptr);
}

TEST(CmapTable, Format12And13Groups)
{
    const std::vector<TCMAPSequentialMapGroup> Groups = {{0x41, 0x5A, 1}, {0x1F600, 0x1F64F, 100}};
    for (const quint16 Format : {12, 13}) {
        const QByteArray Bytes = CMapOf({{3, 10, 0}}, Format12Bytes(Format, Groups));
        const auto Table = CMapFrom(Bytes);
        const TCMAPFormatTable* Sub = Table->GetSubtable(0);
        ASSERT_EQ(Sub->Format, Format);
        EXPECT_EQ(Sub->CharToGlyph(0x1F600), 100u);
        // Format 13 gives every code of a group the group's glyph.
        EXPECT_EQ(Sub->CharToGlyph(0x1F601), Format == 12 ? 101u : 100u);
        EXPECT_EQ(Sub->CharToGlyph(0x1F000), 0u);
        EXPECT_EQ(Sub->CharToGlyph(0x5B), 0u);
        // In format 13 glyph 100 belongs to the 80 codes of the group, and the reverse lookup
        // answers the first.
        EXPECT_EQ(Sub->GlyphToChar(100), 0x1F600u);
        EXPECT_EQ(Sub->LastCode(), 0x1F64Fu);
        // Written back with the format it was read with.
        EXPECT_EQ(SaveTable(*Table).mid(4 + 16), Bytes.mid(4 + 8));
    }
}

TEST(CmapTable, MapTextCombinesSurrogatePairs)
{
    TOTFCMAPTable Table(nullptr);
    auto* F12 = Table.AddSubtable(std::make_unique<TCMAPFormat12Table>());
    F12->AddRange(0x41, 0x42, 1);
    F12->AddRange(0x1F600, 0x1F600, 7);
    struct TCase
    {
        QString Text;
        qsizetype Start, Count;
        std::vector<quint32> CodePoints;
    };
    // Start and Count are in UTF-16 units, so the first text counts as 2 but yields one glyph. A
    // count of 9 on a text of two units ends at the end of the text.
    const TCase Cases[] = {
        {QStringLiteral(u"\U0001F600"), 0, 2, {0x1F600}},
        {QStringLiteral(u"A") + QChar(0xD83D), 0, 2, {0x41, 0xD83D}},  // lone high surrogate at the end
        {QString(QChar(0xD83D)) + u'B', 0, 2, {0xD83D, 0x42}},         // not followed by a low one
        {QStringLiteral(u"xAB"), 1, 1, {0x41}},
        {QStringLiteral(u"AB"), 1, 9, {0x42}},
    };
    for (const TCase& Case : Cases) {
        std::vector<TGlyph> Glyphs;
        Table.MapText(Case.Text, Case.Start, Case.Count, Glyphs);
        ASSERT_EQ(Glyphs.size(), Case.CodePoints.size()) << Case.Text.toStdString();
        for (std::size_t i = 0; i < Glyphs.size(); ++i) {
            EXPECT_EQ(Glyphs[i].CodePoint, Case.CodePoints[i]);
            EXPECT_EQ(Glyphs[i].GlyphId, F12->CharToGlyph(Case.CodePoints[i]));
        }
    }
    EXPECT_EQ(Table.CharToGlyph(0x1F600), 7u);
}

TEST(CmapTable, EmptyCmapMapsNoGlyphs)
{
    const auto Table = CMapFrom(CMapOf({}, {}));
    // The vector starts with three entries to show that MapText clears earlier results. Without a
    // subtable the text yields no glyphs at all, while a single lookup answers 0.
    std::vector<TGlyph> Glyphs(3);
    Table->MapText(u"abc", 0, 3, Glyphs);
    EXPECT_TRUE(Glyphs.empty());
    EXPECT_EQ(Table->CharToGlyph(0x61), 0u);
    EXPECT_EQ(Table->LastCode(), 0u);
    EXPECT_EQ(SaveTable(*Table), CMapOf({}, {}));
}

TEST(CmapTable, SharedOffsetReadsOneSubtable)
{
    const QByteArray Sub = Format12Bytes(12, {{0x41, 0x41, 3}});
    const auto Table = CMapFrom(CMapOf({{0, 4, 0}, {3, 10, 0}}, Sub));
    ASSERT_EQ(Table->Count(), 1);
    // The subtable takes its platform and encoding from the first record that names it; the second
    // record stays in the list.
    EXPECT_EQ(Table->GetSubtable(0)->PlatformID, 0);
    EXPECT_EQ(Table->GetSubtable(0)->EncodingID, 4);
    EXPECT_EQ(Table->Records.size(), 2u);
}

TEST(CmapTable, KeptFormatsAreWrittenBackUnchanged)
{
    TBytes F0, F6, F8, F10, F14, F2;
    // Here and below the length fields must match the bytes that follow: 6 + 256 = 262 for format
    // 0. Code 8 gets glyph 8 % 7 = 1.
    F0.W(0).W(262).W(0);
    for (int i = 0; i < 256; ++i)
        F0.Out.Put(quint8(i % 7));
    F6.W(6).W(16).W(0).W(0x30).W(3).W(5).W(6).W(7);
    F8.W(8).W(0).L(8208 + 12).L(0);
    F8.Out.Data += QByteArray(8192, '\0');
    F8.L(1).L(0x41).L(0x42).L(9);
    F10.W(10).W(0).L(26).L(0).L(0x10000).L(3).W(4).W(5).W(6);
    F14.W(14).L(10 + 11 + 6).L(1).W(0xFE).W(0x0F).W(0).L(21).W(0).W(0);
    F14.Out.Data.resize(27);
    F2.W(2).W(10).W(0).W(0).W(7);
    struct TCase
    {
        QByteArray Sub;
        quint32 Code, Glyph;
    };
    // For format 8 the expected glyph is 0 although its group names glyph 9: the bytes are kept,
    // but lookups do not use them.
    const TCase Cases[] = {{F0.Out.Data, 8, 1},        {F6.Out.Data, 0x31, 6}, {F8.Out.Data, 0x41, 0},
                           {F10.Out.Data, 0x10002, 6}, {F14.Out.Data, 0, 0},   {F2.Out.Data, 0, 0}};
    for (const TCase& Case : Cases) {
        // A 1/0 record has no mirrored partner, so the whole table can be compared, header
        // included.
        const QByteArray Bytes = CMapOf({{1, 0, 0}}, Case.Sub);
        const auto Table = CMapFrom(Bytes);
        ASSERT_EQ(Table->Count(), 1);
        EXPECT_EQ(Table->CharToGlyph(Case.Code), Case.Glyph) << Table->GetSubtable(0)->Format;
        EXPECT_EQ(SaveTable(*Table), Bytes) << Table->GetSubtable(0)->Format;
    }
}

TEST(CmapTable, TableQueriesAndPreferredSubtables)
{
    TOTFCMAPTable Table(nullptr);
    auto* Mac = Table.AddSubtable(std::make_unique<TCMAPFormat0Table>());
    Mac->AddRange(65, 65, 2);
    auto* Uni = Table.AddSubtable(std::make_unique<TCMAPFormat4Table>());
    Uni->AddRange(65, 66, 5);
    Uni->AddRange(0xFFFF, 0xFFFF, 0x10000);
    auto WinTable = std::make_unique<TCMAPFormat4Table>();
    WinTable->PlatformID = 3;
    WinTable->EncodingID = 1;
    auto* Win = Table.AddSubtable(std::move(WinTable));
    // Two format 4 subtables exist: the pointer names the 3/1 one, which was added last, while
    // FindFormat answers the first.
    EXPECT_EQ(Table.Format4, Win);
    EXPECT_EQ(Table.Format0, Mac);
    EXPECT_EQ(Table.FindFormat(4), Uni);
    // Win has no ranges and so no glyph for 65, which leaves Uni's 5 ahead of Mac's 2.
    EXPECT_EQ(Table.CharToGlyph(65), 5u);  // the last subtable with a glyph wins
    EXPECT_EQ(Table.LastCode(), 66u);      // format 0 knows no last code
    // This deletes both format 4 subtables, so Uni and Win must not be used after it.
    Table.DeleteFormat(4);
    EXPECT_EQ(Table.Format4, nullptr);
    EXPECT_EQ(Table.CharToGlyph(65), 2u);
    // No subtable has format 100, so keeping that format empties the table.
    Table.KeepFormat(100);
    EXPECT_EQ(Table.Count(), 0);
    EXPECT_EQ(Table.Format0, nullptr);
}

TEST(CmapTable, OverlappingSubtablesAreRefused)
{
    // Every even offset of the body reads as a format-12 header claiming
    // groups up to the end of the table.
    constexpr int Records = 4000;
    QByteArray Body;
    for (int i = 0; i < 20000; ++i)
        Body += QByteArray("\x00\x0C", 2);
    std::vector<TCMAPEncodingRec> Recs;
    for (int i = 0; i < Records; ++i)
        Recs.push_back({3, 10, quint32(2 * i)});
    EXPECT_THROW(CMapFrom(CMapOf(Recs, Body)), EHtFontException);
}
