/*
 * Runs small hand-made charstrings through GlyphFromCharstring and checks the width, contours, box
 * and points of the glyph. CS turns readable tokens from N and Op into bytes, and the fixture's
 * Run interprets them with its subroutines and font. Most programs are Type 2, where a surplus
 * number before the first drawing operator or endchar is the advance width; several tests use that
 * width to read a result off the stack.
 */
#include "shaping_test_support.h"

#include "pressbench/fonts/charstrings.h"
#include "pressbench/fonts/glyf_table.h"

#include <gtest/gtest.h>

namespace {

class Charstrings : public testing::Test
{
protected:
    void SetUp() override { shapingtest::StartFontUnit(); }

    // Each call starts from a fresh glyph. Type2 selects the charstring dialect, and a null Local
    // means that the program has no local subroutines.
    TOTFGlyph Run(const QByteArray& Bytes, bool Type2 = true, const TPSSubroutines* Local = nullptr)
    {
        TOTFGlyph Glyph;
        GlyphFromCharstring(Glyph, Bytes, Global, Font, Type2, Local);
        return Glyph;
    }

    TPSSubroutines Global;
    // Seac-like accents look up their parts in this font, so a test for them must fill its glyphs
    // before calling Run.
    TCFFFont Font;
};

// Charstring bytes of numbers (as Type 2 operands) and operators (n >= 1200:
// the escaped operator 12, n - 1200).
QByteArray CS(std::initializer_list<std::pair<bool, int>> Tokens)
{
    QByteArray B;
    for (const auto& [IsOp, V] : Tokens) {
        if (IsOp) {
            // Escaped operators take two bytes: 1212 becomes 12 12.
            B += V >= 1200 ? QByteArray(1, char(12)) + char(V - 1200) : QByteArray(1, char(V));
        } else if (V >= -107 && V <= 107) {
            // One byte covers -107 to 107 as 32 to 246; 50 becomes 189.
            B += char(V + 139);
        } else {
            // Larger numbers are written as 28 and a signed 16-bit value, high byte first: 194
            // becomes 28 0 194. Numbers beyond 16 bits would be cut off.
            B += char(28);
            B += char((V >> 8) & 0xFF);
            B += char(V & 0xFF);
        }
    }
    return B;
}

// The flag keeps numbers and operators apart: N(14) is the operand 14, Op(14) is endchar.
std::pair<bool, int> N(int V)
{
    return {false, V};
}
std::pair<bool, int> Op(int V)
{
    return {true, V};
}

// The absolute on-curve and off-curve points of a simple glyph.
std::vector<std::pair<int, int>> Points(const TOTFGlyph& G)
{
    // The glyph stores each point relative to the one before, so the sums restore the positions.
    std::vector<std::pair<int, int>> P;
    int x = 0;
    int y = 0;
    for (const TOTFGlyphPoint& Pt : G.Points)
        P.emplace_back(x += Pt.x, y += Pt.y);
    return P;
}

}  // namespace

TEST_F(Charstrings, SpaceWidth)
{
    const TOTFGlyph G = Run(CS({N(50), Op(14)}));
    EXPECT_EQ(G.AdvanceWidth, 50);
    EXPECT_TRUE(G.Empty);
}

TEST_F(Charstrings, WidthFromRMoveTo)
{
    // rmoveto (21) takes two numbers, so the 100 below them is the width. The two lines then lead
    // from (0, 0) over (0, 90) to (90, 90).
    const TOTFGlyph G = Run(CS({N(100), N(0), N(0), Op(21), N(0), N(90), Op(5), N(90), N(0), Op(5), Op(14)}));
    EXPECT_EQ(G.AdvanceWidth, 100);
    EXPECT_EQ(G.numberOfContours, 1);
    EXPECT_EQ(std::tie(G.xMin, G.yMin, G.xMax, G.yMax), std::make_tuple(0, 0, 90, 90));
    EXPECT_EQ(G.LeftSideBearing, 0);
}

