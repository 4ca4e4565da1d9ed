/*
 * Checks how OpenType layout tables are read, from three kinds of input: tables written word by
 * word, a font compiled from feature source, and font files installed on the machine. The fixture
 * starts the font unit once, before the suite's first test. Tests on small tables hand bytes to a
 * loader and look at the parsed fields. Those on whole fonts go from loading to the script and
 * lookup lists, and the last one goes on to lay out text and apply features. A font missing from
 * its path makes its test fail.
 */
#include "font_test_support.h"
#include "shaping_test_support.h"

#include "pressbench/fonts/gsub_table.h"
#include "pressbench/fonts/unicode_tables.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <thread>

using namespace shapingtest;

namespace {

class LayoutTables : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { StartFontUnit(); }
};

}  // namespace

TEST_F(LayoutTables, TagIndexFromTheFeatureTagTable)
{
    // Rows are not unique to a tag: smcp, ss01 and othe share row 119, one past the row of zero.
    const struct
    {
        quint32 Tag;
        int Row;
    } Cases[] = {{OTFTag("smcp"), 119}, {OTFTag("pref"), 77},  {OTFTag("aalt"), 0},  {OTFTag("liga"), 53},
                 {OTFTag("ss01"), 119}, {OTFTag("othe"), 119}, {OTFTag("zero"), 118}};
    // Threads that meet the dictionary's first build all get the rows.
    std::vector<std::thread> Threads;
    // Counts wrong rows across the threads, hence atomic. It is read after the joins.
    std::atomic<int> Wrong = 0;
    for (int t = 0; t < 4; ++t)
        Threads.emplace_back([&] {
            for (const auto& Case : Cases)
                Wrong += FeatureTagIndex(Case.Tag) != Case.Row;
        });
    for (std::thread& Thread : Threads)
        Thread.join();
    EXPECT_EQ(Wrong, 0);
    // Asks again on the main thread, because the counter tells how many lookups failed but not for
    // which tag.
    for (const auto& Case : Cases)
        EXPECT_EQ(FeatureTagIndex(Case.Tag), Case.Row) << OTFTagName(Case.Tag).toStdString();
    // A name entered twice in the table would fail here, as one name cannot give back two rows.
    for (int Row = 0; Row < FeatureTagCount; ++Row)
        EXPECT_EQ(FeatureRow(FeatureTagNames[Row]), Row);
}

TEST_F(LayoutTables, CoverageFormatsAndSearch)
{
    TOTFGPOSTable Owner(nullptr);
    // Format 2 with two ranges, each a first glyph, a last glyph and the coverage index of the
    // first. Glyphs 10 to 12 take indices 0 to 2, so glyph 20 starts at 3.
    const QByteArray Ranges = Words(2, 2, 10, 12, 0, 20, 20, 3);
    TCoverageTable Coverage;
    // With true the glyphs also enter the owner's glyph set. The later loads pass false and leave
    // the set alone.
    Coverage.Load(TOTFReader(Ranges), Owner, true);
    EXPECT_EQ(Coverage.Glyphs, (std::vector<quint16>{10, 11, 12, 20}));
    EXPECT_EQ(Coverage.IndexOf(20), 3);
    EXPECT_EQ(Coverage.IndexOf(13), -1);
    EXPECT_TRUE(Owner.InGlyphSet(11) && !Owner.InGlyphSet(13));

    // Format 1: a count of three, then the glyphs. Loading into the same object must drop the four
    // glyphs from before.
    const QByteArray List = Words(1, 3, 5, 7, 9);
    Coverage.Load(TOTFReader(List), Owner, false);
    EXPECT_EQ(Coverage.Glyphs, (std::vector<quint16>{5, 7, 9}));
    EXPECT_FALSE(Owner.InGlyphSet(7));
    // Glyph 6 goes between 5 and 7, which keeps the list sorted for searching, and 7 is not stored
    // twice.
    Coverage.AddGlyph(6);
    Coverage.AddGlyph(7);
    EXPECT_EQ(Coverage.Glyphs, (std::vector<quint16>{5, 6, 7, 9}));

    // No data at all gives an empty list, while an unknown format raises.
    Coverage.Load(TOTFReader(QByteArray()), Owner, false);
    EXPECT_TRUE(Coverage.Glyphs.empty());
    try {
        const QByteArray Bad = Words(3, 0);
        Coverage.Load(TOTFReader(Bad), Owner, false);
        FAIL() << "format 3 loaded";
    } catch (const EHtFontException& E) {
        EXPECT_STREQ(E.what(), "Incorrect coverate format 3");
    }
}

