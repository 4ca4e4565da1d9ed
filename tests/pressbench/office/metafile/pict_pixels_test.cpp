/*
 * Checks how pixel images inside a picture are decoded and embedded. Helpers write pixel map
 * headers, palettes and placements; PictSvg decodes them, and a mock converter stands in for the
 * PNG encoder. The mock stores each bitmap it receives in Rasters, so tests can look at decoded
 * pixels as well as at the SVG. Many tests draw a small blue rectangle after the image: it shows
 * up if the reader consumed exactly the image data, and is absent where the picture had to stop.
 * The last group covers compressed images of opcode 0x8200.
 */
#include "pict_test_writer.h"

#include "pressbench/canvas/bitmap_data.h"
#include "pressbench/dom/ht_startup.h"
#include "pressbench/office/base/office_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using ::testing::_;
using ::testing::Invoke;
using ::testing::NiceMock;

namespace {

// A decoded raster as ARGB values, row by row.
struct TRaster
{
    int Width = 0;
    int Height = 0;
    std::vector<quint32> Pixels;
    // There is no range check, so X and Y must lie inside the raster and a test should first
    // assert that a raster was captured.
    quint32 At(int X, int Y) const { return Pixels[std::size_t(Y * Width + X)]; }
};

class PictPixels : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitHtUtilities();
        Converter = std::make_shared<NiceMock<TMockImageConverter>>();
        // Copies the pixels out during the call, so the tests do not depend on how long the bitmap
        // lives. Scan lines hold blue, green, red, alpha; shifting them up in that order gives
        // 0xAARRGGBB.
        ON_CALL(*Converter, EncodePNG(_, _)).WillByDefault(Invoke([this](const THtBitmapData& Bitmap, QByteArray& Res) {
            TRaster Raster{Bitmap.Width(), Bitmap.Height(), {}};
            for (int y = 0; y < Raster.Height; ++y) {
                const uchar* Row = Bitmap.ScanLine(y);
                for (int x = 0; x < Raster.Width; ++x) {
                    const uchar* P = Row + 4 * x;
                    Raster.Pixels.push_back(quint32(P[0]) | quint32(P[1]) << 8 | quint32(P[2]) << 16
                                            | quint32(P[3]) << 24);
                }
            }
            Rasters.push_back(Raster);
            // The fixed result makes the link predictable: the base64 form of these three bytes is
            // UE5H, which the SVG checks look for.
            Res = "PNG";
            return true;
        }));
        THtDocumentConverter::RegisterPictova(Converter);
    }
    // The registration is global, so it has to be undone or the next test would find this
    // fixture's mock.
    void TearDown() override { THtDocumentConverter::UnRegisterPictova(); }

    // A pixel map header of opcode 0x98/0x9A after the opcode.
    static void PixMap(TPictWriter& W, int RowBytes, int Width, int Height, int PackType, int PixelSize, int Components)
    {
        // The top bit of the row length marks a pixel map; without it the reader expects a plain
        // bitmap with no palette or depth fields. The bounds start at 0, so height and width serve
        // as bottom and right.
        W.U16(0x8000 | RowBytes).Rect(0, 0, Height, Width);
        W.U16(0).U16(PackType).U32(0).U32(72u << 16).U32(72u << 16);
        // 32 bit pixels are written as direct colour with components of 8 bits, smaller depths as
        // palette indexes whose component size equals the pixel size.
        W.U16(PixelSize == 32 ? 16 : 0).U16(PixelSize).U16(Components).U16(PixelSize == 32 ? 8 : PixelSize);
        W.U32(0).U32(0).U32(0);
    }
    // Palette of grey levels: entry i is i * 0x0101 in every component.
    static void GreyTable(TPictWriter& W, int Entries)
    {
        // The table stores the number of entries less one, so 8 entries are written as 7.
        // Components have 16 bits: entry 3 is 0x0303 and decodes to the byte 0x03.
        W.U32(0).U16(0).U16(Entries - 1);
        for (int i = 0; i < Entries; ++i)
            W.Words({i, i * 0x0101, i * 0x0101, i * 0x0101});
    }
    static void Placement(TPictWriter& W, int Width, int Height)
    {
        // Source rectangle, target rectangle, then transfer mode 0. The target starts at top 5 and
        // left 6, hence y 5 and x 6 in the SVG, and has the size of the source, so nothing is
        // scaled.
        W.Rect(0, 0, Height, Width).Rect(5, 6, 5 + Height, 6 + Width).U16(0);
    }

    std::shared_ptr<NiceMock<TMockImageConverter>> Converter;
    std::vector<TRaster> Rasters;
};

