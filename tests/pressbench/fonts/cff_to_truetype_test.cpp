/*
 * Converts CFF and Type 1 programs into TrueType fonts and checks the resulting tables. A program
 * reaches CreateFromCFF as a TCFFFont filled by hand or parsed from bytes, while an OpenType file
 * with CFF outlines is converted inside LoadFromBytes. Real fonts are judged twice: ots-sanitize
 * must accept the written bytes, and simple glyphs must have the boxes that the fontTools script
 * reports. The fixture's temporary directory holds the script's output and is lent to the
 * sanitizer. Some tests instead rebuild the character map of an existing font, directly or through
 * the font service.
 */
#include "cff_test_support.h"
#include "font_test_support.h"
#include "ps_test_support.h"
#include "shaping_test_support.h"

#include "pressbench/canvas/canvas.h"
#include "pressbench/canvas/canvas_font.h"
#include "pressbench/canvas/cmap.h"
#include "pressbench/fonts/cmap_table.h"
#include "pressbench/fonts/glyf_table.h"
#include "pressbench/fonts/otf_font.h"
#include "pressbench/fonts/otf_metric_tables.h"
#include "pressbench/fonts/otf_name_table.h"
#include "pressbench/fonts/otf_os2_table.h"

#include <QBuffer>
#include <QTemporaryDir>

#include <limits>
#include <set>

#include <gtest/gtest.h>

using namespace cfftest;

namespace {

class CffToTrueType : public testing::Test
{
protected:
    void SetUp() override { shapingtest::StartFontUnit(); }
    QTemporaryDir Dir;
};

QByteArray SavedWOFFOf(TOTFFont& Font)
{
    // The buffer writes straight into Bytes, so the font is saved in memory. It has to be open
    // before SaveToWOFF writes to it.
    QByteArray Bytes;
    QBuffer Buffer(&Bytes);
    Buffer.open(QIODevice::WriteOnly);
    Font.SaveToWOFF(Buffer);
    return Bytes;
}

// Compares each simple glyph's box with the reference line ("-" for an
// empty glyph); answers the mismatches as text.
QStringList BoundsMismatches(const TOTFGlyph& G, const QString& Reference, const QString& Label)
{
    // For a composite an empty list means not compared, rather than equal.
    if (G.IsComposite())
        return {};
    if (Reference == u"-")
        return G.numberOfContours == 0 ? QStringList() : QStringList{Label + QStringLiteral(": not empty")};
    // A box line reads xMin yMin xMax yMax, and a field that is missing or not a number counts as
    // 0. TrueType outlines approximate the cubic curves with quadratic ones, so a side may be off
    // by 2 units: 700 against 702 passes, 703 does not.
    const QStringList V = Reference.split(u' ');
    const int Ours[4] = {G.xMin, G.yMin, G.xMax, G.yMax};
    for (int k = 0; k < 4; ++k)
        if (std::abs(Ours[k] - V.value(k).toInt()) > 2)
            return {Label + QStringLiteral(": %1 %2 %3 %4 against ").arg(G.xMin).arg(G.yMin).arg(G.xMax).arg(G.yMax)
                    + Reference};
    return {};
}

// The font converted from the program, checked by the sanitizer.
std::unique_ptr<TOTFFont> Converted(TCFFFont& CFF, const QTemporaryDir& Dir)
{
    // EXPECT is used because ASSERT cannot stand in a function that returns a value. The font is
    // returned even when the sanitizer complains, so the caller's own checks still run.
    auto Font = std::make_unique<TOTFFont>();
    Font->CreateFromCFF(CFF);
    EXPECT_EQ(SanitizerComplaint(Dir, SavedWOFFOf(*Font)), QString());
    return Font;
}

std::set<quint32> DuplicateTags(const QByteArray& Sfnt)
{
    // insert reports false when the tag is already present, so a tag listed three times still
    // appears once in the result.
    std::set<quint32> Seen;
    std::set<quint32> Twice;
    for (const TOTFTableRec& Rec : fonttest::DirectoryOf(Sfnt))
        if (!Seen.insert(Rec.Tag).second)
            Twice.insert(Rec.Tag);
    return Twice;
}

}  // namespace

