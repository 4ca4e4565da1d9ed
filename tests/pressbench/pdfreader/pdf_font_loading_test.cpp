// Font loading: programs, code maps, private codes, faces and widths of
// simple and composite fonts, and the limits on damaged font records.

#include "pdf_font_support.h"

#include "pressbench/fonts/cmap_table.h"
#include "pressbench/fonts/otf_font.h"
#include "pressbench/office/base/office_exceptions.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Font is a plain pointer to a font that the document's cache answers again, so the document
// travels with it and has to live as long as the font is used.
struct TLoaded
{
    std::unique_ptr<TPDFDocument> Doc;
    TPDFFont* Font = nullptr;
};

// Loads the font of object 5 (objects 6 on as the caller gives them).
TLoaded LoadFont(const QByteArray& Dict, const std::vector<std::pair<int, QByteArray>>& Others = {},
                 const std::vector<std::pair<int, QByteArray>>& Streams = {})
{
    TFontPage Page;
    Page.Builder.Set(5, Dict);
    for (const auto& [Number, Body] : Others)
        Page.Builder.Set(Number, Body);
    for (const auto& [Number, Data] : Streams)
        Page.Builder.SetStream(Number, "", Data);
    TLoaded Result;
    Result.Doc = Page.Load();
    // If object 5 is no dictionary, Font stays null, which is why the tests assert it before use.
    if (TPDFDictionary* D = DictionaryOf(*Result.Doc, 5))
        Result.Font = LoadPDFFont(*Result.Doc, *D);
    return Result;
}

QByteArray DejaVuProgram()
{
    return DejaVuSans();
}

// Refers to the font program as object 7, so a test that sets this descriptor as object 6 must
// also supply stream 7.
const QByteArray Descriptor2 = "<< /Type /FontDescriptor /FontName /X /Flags 32 /Ascent 800 /Descent -200 "
                               "/ItalicAngle 0 /FontFile2 7 0 R >>";

TEST(PdfFontLoading, WinAnsiTrueTypeWithoutProgramMapsItsFamily)
{
    // The part behind the comma is style, not family: it is cut from the name and turns up in
    // Bold().
    auto L = LoadFont("<< /Type /Font /Subtype /TrueType /BaseFont /Arial,Bold /Encoding /WinAnsiEncoding >>");
    ASSERT_NE(L.Font, nullptr);
    EXPECT_EQ(L.Font->FontName, u"Arial"_s);
    EXPECT_TRUE(L.Font->Bold());
    EXPECT_EQ(L.Font->MappingKind, pmkEncoding);
    EXPECT_EQ(L.Font->EncodingKind, 2);
    // In this encoding E9 is the accented e and 80 the euro sign. Taking the bytes for code points
    // would get the first right but turn 80 into a control character.
    EXPECT_EQ(Decoded(*L.Font, "A\xE9\x80"), u"A\u00E9\u20AC"_s);
    // Loaded once: the cache answers the same font.
    EXPECT_EQ(LoadPDFFont(*L.Doc, *DictionaryOf(*L.Doc, 5)), L.Font);
}

// BaseFont is written into the file as a PDF name, so #01 in it stands for the character with code
// 1.
struct TNameCase
{
    const char* BaseFont;
    const char16_t* Family;
    bool Bold;
};

class PdfFontLoadingNames : public ::testing::TestWithParam<TNameCase>
{};

TEST_P(PdfFontLoadingNames, MapsTheFamily)
{
    const TNameCase& C = GetParam();
    auto L = LoadFont("<< /Type /Font /Subtype /Type1 /BaseFont /" + QByteArray(C.BaseFont) + " >>");
    ASSERT_NE(L.Font, nullptr);
    EXPECT_EQ(L.Font->FontName, QString::fromUtf16(C.Family));
    EXPECT_EQ(L.Font->Bold(), C.Bold);
}

// Style suffixes and MT leave the family name, and the standard names map to installed families.
// The control character in A#01B becomes an underscore, and an empty name falls back to Arial.
INSTANTIATE_TEST_SUITE_P(
    PdfFontLoading, PdfFontLoadingNames,
    ::testing::Values(TNameCase{"Helvetica-Bold", u"Arial", true}, TNameCase{"ArialMT", u"Arial", false},
                      TNameCase{"Times-Roman", u"Times New Roman", false}, TNameCase{"Courier", u"Courier New", false},
                      TNameCase{"Verdana-BoldMT", u"Verdana", true}, TNameCase{"TrebuchetMS", u"Trebuchet MS", false},
                      TNameCase{"A#01B", u"A_B", false}, TNameCase{"", u"Arial", false}));

