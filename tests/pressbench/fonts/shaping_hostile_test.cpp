// Layout tables from documents: self-referencing and looping lookups,
// huge counts and cut tables end with bounded output, or fail to
// load with a font error.

#include "font_test_support.h"
#include "shaping_test_support.h"

#include "pressbench/fonts/gpos_table.h"
#include "pressbench/fonts/gsub_table.h"
#include "pressbench/fonts/kern_table.h"

#include <gtest/gtest.h>

using namespace shapingtest;

namespace {

// A layout table whose latn script has one feature (ccmp) with one lookup
// of the type, whose Copies subtable offsets all lead to Subtable.
QByteArray LayoutTable(quint16 LookupType, const QByteArray& Subtable, int Copies = 1)
{
    QByteArray T = Words(1, 0, 10, 30, 44);
    T += Words(1) + QByteArray("latn") + Words(8);  // script list
    T += Words(4, 0);                               // script: default language system
    T += Words(0, 0xFFFF, 1, 0);                    // language system: feature 0
    T += Words(1) + QByteArray("ccmp") + Words(8);  // feature list
    T += Words(0, 1, 0);                            // feature: lookup 0
    T += Words(1, 4);                               // lookup list
    T += Words(LookupType, 0, Copies);              // lookup
    for (int c = 0; c < Copies; ++c)
        T += Words(6 + 2 * Copies);
    return T + Subtable;
}

// A chained format-3 rule over x whose K lookup records all apply lookup 0,
// the rule's own lookup.
QByteArray SelfReferencingChain(quint16 K)
{
    const quint16 CoverageOffset = quint16(12 + 4 * K);
    QByteArray S = Words(3, 0, 1, CoverageOffset, 0, K);
    for (int k = 0; k < K; ++k)
        S += Words(0, 0);
    return S + Words(1, 1, gX);
}

void AttachGSUB(TOTFFont& Font, const QByteArray& Bytes)
{
    Font.DeleteTable(OTFTag("GSUB"));
    Font.GSUBTable = Font.CreateTable<TOTFGSUBTable>();
    fonttest::LoadTable(*Font.GSUBTable, Bytes);
}

class ShapingHostile : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { StartFontUnit(); }
};

}  // namespace

TEST_F(ShapingHostile, SelfReferencingChainedLookupEnds)
{
    const auto Font = BuildFont(Latin);
    ASSERT_NE(Font, nullptr);
    AttachGSUB(*Font, LayoutTable(6, SelfReferencingChain(2000)));
    const THtLayout Layout = Shape(*Font, QString(200, u'x'));
    EXPECT_EQ(Layout.Glyphs.size(), 200u);
}

TEST_F(ShapingHostile, LoopingMultipleSubstitutionGrowsBoundedly)
{
    const auto Font = BuildFont(Latin);
    ASSERT_NE(Font, nullptr);
    // x -> x x, applied again at every new x.
    AttachGSUB(*Font, LayoutTable(2, Words(1, 8, 1, 14, 1, 1, gX, 2, gX, gX)));
    for (const int Count : {1, 10, 1000}) {
        const THtLayout Layout = Shape(*Font, QString(Count, u'x'));
        EXPECT_GT(Layout.Glyphs.size(), std::size_t(Count));
        EXPECT_LE(Layout.Glyphs.size(), std::max<std::size_t>(1024, 64 * std::size_t(Count)));
    }
}

TEST_F(ShapingHostile, HugeCoverageCountsFailOrStayBounded)
{
    const auto Font = BuildFont(Latin);
    ASSERT_NE(Font, nullptr);
    // Single substitution whose coverage claims 65535 glyphs and holds one.
    EXPECT_NO_THROW(AttachGSUB(*Font, LayoutTable(1, Words(1, 6, 1, 1, 0xFFFF, gX))));
    EXPECT_EQ(GlyphIds(Shape(*Font, QStringLiteral("xy"))), (std::vector<quint16>{gY, gY}));
    // Many ranges of every glyph, all read through one coverage: the table
    // decodes far more than its bytes and is refused.
    QByteArray Ranges = Words(2, 30000);
    for (int r = 0; r < 30000; ++r)
        Ranges += Words(0, 0xFFFF, 0);
    EXPECT_THROW(AttachGSUB(*Font, LayoutTable(1, Words(1, 6, 1) + Ranges)), EHtFontException);
    // Many subtables sharing one coverage of every glyph.
    const QByteArray Shared = LayoutTable(1, Words(1, 6, 1, 2, 1, 0, 0xFFFF, 0), 30000);
    EXPECT_THROW(AttachGSUB(*Font, Shared), EHtFontException);
}