TEST_F(CffToTrueType, UnitsPerEmFromFontMatrix)
{
    // The em is the reciprocal of the horizontal scale: 1 / 0.0005 gives 2000. A scale of 0 has no
    // reciprocal and falls back to 1000.
    const std::pair<float, int> Cases[] = {{0.001f, 1000}, {0.0005f, 2000}, {0, 1000}, {1.0f / 2048, 2048}};
    for (const auto& [Scale, Upm] : Cases) {
        TCFFFont CFF;
        CFF.CharStrings = {Space};
        CFF.FontMatrix[0] = Scale;
        TOTFFont Font;
        Font.CreateFromCFF(CFF);
        EXPECT_EQ(Font.HeadTable->unitsPerEm, Upm) << Scale;
        EXPECT_TRUE(Font.IsTrueType());
    }
}

TEST_F(CffToTrueType, FontMatrixOutOfRangeIsRefused)
{
    // 0E1000 reads as 0 times infinity.
    TCFFParts Parts;
    // Operator 1207 (12 7) is FontMatrix and takes six operands: the real number and five zeros.
    Parts.TopDictExtra = QByteArray("\x1e\x0b\x10\x00\xff", 5) + DictInt(0) + DictInt(0) + DictInt(0) + DictInt(0)
                         + DictInt(0) + DictOp(1207);
    Parts.CharStrings = {Space};
    TCFFFont Parsed = ParseCFF(BuildCFF(Parts));
    TCFFFont Infinite;
    Infinite.CharStrings = {Space};
    Infinite.FontName = QStringLiteral("Test");
    Infinite.FontMatrix[0] = std::numeric_limits<float>::infinity();
    // Parsing happens before the try block, so the matrix must get through reading and be refused
    // by the conversion. The parsed value is NaN, which compares false with both ends of a range,
    // so it needs a different check from infinity. Both fonts are named Test because the message
    // carries the name.
    for (TCFFFont* CFF : {&Parsed, &Infinite}) {
        TOTFFont Font;
        try {
            Font.CreateFromCFF(*CFF);
            ADD_FAILURE() << "a font matrix of " << CFF->FontMatrix[0] << " was taken";
        } catch (const EHtFontException& E) {
            EXPECT_EQ(E.Message(), QStringLiteral("Font Test is damaged: font matrix out of range"));
        }
    }
}

TEST_F(CffToTrueType, DefaultStrings)
{
    TCFFFont CFF;
    CFF.CharStrings = {Space};
    CFF.FontName = QStringLiteral("Test");
    TOTFFont Font;
    Font.CreateFromCFF(CFF);
    const TOTFNameTable& Name = *Font.NameTable;
    ASSERT_EQ(Name.Records.size(), 14u);
    // Answers the first string with this platform and name id. A missing record gives an empty
    // array, which fails the comparison instead of reading out of range.
    const auto StringOf = [&](quint16 Platform, quint16 Id) {
        for (std::size_t i = 0; i < Name.Records.size(); ++i)
            if (Name.Records[i].platformID == Platform && Name.Records[i].nameID == Id)
                return Name.Strings[i];
        return QByteArray();
    };
    EXPECT_EQ(StringOf(1, 0), QByteArray("Copyright(c)"));
    EXPECT_EQ(StringOf(1, 2), QByteArray("Regular"));
    EXPECT_EQ(StringOf(1, 3), QByteArray("ZIZE Rizero Redavuv"));
    EXPECT_EQ(StringOf(1, 5), QByteArray("4.6"));
    EXPECT_EQ(StringOf(1, 6), QByteArray("Test"));
    // Strings for platform 3 are stored as big-endian UTF-16, those for platform 1 as single
    // bytes.
    EXPECT_EQ(StringOf(3, 5), NameUTF16BE(QStringLiteral("4.6")));
    EXPECT_EQ(CFF.Copyright, QStringLiteral("Copyright(c)"));
}

