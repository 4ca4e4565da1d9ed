/*
 * Tests how TOTFFont reads, writes and manages sfnt fonts. SfntRoundTrip rewrites installed fonts
 * and has outside programs compare and check the results, so those programs must be present. The
 * SfntFile tests examine written bytes directly, load small fonts and a collection made for the
 * purpose, and exercise table ownership and the glyph subset in memory.
 */
#include "font_test_support.h"

#include "pressbench/fonts/otf_font.h"
#include "pressbench/fonts/otf_metric_tables.h"
#include "pressbench/fonts/otf_name_table.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace fonttest;

namespace {

// Answers the string of the first record with platform 3 and name ID 1, or an empty string when
// none matches. Strings runs parallel to Records and holds big-endian UTF-16, so bytes 00 46 give
// F. The font must have a name table, which callers check first.
QString FamilyOf(TOTFFont& Font)
{
    const TOTFNameTable& Name = *Font.NameTable;
    for (std::size_t i = 0; i < Name.Records.size(); ++i)
        if (Name.Records[i].platformID == 3 && Name.Records[i].nameID == 1) {
            const QByteArray& B = Name.Strings[i];
            QString Text;
            for (qsizetype k = 0; k + 1 < B.size(); k += 2)
                Text += QChar(ushort(quint8(B[k]) << 8 | quint8(B[k + 1])));
            return Text;
        }
    return {};
}

// The parameter is the path of the font to rewrite.
class SfntRoundTrip : public testing::TestWithParam<QString>
{};

}  // namespace

TEST_P(SfntRoundTrip, SameTablesAndValidFile)
{
    // The folder is deleted with Dir, so Dir has to outlive the tool runs that read Written.
    QTemporaryDir Dir;
    const QString Original = GetParam();
    const QString Written = Dir.filePath(QStringLiteral("written.ttf"));
    WriteFile(Written, RoundTrip(ReadFile(Original)));

    const TToolResult Compare = RunFixtures({QStringLiteral("compare"), Original, Written});
    ASSERT_TRUE(Compare.Started);
    EXPECT_EQ(Compare.ExitCode, 0) << Compare.Output.toStdString();
    const TToolResult Sanitize = RunTool(QStringLiteral("ots-sanitize"), {Written});
    ASSERT_TRUE(Sanitize.Started) << "ots-sanitize is missing (opentype-sanitizer)";
    EXPECT_EQ(Sanitize.ExitCode, 0) << Sanitize.Output.toStdString();
    const TToolResult Dump = RunTool(QStringLiteral("ftdump"), {Written});
    ASSERT_TRUE(Dump.Started) << "ftdump is missing (freetype2-demos)";
    EXPECT_EQ(Dump.ExitCode, 0) << Dump.Output.toStdString();
    // A zero exit code is not enough: output that mentions an error, in any letter case, fails
    // too.
    EXPECT_FALSE(Dump.Output.contains(QStringLiteral("error"), Qt::CaseInsensitive)) << Dump.Output.toStdString();
}

INSTANTIATE_TEST_SUITE_P(SfntFile, SfntRoundTrip, testing::Values(DejaVuSans, LiberationSans, NotoSansHebrew),
                         [](const testing::TestParamInfo<QString>& Info) {
                             // GoogleTest accepts only letters, digits and underscores in
                             // parameter names, so hyphens from the file name are removed.
                             return QFileInfo(Info.param).baseName().remove(u'-').toStdString();
                         });

TEST(SfntFile, WrittenLayout)
{
    const QByteArray Original = ReadFile(DejaVuSans);
    const QByteArray Sfnt = RoundTrip(Original);
    const std::vector<TOTFTableRec> Entries = DirectoryOf(Sfnt);
    ASSERT_FALSE(Entries.empty());

    // Directory in tag order, checksums 0, data 4-aligned, no trailing pad.
    quint32 End = 0;
    for (std::size_t i = 0; i < Entries.size(); ++i) {
        if (i > 0) {
            // The strict comparison also rules out two entries with the same tag.
            EXPECT_LT(Entries[i - 1].Tag, Entries[i].Tag);
        }
        EXPECT_EQ(Entries[i].CheckSum, 0u);
        EXPECT_EQ(Entries[i].Offset % 4, 0u);
        // Data does not follow directory order, so the end of the file is the largest table end,
        // not that of the last entry.
        End = std::max(End, Entries[i].Offset + Entries[i].Length);
        EXPECT_NE(Entries[i].Tag, OTFTag("FFTM"));
    }
    EXPECT_EQ(qsizetype(End), Sfnt.size());

    // Data in the fixed order, then the rest.
    const auto OffsetOf = [&](const char(&Tag)[5]) {
        for (const TOTFTableRec& E : Entries)
            if (E.Tag == OTFTag(Tag))
                return E.Offset;
        ADD_FAILURE() << "no table " << Tag;
        return 0u;
    };
    const quint32 Fixed[] = {OffsetOf("OS/2"), OffsetOf("cmap"), OffsetOf("head"), OffsetOf("hhea"),
                             OffsetOf("maxp"), OffsetOf("name"), OffsetOf("hmtx"), OffsetOf("glyf"),
                             OffsetOf("loca"), OffsetOf("post"), OffsetOf("GPOS"), OffsetOf("GSUB")};
    EXPECT_TRUE(std::is_sorted(std::begin(Fixed), std::end(Fixed)));
    // GDEF stands for the tables outside the fixed order.
    EXPECT_LT(OffsetOf("GSUB"), OffsetOf("GDEF"));

    TOTFFont Font;
    Font.LoadFromBytes(Original);
    EXPECT_NE(Font.TableByTag(OTFTag("hmtx")), nullptr);
    // FFTM stays in Directory, the list as read, but gets no table object. Without this check the
    // absence tests would also pass on a font that never had the table.
    EXPECT_TRUE(std::any_of(Font.Directory.begin(), Font.Directory.end(), [](const TOTFTableRec& E) {
        return E.Tag == OTFTag("FFTM");
    })) << "the fixture should carry an FFTM table";
    EXPECT_EQ(Font.TableByTag(OTFTag("FFTM")), nullptr);
}

