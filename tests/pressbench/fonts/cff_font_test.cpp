/*
 * Checks how CFF data and Type 1 programs are parsed, mostly on small fonts put together byte by
 * byte; two tests read real Nimbus Sans fonts instead. The first tests call the DICT and INDEX
 * readers directly. Later ones fill a TCFFParts, turn it into bytes with BuildCFF and load them
 * with ParseCFF, so a wrong result can come from the builder as well as from the parser. Counts,
 * offsets and ranges that do not fit the data are expected to be cut or dropped, not to fail the
 * load.
 */
#include "cff_test_support.h"
#include "font_test_support.h"
#include "ps_test_support.h"
#include "shaping_test_support.h"

#include "pressbench/fonts/cff_font.h"

#include <gtest/gtest.h>

#include <limits>

using namespace cfftest;

namespace {

class CffFont : public testing::Test
{
protected:
    // gtest calls this before each test, so StartFontUnit runs many times in one process and has
    // to stand repeated calls.
    void SetUp() override { shapingtest::StartFontUnit(); }
};

class Type1Font : public CffFont
{};

}  // namespace

TEST_F(CffFont, DictOperandEncodings)
{
    struct TCase
    {
        QByteArray Bytes;
        double Value;
    };
    // The first byte picks the form. 28 takes a 16-bit number, so 0xff38 is -200. 247 and 251 add
    // 108 to the next byte, the latter with a minus sign. 30 starts a real made of nibbles: a is
    // the point, b is E, c is E-, e is the minus and f ends it, so 2c 3f reads 2E-3, or 0.002.
    const TCase Cases[] = {
        {QByteArray("\x1c\xff\x38", 3), -200},
        {QByteArray("\xf7\x00", 2), 108},
        {QByteArray("\xfb\x00", 2), -108},
        {QByteArray("\x1e\x1a\x25\xff", 4), 1.25},
        {QByteArray("\x8b", 1), 0},
        {QByteArray("\x1d\x00\x01\x00\x00", 5), 65536},
        {QByteArray("\x1e\xe2\xa2\x5f", 4), -2.25},
        {QByteArray("\x1e\x1b\x2f", 3), 100},
        {QByteArray("\x1e\x2c\x3f", 3), 0.002},
    };
    for (const TCase& C : Cases) {
        // Operands reach the result with the operator that follows them, so operator 20 closes
        // each case.
        const TCFFDict Dict = ParseCFFDict(C.Bytes + QByteArray(1, char(20)));
        ASSERT_EQ(Dict.size(), 1u) << C.Bytes.toHex().toStdString();
        ASSERT_EQ(Dict[0].Operands.size(), 1u);
        EXPECT_NEAR(Dict[0].Operands[0], C.Value, 1e-9) << C.Bytes.toHex().toStdString();
    }
    // Escaped operators, trailing operands without an operator dropped.
    const TCFFDict Dict = ParseCFFDict(QByteArray("\x8c\x8d\x0c\x07\x8e", 5));
    ASSERT_EQ(Dict.size(), 1u);
    EXPECT_EQ(Dict[0].Operator, 12 * 256 + 7);
    EXPECT_EQ(Dict[0].Operands, (std::vector<double>{1, 2}));
    // Answers the first operand, 1 of {1, 2}; the third argument comes back when the operator is
    // absent, as 17 is here.
    EXPECT_EQ(CFFDictInt(Dict, 12 * 256 + 7, 9), 1);
    EXPECT_EQ(CFFDictInt(Dict, 17, 9), 9);
}

TEST_F(CffFont, IndexForms)
{
    QByteArray Empty = Index({});
    EXPECT_EQ(Empty.size(), 2);
    const QByteArray EmptyAndMore = Empty + "x";  // the reader only views its data
    TOTFReader R(EmptyAndMore);
    EXPECT_TRUE(ReadCFFIndex(R).empty());
    EXPECT_EQ(R.Pos(), 2);

    const QByteArray Wide = Index({"ab", "", "cde"}, 4);
    TOTFReader W(Wide);
    EXPECT_EQ(ReadCFFIndex(W), (TCFFIndex{"ab", "", "cde"}));
    EXPECT_EQ(W.Pos(), Wide.size());

    // Offsets past the data or going back are cut: items never overlap.
    QByteArray Bad = QByteArray("\x00\x03\x01\x01\x09\x02\x05", 7) + "wxyz";
    // The offsets are 1, 9, 2, 5 over four data bytes. The first item's end is cut from 9 to the
    // end of the data, the second would run back from 9 to 2, and the third, 2 to 5, lies in bytes
    // the first already has. So the last two come out empty.
    TOTFReader B(Bad);
    const TCFFIndex Items = ReadCFFIndex(B);
    ASSERT_EQ(Items.size(), 3u);
    EXPECT_EQ(Items[0], "wxyz");
    EXPECT_EQ(Items[1], "");
    EXPECT_EQ(Items[2], "");

    // A count the offsets do not back makes no items of its own.
    const QByteArray Claims("\xff\xff\x01\x01\x01\x01", 6);
    // The count says 65535, but n items need n + 1 offsets, so three offset bytes yield two items.
    TOTFReader C(Claims);
    EXPECT_EQ(ReadCFFIndex(C), (TCFFIndex{"", ""}));
    const QByteArray NoOffsets("\xff\xff\x07", 3);
    TOTFReader N(NoOffsets);
    EXPECT_TRUE(ReadCFFIndex(N).empty());
}

