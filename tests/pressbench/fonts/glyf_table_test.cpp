/*
 * Covers how glyph outlines are written, read back, pruned and built from vector paths. Some tests
 * save a hand-made font of only glyf and loca, where writing glyf also fills loca, so the write
 * must come before the offsets are inspected. Others put a path's outline into glyph 1 of a
 * fixture font and have fontTools decode the result while ots-sanitize checks the whole file.
 */
#include "font_test_support.h"

#include "pressbench/canvas/custom_path.h"
#include "pressbench/fonts/glyf_table.h"
#include "pressbench/fonts/otf_font.h"
#include "pressbench/fonts/otf_metric_tables.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace fonttest;

namespace {

// The data is filler, not a decodable outline; what counts is the size, which is a 10-byte header
// plus DataBytes before padding.
TOTFGlyph SimpleGlyph(int DataBytes)
{
    TOTFGlyph G;
    G.numberOfContours = 1;
    G.xMax = G.yMax = 10;
    G.Data = QByteArray(DataBytes, '\x01');
    return G;
}

// A font with a glyf and a loca table (no head) holding the glyphs.
struct TGlyfFont
{
    explicit TGlyfFont(std::vector<TOTFGlyph> Glyphs)
    {
        Font.GlyfTable = Font.CreateTable<TOTFGlyphTable>();
        Font.LocaTable = Font.CreateTable<TOTFLocaTable>();
        Font.GlyfTable->Glyphs = std::move(Glyphs);
    }
    QByteArray Write() { return SaveTable(*Font.GlyfTable); }

    TOTFFont Font;
};

// "x,y,on" lines of fontTools' reading of glyph Gid, then "ends ...".
QStringList DecodedByFontTools(const QByteArray& Sfnt, int Gid)
{
    QTemporaryDir Dir;
    const QString Path = Dir.filePath(QStringLiteral("glyph.ttf"));
    WriteFile(Path, Sfnt);
    const TToolResult Result = RunFixtures({QStringLiteral("glyph"), Path, QString::number(Gid)});
    // EXPECT rather than ASSERT, because gtest's fatal assertions need a function that returns
    // void.
    EXPECT_EQ(Result.ExitCode, 0) << Result.Output.toStdString();
    const TToolResult Sanitize = RunTool(QStringLiteral("ots-sanitize"), {Path});
    EXPECT_EQ(Sanitize.ExitCode, 0) << Sanitize.Output.toStdString();
    return Result.Output.trimmed().split(u'\n');
}

// The fixture font with glyph 1 replaced by the path's outline.
QByteArray FontWithPathGlyph(const THtCustomPath& Path)
{
    QTemporaryDir Dir;
    TOTFFont Font;
    Font.LoadFromBytes(MakeFixture(Dir, QStringLiteral("simple")));
    EXPECT_NE(Font.GlyfTable, nullptr);
    GlyphFromPath(Font.GlyfTable->Glyphs[1], Path);
    return SaveFont(Font);
}

}  // namespace

// Glyph 0 takes 10 + 3 = 13 bytes, padded to 16; the empty glyph takes none; glyph 2 takes 18,
// padded to 20, and so ends at 36.
TEST(GlyfTable, LocaOffsetsAndPadding)
{
    TOTFGlyph Empty;
    Empty.Empty = true;
    TGlyfFont F({SimpleGlyph(3), Empty, SimpleGlyph(8), SimpleGlyph(1)});
    // One bit per glyph, lowest first: 0x07 keeps glyphs 0 to 2, so glyph 3 adds no bytes and its
    // two offsets are equal.
    F.Font.GlyphSubset = QByteArray(1, '\x07');  // glyph 3 left out
    const QByteArray Glyf = F.Write();
    const TOTFLocaTable& Loca = *F.Font.LocaTable;
    ASSERT_TRUE(Loca.IsShort);
    ASSERT_EQ(Loca.EntryCount(), 5u);
    const quint32 Expected[] = {0, 16, 16, 36, 36};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(Loca.GlyphOffset(i), Expected[i]) << i;
        // The short form stores half of each offset, so it can only hold even ones; the padding
        // guarantees that.
        EXPECT_EQ(Loca.ShortOffsets[i] * 2u, Expected[i]) << i;
    }
    EXPECT_EQ(Glyf.size(), 36);
}