TEST(PdfFontLoading, Type1DifferencesAgreeingWithToUnicode)
{
    // With an embedded program (fonts without one map through their encoding).
    auto L = LoadFont("<< /Type /Font /Subtype /Type1 /BaseFont /Foo /FirstChar 65 /LastChar 67 "
                      "/Encoding << /Differences [65 /A /B /fi] >> /ToUnicode 8 0 R /FontDescriptor 6 0 R >>",
                      {{6, Descriptor2}},
                      {{7, DejaVuProgram()},
                       {8, "2 beginbfchar <41> <0041> <42> <0042> endbfchar 1 beginbfchar <43> <00660069> "
                           "endbfchar"}});
    ASSERT_NE(L.Font, nullptr);
    // ToUnicode is trusted when it agrees with the glyph names of /Differences. Code 43 hex has
    // the glyph /fi and the two letters 0066 0069, which counts as agreement, so "ABC" reads
    // "ABfi".
    EXPECT_EQ(L.Font->MappingKind, pmkToUnicode);
    EXPECT_EQ(Decoded(*L.Font, "ABC"), u"ABfi"_s);
    // A ToUnicode that gives one value twice does not agree.
    auto Twice = LoadFont("<< /Type /Font /Subtype /Type1 /BaseFont /Foo /FirstChar 65 /LastChar 67 "
                          "/Encoding << /Differences [65 /A /B /C] >> /ToUnicode 8 0 R /FontDescriptor 6 0 R >>",
                          {{6, Descriptor2}},
                          {{7, DejaVuProgram()}, {8, "3 beginbfchar <41> <0041> <42> <0041> <43> <0043> endbfchar"}});
    // Codes 41 and 42 hex both claim the letter A. Through that map "AB" would read "AA"; the
    // encoding keeps the two letters apart.
    EXPECT_EQ(Twice.Font->MappingKind, pmkEncoding);
    EXPECT_EQ(Decoded(*Twice.Font, "AB"), u"AB"_s);
}

TEST(PdfFontLoading, SubsetProgramNamesTheWebFontFamily)
{
    TFontPage Page;
    Page.Builder.Set(5, "<< /Type /Font /Subtype /TrueType /BaseFont /ABCDEF+Foo-Bold /FirstChar 32 /LastChar 126 "
                        "/Encoding /WinAnsiEncoding /FontDescriptor 6 0 R >>");
    Page.Builder.Set(6, Descriptor2);
    Page.Builder.SetStream(7, "", DejaVuProgram());
    auto Doc = Page.Load();
    // The family takes the number of the font dictionary.
    TPDFFont* Font = LoadPDFFont(*Doc, *DictionaryOf(*Doc, 5));
    ASSERT_TRUE(Font->HasFontStream());
    // The style suffix is cut off and the 5 of the object number is appended, so two fonts of one
    // document with the same BaseFont still get families of their own.
    EXPECT_EQ(Font->FontName, u"ABCDEF+Foo5"_s);
    EXPECT_TRUE(Font->Bold());
}

TEST(PdfFontLoading, EmbeddedFacesKeepTheirStyleInTheirRules)
{
    // The style can come from the suffix of BaseFont or from /Flags alone: 1 << 18 is the
    // force-bold flag and 64 the italic one. The cases try both ways, and the last has neither.
    struct TCase
    {
        const char* BaseFont;
        int Flags;
        bool Bold, Italic;
    };
    for (const TCase& C : {TCase{"ABCDEF+Foo-BoldItalic", 32, true, true}, TCase{"ABCDEF+Foo-Bold", 32, true, false},
                           TCase{"ABCDEF+Foo", 32 | (1 << 18), true, false}, TCase{"ABCDEF+Foo", 32 | 64, false, true},
                           TCase{"ABCDEF+Foo-Regular", 32, false, false}}) {
        TFontPage Page;
        Page.Builder.Set(5, "<< /Type /Font /Subtype /TrueType /BaseFont /" + QByteArray(C.BaseFont)
                                + " /FirstChar 32 /LastChar 126 /Encoding /WinAnsiEncoding /FontDescriptor 6 0 R >>");
        Page.Builder.Set(6, "<< /Type /FontDescriptor /FontName /X /Flags " + QByteArray::number(C.Flags)
                                + " /Ascent 800 /Descent -200 /ItalicAngle 0 /FontFile2 7 0 R >>");
        Page.Builder.SetStream(7, "", DejaVuProgram());
        Page.Content = "BT /F1 10 Tf 10 50 Td (Ab) Tj ET";
        auto Doc = Page.Load();
        QString Html;
        Doc->GetFullHTML(Html);
        // The text asks for the face's family and style, and the face's
        // rule gives the same, so the program is used as it is.
        const qsizetype Rule = Html.indexOf(u"@font-face {font-family: 'ABCDEF+Foo5'"_s);
        // The rule must exist before its text is cut out; the cut ends at the first closing brace,
        // so the style checks see this one rule and not its neighbours.
        ASSERT_GE(Rule, 0) << C.BaseFont;
        const QString RuleText = Html.mid(Rule, Html.indexOf(u'}', Rule) - Rule);
        EXPECT_EQ(RuleText.contains(u"font-weight:bold;"_s), C.Bold) << C.BaseFont;
        EXPECT_EQ(RuleText.contains(u"font-style:italic;"_s), C.Italic) << C.BaseFont;
        EXPECT_TRUE(Html.contains(u"font-family:'ABCDEF+Foo5'"_s)) << C.BaseFont;
        EXPECT_EQ(Html.contains(u";font-weight:bold"_s), C.Bold) << C.BaseFont;
        EXPECT_EQ(Html.contains(u";font-style:italic"_s), C.Italic) << C.BaseFont;
    }
}

