/*
 * Checks the JBIG2 decoder on segments built by the test encoder. Drawings are coded as generic or
 * text regions, decoded by TJBIG2Image and compared pixel by pixel with what the external tool
 * jbig2dec makes of the same segments. Further tests cover refused codings, the page size limit,
 * unknown segment lengths and empty regions. Test bitmaps hold 1 for black, while the decoder
 * gives 1 for white, so its result is inverted before a comparison.
 */
#include "pressbench/pdfreader/jbig2/jbig2_image.h"
#include "pressbench/pdfreader/pdf_limits.h"

#include "pressbench/office/base/office_exceptions.h"

#include "common/jbig2_encoder.h"
#include "common/tool_run.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Adaptive template pixels as x, y pairs relative to the pixel being coded. Template 0 has four
// such pixels, the other templates one.
const int NominalAT0[8] = {3, -1, -3, -1, 2, -2, -2, -2};
const int NominalAT2[2] = {2, -1};

// Draws a reproducible picture from the seed: a ring, bars along the bottom and scattered dots.
TJbigBitmap Drawing(int Width, int Height, int Seed)
{
    TJbigBitmap B(std::size_t(Height), std::vector<int>(std::size_t(Width), 0));
    for (int Y = 0; Y < Height; ++Y)
        for (int X = 0; X < Width; ++X) {
            const bool Ring =
                std::abs((X - Width / 2) * (X - Width / 2) + (Y - Height / 2) * (Y - Height / 2) - Seed * 40) < 60;
            const bool Bars = Y > Height - 6 && (X / (Seed + 2)) % 2 == 0;
            B[std::size_t(Y)][std::size_t(X)] = Ring || Bars || (X * 7 + Y * 3 + Seed) % 29 == 0;
        }
    // repeated rows give typical prediction something to skip
    for (int Y = Height / 2; Y < Height / 2 + 4 && Y + 1 < Height; ++Y)
        B[std::size_t(Y + 1)] = B[std::size_t(Y)];
    return B;
}

TJbigBitmap Unpack(const QByteArray& Inverted, int Width, int Height)
{
    // Rows of the decoded image are CalcStride bytes apart, not the (Width + 7) / 8 that the PBM
    // file uses.
    const int Stride = THtBitmapData::CalcStride(Width, 1);
    TJbigBitmap B(std::size_t(Height), std::vector<int>(std::size_t(Width), 0));
    for (int Y = 0; Y < Height; ++Y)
        for (int X = 0; X < Width; ++X)
            B[std::size_t(Y)][std::size_t(X)] = !((quint8(Inverted[Y * Stride + X / 8]) >> (7 - X % 8)) & 1);
    return B;
}

QByteArray Page(int Width, int Height)
{
    // Type 48 is the page information segment, which sets the size of the page bitmap.
    return JbigSegment(1, 48, {}, 1, JbigPageInfo(Width, Height));
}