constexpr quint32 Black = 0xFF000000u;
constexpr quint32 White = 0xFFFFFFFFu;

TEST_F(PictPixels, OneBitBitmapsArePlainRows)
{
    auto W = TPictWriter::Picture();
    W.Op(0x0090).U16(2).Rect(0, 0, 2, 16);
    Placement(W, 16, 2);
    // Rows shorter than 8 bytes are stored unpacked and without a count. 0xA001 has bits 0, 2 and
    // 15 set counting from the left; a set bit is black.
    W.Words({0xA001, 0xFFFF});
    const QString Svg = PictSvg(W.End());
    ASSERT_EQ(Rasters.size(), 1u);
    const TRaster& R = Rasters[0];
    EXPECT_EQ(R.At(0, 0), Black);
    EXPECT_EQ(R.At(1, 0), White);
    EXPECT_EQ(R.At(2, 0), Black);
    EXPECT_EQ(R.At(14, 0), White);
    EXPECT_EQ(R.At(15, 0), Black);
    EXPECT_EQ(R.At(7, 1), Black);
    EXPECT_TRUE(Svg.contains(QStringLiteral("<image x=\"6\" y=\"5\" width=\"16\" height=\"2\" "
                                            "xlink:href=\"data:image/png;base64,UE5H\"/>")))
        << Svg.toStdString();
}

TEST_F(PictPixels, PackedRowCountsGrowPast250Bytes)
{
    for (const int Width : {250, 300}) {
        Rasters.clear();
        auto W = TPictWriter::Picture();
        W.Op(0x0098);
        PixMap(W, Width, Width, 1, 0, 8, 1);
        GreyTable(W, 8);
        Placement(W, Width, 1);
        // 128 copies of 3, one escape byte 0x80, then the rest as copies of 5.
        QByteArray Row("\x81\x03\x80", 3);
        // A repeat of n is coded as 257 - n, with 128 the most one code can hold. Width 250 leaves
        // 122, one run coded 135; width 300 leaves 172, split into 128 and 44.
        for (int Left = Width - 128; Left > 0; Left -= 128)
            Row += QByteArray(1, char(257 - std::min(Left, 128))) + '\x05';
        // The packed length has one byte for rows up to 250 bytes and two above that. Reading the
        // wrong size would shift the data and lose the blue rectangle.
        if (Width > 250)
            W.U16(int(Row.size()));
        else
            W.U8(int(Row.size()));
        W.Raw(Row);
        // Packed rows here are 5 or 7 bytes long; whatever padding the stream needs is added by
        // the writer before this opcode.
        W.Rgb(0x001A, 0, 0, 0xFFFF).Op(0x0031).Rect(0, 0, 1, 1);
        const QString Svg = PictSvg(W.End());
        ASSERT_EQ(Rasters.size(), 1u) << Width;
        EXPECT_EQ(Rasters[0].At(0, 0), 0xFF030303u);
        EXPECT_EQ(Rasters[0].At(127, 0), 0xFF030303u);
        EXPECT_EQ(Rasters[0].At(128, 0), 0xFF050505u);
        EXPECT_EQ(Rasters[0].At(Width - 1, 0), 0xFF050505u);
        EXPECT_TRUE(Svg.contains(QStringLiteral("fill=\"#0000ff\""))) << Width;
    }
}

TEST_F(PictPixels, PackBitsLiteralsAndShortRepeats)
{
    auto W = TPictWriter::Picture();
    W.Op(0x0098);
    PixMap(W, 8, 8, 1, 0, 8, 1);
    GreyTable(W, 8);
    Placement(W, 8, 1);
    // 0x80 is skipped and 0xFF repeats 6 twice, so 2 + 3 + 2 = 7 pixels are filled. The eighth
    // keeps index 0, which is black in the palette.
    W.U8(8).Raw(QByteArray("\x01\x01\x02\xFE\x04\x80\xFF\x06", 8));  // literal 1 2, repeat 4 x3
    PictSvg(W.End());
    ASSERT_EQ(Rasters.size(), 1u);
    const quint32 Expected[] = {0xFF010101, 0xFF020202, 0xFF040404, 0xFF040404,
                                0xFF040404, 0xFF060606, 0xFF060606, 0xFF000000};
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(Rasters[0].At(x, 0), Expected[x]) << x;
}

