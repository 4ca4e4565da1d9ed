/*
 * Checks the LZW encoder and decoder of the GIF code, with their sub-blocks and the interlaced row
 * order. Round trips feed reproducible random pixels through Encode and Decode. Edge cases instead
 * decode hand-packed codes: the data starts with the minimum code size, then come length-prefixed
 * sub-blocks and a zero. EncodeWithoutClear supplies a kind of stream that needs its own encoder.
 */
#include "gif_test_support.h"

#include <map>

using namespace gif_test;

namespace {

struct TRoundTrip
{
    const char* Name;
    int Width;
    int Height;
    int Bits;
};

class GifLzwRoundTrip : public ::testing::TestWithParam<TRoundTrip>
{};

// An encoder that never clears: once 4096 codes exist, it keeps sending
// 12-bit codes, which a decoder must follow without a clear code.
QByteArray EncodeWithoutClear(const std::vector<quint8>& Pixels, int MinCode)
{
    // With MinCode 8, clear is 256, end is 257 and the first free code is 258. Codes start 9 bits
    // wide.
    const int Clear = 1 << MinCode, End = Clear + 1;
    int Width = MinCode + 1, MaxCode = (1 << Width) - 1, Next = Clear + 2;
    QByteArray Bits;
    quint32 Bucket = 0;
    int Pending = 0;
    // Packs codes from the lowest bit up and moves out whole bytes. At most 7 bits stay behind, so
    // with a 12-bit code the bucket holds no more than 19.
    const auto Emit = [&](int Code) {
        Bucket |= quint32(Code) << Pending;
        Pending += Width;
        while (Pending >= 8) {
            Bits.append(char(Bucket & 0xFF));
            Bucket >>= 8;
            Pending -= 8;
        }
    };
    std::map<int, int> Table;
    Emit(Clear);
    int Prefix = Pixels[0];
    for (size_t I = 1; I < Pixels.size(); ++I) {
        // A pixel is below 256, so each pair of prefix and pixel has its own key.
        const int Key = Prefix * 256 + Pixels[I];
        if (const auto It = Table.find(Key); It != Table.end()) {
            Prefix = It->second;
            continue;
        }
        Emit(Prefix);
        // Checked after sending and before the new entry, because the decoder learns each entry
        // one code later. Widening earlier would put the two out of step.
        if (Next > MaxCode && Width < 12) {
            ++Width;
            MaxCode = Width == 12 ? 4096 : (1 << Width) - 1;
        }
        // At 4096 the table is full; it stays frozen and the width remains 12.
        if (Next < 4096)
            Table[Key] = Next++;
        Prefix = Pixels[I];
    }
    Emit(Prefix);
    Emit(End);
    if (Pending > 0)
        Bits.append(char(Bucket));
    QByteArray Data(1, char(MinCode));
    // A length byte allows at most 255 bytes per sub-block.
    for (qsizetype Pos = 0; Pos < Bits.size(); Pos += 255) {
        const QByteArray Block = Bits.mid(Pos, 255);
        Data.append(char(Block.size()));
        Data.append(Block);
    }
    Data.append('\0');
    return Data;
}

}  // namespace

TEST_P(GifLzwRoundTrip, DecodesWhatItEncodes)
{
    const TRoundTrip& Case = GetParam();
    const auto Pixels = RandomPixels(size_t(Case.Width) * size_t(Case.Height), 1 << Case.Bits, 42);
    const QByteArray Data = Encode(Pixels, Case.Width, Case.Height, Case.Bits, 1 << Case.Bits);
    EXPECT_EQ(Data.at(0), std::max(Case.Bits, 2));
    EXPECT_EQ(Data.back(), '\0');
    // The fill value 0xEE helps to reveal pixels that were not written.
    EXPECT_EQ(Decode(Data, Case.Width, Case.Height, false, 0xEE), Pixels);
}