// The page bitmap jbig2dec decodes from the segments.
TJbigBitmap Reference(const QByteArray& Segments, int Width, int Height)
{
    const QTemporaryDir Folder;
    QFile File(Folder.filePath(QStringLiteral("page.jb2")));
    EXPECT_TRUE(File.open(QIODevice::WriteOnly));
    // Streams inside a PDF have no file header, end-of-page or end-of-file segment; jbig2dec reads
    // a standalone file, so these are added here.
    File.write(
        JbigFile(Segments + JbigSegment(90, 49, {}, 1, QByteArray()) + JbigSegment(91, 51, {}, 0, QByteArray())));
    // The file is closed so that its bytes are on disk before the tool opens it.
    File.close();
    const QString Pbm = Folder.filePath(QStringLiteral("page.pbm"));
    QByteArray Output;
    EXPECT_EQ(RunTool(QStringLiteral("jbig2dec"),
                      {QStringLiteral("-t"), QStringLiteral("pbm"), QStringLiteral("-o"), Pbm, File.fileName()},
                      Output),
              0)
        << Output.constData();
    QFile Image(Pbm);
    EXPECT_TRUE(Image.open(QIODevice::ReadOnly));
    const QByteArray P4 = Image.readAll();
    // "P4\n<w> <h>\n" then rows of bytes, 1 black
    qsizetype Pos = 0;
    for (int Lines = 0; Lines < 2 && Pos < P4.size(); ++Pos)
        Lines += P4[Pos] == '\n';
    TJbigBitmap B(std::size_t(Height), std::vector<int>(std::size_t(Width), 0));
    const int RowBytes = (Width + 7) / 8;
    // Pixels beyond the end of a short image stay white, so a failed tool run shows up as a
    // difference and not as a read outside the data.
    for (int Y = 0; Y < Height; ++Y)
        for (int X = 0; X < Width; ++X)
            if (Pos + Y * RowBytes + X / 8 < P4.size())
                B[std::size_t(Y)][std::size_t(X)] = (quint8(P4[Pos + Y * RowBytes + X / 8]) >> (7 - X % 8)) & 1;
    return B;
}

QString Jbig2Failure(const QByteArray& Data, const QByteArray& Globals = QByteArray())
{
    try {
        TJBIG2Image::Decode(Data, Globals);
    } catch (const EHtOfficeFileCorrupted& E) {
        return E.Message();
    }
    return QStringLiteral("decoded");
}

struct TGenericCase
{
    int Template;
    bool TPGDON;
};

class Jbig2Generic : public ::testing::TestWithParam<TGenericCase>
{};

TEST_P(Jbig2Generic, RegionsDecodeAsTheReferenceDecoderDoes)
{
    const auto [Template, TPGDON] = GetParam();
    const int* AT = Template == 0 ? NominalAT0 : NominalAT2;
    // 67 pixels is not a whole number of bytes, and the offset 5, 3 puts the region off the byte
    // grid of the page.
    const TJbigBitmap Region = Drawing(67, 41, Template + 1);
    const QByteArray Segments =
        Page(80, 50) + JbigSegment(2, 38, {}, 1, JbigGenericRegion(Region, 5, 3, Template, TPGDON, AT));
    const TJbigBitmap Ours = Unpack(TJBIG2Image::Decode(Segments, QByteArray()), 80, 50);
    EXPECT_EQ(Ours, Reference(Segments, 80, 50));
    // Checks the placement without the tool: column 33 of the region's first row lands at 5 + 33
    // in page row 3.
    EXPECT_EQ(Ours[3][5 + 33], Region[0][33]);
}

// Template 1 without typical prediction is left out here because the next test expects it to be
// refused.
INSTANTIATE_TEST_SUITE_P(Templates, Jbig2Generic,
                         ::testing::Values(TGenericCase{0, false}, TGenericCase{0, true}, TGenericCase{1, true},
                                           TGenericCase{2, false}, TGenericCase{2, true}, TGenericCase{3, false},
                                           TGenericCase{3, true}));

TEST(Jbig2Decoder, UnsupportedCodingIsRefused)
{
    const TJbigBitmap Region = Drawing(16, 8, 1);
    EXPECT_EQ(
        Jbig2Failure(Page(16, 8) + JbigSegment(2, 38, {}, 1, JbigGenericRegion(Region, 0, 0, 1, false, NominalAT2))),
        QStringLiteral("Invalid JBIG2 image"));
    QByteArray Huffman = JbigSymbolDictionary({Region});
    // The lowest bit of the 16-bit dictionary flags, stored high byte first, selects Huffman
    // coding.
    Huffman[1] = char(quint8(Huffman[1]) | 1);
    EXPECT_EQ(Jbig2Failure(JbigSegment(0, 0, {}, 1, Huffman)), QStringLiteral("Invalid JBIG2 image"));
    TPDFReaderLimits Limits;
    // The page below has 100 * 100 = 10000 pixels, ten times the limit. The limits apply while
    // Scope lives.
    Limits.MaxJBIG2PagePixels = 1000;
    const TPDFReaderLimitsScope Scope(Limits);
    EXPECT_EQ(Jbig2Failure(Page(100, 100)), QStringLiteral("Invalid JBIG2 image"));
}