TEST_F(CffToTrueType, SupplementaryMapGetsFormat4And12)
{
    TCFFFont CFF;
    CFF.CharStrings = {Space, Space, Space};
    THtCMap Map;
    // The first code of a record gets the given glyph and later codes count up from it, so 0x42 is
    // glyph 2. 0x1F600 does not fit the 16-bit codes of format 4, hence the second subtable.
    Map.AddRec(0x41, 0x42, 1);
    Map.AddRec(0x1F600, 0x1F600, 2);
    Map.AddRec(0x66, 0x66, 2, QStringLiteral("ff"));
    CFF.ToUnicode = &Map;
    TOTFFont Font;
    Font.CreateFromCFF(CFF);
    ASSERT_EQ(Font.CMapTable->Count(), 2);
    EXPECT_EQ(Font.CMapTable->GetSubtable(0)->Format, 4);
    EXPECT_EQ(Font.CMapTable->GetSubtable(1)->Format, 12);
    EXPECT_EQ(Font.CMapTable->CharToGlyph(0x1F600), 2u);
    EXPECT_EQ(Font.CMapTable->CharToGlyph(0x42), 2u);
    EXPECT_EQ(Font.CMapTable->CharToGlyph(0x66), 0u);  // ligature records are skipped
    // Bytes 2 and 3 of the table hold the record count. It is 4 for two subtables because each is
    // listed under a Unicode and a Windows platform.
    const QByteArray CMap = fonttest::TableBytes(fonttest::SaveFont(Font), OTFTag("cmap"));
    ASSERT_GE(CMap.size(), 4);
    EXPECT_EQ(TOTFReader(CMap, 2).U16(), 4);
}

TEST_F(CffToTrueType, RebuildCMapWithManyRecords)
{
    TOTFFont Font;
    Font.LoadFromBytes(fonttest::ReadFile(fonttest::DejaVuSans));
    THtCMap Map;
    // Taking every second code keeps the records from merging into longer segments. In format 4,
    // 9000 segments would need 16 + 8 * 9000 = 72016 bytes, more than its 16-bit length field can
    // state, so format 12 is the one that fits.
    for (quint32 i = 0; i < 9000; ++i)
        Map.AddRec(0x100 + 2 * i, 0x100 + 2 * i, i % 100 + 1);
    THtBaseFont Base;
    Base.FontName = QStringLiteral("Rebuilt");
    Base.Ascent = 800;
    Base.Descent = -200;
    Font.RebuildCMap(Base, &Map);
    ASSERT_EQ(Font.CMapTable->Count(), 1);
    EXPECT_EQ(Font.CMapTable->GetSubtable(0)->Format, 12);
    EXPECT_EQ(Font.CMapTable->CharToGlyph(0x102), 2u);
    // The base font's metrics are in thousandths of an em and are scaled to this font's 2048
    // units: 800 becomes 1638. The Windows descent is stored as a positive number, so -200 becomes
    // 409.
    EXPECT_EQ(Font.HHeaTable->ascender, 800 * 2048 / 1000);
    EXPECT_EQ(Font.OS2Table->usWinDescent, 200 * 2048 / 1000);
    EXPECT_EQ(SanitizerComplaint(Dir, SavedWOFFOf(Font)), QString());
}

TEST_F(CffToTrueType, RebuildCMapDropsSignatureAndCFF)
{
    TOTFFont Font;
    Font.SetTrueType(false);
    Font.CreateTable<TOTFUnknownTable>(OTFTag("DSIG"));
    // The CFF table is reachable both through the table list and through this pointer. Removing it
    // has to clear both, or the pointer would dangle.
    Font.CFFTable = Font.CreateTable<TOTFUnknownTable>(OTFTag("CFF "));
    Font.OS2Table = Font.CreateTable<TOTFOS2Table>();
    Font.OS2Table->version = 2;
    THtBaseFont Base;
    Base.Ascent = 750;
    Base.Descent = -250;
    // A null map is allowed: the outline type, the OS/2 values and the names are still brought up
    // to date.
    Font.RebuildCMap(Base, nullptr);
    EXPECT_TRUE(Font.IsTrueType());
    EXPECT_EQ(Font.TableByTag(OTFTag("DSIG")), nullptr);
    EXPECT_EQ(Font.TableByTag(OTFTag("CFF ")), nullptr);
    EXPECT_EQ(Font.CFFTable, nullptr);
    const TOTFOS2Table& OS2 = *Font.OS2Table;
    EXPECT_EQ(OS2.version, 4);
    EXPECT_EQ(OS2.sCapHeight, OS2.usWinAscent + OS2.usWinDescent);
    EXPECT_EQ(std::vector<int>(OS2.panose, OS2.panose + 4), (std::vector<int>{2, 0, 10, 3}));
    // The font had no name table, so the rebuild created one, with as many records as a font made
    // from CFF gets.
    ASSERT_NE(Font.NameTable, nullptr);
    EXPECT_EQ(Font.NameTable->Records.size(), 14u);
}

