/*
 * Shapes text with fonts compiled from feature source and compares the glyph ids left after
 * substitution. Most behaviour is in a table of cases, each giving one font and several texts; a
 * separate test confirms that the fixtures really contain the subtable formats those cases rely
 * on. The remaining tests follow code points through substitution, add ligatures to a font in
 * memory, and fill missing glyphs from another font. For that last step the order is LayoutText,
 * ResolveFallbackGlyphs, ApplyFeatures.
 */
#include "font_test_support.h"
#include "shaping_test_support.h"

#include "pressbench/fonts/cmap_table.h"
#include "pressbench/fonts/gsub_table.h"
#include "pressbench/fonts/otf_os2_table.h"
#include "pressbench/fonts/unicode_tables.h"

#include <gtest/gtest.h>

using namespace shapingtest;

namespace {

// There is no rule for isolated letters, so a lone beh keeps its base glyph. Three in a row become
// init, medi and fina. Alef has just a final form and does not join the next letter, so a beh
// after it starts anew. A mark between two letters does not break the join, even though it has no
// glyph here.
const QString Arabic = QStringLiteral("languagesystem arab dflt;\n"
                                      "feature init { sub beh by beh.init; } init;\n"
                                      "feature medi { sub beh by beh.medi; } medi;\n"
                                      "feature fina { sub beh by beh.fina; sub alef by alef.fina; } fina;\n");
// The first ligature of a set that matches wins, so f f i has to come before f f; otherwise "ffi"
// would end as f_f and i.
const QString Ligatures =
    QStringLiteral("feature liga { sub f f i by f_f_i; sub f f by f_f; sub f i by f_i; } liga;\n");
// Defined outside any feature, so it acts just where a chain rule calls it: a plain "A" stays A.
const QString ChainLookup = QStringLiteral("lookup CH { sub A by B; } CH;\n");
// Both features replace the same glyphs by different ones, so the output shows which of them ran.
// The direction holds for the whole text: A alone becomes B through ltra, but next to an Arabic
// letter it becomes C through rtla.
const QString Directions = QStringLiteral("languagesystem DFLT dflt;\nlanguagesystem latn dflt;\n"
                                          "languagesystem arab dflt;\n"
                                          "feature ltra { sub A by B; sub beh by beh.medi; } ltra;\n"
                                          "feature rtla { sub A by C; sub beh by beh.fina; } rtla;\n");

struct TText
{
    QString Text;
    TShapeOptions Options;
    // Glyph ids after substitution; there may be more or fewer than characters, as when x becomes
    // A V B or "ffi" a single glyph.
    std::vector<quint16> Expected;
};

// The font is built once for each case and shared by its texts, so shaping one text must not
// change the result of the next.
struct TGsubCase
{
    const char* Name;
    // The languagesystem lines decide which script finds the features. With latn alone, "fi" forms
    // a ligature but the digit 1 is left as it is; with DFLT alone it is the other way round,
    // since Latin text does not fall back to DFLT.
    QString Fea;
    // "--rename rlig=liga" produces a font that lists liga twice. Just one of them may apply: "fi"
    // must stop at f_i and not go on to x.
    QStringList Extra;
    std::vector<TText> Texts;
};

// Bit n - 1 turns on stylistic set n: Sets(1) enables ss01 and Sets(1u << 19) enables ss20.
TShapeOptions Sets(quint32 Mask)
{
    TShapeOptions Options;
    Options.StylisticSets = Mask;
    return Options;
}

// In the backtrack case, "A" has nothing before it, so the rule that needs a preceding x must fail
// at index 0 without looking further back. "xA" matches and gives x B; "yA" has the wrong
// neighbour and stays unchanged.
const TGsubCase GsubCases[] = {
    {"SingleFormat1", Latin + "feature ccmp { sub A by B; } ccmp;", {}, {{"AV", {}, {gB, gV}}}},
    {"SingleFormat2", Latin + "feature ccmp { sub [A V] by [C B]; } ccmp;", {}, {{"AVx", {}, {gC, gB, gX}}}},
    {"MultipleOneIntoThree", Latin + "feature ccmp { sub x by A V B; } ccmp;", {}, {{"xy", {}, {gA, gV, gB, gY}}}},
    {"AlternateTakesTheFirst", Latin + "feature ccmp { sub a from [a.ss20 a.ss01]; } ccmp;", {}, {{"a", {}, {gSs20}}}},
    {"Ligatures",
     Latin + Ligatures,
     {},
     {{"fi", {}, {gFI}}, {"ffi", {}, {gFFI}}, {"xfiy", {}, {gX, gFI, gY}}, {"ff", {}, {gFF}}, {"f", {}, {gF}}}},
    {"ChainedFormat1",
     Latin + ChainLookup + "feature calt { sub x A' lookup CH y; } calt;",
     {},
     {{"xAy", {}, {gX, gB, gY}}, {"Ay", {}, {gA, gY}}, {"xA", {}, {gX, gA}}}},
    {"ChainedFormat3BacktrackAtZero",
     Latin + ChainLookup + "feature ccmp { sub x A' lookup CH; } ccmp;",
     {},
     {{"A", {}, {gA}}, {"xA", {}, {gX, gB}}, {"yA", {}, {gY, gA}}}},
    {"Extension",
     Latin + "lookup EXT useExtension { sub A by C; } EXT;\nfeature ccmp { lookup EXT; } ccmp;",
     {},
     {{"AV", {}, {gC, gV}}}},
    {"StylisticSet01",
     Latin + "feature ss01 { sub a by a.ss01; } ss01;",
     {},
     {{"a", {}, {gSmallA}}, {"a", Sets(1), {gSs01}}, {"a", Sets(1u << 19), {gSmallA}}}},
    {"StylisticSet20",
     Latin + "feature ss20 { sub a by a.ss20; } ss20;",
     {},
     {{"a", {}, {gSmallA}}, {"a", Sets(1), {gSmallA}}, {"a", Sets(1u << 19), {gSs20}}}},
    {"LigaListedTwiceAppliesOnce",
     Latin + "feature liga { sub f i by f_i; } liga;\nfeature rlig { sub f_i by x; } rlig;",
     {"--rename", "rlig=liga"},
     {{"fi", {}, {gFI}}}},
    {"LatinLooksUpLatn",
     "languagesystem latn dflt;\n" + Ligatures + "feature ccmp { sub one by A; } ccmp;",
     {},
     {{"fi", {}, {gFI}}, {"1", {}, {gOne}}}},
    {"NoFallbackToDflt",
     "languagesystem DFLT dflt;\n" + Ligatures + "feature ccmp { sub one by A; } ccmp;",
     {},
     {{"fi", {}, {gF, gI}}, {"1", {}, {gA}}}},
    {"JoiningForms",
     Arabic,
     {},
     {{QString::fromUtf8("ببب"), {}, {gBehInit, gBehMedi, gBehFina}},
      {QString::fromUtf8("با"), {}, {gBehInit, gAlefFina}},
      {QString::fromUtf8("ب ب"), {}, {gBeh, gNotdef, gBeh}},
      {QString::fromUtf8("ب"), {}, {gBeh}},
      // Alef joins no following letter; marks between letters are transparent.
      {QString::fromUtf8("اب"), {}, {gAlef, gBeh}},
      {QString::fromUtf8("ابب"), {}, {gAlef, gBehInit, gBehFina}},
      {QString::fromUtf8("ب\u064Bب"), {}, {gBehInit, gNotdef, gBehFina}}}},
    {"Directions",
     Directions,
     {},
     {{"A", {}, {gB}}, {QString::fromUtf8("ب"), {}, {gBehFina}}, {QString::fromUtf8("Aب"), {}, {gC, gBehFina}}}},
    {"ItalicOnlyWithTheKey",
     Latin + "feature ital { sub A by C; } ital;",
     {},
     {{"A", {}, {gA}}, {"A", TShapeOptions{1000, 0, LayoutItalicKey}, {gC}}}},
};

class GsubShaping : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { StartFontUnit(); }

