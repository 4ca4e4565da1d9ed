/*
 * Shapes short texts with fonts compiled from feature source and compares the advances and offsets
 * of the resulting glyphs. BuildFont makes the font and Shape lays out the text; some tests call
 * LayoutText and then ApplyFeatures themselves to look at the state between the two. The later
 * tests change or remove tables of a font in memory to see which one the advances, ascent and
 * descent come from.
 */
#include "shaping_test_support.h"

#include "pressbench/fonts/gpos_table.h"
#include "pressbench/fonts/kern_table.h"
#include "pressbench/fonts/otf_metric_tables.h"
#include "pressbench/fonts/otf_os2_table.h"

#include <gtest/gtest.h>

using namespace shapingtest;

namespace {

const QString TopMark = QStringLiteral("markClass acute <anchor 100 500> @TOP;\n");
// Attaching acute to A moves it by 300 - 100 = 200 in x, less the 600 the pen has already
// advanced, so XOffset is -400. YOffset is 500 - 700 = -200.
const QString MarkFeature = QStringLiteral("feature mark { pos base A <anchor 300 700> mark @TOP; } mark;\n");

// Index counts glyphs of the finished layout; the other values are scaled to the text size, not
// font units.
struct TPosition
{
    std::size_t Index;
    float XOffset, YOffset, Advance;
};

struct TGposCase
{
    const char* Name;
    // Features apply without being asked for, as the smcp case shows. When a kern pair has already
    // acted on A, the mark rule adds nothing there: A gets 550 and acute keeps zero offsets.
    QString Fea;
    // Further arguments for building the fixture. "--kern A,V,-80" adds a kern table, which gives
    // way to a GPOS kern feature: with -20 in GPOS the advance is 580. A GPOS table without that
    // feature leaves the kern table in force.
    QStringList Extra;
    QString Text;
    // At size 1000 one font unit is one layout unit. At 12, A advances 600 * 12 / 1000 = 7.2 and a
    // kern of -80 is -0.96.
    float Size;
    // The two kinds of kerning show up in different places: a GPOS pair shortens the first glyph's
    // advance, while the kern table shifts the second glyph's XOffset and leaves the advances
    // alone.
    std::vector<TPosition> Expected;
};

// Advances of the fixture: A 600, V 700, B 500, acute 0 (1000 units per em).
const TGposCase GposCases[] = {
    {"SingleAdjustment",
     Latin + "feature kern { pos A <10 20 30 0>; } kern;",
     {},
     "AB",
     1000,
     {{0, 10, 20, 630}, {1, 0, 0, 500}}},
    {"PairFormat1",
     Latin + "feature kern { pos A V -80; } kern;",
     {},
     "AV",
     12,
     {{0, 0, 0, 7.2F - 0.96F}, {1, 0, 0, 8.4F}}},
    {"PairNotAtTheLastGlyph",
     Latin + "feature kern { pos A V -80; } kern;",
     {},
     "VA",
     12,
     {{0, 0, 0, 8.4F}, {1, 0, 0, 7.2F}}},
    {"ClassPairsChangeNothing",
     Latin + "@L = [A B];\n@R = [V C];\nfeature kern { pos @L @R -80; } kern;",
     {},
     "AV",
     12,
     {{0, 0, 0, 7.2F}, {1, 0, 0, 8.4F}}},
    {"FeaturesNotEnabledStillApply",
     Latin + "feature smcp { pos A <0 0 100 0>; } smcp;",
     {},
     "A",
     1000,
     {{0, 0, 0, 700}}},
    {"MarkToBase",
     Latin + TopMark + MarkFeature,
     {},
     QString::fromUtf8("A\u0301"),
     1000,
     {{0, 0, 0, 600}, {1, 200 - 600, -200, 0}}},
    {"KernThenMarkAtOneGlyph",
     Latin + TopMark + "feature kern { pos A acute -50; } kern;\n" + MarkFeature,
     {},
     QString::fromUtf8("A\u0301"),
     1000,
     {{0, 0, 0, 550}, {1, 0, 0, 0}}},
    {"KernTable", Latin, {"--kern", "A,V,-80"}, "AVA", 12, {{0, 0, 0, 7.2F}, {1, -0.96F, 0, 8.4F}, {2, 0, 0, 7.2F}}},
    {"KernTableNotWithGposKern",
     Latin + "feature kern { pos A V -20; } kern;",
     {"--kern", "A,V,-80"},
     "AV",
     1000,
     {{0, 0, 0, 580}, {1, 0, 0, 700}}},
    {"KernTableWithGposWithoutKern",
     Latin + "feature smcp { pos B <0 0 1 0>; } smcp;",
     {"--kern", "A,V,-80"},
     "AV",
     1000,
     {{0, 0, 0, 600}, {1, -80, 0, 700}}},
};

class GposShaping : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { StartFontUnit(); }
};

}  // namespace