TEST_F(LayoutTables, DefaultLanguageSystemComesLast)
{
    // TRK is declared before DEU, so the order checked below cannot come from the source.
    const auto Font = BuildFont(QStringLiteral("languagesystem DFLT dflt;\nlanguagesystem latn dflt;\n"
                                               "languagesystem latn TRK;\nlanguagesystem latn DEU;\n"
                                               "feature liga { sub f i by f_i; } liga;\n"));
    ASSERT_TRUE(Font && Font->GSUBTable && Font->GSUBTable->Scripts);
    TOTFScript* Latn = nullptr;
    ASSERT_TRUE(Font->GSUBTable->Scripts->TryGetObject(std::int32_t(PackScriptTag("latn")), Latn));
    ASSERT_EQ(Latn->LangSystems.size(), 3u);
    // Index 2 is the last place, behind the named systems in tag order. The default entry has no
    // language and carries tag 0.
    EXPECT_EQ(Latn->DefaultLangSys, 2);
    EXPECT_EQ(Latn->LangSystems[2].Tag, 0u);
    EXPECT_EQ(Latn->LangSystems[0].Tag, PackScriptTag("DEU "));
    EXPECT_EQ(Latn->LangSystems[1].Tag, PackScriptTag("TRK "));
    // The feature applies to four language systems yet stays a single record.
    ASSERT_EQ(Font->GSUBTable->Features.size(), 1u);
    EXPECT_EQ(Font->GSUBTable->Features[0].Tag, OTFTag("liga"));
    EXPECT_EQ(Font->GSUBTable->Features[0].TagIndex, 53);
}

TEST_F(LayoutTables, OtherMajorVersionHasNoLookups)
{
    TOTFFont Font;
    TOTFGPOSTable* Table = Font.CreateTable<TOTFGPOSTable>();
    // Major version 2, then the list offsets 10, 12 and 14, which point at the zero words behind
    // the ten-byte header. Those would read as empty lists, so the null Scripts pointer is the
    // telling check.
    fonttest::LoadTable(*Table, Words(2, 0, 10, 12, 14, 0, 0, 0, 0));
    EXPECT_EQ(Table->Scripts, nullptr);
    EXPECT_EQ(Table->LookupCount(), 0);
    THtLayout Layout;
    Layout.Glyphs.resize(2);
    Table->ApplyToLayout(Layout);
    EXPECT_FLOAT_EQ(Layout.Glyphs[0].Advance, 0);
}

TEST_F(LayoutTables, RawModeCreatesNoScripts)
{
    const QByteArray Bytes = fonttest::ReadFile(fonttest::DejaVuSans);
    TOTFFont Raw;
    // Set ahead of loading, because the scripts are built while the font loads.
    Raw.RawLayoutTables = true;
    Raw.LoadFromBytes(Bytes);
    ASSERT_TRUE(Raw.GSUBTable && Raw.GPOSTable);
    EXPECT_EQ(Raw.GSUBTable->Scripts, nullptr);
    EXPECT_EQ(Raw.GPOSTable->Scripts, nullptr);
    EXPECT_FALSE(Raw.GSUBTable->Data.isEmpty());

    TOTFFont Parsed;
    Parsed.LoadFromBytes(Bytes);
    ASSERT_TRUE(Parsed.GSUBTable && Parsed.GSUBTable->Scripts);
    EXPECT_GT(Parsed.GSUBTable->LookupCount(), 0);
    TOTFScript* Arab = nullptr;
    EXPECT_TRUE(Parsed.GSUBTable->Scripts->TryGetObject(std::int32_t(PackScriptTag("arab")), Arab));
    // Tables are written back from their bytes.
    EXPECT_EQ(fonttest::SaveTable(*Parsed.GSUBTable), Parsed.GSUBTable->Data);
}

TEST_F(LayoutTables, FontsInUseLoad)
{
    for (const char* Path : {"/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf",
                             "/usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf",
                             "/usr/share/fonts/truetype/noto/NotoNaskhArabic-Regular.ttf",
                             "/usr/share/fonts/truetype/noto/NotoSansDevanagari-Regular.ttf",
                             "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf"}) {
        const auto Font = LoadFontFile(QString::fromLatin1(Path));
        // Fatal, as the next lines dereference the font. The remaining paths are then not tried.
        ASSERT_NE(Font, nullptr) << Path;
        THtLayout Layout;
        // One text mixes Latin with an ffi sequence, Arabic and Devanagari, so several scripts
        // pass through each font. ApplyFeatures works on the layout filled here and has to come
        // second.
        Font->LayoutText(QString::fromUtf8("office بسم हिन्दी"), Layout, 12);
        Font->ApplyFeatures(Layout);
        EXPECT_FALSE(Layout.Glyphs.empty()) << Path;
    }
}
