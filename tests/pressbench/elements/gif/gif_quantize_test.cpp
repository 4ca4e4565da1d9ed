/*
 * Builds small 24-bit bitmaps in memory, sends them through palette building, nearest-colour
 * lookup and colour reduction, and compares the resulting indices with values worked out by hand
 * or by a plain search. TrueColour makes the input, Noise fills it with repeatable pseudo-random
 * colours, and Indices flattens a reduced bitmap so that it can be compared as one vector. The
 * tests share no state, and the fixed seeds give the same pixels on each run.
 */
#include "gif_test_support.h"

#include "pressbench/elements/gif/gif_quantize.h"

#include <set>

using namespace gif_test;

namespace {

// A 24-bit bitmap of Width x Height from 0xRRGGBB values.
TGifBitmap TrueColour(int Width, int Height, const std::vector<quint32>& Pixels)
{
    TGifBitmap Bitmap;
    Bitmap.SetWidth(Width);
    Bitmap.SetHeight(Height);
    for (int Y = 0; Y < Height; ++Y)
        for (int X = 0; X < Width; ++X) {
            const quint32 P = Pixels[size_t(Y * Width + X)];
            quint8* Out = Bitmap.ScanLine(Y) + X * 3;
            // Bytes go blue, green, red: 0x336699 is stored as 0x99, 0x66, 0x33.
            Out[0] = quint8(P);
            Out[1] = quint8(P >> 8);
            Out[2] = quint8(P >> 16);
        }
    return Bitmap;
}

std::vector<quint8> Indices(const TGifBitmap& Bitmap)
{
    // Reads one byte per pixel, so the bitmap must already be reduced to palette indices. Going
    // row by row through ScanLine keeps any row padding out of the result.
    std::vector<quint8> Result;
    for (int Y = 0; Y < Bitmap.Height(); ++Y)
        Result.insert(Result.end(), Bitmap.ScanLine(Y), Bitmap.ScanLine(Y) + Bitmap.Width());
    return Result;
}

std::vector<quint32> Noise(int Count, unsigned Seed)
{
    std::mt19937 Random(Seed);
    std::vector<quint32> Pixels(static_cast<size_t>(Count));
    for (quint32& P : Pixels)
        P = Random() & 0xFFFFFF;
    return Pixels;
}

}  // namespace

TEST(GifQuantize, PaletteSizes)
{
    // colours that differ only below the top six bits share a leaf
    TGifBitmap Few = TrueColour(4, 1, {0x000000, 0x010101, 0xFF0000, 0x0000FF});
    TGIFPalette Palette;
    // 0x000000 and 0x010101 are equal after dropping the low two bits, so four pixels give three
    // colours.
    QuantizePalette(Few, 256, 6, Palette);
    EXPECT_EQ(Palette.size(), 3u);
    for (const int Bits : {3, 8}) {
        TGifBitmap Many = TrueColour(64, 64, Noise(64 * 64, 9));
        QuantizePalette(Many, 1 << Bits, 6, Palette);
        EXPECT_LE(Palette.size(), size_t(1) << Bits);
        EXPECT_GE(Palette.size(), 2u);
    }
}