TEST(PdfFontLoading, NotdefAndSecondSpacesOfDifferencesStaySpaces)
{
    // Without a program .notdef at 32 keeps the space (and its width); a
    // second code named for a space is a space too, not a private code.
    auto Notdef = LoadFont("<< /Type /Font /Subtype /Type1 /BaseFont /Times-Roman "
                           "/Encoding << /Type /Encoding /Differences [32 /.notdef 39 /quotesingle] >> >>");
    ASSERT_NE(Notdef.Font, nullptr);
    EXPECT_EQ(Decoded(*Notdef.Font, "A B'"), u"A B'"_s);
    // 250 is the width of the Times space; a code treated as undefined would lose it and move the
    // words that follow.
    EXPECT_EQ(Notdef.Font->CodeWidth(32), 250);
    auto Second = LoadFont(
        "<< /Type /Font /Subtype /TrueType /BaseFont /Foo /FirstChar 32 /LastChar 210 /FontDescriptor 6 0 R "
        "/Encoding << /Type /Encoding /BaseEncoding /WinAnsiEncoding /Differences [200 /uni0020 201 /space] >> >>",
        {{6, Descriptor2}}, {{7, DejaVuProgram()}});
    ASSERT_NE(Second.Font, nullptr);
    // Codes 200 and 201 are C8 and C9. The literal is split after them because the letters B and C
    // that follow are hex digits and would be taken into the escapes.
    EXPECT_EQ(Decoded(*Second.Font, "A\xC8"
                                    "B\xC9"
                                    "C"),
              u"A B C"_s);
}

TEST(PdfFontLoading, FontWithoutMappingGetsPrivateCodes)
{
    // There is a program but neither /Encoding nor /ToUnicode, so nothing tells which characters
    // the codes mean.
    auto L = LoadFont("<< /Type /Font /Subtype /TrueType /BaseFont /Foo /FirstChar 1 /LastChar 90 "
                      "/FontDescriptor 6 0 R >>",
                      {{6, Descriptor2}}, {{7, DejaVuProgram()}});
    ASSERT_NE(L.Font, nullptr);
    EXPECT_EQ(L.Font->MappingKind, pmkPrivate);
    EXPECT_EQ(L.Font->PrivateBase, 32);
    // The private value is PrivateBase plus the code: 32 + 1 is the exclamation mark and 32 + 2
    // the double quote.
    EXPECT_EQ(Decoded(*L.Font, "\x01\x02"), u"!\""_s);
    // This value lies outside the one-byte codes, so no code of the font counts as its space.
    EXPECT_EQ(L.Font->SpaceCode, 0xFFFFu);
}

TEST(PdfFontLoading, Type0DuplicateToUnicodeValuesGetPrivateCodes)
{
    auto L = LoadFont("<< /Type /Font /Subtype /Type0 /BaseFont /ABCDEF+Foo /Encoding /Identity-H "
                      "/DescendantFonts [8 0 R] /ToUnicode 9 0 R >>",
                      {{6, Descriptor2},
                       {8, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /ABCDEF+Foo /FontDescriptor 6 0 R "
                           "/W [0 [500]] >>"}},
                      {{7, DejaVuProgram()}, {9, "2 beginbfchar <0005> <0041> <0009> <0041> endbfchar"}});
    ASSERT_NE(L.Font, nullptr);
    EXPECT_EQ(L.Font->MappingKind, pmkEncoding);
    // The first code with the value A keeps it. The second gets U+E000 plus its code, U+E009, so
    // that the two glyphs stay distinct in the web font.
    EXPECT_EQ(Decoded(*L.Font, QByteArray::fromHex("00050009")), u"A\uE009"_s);
}

