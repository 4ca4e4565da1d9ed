/*
 * Builds modifier byte strings in memory, decodes them into property lists and checks what the
 * lookups return. A list keeps its modifiers in stream order, and that order carries meaning,
 * because a later modifier beats an earlier one with the same code. The tests climb from raw
 * decoding to derived facts such as table depth, cell padding and indent, and end with lookups
 * that follow character styles through a document's style sheet.
 */
#include "pressbench/office/word/word_properties.h"

#include "common/word_file_builder.h"
#include "word_test_support.h"

#include <gtest/gtest.h>

using namespace wordfile;

namespace {

// The limit handed to the reader is the full length of Bytes. WithIstd says that a two-byte style
// index stands before the first modifier.
TWordPropertyList Decode(const QByteArray& Bytes, bool WithIstd = false)
{
    TWordPropertyList List;
    int Pos = 0;
    ReadWordProperties(List, Bytes, Pos, WithIstd, int(Bytes.size()));
    return List;
}

}  // namespace

TEST(WordProperties, LastModifierWinsAndIstdIsRead)
{
    const TWordPropertyList List = Decode(U16(7) + Sprm(0x2403, Byte(1)) + Sprm(0x2403, Byte(2)), true);
    EXPECT_EQ(List.istd, 7);
    ASSERT_EQ(List.Items.size(), 2u);
    const TWordProperty* Jc = FindSprm(List, 0x2403);
    ASSERT_NE(Jc, nullptr);
    EXPECT_EQ(Jc, &List.Items[1]);
    EXPECT_EQ(SprmU16Or(List, 0x2403, 9), 2);
    EXPECT_EQ(SprmU16Or(List, 0x2461, 9), 9);
}

// Operand sizes: by spra, the variable sprmTDefTable with its two length
// bytes and sprmPChgTabs with the 255 length rule.
TEST(WordProperties, OperandSizes)
{
    struct TCase
    {
        QByteArray Bytes;
        quint16 Code;
        int Size;
    };
    // A length byte of 255 does not give the size, so it has to follow from the two counts: 1 + 2
    // * 4 bytes for the deleted stops and 1 + 3 * 3 for the added ones, 19 in all.
    const QByteArray ChgTabs = Sprm(0xC615, Byte(255) + Byte(2) + QByteArray(8, 'd') + Byte(3) + QByteArray(9, 'a'));
    // The top three bits of a code select the size: 0 in 0x0835 means one byte, 2 in 0x4A43 two, 3
    // in 0x6412 four, 7 in 0xF203 three, and 6 in 0xC60D a leading length byte. For 0xD608 the
    // stored 0x0031 is 49, one more than the 48 operand bytes. The trailing x bytes must stay out
    // of the operand.
    const TCase Cases[] = {
        {Sprm(0x0835, Byte(1)) + "xx", 0x0835, 1},
        {Sprm(0x4A43, U16(24)) + "x", 0x4A43, 2},
        {Sprm(0x6412, U32(0x00010168)), 0x6412, 4},
        {Sprm(0xF203, "abc"), 0xF203, 3},
        {Sprm(0xC60D, Byte(3) + "abc"), 0xC60D, 3},
        {Sprm(0xD608, U16(0x0031) + QByteArray(48, 't')), 0xD608, 48},
        {ChgTabs, 0xC615, 19},
    };
    for (const TCase& C : Cases) {
        const TWordPropertyList List = Decode(C.Bytes);
        const TWordProperty* P = FindSprm(List, C.Code);
        ASSERT_NE(P, nullptr) << std::hex << C.Code;
        EXPECT_EQ(P->Operand.size(), C.Size) << std::hex << C.Code;
    }
    // A variable-length code has no size of its own, which is reported as -1.
    EXPECT_EQ(SprmOperandSize(TWordProperty{0xC60D, {}}), -1);
    // Bits 10 to 12 hold 2 in 0x4A43 and 4 in 0xB01F; the group number is one lower.
    EXPECT_EQ(SprmGroup(TWordProperty{0x4A43, {}}), 1);
    EXPECT_EQ(SprmGroup(TWordProperty{0xB01F, {}}), 3);
}