TEST_F(PictPixels, PackedDirectPixelsSkipTheAlphaPlane)
{
    for (const int Components : {3, 4}) {
        Rasters.clear();
        auto W = TPictWriter::Picture();
        W.Op(0x009A).U32(0xFF);
        PixMap(W, 8, 2, 1, 4, 32, Components);
        Placement(W, 2, 1);
        // The row stores whole planes, not pixels: optional alpha, then red, green and blue. Pixel
        // 0 takes the first byte of each colour plane, 0x10, 0x30 and 0x50. The alpha bytes 0x11
        // and 0x22 must not reach the result, which is opaque.
        QByteArray Planes = Components == 4 ? QByteArray("\x11\x22", 2) : QByteArray();
        Planes += QByteArray("\x10\x20\x30\x40\x50\x60", 6);
        // One literal run covers the row. Its code is the length less one, so 6 bytes give code 5
        // and a packed length of 7; with alpha it is 8, 7 and 9.
        W.U8(1 + int(Planes.size())).U8(int(Planes.size()) - 1).Raw(Planes);
        PictSvg(W.End());
        ASSERT_EQ(Rasters.size(), 1u) << Components;
        EXPECT_EQ(Rasters[0].At(0, 0), 0xFF103050u) << Components;
        EXPECT_EQ(Rasters[0].At(1, 0), 0xFF204060u) << Components;
    }
}

TEST_F(PictPixels, DamagedRowsResumeAtTheNextCopy)
{
    const auto Image = [](TPictWriter& W, bool Damaged) {
        W.Op(0x0098);
        PixMap(W, 10, 10, 1, 0, 8, 1);
        GreyTable(W, 2);
        Placement(W, 10, 1);
        if (Damaged)
            W.U8(2 * 10 + 3).Zeros(40);
        else
            W.U8(2).U8(0xF7).U8(1);
    };
    auto W = TPictWriter::Picture();
    Image(W, true);
    Image(W, false);
    W.Rgb(0x001A, 0, 0, 0xFFFF).Op(0x0031).Rect(0, 0, 1, 1);
    const QString Body = PictSvg(W.End());
    EXPECT_EQ(Body.count(QStringLiteral("<image ")), 2) << Body.toStdString();
    ASSERT_EQ(Rasters.size(), 2u);
    // The damaged row leaves its pixels fully transparent. Palette entry 0 would have given opaque
    // black, 0xFF000000.
    EXPECT_EQ(Rasters[0].At(0, 0), 0u);
    EXPECT_EQ(Rasters[1].At(9, 0), 0xFF010101u);
    EXPECT_TRUE(Body.contains(QStringLiteral("fill=\"#0000ff\""))) << Body.toStdString();

    // Without a later copy the picture ends there.
    auto Alone = TPictWriter::Picture();
    Image(Alone, true);
    Alone.Rgb(0x001A, 0, 0, 0xFFFF).Op(0x0031).Rect(0, 0, 1, 1);
    EXPECT_FALSE(PictSvg(Alone.End()).contains(QStringLiteral("fill=\"#0000ff\"")));
}

TEST_F(PictPixels, HugeRastersStopThePicture)
{
    auto W = TPictWriter::Picture();
    // 900 million pixels are claimed by a header with 2 bytes per row. The reader gives up without
    // an exception, and the rectangle that follows is not drawn either.
    W.Op(0x0090).U16(2).Rect(0, 0, 30000, 30000);
    Placement(W, 16, 2);
    W.Zeros(64).Rgb(0x001A, 0, 0, 0xFFFF).Op(0x0031).Rect(0, 0, 1, 1);
    // The expectation has to be set before PictSvg runs, since a mock counts calls from here on.
    EXPECT_CALL(*Converter, EncodePNG(_, _)).Times(0);
    EXPECT_EQ(PictSvg(W.End()), QStringLiteral("<svg fill=\"none\" stroke=\"none\" viewbox=\"0 0 200 100\"></svg>"));
}