TEST(Jbig2Decoder, TextRegionsUseGlobalSymbolsAndRefinement)
{
    const std::vector<TJbigBitmap> Symbols = {Drawing(9, 11, 1), Drawing(12, 11, 2), Drawing(7, 5, 3)};
    TJbigBitmap Changed = Symbols[1];
    Changed[3][4] ^= 1;
    Changed[7][2] ^= 1;
    // The dictionary is segment 0, and the text region names it in its {0} list. The decoder gets
    // it as separate globals, while the reference needs it in front of the page data.
    const QByteArray Globals = JbigSegment(0, 0, {}, 0, JbigSymbolDictionary(Symbols));
    // The last instance brings its own bitmap, symbol 1 with two pixels flipped, and so has to be
    // coded as a refinement of that symbol.
    const std::vector<TJbigInstance> Instances = {{0, 2, 3}, {1, 20, 4}, {2, 40, 20}, {1, 5, 22, &Changed}};
    const QByteArray Data = Page(60, 40) + JbigSegment(2, 6, {0}, 1, JbigTextRegion(60, 40, Symbols, Instances));
    const TJbigBitmap Ours = Unpack(TJBIG2Image::Decode(Data, Globals), 60, 40);
    EXPECT_EQ(Ours, Reference(Globals + Data, 60, 40));
    EXPECT_EQ(Ours[4 + 3][5 + 4], Changed[3][4]);
    // an intermediate text region is decoded but not drawn
    const QByteArray Intermediate =
        Page(60, 40) + JbigSegment(2, 4, {0}, 1, JbigTextRegion(60, 40, Symbols, Instances));
    EXPECT_EQ(TJBIG2Image::Decode(Intermediate, Globals), TJBIG2Image::Decode(Page(60, 40), QByteArray()));
}

TEST(Jbig2Decoder, AnUnknownLengthReadsToTheEndAndWhiteIsAllOnes)
{
    const TJbigBitmap Region = Drawing(30, 20, 2);
    QByteArray Segment = JbigSegment(2, 38, {}, 1, JbigGenericRegion(Region, 0, 0, 0, true, NominalAT0));
    const QByteArray Known = Page(30, 20) + Segment;
    // The length follows 4 bytes of segment number and one byte each for flags, references and
    // page. Four 0xFF bytes mark it as unknown.
    Segment.replace(7, 4, QByteArray(4, char(0xFF)));
    EXPECT_EQ(TJBIG2Image::Decode(Page(30, 20) + Segment, QByteArray()), TJBIG2Image::Decode(Known, QByteArray()));
    const QByteArray White = TJBIG2Image::Decode(Page(30, 20), QByteArray());
    // The comparison takes in the padding at the end of each row, which must be ones as well.
    EXPECT_EQ(White, QByteArray(White.size(), char(0xFF)));
}

TEST(Jbig2Decoder, EmptyRegionsOfHugeHeightDecodeNothing)
{
    // Zero pixels wide and 503 million rows high: nothing to decode, so
    // nothing is walked row by row.
    QByteArray Region = JbigGenericRegion(Drawing(8, 2, 1), 0, 0, 0, false, NominalAT0);
    // The region starts with width and height as 4-byte numbers, high byte first: 0 and
    // 0x1E000014. The explicit length keeps the zero bytes in the array.
    Region.replace(0, 8, QByteArray("\x00\x00\x00\x00\x1E\x00\x00\x14", 8));
    const QByteArray White = TJBIG2Image::Decode(Page(30, 20), QByteArray());
    EXPECT_EQ(TJBIG2Image::Decode(Page(30, 20) + JbigSegment(2, 38, {}, 1, Region), QByteArray()), White);
}

}  // namespace