TEST(WordProperties, TruncatedInputIsZeroFilledAndStops)
{
    // A code with exactly two bytes left is not decoded.
    EXPECT_EQ(Decode(Sprm(0x2403, Byte(1)) + U16(0x4A43)).Items.size(), 1u);
    // An operand running past the end keeps its size, zero-filled.
    const TWordPropertyList Short = Decode(Sprm(0x6412, "\x01\x02"));
    ASSERT_EQ(Short.Items.size(), 1u);
    // The two bytes that were present are dropped as well, so the operand reads as 0 and not as
    // half a value.
    EXPECT_EQ(Short.Items[0].Operand, QByteArray(4, '\0'));
    // Word 6 codes: one byte each, sizes from their own table.
    TWordPropertyList W6;
    int Pos = 0;
    const QByteArray Bytes = Sprm6(93, U16(3)) + Sprm6(73, "abc") + Sprm6(68, Byte(2) + "zz") + Sprm6(5, Byte(1));
    ReadWord6Properties(W6, Bytes, Pos, false, int(Bytes.size()));
    ASSERT_EQ(W6.Items.size(), 4u);
    EXPECT_EQ(W6.Items[0].Code, 93);
    EXPECT_EQ(SprmOperandU16(W6.Items[0]), 3);
    EXPECT_EQ(W6.Items[1].Operand, QByteArray("abc"));
    EXPECT_EQ(W6.Items[2].Operand, QByteArray("zz"));
    EXPECT_EQ(W6.Items[3].Operand.size(), 1);
}

TEST(WordProperties, PrependKeepsOwnModifiersWinning)
{
    TWordPropertyList Own = Decode(Sprm(0x2403, Byte(2)));
    // Prepended modifiers go in front of the list's own, so for 0x2403 the own value 2 comes last
    // and wins, while 0x2405 is found because the own list lacks it.
    PrependWordProperties(Own, Decode(Sprm(0x2403, Byte(1)) + Sprm(0x2405, Byte(1))));
    ASSERT_EQ(Own.Items.size(), 3u);
    EXPECT_EQ(SprmU16Or(Own, 0x2403, 0) & 0xFF, 2);
    EXPECT_TRUE(SprmFlagSet(Own, 0x2405));
    TWordPropertyList Copy = Own;
    // Clearing one list must leave a copy taken earlier intact.
    ClearWordProperties(Own);
    EXPECT_EQ(Copy.Items.size(), 3u);
}