TEST_F(GposShaping, FixtureCases)
{
    for (const TGposCase& Case : GposCases) {
        SCOPED_TRACE(Case.Name);
        const std::unique_ptr<TOTFFont> Font = BuildFont(Case.Fea, Case.Extra);
        ASSERT_NE(Font, nullptr);
        TShapeOptions Options;
        Options.Size = Case.Size;
        const THtLayout Layout = Shape(*Font, Case.Text, Options);
        for (const TPosition& P : Case.Expected) {
            // Checked before indexing, so a layout that is too short ends the test instead of
            // reading past its end.
            ASSERT_LT(P.Index, Layout.Glyphs.size());
            const THtLayoutGlyph& Glyph = Layout.Glyphs[P.Index];
            // Compared with a tolerance of a few float steps, since scaled values such as 7.2 -
            // 0.96 are not exact.
            EXPECT_FLOAT_EQ(Glyph.XOffset, P.XOffset) << P.Index;
            EXPECT_FLOAT_EQ(Glyph.YOffset, P.YOffset) << P.Index;
            EXPECT_FLOAT_EQ(Glyph.Advance, P.Advance) << P.Index;
        }
    }
}

// Guards the cases above: if the class rule did not compile to pair format 2,
// ClassPairsChangeNothing would pass without testing it. The rule for x and y adds a format 1
// subtable to the same font.
TEST_F(GposShaping, FixturesHoldTheSubtablesUnderTest)
{
    const auto Pairs = BuildFont(Latin + "@L = [A B];\n@R = [V C];\nfeature kern { pos @L @R -80; pos x y -5; } kern;");
    ASSERT_NE(Pairs, nullptr);
    std::vector<int> Formats;
    for (int l = 0; l < Pairs->GPOSTable->LookupCount(); ++l)
        for (int s = 0; s < Pairs->GPOSTable->Lookup(l)->SubtableCount(); ++s)
            if (auto* Pair = dynamic_cast<TDoubleAdjustmentTable*>(Pairs->GPOSTable->Lookup(l)->Subtable(s)))
                Formats.push_back(Pair->Header.Format);
    // Sorted because the order of the subtables is up to the font compiler.
    std::sort(Formats.begin(), Formats.end());
    EXPECT_EQ(Formats, (std::vector<int>{1, 2}));
    const auto Kern = BuildFont(Latin, {"--kern", "A,V,-80"});
    ASSERT_TRUE(Kern && Kern->KernTable);
    ASSERT_EQ(Kern->KernTable->Subtables.size(), 1u);
    ASSERT_EQ(Kern->KernTable->Subtables[0].Pairs.size(), 1u);
    // A pair's key holds the left glyph in the high 16 bits and the right one in the low 16.
    EXPECT_EQ(Kern->KernTable->Subtables[0].Pairs[0].Key, quint32(gA) << 16 | gV);
}

