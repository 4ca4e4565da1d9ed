/*
 * Checks the CCITT fax decoder against hand-written bit strings and against images coded by
 * libtiff. The parameters are parsed from PDF text, as in a real DecodeParms entry, and handed to
 * the decoder together with the coded bytes. Damaged input is expected to raise
 * EHtOfficeFileCorrupted, whose message the tests compare.
 */
#include "pressbench/pdfreader/ccitt_decoder.h"
#include "pressbench/pdfreader/pdf_objects.h"
#include "pressbench/pdfreader/pdf_tokenizer.h"

#include "pressbench/office/base/office_exceptions.h"

#include <QTemporaryDir>

#include "common/fax_tiff.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TPDFObjectPtr Parms(const QByteArray& Text)
{
    // Next loads the first token, from which ReadPDFObject then starts.
    TPDFTokenizer T(Text);
    T.Next();
    return ReadPDFObject(T, nullptr);
}

// Data is taken by value because Decode replaces the coded bytes with the pixels in place.
QByteArray DecodeWith(const QByteArray& ParmsText, QByteArray Data)
{
    auto P = Parms(ParmsText);
    TPDFCCITTFaxDecoder Decoder(P.get());
    Decoder.Decode(Data);
    return Data;
}

// Packs a text of 0 and 1 into bytes, high bit first. Other characters are skipped, so codes can
// be set apart by blanks, and the last byte is filled with zeros: "0001 1" gives 0x18.
QByteArray Bits(const char* Text)
{
    QByteArray Out;
    int Count = 0;
    quint8 Byte = 0;
    for (const char* P = Text; *P; ++P) {
        if (*P != '0' && *P != '1')
            continue;
        Byte = quint8(Byte << 1 | (*P == '1'));
        if (++Count == 8) {
            Out += char(Byte);
            Count = 0;
            Byte = 0;
        }
    }
    if (Count)
        Out += char(Byte << (8 - Count));
    return Out;
}

QString Failure(const QByteArray& ParmsText, const QByteArray& Data)
{
    try {
        DecodeWith(ParmsText, Data);
    } catch (const EHtOfficeFileCorrupted& E) {
        return E.Message();
    }
    // Reached when nothing was thrown; other exception types pass through and fail the test.
    return QStringLiteral("decoded");
}

TEST(CcittFax, SmallStreamsDecodeAsCoded)
{
    // In Group 4 a single 1 bit repeats the row above, which is white for the first row. White
    // pixels are 1 bits unless BlackIs1 is set.
    EXPECT_EQ(DecodeWith("<< /K -1 /Columns 8 >>", Bits("1")), QByteArray("\xFF"));
    EXPECT_EQ(DecodeWith("<< /K -1 /Columns 8 /BlackIs1 true >>", Bits("1")), QByteArray(1, 0));
    // white 2560 + 64 + 0 fills one row of 2624 pixels
    EXPECT_EQ(DecodeWith("<< /K 0 /Columns 2624 >>", Bits("000000011111 11011 00110101")), QByteArray(328, char(0xFF)));
    // a row of 8 white, then return to control
    const QByteArray Rtc = Bits("10011 000000000001 000000000001 000000000001 000000000001 000000000001 000000000001");
    // 10011 is a white run of 8; the six end-of-line codes after it must not add rows.
    EXPECT_EQ(DecodeWith("<< /K 0 /Columns 8 >>", Rtc), QByteArray("\xFF"));
    // two rows, then the end-of-block code
    EXPECT_EQ(DecodeWith("<< /K -1 /Columns 8 >>", Bits("1 1 000000000001 000000000001")), QByteArray("\xFF\xFF"));
    // DecodeParms as an array: its first dictionary counts
    auto Array = Parms("[null << /K -1 /Columns 16 >>]");
    TPDFCCITTFaxDecoder FromArray(Array.get());
    EXPECT_EQ(FromArray.K, -1);
    EXPECT_EQ(FromArray.Columns, 16);
    // decoding stops at Rows
    EXPECT_EQ(DecodeWith("<< /K -1 /Columns 8 /Rows 1 >>", Bits("1 1 1 1")), QByteArray("\xFF"));
}

