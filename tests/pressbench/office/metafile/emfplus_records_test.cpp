/*
 * Checks how EMF+ records, carried inside an EMF comment, turn into SVG. The helpers make single
 * EMF+ records, which the tests join in playing order and wrap with TEmfBuilder::EmfPlus before
 * calling Play. Objects must precede the records that draw them, since a drawing record names its
 * object by slot. The brush test skips playing and hands object data straight to the colour
 * function.
 */
#include "metafile_test_writer.h"

#include "pressbench/office/metafile/emf_player.h"

#include <gtest/gtest.h>

using namespace metafile_test;

namespace {

// The lowest flag bit declares a dual file, one whose EMF records repeat the drawing for players
// without EMF+.
QByteArray Header(bool Dual)
{
    TBytes B;
    B.u32(0xDBC01002).u32(0).u32(96).u32(96);
    return EmfPlusRecord(0x4001, Dual ? 1 : 0, B.Data);
}

// A solid colour brush rectangle at (x, y) of 10 x 10 in floats.
QByteArray FillRect(float X, float Y, quint32 Color = 0xFFFF0000)
{
    TBytes B;
    B.u32(Color).u32(1).f32(X).f32(Y).f32(10).f32(10);
    // Flag 0x8000 says that the brush field holds a colour rather than an object slot, so no brush
    // object has to be defined first.
    return EmfPlusRecord(0x400A, 0x8000, B.Data);
}

QByteArray StretchDIBits()
{
    TBytes B;
    B.i32(0).i32(0).i32(10).i32(10).i32(0).i32(0).i32(0).i32(0).i32(2).i32(2);
    // Offsets count from the start of the record, including its 8-byte type and size: 8 + 72 bytes
    // of fields = 80 for the header, and 80 + 40 = 120 for the pixels. Two rows of 6 bytes, padded
    // to 8, make 16.
    B.u32(80).u32(40).u32(120).u32(16).u32(0).u32(0x00CC0020).i32(10).i32(10);
    B.bytes(DibHeader(2, 2, 24, 0, 16)).zeros(16);
    return B.Data;
}

TEmfPlusObject Object(const QByteArray& Data)
{
    TEmfPlusObject O;
    O.Data = Data;
    return O;
}

}  // namespace

TEST(EmfPlusRecords, DualFilesDrawShapesOnceAndImagesSuppressBitmaps)
{
    TEmfBuilder Single;
    Single.EmfPlus(Header(false) + FillRect(1, 2));
    EXPECT_TRUE(Play(Single.Finish())
                    .contains(QStringLiteral("<rect x=\"1\" y=\"2\" width=\"10\" height=\"10\"  fill=\"#ff0000\"/>")));
    TEmfBuilder Dual;
    // In a dual file the EMF+ shape is left to the EMF records. None follow here, so no rectangle
    // appears at all.
    Dual.EmfPlus(Header(true) + FillRect(1, 2));
    EXPECT_FALSE(Play(Dual.Finish()).contains(QStringLiteral("<rect")));

    // An EMF+ image, then an EMF bitmap: only the EMF+ image is drawn.
    TBytes Image;
    // The bytes after the 20 zeros reach the SVG unchanged: the expected base64 text is just
    // PNGDATA encoded, so no real picture is needed.
    Image.u32(0xDBC01002).u32(1).zeros(20).bytes("PNGDATA");
    TBytes Draw;
    Draw.u32(0).u32(2).f32(0).f32(0).f32(1).f32(1).f32(5).f32(6).f32(7).f32(8);
    TEmfBuilder Images;
    Images.EmfPlus(Header(true) + EmfPlusRecord(0x4008, 0x0500, Image.Data) + EmfPlusRecord(0x401A, 0, Draw.Data));
    Images.Raw(81, StretchDIBits());
    const QString Svg = Play(Images.Finish());
    EXPECT_TRUE(Svg.contains(QStringLiteral("<image x=\"5\" y=\"6\" width=\"7\" height=\"8\" "
                                            "xlink:href=\"data:image/PNG;base64,UE5HREFUQQ==\"/>")))
        << Svg.toStdString();
    EXPECT_EQ(Svg.count(QStringLiteral("<image")), 1);
    TEmfBuilder Bitmap;
    // The same bitmap alone is drawn, which shows that the EMF+ image above is what held it back.
    Bitmap.Raw(81, StretchDIBits());
    EXPECT_TRUE(Play(Bitmap.Finish()).contains(QStringLiteral("<image")));
}

