/*
 * Checks font lookup by family and style, the weight taken from a style set, and the list of
 * families, all against the fonts installed on the system. DejaVu Sans and the Noto Sans CJK
 * collection must therefore be present. A lookup returns the bytes of a whole font file, and the
 * face index tells which font of a collection is meant.
 */
#include "font_test_support.h"
#include "sfnt_facts.h"

#include "pressbench/fonts/installed_fonts.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace fonttest;

TEST(InstalledFonts, GetFontAnswersTheMatchingFile)
{
    // Starts at -1, so the 0 below shows that GetFont sets it for a single-font file too.
    int FaceIndex = -1;
    const QByteArray Bold = THtFontManager::GetFont(QStringLiteral("DejaVu Sans"), {hfsBold}, FaceIndex);
    EXPECT_EQ(Bold, ReadFile(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf")));
    EXPECT_EQ(FaceIndex, 0);
    // Family names match regardless of case.
    EXPECT_EQ(THtFontManager::GetFont(QStringLiteral("dejavu sans"), {}), ReadFile(DejaVuSans));
}

TEST(InstalledFonts, MissingFamilyStillGivesAFont)
{
    const QByteArray Data = THtFontManager::GetFont(QStringLiteral("No Such Family 7f3a"), {});
    ASSERT_FALSE(Data.isEmpty());
    // Which font stands in depends on the system, so the test asks just for one with a readable
    // family name.
    EXPECT_FALSE(FamilyOf(Data).isEmpty());
}

TEST(InstalledFonts, FaceInCollectionGivesCollectionAndIndex)
{
    // The CJK faces share collection files; the Korean face is not the first.
    int FaceIndex = -1;
    const QByteArray Data = THtFontManager::GetFont(QStringLiteral("Noto Sans CJK KR"), {}, FaceIndex);
    // "ttcf" is the tag that opens a font collection.
    ASSERT_EQ(Data.left(4), QByteArray("ttcf"));
    EXPECT_GT(FaceIndex, 0);
    EXPECT_EQ(FamilyOf(Data, FaceIndex), QStringLiteral("Noto Sans CJK KR"));
    // Without the index, document bytes read the collection's last font.
    EXPECT_NE(FamilyOf(Data), QStringLiteral("Noto Sans CJK KR"));
}

TEST(InstalledFonts, WeightComesFromTheFirstWeightStyle)
{
    // When two weight styles meet, one wins outright: bold with light gives 700, light with
    // semibold 300. Thin, medium and extrabold give 0 even together, the same as no weight style.
    const std::pair<THtFontStyles, int> Cases[] = {
        {{}, 0},
        {{hfsItalic}, 0},
        {{hfsBold, hfsLight}, 700},
        {{hfsBlack, hfsLight}, 900},
        {{hfsLight, hfsSemibold}, 300},
        {{hfsUltraLight}, 200},
        {{hfsSemibold}, 600},
        {{hfsThin, hfsMedium, hfsExtrabold}, 0},
    };
    for (const auto& [Style, Weight] : Cases)
        EXPECT_EQ(THtFontManager::WeightOf(Style), Weight);
}

TEST(InstalledFonts, GetFontsListsScalableFamiliesOnce)
{
    // The entry shows that GetFonts appends to the list and does not clear it.
    QStringList List{QStringLiteral("kept")};
    THtFontManager::GetFonts(List);
    EXPECT_EQ(List.first(), QStringLiteral("kept"));
    EXPECT_TRUE(List.contains(QStringLiteral("DejaVu Sans")));
    EXPECT_TRUE(List.contains(QStringLiteral("Noto Sans CJK JP")));
    // A set drops duplicates, so equal sizes mean that no name occurs twice.
    EXPECT_EQ(QSet<QString>(List.begin(), List.end()).size(), List.size());
    for (const QString& Name : List)
        EXPECT_FALSE(Name.startsWith(u'@')) << Name.toStdString();
}