TEST_F(Charstrings, HintMaskBytesAreSkipped)
{
    // Mask bytes of 2 would be an unknown operator if they were run.
    const QByteArray Mask(1, '\x02');
    // A mask has one bit per stem, rounded up to whole bytes. Six numbers before hstemhm (18) are
    // three stems and the four before hintmask (19) are two more vertical ones, so five stems take
    // one byte. The nine stems of the next program take two.
    QByteArray Five = CS({N(1), N(2), N(3), N(4), N(5), N(6), Op(18), N(1), N(2), N(3), N(4), Op(19)}) + Mask
                      + CS({N(10), N(0), Op(21), N(5), N(5), Op(5), Op(14)});
    EXPECT_NO_THROW(Run(Five));
    QByteArray Nine;
    for (int i = 0; i < 18; ++i)
        Nine += CS({N(i)});
    Nine += CS({Op(1), Op(19)}) + Mask + Mask + CS({Op(14)});
    EXPECT_NO_THROW(Run(Nine));
    // One stem takes one mask byte, so the second one is run as an operator and raises. This shows
    // that the skipping stops at the right byte.
    EXPECT_THROW(Run(CS({N(1), N(2), Op(1), Op(19)}) + Mask + Mask + CS({Op(14)})), EHtFontException);
}

TEST_F(Charstrings, CallSubrPastTheEndClearsTheStack)
{
    const TPSSubroutines Local = {CS({N(0), N(0), Op(21), N(40), N(40), Op(5), Op(11)})};
    // Biased, -106 is index 1: one past the end.
    TOTFGlyph G = Run(CS({N(5), N(-106), Op(10), Op(14)}), true, &Local);
    // The failed call also discarded the 5, so endchar finds no number to take as the width.
    EXPECT_EQ(G.AdvanceWidth, TOTFGlyph::NoAdvanceWidth);
    EXPECT_TRUE(G.Empty);
    // With fewer than 1240 subroutines the bias is 107, so -107 calls index 0, the one that
    // exists.
    G = Run(CS({N(-107), Op(10), Op(14)}), true, &Local);
    EXPECT_EQ(G.numberOfContours, 1);
    EXPECT_EQ(G.xMax, 40);
}

TEST_F(Charstrings, Type1Triangle)
{
    const QByteArray Triangle("\x8b\xf8\x88\x0d\xef\x8b\x15\xf7\x5c\x8b\x05\x8b\xf7\x5c\x05\x09\x0e", 17);
    TOTFGlyph G = Run(Triangle, false);
    EXPECT_EQ(G.AdvanceWidth, 500);
    EXPECT_EQ(G.LeftSideBearing, 0);
    EXPECT_EQ(G.numberOfContours, 1);
    EXPECT_EQ(std::tie(G.xMin, G.yMin, G.xMax, G.yMax), std::make_tuple(100, 0, 300, 200));
    // The outline starts at the side bearing point.
    QByteArray Shifted = Triangle;
    // The first number is the side bearing, and 139 stands for 0. Raising it to 50 moves the
    // outline along, so xMin goes from 100 to 150.
    Shifted[0] = char(50 + 139);
    G = Run(Shifted, false);
    EXPECT_EQ(G.LeftSideBearing, 50);
    EXPECT_EQ(G.xMin, 150);
}

TEST_F(Charstrings, FlexOperatorsReturnToTheirHeight)
{
    struct TCase
    {
        int Operator;
        std::vector<int> Args;
    };
    const TCase Cases[] = {
        {1234, {20, 20, 50, 20, 20, 20, 20}},
        // Six points and the flex depth: thirteen operands.
        {1235, {20, 10, 20, 20, 20, -10, 20, 10, 20, -20, 20, -10, 50}},
        {1236, {20, 10, 20, 40, 20, 20, 20, -30, 20}},
        {1237, {20, 10, 20, 40, 20, 0, 20, -30, 20, -10, 20}},
    };
    // The start is at height 0. In hflex1 (1236) the heights given add up to 10 + 40 - 30 = 20,
    // and the operator itself supplies the final -20. The horizontal steps of each case add up to
    // 120.
    for (const TCase& C : Cases) {
        QByteArray B = CS({N(0), N(0), Op(21)});
        for (const int A : C.Args)
            B += CS({N(A)});
        B += CS({Op(C.Operator), Op(14)});
        const TOTFGlyph G = Run(B);
        const auto P = Points(G);
        ASSERT_FALSE(P.empty()) << C.Operator;
        EXPECT_EQ(P.back().second, 0) << C.Operator;
        EXPECT_EQ(G.yMin, 0) << C.Operator;
        EXPECT_GT(G.xMax, 100) << C.Operator;
    }
}