TEST_F(CffToTrueType, OpenTypeFileConvertsOnReading)
{
    const QByteArray File = fonttest::ReadFile(NimbusSansOTF);
    TOTFFont Font;
    Font.LoadFromBytes(File);
    EXPECT_TRUE(Font.IsTrueType());
    EXPECT_EQ(Font.TableByTag(OTFTag("CFF ")), nullptr);
    ASSERT_NE(Font.GlyfTable, nullptr);
    const QByteArray Written = fonttest::SaveFont(Font);
    // The converted tables must replace what the file had; a table added beside its old namesake
    // would show up here.
    EXPECT_TRUE(DuplicateTags(Written).empty());
    EXPECT_EQ(SanitizerComplaint(Dir, Written), QString());
    EXPECT_EQ(SanitizerComplaint(Dir, SavedWOFFOf(Font)), QString());
    // The file's own character map stays.
    EXPECT_GT(Font.CMapTable->CharToGlyph('A'), 0u);

    const QString Path = Dir.filePath(QStringLiteral("bounds.txt"));
    // The returned text is not needed, because a failed run is already reported as a test failure.
    // The script writes one line per glyph in glyph order, so the line index is the glyph index.
    RunReference({QStringLiteral("bounds-otf"), NimbusSansOTF, Path});
    const QStringList Reference = QString::fromUtf8(fonttest::ReadFile(Path)).trimmed().split(u'\n');
    ASSERT_EQ(std::size_t(Reference.size()), Font.GlyfTable->Glyphs.size());
    QStringList Mismatches;
    for (int i = 0; i < Reference.size(); ++i)
        Mismatches += BoundsMismatches(Font.GlyfTable->Glyphs[std::size_t(i)], Reference[i], QString::number(i));
    EXPECT_TRUE(Mismatches.isEmpty()) << Mismatches.mid(0, 10).join(u'\n').toStdString();
}

TEST_F(CffToTrueType, StrayGlyfTableWithoutIndexStillRoundTrips)
{
    // The file's PCLT entry renamed: a CFF font that also lists a glyf
    // table but no loca.
    QByteArray File = fonttest::ReadFile(NimbusSansOTF);
    // The table directory comes before the table data, so the first match is the directory entry.
    // The new tag has the same length, which leaves the offsets in the file valid.
    const qsizetype Entry = File.indexOf("PCLT");
    ASSERT_GT(Entry, 0);
    File.replace(Entry, 4, "glyf");
    TOTFFont Font;
    Font.LoadFromBytes(File);
    // The file has no loca table, so this one must come from the conversion.
    ASSERT_NE(Font.LocaTable, nullptr);
    const QByteArray Written = fonttest::SaveFont(Font);
    TOTFFont Again;
    Again.LoadFromBytes(Written);
    ASSERT_NE(Again.GlyfTable, nullptr);
    EXPECT_EQ(Again.GlyfTable->Count(), Font.GlyfTable->Count());
    EXPECT_EQ(SanitizerComplaint(Dir, Written), QString());
}

