/*
 * Builds small WMF metafiles record by record, plays them to SVG text and checks that text for
 * expected fragments. The helpers at the top lay out the parameter blocks, TWmfBuilder chains them
 * as records, and Finish yields the bytes that Play takes. Pens and brushes are addressed by slot
 * number, so the order of create, select and delete records decides what a later drawing record
 * uses.
 */
#include "metafile_test_writer.h"

#include "pressbench/office/metafile/emf_player.h"

#include <gtest/gtest.h>

using namespace metafile_test;

namespace {

// Y goes first, as WMF stores its coordinate pairs: YX(20, 10) is the point x 10, y 20.
QByteArray YX(qint16 Y, qint16 X)
{
    TBytes B;
    B.i16(Y).i16(X);
    return B.Data;
}

// The low byte of the colour is red, so 0xFF0000 comes out as #0000ff.
QByteArray Brush(quint32 Ref)
{
    TBytes B;
    B.u16(0).u32(Ref).u16(0);
    return B.Data;
}

QByteArray Index(quint16 i)
{
    TBytes B;
    B.u16(i);
    return B.Data;
}

// The rectangle's sides are stored in reverse, bottom first and left last.
QByteArray RectParams(qint16 L, qint16 T, qint16 R, qint16 Bottom)
{
    TBytes B;
    B.i16(Bottom).i16(R).i16(T).i16(L);
    return B.Data;
}

// META_DIBBITBLT with a 2 x 2 24-bit bitmap.
QByteArray DibBitBlt()
{
    TBytes B;
    B.u32(0x00CC0020).i16(0).i16(0).i16(2).i16(2).i16(5).i16(5);
    B.bytes(DibHeader(2, 2, 24, 0, 16));
    // A row of 2 x 3 bytes is padded to 8, and two rows make 16.
    B.zeros(16);
    return B.Data;
}

}  // namespace

TEST(WmfRecords, HeaderAndEndOnly)
{
    TWmfBuilder Extent;
    Extent.Record(0x020C, YX(30, 80));
    EXPECT_TRUE(Play(Extent.Finish()).endsWith(QStringLiteral("viewBox=\"0 0 80 30\" style=\"\"></svg>")));
    // Without an extent the placeable header's rectangle serves.
    const QString Placed = Play(TWmfBuilder().Placeable(96, 48, 96));
    EXPECT_TRUE(Placed.endsWith(QStringLiteral("width=\"96\" height=\"48\" viewBox=\"0 0 96 48\" style=\"\"></svg>")))
        << Placed.toStdString();
}

TEST(WmfRecords, LineToStartsAtTheOriginAndIsItsOwnPath)
{
    TWmfBuilder W;
    TBytes Pen;
    Pen.u16(0).i16(1).i16(0).u32(0x000000);
    W.Record(0x02FA, Pen.Data).Record(0x012D, Index(0));
    W.Record(0x0213, YX(20, 10)).Record(0x0213, YX(20, 40));
    const QString Svg = Play(W.Finish());
    EXPECT_TRUE(
        Svg.contains(QStringLiteral("fill=\"none\"  stroke=\"#000000\"  stroke-width=\"1\" d=\"M0 0 10 20\"/>")))
        << Svg.toStdString();
    EXPECT_TRUE(Svg.contains(QStringLiteral("d=\"M10 20 40 20\"/>")));
    EXPECT_EQ(Svg.count(QStringLiteral("<path")), 2);
}

TEST(WmfRecords, BitBltWithABitmapDrawsNothing)
{
    TWmfBuilder W;
    TBytes Blit;
    Blit.u32(0x00CC0020).i16(0).i16(0).i16(0).i16(2).i16(2).i16(5).i16(5);
    Blit.bytes(DibHeader(2, 2, 24, 0, 16)).zeros(16);
    W.Record(0x0922, Blit.Data);
    EXPECT_FALSE(Play(W.Finish()).contains(QStringLiteral("<image")));
}

TEST(WmfRecords, DibBitBltDrawsEvenWhenTextOnly)
{
    TWmfBuilder W;
    W.Record(0x0940, DibBitBlt());
    EXPECT_TRUE(Play(W.Finish(), {}, QString(), true)
                    .contains(QStringLiteral("<image x=\"5\" y=\"5\" width=\"2\" height=\"2\"")));
}

// Red takes slot 0 and green slot 1. Once slot 0 is deleted, blue lands there, so selecting 0 and
// then 1 draws blue before green, and red does not appear.
TEST(WmfRecords, DeletedSlotIsReused)
{
    TWmfBuilder W;
    W.Record(0x02FC, Brush(0x0000FF)).Record(0x02FC, Brush(0x00FF00));
    W.Record(0x01F0, Index(0)).Record(0x02FC, Brush(0xFF0000));
    W.Record(0x012D, Index(0)).Record(0x041B, RectParams(0, 0, 10, 10));
    W.Record(0x012D, Index(1)).Record(0x041B, RectParams(0, 0, 10, 10));
    const QString Svg = Play(W.Finish());
    const qsizetype Blue = Svg.indexOf(QStringLiteral("fill=\"#0000ff\""));
    const qsizetype Green = Svg.indexOf(QStringLiteral("fill=\"#00ff00\""));
    ASSERT_GE(Blue, 0) << Svg.toStdString();
    EXPECT_LT(Blue, Green);
    EXPECT_FALSE(Svg.contains(QStringLiteral("#ff0000")));
}

TEST(WmfRecords, OutermostRestoreKeepsTheWindowExtent)
{
    TWmfBuilder W;
    W.Record(0x001E, {}).Record(0x020C, YX(100, 200));
    // 0xFFFF is -1, one level up: the first restore brings 200 x 100 back over 50 x 50, and the
    // second must not undo that.
    W.Record(0x001E, {}).Record(0x020C, YX(50, 50)).Record(0x0127, Index(0xFFFF));
    W.Record(0x0127, Index(0xFFFF));
    EXPECT_TRUE(Play(W.Finish()).contains(QStringLiteral("viewBox=\"0 0 200 100\"")));
}

TEST(WmfRecords, ShortRecordEndsWithNothing)
{
    TWmfBuilder W;
    W.Record(0x041B, RectParams(0, 0, 10, 10));
    QByteArray Bytes = W.Finish();
    TBytes Broken;
    // A size of 2 words is less than the 3-word record header. The record goes in right behind the
    // 18-byte file header, ahead of the rectangle.
    Broken.u32(2).u16(0x0102);
    Bytes.insert(18, Broken.Data);
    // The file size in words sits at byte 6 and must match the longer data, so that the short
    // record alone stops playback.
    qToLittleEndian<quint32>(quint32(Bytes.size() / 2), Bytes.data() + 6);
    EXPECT_EQ(Play(Bytes), QString());
}
