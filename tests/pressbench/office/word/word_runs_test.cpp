#include "pressbench/canvas/canvas_font.h"
#include "pressbench/css/style_indexer.h"
#include "pressbench/office/base/symbol_fonts.h"
#include "pressbench/office/word/word_runs.h"
#include "word_story_support.h"

#include <gtest/gtest.h>

using namespace wordfile;

namespace {

// Says every family is missing while a test runs.
class TNothingInstalled
{
public:
    TNothingInstalled() : FSaved(FamilyInstalledHook)
    {
        FamilyInstalledHook = [](const QString&) { return false; };
    }
    ~TNothingInstalled() { FamilyInstalledHook = FSaved; }

private:
    TFontExistsHook FSaved;
};

QString StylesOf(const TStoryDoc& D, QString& Html)
{
    auto Doc = LoadWord(D.Build(), false);
    Doc->GetHTML(Html);
    QString Css;
    Doc->GetStyles(Css);
    return Css;
}

}  // namespace

// A family name with CSS specials is escaped inside quotes.
TEST(WordRuns, FontNameEscaping)
{
    EXPECT_EQ(CssEscapeFontFamily(QStringLiteral("A;B"), true), QStringLiteral("'A\\3b B'"));
    EXPECT_EQ(CssEscapeFontFamily(QStringLiteral("Arial"), true), QStringLiteral("Arial"));
}

// Symbol-font runs are written as the Unicode characters they stand for,
// in Cambria; slot boxes become U+25A1.
TEST(WordRuns, SymbolFontRun)
{
    TNothingInstalled Missing;
    TStoryDoc D;
    D.Fonts.push_back({QStringLiteral("Symbol"), {}, 0, 0, 2});
    D.Paras = {{QStringLiteral("\uF061\uF0F0\r")}};
    D.Runs = {{0, 2, Sprm(0x4A4F, U16(1))}};
    QString Html;
    const QString Css = StylesOf(D, Html);
    EXPECT_TRUE(Html.contains(QStringLiteral("\u03B1&squ;"))) << qPrintable(Html);
    EXPECT_TRUE(Css.contains(QStringLiteral("Cambria"))) << qPrintable(Css);
}

// Dingbats of a missing dingbat font become their Unicode characters.
TEST(WordRuns, MissingDingbats)
{
    {
        TNothingInstalled Missing;
        EXPECT_EQ(MapMissingDingbats(QStringLiteral("'Wingdings 2', serif"), QStringLiteral("\uF021")),
                  QString::fromUcs4(U"\U0001F58A"));
        EXPECT_EQ(MapMissingDingbats(QStringLiteral("ZapfDingbats"), QStringLiteral("%")), QStringLiteral("\u260E"));
        EXPECT_EQ(MapMissingDingbats(QStringLiteral("Arial"), QStringLiteral("%")), QStringLiteral("%"));
    }
    const TFontExistsHook Saved = FamilyInstalledHook;
    FamilyInstalledHook = [](const QString&) { return true; };
    EXPECT_EQ(MapMissingDingbats(QStringLiteral("Wingdings 3"), QStringLiteral("!")), QStringLiteral("!"));
    FamilyInstalledHook = Saved;
}

// Small capitals at 10 pt: capitals at 10 pt, lower-case letters at 8 pt,
// all upper-cased.
TEST(WordRuns, SmallCapitals)
{
    TStoryDoc D;
    D.Paras = {{QStringLiteral("Word\r")}};
    D.Runs = {{0, 4, Sprm(0x083A, Byte(1)) + Sprm(0x4A43, U16(20))}};
    QString Html;
    const QString Css = StylesOf(D, Html);
    EXPECT_EQ(Html.count(QStringLiteral("text-transform:uppercase")), 2) << qPrintable(Html);
    EXPECT_TRUE(Html.contains(QStringLiteral(">W</span>"))) << qPrintable(Html);
    EXPECT_TRUE(Html.contains(QStringLiteral(">ord</span>"))) << qPrintable(Html);
    EXPECT_TRUE(Css.contains(QStringLiteral("font-size:8pt"))) << qPrintable(Css);
    EXPECT_TRUE(Css.contains(QStringLiteral("font-size:10pt"))) << qPrintable(Css);
}

// Arabic and Latin in one run: the complex-script size applies to the
// Arabic stretch only.
TEST(WordRuns, ComplexScriptSize)
{
    TStoryDoc D;
    D.Paras = {{QStringLiteral("\u0645\u0631\u062D\u0628\u0627 abc\r")}};
    D.Runs = {{0, 9, Sprm(0x4A61, U16(28)) + Sprm(0x4A43, U16(20))}};
    QString Html;
    const QString Css = StylesOf(D, Html);
    EXPECT_TRUE(Css.contains(QStringLiteral("font-size:14pt"))) << qPrintable(Css);
    EXPECT_TRUE(Css.contains(QStringLiteral("font-size:10pt"))) << qPrintable(Css);
    EXPECT_GE(Html.count(QStringLiteral("<span")), 2) << qPrintable(Html);
}

TEST(WordRuns, ScriptClasses)
{
    EXPECT_EQ(CharScriptClass(u'a'), 1);
    EXPECT_EQ(CharScriptClass(u' '), 0);
    EXPECT_EQ(CharScriptClass(0x0627), 2);
    EXPECT_EQ(TextScriptClass(QStringLiteral("  \u0627x")), 2);
    EXPECT_EQ(TextScriptClass(QStringLiteral("1 \x13\u0627")), 1);
}