TEST(PdfFontLoading, StandardWidthsForFontsWithoutWidths)
{
    auto L = LoadFont("<< /Type /Font /Subtype /Type1 /BaseFont /Times-BoldItalic >>");
    ASSERT_NE(L.Font, nullptr);
    EXPECT_EQ(L.Font->FirstChar, 30);
    EXPECT_EQ(L.Font->LastChar, 255);
    // Codes 30 to 255 make 255 - 30 + 1 = 226 widths, the built-in table used when the font brings
    // no /Widths.
    ASSERT_EQ(L.Font->Widths.size(), 226u);
    EXPECT_EQ(L.Font->GetWidths(30), 891);
    EXPECT_EQ(L.Font->GetWidths('A'), 667);
    EXPECT_EQ(L.Font->GetWidths(' '), 250);
    EXPECT_TRUE(L.Font->Bold() == false && L.Font->FontName == u"Times New Roman"_s);
}

TEST(PdfFontLoading, WidthsAreCutAtLastChar)
{
    auto L = LoadFont("<< /Type /Font /Subtype /TrueType /BaseFont /Foo /FirstChar 65 /LastChar 66 "
                      "/Widths [500 600 700 800] >>");
    ASSERT_NE(L.Font, nullptr);
    // Codes 65 to 66 have room for two widths, so 700 and 800 are dropped. In a simple font the
    // index counts from FirstChar: B is 66 and reads Widths[1], while C lies past LastChar and
    // falls back to MissingWidth.
    EXPECT_EQ(L.Font->Widths, (std::vector<qint32>{500, 600}));
    EXPECT_EQ(L.Font->GetWidths('B'), 600);
    EXPECT_EQ(L.Font->GetWidths('C'), L.Font->MissingWidth);
}

TEST(PdfFontLoading, CourierWithoutWidths)
{
    auto L = LoadFont("<< /Type /Font /Subtype /TrueType /BaseFont /Courier >>");
    ASSERT_NE(L.Font, nullptr);
    // The subtype is TrueType here, so the family name is enough to get the fixed width of 600 for
    // all 226 codes.
    EXPECT_EQ(L.Font->Widths, std::vector<qint32>(226, 600));
    EXPECT_EQ(L.Font->FirstChar, 30);
}

TEST(PdfFontLoading, UnknownEncodingIsReported)
{
    TFontPage Page;
    Page.Builder.Set(5, "<< /Type /Font /Subtype /Type0 /BaseFont /Foo /Encoding /NoSuchCMap-H >>");
    auto Doc = Page.Load();
    // Caught by hand so that the message can be compared too. It is compared letter by letter, so
    // the message in the reader and this text have to change together.
    try {
        LoadPDFFont(*Doc, *DictionaryOf(*Doc, 5));
        FAIL() << "no exception";
    } catch (const EHtOfficeFileCorrupted& Error) {
        EXPECT_EQ(QString::fromUtf8(Error.what()), u"Unknow PDF encoding NoSuchCMap-H"_s);
    }
    // A font that failed to load must not stay in the cache, or the next request would get it half
    // built.
    EXPECT_EQ(Doc->FindFont(DictionaryOf(*Doc, 5)), nullptr);
}

TEST(PdfFontLoading, ItalicAngleOfEitherSignMakesItalic)
{
    // Slant is any angle other than zero, whichever way it is written.
    for (const char* Angle : {"-12", "9"}) {
        auto L = LoadFont("<< /Type /Font /Subtype /TrueType /BaseFont /Foo /FontDescriptor 6 0 R >>",
                          {{6, "<< /Type /FontDescriptor /ItalicAngle " + QByteArray(Angle)
                                   + " /Ascent 750 "
                                     "/Descent -250 >>"}});
        ASSERT_NE(L.Font, nullptr);
        EXPECT_TRUE(L.Font->Italic()) << Angle;
        EXPECT_EQ(L.Font->Ascent, 750);
        // The descriptor gives no /MissingWidth, so this is the default.
        EXPECT_EQ(L.Font->MissingWidth, 600);
    }
    // Here the weight of 700 is the sole sign of bold; neither the name nor a flag says so.
    auto Upright = LoadFont("<< /Type /Font /Subtype /TrueType /BaseFont /Foo /FontDescriptor 6 0 R >>",
                            {{6, "<< /Type /FontDescriptor /ItalicAngle 0 /FontWeight 700 >>"}});
    EXPECT_FALSE(Upright.Font->Italic());
    EXPECT_TRUE(Upright.Font->Bold());
}