    // The format of the first subtable of each lookup (0 for another class).
    template <class T>
    static std::vector<int> Formats(const TOTFFont& Font)
    {
        std::vector<int> Result;
        // Looks at the first subtable of each lookup. A failed cast adds no entry, so the single
        // substitution behind a chain rule leaves no trace in a list such as {1, 3}.
        for (int l = 0; l < Font.GSUBTable->LookupCount(); ++l)
            if (const auto* Subtable = dynamic_cast<const T*>(Font.GSUBTable->Lookup(l)->Subtable(0)))
                Result.push_back(Subtable->Format);
        return Result;
    }
};

}  // namespace

TEST_F(GsubShaping, FixtureCases)
{
    for (const TGsubCase& Case : GsubCases) {
        SCOPED_TRACE(Case.Name);
        const std::unique_ptr<TOTFFont> Font = BuildFont(Case.Fea, Case.Extra);
        ASSERT_NE(Font, nullptr);
        for (const TText& Text : Case.Texts)
            EXPECT_EQ(GlyphIds(Shape(*Font, Text.Text, Text.Options)), Text.Expected) << Text.Text.toStdString();
    }
}

TEST_F(GsubShaping, FixturesHoldTheFormatsUnderTest)
{
    // Format 1 stores one id difference for all its glyphs, which is enough for a single pair.
    // Format 2 lists each substitute, as needed when A and V move by different amounts.
    const auto Single1 = BuildFont(Latin + "feature ccmp { sub A by B; } ccmp;");
    const auto Single2 = BuildFont(Latin + "feature ccmp { sub [A V] by [C B]; } ccmp;");
    const auto Chained = BuildFont(Latin + ChainLookup
                                   + "feature calt { sub x A' lookup CH y; } calt;\n"
                                     "feature ccmp { sub x A' lookup CH; } ccmp;");
    ASSERT_TRUE(Single1 && Single2 && Chained);
    EXPECT_EQ(Formats<TSingleSubLookupTable>(*Single1), std::vector<int>{1});
    EXPECT_EQ(Formats<TSingleSubLookupTable>(*Single2), std::vector<int>{2});
    EXPECT_EQ(Formats<TChainedSubTable>(*Chained), (std::vector<int>{1, 3}));
}