TEST_F(CffToTrueType, Type1ProgramBecomesTrueType)
{
    TCFFFont CFF;
    CFF.LoadType1Bytes(pstest::PFBProgram(pstest::NimbusSansPFB));
    const auto Font = Converted(CFF, Dir);
    const QString Path = Dir.filePath(QStringLiteral("t1.txt"));
    RunReference({QStringLiteral("bounds-t1"), pstest::NimbusSansPFB, Path});
    // Type 1 glyphs are matched by name, not by position. A line "A 10 0 650 720" is stored under
    // A with "10 0 650 720" as its box.
    QHash<QString, QString> Reference;
    for (const QString& Line : QString::fromUtf8(fonttest::ReadFile(Path)).trimmed().split(u'\n'))
        Reference.insert(Line.section(u' ', 0, 0), Line.section(u' ', 1));
    QStringList Mismatches;
    ASSERT_EQ(Font->GlyfTable->Glyphs.size(), CFF.Glyphs.size());
    // Glyph i of the new font comes from glyph i of the program. The default "?" keeps a name
    // missing from the reference from being taken for "-", an empty glyph.
    for (std::size_t i = 0; i < CFF.Glyphs.size(); ++i)
        Mismatches += BoundsMismatches(Font->GlyfTable->Glyphs[i],
                                       Reference.value(CFF.Glyphs[i].Name, QStringLiteral("?")), CFF.Glyphs[i].Name);
    EXPECT_TRUE(Mismatches.isEmpty()) << Mismatches.mid(0, 10).join(u'\n').toStdString();
    const int A = CFF.GlyphIndexByName(QStringLiteral("A"));
    // This rules out .notdef at index 0 as well as a negative index, before A is used as a
    // subscript.
    ASSERT_GT(A, 0);
    EXPECT_GT(Font->HMtxTable->HMetrics[std::size_t(A)].advanceWidth, 600);
}

TEST_F(CffToTrueType, BareCFFBecomesTrueType)
{
    struct TCase
    {
        QString Name;
        QByteArray Sfnt;
    };
    // The script creates this CID-keyed font, so it must run before the array below reads the
    // file.
    const QString CIDPath = Dir.filePath(QStringLiteral("cid.otf"));
    RunReference({QStringLiteral("cid-subset"), CIDPath});
    const TCase Cases[] = {{NimbusSansOTF, fonttest::ReadFile(NimbusSansOTF)}, {CIDPath, fonttest::ReadFile(CIDPath)}};
    for (const TCase& C : Cases) {
        TCFFFont CFF;
        // The conversion gets the bare table and none of the tables around it, while the reference
        // script reads the whole file. Name is therefore both the path for the script and the
        // label in failures.
        CFF.LoadFromBytes(CFFTableOf(C.Sfnt));
        const auto Font = Converted(CFF, Dir);
        const QString Path = Dir.filePath(QStringLiteral("bare.txt"));
        RunReference({QStringLiteral("bounds-otf"), C.Name, Path});
        const QStringList Reference = QString::fromUtf8(fonttest::ReadFile(Path)).trimmed().split(u'\n');
        ASSERT_EQ(std::size_t(Reference.size()), Font->GlyfTable->Glyphs.size()) << C.Name.toStdString();
        QStringList Mismatches;
        for (int i = 0; i < Reference.size(); ++i)
            Mismatches += BoundsMismatches(Font->GlyfTable->Glyphs[std::size_t(i)], Reference[i], QString::number(i));
        EXPECT_TRUE(Mismatches.isEmpty()) << C.Name.toStdString() << Mismatches.mid(0, 10).join(u'\n').toStdString();
    }
}

TEST_F(CffToTrueType, FontServiceReplacesTheMap)
{
    const std::shared_ptr<IHtFontService> Service = THtCanvas::FontService();
    ASSERT_NE(Service, nullptr);
    THtCMap Map;
    // Sixteen codes get glyphs 36 to 51, so 0xE001 is glyph 37.
    Map.AddRec(0xE000, 0xE00F, 36);
    const QByteArray WOFF = Service->ReplaceCMapToWOFF(fonttest::ReadFile(fonttest::DejaVuSans), Map);
    EXPECT_EQ(SanitizerComplaint(Dir, WOFF), QString());
    TOTFFont Font;
    // QBuffer needs a byte array it could modify, and WOFF is const, so it works on a copy.
    QByteArray Data(WOFF);
    QBuffer Buffer(&Data);
    Buffer.open(QIODevice::ReadOnly);
    Font.LoadFromWOFF(Buffer);
    EXPECT_EQ(Font.CMapTable->CharToGlyph(0xE001), 37u);
    // The new map replaces the old one rather than adding to it, so A has lost its glyph.
    EXPECT_EQ(Font.CMapTable->CharToGlyph('A'), 0u);
    EXPECT_GT(Font.HHeaTable->ascender, 1500);
}