TEST(PdfFontLoading, CompositeWidthsFromW)
{
    // /W mixes its two forms: "1 [500 600]" lists the widths of CIDs 1 and 2, and "10 12 250"
    // gives one width to CIDs 10 to 12.
    auto L = LoadFont("<< /Type /Font /Subtype /Type0 /BaseFont /Foo /Encoding /Identity-H /DescendantFonts [6 0 R] >>",
                      {{6, "<< /Type /Font /Subtype /CIDFontType2 /DW 900 /W [1 [500 600] 10 12 250] >>"}});
    ASSERT_NE(L.Font, nullptr);
    const TPDFFont& F = *L.Font;
    // The table is indexed by the code itself, from 0 to 64, unlike the widths of a simple font.
    // Codes that /W leaves out, such as 3 and 64, hold the /DW of 900; code 65 is past the table
    // and gets MissingWidth.
    ASSERT_EQ(F.Widths.size(), 65u);
    EXPECT_EQ(F.FirstWidthCode, 1);
    EXPECT_EQ(F.Widths[1], 500);
    EXPECT_EQ(F.Widths[2], 600);
    EXPECT_EQ(F.Widths[11], 250);
    EXPECT_EQ(F.Widths[3], 900);
    EXPECT_EQ(F.Widths[64], 900);
    EXPECT_EQ(F.GetWidths(65), F.MissingWidth);
}

TEST(PdfFontLoading, HugeWRangesAreCut)
{
    // A range ending far above 65535, a range starting below zero, and a list running over the
    // end. The table must neither grow by the written numbers nor be indexed outside its bounds.
    for (const char* W : {"[0 4000000000 500]", "[-5 70000 500]", "[65530 [1 2 3 4 5 6 7 8 9]]"}) {
        auto L =
            LoadFont("<< /Type /Font /Subtype /Type0 /BaseFont /Foo /Encoding /Identity-H /DescendantFonts [6 0 R] >>",
                     {{6, "<< /Type /Font /Subtype /CIDFontType2 /W " + QByteArray(W) + " >>"}});
        ASSERT_NE(L.Font, nullptr) << W;
        EXPECT_LE(L.Font->Widths.size(), std::size_t(MaxPDFWidths)) << W;
        // The last code keeps its proper width. In the third case the list starts at 65530, so
        // 65535 has the sixth value, 6, which is 500 - 494; the values 7 to 9 fall off the end.
        EXPECT_EQ(L.Font->GetWidths(65535), 500 + (W[1] == '6' ? -494 : 0)) << W;
    }
}

TEST(PdfFontLoading, CompositeFontWithoutToUnicodeDecodesPrivateCodes)
{
    TFontPage Page;
    Page.Builder.Set(5, "<< /Type /Font /Subtype /Type0 /BaseFont /Foo /Encoding /Identity-H >>");
    auto Doc = Page.Load();
    // Built directly and not through LoadPDFFont, so the cache plays no part.
    TPDFType0Font Font(Doc.get(), DictionaryOf(*Doc, 5));
    // With Identity-H the code is a glyph selector and says nothing about characters, so 0041 must
    // not be read as the letter A but as U+E000 + 0x41.
    EXPECT_EQ(Decoded(Font, QByteArray::fromHex("0041")), u"\uE041"_s);
}

// A program's cmap read backwards: a glyph of two characters names the lower
// one; a symbol subtable names no characters.
TEST(PdfFontLoading, ProgramGlyphMapReadsTheUnicodeSubtable)
{
    // For platform 3, encoding 1 is the Unicode subtable and 0 the symbol one; the symbol run has
    // to leave the map empty.
    for (const qint16 EncodingID : {1, 0}) {
        TOTFFont Program;
        TOTFCMAPTable Table(&Program);
        TCMAPFormatTable* F4 = Table.AddSubtable(std::make_unique<TCMAPFormat4Table>());
        F4->PlatformID = 3;
        F4->EncodingID = EncodingID;
        // The no-break space and the space share glyph 3, and the higher one is added first. The
        // lower must win by its value, not by the order of the ranges.
        F4->AddRange(0xA0, 0xA0, 3);
        F4->AddRange(0x20, 0x20, 3);
        F4->AddRange(0x41, 0x43, 36);
        // The ranges were added out of order; the format needs them ascending.
        F4->Sort();
        Program.CMapTable = &Table;
        TPDFCMap Map;
        ProgramGlyphMap(Program, Map);
        // Table is a local declared after Program and so is destroyed first. The pointer is taken
        // out here so that Program does not end with the address of a dead table.
        Program.CMapTable = nullptr;
        if (EncodingID == 0) {
            EXPECT_EQ(Map.Count(), 0);
            continue;
        }
        EXPECT_EQ(Map.Decode(3), 0x20u);
        // The range puts glyphs 36 to 38 on 0x41 to 0x43, so glyph 37 is 0x42. Glyph 40 has no
        // character, and 0 says so.
        EXPECT_EQ(Map.Decode(37), 0x42u);
        EXPECT_EQ(Map.Decode(40), 0u);
    }
}