TEST_F(Charstrings, UnknownOperatorRaises)
{
    try {
        Run(CS({N(1), Op(2), Op(14)}));
        FAIL() << "no exception";
    } catch (const EHtFontException& E) {
        EXPECT_STREQ(E.what(), "unknown charpath command");
    }
}

TEST_F(Charstrings, ArithmeticAndStackOperators)
{
    struct TCase
    {
        QByteArray Program;
        int Width;
    };
    // Each program leaves one number on the stack, which endchar takes as the width. For ifelse, 3
    // is not above 4, so the first of the two candidates, 1, remains.
    const TCase Cases[] = {
        {CS({N(7), N(3), Op(1212)}), 2},                               // div toward zero
        {CS({N(-7), N(0), Op(1212)}), 0},                              // div by zero
        {CS({N(7), N(3), Op(1211)}), 4},                               // sub
        {CS({N(-9), Op(1209)}), 9},                                    // abs
        {CS({N(1), N(2), N(3), N(4), Op(1222)}), 1},                   // ifelse
        {CS({N(10), N(20), Op(1228), Op(1218)}), 20},                  // exch, drop
        {CS({N(30), N(40), N(1), Op(1229), Op(1218), Op(1218)}), 30},  // index
        {CS({N(81), Op(1226)}), 9},                                    // sqrt
    };
    for (const TCase& C : Cases) {
        const TOTFGlyph G = Run(C.Program + CS({Op(14)}));
        EXPECT_EQ(G.AdvanceWidth, C.Width) << C.Program.toHex().toStdString();
    }
}

TEST_F(Charstrings, EndcharWithAccentBuildsComposite)
{
    Font.Glyphs = {{0, 0, QStringLiteral(".notdef"), {}},
                   {0x41, 1, QStringLiteral("A"), {}},
                   {0xB4, 2, QStringLiteral("acute"), {}}};
    // With four numbers endchar builds an accented glyph: the accent's offset, then the base and
    // accent codes in the standard encoding. 65 is A and 194 is acute; both are found by name, and
    // the base comes first.
    const TOTFGlyph G = Run(CS({N(30), N(-20), N(65), N(194), Op(14)}));
    ASSERT_TRUE(G.IsComposite());
    EXPECT_EQ(CompositeGlyphComponents(G), (std::vector<quint16>{1, 2}));
    // Code 252 has no glyph in the standard encoding, so the result is empty instead of an
    // exception.
    EXPECT_EQ(Run(CS({N(30), N(-20), N(65), N(252), Op(14)})).numberOfContours, 0);
}

TEST_F(Charstrings, LimitsEndTheCharstring)
{
    // 1100 numbers are far beyond the 48 operands that Type 2 allows on the stack.
    QByteArray Many;
    for (int i = 0; i < 1100; ++i)
        Many += CS({N(1)});
    EXPECT_NO_THROW(Run(Many + CS({Op(5), Op(14)})));
    // A subroutine calling itself, twice per level.
    const TPSSubroutines Local = {CS({N(-107), Op(10), N(-107), Op(10), N(1), N(1), Op(5)})};
    // With two calls per level the number of runs doubles at each depth, so 30 levels would
    // already mean over a billion. The charstring has to end early and still keep points.
    const TOTFGlyph G = Run(CS({N(0), N(0), Op(21), N(-107), Op(10), Op(14)}), true, &Local);
    EXPECT_GT(G.Points.size(), 0u);
}