TEST_F(PictPixels, RowsTheDataCannotHoldStopThePicture)
{
    // 4000 x 4000 pixels of 8 bits need 16 MB of rows; 64 bytes of packed
    // data hold at most a few kilobytes, so nothing is allocated or encoded.
    auto W = TPictWriter::Picture();
    W.Op(0x0098);
    PixMap(W, 4000, 4000, 4000, 0, 8, 1);
    GreyTable(W, 2);
    Placement(W, 4000, 4000);
    W.Zeros(64);
    EXPECT_CALL(*Converter, EncodePNG(_, _)).Times(0);
    EXPECT_EQ(PictSvg(W.End()), QStringLiteral("<svg fill=\"none\" stroke=\"none\" viewbox=\"0 0 200 100\"></svg>"));
}

TEST_F(PictPixels, ImagesOffReadPastThePixels)
{
    auto W = TPictWriter::Picture();
    // With images switched off the four pixel bytes must still be read over, otherwise they would
    // be taken as opcodes and the rectangle lost.
    W.Op(0x0090).U16(2).Rect(0, 0, 2, 16);
    Placement(W, 16, 2);
    W.Words({0xA001, 0xFFFF});
    W.Rgb(0x001A, 0, 0, 0xFFFF).Op(0x0031).Rect(0, 0, 1, 1);
    EXPECT_CALL(*Converter, EncodePNG(_, _)).Times(0);
    EXPECT_EQ(PictSvg(W.End(), {}, true),
              QStringLiteral("<svg fill=\"none\" stroke=\"none\" viewbox=\"0 0 200 100\">"
                             "<rect x=\"0\" y=\"0\" width=\"1\" height=\"1\" fill=\"#0000ff\"/></svg>"));
}

// --- compressed images

QByteArray TinyJpeg()
{
    // The explicit length is needed because the literal contains zero bytes, at which a plain
    // string would end.
    return QByteArray("\xFF\xD8\xFF\xC0\x00\x0B\x08\x00\x10\x00\x20\x01\x01\x11\x00\xFF\xDA\x00\x02", 19);
}

// Opcode 0x8200 with an identity matrix, no matte and no mask.
void QuickTime(TPictWriter& W, const QByteArray& Codec, const QByteArray& Data, int Width, int Height,
               std::initializer_list<int> Source)
{
    // The size covers 68 bytes of fixed fields, 86 of image description and the data. Changing a
    // field below means changing these sums too. Codec must have exactly four characters, and
    // Source is top, left, bottom, right.
    W.Op(0x8200).U32(quint32(68 + 86 + Data.size()));
    // The nine values form the matrix row by row: 0x10000 is 1.0 with 16 fraction bits, and the
    // last one, 0x40000000, is 1.0 with 30.
    W.U16(0).U32(0x10000).U32(0).U32(0).U32(0).U32(0x10000).U32(0).U32(0).U32(0).U32(0x40000000);
    W.U32(0).Zeros(8).U16(0).Words(Source).U32(0).U32(0);
    W.U32(86).Raw(Codec).Zeros(24).U16(Width).U16(Height).U32(72u << 16).U32(72u << 16).U32(quint32(Data.size()));
    W.U16(1).Zeros(32).U16(24).U16(0xFFFF);
    W.Raw(Data);
}

TEST_F(PictPixels, QuickTimeJpegIsPassedThrough)
{
    auto W = TPictWriter::Picture();
    QuickTime(W, "jpeg", TinyJpeg(), 32, 16, {0, 0, 16, 32});
    EXPECT_EQ(PictSvg(W.End()),
              QStringLiteral("<svg fill=\"none\" stroke=\"none\" viewbox=\"0 0 200 100\"><image x=\"0\" y=\"0\" "
                             "width=\"32\" height=\"16\" preserveAspectRatio=\"none\" xlink:href=\"data:image/jpeg;"
                             "base64,")
                  + QString::fromLatin1(TinyJpeg().toBase64()) + QStringLiteral("\"/></svg>"));
}

