/*
 * Builds Office drawing records byte by byte and checks what the shape and picture readers make of
 * them. Shape tests join records with Shape, Fsp, Opt and the anchor helpers, pass them through
 * LoadShape, and then query the resulting object for bounds, flags, colours and properties.
 * Picture tests wrap a payload in a blip record and send it through ReadBlip, which supplies the
 * store entry that the reader also needs. Most expectations sit in small case tables, so a new
 * rule usually means a new row.
 */
#include "ppt_test_support.h"

#include "pressbench/dom/colour_text.h"

#include <QBuffer>

#include <gtest/gtest.h>
#include <zlib.h>

using namespace pptw;

namespace {

// The result is a bare zlib stream. Were the four size bytes left on, the inflater would take them
// for the stream's header and fail.
QByteArray Deflate(const QByteArray& Data)
{
    QByteArray Out = qCompress(Data);
    return Out.mid(4);  // qCompress puts a big-endian size first
}

// Reads one blip through a made-up store entry of 36 bytes. Byte 33 carries the length of Name,
// and the name stands in front of the blip in the stream, so the reader has to step over that many
// bytes first. One byte holds the length, so Name must stay short.
TOfficeArtPicture ReadBlip(const QByteArray& Blip, const QByteArray& Name = {})
{
    QByteArray Entry(36, '\0');
    qToLittleEndian(quint32(0xFFFFFFFF), Entry.data() + 28);
    Entry[33] = char(Name.size());
    QBuffer In;
    In.setData(Name + Blip);
    In.open(QIODevice::ReadOnly);
    TOfficeArtPicture Picture;
    ReadOfficeArtRecord(Entry, In, Picture);
    return Picture;
}

// The fields add up to 34 bytes: 4 for the size, 16 for the rectangle, 8 for Cx and Cy, 4 for the
// saved size and one each for compression and the last byte. Size is the length after inflating,
// Saved the length as stored; tests pass false values for Size to probe the limits.
QByteArray MetafileHeader(quint32 Size, quint32 Saved, quint8 Compression, qint32 Cx = 1000, qint32 Cy = 500)
{
    return U32(Size) + Rect32(0, 0, 10, 10) + U32(quint32(Cx)) + U32(quint32(Cy)) + U32(Saved)
           + QByteArray(1, char(Compression)) + QByteArray(1, '\xFE');
}

}  // namespace

TEST(OfficeArtShape, LaterPropertyTableWins)
{
    // Both tables set property 0x0181, the second one in a record of type 0xF122. The lookup must
    // return 0xFF00 from the second table, not the 0xFF met first.
    const auto S = LoadShape(Shape({Fsp(7, 0, 1), Opt({{0x0181, 0xFF}}), Opt({{0x0181, 0xFF00}}, 0xF122)}));
    quint32 Value = 0;
    ASSERT_TRUE(S->FindProperty(0x0181, Value));
    EXPECT_EQ(Value, 0xFF00u);
    EXPECT_EQ(S->FShapeId, 7u);
    EXPECT_EQ(S->FShapeType, 1);
}

TEST(OfficeArtShape, AnchorsBecomePixelRectangles)
{
    // Both anchor forms list top, left, right, bottom, in units of a sixth of a pixel. The first
    // row reads left 120 / 6 = 20, top 0, right 600 / 6 = 100 and bottom 60 / 6 = 10.
    struct TCase
    {
        QByteArray Anchor;
        QRectF Expected;
    } Cases[] = {
        {Anchor8(0, 120, 600, 60), QRectF(QPointF(20, 0), QPointF(100, 10))},
        {Rec(0xF010, Rect32(60, 120, 600, 660)), QRectF(QPointF(20, 10), QPointF(100, 110))},
        {Rec(0xF010, U32(1)), QRectF()},  // other lengths are passed over
    };
    for (const TCase& C : Cases) {
        const auto S = LoadShape(Shape({Fsp(2, 0, 1), C.Anchor}));
        EXPECT_EQ(S->GetBounds(), C.Expected);
    }
}