TEST(SfntFile, SearchFields)
{
    struct TCase
    {
        quint16 Tables, SearchRange, EntrySelector, RangeShift;
    };
    // SearchRange is 16 times the largest power of two not above the count, EntrySelector is its
    // exponent, and RangeShift is what remains of 16 times the count. Nine tables give 8 * 16 =
    // 128, 3 and 144 - 128 = 16. Counts 16 and 17 test a power of two and the step past it.
    for (const TCase& C : {TCase{9, 128, 3, 16}, TCase{1, 16, 0, 0}, TCase{16, 256, 4, 0}, TCase{17, 256, 4, 16}}) {
        TOTFHeader H;
        SetSearchFields(H, C.Tables);
        EXPECT_EQ(H.SearchRange, C.SearchRange) << C.Tables;
        EXPECT_EQ(H.EntrySelector, C.EntrySelector) << C.Tables;
        EXPECT_EQ(H.RangeShift, C.RangeShift) << C.Tables;
    }
}

TEST(SfntFile, RequiredLocaOnlyForTrueType)
{
    // Both fonts hold the same three tables and no loca, so only the TrueType flag decides whether
    // loading throws.
    for (const bool TrueType : {true, false}) {
        TOTFFont Font;
        Font.CreateTable<TOTFFontHeaderTable>();
        Font.CreateTable<TOTFHHeaderTable>();
        Font.CreateTable<TOTFMaxProfileTable>();
        Font.SetTrueType(TrueType);
        const QByteArray Sfnt = SaveFont(Font);
        TOTFFont Read;
        if (!TrueType) {
            EXPECT_NO_THROW(Read.LoadFromBytes(Sfnt));
            EXPECT_FALSE(Read.IsTrueType());
            continue;
        }
        try {
            Read.LoadFromBytes(Sfnt);
            ADD_FAILURE() << "a TrueType font without loca loaded";
        } catch (const EHtFontException& E) {
            // The text is compared because another load error of the same type would otherwise
            // pass.
            EXPECT_EQ(E.Message(), QStringLiteral("Required table loca not found in font file"));
        }
    }
}

TEST(SfntFile, CollectionFaces)
{
    QTemporaryDir Dir;
    const QByteArray Collection = MakeFixture(Dir, QStringLiteral("ttc"));
    struct TCase
    {
        int FaceIndex;
        const char* Family;
    };
    // Index -1 picks the last face, here Face2. Valid indexes run from 0 to 2, so 3 below must
    // throw.
    for (const TCase& C : {TCase{-1, "Face2"}, TCase{1, "Face1"}, TCase{0, "Face0"}}) {
        TOTFFont Font;
        Font.LoadFromBytes(Collection, C.FaceIndex);
        ASSERT_NE(Font.NameTable, nullptr);
        EXPECT_EQ(FamilyOf(Font), QString::fromLatin1(C.Family)) << C.FaceIndex;
    }
    TOTFFont Font;
    EXPECT_THROW(Font.LoadFromBytes(Collection, 3), EHtFontException);
}

TEST(SfntFile, TableManagementAndSubset)
{
    TOTFFont Font;
    auto* Head = Font.CreateTable<TOTFFontHeaderTable>();
    Font.CreateTable<TOTFUnknownTable>(OTFTag("DSIG"));
    EXPECT_EQ(Font.TableCount(), 2);
    Font.DeleteTable(OTFTag("DSIG"));
    // Deleting a tag the font does not hold changes nothing and does not throw.
    Font.DeleteTable(OTFTag("none"));
    EXPECT_EQ(Font.TableCount(), 1);

    // Ownership moves to Extracted, which keeps Head pointing at a live table for the calls below.
    // A second extraction answers null, while RemoveTable throws for the same table.
    std::unique_ptr<TOTFTable> Extracted = Font.ExtractTable(Head);
    EXPECT_EQ(Extracted.get(), Head);
    EXPECT_EQ(Font.ExtractTable(Head), nullptr);
    try {
        Font.RemoveTable(Head);
        ADD_FAILURE() << "removed a table the font does not hold";
    } catch (const EHtFontException& E) {
        EXPECT_EQ(E.Message(), QStringLiteral("Table not found"));
    }

    // An empty GlyphSubset means no restriction: IncludeGlyph leaves it empty, and even glyph
    // 12345 counts as included.
    Font.IncludeGlyph(5);
    EXPECT_TRUE(Font.GlyphSubset.isEmpty());
    EXPECT_TRUE(Font.GlyphIncluded(12345));
    // The set is a bitmap with glyph G at bit G % 8 of byte G / 8. Glyph 9 sets bit 1 of byte 1,
    // giving 00 02; two bytes reach only glyph 15.
    Font.GlyphSubset = QByteArray(2, '\0');
    Font.IncludeGlyph(9);
    Font.IncludeGlyph(16);  // beyond the set: nothing
    EXPECT_TRUE(Font.GlyphIncluded(9));
    EXPECT_FALSE(Font.GlyphIncluded(8));
    EXPECT_FALSE(Font.GlyphIncluded(16));
    EXPECT_EQ(Font.GlyphSubset, QByteArray::fromHex("0002"));
}