TEST(GlyfTable, ShortLocaLimitWithoutHead)
{
    struct TCase
    {
        int Bytes;
        bool Short;
    };
    // Two glyphs counting 10 header bytes each.
    for (const TCase& C : {TCase{64999, true}, TCase{65000, false}}) {
        // The sizes add up to C.Bytes: 64889 + 110 = 64999 in the first case. Padded to four
        // bytes, both cases would come to 65004, so their different answers show that the limit
        // applies to the unpadded sum.
        TGlyfFont F({SimpleGlyph(C.Bytes - 20 - 100), SimpleGlyph(100)});
        EXPECT_EQ(F.Font.GlyfTable->ShortLocaFits(), C.Short) << C.Bytes;
        F.Write();
        EXPECT_EQ(F.Font.LocaTable->IsShort, C.Short) << C.Bytes;
    }
}

TEST(GlyfTable, ReadsEqualLocaEntriesAsEmpty)
{
    TOTFFont Font;
    Font.LoadFromBytes(ReadFile(DejaVuSans));
    ASSERT_NE(Font.GlyfTable, nullptr);
    ASSERT_EQ(Font.GlyfTable->Count(), Font.MaxPTable->numGlyphs);
    // Glyph ids 3 and 36 depend on the glyph order of this font file.
    const TOTFGlyph& Space = Font.GlyfTable->Glyphs[3];  // "space"
    EXPECT_TRUE(Space.Empty);
    EXPECT_FALSE(Font.GlyfTable->Glyphs[36].Empty);  // "A"
}

TEST(GlyfTable, PrepareKeepsNestedComponents)
{
    // 2 -> 4 -> 1; 5 -> 2 (a lower-id composite); 6 <-> 7 refer to each other.
    std::vector<TOTFGlyph> Glyphs(9, SimpleGlyph(4));
    // The filler is cleared first, or it would stand before the component records. The last
    // argument is true just for the final component, which ends the list.
    const auto Compose = [&](std::size_t Glyph, std::initializer_list<quint16> Components) {
        Glyphs[Glyph].Data.clear();
        std::size_t k = 0;
        for (quint16 C : Components)
            AddCompositeComponent(Glyphs[Glyph], C, 0, 0, ++k == Components.size());
    };
    Compose(2, {4});
    Compose(4, {1});
    Compose(5, {2, 0});
    Compose(6, {7});
    Compose(7, {6, 8});
    Glyphs[5].Used = true;
    Glyphs[6].Used = true;
    TGlyfFont F(std::move(Glyphs));
    EXPECT_EQ(CompositeGlyphComponents(F.Font.GlyfTable->Glyphs[5]), (std::vector<quint16>{2, 0}));
    F.Font.PrepareTables();
    // Glyph 5 brings in 2 and 0, 2 brings in 4, and 4 brings in 1. A single ascending pass would
    // miss this, since 2 comes before 5. Glyphs 6 and 7 must not loop forever, and 7 also keeps 8.
    // Nothing refers to 3.
    const bool Kept[] = {true, true, true, false, true, true, true, true, true};
    for (std::size_t i = 0; i < 9; ++i)
        EXPECT_EQ(!F.Font.GlyfTable->Glyphs[i].Empty, Kept[i]) << i;
    // A dropped glyph loses its bounds as well: xMax was 10.
    EXPECT_EQ(F.Font.GlyfTable->Glyphs[3].xMax, 0);
}