TEST(OfficeArtShape, ChildAnchorMapsThroughTheGroup)
{
    auto Group = LoadShape(Shape({Rec(0xF009, Rect32(0, 0, 1000, 1000)), Fsp(1, 1, 0), Anchor8(600, 600, 1800, 1200)}));
    auto Child = LoadShape(Shape({Fsp(2, 0, 1), Rec(0xF00F, Rect32(500, 500, 1000, 1000))}));
    // The child reaches its group through this pointer whenever its bounds are asked for, so Group
    // has to outlive those calls.
    Child->FParent = Group.get();
    EXPECT_EQ(Group->GetBounds(), QRectF(QPointF(100, 100), QPointF(300, 200)));
    // The child's corner at 500 of 1000 lies halfway across the group, whose pixels run from 100
    // to 300 and from 100 to 200. That gives x = 100 + 0.5 * 200 = 200 and y = 100 + 0.5 * 100 =
    // 150.
    EXPECT_EQ(Child->GetBounds(), QRectF(QPointF(200, 150), QPointF(300, 200)));
    // A degenerate group rectangle leaves the child anchor as it is.
    Group->FGroupRect = {};
    EXPECT_EQ(Child->GetBounds(), QRectF(QPointF(500, 500), QPointF(1000, 1000)));
}

TEST(OfficeArtShape, MetafileBlipsPassTheirIdentifiers)
{
    // The payload need not be a real metafile, since the reader hands the inflated bytes on
    // without looking into them.
    const QByteArray Emf = QByteArray(40, 'e');
    struct TCase
    {
        quint16 Type, Instance;
        int Ids;
        const char* Kind;
    } Cases[] = {
        {0xF01A, 0x3D5, 2, "EMF"}, {0xF01A, 0x3D4, 1, "EMF"}, {0xF01B, 0x217, 2, "WMF"}, {0xF01C, 0x542, 1, "PICT"}};
    // The record's instance tells whether one or two 16-byte identifiers precede the header. A
    // wrong count would shift the header by 16 bytes, so the size, the dimensions and the data
    // would all come out wrong.
    for (const TCase& C : Cases) {
        const QByteArray Packed = Deflate(Emf);
        const QByteArray Blip = Rec(
            C.Type, QByteArray(16 * C.Ids, 'i') + MetafileHeader(40, quint32(Packed.size()), 0) + Packed, C.Instance);
        const TOfficeArtPicture P = ReadBlip(Blip, "name");
        EXPECT_EQ(P.Kind, QString::fromLatin1(C.Kind));
        EXPECT_EQ(P.Bytes, Emf) << C.Type;
        EXPECT_EQ(P.Width, 1000);
        EXPECT_EQ(P.Height, 500);
    }
    // Stored uncompressed (compression 0xFE).
    const QByteArray Raw = Rec(0xF01A, QByteArray(16, 'i') + MetafileHeader(40, 40, 0xFE) + Emf, 0x3D4);
    EXPECT_EQ(ReadBlip(Raw).Bytes, Emf);
}

TEST(OfficeArtShape, MetafileSizesAreCapped)
{
    const QByteArray Packed = Deflate(QByteArray(40, 'e'));
    // A size of 4 GiB, one above what the data can give, and 0: nothing is inflated.
    for (quint32 Size : {0xFFFFFFFFu, quint32(Packed.size() * 1032 + 65), 0u}) {
        const QByteArray Blip =
            Rec(0xF01A, QByteArray(16, 'i') + MetafileHeader(Size, quint32(Packed.size()), 0) + Packed, 0x3D4);
        // The limit follows from deflate, which expands by at most about 1032 to 1. A refused size
        // still leaves the picture's kind set, so callers have to test Bytes and not Kind.
        const TOfficeArtPicture P = ReadBlip(Blip);
        EXPECT_EQ(P.Kind, u"EMF");
        EXPECT_TRUE(P.Bytes.isEmpty()) << Size;
    }
}

