// Installed-font test and generic font families of the base canvas class.

#include "test_canvas.h"

#include "pressbench/canvas/canvas_registry.h"
#include "pressbench/canvas/font_collection.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <array>
#include <thread>
#include <vector>

using CanvasContract = TTestCanvasTest;

namespace {
bool Has(const char* Name)
{
    return TTestCanvas::StaticClass()->HasFont(QString::fromUtf8(Name));
}

// DecodeFontFamily rewrites its argument in place, so the helper works on a local copy and hands
// that back.
QString Decoded(const char* Family)
{
    QString Result = QString::fromUtf8(Family);
    TTestCanvas::StaticClass()->DecodeFontFamily(Result);
    return Result;
}

// Replaces a process-wide hook for one test.
template <class THook>
class THookScope
{
public:
    // FSaved copies the slot in the initialiser list, before the body overwrites it. Slot and
    // Value share one deduced type, so a function passed here must match the hook's signature
    // exactly.
    THookScope(THook& Slot, THook Value) : FSlot(Slot), FSaved(Slot) { Slot = Value; }
    ~THookScope() { FSlot = FSaved; }

private:
    THook& FSlot;
    THook FSaved;
};

// A function pointer carries no state of its own, so the calls are logged here; a test clears the
// list before it counts.
QStringList SubstitutionCalls;

// Answers for cursive only; for other codes it leaves Result empty, which the caller takes as no
// answer. The log entry for cursive is "|4|2|-1|1": empty family, code 4, mode 2, script -1, and 1
// because ExtraData is null.
void SubstituteFamily(const QString& Family, int GenericCode, int Mode, QString& Result, int Script, void* ExtraData)
{
    SubstitutionCalls +=
        QStringLiteral("%1|%2|%3|%4|%5").arg(Family).arg(GenericCode).arg(Mode).arg(Script).arg(ExtraData == nullptr);
    Result = GenericCode == HtGenericCursive ? QStringLiteral("Comic Neue") : QString();
}

// The comparison is exact, so a family is confirmed only when it reaches the hook in lower case.
bool KnowsFoo(const QString& Family)
{
    return Family == QStringLiteral("foo");
}
}  // namespace

TEST_F(CanvasContract, HasFontStripsWeightAndWidthWords)
{
    TTestCanvas::SetInstalledFonts({QStringLiteral("Arial"), QStringLiteral("Foo"), QStringLiteral("DejaVu Sans")});
    struct TCase
    {
        const char* Name;
        bool Installed;
    };
    // The rows describe one pass over an ordered word list, with words taken off the end of the
    // name. For "Foo Bold Light", " bold" is tried while the name still ends in " light" and
    // stays; " light" then goes, and "foo bold" is not installed.
    const std::array<TCase, 10> Cases{{
        {"arial", true},
        {"ARIAL", true},
        {"Arial Black", true},      // " black" removed
        {"Foo Light Bold", true},   // " bold", then " light"
        {"Foo Bold Light", false},  // " light" comes after " bold" in the list
        {"Foo Heavy Narrow", true},
        {"Foo Italic", false},       // style words need the font-existence hook
        {"Arial Bold Bold", false},  // each word at most once
        {"Courier", false},
        {"dejavu sans", true},
    }};
    for (const TCase& Case : Cases)
        EXPECT_EQ(Has(Case.Name), Case.Installed) << Case.Name;
    // The list is filled once, in lower case.
    std::lock_guard Lock(CanvasFontLock);
    // Still three entries after ten lookups, so a failed lookup adds nothing to the list.
    EXPECT_EQ(TTestCanvas::StaticClass()->AllFonts().Count(), 3);
    EXPECT_TRUE(TTestCanvas::StaticClass()->AllFonts().Contains(u"dejavu sans"));
}

TEST_F(CanvasContract, HasFontLowersNamesAsTheDefaultLocaleDoes)
{
    TTestCanvas::SetInstalledFonts({QStringLiteral("Inter"), QStringLiteral("Ärger Sans")});
    // A default-constructed QLocale copies the current default. It is put back at the end because
    // setDefault acts on the whole process and would change how later tests lower names.
    const QLocale Saved;
    struct TCase
    {
        QLocale::Language Language;
        const char* Name;
        bool Installed;
    };
    // Under Turkish rules "INTER" becomes "ınter", which differs from the stored "inter", while
    // "inter" has no capital to change and still matches.
    const TCase Cases[] = {
        {QLocale::English, "INTER", true},
        {QLocale::English, "ÄRGER SANS", true},
        {QLocale::English, "ärger sans", true},
        // A Turkish capital I lowers to a dotless i.
        {QLocale::Turkish, "INTER", false},
        {QLocale::Turkish, "inter", true},
        {QLocale::Turkish, "ÄRGER SANS", true},
    };
    for (const TCase& Case : Cases) {
        QLocale::setDefault(QLocale(Case.Language));
        EXPECT_EQ(Has(Case.Name), Case.Installed) << Case.Name << " " << int(Case.Language);
    }
    QLocale::setDefault(Saved);
}

