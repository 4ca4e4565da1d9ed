/*
 * Checks the conversion of device-independent bitmaps to GIF for several header sizes and pixel
 * depths. A TDib describes the bitmap, Write turns it into bytes, and Convert runs ConvertDIB and
 * loads the result, so that the tests can compare the pixels of the only frame. Tests that need
 * the raw GIF bytes or the error text call ConvertDIB themselves. Write does not check that the
 * fields agree, which lets a test declare sizes its data does not have.
 */
#include "gif_test_support.h"

#include <QtEndian>

using namespace gif_test;

namespace {

struct TDib
{
    // Selects the layout in Write: 12 is the core header, 40 the info header, and larger ones
    // carry the masks inside. A larger value must be at least 52, the end of the masks.
    int HeaderSize = 40;
    int Width = 1;
    int Height = 1;
    int Bits = 8;
    int Compression = 0;
    // Zero stands for the full palette of the depth, 256 entries at 8 bits.
    int ColorsUsed = 0;
    TGIFPalette Palette;
    std::vector<quint32> Masks;             // after a 40-byte header, or inside larger ones
    std::vector<std::vector<quint8>> Rows;  // as stored, before padding
};

// Appends the lowest Bytes bytes of Value, least significant first: 40 in four bytes becomes 28 00
// 00 00. The 64-bit type keeps the shift within range for the eight-byte call.
void Put(QByteArray& Data, quint64 Value, int Bytes)
{
    for (int I = 0; I < Bytes; ++I)
        Data.append(char((Value >> (8 * I)) & 0xFF));
}

QByteArray Write(const TDib& Dib)
{
    QByteArray Data;
    Put(Data, quint32(Dib.HeaderSize), 4);
    // The core header has 16-bit sizes and ends after the depth, so Compression and ColorsUsed are
    // not written for it.
    if (Dib.HeaderSize == 12) {
        Put(Data, quint32(Dib.Width), 2);
        Put(Data, quint32(Dib.Height), 2);
        Put(Data, 1, 2);
        Put(Data, quint32(Dib.Bits), 2);
    } else {
        Put(Data, quint32(Dib.Width), 4);
        Put(Data, quint32(Dib.Height), 4);
        Put(Data, 1, 2);
        Put(Data, quint32(Dib.Bits), 2);
        Put(Data, quint32(Dib.Compression), 4);
        Put(Data, 0, 4);  // image size
        // Horizontal and vertical resolution, four bytes each.
        Put(Data, 0, 8);
        Put(Data, quint32(Dib.ColorsUsed), 4);
        Put(Data, 0, 4);
        // The masks start at byte 40 either way. In a larger header they belong to it and zeros
        // fill the rest, 124 - 52 = 72 bytes; after a 40-byte header they stand on their own
        // before the palette.
        if (Dib.HeaderSize > 40) {
            for (size_t I = 0; I < 3; ++I)
                Put(Data, I < Dib.Masks.size() ? Dib.Masks[I] : 0, 4);
            Data.append(QByteArray(Dib.HeaderSize - 52, '\0'));
        } else
            for (const quint32 Mask : Dib.Masks)
                Put(Data, Mask, 4);
    }
    // Entries are stored blue, green, red, with a fourth unused byte except under the core header.
    for (const TGIFColor& C : Dib.Palette) {
        Data.append(char(C.Blue));
        Data.append(char(C.Green));
        Data.append(char(C.Red));
        if (Dib.HeaderSize != 12)
            Data.append('\0');
    }
    // Rows are padded to whole 32-bit units: three 8-bit pixels are 24 bits, (24 + 31) & ~31 = 32,
    // hence 4 bytes.
    const int Stride = ((Dib.Width * Dib.Bits + 31) & ~31) / 8;
    for (const auto& Row : Dib.Rows) {
        QByteArray Bytes(reinterpret_cast<const char*>(Row.data()), qsizetype(Row.size()));
        Bytes.resize(Stride, '\0');
        Data.append(Bytes);
    }
    return Data;
}

// Converts and reads the GIF back.
void Convert(const TDib& Dib, THtGifImage& Image, bool Flip = false, bool Transparent = false)
{
    QBuffer Source;
    Source.setData(Write(Dib));
    Source.open(QIODevice::ReadOnly);
    QByteArray Gif;
    THtGifImage::ConvertDIB(Source, Gif, Flip, Transparent);
    ASSERT_TRUE(Gif.startsWith("GIF8"));
    Load(Image, Gif);
    ASSERT_EQ(Image.Frames().Count(), 1);
}

}  // namespace