TEST(OfficeArtShape, BitmapBlips)
{
    const QByteArray Png = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(20, 'p');
    struct TCase
    {
        quint16 Type, Instance;
        int Ids;
        const char* Kind;
    } Cases[] = {{0xF01D, 0x46A, 1, "JPEG"},
                 {0xF02A, 0x6E3, 2, "JPEG"},
                 {0xF01E, 0x6E0, 1, "PNG"},
                 {0xF01E, 0x6E1, 2, "PNG"},
                 {0xF029, 0x6E4, 1, "TIFF"}};
    // One tag byte stands between the identifiers and the data. The payload is the same PNG in all
    // rows, which shows that Kind comes from the record type and not from the bytes.
    for (const TCase& C : Cases) {
        const TOfficeArtPicture P =
            ReadBlip(Rec(C.Type, QByteArray(16 * C.Ids, 'i') + QByteArray(1, '\xFF') + Png, C.Instance));
        EXPECT_EQ(P.Kind, QString::fromLatin1(C.Kind));
        EXPECT_EQ(P.Bytes, Png);
    }
    // A record type that is no known picture leaves Kind empty.
    EXPECT_TRUE(ReadBlip(Rec(0xF018, QByteArray(20, 'x'))).Kind.isEmpty());
}

TEST(OfficeArtShape, DibWithoutConverterBecomesGif)
{
    // A 2 x 1 24-bit bottom-up bitmap.
    const QByteArray Info =
        U32(40) + U32(2) + U32(1) + U16(1) + U16(24) + U32(0) + U32(8) + U32(0) + U32(0) + U32(0) + U32(0);
    // Two pixels of three bytes make 6, padded to 8 because bitmap rows end on a multiple of four.
    // The explicit length is needed, as the literal holds zero bytes that would otherwise end it.
    const QByteArray Pixels = QByteArray("\x00\x00\xFF\x00\xFF\x00\x00\x00", 8);
    const TOfficeArtPicture P =
        ReadBlip(Rec(0xF01F, QByteArray(16, 'i') + QByteArray(1, '\xFF') + Info + Pixels, 0x7A8));
    EXPECT_EQ(P.Kind, u"GIF");
    EXPECT_TRUE(P.Bytes.startsWith("GIF8"));
    EXPECT_EQ(P.Width, 2);
    // Compression 5: the PNG after the header is the picture.
    const QByteArray PngInfo = U32(40) + U32(2) + U32(1) + U16(1) + U16(24) + U32(5) + QByteArray(20, '\0');
    const TOfficeArtPicture Q =
        ReadBlip(Rec(0xF01F, QByteArray(16, 'i') + QByteArray(1, '\xFF') + PngInfo + "PNGDATA", 0x7A8));
    EXPECT_EQ(Q.Kind, u"PNG");
    EXPECT_EQ(Q.Bytes, QByteArray("PNGDATA"));
}

TEST(OfficeArtShape, BoolPropertiesAnswerByUseBit)
{
    // The upper 16 bits say which of the lower bits are in use. For bit 4, 0x00000010 lacks use
    // bit 20 and answers -1 (not set), 0x00100010 answers 1, and 0x00100000 answers 0, an explicit
    // no.
    struct TCase
    {
        quint32 Value;
        int Bit, Expected;
    } Cases[] = {{0x00000010, 4, -1}, {0x00100010, 4, 1}, {0x00100000, 4, 0}, {0x00080008, 3, 1}};
    for (const TCase& C : Cases) {
        const auto S = LoadShape(Shape({Opt({{0x01BF, C.Value}})}));
        EXPECT_EQ(S->GetBoolProperty(0x01BF, C.Bit), C.Expected) << C.Value;
    }
    EXPECT_EQ(LoadShape(Shape({}))->GetBoolProperty(0x01BF, 4), -1);
    // A tertiary table naming other bits of the property leaves the primary
    // table's switched-off fill in force.
    const auto Off = LoadShape(Shape({Opt({{0x01BF, 0x00110000}}), Opt({{0x01BF, 0x00600000}}, 0xF122)}));
    EXPECT_FALSE(Off->IsFillEnabled());
    // With no table saying anything about bit 4, the fill falls back to being on.
    EXPECT_TRUE(LoadShape(Shape({Opt({{0x01BF, 0x00600000}}, 0xF122)}))->IsFillEnabled());
}

