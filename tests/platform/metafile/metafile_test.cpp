/*
 * Checks the metafile reader and player on pictures made in memory. EMF data comes from the record
 * builder and WMF data is put together word by word; the reader turns either into a list of
 * records, and the player draws them on a white image. The drawing tests then probe single pixels,
 * usually one that must be painted and one that must stay white. Probes keep away from shape
 * edges, so rounding and smoothing don't affect them.
 */
#include "platform/metafile/mf_file.h"
#include "platform/metafile/mf_player.h"

#include "emf_builder.h"
#include "metafile_play.h"

#include <QImage>
#include <QPainter>
#include <QtEndian>

#include <functional>

#include <gtest/gtest.h>

namespace {

// Shared by reader and player tests: a 100 x 50 picture with a borderless red square from 10 to 40
// on both axes.
QByteArray RedSquare()
{
    TEmfBuilder E(QSize(100, 50));
    E.SolidBrush(1, 255, 0, 0).NoPen().Rect(10, 10, 40, 40);
    return E.Finish();
}

// Appends the low byte first, the byte order of WMF files.
void Put16(QByteArray& B, quint16 V)
{
    B.append(char(V & 0xFF)).append(char(V >> 8));
}

// A placeable WMF of 1 x 0.5 inch (1440 units per inch) filling its left
// half with a blue rectangle.
QByteArray BlueWmf()
{
    QByteArray B;
    // The words are the two-word key, a handle, then left, top, right and bottom, the units per
    // inch and two reserved words.
    const quint16 Placeable[] = {0xCDD7, 0x9AC6, 0, 0, 0, 1440, 720, 1440, 0, 0};
    quint16 Sum = 0;
    for (quint16 V : Placeable)
        Put16(B, V), Sum ^= V;
    // The checksum is the XOR of the ten words before it. With it the placeable header is 11
    // words, or 22 bytes.
    Put16(B, Sum);
    // A record starts with its size in words, low half first, then the function and its
    // parameters. The brush record has 2 + 1 + 4 = 7 words. Its colour words 0x0000 and 0x00FF
    // join to 0x00FF0000, which is blue since the red byte is lowest.
    const quint16 Records[] = {7, 0, 0x02FC, 0,      0x0000, 0x00FF, 0,  // CreateBrushIndirect solid blue
                               4, 0, 0x012D, 0,                          // SelectObject 0
                               4, 0, 0x012D, 0x8000,                     // (a bad index: ignored)
                               7, 0, 0x041B, 720,    720,    0,      0,  // Rectangle bottom, right, top, left
                               3, 0, 0x0000};                            // EOF
    // Type 1, a header of 9 words, version 0x300, one object and a largest record of 7 words. The
    // two words for the file size stay zero.
    const quint16 Header[] = {1, 9, 0x300, 0, 0, 1, 7, 0, 0};
    for (quint16 V : Header)
        Put16(B, V);
    for (quint16 V : Records)
        Put16(B, V);
    return B;
}

}  // namespace

TEST(MetafileReader, EmfHeaderGivesKindAndSize)
{
    const TMetafile M = TMetafile::FromBytes(RedSquare());
    EXPECT_EQ(M.Kind(), TMetafileKind::Emf);
    // The builder's frame is 2646 x 1323 hundredths of a millimetre, which at 96 dpi comes to
    // 100.006 x 50.003 pixels.
    EXPECT_EQ(M.Size(), QSize(100, 50));
    EXPECT_EQ(M.Records().front().Type, quint32(U_EMR_HEADER));
    EXPECT_EQ(M.Records().back().Type, quint32(U_EMR_EOF));
}

TEST(MetafileReader, PlaceableWmfGivesSizeFromUnitsPerInch)
{
    const TMetafile M = TMetafile::FromBytes(BlueWmf());
    EXPECT_EQ(M.Kind(), TMetafileKind::Wmf);
    EXPECT_EQ(M.UnitsPerInch(), 1440);
    // 1440 units at 1440 per inch are one inch, or 96 pixels; 720 units give 48.
    EXPECT_EQ(M.Size(), QSize(96, 48));
    EXPECT_EQ(M.Records().back().Type & 0xFF, 0u);
}

