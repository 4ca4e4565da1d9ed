#include "script_run_support.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace {

const QString TestLibrary = QStringLiteral(SCRIPTEXT_TEST_PATH);

// Runs Text with the test library allowed under the name "ext.dll".
std::unique_ptr<THtScriptParser> RunExternal(const QString& Text, const QString& Path = TestLibrary)
{
    auto Engine = std::make_unique<THtScriptParser>(Text);
    Engine->AllowExternalLibrary(QStringLiteral("ext.dll"), Path);
    Engine->Parse();
    Engine->Run();
    return Engine;
}

struct TExternalCase
{
    const char* Title;
    const char* Text;  // sets r
    TVarKind Kind;
    std::int64_t Value;
};

class ScriptExternal : public testing::TestWithParam<TExternalCase>
{};

TEST_P(ScriptExternal, ConvertsArgumentsAndResult)
{
    const Variant R = RunExternal(QString::fromUtf8(GetParam().Text))->GetVar(QStringLiteral("r"));
    EXPECT_EQ(R.Kind(), GetParam().Kind);
    EXPECT_EQ(R.ToInt64(), GetParam().Value);
}

const TExternalCase ExternalCases[] = {
    {"IntegerArguments", "function AddInts(a, b: integer): integer; external 'ext.dll'; r := AddInts(40, 2);",
     varInteger, 42},
    {"NameClauseIsLowerCased", "function Times(x: integer): integer; external 'ext.dll' name 'MyEntry'; r := Times(4);",
     varInteger, 40},
    {"BooleanTrueIsMinusOne", "function Echo(b: boolean): integer; external 'ext.dll'; r := Echo(true);", varInteger,
     -1},
    {"BooleanResultIsInteger", "function IsOne(v: integer): boolean; external 'ext.dll'; r := IsOne(1);", varInteger,
     1},
    {"SmallIntResultUnsigned", "function MinusTwo: smallint; external 'ext.dll'; r := MinusTwo();", varInteger, 65534},
    {"ProcedureGivesZero", "procedure Touch; external 'ext.dll'; r := Touch();", varInteger, 0},
    {"OleStringArgument", "function WLen(s: widestring): integer; external 'ext.dll'; r := WLen('h\u00e9llo');",
     varInteger, 5},
    {"DefaultArgument", "function AddInts(a: integer; b: integer = 7): integer; external 'ext.dll'; r := AddInts(1);",
     varInteger, 8},
};

INSTANTIATE_TEST_SUITE_P(Table, ScriptExternal, testing::ValuesIn(ExternalCases),
                         [](const testing::TestParamInfo<TExternalCase>& Info) {
                             return std::string(Info.param.Title);
                         });

// The message of the script error that running Text raises.
QString FailureOf(THtScriptParser& Engine)
{
    try {
        Engine.Run();
    } catch (const EHtScriptException& E) {
        return E.Message();
    }
    return QStringLiteral("no error");
}

TEST_F(ScriptExternal, TypeErrorsRaisedBeforeTheCall)
{
    const auto Touches = [](THtScriptParser& Engine) {
        return Engine.RunFunction(QStringLiteral("TouchCount"), {}).ToInt32();
    };
    THtScriptParser Engine(QStringLiteral("function TouchCount: integer; external 'ext.dll';\n"
                                          "function ByText(s: string): integer; external 'ext.dll' name 'touch';\n"
                                          "function AsDouble: double; external 'ext.dll' name 'touch';\n"
                                          "if mode = 1 then r := ByText('a') else r := AsDouble();"));
    Engine.AllowExternalLibrary(QStringLiteral("ext.dll"), TestLibrary);
    Engine.Parse();
    const int Before = Touches(Engine);
    Engine.SetVar(QStringLiteral("mode"), Variant(std::int32_t(1)));
    EXPECT_TRUE(FailureOf(Engine).startsWith(QStringLiteral("Incorrect external function parameter type")));
    Engine.SetVar(QStringLiteral("mode"), Variant(std::int32_t(2)));
    EXPECT_TRUE(FailureOf(Engine).startsWith(QStringLiteral("Incorrect external function result type")));
    EXPECT_EQ(Touches(Engine), Before);
}

TEST_F(ScriptExternal, MissingLibraryIsRetriedAtNextCall)
{
    const QString Missing =
        QDir::temp().filePath(QStringLiteral("scriptext_missing_%1.so").arg(QCoreApplication::applicationPid()));
    QFile::remove(Missing);
    THtScriptParser Engine(QStringLiteral("function AddInts(a, b: integer): integer; external 'ext.dll';\n"
                                          "r := AddInts(1, 2);"));
    Engine.AllowExternalLibrary(QStringLiteral("ext.dll"), Missing);
    Engine.Parse();
    EXPECT_TRUE(FailureOf(Engine).startsWith(QStringLiteral("Can't load library 'ext.dll' at line 1")));
    ASSERT_TRUE(QFile::copy(TestLibrary, Missing));
    Engine.Run();
    EXPECT_EQ(Engine.GetVar(QStringLiteral("r")).ToInt32(), 3);
    QFile::remove(Missing);
}

TEST_F(ScriptExternal, UnknownEntryNamesModule)
{
    THtScriptParser Engine(QStringLiteral("procedure Nowhere; external 'ext.dll'; Nowhere();"));
    Engine.AllowExternalLibrary(QStringLiteral("ext.dll"), TestLibrary);
    Engine.Parse();
    EXPECT_TRUE(FailureOf(Engine).startsWith(QStringLiteral("Function 'nowhere' not found in module 'ext.dll'")));
}

TEST_F(ScriptExternal, LibraryNotOnAllowListIsRefused)
{
    THtScriptParser Engine(QStringLiteral("procedure Touch; external '") + TestLibrary + QStringLiteral("'; Touch();"));
    Engine.Parse();
    EXPECT_TRUE(
        FailureOf(Engine).startsWith(QStringLiteral("Library '") + TestLibrary + QStringLiteral("' is not allowed")));
}

TEST_F(ScriptExternal, RefusedInDocumentProfile)
{
    THtScriptParser Engine(QStringLiteral("procedure Touch; external 'ext.dll'; Touch();"), THtScriptProfile::Document);
    Engine.AllowExternalLibrary(QStringLiteral("ext.dll"), TestLibrary);
    EXPECT_TRUE(Engine.AllowedLibraryPath(QStringLiteral("ext.dll")).isEmpty());
    bool Refused = false;
    try {
        Engine.Parse();
        Engine.Run();
    } catch (const EHtScriptException&) {
        Refused = true;
    }
    EXPECT_TRUE(Refused);
}

}  // namespace
