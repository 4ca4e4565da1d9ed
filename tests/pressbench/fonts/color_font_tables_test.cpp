/*
 * Checks how the CPAL and COLR colour tables are read and written back. Two tests load generated
 * fonts whole, inspect the parsed records, save the font and compare the table bytes with the
 * source. The other two build a table by hand and pass it through LoadTable with no owning font,
 * to pin down zero offsets and a count larger than the data.
 */
#include "font_test_support.h"

#include "pressbench/fonts/color_tables.h"
#include "pressbench/fonts/otf_font.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace fonttest;

TEST(ColorFontTables, Version0AndPalettes)
{
    QTemporaryDir Dir;
    const QByteArray Original = MakeFixture(Dir, QStringLiteral("colr"), {QStringLiteral("0")});
    TOTFFont Font;
    Font.LoadFromBytes(Original);
    ASSERT_NE(Font.CPALTable, nullptr);
    ASSERT_NE(Font.COLRTable, nullptr);

    const TOTFCPALTable& CPAL = *Font.CPALTable;
    EXPECT_EQ(CPAL.Header.numPalettes, 2);
    EXPECT_EQ(CPAL.Header.numPaletteEntries, 4);
    // Two palettes of four entries without sharing: palette 0 starts at record 0 and palette 1 at
    // record 4, which gives the eight records below.
    EXPECT_EQ(CPAL.ColorRecordIndices, (std::vector<quint16>{0, 4}));
    ASSERT_EQ(CPAL.ColorRecords.size(), 8u);
    // RGBA (0, 0.125, 0.25, 1) is stored as the bytes 0x40 0x20 0x00 0xFF.
    EXPECT_EQ(CPAL.ColorRecords[0], 0xFF002040u);
    EXPECT_EQ(CPAL.ColorRecords[1], 0xFFFF0000u);  // red

    const TOTFCOLRTable& COLR = *Font.COLRTable;
    EXPECT_EQ(COLR.Header.version, 0);
    ASSERT_EQ(COLR.BaseGlyphRecords.size(), 2u);
    EXPECT_EQ(COLR.BaseGlyphRecords[0].glyphID, 1);
    EXPECT_EQ(COLR.BaseGlyphRecords[0].numLayers, 2);
    // The first base glyph takes layers 0 and 1, so the second one starts at layer 2, the last of
    // the three.
    EXPECT_EQ(COLR.BaseGlyphRecords[1].firstLayerIndex, 2);
    ASSERT_EQ(COLR.LayerRecords.size(), 3u);
    EXPECT_EQ(COLR.LayerRecords[1].glyphID, 3);
    EXPECT_EQ(COLR.LayerRecords[1].paletteIndex, 1);
    EXPECT_TRUE(COLR.BaseGlyphPaintRecords.empty());
    EXPECT_TRUE(COLR.LayerPaintOffsets.empty());

    const QByteArray Written = SaveFont(Font);
    for (const quint32 Tag : {OTFTag("CPAL"), OTFTag("COLR")}) {
        // TableBytes returns an empty array for a missing tag, so without this check two absent
        // tables would compare as equal.
        EXPECT_FALSE(TableBytes(Original, Tag).isEmpty());
        EXPECT_EQ(TableBytes(Written, Tag), TableBytes(Original, Tag)) << OTFTagName(Tag).toStdString();
    }
}

TEST(ColorFontTables, Version1PaintLists)
{
    QTemporaryDir Dir;
    const QByteArray Original = MakeFixture(Dir, QStringLiteral("colr"), {QStringLiteral("1")});
    TOTFFont Font;
    Font.LoadFromBytes(Original);
    ASSERT_NE(Font.COLRTable, nullptr);
    const TOTFCOLRTable& COLR = *Font.COLRTable;
    EXPECT_EQ(COLR.Header.version, 1);
    ASSERT_EQ(COLR.BaseGlyphPaintRecords.size(), 2u);
    EXPECT_EQ(COLR.BaseGlyphPaintRecords[0].glyphID, 1);
    EXPECT_EQ(COLR.BaseGlyphPaintRecords[1].glyphID, 3);
    EXPECT_NE(COLR.BaseGlyphPaintRecords[0].paintOffset, 0u);
    EXPECT_EQ(COLR.LayerPaintOffsets.size(), 2u);
    // The paints behind the offsets are not inspected above; the byte comparison is what covers
    // them.
    EXPECT_EQ(TableBytes(SaveFont(Font), OTFTag("COLR")), TableBytes(Original, OTFTag("COLR")));
}

TEST(ColorFontTables, ZeroListOffsetsAreEmptyLists)
{
    // Version 1 header without records or lists; a count where a list read
    // from the table start would find one.
    TOTFWriter W;
    // These 14 bytes and the five zero offsets make a 34-byte header. A list read at offset 0
    // would take the bytes 00 01 00 00 as its count, which is 65536.
    W.Put(quint16(1)), W.Put(quint16(0)), W.Put(quint32(0)), W.Put(quint32(0)), W.Put(quint16(0));
    for (int i = 0; i < 5; ++i)
        W.Put(quint32(0));
    TOTFCOLRTable Table(nullptr);
    LoadTable(Table, W.Data);
    EXPECT_EQ(Table.Header.version, 1);
    EXPECT_TRUE(Table.BaseGlyphPaintRecords.empty());
    EXPECT_TRUE(Table.LayerPaintOffsets.empty());
    // An empty list has to go back as offset 0, not as an offset to a list with count 0.
    EXPECT_EQ(SaveTable(Table), W.Data);
}

TEST(ColorFontTables, CountsBeyondTheDataAreCut)
{
    TOTFWriter W;
    // The header announces 60000 colour records from offset 14, which is the 12-byte header plus
    // the one palette index written next.
    W.Put(quint16(0)), W.Put(quint16(4)), W.Put(quint16(1)), W.Put(quint16(60000)), W.Put(quint32(14));
    W.Put(quint16(0));
    W.Data.append(QByteArray::fromHex("10203040"));
    TOTFCPALTable Table(nullptr);
    LoadTable(Table, W.Data);
    // Four bytes are left, so one record survives; 10 20 30 40 is read with the lowest byte first
    // and becomes 0x40302010.
    EXPECT_EQ(Table.ColorRecords, std::vector<quint32>{0x40302010u});
}