TEST(PdfFontLoading, CIDSetGivesTheCIDsOfGlyphs)
{
    TFontPage Page;
    Page.Builder.Set(5,
                     "<< /Type /Font /Subtype /Type0 /BaseFont /Foo /Encoding /Identity-H /DescendantFonts [6 0 R] >>");
    Page.Builder.Set(6, "<< /Type /Font /Subtype /CIDFontType2 /FontDescriptor 7 0 R >>");
    Page.Builder.Set(7, "<< /Type /FontDescriptor /CIDSet 8 0 R >>");
    // 60 hex is 01100000, read from the high bit: CID 0 is absent, 1 and 2 are present. That makes
    // a count of two, with glyphs 1 and 2 standing for the first and second CID of the set.
    Page.Builder.SetStream(8, "", QByteArray::fromHex("60"));
    auto Doc = Page.Load();
    TPDFType0Font Font(Doc.get(), DictionaryOf(*Doc, 5));
    EXPECT_EQ(Font.CIDCount, 2);
    EXPECT_EQ(Font.GIDtoCID(0), 0);
    EXPECT_EQ(Font.GIDtoCID(1), 1);
    EXPECT_EQ(Font.GIDtoCID(2), 2);
    EXPECT_FALSE(Font.IsCIDPresent(0));
    // CID 100 lies beyond the single byte of the set; what the set does not cover counts as
    // present.
    EXPECT_TRUE(Font.IsCIDPresent(100));
}

TEST(PdfFontLoading, CIDSetIsLimited)
{
    TFontPage Page;
    Page.Builder.Set(5,
                     "<< /Type /Font /Subtype /Type0 /BaseFont /Foo /Encoding /Identity-H /DescendantFonts [6 0 R] >>");
    Page.Builder.Set(6, "<< /Type /Font /Subtype /CIDFontType2 /FontDescriptor 7 0 R >>");
    Page.Builder.Set(7, "<< /Type /FontDescriptor /CIDSet 8 0 R >>");
    Page.Builder.SetStream(8, "", QByteArray(20000, '\xFF'));
    auto Doc = Page.Load();
    TPDFType0Font Font(Doc.get(), DictionaryOf(*Doc, 5));
    // The 20000 bytes of the file are cut to the limit when the font is loaded.
    EXPECT_EQ(Font.CIDSet.size(), MaxPDFCIDSetBytes);
    // Marking a used code may enlarge the set, so the highest possible code tries to push it past
    // the same limit.
    Font.SetCodeUsed(0xFFFFFFFF);
    EXPECT_EQ(Font.CIDSet.size(), MaxPDFCIDSetBytes);
}

TEST(PdfFontLoading, UnicodetoGIDAnswersTheFirstRange)
{
    auto L = LoadFont("<< /Type /Font /Subtype /TrueType /BaseFont /Foo /ToUnicode 6 0 R >>", {},
                      {{6, "2 beginbfrange <10> <20> <0041> <30> <40> <0041> endbfrange"}});
    ASSERT_NE(L.Font, nullptr);
    // Both ranges contain B, as 11 hex and as 31 hex, and the first one answers. Each range covers
    // 17 characters from A on, so z is in neither and gives 0.
    EXPECT_EQ(L.Font->UnicodetoGID('B'), 0x11u);
    EXPECT_EQ(L.Font->UnicodetoGID('z'), 0u);
}

// Font becomes object 5, and Other becomes object 6, the entry of the wrong type that the font
// refers to.
struct TBadEntryCase
{
    const char* Font;
    const char* Other;
};

class PdfFontLoadingBadEntries : public ::testing::TestWithParam<TBadEntryCase>
{};

TEST_P(PdfFontLoadingBadEntries, RaiseTheReadersException)
{
    TFontPage Page;
    Page.Builder.Set(5, GetParam().Font);
    Page.Builder.Set(6, GetParam().Other);
    auto Doc = Page.Load();
    // A wrong type must end in the reader's own exception, which callers handle, and not in the
    // use of a failed cast.
    EXPECT_THROW(LoadPDFFont(*Doc, *DictionaryOf(*Doc, 5)), EHtOfficeFileCorrupted);
}

// In turn: a number as descriptor, a dictionary where the array of descendants belongs, a string
// as descendant, and a descendant whose descriptor is an array.
INSTANTIATE_TEST_SUITE_P(PdfFontLoading, PdfFontLoadingBadEntries,
                         ::testing::Values(TBadEntryCase{"<< /Subtype /TrueType /FontDescriptor 6 0 R >>", "12"},
                                           TBadEntryCase{"<< /Subtype /Type0 /DescendantFonts 6 0 R >>", "<< /A 1 >>"},
                                           TBadEntryCase{"<< /Subtype /Type0 /DescendantFonts [6 0 R] >>", "(text)"},
                                           TBadEntryCase{"<< /Subtype /Type0 /DescendantFonts [6 0 R] >>",
                                                         "<< /FontDescriptor [1] >>"}));