TEST(GifDib, EightBitRowsWithAndWithoutFlip)
{
    TDib Dib;
    Dib.Width = 3;
    Dib.Height = 2;
    Dib.Palette = GreyPalette(256);
    Dib.Rows = {{1, 2, 3}, {4, 5, 6}};
    for (const bool Flip : {false, true}) {
        THtGifImage Image;
        Convert(Dib, Image, Flip);
        const auto Pixels = FramePixels(*Image.Frames().Frames(0));
        // Without Flip the stored row order is kept; with it the second row comes first.
        EXPECT_EQ(Pixels, Flip ? (std::vector<quint8>{4, 5, 6, 1, 2, 3}) : (std::vector<quint8>{1, 2, 3, 4, 5, 6}));
        // The comparison above sees only indices, so this checks that index 5 still means the same
        // colour.
        EXPECT_EQ(Image.Frames().Frames(0)->ActiveColorTable().Colors(5), Dib.Palette[5]);
    }
}

TEST(GifDib, PackedIndices)
{
    TDib One;
    One.Width = 8;
    One.Bits = 1;
    One.Palette = {{0, 0, 0}, {255, 255, 255}};
    // The highest bit is the leftmost pixel, so 0x80 gives one 1 and seven 0s.
    One.Rows = {{0x80}};
    THtGifImage Image;
    Convert(One, Image);
    EXPECT_EQ(FramePixels(*Image.Frames().Frames(0)), (std::vector<quint8>{1, 0, 0, 0, 0, 0, 0, 0}));

    TDib Four;
    Four.Width = 2;
    Four.Bits = 4;
    Four.Palette = GreyPalette(16);
    // The high nibble comes first: 0x12 is pixel 1, then pixel 2.
    Four.Rows = {{0x12}};
    THtGifImage Nibbles;
    Convert(Four, Nibbles);
    EXPECT_EQ(FramePixels(*Nibbles.Frames().Frames(0)), (std::vector<quint8>{1, 2}));
}

TEST(GifDib, TrueColourPixels)
{
    struct TCase
    {
        const char* Name;
        TDib Dib;
        std::vector<quint32> Colors;  // 0x00BBGGRR per pixel
    };
    TDib Bits555;
    Bits555.Width = 2;
    Bits555.Bits = 16;
    // Little-endian words: 0x7FFF sets all three 5-bit fields and is white, 0x001F sets only the
    // lowest, blue.
    Bits555.Rows = {{0xFF, 0x7F, 0x1F, 0x00}};
    TDib Fields565 = Bits555;
    // Compression 3 means that the masks define the channels. The words are then 0x07E0, pure
    // green, and 0xF800, pure red.
    Fields565.Compression = 3;
    Fields565.Masks = {0xF800, 0x07E0, 0x001F};
    Fields565.Rows = {{0xE0, 0x07, 0x00, 0xF8}};
    TDib Fields565Large = Fields565;
    // Same pixels and masks, but Write now places the masks inside the header.
    Fields565Large.HeaderSize = 124;
    TDib Bits24;
    Bits24.Width = 2;
    Bits24.Bits = 24;
    Bits24.HeaderSize = 108;
    // Bytes are blue, green, red: 10, 20, 30 is 0x0A, 0x14, 0x1E and reads as 0x0A141E.
    Bits24.Rows = {{10, 20, 30, 40, 50, 60}};
    TDib Bits32;
    Bits32.Width = 2;
    Bits32.Bits = 32;
    Bits32.HeaderSize = 12;
    // The fourth byte of each pixel, 99, must not influence the colour.
    Bits32.Rows = {{10, 20, 30, 99, 40, 50, 60, 99}};
    const TCase Cases[] = {
        {"Rgb555", Bits555, {0xFFFFFF, 0xFF0000}},
        {"BitFields565", Fields565, {0x00FF00, 0x0000FF}},
        {"BitFieldsInLargeHeader", Fields565Large, {0x00FF00, 0x0000FF}},
        {"Rgb24", Bits24, {0x0A141E, 0x28323C}},
        {"Rgb32", Bits32, {0x0A141E, 0x28323C}},
    };
    for (const TCase& Case : Cases) {
        THtGifImage Image;
        Convert(Case.Dib, Image);
        EXPECT_EQ(FrameColors(Image, 0), Case.Colors) << Case.Name;
    }
}