TEST(MetafileReader, MalformedDataRaises)
{
    QByteArray BadSize = RedSquare();
    // Offset 4 holds the size of the header record, here far beyond the data. A broken header
    // raises, whereas a broken later record only ends the list.
    qToLittleEndian<quint32>(0x7FFFFFF0, BadSize.data() + 4);
    // Sixty bytes end inside the EMF header, which is at least 88 bytes long.
    const QByteArray Cases[] = {QByteArray(), QByteArray("not a metafile at all"), RedSquare().left(60), BadSize,
                                QByteArray(64, '\xFF')};
    for (const QByteArray& Data : Cases)
        EXPECT_THROW(TMetafile::FromBytes(Data), EMetafileError) << Data.size();
}

TEST(MetafileReader, RecordsEndAtTheFirstBrokenOne)
{
    QByteArray Data = RedSquare();
    const TMetafile Whole = TMetafile::FromBytes(Data);
    // The last record's size runs past the end: it and nothing after it is
    // read.
    const qsizetype Last = Data.size() - Whole.Records().back().Bytes.size();
    qToLittleEndian<quint32>(4096, Data.data() + Last + 4);
    EXPECT_EQ(TMetafile::FromBytes(Data).Records().size(), Whole.Records().size() - 1);
}

TEST(MetafilePlayer, EmfRectangleFillsWithTheSelectedBrush)
{
    const QImage I = Play(RedSquare(), QSize(100, 50));
    EXPECT_EQ(I.pixel(25, 25), qRgb(255, 0, 0));
    EXPECT_EQ(I.pixel(5, 5), qRgb(255, 255, 255));
    EXPECT_EQ(I.pixel(60, 25), qRgb(255, 255, 255));
}

TEST(MetafilePlayer, PictureStretchesToTheDestination)
{
    const QImage I = Play(RedSquare(), QSize(200, 100));
    // Everything doubles, so the square now spans 20 to 80: 70 is inside and 90 outside.
    EXPECT_EQ(I.pixel(70, 70), qRgb(255, 0, 0));
    EXPECT_EQ(I.pixel(90, 90), qRgb(255, 255, 255));
}

TEST(MetafilePlayer, WorldTransformAndClipAndSavedStates)
{
    TEmfBuilder E(QSize(100, 100));
    // Selected before the state is saved, so the brush and the missing pen still hold after the
    // restore.
    E.SolidBrush(1, 0, 128, 0).NoPen();
    E.Add(U_EMRSAVEDC_set());
    E.Add(U_EMRSETWORLDTRANSFORM_set(U_XFORM{1, 0, 0, 1, 50, 0}));
    E.Add(U_EMRINTERSECTCLIPRECT_set(rectl_set(U_POINTL{0, 0}, U_POINTL{20, 100})));
    E.Rect(0, 0, 40, 40);  // at x 50..90, clipped to 50..70
    // -1 means the state saved last.
    E.Add(U_EMRRESTOREDC_set(-1));
    E.Rect(0, 60, 10, 70);  // no transform, no clip after the restore
    const QImage I = Play(E.Finish(), QSize(100, 100));
    EXPECT_EQ(I.pixel(60, 20), qRgb(0, 128, 0));
    // The pixel at 80 would be green without the clip, and the one at 10 would be green without
    // the transform. The last probe needs both undone: a transform still in force would move that
    // rectangle to x 50.
    EXPECT_EQ(I.pixel(80, 20), qRgb(255, 255, 255));
    EXPECT_EQ(I.pixel(10, 20), qRgb(255, 255, 255));
    EXPECT_EQ(I.pixel(5, 65), qRgb(0, 128, 0));
}

TEST(MetafilePlayer, StretchDIBitsDrawsTheBitmap)
{
    // A 2 x 1 bottom-up 24-bit bitmap: blue, then red (B, G, R, padded).
    char Bits[8] = {'\xFF', 0, 0, 0, 0, '\xFF', 0, 0};
    // Two pixels of 3 bytes make 6, and rows are padded to a multiple of four, hence 8 bytes of
    // image data.
    U_BITMAPINFOHEADER H = bitmapinfoheader_set(2, 1, 1, 24, U_BI_RGB, 8, 2835, 2835, 0, 0);
    PU_BITMAPINFO Bmi = bitmapinfo_set(H, nullptr);
    TEmfBuilder E(QSize(40, 20));
    E.Add(U_EMRSTRETCHDIBITS_set(rectl_set(U_POINTL{0, 0}, U_POINTL{39, 19}), U_POINTL{0, 0}, U_POINTL{40, 20},
                                 U_POINTL{0, 0}, U_POINTL{2, 1}, U_DIB_RGB_COLORS, U_SRCCOPY, Bmi, 8, Bits));
    // The record holds its own copy of the bitmap header, so this one can be freed before playing.
    free(Bmi);
    const QImage I = Play(E.Finish(), QSize(40, 20));
    // Two source pixels stretch over 40 columns, 20 each, so x 5 falls in the first and x 35 in
    // the second.
    EXPECT_EQ(I.pixel(5, 10), qRgb(0, 0, 255));
    EXPECT_EQ(I.pixel(35, 10), qRgb(255, 0, 0));
}

