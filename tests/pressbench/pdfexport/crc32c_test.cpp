// CRC-32C: every length and alignment gives the bit-by-bit sum of the
// Castagnoli polynomial, and a sum may be continued over later data.
#include "pressbench/pdfexport/crc32c.h"

#include <gtest/gtest.h>

#include <QByteArray>

namespace {

// Bits shift out to the right, so the polynomial is in bit-reversed form; complementing on entry
// and exit lets a returned sum be passed back as Crc.
quint32 BitwiseCrc(quint32 Crc, QByteArrayView Data)
{
    Crc = ~Crc;
    for (const char C : Data) {
        // Where char is signed, a byte above 0x7F would otherwise sign-extend and flip the upper
        // 24 bits.
        Crc ^= uchar(C);
        for (int K = 0; K < 8; ++K)
            Crc = (Crc & 1) ? (Crc >> 1) ^ 0x82F63B78u : Crc >> 1;
    }
    return ~Crc;
}

TEST(Crc32C, EveryLengthAndAlignmentMatchesTheBitwiseSum)
{
    QByteArray Data;
    for (int i = 0; i < 80; ++i)
        Data.append(char(i * 37 + 11));
    // Eight consecutive starts reach every position within an 8-byte word, wherever the buffer
    // begins; length 0 is included.
    for (int Offset = 0; Offset < 8; ++Offset)
        for (int Length = 0; Offset + Length <= Data.size(); ++Length) {
            const QByteArrayView Part = QByteArrayView(Data).sliced(Offset, Length);
            ASSERT_EQ(Crc32C(0, Part), BitwiseCrc(0, Part)) << Offset << " " << Length;
            ASSERT_EQ(Crc32C(0x5376F6B9u, Part), BitwiseCrc(0x5376F6B9u, Part)) << Offset << " " << Length;
        }
}

TEST(Crc32C, SumsContinueOverLaterData)
{
    EXPECT_EQ(Crc32C(0, "123456789"), 0xE3069283u) << "the check value";
    EXPECT_EQ(Crc32C(Crc32C(0, "1234"), "56789"), 0xE3069283u);
    // Without data the starting sum comes back unchanged.
    EXPECT_EQ(Crc32C(0, QByteArrayView()), 0u);
}

}  // namespace