TEST_F(PictPixels, QuickTimeSourceRectangleClips)
{
    auto W = TPictWriter::Picture();
    // The source is the left half of a 32 by 16 image. JPEG data is not cropped, so the image
    // keeps its full width and a 16 by 16 clip path hides the rest.
    QuickTime(W, "jpeg", TinyJpeg(), 32, 16, {0, 0, 16, 16});
    const QString Svg = PictSvg(W.End());
    EXPECT_TRUE(Svg.contains(QStringLiteral("<g clip-path=\"url(#cl1)\"><image x=\"0\" y=\"0\" width=\"32\"")))
        << Svg.toStdString();
    EXPECT_TRUE(Svg.contains(QStringLiteral("\"/></g><defs><clipPath id=\"cl1\"><path d=\"M0 0L16 0L16 16L0 16z\"/>")))
        << Svg.toStdString();
}

TEST_F(PictPixels, UnusableQuickTimeDataFails)
{
    // In turn: a codec that is not handled, a JPEG without dimensions, a source rectangle reaching
    // row 17 of an image 16 high, and a TIFF that ends after its header.
    const struct
    {
        QByteArray Codec;
        QByteArray Data;
        std::vector<int> Source;
    } Cases[] = {
        {"png ", TinyJpeg(), {0, 0, 16, 32}},
        {"jpeg", QByteArray("\xFF\xD8\xFF\xD9", 4), {0, 0, 16, 32}},
        {"jpeg", TinyJpeg(), {0, 0, 17, 32}},
        {"tiff", QByteArray("II*\0\x08\0\0\0", 8), {0, 0, 16, 32}},
    };
    for (const auto& Case : Cases) {
        auto W = TPictWriter::Picture();
        // Unlike an unknown opcode, which ends a picture quietly once something is drawn, a
        // compressed image that cannot be used fails even after this rectangle. 33280 is 0x8200 in
        // decimal.
        W.Rgb(0x001A, 0, 0, 0xFFFF).Op(0x0031).Rect(0, 0, 1, 1);
        QuickTime(W, Case.Codec, Case.Data, 32, 16, {Case.Source[0], Case.Source[1], Case.Source[2], Case.Source[3]});
        try {
            PictSvg(W.End());
            ADD_FAILURE() << Case.Codec.toStdString();
        } catch (const Exception& E) {
            EXPECT_EQ(E.Message(), QStringLiteral("Opcode 33280"));
        }
    }
}

TEST_F(PictPixels, QuickTimeRawPixelsBecomePng)
{
    auto W = TPictWriter::Picture();
    // 2 x 1 pixels of 24 bits.
    QuickTime(W, "raw ", QByteArray("\x10\x20\x30\x40\x50\x60", 6), 2, 1, {0, 0, 1, 2});
    const QString Svg = PictSvg(W.End());
    ASSERT_EQ(Rasters.size(), 1u);
    EXPECT_EQ(Rasters[0].At(0, 0), 0xFF102030u);
    EXPECT_EQ(Rasters[0].At(1, 0), 0xFF405060u);
    EXPECT_TRUE(Svg.contains(QStringLiteral("xlink:href=\"data:image/png;base64,UE5H\""))) << Svg.toStdString();
}

TEST_F(PictPixels, BitmapAfterQuickTimeIsConsumed)
{
    auto W = TPictWriter::Picture();
    QuickTime(W, "jpeg", TinyJpeg(), 32, 16, {0, 0, 16, 32});
    // The top bit of the row length is clear, so this is a plain bitmap although the opcode is
    // 0x0098. Right after a compressed image it is read over: no second image and no encoder call,
    // while drawing goes on.
    W.Op(0x0098).U16(2).Rect(0, 0, 2, 16);
    Placement(W, 16, 2);
    W.Words({0xA001, 0xFFFF});
    W.Rgb(0x001A, 0, 0, 0xFFFF).Op(0x0031).Rect(0, 0, 1, 1);
    EXPECT_CALL(*Converter, EncodePNG(_, _)).Times(0);
    const QString Svg = PictSvg(W.End());
    EXPECT_EQ(Svg.count(QStringLiteral("<image ")), 1) << Svg.toStdString();
    EXPECT_TRUE(Svg.contains(QStringLiteral("fill=\"#0000ff\""))) << Svg.toStdString();
}

}  // namespace