TEST(OfficeArtShape, ColorsResolve)
{
    const auto S = LoadShape(Shape({Opt({{0x0181, 0x0000FF}, {0x01C0, 0x00FF00}, {0x0201, 0x808080}})}));
    // Plain values hold red in the lowest byte, so 0x00123456 becomes 0xFF563412. Values starting
    // with 0x10 name another colour of the same shape: 0xF0 takes the fill and 0xF2 the line. A
    // scheme colour needs an owner and gives 0 without one.
    struct TCase
    {
        quint32 Value;
        quint32 Expected;
    } Cases[] = {
        {0x100000F0, 0xFFFF0000}, {0xFF000000, 0},          {0x100000F1, 0xFF00FF00}, {0x100000F2, 0xFF00FF00},
        {0x100000F3, 0xFF808080}, {0x100000F7, 0xFFFF0000}, {0x00123456, 0xFF563412}, {0x08000002, 0},
    };
    for (const TCase& C : Cases)
        EXPECT_EQ(S->ResolveColor(C.Value, nullptr), C.Expected) << std::hex << C.Value;
    TTestOwner Owner;
    Owner.Scheme[0] = 0x00332211;
    EXPECT_EQ(S->ResolveColor(0x08000002, &Owner), 0x00112233u);
}

TEST(OfficeArtShape, SystemIndexColorsTakeTheirModification)
{
    // Fill #ffcc00 (stored blue-green-red); the second byte of a system
    // index picks the procedure and flags, the third is its parameter.
    const auto S = LoadShape(Shape({Opt({{0x0181, 0x0000CCFF}})}));
    struct TCase
    {
        quint32 Value;
        quint32 Expected;
    } Cases[] = {
        {0x100000F0, 0xFFFFCC00}, {0x103302F0, 0xFFFFF5CC}, {0x108001F0, 0xFF806600}, {0x104003F0, 0xFFFFFF40},
        {0x104004F0, 0xFFBF8C00}, {0x10FF05F0, 0xFF0033FF}, {0x108006F0, 0xFFFFFF00}, {0x100020F0, 0xFF0033FF},
        {0x100040F0, 0xFF7F4C80}, {0x103302F2, 0},
    };
    // Worked on the green byte 0xCC: procedure 1 scales it by 0x80 / 255 to 0x66, procedure 2
    // moves it towards white to 0xF5, 3 adds 0x40 and stops at 0xFF, 4 subtracts 0x40 to 0x8C, 5
    // takes it from 0xFF to 0x33, and 6 compares it with 0x80 and gives 0xFF. Flag 0x20 inverts
    // and flag 0x40 flips the top bit. The last row names a line colour that is not set, so there
    // is nothing to modify.
    for (const TCase& C : Cases)
        EXPECT_EQ(S->ResolveColor(C.Value, nullptr), C.Expected) << std::hex << C.Value;
}

TEST(OfficeArtShape, ColorsNamingEachOtherStop)
{
    // A fill naming itself, and a fill and a line naming each other.
    const auto Self = LoadShape(Shape({Opt({{0x0181, 0x100000F0}})}));
    // Following the reference without a stop would recurse until the stack ran out; a circle gives
    // 0, the same as no colour.
    EXPECT_EQ(Self->PropertyColor(nullptr, 0x0181), 0u);
    const auto Pair = LoadShape(Shape({Opt({{0x0181, 0x100000F2}, {0x01C0, 0x100000F0}})}));
    EXPECT_EQ(Pair->PropertyColor(nullptr, 0x0181), 0u);
    EXPECT_EQ(Pair->PropertyColor(nullptr, 0x01C0), 0u);
}

TEST(OfficeArtShape, PropertyReaders)
{
    const auto S = LoadShape(Shape({Opt({{0x00C0, 0, Utf16(QStringLiteral("Hi")) + QByteArray(2, '\0') + Utf16("x")},
                                         {0x0004, 0x005A0000},
                                         {0x0145, 0, Array(3, 0xFFF0, QByteArray(12, '\1'))},
                                         {0x0301, 42}})}));
    // The text ends at its first zero unit, so the "x" behind it is dropped.
    EXPECT_EQ(S->PropertyText(0x00C0), u"Hi");
    EXPECT_DOUBLE_EQ(FixedToFloat(S->Property(0x0004)->Value), 90.0);
    // Fixed-point values are signed with 16 fraction bits: 0xFFFF8000 is -32768, and -32768 /
    // 65536 = -0.5.
    EXPECT_DOUBLE_EQ(FixedToFloat(qint32(0xFFFF8000)), -0.5);
    // The complex data keeps its 6-byte array header: 6 + 3 * 4 = 18.
    EXPECT_EQ(S->Property(0x0145)->Complex.size(), 18);
    EXPECT_EQ(S->MasterShapeId().value_or(0), 42);
    // A missing property gives an empty optional, which callers can tell apart from an id of 0.
    EXPECT_FALSE(LoadShape(Shape({}))->MasterShapeId());
}

