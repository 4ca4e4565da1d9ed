// Character maps: CMap programs, Encoding dictionaries, decoding of shown
// strings and ToUnicode programs written for the PDF writer.

#include "pdf_font_support.h"

#include "pressbench/pdfreader/pdf_cmaps.h"
#include "pressbench/pdfreader/pdf_tokenizer.h"
#include "pressbench/script/pdf/pdf_writer.h"

#include <QBuffer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Puts the body between begincmap and endcmap, so a case has to give just its mapping blocks.
std::unique_ptr<TPDFCMap> Program(const QByteArray& Body)
{
    return ParsePDFCMap("/CIDInit /ProcSet findresource begin 12 dict begin begincmap " + Body + " endcmap");
}

// One lookup in a parsed program. Value is the single character expected, and Ligature the text
// when the target has several characters, otherwise empty.
struct TCodeCase
{
    const char* Body;
    quint32 Code;
    bool Present;
    quint32 Value;
    const char16_t* Ligature;
};

class PdfCMapsCodes : public ::testing::TestWithParam<TCodeCase>
{};

TEST_P(PdfCMapsCodes, MapsTheCode)
{
    const TCodeCase& C = GetParam();
    auto Map = Program(C.Body);
    const PCMAPRec Rec = Map->Find(C.Code);
    // An absent record ends the test here; the fields below may be read just when Find has
    // returned one.
    ASSERT_EQ(Rec != nullptr, C.Present) << C.Body;
    if (!Rec)
        return;
    // A record stores a run of codes, and the value moves along with the code: for <0003> <0005>
    // <0041>, code 5 gives 5 + 0x41 - 3 = 0x43, which is 'C'.
    EXPECT_EQ(C.Code + Rec->CBase - Rec->CStart, C.Value) << C.Body;
    EXPECT_EQ(Rec->Ligature, QString::fromUtf16(C.Ligature)) << C.Body;
}

// A bfchar target of several characters keeps its last one as the value, 0x6C for "fl", whereas an
// array element gives 0 beside its ligature. A target of FFFD leaves no record, and blanks inside
// the hexadecimal string stop <0020 0020> from becoming a ligature.
INSTANTIATE_TEST_SUITE_P(
    PdfCMaps, PdfCMapsCodes,
    ::testing::Values(TCodeCase{"1 beginbfchar <0001> <0066006C> endbfchar", 1, true, 0x6C, u"fl"},
                      TCodeCase{"1 beginbfchar <0002> <D835DC00> endbfchar", 2, true, 0x1D400, u""},
                      TCodeCase{"1 beginbfchar <0002> <FFFD> endbfchar", 2, false, 0, u""},
                      TCodeCase{"1 beginbfchar <0020> <0020 0020> endbfchar", 0x20, true, 0x20, u""},
                      TCodeCase{"1 beginbfrange <0003> <0005> <0041> endbfrange", 3, true, 'A', u""},
                      TCodeCase{"1 beginbfrange <0003> <0005> <0041> endbfrange", 5, true, 'C', u""},
                      TCodeCase{"1 beginbfrange <0003> <0004> [<0041> <00660069>] endbfrange", 3, true, 'A', u""},
                      TCodeCase{"1 beginbfrange <0003> <0004> [<0041> <00660069>] endbfrange", 4, true, 0, u"fi"},
                      TCodeCase{"1 begincidrange <0100> <01FF> 5 endcidrange", 0x102, true, 7, u""},
                      // Reading stops at the end of the data, inside a block too.
                      TCodeCase{"1 beginbfchar <0007> <0041> <0008>", 7, true, 'A', u""}));

TEST(PdfCMaps, CodeSpaceGivesTheCodeWidth)
{
    EXPECT_EQ(Program("1 begincodespacerange <00> <FF> endcodespacerange")->CodeSpaceBytes, 1);
    EXPECT_EQ(Program("1 begincodespacerange <0000> <FFFF> endcodespacerange")->CodeSpaceBytes, 2);
    // Only the first range counts.
    EXPECT_EQ(Program("2 begincodespacerange <00> <80> <8140> <FFFF> endcodespacerange")->CodeSpaceBytes, 1);
}