TEST_F(CffFont, DefaultCharsetIsIsoAdobe)
{
    TCFFParts Parts;
    Parts.CharStrings = {Space, Space, Space};
    const TCFFFont Font = ParseCFF(BuildCFF(Parts));
    // Without a charset the three charstrings do not size the glyph list: it has 391 entries, as
    // many as the standard strings, with string 34, A, at glyph 34.
    ASSERT_EQ(Font.Glyphs.size(), 391u);
    EXPECT_EQ(Font.Glyphs[1].Name, QStringLiteral("space"));
    EXPECT_EQ(Font.Glyphs[1].Unicode, 0x20);
    EXPECT_EQ(Font.Glyphs[34].Name, QStringLiteral("A"));
    EXPECT_EQ(Font.Glyphs[34].Unicode, 0x41);
    EXPECT_EQ(Font.GlyphIndexByName(QStringLiteral("A")), 34);
    EXPECT_EQ(Font.GlyphIndexByName(QStringLiteral(".notdef")), -1);
    EXPECT_EQ(Font.GetString(390), QStringLiteral("Semibold"));
    EXPECT_EQ(Font.FontName, QStringLiteral("Test"));
    EXPECT_EQ(Font.UnderlinePosition, -100);
    EXPECT_EQ(Font.UnderlineThickness, 50);
    EXPECT_TRUE(Font.IsCFF);
}

TEST_F(CffFont, StringIdsOutsideTheTablesAreEmpty)
{
    TCFFParts Parts;
    Parts.Strings = {"Own"};
    Parts.CharStrings = {Space};
    const TCFFFont Font = ParseCFF(BuildCFF(Parts));
    EXPECT_EQ(Font.GetString(391), QStringLiteral("Own"));
    // One own string makes 391 the last valid id. The int limits matter because subtracting 391
    // from the lowest int overflows unless the range is checked first.
    for (const int SID : {std::numeric_limits<int>::min(), -1, 392, std::numeric_limits<int>::max()})
        EXPECT_EQ(Font.GetString(SID), QString()) << SID;
}

TEST_F(CffFont, CustomCharsetFormats)
{
    TCFFParts Parts;
    Parts.CharStrings = std::vector<QByteArray>(5, Space);
    Parts.Strings = {"f_f_i", "uni20AC"};
    // Format 0: four SIDs after .notdef, one past the String INDEX.
    Parts.Charset = shapingtest::Words(34, 391, 392, 1000).prepend('\0');
    TCFFFont Font = ParseCFF(BuildCFF(Parts));
    ASSERT_EQ(Font.Glyphs.size(), 5u);
    EXPECT_EQ(Font.Glyphs[0].Name, QStringLiteral(".notdef"));
    EXPECT_EQ(Font.Glyphs[1].Unicode, 0x41);
    EXPECT_EQ(Font.Glyphs[2].Unicode, 0);
    EXPECT_EQ(Font.Glyphs[2].Ligature, QStringLiteral("ffi"));
    EXPECT_EQ(Font.Glyphs[3].Unicode, 0x20AC);
    EXPECT_EQ(Font.Glyphs[4].Unicode, 1031);
    // Id 1000 has no string: the glyph stays in the list without a name and keeps the id as its
    // Code.
    EXPECT_EQ(Font.Glyphs[4].Code, 1000);
    EXPECT_TRUE(Font.Glyphs[4].Name.isEmpty());

    // Format 2 with one range covering the rest; the range is cut to the
    // glyph count.
    Parts.Charset = shapingtest::Words(34, 200).prepend('\2');
    Font = ParseCFF(BuildCFF(Parts));
    ASSERT_EQ(Font.Glyphs.size(), 5u);
    EXPECT_EQ(Font.Glyphs[4].Name, QStringLiteral("D"));
}