TEST(EmfPlusRecords, BrushObjects)
{
    TBytes Hatch;
    // With foreground and background both white, the mix is white whatever share the hatch style
    // gives each colour.
    Hatch.u32(0xDBC01002).u32(1).u32(12).u32(0xFFFFFFFF).u32(0xFFFFFFFF);
    const TEmfPlusObject HalfHatch = Object(Hatch.Data);
    EXPECT_EQ(THtEMFImage::EmfPlusBrushColor(&HalfHatch), 0xFFFFFFFFu);
    TBytes Mixed;
    Mixed.u32(0xDBC01002).u32(1).u32(6).u32(0xFF000000).u32(0xFFFFFFFF);  // 5 percent black on white
    const TEmfPlusObject Light = Object(Mixed.Data);
    // 95 percent of 255 is 242.25, which gives 0xF2 in each channel.
    EXPECT_EQ(THtEMFImage::EmfPlusBrushColor(&Light), 0xFFF2F2F2u);
    TBytes Solid;
    Solid.u32(0xDBC01002).u32(0).u32(0xFF123456);
    const TEmfPlusObject Full = Object(Solid.Data);
    EXPECT_EQ(THtEMFImage::EmfPlusBrushColor(&Full), 0xFF123456u);
    // A solid brush needs 12 bytes. With 11 the colour is incomplete, and the result is 0 rather
    // than a partly read colour.
    const TEmfPlusObject Short = Object(Solid.Data.left(11));
    EXPECT_EQ(THtEMFImage::EmfPlusBrushColor(&Short), 0u);
}

TEST(EmfPlusRecords, CompressedPolygonPointsDrawTheSamePolygon)
{
    TBytes Floats, Shorts;
    Floats.u32(0xFF00FF00).u32(3).f32(0).f32(0).f32(20).f32(0).f32(20).f32(10);
    Shorts.u32(0xFF00FF00).u32(3).i16(0).i16(0).i16(20).i16(0).i16(20).i16(10);
    TEmfBuilder A, B;
    A.EmfPlus(EmfPlusRecord(0x400C, 0x8000, Floats.Data));
    // Flag 0x4000, added to 0x8000, marks the points as 16-bit integers instead of floats. The
    // output must match the float version exactly.
    B.EmfPlus(EmfPlusRecord(0x400C, 0xC000, Shorts.Data));
    const QString Svg = Play(A.Finish());
    EXPECT_TRUE(Svg.contains(
        QStringLiteral("<path style=\"shape-rendering: crispEdges\" fill=\"#00ff00\" d=\"M0 0 20 0 20 10z \"/>")))
        << Svg.toStdString();
    EXPECT_EQ(Svg, Play(B.Finish()));
}

TEST(EmfPlusRecords, ScaleBeforeOrAfterTheWorldTransform)
{
    auto Build = [](quint16 Flags) {
        TBytes Translate, Scale;
        Translate.f32(1).f32(0).f32(0).f32(1).f32(10).f32(0);
        Scale.f32(2).f32(2);
        TEmfBuilder B;
        B.EmfPlus(EmfPlusRecord(0x402A, 0, Translate.Data) + EmfPlusRecord(0x402E, Flags, Scale.Data) + FillRect(1, 0));
        return Play(B.Finish());
    };
    // Flag 0x2000 applies the scale after the translation: (1 + 10) * 2 = 22. Without it the scale
    // comes first: 1 * 2 + 10 = 12. The width is 20 either way.
    EXPECT_TRUE(Build(0x2000).contains(QStringLiteral("<rect x=\"22\" y=\"0\" width=\"20\"")));
    EXPECT_TRUE(Build(0).contains(QStringLiteral("<rect x=\"12\" y=\"0\" width=\"20\"")));
}

namespace {

// A nested EMF of Width x 50 pixels as an EMF+ metafile image object,
// drawn into (0, 0)-(100, 50).
QString NestedPicture(int Width)
{
    TEmfBuilder Inner(Rect(0, 0, Width, 50));
    Inner.Add(U_EMRRECTANGLE_set(Rect(0, 0, 10, 10)));
    const QByteArray Nested = Inner.Finish();
    TBytes Image;
    Image.u32(0xDBC01002).u32(2).u32(3).u32(quint32(Nested.size())).bytes(Nested);
    TBytes Draw;
    // The three points are the top left, top right and bottom left corners of the target.
    Draw.u32(0).u32(2).f32(0).f32(0).f32(1).f32(1).u32(3).f32(0).f32(0).f32(100).f32(0).f32(0).f32(50);
    TEmfBuilder B;
    B.EmfPlus(EmfPlusRecord(0x4008, 0x0500, Image.Data) + EmfPlusRecord(0x401B, 0, Draw.Data));
    return Play(B.Finish());
}

}  // namespace

TEST(EmfPlusRecords, NestedMetafileIsScaledIntoItsRectangle)
{
    const QString Svg = NestedPicture(50);
    // The factor comes from the widths, 100 / 50 = 2, and is expected on both axes. The nested
    // picture must be a plain group without a namespace declaration of its own.
    EXPECT_TRUE(Svg.contains(QStringLiteral("transform=\"translate(0, 0) scale(2, 2)\""))) << Svg.toStdString();
    EXPECT_TRUE(Svg.contains(QStringLiteral("<g ")));
    EXPECT_FALSE(Svg.contains(QStringLiteral("<g xmlns=")));
    // A nested picture of zero width empties the whole result, not only its own group.
    EXPECT_EQ(NestedPicture(0), QString());
}