TEST(PdfCMaps, CodesAndTargetsOfStrings)
{
    EXPECT_EQ(PDFCMapCode(QByteArray::fromHex("41")), 0x41u);
    EXPECT_EQ(PDFCMapCode(QByteArray::fromHex("010203")), 0x010203u);
    // Four bytes that are not a surrogate pair give their last UTF-16 unit, 0x42. The pair D835
    // DC00 is joined: 0x10000 + 0x35 * 0x400 = 0x1D400.
    EXPECT_EQ(PDFCMapCode(QByteArray::fromHex("00410042")), 0x42u);
    EXPECT_EQ(PDFCMapCode(QByteArray::fromHex("D835DC00")), 0x1D400u);
    TPDFToken Token;
    Token.Bytes = QByteArray::fromHex("0066FFFD0069");
    // Starts at a value other than zero, so the check shows that PDFCMapTarget resets it for a
    // ligature.
    quint32 Value = 1;
    QString Text;
    PDFCMapTarget(Token, Value, Text);
    EXPECT_EQ(Value, 0u);
    // The FFFD between the two letters is dropped from the text.
    EXPECT_EQ(Text, u"fi"_s);
    // With blanks in the hexadecimal string the same bytes count as a single character, the last
    // one, and the text left from the first call is cleared.
    Token.HexBlanks = true;
    PDFCMapTarget(Token, Value, Text);
    EXPECT_EQ(Value, 0x69u);
    EXPECT_TRUE(Text.isEmpty());
}

TEST(PdfCMaps, ClusterFlagNeedsEmptyTargetsAndLongOnes)
{
    // The long target has six characters. In this test the flag needs it together with three empty
    // targets; two empty ones, or three without the long target, are not enough.
    const QByteArray Long = "1 beginbfchar <0001> <004100420043004400450046> endbfchar ";
    EXPECT_TRUE(Program(Long + "3 beginbfchar <0002> <> <0003> <> <0004> <> endbfchar")->Cluster);
    EXPECT_FALSE(Program(Long + "2 beginbfchar <0002> <> <0003> <> endbfchar")->Cluster);
    EXPECT_FALSE(Program("3 beginbfchar <0002> <> <0003> <> <0004> <> endbfchar")->Cluster);
}

TEST(PdfCMaps, RangesAreBoundedByTheirTokens)
{
    // A range over the whole code space is one record; an array gives one
    // record per element whatever its bounds claim.
    auto Map = Program("1 beginbfrange <0000> <FFFFFFFF> <0000> endbfrange "
                       "1 beginbfrange <0000> <FFFF> [<0041> <0042>] endbfrange");
    // One record for the range of 2^32 codes and two for the array, although its bounds cover
    // 65536 codes.
    EXPECT_EQ(Map->Count(), 3);
}

TEST(PdfCMaps, DecodesCodesThroughTheMap)
{
    auto Map = Program("1 beginbfchar <0001> <0066006C> endbfchar 1 beginbfchar <0002> <D835DC00> endbfchar");
    // The shift gives codes without a record a private value: code 5 becomes 0xE000 + 5 = U+E005.
    Map->CIDShift = 0xE000;
    TPDFTextRun Run;
    // The last argument is the number of bytes per code, so six bytes are three codes. The flag
    // before it asks for ligatures to be written out in full.
    DecodePDFCodes(*Map, QByteArray::fromHex("000100020005"), Run, true, 2);
    EXPECT_EQ(Run.Chars, u"fl\U0001D400\uE005"_s);
    EXPECT_EQ(Run.Codes, (std::vector<quint32>{1, 2, 5}));
    // Adjustments follow UTF-16 units and not codes: "fl" takes 2, U+1D400 takes 2 and U+E005
    // takes 1, so 5 units need 6 entries.
    EXPECT_EQ(Run.Adjustments.size(), std::size_t(Run.Chars.size()) + 1);
    Run.Clear();
    // Without ligatures the code falls back to the record's single value, the last character of
    // "fl".
    DecodePDFCodes(*Map, QByteArray::fromHex("0001"), Run, false, 2);
    EXPECT_EQ(Run.Chars, u"l"_s);
}

TEST(PdfCMaps, CopyWithoutLigaturesKeepsPlainRecords)
{
    auto Map = Program("3 beginbfchar <0001> <0066006C> <0002> <0041> <0003> <0000> endbfchar");
    Map->CIDShift = 7;
    auto Copy = TPDFCMap::CopyWithoutLigatures(*Map);
    // The ligature of code 1 is left out, and so is code 3, whose target is zero; what remains is
    // code 2.
    ASSERT_EQ(Copy->Count(), 1);
    EXPECT_EQ(Copy->Records()[0].CStart, 2u);
    EXPECT_EQ(Copy->CIDShift, 7);
}