TEST_F(CffFont, CustomEncodingCodes)
{
    TCFFParts Parts;
    Parts.CharStrings = std::vector<QByteArray>(4, Space);
    Parts.Encoding = QByteArray("\x01\x01\x41\x02", 4);  // format 1, one range 65..67
    const TCFFFont Font = ParseCFF(BuildCFF(Parts));
    EXPECT_EQ(Font.EncodingCodes, (std::vector<quint16>{0, 65, 66, 67}));
}

TEST_F(CffFont, FDSelectChoosesLocalSubroutines)
{
    TCFFParts Parts;
    Parts.TopDictExtra = DictInt(0) + DictInt(0) + DictInt(0) + QByteArray("\x0c\x1e", 2) + DictInt(200)
                         + QByteArray("\x0c\x22", 2);  // ROS and CIDCount
    Parts.CharStrings = std::vector<QByteArray>(200, Space);
    Parts.Charset = shapingtest::Words(1, 198).prepend('\2');
    // Format 3 with two ranges: glyphs 0 to 99 use font DICT 0, glyphs 100 to 199 use DICT 1, and
    // 200 is the closing sentinel.
    Parts.FDSelect = QByteArray(1, '\3') + shapingtest::Words(2, 0) + QByteArray(1, '\0') + shapingtest::Words(100)
                     + QByteArray(1, '\1') + shapingtest::Words(200);
    Parts.FontDicts = {{DictInt(7) + DictOp(20), {"zero"}}, {DictInt(9) + DictOp(21), {"one"}}};
    const TCFFFont Font = ParseCFF(BuildCFF(Parts));
    EXPECT_TRUE(Font.IsCIDFont);
    ASSERT_EQ(Font.LocalSubrs.size(), 2u);
    ASSERT_NE(Font.LocalSubrsFor(150), nullptr);
    EXPECT_EQ(*Font.LocalSubrsFor(150), (TPSSubroutines{"one"}));
    EXPECT_EQ(*Font.LocalSubrsFor(99), (TPSSubroutines{"zero"}));
    EXPECT_EQ(Font.DefaultWidthX, 7);
    EXPECT_EQ(Font.Glyphs[5].Unicode, 5);
    EXPECT_EQ(Font.Glyphs[5].Code, 5);
}

TEST_F(CffFont, FDSelectOfEveryGlyphAndRangesThatGoBack)
{
    const auto CIDFont = [](const QByteArray& FDSelect) {
        TCFFParts Parts;
        Parts.TopDictExtra =
            DictInt(0) + DictInt(0) + DictInt(0) + QByteArray("\x0c\x1e", 2) + DictInt(200) + QByteArray("\x0c\x22", 2);
        Parts.CharStrings = std::vector<QByteArray>(200, Space);
        Parts.Charset = shapingtest::Words(1, 198).prepend('\2');
        Parts.FDSelect = FDSelect;
        Parts.FontDicts = {{DictInt(7) + DictOp(20), {"zero"}}, {DictInt(9) + DictOp(21), {"one"}}};
        return ParseCFF(BuildCFF(Parts));
    };
    // Format 0: one font DICT per glyph, here odd glyphs in the second.
    QByteArray PerGlyph(1, '\0');
    for (int i = 0; i < 200; ++i)
        PerGlyph += char(i % 2);
    const TCFFFont Each = CIDFont(PerGlyph);
    for (const int Glyph : {0, 1, 98, 199})
        EXPECT_EQ(*Each.LocalSubrsFor(Glyph), (TPSSubroutines{Glyph % 2 ? "one" : "zero"})) << Glyph;
    // Format 3 whose second range starts before the first: it is dropped.
    const TCFFFont Back =
        CIDFont(QByteArray(1, '\3') + shapingtest::Words(3, 50) + QByteArray(1, '\1') + shapingtest::Words(10)
                + QByteArray(1, '\0') + shapingtest::Words(120) + QByteArray(1, '\0') + shapingtest::Words(200));
    // What stays is 50 to 119 for DICT 1 and 120 to 199 for DICT 0, so glyphs 60 and 150 test one
    // range each.
    ASSERT_EQ(Back.FDSelect.size(), 2u);
    EXPECT_EQ(*Back.LocalSubrsFor(60), (TPSSubroutines{"one"}));
    EXPECT_EQ(*Back.LocalSubrsFor(150), (TPSSubroutines{"zero"}));
}