TEST(PdfFontLoading, RejectedProgramsLeaveTheFontWithout)
{
    std::vector<QByteArray> Programs = {"not a font", QByteArray(40, '\0')};
    for (const char* Name : {"sfnt_font/colr0.ttf", "sfnt_font/otto_glyf_only.otf", "sfnt_font/three.ttc",
                             "cff_font/nan_font_matrix.cff"}) {
        QFile F(QStringLiteral(FUZZ_CORPUS_DIR "/") + QString::fromLatin1(Name));
        ASSERT_TRUE(F.open(QIODevice::ReadOnly)) << Name;
        Programs.push_back(F.readAll());
    }
    // Each program is tried under both keys, so it also meets the loader that does not expect its
    // format.
    for (const QByteArray& Program : Programs)
        for (const char* Key : {"FontFile2", "FontFile3"}) {
            auto L = LoadFont("<< /Type /Font /Subtype /TrueType /BaseFont /ABCDEF+Foo /FontDescriptor 6 0 R >>",
                              {{6, "<< /Type /FontDescriptor /" + QByteArray(Key) + " 7 0 R >>"}}, {{7, Program}});
            ASSERT_NE(L.Font, nullptr);
            // A program may still be accepted. If it is not, the family keeps the plain BaseFont
            // without the object number, since there is no web font for it to name.
            if (!L.Font->HasFontStream()) {
                EXPECT_EQ(L.Font->FontName, u"ABCDEF+Foo"_s);
            }
            QString Html;
            // The output is not compared; writing the page just must not raise an error for a font
            // left without its program.
            L.Doc->GetFullHTML(Html);
        }
}

}  // namespace

namespace {

// The glyph of a code point in the installed program.
quint32 DejaVuGlyph(quint32 CodePoint)
{
    // The program is parsed at the first call and kept for the whole run, as the tests ask for
    // several glyphs. A code point without a glyph gives 0.
    static const std::unique_ptr<TOTFFont> Font = [] {
        auto F = std::make_unique<TOTFFont>();
        F->LoadFromBytes(DejaVuSans());
        return F;
    }();
    return Font->CMapTable->CharToGlyph(CodePoint);
}

// Identity-H reads two bytes per code, so a glyph number is padded to four digits: 254 gives 00fe.
QByteArray Hex4(quint32 Value)
{
    return QByteArray::number(Value, 16).rightJustified(4, '0');
}

TEST(PdfFontLoading, RepeatedArabicLettersTakeTheirPresentationForms)
{
    // Two glyphs of beh (isolated and initial) that ToUnicode both gives as
    // U+0628: each gets the form the program maps to its glyph.
    const quint32 Isolated = DejaVuGlyph(0xFE8F), Initial = DejaVuGlyph(0xFE91);
    ASSERT_NE(Isolated, 0u);
    ASSERT_NE(Initial, 0u);
    // The descendant has no glyph map of its own, so the glyph numbers can serve directly as
    // codes.
    const QByteArray Codes = QByteArray::fromHex(Hex4(Isolated) + Hex4(Initial));
    auto L = LoadFont("<< /Type /Font /Subtype /Type0 /BaseFont /ABCDEF+DejaVu /Encoding /Identity-H "
                      "/DescendantFonts [8 0 R] /ToUnicode 9 0 R >>",
                      {{6, Descriptor2}, {8, "<< /Type /Font /Subtype /CIDFontType2 /FontDescriptor 6 0 R >>"}},
                      {{7, DejaVuProgram()},
                       {9, "2 beginbfchar <" + Hex4(Isolated) + "> <0628> <" + Hex4(Initial) + "> <0628> endbfchar"}});
    ASSERT_NE(L.Font, nullptr);
    // U+0628 given to both codes would be a collision, and the web font could show just one of the
    // two glyphs.
    EXPECT_FALSE(CodesCollide(*L.Font));
    EXPECT_EQ(Decoded(*L.Font, Codes), u"\uFE8F\uFE91"_s);
    // A letter inside a range of several codes keeps private code points.
    auto Ranged = LoadFont("<< /Type /Font /Subtype /Type0 /BaseFont /ABCDEF+DejaVu /Encoding /Identity-H "
                           "/DescendantFonts [8 0 R] /ToUnicode 9 0 R >>",
                           {{6, Descriptor2}, {8, "<< /Type /Font /Subtype /CIDFontType2 /FontDescriptor 6 0 R >>"}},
                           {{7, DejaVuProgram()},
                            {9, "1 beginbfchar <" + Hex4(Isolated) + "> <0628> endbfchar 1 beginbfrange <"
                                    + Hex4(Initial) + "> <" + Hex4(Initial + 1) + "> <0628> endbfrange"}});
    const QString Text = Decoded(*Ranged.Font, Codes);
    // The first code keeps the plain letter. The second gives the same letter from a range of two
    // codes and so moves to U+E000 plus its glyph number, not to the presentation form.
    EXPECT_EQ(Text[0], QChar(0x628));
    EXPECT_EQ(Text[1], QChar(char16_t(0xE000 + Initial)));
}

}  // namespace