TEST_F(GsubShaping, SubstitutedGlyphsKeepTheirCodePoints)
{
    const auto Font = BuildFont(Latin + Ligatures + "feature ccmp { sub x by A V B; } ccmp;");
    ASSERT_NE(Font, nullptr);
    const THtLayout Multiple = Shape(*Font, QStringLiteral("xfi"));
    std::vector<quint32> CodePoints;
    for (const THtLayoutGlyph& Glyph : Multiple.Glyphs)
        CodePoints.push_back(Glyph.CodePoint);
    EXPECT_EQ(GlyphIds(Multiple), (std::vector<quint16>{gA, gV, gB, gFI}));
    // Each glyph made from x keeps x's code point, and a ligature keeps that of its first letter,
    // so "fi" is recorded as f.
    EXPECT_EQ(CodePoints, (std::vector<quint32>{'x', 'x', 'x', 'f'}));
}

TEST_F(GsubShaping, AddLigatureBuildsOneSetPerFirstGlyph)
{
    const auto Font = BuildFont(QStringLiteral("languagesystem DFLT dflt;\n"));
    ASSERT_NE(Font, nullptr);
    // The font has no substitution rules of its own, so the counts below come from the AddLigature
    // calls alone.
    ASSERT_EQ(Font->GSUBTable, nullptr);
    TOTFGSUBTable* Table = Font->CreateTable<TOTFGSUBTable>();
    // The new table is linked to the font by hand, so that shaping finds it through this pointer.
    Font->GSUBTable = Table;
    const quint32 Latn = ScriptTagOf(1);
    const quint16 FI[] = {gF, gI};
    const quint16 FFI[] = {gF, gF, gI};
    const quint16 XY[] = {gX, gY};
    Table->AddLigature(Latn, FI, gFI, 1);
    Table->AddLigature(Latn, FFI, gFFI, 2);
    Table->AddLigature(Latn, XY, gA, 1);

    ASSERT_EQ(Table->LookupCount(), 1);
    const TLookupTable* Lookup = Table->Lookup(0);
    // Three ligatures share one lookup, with a subtable for each first glyph: one for f, holding f
    // i and f f i in a single set, and one for x.
    ASSERT_EQ(Lookup->SubtableCount(), 2);
    const auto* First = dynamic_cast<const TLigatureSubAdjustmentTable*>(Lookup->Subtable(0));
    ASSERT_NE(First, nullptr);
    ASSERT_EQ(First->LigatureSets.size(), 1u);
    EXPECT_EQ(First->LigatureSets[0].size(), 2u);
    ASSERT_EQ(Table->Features.size(), 1u);
    EXPECT_EQ(Table->Features[0].TagIndex, 53);
    EXPECT_TRUE(Table->InGlyphSet(gF) && Table->InGlyphSet(gX));

    // The first ligature of the set that matches wins: f i before f f i.
    EXPECT_EQ(GlyphIds(Shape(*Font, QStringLiteral("fixy"))), (std::vector<quint16>{gFI, gA}));
    // At the first f the next glyph is another f, so f i does not match there and the later f f i
    // is still reached.
    EXPECT_EQ(GlyphIds(Shape(*Font, QStringLiteral("ffi"))), (std::vector<quint16>{gFFI}));
}