TEST_F(CffFont, TopDictStringsAndPrivate)
{
    TCFFParts Parts;
    Parts.Strings = {"1.2", "Family"};
    // Own strings start at id 391, so 391 is "1.2" and 392 is "Family". The bytes at the end are
    // the matrix 0.002 0 0 0.002 0 0 with the escaped operator 12 7.
    Parts.TopDictExtra = DictInt(391) + DictOp(0) + DictInt(392) + DictOp(3) + DictInt(-12) + DictOp(1202)
                         + QByteArray("\x1e\x2c\x3f\x8b\x8b\x1e\x2c\x3f\x8b\x8b\x0c\x07", 12);
    Parts.CharStrings = {Space};
    Parts.Private = TPrivatePart{DictInt(20) + DictOp(20) + DictInt(30) + DictOp(21), {"sub"}};
    const TCFFFont Font = ParseCFF(BuildCFF(Parts));
    EXPECT_EQ(Font.Version, QStringLiteral("1.2"));
    EXPECT_EQ(Font.FamilyName, QStringLiteral("Family"));
    EXPECT_EQ(Font.ItalicAngle, -12);
    EXPECT_FLOAT_EQ(Font.FontMatrix[0], 0.002f);
    EXPECT_EQ(Font.DefaultWidthX, 20);
    EXPECT_EQ(Font.NominalWidthX, 30);
    ASSERT_EQ(Font.LocalSubrs.size(), 1u);
    EXPECT_EQ(Font.LocalSubrs[0], (TPSSubroutines{"sub"}));
}

TEST_F(CffFont, NimbusSansTable)
{
    const TCFFFont Font = ParseCFF(CFFTableOf(fonttest::ReadFile(NimbusSansOTF)));
    EXPECT_EQ(Font.FontName, QStringLiteral("NimbusSans-Regular"));
    EXPECT_EQ(Font.CharStrings.size(), Font.Glyphs.size());
    EXPECT_GT(Font.CharStrings.size(), 800u);
    EXPECT_GE(Font.GlyphIndexByName(QStringLiteral("A")), 1);
    EXPECT_FALSE(Font.IsCIDFont);
}

TEST_F(Type1Font, EncodingNamingAGlyphTwice)
{
    const QByteArray Triangle("\x8b\xf8\x88\x0d\xef\x8b\x15\xf7\x5c\x8b\x05\x8b\xf7\x5c\x05\x09\x0e", 17);
    // 4 is the usual number of lead bytes, 0 encrypts without lead bytes, and -1 stores the
    // charstring plain.
    for (const int LenIV : {4, 0, -1}) {
        TCFFFont Font;
        Font.LoadType1Bytes(Type1Program(Triangle, LenIV));
        EXPECT_FALSE(Font.IsCFF);
        ASSERT_EQ(Font.Glyphs.size(), 2u) << LenIV;
        EXPECT_EQ(Font.Glyphs[0].Name, QStringLiteral(".notdef"));
        EXPECT_EQ(Font.Glyphs[1].Name, QStringLiteral("A"));
        // Type1Program encodes A at 65 and again at 193; the glyph is listed once and keeps 65.
        EXPECT_EQ(Font.Glyphs[1].Code, 65);
        EXPECT_EQ(Font.Glyphs[1].Unicode, 0x41);
        ASSERT_EQ(Font.CharStrings.size(), 2u);
        // The plain bytes are expected for each LenIV, so loading has to decrypt and strip the
        // lead bytes.
        EXPECT_EQ(Font.CharStrings[1], Triangle) << LenIV;
    }
}

TEST_F(Type1Font, NimbusSansProgram)
{
    TCFFFont Font;
    Font.LoadType1Bytes(pstest::PFBProgram(pstest::NimbusSansPFB));
    // The font names StandardEncoding: its 149 encoded glyphs and .notdef.
    EXPECT_EQ(Font.Glyphs.size(), 150u);
    EXPECT_EQ(Font.CharStrings.size(), Font.Glyphs.size());
    const int A = Font.GlyphIndexByName(QStringLiteral("A"));
    // Has to stop the test on -1, which the cast below would turn into a huge index.
    ASSERT_GT(A, 0);
    EXPECT_EQ(Font.Glyphs[std::size_t(A)].Code, 65);
    EXPECT_FALSE(Font.LocalSubrs.empty());
    EXPECT_EQ(Font.UnderlinePosition, -151);
}