// One lookup in a map made from an Encoding dictionary. LastChar moves the private values given to
// repeated characters: the first is 256 when it is 0, and 301 when it is 300.
struct TDifferencesCase
{
    const char* Encoding;
    qint32 LastChar;
    quint32 Code;
    quint32 Value;
};

class PdfCMapsDifferences : public ::testing::TestWithParam<TDifferencesCase>
{};

TEST_P(PdfCMapsDifferences, MapsTheCode)
{
    StartFontsUnit();
    const TDifferencesCase& C = GetParam();
    TPDFTokenizer Tokenizer(C.Encoding);
    InitPDFCharClasses();
    Tokenizer.Next();
    TPDFObjectPtr Object = ReadPDFObject(Tokenizer, nullptr);
    // Dict points into Object, which therefore has to live until the map has been created.
    auto* Dict = dynamic_cast<TPDFDictionary*>(Object.get());
    ASSERT_NE(Dict, nullptr);
    auto Map = TPDFCMap::Create(*Dict, TPDFEncodingFont{C.LastChar, false, false, nullptr});
    EXPECT_EQ(Map->Decode(C.Code), C.Value) << C.Encoding;
}

// A number in Differences sets the code for the next name, and further names count up from it: 24
// /breve /caron fills 24 and 25, then 32 starts afresh. Codes without a mapping decode to 0, as
// the last case expects.
INSTANTIATE_TEST_SUITE_P(
    PdfCMaps, PdfCMapsDifferences,
    ::testing::Values(TDifferencesCase{"<< /Differences [24 /breve /caron 32 /space] >>", 0, 24, 0x2D8},
                      TDifferencesCase{"<< /Differences [24 /breve /caron 32 /space] >>", 0, 25, 0x2C7},
                      TDifferencesCase{"<< /Differences [24 /breve /caron 32 /space] >>", 0, 32, 0x20},
                      // Another name for a value taken: the next private value,
                      // except for a space, which stays one.
                      TDifferencesCase{"<< /Differences [65 /A 40 /uni0041] >>", 0, 40, 256},
                      TDifferencesCase{"<< /Differences [65 /A 40 /uni0041] >>", 300, 40, 301},
                      TDifferencesCase{"<< /Differences [32 /space 40 /uni0020] >>", 0, 40, 0x20},
                      TDifferencesCase{"<< /BaseEncoding /WinAnsiEncoding /Differences [65 /B] >>", 0, 65, 'B'},
                      TDifferencesCase{"<< /BaseEncoding /WinAnsiEncoding >>", 0, 0xE9, 0xE9},
                      // An unknown name keeps the code as its value.
                      TDifferencesCase{"<< /Differences [90 /g123] >>", 0, 90, 90},
                      // Codes beyond 16 bits are left out.
                      TDifferencesCase{"<< /Differences [4294967296 /A] >>", 0, 65536, 0}));

TEST(PdfCMaps, WritesOneRangeAndOneCharacter)
{
    THtCMap Map;
    Map.AddRec(1, 1, 0x41);
    Map.AddRec(2, 5, 0x61);
    // The records are sorted before the map is written or searched.
    Map.Sort();
    QBuffer Buffer;
    Buffer.open(QIODevice::WriteOnly);
    THtPDFWriter Writer(&Buffer);
    WriteToUnicodeCMap(Map, Writer);
    const QByteArray Text = Buffer.data();
    EXPECT_TRUE(Text.startsWith("/CIDInit /ProcSet findresource begin 12 dict begin begincmap /CIDSystemInfo"));
    // Ranges are written before single characters, so code 1 comes after codes 2 to 5 in the text.
    EXPECT_TRUE(Text.contains("1 beginbfrange <0002><0005><0061>endbfrange 1 beginbfchar <0001><0041>endbfchar "
                              "endcmap CMapName currentdict /CMap defineresource pop end end"))
        << Text.constData();
    // Read back, the program gives the same map.
    auto Back = ParsePDFCMap(Text);
    // Code 4 is the third of the range that starts at 2, so it gives 0x61 + 2 = 0x63.
    EXPECT_EQ(Back->Decode(4), 0x63u);
    EXPECT_EQ(Back->Decode(1), 0x41u);
}

}  // namespace