TEST_F(ShapingHostile, OutOfRangeEntriesChangeNothing)
{
    const auto Font = BuildFont(Latin);
    ASSERT_NE(Font, nullptr);
    // Format 2 with no substitutes for the covered glyph.
    AttachGSUB(*Font, LayoutTable(1, Words(2, 6, 0, 1, 1, gX)));
    EXPECT_EQ(GlyphIds(Shape(*Font, QStringLiteral("x"))), std::vector<quint16>{gX});
    // A chained rule whose records name a lookup beyond the list and a
    // position past the text.
    AttachGSUB(*Font, LayoutTable(6, Words(3, 0, 1, 20, 0, 2, 0, 7, 9, 0, 1, 1, gX)));
    EXPECT_EQ(GlyphIds(Shape(*Font, QStringLiteral("x"))), std::vector<quint16>{gX});
    // Mark-to-base: mark class 5 of a single class, and a base anchor of 0.
    Font->DeleteTable(OTFTag("GPOS"));
    Font->GPOSTable = Font->CreateTable<TOTFGPOSTable>();
    const QByteArray Mark = Words(1, 12, 18, 1, 24, 34,  // header
                                  1, 1, gAcute,          // mark coverage
                                  1, 2, gX, gY,          // base coverage
                                  1, 5, 6,               // mark array: class 5, anchor
                                  1, 100, 100,           // the anchor
                                  2, 0, 10,              // base array: x without anchor, y
                                  1, 0, 0);
    fonttest::LoadTable(*Font->GPOSTable, LayoutTable(4, Mark));
    for (const char* Text : {"x\u0301", "y\u0301"}) {
        const THtLayout Layout = Shape(*Font, QString::fromUtf8(Text));
        ASSERT_EQ(Layout.Glyphs.size(), 2u);
        EXPECT_FLOAT_EQ(Layout.Glyphs[1].XOffset, 0);
        EXPECT_FLOAT_EQ(Layout.Glyphs[1].YOffset, 0);
    }
}

TEST_F(ShapingHostile, UnknownFormatsRaiseTheirMessages)
{
    TOTFFont Font;
    TOTFGPOSTable* Table = Font.CreateTable<TOTFGPOSTable>();
    const auto MessageOf = [Table](const QByteArray& Bytes) {
        try {
            fonttest::LoadTable(*Table, Bytes);
        } catch (const EHtFontException& E) {
            return std::string(E.what());
        }
        return std::string();
    };
    EXPECT_EQ(MessageOf(LayoutTable(1, Words(3, 0, 0))), "Unknown single position adjustment format");
    EXPECT_EQ(MessageOf(LayoutTable(1, Words(1, 8, 0, 0, 7, 0))), "Incorrect coverate format 7");
}

TEST_F(ShapingHostile, KernTableLimits)
{
    TOTFFont Font;
    TOTFKerningTable* Kern = Font.CreateTable<TOTFKerningTable>();
    EXPECT_THROW(fonttest::LoadTable(*Kern, Words(0, 256)), EHtFontException);
    // The 32-bit-version layout reads as having no subtables.
    fonttest::LoadTable(*Kern, Words(1, 0, 0, 1));
    EXPECT_TRUE(Kern->Subtables.empty());
    // 255 subtables of length 0, each claiming a huge pair count over the
    // same bytes.
    QByteArray Overlapping = Words(0, 255, 0, 0, 1, 0xFFFF, 0, 0, 0);
    for (int p = 0; p < 2000; ++p)
        Overlapping += Words(1, 2, 0xFFB0);
    EXPECT_THROW(fonttest::LoadTable(*Kern, Overlapping), EHtFontException);
}

TEST_F(ShapingHostile, CutTablesLoadOrFail)
{
    const QByteArray Sfnt = fonttest::ReadFile(fonttest::DejaVuSans);
    const QByteArray Tables[] = {fonttest::TableBytes(Sfnt, OTFTag("GSUB")),
                                 fonttest::TableBytes(Sfnt, OTFTag("GPOS"))};
    const auto Font = LoadFontBytes(Sfnt);
    ASSERT_NE(Font, nullptr);
    for (const QByteArray& Bytes : Tables) {
        ASSERT_FALSE(Bytes.isEmpty());
        for (qsizetype Cut = 0; Cut < Bytes.size(); Cut += 997) {
            try {
                AttachGSUB(*Font, Bytes.left(Cut));
                const THtLayout Layout = Shape(*Font, QString::fromUtf8("office كتب x\u0301"));
                EXPECT_LE(Layout.Glyphs.size(), 1024u);
            } catch (const EHtFontException&) {
            }
        }
    }
}