TEST_F(GsubShaping, FallbackThatAnswersNothingLeavesMissingGlyphs)
{
    const auto Font = BuildFont(Latin + Ligatures);
    ASSERT_NE(Font, nullptr);
    THtLayout Layout;
    // False reports that a character has no glyph, here Z; the layout is filled all the same and
    // can go on to the fallback step.
    EXPECT_FALSE(Font->LayoutText(QStringLiteral("fiZ"), Layout, 1000));
    int Calls = 0;
    Font->ResolveFallbackGlyphs(
        Layout,
        [&Calls](THtCanvas*, quint32 CodePoint, quint16) {
            EXPECT_EQ(CodePoint, quint32('Z'));
            ++Calls;
            return static_cast<TOTFFont*>(nullptr);
        },
        nullptr);
    // The ligature still forms after the failed fallback, and Z stays glyph 0 without a vertical
    // shift.
    Font->ApplyFeatures(Layout);
    // The callback is asked about the missing character alone, not about f or i.
    EXPECT_EQ(Calls, 1);
    EXPECT_EQ(GlyphIds(Layout), (std::vector<quint16>{gFI, 0}));
    EXPECT_FLOAT_EQ(Layout.Glyphs[1].YOffset, 0);
}

TEST_F(GsubShaping, FallbackFontSuppliesGlyphAndShiftsToOwnAscent)
{
    const auto Font = BuildFont(Latin);
    // The layout will point at this font for the second glyph, so it must live as long as the
    // layout is used.
    const auto Other = LoadFontFile(fonttest::DejaVuSans);
    ASSERT_TRUE(Font && Other);
    THtLayout Layout;
    EXPECT_FALSE(Font->LayoutText(QString::fromUtf8("Aé"), Layout, 100));
    Font->ResolveFallbackGlyphs(
        Layout, [&Other](THtCanvas*, quint32, quint16) { return Other.get(); }, nullptr);
    Font->ApplyFeatures(Layout);
    ASSERT_EQ(Layout.Glyphs.size(), 2u);
    EXPECT_EQ(Layout.Glyphs[1].Font, Other.get());
    EXPECT_EQ(Layout.Glyphs[1].GlyphId, Other->CMapTable->CharToGlyph(0xE9));
    // Without this, the comparison above would also hold if both sides were the missing glyph.
    EXPECT_NE(Layout.Glyphs[1].GlyphId, 0);
    const float OtherAscent = Other->OS2Table->usWinAscent * 100.0F / float(Other->UnitsPerEm());
    // The shift is the difference of two ascents at size 100: 900 * 100 / 1000 = 90 for the main
    // font, less the fallback font's own.
    EXPECT_FLOAT_EQ(Layout.Glyphs[1].YOffset, 900 * 100 / 1000.0F - OtherAscent);
    // The advance is scaled by the fallback font's 2048 units per em, not by the main font's 1000.
    EXPECT_FLOAT_EQ(Layout.Glyphs[1].Advance, Other->AdvanceWidth(Layout.Glyphs[1].GlyphId) * 100.0F / 2048);
    EXPECT_FLOAT_EQ(Layout.Glyphs[0].YOffset, 0);
}
