/*
 * Feeds damaged CFF and Type 1 data through loading, conversion and saving, to show that each
 * input comes to an end, be it a font or a font error. Convert does a whole run and swallows
 * EHtFontException; an exception of another type still fails the test.
 */
#include "cff_test_support.h"
#include "font_test_support.h"
#include "ps_test_support.h"
#include "shaping_test_support.h"

#include "pressbench/fonts/glyf_table.h"
#include "pressbench/fonts/otf_font.h"

#include <random>

#include <gtest/gtest.h>

using namespace cfftest;

namespace {

// Parses and converts; font errors are an accepted end.
void Convert(const QByteArray& Data, bool Type1)
{
    shapingtest::StartFontUnit();
    try {
        TCFFFont CFF;
        if (Type1)
            CFF.LoadType1Bytes(Data);
        else
            CFF.LoadFromBytes(Data);
        TOTFFont Font;
        Font.CreateFromCFF(CFF);
        fonttest::SaveFont(Font);
    } catch (const EHtFontException&) {
    }
}

QByteArray Mutated(QByteArray Data, std::mt19937& Random, qsizetype From)
{
    // From must be below Data.size(), as the distribution is undefined for an empty range; hence
    // the callers' checks for empty data. Pos keeps the full length, so truncation has to follow
    // the writes.
    std::uniform_int_distribution<qsizetype> Pos(From, Data.size() - 1);
    std::uniform_int_distribution<int> Byte(0, 255);
    for (int k = 0; k < 8; ++k)
        Data[Pos(Random)] = char(Byte(Random));
    // 32 of 256 values, so about one input in eight is also cut short, possibly to nothing.
    if (Byte(Random) < 32)
        Data.truncate(Pos(Random));
    return Data;
}

}  // namespace

TEST(PostScriptHostile, CraftedCFFCountsAndOffsets)
{
    const QByteArray Header("\x01\x00\x04\x04", 4);
    const QByteArray HugeIndex = QByteArray("\xff\xff\x04", 3) + QByteArray(16, '\xff');
    TCFFParts Parts;
    Parts.CharStrings = std::vector<QByteArray>(3, QByteArray("\xbd\x0e", 2));
    Parts.Charset = QByteArray("\x02\x00\x01\xff\xff", 5);   // one range far past the glyph count
    Parts.FDSelect = QByteArray("\x03\xff\xff\x00\x00", 5);  // 65535 ranges in 2 bytes
    Parts.Encoding = QByteArray("\x01\xff", 2);              // 255 ranges of no bytes
    Parts.Private = TPrivatePart{DictInt(0x7fffffff) + DictInt(-5) + DictOp(19), {}};
    const QByteArray Inputs[] = {
        Header + HugeIndex,
        Header + HugeIndex + HugeIndex + HugeIndex + HugeIndex,
        Header + QByteArray("\x00\x01\x00", 3),  // offset size 0
        BuildCFF(Parts),
        Header + QByteArray("\x00\x01\x01\x01\x08", 5) + QByteArray(7, '\x1e'),  // reals without end
    };
    for (const QByteArray& Data : Inputs) {
        Convert(Data, false);
    }
    // Parsed again outside Convert, where an exception fails the test instead of being swallowed.
    const TCFFFont Font = ParseCFF(BuildCFF(Parts));
    EXPECT_EQ(Font.Glyphs.size(), 3u);
    EXPECT_LT(Font.FDSelect.size(), 100u);  // cut to the bytes there are
}

TEST(PostScriptHostile, MutatedCFFEndsInBoundedTime)
{
    const QByteArray Table = CFFTableOf(fonttest::ReadFile(NimbusSansOTF));
    ASSERT_FALSE(Table.isEmpty());
    // The fixed seed repeats the same inputs in each run; one more draw in Mutated changes those
    // that follow.
    std::mt19937 Random(23);
    for (int i = 0; i < 60; ++i)
        Convert(Mutated(Table, Random, 0), false);
}

TEST(PostScriptHostile, MutatedType1FontsConvertInTime)
{
    const QByteArray Program = pstest::PFBProgram(pstest::NimbusSansPFB);
    ASSERT_FALSE(Program.isEmpty());
    std::mt19937 Random(7);
    for (int i = 0; i < 30; ++i)
        Convert(Mutated(Program, Random, 0), true);
}

TEST(PostScriptHostile, RecursiveCharstringsEnd)
{
    TCFFParts Parts;
    // Each global subroutine calls itself four times.
    const QByteArray Self("\x20\x1d\x20\x1d\x20\x1d\x20\x1d", 8);  // -107 callgsubr, four times
    // With so few subroutines the bias is 107, so -107 calls number 0, the subroutine itself. Four
    // calls per level make 4^10 = 1048576 calls at depth 10, so a depth limit alone may not bound
    // the time.
    Parts.GlobalSubrs = {Self};
    Parts.CharStrings = {QByteArray("\x8b\x8b\x15\x20\x1d\x0e", 6)};
    Convert(BuildCFF(Parts), false);
}