TEST(GlyfTable, SquareFromPath)
{
    THtCustomPath Path;
    Path.MoveTo(0, 0);
    Path.LineTo(0, 100);
    Path.LineTo(100, 100);
    Path.LineTo(100, 0);
    Path.CloseFigure();
    TOTFGlyph G;
    GlyphFromPath(G, Path);
    EXPECT_EQ(G.numberOfContours, 1);
    EXPECT_EQ(G.EndPoints, std::vector<quint16>{3});
    EXPECT_EQ(G.xMax, 100);
    EXPECT_EQ(G.yMax, 100);
    // End point, no instructions, four distinct flags (the sides alternate
    // between x and y), then the x bytes and the y bytes.
    EXPECT_EQ(G.Data.toHex(), QByteArray("00030000") + "31353315" + "64" + "6464");
    const QStringList Points = DecodedByFontTools(FontWithPathGlyph(Path), 1);
    EXPECT_EQ(Points, (QStringList{"0,0,1", "0,100,1", "100,100,1", "100,0,1", "ends 3"}));
}

TEST(GlyfTable, CubicBecomesTwoQuadratics)
{
    THtCustomPath Path;
    Path.MoveTo(0, 0);
    // Two control points and the end point; the curve starts at the MoveTo point.
    const TPointF Curve[] = {{0, 100}, {100, 100}, {100, 0}};
    Path.AddBeziers(Curve);
    const QStringList Points = DecodedByFontTools(FontWithPathGlyph(Path), 1);
    // The cubic is split at its middle, (50,75). The left half has control points (0,50) and
    // (25,75), which give one quadratic control at x = (3*0 + 3*25 - 0 - 50) / 4 = 6.25, rounded
    // to 6; the right half mirrors it at 93.75, rounded to 94.
    EXPECT_EQ(Points, (QStringList{"0,0,1", "6,75,0", "50,75,1", "94,75,0", "100,0,1", "ends 4"}));
}

TEST(GlyfTable, RunsOfEqualFlagsAreCompressed)
{
    // A staircase: the three points after the first share one flag.
    THtCustomPath Path;
    Path.MoveTo(0, 0);
    for (int i = 1; i < 4; ++i)
        Path.LineTo(float(10 * i), float(20 * i));
    TOTFGlyph G;
    GlyphFromPath(G, Path);
    // 3f is flag 37 (on curve, positive x and y bytes) with the repeat bit 08, and 02 means two
    // more points use it.
    EXPECT_EQ(G.Data.toHex(), QByteArray("00030000") + "31" + "3f02" + "0a0a0a" + "141414");
}

TEST(GlyfTable, LongRunsOfEqualFlagsAreSplit)
{
    THtCustomPath Path;
    Path.MoveTo(0, 0);
    // Every step is a small positive one in x and y, so 299 points share one flag. A repeat count
    // is a single byte, so one flag covers at most 256 points and the run needs a second one.
    for (int i = 1; i < 300; ++i)
        Path.LineTo(float(10 * i), float(i % 2 ? 10 * i : 10 * i + 1));
    TOTFGlyph G;
    GlyphFromPath(G, Path);
    ASSERT_EQ(G.Points.size(), 300u);
    const QStringList Points = DecodedByFontTools(FontWithPathGlyph(Path), 1);
    ASSERT_EQ(Points.size(), 301);
    EXPECT_EQ(Points[299], QStringLiteral("2990,2990,1"));
    EXPECT_EQ(Points[300], QStringLiteral("ends 299"));
}

// A path without points still becomes a real glyph with one contour, not one marked Empty.
TEST(GlyfTable, EmptyPathGivesOnePoint)
{
    TOTFGlyph G;
    GlyphFromPath(G, THtCustomPath());
    EXPECT_EQ(G.numberOfContours, 1);
    EXPECT_EQ(G.Points.size(), 1u);
    EXPECT_FALSE(G.Empty);
}
