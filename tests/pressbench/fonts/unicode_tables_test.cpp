/*
 * Compares the script and joining lookups with hand-picked code points, then with the Unicode data
 * files installed on the system, which ForEachRecord turns into ranges and fields. The fixture
 * starts the font unit first, so the lookups answer from loaded tables. Those tables are shared by
 * the whole process: the last test swaps in a few hand-made records and has to load the regular
 * ones again before it returns.
 */
#include "shaping_test_support.h"

#include "pressbench/fonts/unicode_tables.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>

using namespace shapingtest;

namespace {

// The Unicode data files of the system (package unicode-data). They may be
// of an older version than the one the tables were generated from: every
// code point they list must agree, newer assignments cannot be checked.
const QString ScriptsFile = QStringLiteral("/usr/share/unicode/Scripts.txt");
const QString ArabicShapingFile = QStringLiteral("/usr/share/unicode/ArabicShaping.txt");

// Calls Visit(first, last, fields) for each data line of a UCD file.
void ForEachRecord(const QString& Path, const std::function<void(uint, uint, const QStringList&)>& Visit)
{
    QFile File(Path);
    // A fatal assertion leaves just this helper, so the calling test runs on with nothing visited;
    // its check on the number of code points compared then fails as well.
    ASSERT_TRUE(File.open(QIODevice::ReadOnly | QIODevice::Text)) << "missing " << Path.toStdString();
    while (!File.atEnd()) {
        const QString Line = QString::fromUtf8(File.readLine()).section(u'#', 0, 0).trimmed();
        if (Line.isEmpty())
            continue;
        QStringList Fields = Line.split(u';');
        for (QString& Field : Fields)
            Field = Field.trimmed();
        // A record for one code point has no "..", so the split gives a single part that serves as
        // both ends: 0640 is visited as 0x640..0x640.
        const QStringList Range = Fields[0].split(QStringLiteral(".."));
        Visit(Range.first().toUInt(nullptr, 16), Range.last().toUInt(nullptr, 16), Fields);
    }
}

bool IsArabicMark(uint Code)
{
    const uint Marks[][2] = {{0x0610, 0x061A}, {0x064B, 0x065F}, {0x0670, 0x0670}, {0x06D6, 0x06DC},
                             {0x06DF, 0x06E4}, {0x06E7, 0x06E8}, {0x06EA, 0x06ED}};
    for (const auto& Range : Marks)
        if (Code >= Range[0] && Code <= Range[1])
            return true;
    return false;
}

class UnicodeTables : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { StartFontUnit(); }
};

}  // namespace

TEST_F(UnicodeTables, ScriptClassesAndTags)
{
    // Codes past 0xFFFF must not be cut to 16 bits: 0x10041 would turn into 0x41 and answer Latin.
    // Hiragana and Katakana keep separate classes, 32 and 33, under the one tag kana.
    const struct
    {
        quint32 Code;
        int Class;
        const char* Tag;
    } Cases[] = {{0x41, 1, "latn"},    {0x30, 0, "DFLT"},    {0x300, 0, "DFLT"},  {0x660, 6, "arab"},
                 {0x3042, 32, "kana"}, {0x30A2, 33, "kana"}, {0x5D0, 5, "hebr"},  {0x840, 69, "mand"},
                 {0x1F600, 0, "DFLT"}, {0x10041, 0, "DFLT"}, {0xFFFF, 0, "DFLT"}, {0x4E00, 35, "hani"}};
    for (const auto& Case : Cases) {
        EXPECT_EQ(ScriptClassOf(Case.Code), Case.Class) << std::hex << Case.Code;
        EXPECT_EQ(ScriptTagOf(ScriptClassOf(Case.Code)), PackScriptTag(Case.Tag)) << std::hex << Case.Code;
    }
    // The packing is that of the four tag bytes of a font read little-endian.
    EXPECT_EQ(ScriptTags[1], quint32('l' | 'a' << 8 | 't' << 16 | 'n' << 24));
    EXPECT_TRUE(ScriptIsRightToLeft(6));
    EXPECT_FALSE(ScriptIsRightToLeft(1));
}

TEST_F(UnicodeTables, JoiningTypes)
{
    EXPECT_EQ(JoiningTypeOf(0x064B), 'M');
    EXPECT_EQ(JoiningTypeOf(0x0628), 'D');
    EXPECT_EQ(JoiningTypeOf(0x0627), 'R');
    EXPECT_EQ(JoiningTypeOf(0x200D), 'C');
    EXPECT_EQ(JoiningTypeOf(0x0041), 0);
    EXPECT_EQ(JoiningTypeOf(0xFFFF), 0);
    EXPECT_EQ(JoiningTypeOf(0x10AC0), 0);
}

TEST_F(UnicodeTables, AgreeWithScriptsData)
{
    QHash<QString, int> Rows;
    for (int Row = 1; Row < ScriptRowCount; ++Row)
        Rows.insert(QString::fromLatin1(ScriptTable[Row].Name).replace(u' ', u'_'), Row);
    int Checked = 0;
    QSet<int> RowsSeen;
    ForEachRecord(ScriptsFile, [&](uint First, uint Last, const QStringList& Fields) {
        // A script without a row, such as Common, is expected as class 0.
        const int Expected = Rows.value(Fields.value(1), 0);
        RowsSeen.insert(Expected);
        for (uint Code = First; Code <= std::min(Last, 0xFFFFu); ++Code, ++Checked)
            ASSERT_EQ(ScriptClassOf(Code), Expected) << std::hex << Code;
    });
    EXPECT_GT(Checked, 50000);
    // Row 0 counts too, so this holds when the data names all rows; a misspelt row name would
    // never be looked up and would leave the set one short.
    EXPECT_EQ(RowsSeen.size(), ScriptRowCount);
}

TEST_F(UnicodeTables, AgreeWithArabicShapingData)
{
    int Checked = 0;
    ForEachRecord(ArabicShapingFile, [&](uint Code, uint, const QStringList& Fields) {
        // Marks are kept out of the comparison because the library answers 'M' for those checked
        // below, a letter that is not among the data's joining types.
        if (Code >= 0xFFFF || IsArabicMark(Code))
            return;
        ASSERT_EQ(Fields.value(2).size(), 1);
        EXPECT_EQ(JoiningTypeOf(Code), Fields.value(2).at(0).toLatin1()) << std::hex << Code;
        ++Checked;
    });
    EXPECT_GT(Checked, 500);
    for (uint Code = 0x064B; Code <= 0x065F; ++Code)
        EXPECT_EQ(JoiningTypeOf(Code), 'M');
}

TEST_F(UnicodeTables, LoadingSkipsRecordsThatNameNoRow)
{
    // (0x41..0x43 Latin), (0x50..0x40 reversed), (0x60 class 200), a partial record.
    const QByteArray Points = QByteArray::fromHex("4100430000"
                                                  "5000400000"
                                                  "60006000c8"
                                                  "4100");
    const QByteArray Join = QByteArray::fromHex("2806446a");
    LoadUnicodeTables(Points, Join);
    EXPECT_EQ(ScriptClassOf(0x42), 1);
    // 0x45 lies between the ends of the reversed record, so a loader that swapped the ends instead
    // of skipping the record would show here.
    EXPECT_EQ(ScriptClassOf(0x45), 0);
    EXPECT_EQ(ScriptClassOf(0x60), 0);
    EXPECT_EQ(JoiningTypeOf(0x0628), 'D');
    EXPECT_EQ(JoiningTypeOf(0x064B), 'M');
    LoadUnicodeTables();
    EXPECT_EQ(ScriptClassOf(0x0660), 6);
}