TEST(WordProperties, TableFacts)
{
    // The depth is the sum of 0x6649 and the signed change in 0x664A: 2 - 1 = 1.
    const TWordPropertyList Nested =
        Decode(Sprm(0x2416, Byte(1)) + Sprm(0x6649, U32(2)) + Sprm(0x664A, U32(quint32(-1))));
    EXPECT_TRUE(IsInTable(Nested));
    EXPECT_EQ(TableDepth(Nested), 1);
    EXPECT_EQ(TableDepth(Decode(Sprm(0x2416, Byte(0x81)))), 0);  // 0x81 is no flag

    // sprmTDxaGapHalf 100, then a padding of 200 twips on the top and left
    // of cells 0-2 (width type 3).
    const QByteArray CellPad = Sprm(0xD632, Byte(6) + Byte(0) + Byte(3) + Byte(0x03) + Byte(3) + U16(200));
    const TWordPropertyList Row = Decode(Sprm(0x9602, U16(100)) + CellPad);
    int Top, Right, Bottom, Left;
    // Cell 1 takes top and left from its own padding, while right falls back to the half gap of
    // 100 and bottom to 0. Cell 3 lies outside the range and gets just the fallbacks.
    ASSERT_TRUE(CellPadding(Row, 1, Top, Right, Bottom, Left));
    EXPECT_EQ(std::vector<int>({Top, Right, Bottom, Left}), std::vector<int>({200, 100, 0, 200}));
    ASSERT_TRUE(CellPadding(Row, 3, Top, Right, Bottom, Left));
    EXPECT_EQ(std::vector<int>({Top, Right, Bottom, Left}), std::vector<int>({0, 100, 0, 100}));
    EXPECT_FALSE(CellPadding(TWordPropertyList{}, 0, Top, Right, Bottom, Left));

    // A table indent is the first column boundary plus sprmTDxaLeft.
    const QByteArray Def = Sprm(0xD608, U16(6) + Byte(1) + U16(quint16(-108)) + U16(5000));
    int Indent = 0;
    // -108 + 30 = -78. A row that carries an alignment of 1 yields no indent at all.
    ASSERT_TRUE(TableLeftIndent(Decode(Def + Sprm(0x9601, U16(30))), false, Indent));
    EXPECT_EQ(Indent, -78);
    EXPECT_FALSE(TableLeftIndent(Decode(Def + Sprm(0x548A, U16(1))), false, Indent));
    ASSERT_TRUE(TableLeftIndent(Decode(Def), true, Indent));
    EXPECT_EQ(Indent, -45);
    EXPECT_EQ(TableAlignment(Decode(Sprm(0x548A, U16(1)))), 1);
    EXPECT_EQ(TableAlignment(Decode(Sprm(0x5400, U16(2)) + Sprm(0x560B, U16(1)))), 0);
    int Align = 0;
    EXPECT_FALSE(BidiTableAlignment(Decode(Sprm(0x5400, U16(2))), Align, Indent));
    // The bidi lookup succeeds when 0x560B is set. Indent still holds -45 from above, so -108
    // proves that the call wrote it.
    ASSERT_TRUE(BidiTableAlignment(Decode(Def + Sprm(0x560B, U16(1)) + Sprm(0x5400, U16(2))), Align, Indent));
    EXPECT_EQ(Align, 2);
    EXPECT_EQ(Indent, -108);
}

// Character toggles through a character style: 0x81 inverts what the style
// gave, 0x80 leaves it; self-references end.
TEST(WordProperties, ResolveCharToggleThroughStyles)
{
    auto Doc = std::make_unique<TWordDocument>();
    Doc->StyleSheet.Styles.resize(3);
    Doc->StyleSheet.Styles[1].Props = Decode(Sprm(0x0835, Byte(1)) + Sprm(0x4A43, U16(28)));
    // Style 2 names itself first and style 1 last, and has neither bold nor a size, so whatever is
    // found through it must come from style 1.
    Doc->StyleSheet.Styles[2].Props = Decode(Sprm(0x4A30, U16(2)) + Sprm(0x4A30, U16(1)));
    struct TCase
    {
        quint8 Own;
        bool Expected;
    };
    for (const TCase C : {TCase{0x81, false}, TCase{0x80, true}, TCase{0x01, true}, TCase{0x00, false}}) {
        const TWordPropertyList Run = Decode(Sprm(0x4A30, U16(1)) + Sprm(0x0835, Byte(C.Own)));
        bool Bold = false;
        EXPECT_TRUE(ResolveCharToggle(Run, *Doc, 0x0835, 0, Bold));
        EXPECT_EQ(Bold, C.Expected) << int(C.Own);
    }
    bool Bold = false;
    EXPECT_TRUE(ResolveCharToggle(Doc->StyleSheet.Styles[2].Props, *Doc, 0x0835, 0, Bold));
    EXPECT_TRUE(Bold);
    quint16 Size = 0;
    EXPECT_TRUE(ResolveCharSprmU16(Decode(Sprm(0x4A30, U16(2))), *Doc, 0x4A43, 0, Size));
    EXPECT_EQ(Size, 28);
    // Index 9 lies beyond the three styles, so the lookup reports failure.
    EXPECT_FALSE(ResolveCharSprmU16(Decode(Sprm(0x4A30, U16(9))), *Doc, 0x4A43, 0, Size));
    EXPECT_FALSE(ResolveCharSprmU16(Decode(Sprm(0x4A30, U16(1))), *Doc, 0x4A43, 9, Size));
}
