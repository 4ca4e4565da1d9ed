/*
 * Feeds hand-built GIF streams to THtGifImage and checks the frames, sizes, loop counts and error
 * texts that come out. Streams come from TGifBuilder, are cut or extended bytewise where damage is
 * wanted, and go in through Load; GifError turns a raised error into text that can be compared.
 * Some tests expect a damaged stream to load with what could be read, others expect a particular
 * message. The pixel budget test changes process-wide limits and puts them back before it checks
 * anything.
 */
#include "gif_test_support.h"

using namespace gif_test;

namespace {

const TGIFPalette FourColors{{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};

// The stream ends with the one-byte trailer, so chopped(1) removes just that, and its first six
// bytes are the signature, which mid(6) skips.
QByteArray OnePixel(const char* Signature = "GIF89a")
{
    return TGifBuilder().Header(1, 1, FourColors, Signature).Image(0, 0, 1, 1, {2}, 2).Trailer().Data;
}

}  // namespace

TEST(GifReader, OnePixelImage)
{
    THtGifImage Image;
    Load(Image, OnePixel());
    ASSERT_EQ(Image.Frames().Count(), 1);
    EXPECT_EQ(Image.Width(), 1);
    EXPECT_EQ(Image.Frames().Frames(0)->Pixels(0, 0), 2);
    EXPECT_EQ(GIFColorToColor(Image.Frames().Frames(0)->ActiveColorTable().Colors(2)), 0x00FF00u);
    // Without a loop extension the animation plays once.
    EXPECT_EQ(Image.LoopCount(), 1);
}

TEST(GifReader, LenientSignatures)
{
    struct TCase
    {
        const char* Name;
        QByteArray Data;
        QString Error;
    };
    // An empty Error means that the stream must load with its one frame. ShortScreen passes its
    // length 8 explicitly because the literal contains a zero byte, at which a plain conversion
    // would stop; it leaves two of the seven screen descriptor bytes.
    const TCase Cases[] = {
        {"JunkBefore", QByteArray("abcd") + OnePixel(), {}},
        {"LowerCase", OnePixel("gif89a"), {}},
        {"AnyVersion", OnePixel("GIFxyz"), {}},
        {"NoTrailer", OnePixel().chopped(1), {}},
        {"ZeroBytesBetweenBlocks", OnePixel().chopped(1) + QByteArray(3, '\0') + ";", {}},
        {"BadSignature", QByteArray("PNG89a") + OnePixel().mid(6), "Bad GIF signature"},
        {"ShortHeader", QByteArray("GIF8"), "Premature end of data"},
        {"ShortScreen", QByteArray("GIF89a\x01\x00", 8), "Premature end of data"},
    };
    for (const TCase& Case : Cases) {
        THtGifImage Image;
        EXPECT_EQ(GifError([&] { Load(Image, Case.Data); }), Case.Error) << Case.Name;
        if (Case.Error.isEmpty()) {
            EXPECT_EQ(Image.Frames().Count(), 1) << Case.Name;
        }
    }
}

TEST(GifReader, InterlacedRowsComeBackInDisplayOrder)
{
    std::vector<quint8> Pixels;
    // Each row is filled with its own number, so a misplaced row shows up at once. With nine rows
    // the stored order is 0, 8, 4, 2, 6, 1, 3, 5, 7, which uses all four passes.
    for (int Row = 0; Row < 9; ++Row)
        Pixels.insert(Pixels.end(), 4, quint8(Row));
    THtGifImage Image;
    Load(Image, TGifBuilder().Header(4, 9, GreyPalette(16)).Image(0, 0, 4, 9, Pixels, 4, true).Trailer().Data);
    ASSERT_EQ(Image.Frames().Count(), 1);
    EXPECT_TRUE(Image.Frames().Frames(0)->Interlaced());
    EXPECT_EQ(FramePixels(*Image.Frames().Frames(0)), Pixels);
}

TEST(GifReader, LoopCount)
{
    const auto WithLoop = [](int Loops) {
        THtGifImage Image;
        Load(Image, TGifBuilder().Header(1, 1, FourColors).Loop(Loops).Image(0, 0, 1, 1, {1}, 2).Trailer().Data);
        return Image.LoopCount();
    };
    // The stored number counts repeats after the first showing: 3 gives 4 showings in total, while
    // 0 stays 0.
    EXPECT_EQ(WithLoop(0), 0);
    EXPECT_EQ(WithLoop(3), 4);
}

TEST(GifReader, FrameGeometry)
{
    THtGifImage Image;
    // width 0 takes the logical screen; a frame past the screen grows it
    Load(Image, TGifBuilder()
                    .Header(200, 10, FourColors)
                    .Raw(Bytes({',', 0, 0, 0, 0, 0, 0, 0, 0, 0}))
                    .Raw(Encode(std::vector<quint8>(2000, 1), 200, 10, 2, 4))
                    .Image(100, 0, 300, 2, std::vector<quint8>(600, 3), 2)
                    .Trailer()
                    .Data);
    ASSERT_EQ(Image.Frames().Count(), 2);
    EXPECT_EQ(Image.Frames().Frames(0)->Width(), 200);
    EXPECT_EQ(Image.Frames().Frames(0)->Height(), 10);
    // The second frame starts at 100 and is 300 wide, which pushes the screen from 200 to 400.
    EXPECT_EQ(Image.Width(), 400);
}

TEST(GifReader, DamagedPixelDataKeepsTheBackground)
{
    // Data is taken without a trailer. The six bytes cut off next are the sub-block terminator and
    // the last five bytes of LZW data.
    const QByteArray Full = TGifBuilder().Header(64, 1, FourColors).Image(0, 0, 64, 1, RandomPixels(64, 4, 5), 2).Data;
    THtGifImage Image;
    // the data stops in its first sub-block: no terminator, no trailer
    Load(Image, Full.left(Full.size() - 6));
    ASSERT_EQ(Image.Frames().Count(), 1);
    const auto Pixels = FramePixels(*Image.Frames().Frames(0));
    // The frame keeps its full size, and the pixels that were not decoded stay at index 0.
    EXPECT_EQ(Pixels.size(), 64u);
    EXPECT_EQ(Pixels.back(), 0);
}

TEST(GifReader, MinimumCodeSizeAboveTwelveLeavesTheFrameEmpty)
{
    THtGifImage Image;
    // GIF codes have at most 12 bits, so a minimum code size of 13 cannot be decoded. The load
    // still succeeds and keeps the frame, only without pixels.
    Load(Image, TGifBuilder()
                    .Header(2, 2, FourColors)
                    .Control(0, 5)
                    .Raw(Bytes({',', 0, 0, 0, 0, 2, 0, 2, 0, 0, 13, 0}))
                    .Trailer()
                    .Data);
    ASSERT_EQ(Image.Frames().Count(), 1);
    EXPECT_TRUE(Image.Frames().Frames(0)->Empty());
}

TEST(GifReader, ErrorTexts)
{
    struct TCase
    {
        const char* Name;
        QByteArray Data;
        QString Error;
    };
    const QByteArray Head = TGifBuilder().Header(4, 4, FourColors).Data;
    // Four 3-bit codes, lowest bits first: 4 (clear), 6, 1, 6. With a minimum code size of 2 the
    // first free entry is 6, so reading 1 after 6 defines entry 6 with itself as prefix, and the
    // last code then runs into that loop.
    const int Circular = 4 | (6 << 3) | (1 << 6) | (6 << 9);
    // The numbers are little-endian: 0x10, 0x27 is 10000, so TooManyPixels asks for 100 million
    // pixels, and PastTheCoordinateRange starts at 65535 with width 2. In ShortLocalTable the
    // flags 0x87 announce 256 entries, or 768 bytes, of which two follow.
    const TCase Cases[] = {
        {"UnknownLabel", Head + Bytes({'!', ',', 0}), "Unknown extension type"},
        {"BadSeparator", Head + Bytes({'!', 0xFE, 1, 'a', 0, 'X', 0, 0, 0, 0, 1, 0, 1, 0, 0}), "Invalid GIF data"},
        {"ShortDescriptor", Head + Bytes({',', 0, 0}), "Premature end of data"},
        {"PastTheCoordinateRange", Head + Bytes({',', 0xFF, 0xFF, 0, 0, 2, 0, 1, 0, 0}), "Invalid image size"},
        {"TooManyPixels", Head + Bytes({',', 0, 0, 0, 0, 0x10, 0x27, 0x10, 0x27, 0}), "Invalid image size"},
        {"AppBlockTooSmall", Head + Bytes({'!', 0xFF, 5, 1, 2, 3, 4, 5, 0}),
         "Unsupported Application Extension block size"},
        {"CircularCode", Head + Bytes({',', 0, 0, 0, 0, 8, 0, 1, 0, 0, 2, 2, Circular & 0xFF, Circular >> 8, 0}),
         "Circular decoder table entry"},
        {"ShortLocalTable", Head + Bytes({',', 0, 0, 0, 0, 1, 0, 1, 0, 0x87, 1, 2}), "Premature end of data"},
    };
    for (const TCase& Case : Cases) {
        THtGifImage Image;
        EXPECT_EQ(GifError([&] { Load(Image, Case.Data); }), Case.Error) << Case.Name;
        // what was read stays consistent and can be cleared
        Image.Clear();
        EXPECT_TRUE(Image.Empty());
    }
}

TEST(GifReader, AllDecodedFramesShareOnePixelBudget)
{
    // GifLimits() returns a reference to shared settings, so a changed value would leak into later
    // tests.
    const TGifLimits Saved = GifLimits();
    // Two frames of 100 pixels need 200: the first fits into 150, the second does not.
    GifLimits().MaxTotalPixels = 150;
    TGifBuilder Builder;
    Builder.Header(10, 10, FourColors);
    for (int I = 0; I < 2; ++I)
        Builder.Image(0, 0, 10, 10, std::vector<quint8>(100, 1), 2);
    THtGifImage Image;
    const QString Error = GifError([&] { Load(Image, Builder.Trailer().Data); });
    // Restored ahead of the checks; GifError has already caught the GIF error, so this line is
    // reached.
    GifLimits() = Saved;
    EXPECT_EQ(Error, "Invalid image size");
    EXPECT_EQ(Image.Frames().Count(), 1);
}

TEST(GifReader, ColorTableRules)
{
    THtGifImage Image;
    TGIFColorTable& Table = Image.GlobalColorTable();
    EXPECT_EQ(GifError([&] { Table.Colors(0); }), "Color table is empty");
    for (int I = 0; I < 3; ++I)
        Table.Add({quint8(I + 1), 0, 0});
    // Reading past the end falls back to entry 0, while writing or deleting out of range raises an
    // error.
    EXPECT_EQ(Table.Colors(5), (TGIFColor{1, 0, 0}));
    EXPECT_EQ(Table.IndexOf({9, 9, 9}), -1);
    EXPECT_EQ(GifError([&] { Table.SetColors(3, {}); }), "Bad color index");
    EXPECT_EQ(GifError([&] { Table.Delete(-1); }), "Bad color index");
    // The result is the smallest number of bits that can index the table, and at least 1: 3
    // colours need 2 bits, 129 need 8. The last case leaves 256 entries behind, which the check
    // after the loop relies on.
    for (const auto& [Count, Bits] : std::vector<std::pair<int, int>>{{1, 1}, {2, 1}, {3, 2}, {129, 8}, {256, 8}}) {
        TGIFPalette Palette(static_cast<size_t>(Count));
        Table.ImportPalette(Palette);
        EXPECT_EQ(Table.BitsPerPixel(), Bits) << Count;
    }
    EXPECT_EQ(GifError([&] { Table.Add({}); }), "Too many colors");
}

TEST(GifReader, PixelAccess)
{
    THtGifImage Image;
    Load(Image, TGifBuilder().Header(2, 2, FourColors).Image(0, 0, 2, 2, {0, 1, 2, 3}, 2).Trailer().Data);
    THtGIFFrame& Frame = *Image.Frames().Frames(0);
    EXPECT_EQ(Frame.Pixels(1, 1), 3);
    EXPECT_EQ(GifError([&] { Frame.Pixels(2, 0); }), "Invalid pixel coordinates");
    EXPECT_EQ(GifError([&] { Frame.Scanline(-1); }), "Invalid pixel coordinates");
    // The table has the indices 0 to 3, so 4 is the first one refused.
    EXPECT_EQ(GifError([&] { Frame.SetPixels(0, 0, 4); }), "Color not in color table");
    Frame.SetPixels(0, 0, 3);
    EXPECT_EQ(Frame.Pixels(0, 0), 3);
    EXPECT_EQ(GifError([&] { Image.SetReductionBits(2); }), "Invalid Bits Per Pixel value");
}

TEST(GifReader, BoundsRectSetterKeepsTheSize)
{
    THtGifImage Image;
    // The constructor enters the frame in Image, which is why the image width can follow the frame
    // below.
    auto* Frame = new THtGIFFrame(&Image);
    // QRect::right() is left + width - 1, here 6, so taking right minus left as the width would
    // lose one pixel.
    Frame->SetBoundsRect(QRect(QPoint(2, 3), QSize(5, 4)));
    EXPECT_EQ(Frame->Width(), 5);
    EXPECT_EQ(Frame->Height(), 4);
    EXPECT_EQ(Frame->BoundsRect(), QRect(2, 3, 5, 4));
    // Left 2 plus width 5.
    EXPECT_EQ(Image.Width(), 7);
}