TEST_F(CanvasContract, HasFontStripsStyleWordsTheHookConfirms)
{
    TTestCanvas::SetInstalledFonts({QStringLiteral("Foo")});
    const THookScope Scope(FontExistsHook, &KnowsFoo);
    EXPECT_TRUE(Has("Foo Italic"));
    EXPECT_TRUE(Has("Foo-BoldItalic"));
    EXPECT_TRUE(Has("Foo Bold"));
    EXPECT_FALSE(Has("Bar Italic"));
}

TEST_F(CanvasContract, HasFontUnderConcurrentUse)
{
    TTestCanvas::SetInstalledFonts({QStringLiteral("Arial"), QStringLiteral("Tahoma")});
    std::vector<std::thread> Threads;
    // Each thread adds to its own element, and the totals are read only after the joins, so the
    // counters need no lock.
    std::array<int, 4> Found{};
    for (std::size_t t = 0; t < Found.size(); ++t)
        Threads.emplace_back([&Found, t] {
            // A round adds 1 for "Tahoma Bold" (" bold" is stripped) and 0 for "Verdana", which
            // makes 200 per thread.
            for (int i = 0; i < 200; ++i)
                Found[t] += Has("Tahoma Bold") + Has("Verdana");
        });
    for (std::thread& Thread : Threads)
        Thread.join();
    for (int Count : Found)
        EXPECT_EQ(Count, 200);
}

TEST_F(CanvasContract, DecodeFontFamilyTable)
{
    struct TCase
    {
        const char* Family;
        const char* Result;
    };
    // Matching ignores case but not spaces: "serif " with its trailing blank comes back unchanged,
    // as do unknown and empty names.
    const std::array<TCase, 11> Cases{{
        {"Helvetica", "Arial"},
        {"SERIF", "Times New Roman"},
        {"Sans-Serif", "Arial"},
        {"system-ui", "Segoe UI"},
        {"monospace", "Courier New"},
        {"cursive", "Lucida Calligraphy"},
        {"fantasy", "Harrington"},
        {"Times", "Times New Roman"},
        {"Tahoma", "Tahoma"},
        {"serif ", "serif "},
        {"", ""},
    }};
    for (const TCase& Case : Cases)
        EXPECT_EQ(Decoded(Case.Family), QString::fromUtf8(Case.Result)) << Case.Family;

    // Monospace prefers Consolas when it is installed; the table above expects Courier New.
    TTestCanvas::SetInstalledFonts({QStringLiteral("Consolas")});
    EXPECT_EQ(Decoded("MonoSpace"), QStringLiteral("Consolas"));
}

TEST_F(CanvasContract, DecodeFontFamilyAsksTheSubstitutionHook)
{
    SubstitutionCalls.clear();
    const THookScope Scope(FontSubstitutionHook, &SubstituteFamily);
    EXPECT_EQ(Decoded("cursive"), QStringLiteral("Comic Neue"));
    EXPECT_EQ(Decoded("fantasy"), QStringLiteral("Harrington"));  // the hook has no answer
    EXPECT_EQ(SubstitutionCalls, (QStringList{QStringLiteral("|4|2|-1|1"), QStringLiteral("|5|2|-1|1")}));

    // An installed face is kept without asking.
    TTestCanvas::SetInstalledFonts({QStringLiteral("Lucida Calligraphy")});
    // Emptied again so that the check below sees only the calls made after the face was installed.
    SubstitutionCalls.clear();
    EXPECT_EQ(Decoded("cursive"), QStringLiteral("Lucida Calligraphy"));
    EXPECT_TRUE(SubstitutionCalls.isEmpty());
    QString Chain = QStringLiteral("serif");
    // Times New Roman is not in the installed list and the hook gives no answer for serif, so the
    // built-in default is what remains.
    TTestCanvas::StaticClass()->DecodeFontFamilyInChain(Chain, true);
    EXPECT_EQ(Chain, QStringLiteral("Times New Roman"));
}

TEST_F(CanvasContract, TestCanvasMeasuresFixedAdvances)
{
    const THtCanvasClass Class = TTestCanvas::StaticClass();
    // Declared before the font, which is built on its raw pointer, so the collection is destroyed
    // after it.
    const std::unique_ptr<THtFontCollection> Fonts = Class->CreateFontCollection();
    const THtFont Font(Fonts.get(), QStringLiteral("Arial"), 16, {});
    const THtTextStyle Style;
    const QString Text = QStringLiteral("AVAV");
    EXPECT_EQ(Class->MeasureString(Text, Font, Style, 1, 1, 4), 40);
    TTestCanvas::SetCharWidth(u'A', 7);
    TTestCanvas::SetPairAdjustment(u'A', u'V', -2);
    // The last two arguments are a start counted from 1 and a length: "VAV" is 10 + 7 + 10, less 2
    // for its one A-V pair, so 25.
    EXPECT_EQ(Class->MeasureString(Text, Font, Style, 1, 2, 3), 10 + 7 + 10 - 2);
    // The argument before the start is a factor of 2. The length 99 is cut to the four characters
    // present: 34 less 2 for each of two pairs is 30, doubled to 60.
    EXPECT_EQ(Class->MeasureString(Text, Font, Style, 2, 1, 99), 2 * (7 + 10 + 7 + 10 - 4));
    EXPECT_EQ(TTestCanvas::MeasureCalls(), 3);
}