TEST(GifQuantize, NearestColourAndItsCache)
{
    // The two greys sit on either side of the midpoint: 0x80 is 128 from black and 127 from white,
    // while 0x7F is nearer to black.
    TFastColorLookup Lookup({{0, 0, 0}, {255, 255, 255}});
    TGIFColor Res;
    EXPECT_EQ(Lookup.Lookup(0x808080, Res), 1);
    EXPECT_EQ(Lookup.Lookup(0x7F7F7F, Res), 0);
    EXPECT_EQ(Res, TGIFColor{});

    // the first colour of a 5-6-5 key decides for all colours of that key
    TFastColorLookup Shared({{0, 0, 0}, {7, 0, 0}});
    EXPECT_EQ(Shared.Lookup(0x000000, Res), 0);
    // 7 >> 3 is 0, so 0x070000 has the key of 0x000000 and gets its cached index 0, although entry
    // 1 matches it exactly.
    EXPECT_EQ(Shared.Lookup(0x070000, Res), 0);

    // the cache answers as a full search does, key by key
    const TGIFPalette Palette = GreyPalette(37);
    TFastColorLookup Cached(Palette);
    for (const quint32 Rgb : Noise(2000, 4)) {
        // Keeps 5, 6 and 5 bits, the part of a colour that forms its cache key.
        const int Red = int(Rgb >> 16) & 0xF8, Green = int(Rgb >> 8) & 0xFC, Blue = int(Rgb) & 0xF8;
        // 0x30000 is 196608, more than the largest possible distance 3 * 255 * 255 = 195075, so
        // entry 0 is always taken first.
        int Best = 0x30000, BestIndex = 0;
        for (int I = 0; I < int(Palette.size()); ++I) {
            const TGIFColor& C = Palette[size_t(I)];
            const int D = (C.Red - Red) * (C.Red - Red) + (C.Green - Green) * (C.Green - Green)
                          + (C.Blue - Blue) * (C.Blue - Blue);
            // The strict comparison leaves a tie with the lower index, and the lookup has to
            // agree.
            if (D < Best) {
                Best = D;
                BestIndex = I;
            }
        }
        // Looking up the colour with its low bits cleared makes the answer independent of which
        // colour of a key came first.
        const quint32 KeyColour = (quint32(Red) << 16) | (quint32(Green) << 8) | quint32(Blue);
        EXPECT_EQ(Cached.Lookup(KeyColour, Res), BestIndex);
    }
}

TEST(GifQuantize, FloydSteinbergByHand)
{
    // Palette black and white, a 4 x 2 field of grey 100: errors go right
    // (7/16), below-left (3/16), below (5/16) on a serpentine scan.
    TGifBitmap Bitmap = TrueColour(4, 2, std::vector<quint32>(8, 0x646464));
    // The steps below list row 1 in scan order, so its 0, 1, 0, 0 from the right reads 0, 0, 1, 0
    // in the expected vector. The lim values damp large errors: 44 becomes 30 and -54 becomes -32.
    const auto Result = ReduceColors(Bitmap, rmPalette, dmFloydSteinberg, {{0, 0, 0}, {255, 255, 255}}, 8);
    // row 0, left to right: 100 -> 0; 100 + lim(44) = 130 -> 1; 100 + lim(-54) = 68 -> 0;
    // 100 + lim(30) = 123 -> 0. Row 1, right to left: 100 -> 0; 100 + lim(86) = 132 -> 1;
    // 100 + lim(-16) = 84 -> 0; 100 + lim(17) = 116 -> 0.
    EXPECT_EQ(Indices(*Result), (std::vector<quint8>{0, 1, 0, 0, 0, 0, 1, 0}));
}

TEST(GifQuantize, ExactColoursDiffuseNothing)
{
    TGifBitmap Flat = TrueColour(16, 4, std::vector<quint32>(64, 0x336699));
    // The palette holds the pixel colour itself, so the error to pass on is zero and no neighbour
    // may flip to index 0.
    const auto Result = ReduceColors(Flat, rmPalette, dmFloydSteinberg, {{0, 0, 0}, {0x33, 0x66, 0x99}}, 8);
    EXPECT_EQ(Indices(*Result), std::vector<quint8>(64, 1));
}

TEST(GifQuantize, ReductionModes)
{
    TGifBitmap Source = TrueColour(32, 32, Noise(32 * 32, 11));
    TGifBitmap Copy;
    Copy.Assign(Source);
    const auto Kept = ReduceColors(Copy, rmNone, dmNearest, {}, 8);
    EXPECT_EQ(Kept->PixelFormat(), gpf24bit);

    const TGIFPalette Sixteen = GreyPalette(16);
    const auto Mapped = ReduceColors(Source, rmPalette, dmNearest, Sixteen, 8);
    const auto Values = Indices(*Mapped);
    EXPECT_LT(*std::max_element(Values.begin(), Values.end()), 16);

    // The same size and seed give the same pixels as Source.
    TGifBitmap Again = TrueColour(32, 32, Noise(32 * 32, 11));
    const auto Eight = ReduceColors(Again, rmQuantize, dmFloydSteinberg, {}, 3);
    EXPECT_LE(Eight->Palette().size(), 8u);
    const auto Used = Indices(*Eight);
    // Counts the indices really used by pixels, which the table size alone would not show.
    EXPECT_LE(std::set<quint8>(Used.begin(), Used.end()).size(), 8u);
}