TEST_F(GposShaping, AdvancesComeFromHorizontalMetrics)
{
    const auto Font = BuildFont(Latin);
    ASSERT_NE(Font, nullptr);
    THtLayout Layout;
    EXPECT_TRUE(Font->LayoutText(QStringLiteral("AVB"), Layout, 20));
    EXPECT_EQ(Layout.Options, 14);
    Font->ApplyFeatures(Layout);
    ASSERT_EQ(Layout.Glyphs.size(), 3u);
    EXPECT_FLOAT_EQ(Layout.Glyphs[0].Advance, 12);
    EXPECT_FLOAT_EQ(Layout.Glyphs[1].Advance, 14);
    EXPECT_FLOAT_EQ(Layout.Glyphs[2].Advance, 10);
    // A glyph beyond the long metrics takes the last one.
    const auto& Metrics = Font->HMtxTable->HMetrics;
    EXPECT_EQ(Font->AdvanceWidth(quint32(Metrics.size()) + 5), Metrics.back().advanceWidth);
    // With one metric left, V lies beyond the end and takes glyph 0's width; with none left, the
    // width is 0.
    Font->HMtxTable->HMetrics.resize(1);
    EXPECT_EQ(Font->AdvanceWidth(gV), Metrics.front().advanceWidth);
    Font->HMtxTable->HMetrics.clear();
    EXPECT_EQ(Font->AdvanceWidth(gV), 0);
}

TEST_F(GposShaping, FontWithoutCmapShapesNothing)
{
    const auto Font = BuildFont(Latin);
    ASSERT_NE(Font, nullptr);
    Font->CMapTable = nullptr;
    THtLayout Layout;
    EXPECT_FALSE(Font->LayoutText(QStringLiteral("abc"), Layout, 12));
    EXPECT_TRUE(Layout.Glyphs.empty());
    // Applying features must also cope with a layout that has no glyphs.
    Font->ApplyFeatures(Layout);
    EXPECT_TRUE(Layout.Glyphs.empty());
}

TEST_F(GposShaping, RightToLeftOptionFromTheScripts)
{
    const auto Font = BuildFont(Latin);
    ASSERT_NE(Font, nullptr);
    const struct
    {
        const char* Text;
        // One Arabic or Hebrew letter is enough, even after Latin text. U+058C lies just below the
        // Hebrew block, which starts at U+0590, and must not count.
        bool RightToLeft;
    } Cases[] = {{"abc", false}, {"漢字かな", false}, {"שלום", true}, {"abc بب", true}, {"\u058C", false}};
    for (const auto& Case : Cases) {
        THtLayout Layout;
        Font->LayoutText(QString::fromUtf8(Case.Text), Layout, 12);
        EXPECT_EQ(bool(Layout.Options & LayoutRightToLeft), Case.RightToLeft) << Case.Text;
    }
}

TEST_F(GposShaping, MetricsChooseBetweenOS2AndHhea)
{
    const auto Font = BuildFont(Latin);
    ASSERT_NE(Font, nullptr);
    // hhea 800/-200, OS/2 typo 750/-250, 1000 units.
    EXPECT_EQ(Font->UnitsPerEm(), 1000);
    EXPECT_FLOAT_EQ(Font->Ascent(10), 8);
    EXPECT_FLOAT_EQ(Font->Descent(10), 2);
    // The steps build on each other. Bit 7 of fsSelection selects the typo metrics, but just from
    // version 4 on, so going back to version 3 returns to hhea's 800.
    Font->OS2Table->version = 4;
    Font->OS2Table->fsSelection |= 1 << 7;
    EXPECT_FLOAT_EQ(Font->Ascent(10), 7.5F);
    EXPECT_FLOAT_EQ(Font->Descent(10), 2.5F);
    Font->OS2Table->version = 3;
    EXPECT_FLOAT_EQ(Font->Ascent(10), 8);
    // Without hhea the typo values serve even at version 3: 750 * 10 / 1000 = 7.5. With OS/2 gone
    // too, both metrics are 0.
    Font->HHeaTable = nullptr;
    EXPECT_FLOAT_EQ(Font->Ascent(10), 7.5F);
    Font->OS2Table = nullptr;
    EXPECT_FLOAT_EQ(Font->Ascent(10), 0);
    EXPECT_FLOAT_EQ(Font->Descent(10), 0);
    // Without head there is no stored em size, and 2048 is assumed.
    Font->DeleteTable(OTFTag("head"));
    Font->HeadTable = nullptr;
    EXPECT_EQ(Font->UnitsPerEm(), 2048);
}