TEST(GifDib, ColoursUsedAndCoreHeader)
{
    TDib Dib;
    Dib.Width = 2;
    // Twenty colours do not fill a GIF table, whose size is a power of two, so the converter has
    // to round up to 32.
    Dib.ColorsUsed = 20;
    Dib.Palette = GreyPalette(20);
    Dib.Rows = {{19, 3}};
    QBuffer Source;
    Source.setData(Write(Dib));
    Source.open(QIODevice::ReadOnly);
    QByteArray Gif;
    THtGifImage::ConvertDIB(Source, Gif, false, false);
    // no global table (packed field 0x77), a 32-entry local table
    EXPECT_EQ(quint8(Gif[10]), 0x77);
    // The signature takes 6 bytes and the screen descriptor 7, so without a global table the image
    // separator is byte 13.
    EXPECT_EQ(quint8(Gif[13]), ',');
    // The flags close the 10-byte image descriptor. Bit 7 announces the local table and the low
    // three bits hold 4, for 2 to the power 4 + 1 = 32 entries.
    EXPECT_EQ(quint8(Gif[22]) & 0x87, 0x84);
    THtGifImage Image;
    Load(Image, Gif);
    EXPECT_EQ(Image.Frames().Frames(0)->ColorTable().Count(), 32);

    TDib Core = Dib;
    Core.HeaderSize = 12;
    Core.ColorsUsed = 0;
    // The core header cannot state a colour count, so all 256 entries must be present or the
    // reader would take pixels for palette.
    Core.Palette = GreyPalette(256);
    THtGifImage CoreImage;
    Convert(Core, CoreImage);
    EXPECT_EQ(FrameColors(CoreImage, 0),
              (std::vector<quint32>{GIFColorToColor(Core.Palette[19]), GIFColorToColor(Core.Palette[3])}));
}

TEST(GifDib, FirstPixelBecomesTransparent)
{
    TDib Dib;
    Dib.Width = 2;
    Dib.Height = 2;
    Dib.ColorsUsed = 4;
    Dib.Palette = GreyPalette(4);
    Dib.Rows = {{1, 2}, {3, 0}};
    for (const bool Flip : {false, true}) {
        QBuffer Source;
        Source.setData(Write(Dib));
        Source.open(QIODevice::ReadOnly);
        QByteArray Gif;
        THtGifImage::ConvertDIB(Source, Gif, Flip, true);
        // The transparent index needs a graphic control extension, which exists only from 89a on.
        EXPECT_TRUE(Gif.startsWith("GIF89a"));
        THtGifImage Image;
        Load(Image, Gif);
        THtGIFFrame& Frame = *Image.Frames().Frames(0);
        ASSERT_TRUE(Frame.Transparent());
        // The first pixel is taken after flipping: row {3, 0} is then on top, so the index is 3
        // instead of 1.
        EXPECT_EQ(Frame.GraphicControlExtension()->TransparentColorIndex(), Flip ? 3 : 1);
        EXPECT_EQ(Frame.Extensions().Count(), 1);
    }
}

TEST(GifDib, TwentyFourBitsBecomeAtMost256Colours)
{
    TDib Dib;
    Dib.Width = 40;
    Dib.Height = 40;
    Dib.Bits = 24;
    // The first two bytes reach 39 * 6 = 234 without wrapping, so all 1600 pixels differ in colour
    // and must be reduced.
    for (int Y = 0; Y < 40; ++Y) {
        std::vector<quint8> Row;
        for (int X = 0; X < 40; ++X)
            Row.insert(Row.end(), {quint8(X * 6), quint8(Y * 6), quint8((X * Y) & 0xFF)});
        Dib.Rows.push_back(Row);
    }
    THtGifImage Image;
    Convert(Dib, Image);
    EXPECT_LE(Image.Frames().Frames(0)->ActiveColorTable().Count(), 256);
}

TEST(GifDib, HostileHeaders)
{
    struct TCase
    {
        const char* Name;
        QByteArray Data;
        // Empty when the conversion is expected to succeed.
        QString Error;
    };
    TDib Huge;
    // More than 65535, the largest size a GIF can store.
    Huge.Width = 70000;
    Huge.Height = 2;
    Huge.Palette = GreyPalette(2);
    TDib Tall;
    Tall.Width = 4;
    // Declares a million rows but supplies one, so the work must follow the data present and not
    // the header.
    Tall.Height = 1000000;
    Tall.Palette = GreyPalette(256);
    Tall.Rows = {{1, 2, 3, 4}};
    const TCase Cases[] = {
        {"WiderThanAGif", Write(Huge), "Invalid image size"},
        {"ZeroWidth", Write(TDib{40, 0, 1, 24, 0, 0, {}, {}, {}}), "Invalid image dimensions"},
        {"RowsCappedByTheBytesLeft", Write(Tall), ""},
        // no depth reads as 24 bits, so the row cap holds for it too
        {"NoDepthRowsCapped", Write(TDib{40, 10000, 100000, 0, 0, 0, {}, {}, {{1, 2, 3}}}), ""},
        {"CutHeader", QByteArray("\x28\x00\x00\x00\x02", 5), "Invalid image dimensions"},
        {"NegativeWidth", Write(TDib{40, -5, 1, 8, 0, 0, GreyPalette(256), {}, {{1}}}), "Invalid image size"},
    };
    for (const TCase& Case : Cases) {
        QBuffer Source;
        Source.setData(Case.Data);
        Source.open(QIODevice::ReadOnly);
        QByteArray Gif;
        EXPECT_EQ(GifError([&] { THtGifImage::ConvertDIB(Source, Gif, false, false); }), Case.Error) << Case.Name;
    }
}