TEST(OfficeArtShape, VertexArraysAreReadOnlyAsFarAsTheRecord)
{
    // The array header announces 100 points; the record holds 2.
    QByteArray Table = U16(0x8145) + U32(0);
    const QByteArray Opt = Rec(0xF00B, Table + Array(100, 0xFFF0, QByteArray(8, '\1')), 1, 3);
    const auto S = LoadShape(Shape({Fsp(3, 0, 0), Opt, Anchor8(0, 0, 60, 60)}));
    // What is kept is the 6-byte header and the 8 bytes present. Trusting the announced 100 points
    // would read far into the records that follow.
    EXPECT_EQ(S->Property(0x0145)->Complex.size(), 14);
    EXPECT_EQ(S->GetBounds().width(), 10);
}

TEST(OfficeArtShape, VerticalPositionKinds)
{
    struct TCase
    {
        std::vector<TProp> Props;
        int Kind;
    } Cases[] = {
        {{}, 6},
        {{{0x0392, 1}, {0x0391, 3}}, 0},
        {{{0x0392, 1}}, 5},
        {{{0x0392, 1}, {0x0391, 2}}, 7},
        {{{0x0392, 2}, {0x0391, 3}}, 0},
        {{{0x0392, 2}, {0x0391, 1}}, 5},
        {{{0x0392, 4}}, 2},
        {{{0x0392, 3}}, 6},
    };
    // Property 0x0391 refines the value of 0x0392: with 0x0392 at 1 or 2, a 0x0391 of 3 gives kind
    // 0. Without 0x0392 the answer is 6.
    for (const TCase& C : Cases)
        EXPECT_EQ(ShapeVertPositionKind(*LoadShape(Shape({Opt(C.Props)}))), C.Kind);
}

TEST(OfficeArtShape, FlagTestsAndLevels)
{
    // The flags 0x441 are 0x400 (background), 0x40 (horizontal flip) and 0x1 (group). In
    // 0x00020002 bit 1 is used and set, which hides the shape; in 0x00080000 bit 3 is used but
    // clear, which forbids the line.
    const auto S = LoadShape(Shape({
        Fsp(5, 0x441, 1),
        Opt({{0x03BF, 0x00020002}, {0x017F, 0x00080000}, {0x0085, 2}}),
    }));
    EXPECT_TRUE(S->IsGroupFlag());
    EXPECT_TRUE(S->IsFlipH());
    EXPECT_FALSE(S->IsFlipV());
    EXPECT_TRUE(S->IsBackgroundShape());
    EXPECT_TRUE(S->IsHiddenShape());
    EXPECT_FALSE(S->IsLineAllowed());
    EXPECT_TRUE(S->IsFillEnabled());
    EXPECT_FALSE(S->IsFillUseRect());
    EXPECT_EQ(S->WrapMode(), 1);
    TOfficeArtShape T(nullptr, false);
    T.FMasterTextRuns = {{3, 0}, {4, 1}};
    EXPECT_EQ(T.IndentLevelAt(4), 0);  // the upper bound is inclusive
    EXPECT_EQ(T.IndentLevelAt(5), 1);
    // A position past both runs falls back to level 0.
    EXPECT_EQ(T.IndentLevelAt(20), 0);
}

// The Word reader's shapes draw their default line and load from the
// container's header.
TEST(OfficeArtShape, WordShapesLoadFromTheirContainer)
{
    TTestOwner Unused;
    class TDoc : public THtOfficeBinaryDocument
    {
    } Doc;
    TOfficeArtShape Made(&Doc, true);
    EXPECT_TRUE(Made.FWithDefaultLine);
    QBuffer In;
    In.setData(Shape({Fsp(9, 0, 1), Opt({{0x0181, 0xFF}})}));
    In.open(QIODevice::ReadOnly);
    // The stream stands at the container's own header, and Load is given the whole length with
    // that header included.
    Made.Load(In, In.size());
    EXPECT_EQ(Made.ShapeId(), 9);
    EXPECT_EQ(Made.VertPositionKind(), 6);
}