// The sizes cover a single pixel, a height above 4096, and 90000 random pixels, enough to fill the
// code table many times.
INSTANTIATE_TEST_SUITE_P(GifLzw, GifLzwRoundTrip,
                         ::testing::Values(TRoundTrip{"OnePixel", 1, 1, 1}, TRoundTrip{"ThreeByFive", 3, 5, 2},
                                           TRoundTrip{"WideRow", 255, 1, 8}, TRoundTrip{"TallColumn", 1, 4097, 8},
                                           TRoundTrip{"Random1", 64, 64, 1}, TRoundTrip{"Random2", 64, 64, 2},
                                           TRoundTrip{"Random4", 64, 64, 4}, TRoundTrip{"Random8", 64, 64, 8},
                                           TRoundTrip{"TableResets", 300, 300, 8}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST(GifLzw, OneBitPixelsUseMinimumCodeSizeTwo)
{
    const QByteArray Data = Encode({0}, 1, 1, 1, 2);
    EXPECT_EQ(Data.at(0), 2);
    // clear (4), pixel 0, end (5) at three bits, least significant first
    EXPECT_EQ(Data, Bytes({2, 2, 0x44, 0x01, 0}));
}

TEST(GifLzw, LastCodeEndingOnTheLastBitIsDelivered)
{
    // clear, 1, 2, 3 at three bits, then 0 at four bits: exactly 16 bits, no end code
    const QByteArray Data = Bytes({2, 2, 0x8C, 0x06, 0});
    // The bits read 0x068C, low byte first. Code 3 completes entry 7, the last that fits three
    // bits, so the final 0 has four.
    EXPECT_EQ(Decode(Data, 4, 1, false, 3), (std::vector<quint8>{1, 2, 3, 0}));
}

// No pixel is decoded, so all six keep the fill value 7. The byte is 4 + (5 << 3) = 0x2C.
TEST(GifLzw, ClearThenEndKeepsTheBackground)
{
    // clear (4) and end (5) at three bits
    EXPECT_EQ(Decode(Bytes({2, 1, 0x2C, 0}), 3, 2, false, 7), std::vector<quint8>(6, 7));
}

TEST(GifLzw, CodeEqualToNextFreeDecodes)
{
    // clear, 1, then 6 (the code being defined): 1, 1 1
    const int Value = 4 | (1 << 3) | (6 << 6) | (5 << 9);
    // Code 6 arrives before it is defined and stands for the previous string plus its own first
    // pixel, here 1 1.
    EXPECT_EQ(Decode(Bytes({2, 2, Value & 0xFF, Value >> 8, 0}), 3, 1, false, 9), (std::vector<quint8>{1, 1, 1}));
}

TEST(GifLzw, FullTableKeepsDecodingTwelveBitCodes)
{
    const auto Pixels = RandomPixels(300 * 300, 256, 7);
    EXPECT_EQ(Decode(EncodeWithoutClear(Pixels, 8), 300, 300), Pixels);
}

TEST(GifLzw, MissingEndCodeDecodesCompleteCodes)
{
    const auto Pixels = RandomPixels(50, 4, 3);
    QByteArray Data = Encode(Pixels, 50, 1, 2, 4);
    // Cut the last data byte (which holds the end code) but keep a terminator.
    Data.chop(2);
    Data[1] = char(Data.size() - 2);
    Data.append('\0');
    const auto Decoded = Decode(Data, 50, 1, false, 0xEE);
    // The removed byte may also hold codes of the last pixels, so only the first 40 are compared.
    EXPECT_EQ(std::vector<quint8>(Decoded.begin(), Decoded.begin() + 40),
              std::vector<quint8>(Pixels.begin(), Pixels.begin() + 40));
}

TEST(GifLzw, CircularTableEntryIsAnError)
{
    // clear, 6 (undefined, becomes the previous code), 1 (defines 6 as its
    // own prefix), 6 again
    const int Circular = 4 | (6 << 3) | (1 << 6) | (6 << 9);
    EXPECT_EQ(GifError([&] {
                  Decode(Bytes({2, 2, Circular & 0xFF, Circular >> 8, 0}), 8, 1);
              }),
              "Circular decoder table entry");
}

TEST(GifLzw, InterlacedRowOrder)
{
    EXPECT_EQ(GifInterlacedRows(1), std::vector<int>{0});
    // Four passes: every eighth row from 0, every eighth from 4, every fourth from 2, then the odd
    // rows.
    EXPECT_EQ(GifInterlacedRows(10), (std::vector<int>{0, 8, 4, 2, 6, 1, 3, 5, 7, 9}));
    EXPECT_EQ(GifInterlacedRows(9), (std::vector<int>{0, 8, 4, 2, 6, 1, 3, 5, 7}));
}

TEST(GifLzw, SubBlocksAreFullAndEndWithOneTerminator)
{
    QBuffer Buffer;
    Buffer.open(QIODevice::WriteOnly);
    {
        TGIFWriter Writer(Buffer);
        const QByteArray Payload(510, 'x');
        Writer.Write(Payload.constData(), Payload.size());
    }
    EXPECT_EQ(Buffer.data().size(), 512);
    EXPECT_EQ(quint8(Buffer.data().at(0)), 255);
    EXPECT_EQ(quint8(Buffer.data().at(256)), 255);
}

TEST(GifLzw, PixelOutsideTheTableIsRefused)
{
    // Index 3 fits into two bits, but the table has only three colours, 0 to 2.
    EXPECT_EQ(GifError([] { Encode({0, 1, 3}, 3, 1, 2, 3); }), "Color not in color table");
}