TEST(MetafilePlayer, WmfRectangleMapsTheWindowToTheDestination)
{
    // The data sets no window of its own, so the placeable bounds supply it: 720 of 1440 units
    // become 48 of 96 pixels.
    const QImage I = Play(BlueWmf(), QSize(96, 48));
    EXPECT_EQ(I.pixel(20, 20), qRgb(0, 0, 255));
    EXPECT_EQ(I.pixel(70, 20), qRgb(255, 255, 255));
}

TEST(MetafilePlayer, ShapesPathsAndText)
{
    // One shape with a point that must be red and one that must stay white. Both points lie in the
    // shape's 40 x 40 box, so filling the whole box would fail.
    struct Case
    {
        const char* Name;
        std::function<void(TEmfBuilder&)> Draw;
        QPoint Inside, Outside;
    };
    // Covers the points with x + y below 40: (5, 5) is inside and (35, 35) is not.
    const U_POINT16 Triangle[] = {{0, 0}, {40, 0}, {0, 40}};
    const Case Cases[] = {
        {"ellipse",
         [](TEmfBuilder& E) {
             E.Add(U_EMRELLIPSE_set(rectl_set({0, 0}, {40, 40})));
         },
         {20, 20},
         {2, 2}},
        {"polygon16",
         [&](TEmfBuilder& E) {
             E.Add(U_EMRPOLYGON16_set(rectl_set({0, 0}, {40, 40}), 3, Triangle));
         },
         {5, 5},
         {35, 35}},
        {"path",
         [](TEmfBuilder& E) {
             // Only two lines are drawn; closing the figure adds the diagonal back to the start.
             // The filled half is the one where x is greater than y.
             E.Add(U_EMRBEGINPATH_set())
                 .Add(U_EMRMOVETOEX_set({0, 0}))
                 .Add(U_EMRLINETO_set({40, 0}))
                 .Add(U_EMRLINETO_set({40, 40}))
                 .Add(U_EMRCLOSEFIGURE_set())
                 .Add(U_EMRENDPATH_set())
                 .Add(U_EMRFILLPATH_set(rectl_set({0, 0}, {40, 40})));
         },
         {35, 5},
         {5, 35}},
        {"pie",
         [](TEmfBuilder& E) {
             // The two points give the directions of the edges, east and north of the centre (20,
             // 20). The arc runs counterclockwise by default, so the upper right quarter is
             // filled.
             E.Add(U_EMRPIE_set(rectl_set({0, 0}, {40, 40}), {40, 20}, {20, 0}));
         },
         {28, 12},
         {12, 28}},
    };
    for (const Case& C : Cases) {
        TEmfBuilder E(QSize(50, 50));
        E.SolidBrush(1, 255, 0, 0).NoPen();
        C.Draw(E);
        const QImage I = Play(E.Finish(), QSize(50, 50));
        EXPECT_EQ(I.pixel(C.Inside), qRgb(255, 0, 0)) << C.Name;
        EXPECT_EQ(I.pixel(C.Outside), qRgb(255, 255, 255)) << C.Name;
    }
}

TEST(MetafileReader, WmfWithoutPlaceableHeaderHasNoSize)
{
    // Skips the 22 bytes of the placeable header, leaving the plain header and its records.
    const QByteArray Data = BlueWmf().mid(22);
    const TMetafile M = TMetafile::FromBytes(Data);
    EXPECT_EQ(M.Kind(), TMetafileKind::Wmf);
    EXPECT_TRUE(M.Size().isEmpty());
    // The end record and the one that selects a bad index are counted too.
    EXPECT_EQ(M.Records().size(), 5u);
}