TEST(CcittFax, DamagedCodesRaise)
{
    // row 1 alternates white and black; row 2 moves right by 3, then left past a0
    const char* Alternating = "001 000111 010 001 000111 010 001 000111 010 001 000111 010";
    // Each group is the horizontal code 001, a white run of 1 and a black run of 1; four of them
    // fill 8 pixels as 10101010, or 0xAA.
    EXPECT_EQ(DecodeWith("<< /K -1 /Columns 8 /Rows 1 >>", Bits(Alternating)), QByteArray("\xAA"));
    // In row 2 the first code puts the change at 1 + 3 = 4. The next reference change is at 6, and
    // 6 - 3 = 3 lies left of 4.
    const QByteArray Backwards = Bits((QByteArray(Alternating) + " 0000011 0000010").constData());
    EXPECT_EQ(Failure("<< /K -1 /Columns 8 >>", Backwards), QStringLiteral("Incorrect CCITT image in PDF"));
    EXPECT_EQ(Failure("<< /K 4 /Columns 8 >>", Bits("0001 1")), QStringLiteral("Incorrect CCITT image in PDF"));
    // The same bits decode at 8 columns, so here the width is what gets refused.
    EXPECT_EQ(Failure("<< /K -1 /Columns 100000000 >>", Bits("1")), QStringLiteral("Incorrect CCITT image in PDF"));
}

struct TTiffCase
{
    const char* Name;
    int Compression;
    int Group3Options;
    int K;
};

// A test picture: frames, diagonals and a checker block, 1 for black.
std::vector<std::vector<int>> Picture(int Width, int Height)
{
    std::vector<std::vector<int>> Pixels(std::size_t(Height), std::vector<int>(std::size_t(Width), 0));
    for (int Y = 0; Y < Height; ++Y)
        for (int X = 0; X < Width; ++X) {
            const bool Frame = X < 3 || Y < 2 || X >= Width - 3 || Y >= Height - 2;
            const bool Diagonal = std::abs((X - Y * 2) % 37) < 2 || (X + Y) % 53 == 0;
            const bool Checker = X > Width / 2 && Y > Height / 2 && ((X / 4 + Y / 3) % 2 == 0);
            // This row is black from 11 to the right edge, 2639 pixels at width 2650, so a
            // one-dimensional coder needs the 2560 make-up code, then 64 and 15.
            const bool Long = Y == Height / 3 && X > 10;
            Pixels[std::size_t(Y)][std::size_t(X)] = Frame || Diagonal || Checker || Long;
        }
    return Pixels;
}

class CcittFaxTiff : public ::testing::TestWithParam<TTiffCase>
{};

TEST_P(CcittFaxTiff, LibtiffImagesDecodeBitForBit)
{
    const TTiffCase& Case = GetParam();
    // 2650 is not a multiple of 8: a row takes 332 bytes and its last 6 bits are padding, which
    // the comparison leaves out.
    const int Width = 2650, Height = 61;
    const auto Pixels = Picture(Width, Height);
    const QTemporaryDir Folder;
    const QByteArray Raw = WriteFaxTiff(
        Folder.filePath(QStringLiteral("fax.tif")), Width, Height,
        [&](int X, int Y) { return Pixels[std::size_t(Y)][std::size_t(X)] != 0; }, Case.Compression,
        Case.Group3Options);
    ASSERT_FALSE(Raw.isEmpty());
    const int RowBytes = (Width + 7) / 8;
    const QByteArray Decoded =
        DecodeWith("<< /K " + QByteArray::number(Case.K) + " /Columns " + QByteArray::number(Width) + " /Rows "
                       + QByteArray::number(Height) + " /BlackIs1 true >>",
                   Raw);
    ASSERT_EQ(Decoded.size(), RowBytes * Height) << Case.Name;
    // Wrong pixels are counted so that a failure reports one number, not a message for each pixel.
    int Wrong = 0;
    for (int Y = 0; Y < Height; ++Y)
        for (int X = 0; X < Width; ++X) {
            const int Bit = (quint8(Decoded[Y * RowBytes + X / 8]) >> (7 - X % 8)) & 1;
            Wrong += Bit != Pixels[std::size_t(Y)][std::size_t(X)];
        }
    EXPECT_EQ(Wrong, 0) << Case.Name;
}

// The sign of K has to match the coding: zero for one-dimensional rows, positive for mixed rows,
// negative for Group 4.
INSTANTIATE_TEST_SUITE_P(Libtiff, CcittFaxTiff,
                         ::testing::Values(TTiffCase{"G3 1-D", COMPRESSION_CCITTFAX3, 0, 0},
                                           TTiffCase{"G3 2-D", COMPRESSION_CCITTFAX3, GROUP3OPT_2DENCODING, 4},
                                           TTiffCase{"G4", COMPRESSION_CCITTFAX4, 0, -1}));

}  // namespace