namespace {

// Encoding holds the entries put before /Differences, possibly none; Text is expected both from
// the decoder and from the page.
struct TLigatureCase
{
    const char* Encoding;
    const char16_t* Text;
};

class PdfFontLoadingLigatures : public ::testing::TestWithParam<TLigatureCase>
{};

TEST_P(PdfFontLoadingLigatures, GiveTheirLettersWithoutAProgram)
{
    // Codes 30 and 31 name ligature glyphs; a private code point would
    // reach no glyph here, in the page's HTML nor in its plain text.
    const QByteArray Dict = QByteArray("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding << ")
                            + GetParam().Encoding + " /Differences [30 /f_f_i /f_f] >> >>";
    auto L = LoadFont(Dict);
    ASSERT_NE(L.Font, nullptr);
    // The octal escapes 037 and 036 are codes 31 and 30, the ligatures ff and ffi, so the words
    // read "stuff" and "office". Octal stops after three digits; a hex escape would swallow the c
    // and e that follow.
    EXPECT_EQ(Decoded(*L.Font, "stu\037 o\036ce"), QString::fromUtf16(GetParam().Text));
    TFontPage Page;
    Page.Builder.Set(5, Dict);
    Page.Content = "BT /F1 12 Tf 10 50 Td (stu\037 o\036ce) Tj ET";
    auto Doc = Page.Load(true);
    EXPECT_EQ(PageText(*Doc), QString::fromUtf16(GetParam().Text));
}

// The second row has no /BaseEncoding, which must not change the letters around the ligatures.
INSTANTIATE_TEST_SUITE_P(PdfFontLoading, PdfFontLoadingLigatures,
                         ::testing::Values(TLigatureCase{"/BaseEncoding /WinAnsiEncoding", u"stuff office"},
                                           TLigatureCase{"", u"stuff office"}));

TEST(PdfFontLoading, EmbeddedLigatureGlyphsTakeTheirPresentationForms)
{
    // The web font reaches the glyph through the presentation form, so the
    // page's text keeps letters; the plain text spells them out.
    const QByteArray Dict = "<< /Type /Font /Subtype /TrueType /BaseFont /ABCDEF+Foo /FirstChar 30 /LastChar 126 "
                            "/Encoding << /BaseEncoding /WinAnsiEncoding /Differences [30 /f_f_i /f_f] >> "
                            "/FontDescriptor 6 0 R >>";
    auto L = LoadFont(Dict, {{6, Descriptor2}}, {{7, DejaVuProgram()}});
    ASSERT_NE(L.Font, nullptr);
    // With a program each ligature stays one character, so that the web font can find its glyph:
    // U+FB00 for ff and U+FB03 for ffi.
    EXPECT_EQ(Decoded(*L.Font, "stu\037 o\036ce"), u"stu\uFB00 o\uFB03ce"_s);
    TFontPage Page;
    Page.Builder.Set(5, Dict);
    Page.Builder.Set(6, Descriptor2);
    Page.Builder.SetStream(7, "", DejaVuProgram());
    Page.Content = "BT /F1 12 Tf 10 50 Td (stu\037 o\036ce) Tj ET";
    EXPECT_EQ(PageText(*Page.Load(true)), u"stuff office"_s);
}

TEST(PdfFontLoading, TextModeDropsThePrivateBaseOfFontsWithoutProgram)
{
    // Plain text reads no programs: the codes outside Differences keep
    // their own values, not private ones.
    TFontPage Page;
    Page.Builder.Set(5, "<< /Type /Font /Subtype /Type1 /BaseFont /Foo /FirstChar 32 /LastChar 126 "
                        "/Encoding << /Differences [67 /fi] >> /FontDescriptor 6 0 R >>");
    Page.Builder.Set(6, "<< /Type /FontDescriptor /Flags 34 /FontFile 7 0 R >>");
    // The descriptor announces a program, but its data is none, so the text below cannot depend on
    // reading it.
    Page.Builder.SetStream(7, "", "not a program");
    Page.Content = "BT /F1 12 Tf 10 50 Td (ABCD) Tj ET";
    auto Doc = Page.Load(true);
    // Code 67 is the one named in /Differences and gives the ligature U+FB01; 65, 66 and 68 come
    // out as the letters A, B and D.
    EXPECT_EQ(PageText(*Doc), u"AB\uFB01D"_s);
}

}  // namespace
