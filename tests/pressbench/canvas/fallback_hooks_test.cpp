// The entry points of the font-fallback hooks: Han families by locale and
// the adapters over the family resolution.
#include "pressbench/canvas/canvas_registry.h"
#include "pressbench/canvas/ladder/fallback_hooks.h"
#include "pressbench/canvas/ladder/family_resolution.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The lists are compared with their order, so moving a family counts as a change.
const QStringList Traditional{"Microsoft JhengHei", "PMingLiU", "MingLiU", "Microsoft YaHei", "SimSun"};
const QStringList Simplified{"Microsoft YaHei", "SimSun"};

// Makes the results independent of the machine: just Arial and Times New Roman count as installed,
// in any letter case, and every face lookup answers Arial.
class FallbackHooks : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetFamilyResolutionSystem({[](const QString& Name) {
                                       return Name.compare(u"Arial", Qt::CaseInsensitive) == 0
                                              || Name.compare(u"Times New Roman", Qt::CaseInsensitive) == 0;
                                   },
                                   [](const QString&) { return QStringLiteral("Arial"); }});
    }
    void TearDown() override { SetFamilyResolutionSystem({}); }
};

}  // namespace

TEST_F(FallbackHooks, HanFamiliesForLocale)
{
    struct TCase
    {
        char16_t CodePoint;
        QString Locale;
        QStringList Families;
    };
    // The Traditional list goes to zh-tw in any letter case, while zh-hk and even zh-Hant get the
    // Simplified one. The ideographic space U+3000 counts as Han; the kana U+3042 and the letter A
    // do not.
    const std::vector<TCase> Cases = {
        {u'\u4E2D', "ZH-TW", Traditional},  {u'\u4E2D', "zh-cn", Simplified},  {u'\u4E2D', "zh-hk", Simplified},
        {u'\u4E2D', "zh-Hant", Simplified}, {u'\u4E2D', "ja-jp", {}},          {u'\u4E2D', "", {}},
        {u'\u3042', "zh-tw", {}},           {u'\u3000', "zh-tw", Traditional}, {u'A', "zh-cn", {}},
    };
    for (const TCase& C : Cases) {
        // The old entry must vanish even where no family is expected, so the function has to clear
        // its output.
        QStringList Families{QStringLiteral("stale")};
        HanFamiliesForLocale(C.CodePoint, C.Locale, Families);
        EXPECT_EQ(Families, C.Families) << int(C.CodePoint) << " " << C.Locale.toStdString();
    }
}

TEST_F(FallbackHooks, AdaptersPassTheModeThrough)
{
    for (quint8 Mode : {0, 1, 2, 7}) {
        const QStringList Families{"Helvetica Neue", "No Such Family"};
        QString Direct = QStringLiteral("stale");
        ResolveFontFamily(Families, Mode, Direct);
        QString ByHook = QStringLiteral("stale");
        ReplacementHookAdapter(Families, Mode, ByHook);
        EXPECT_EQ(ByHook, Direct) << int(Mode);
        QString BySubstitution = QStringLiteral("stale");
        QStringList List = Families;
        // The same families go in twice, as a comma-joined name and as a list through the last
        // pointer. The answer must equal the direct call's for each mode.
        SubstituteHookAdapter(Families.join(u','), 0, Mode, BySubstitution, -1, &List);
        EXPECT_EQ(BySubstitution, Direct) << int(Mode);
    }
    QString Result;
    ReplacementHookAdapter({"No Such Family"}, 2, Result);
    EXPECT_EQ(Result, QStringLiteral("Arial"));
    // "Foo" yields nothing, so the search goes on to "Helvetica", which becomes Arial.
    EXPECT_EQ(ResolveHookAdapter({"Foo", "Helvetica"}), QStringLiteral("Arial")) << "mode 0";
    // The canvas's question for a cursive face: a substitute by generic kind.
    SubstituteHookAdapter(QString(), 1, 2, Result, -1, nullptr);
    // With no name and no list, kind 1 decides, and it stands for the roman family.
    EXPECT_EQ(Result, QStringLiteral("Times New Roman"));
}

// A reader's request for a document font's substitute carries the PANOSE
// digits in place of layout's family list.
TEST_F(FallbackHooks, SubstituteAdapterTakesPanoseDigits)
{
    // The last argument was a QStringList above and is a digit array here, so the
    // FontSubstitutionPanoseMode bit has to be set for the adapter to read it correctly. Digits 2,
    // 2 describe text with serifs.
    quint8 SerifText[10] = {2, 2, 0, 0, 0, 0, 0, 0, 0, 0};
    QString Result = QStringLiteral("stale");
    SubstituteHookAdapter(QStringLiteral("Unknown Serif"), 0, FontSubstitutionPanoseMode | 2, Result, 0, SerifText);
    EXPECT_EQ(Result, QStringLiteral("Times New Roman"));
    // A null digit pointer is allowed in this mode, and kind 1 then picks the roman family.
    SubstituteHookAdapter(QStringLiteral("Unknown"), 1, FontSubstitutionPanoseMode, Result, 0, nullptr);
    EXPECT_EQ(Result, QStringLiteral("Times New Roman")) << "no digits: the generic kind";
}
