/*
 * Runs small scripts that declare functions and checks how arguments bind, how locals and results
 * behave, and what stops a call that goes wrong. A table of declarations drives one parameterized
 * test, which assigns the call to the script variable r and reads it back from the engine. The
 * remaining tests supply their own script or routine and then look at variables, caught errors or
 * the engine's call bookkeeping. Where a test drives the engine itself, Parse comes before Run,
 * RunFunction or FindFunction. Two tests run the engine on a worker thread and pass the error text
 * out through a captured local, read after the thread has ended.
 */
#include "script_run_support.h"

#include <gtest/gtest.h>

#include "pressbench/script/engine/object_handles.h"

#include <QPoint>
#include <QThread>

namespace {

// One table row. Kind is expected separately from Text because different variant kinds can print
// the same: the two zero rows both read "0", one as currency and one as byte.
struct TParamCase
{
    const char* Title;
    const char* Declaration;  // function F(...): variant header and body
    const char* Call;
    TVarKind Kind;
    const char* Text;
};

class ScriptFunctions : public testing::TestWithParam<TParamCase>
{};

TEST_P(ScriptFunctions, BindsArgument)
{
    const TParamCase& C = GetParam();
    // The call is always the last statement, on its own line after Declaration. A row can
    // therefore end its Declaration with extra statements that run before the measured call.
    const auto Engine = RunScript(QString::fromUtf8(C.Declaration) + QStringLiteral("\nr := ")
                                  + QString::fromUtf8(C.Call) + QStringLiteral(";"));
    const Variant R = Engine->GetVar(QStringLiteral("r"));
    EXPECT_EQ(R.Kind(), C.Kind);
    EXPECT_EQ(R.ToString(), QString::fromUtf8(C.Text));
}

// The resulting kind need not match the declared type: a boolean parameter given 1 still holds the
// integer 1, and unassigned double and integer locals read as currency and byte zeros. In
// LocalInitialValueEachCall the declaration ends with a first F(); so the measured call is the
// second one. It gives 3 + 1 = 4; a local that survived between calls would give 5.
const TParamCase ParamCases[] = {
    {"TextToInteger", "function F(a: integer): variant; begin result := a; end;", "F('7')", varInteger, "7"},
    {"BooleanKeepsInteger", "function F(a: boolean): variant; begin result := a; end;", "F(1)", varInteger, "1"},
    {"DefaultValue", "function F(a: integer; b: integer = 5): variant; begin result := b; end;", "F(1)", varInteger,
     "5"},
    {"DoubleLocalReadsCurrencyZero", "function F: variant; var d: double; begin result := d; end;", "F()", varCurrency,
     "0"},
    {"IntegerLocalReadsByteZero", "function F: variant; var i: integer; begin result := i; end;", "F()", varByte, "0"},
    {"ExitEndsCall", "function F: variant; begin result := 1; exit; result := 2; end;", "F()", varInteger, "1"},
    {"ExitWithValue", "function F: variant; begin exit(5); result := 2; end;", "F()", varInteger, "5"},
    {"LocalInitialValueEachCall", "function F: variant; var n: integer = 3; begin n := n + 1; result := n; end; F();",
     "F()", varInteger, "4"},
};

// Title becomes part of the test name, so GoogleTest needs it to be unique in the table and made
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Table, ScriptFunctions, testing::ValuesIn(ParamCases),
                         [](const testing::TestParamInfo<TParamCase>& Info) { return std::string(Info.param.Title); });

// The plain tests from here on share the parameterized fixture but have no row bound to them, so
// GetParam must not be called in them.
TEST_F(ScriptFunctions, RecursionRestoresLocalsOfEachActivation)
{
    // keep is set before the inner call and appended after it, so trace is written while the calls
    // unwind: Fact(1) adds 1 first and Fact(5) adds 5 last. With one keep shared by all
    // activations the inner calls would overwrite it and trace would be 11111.
    const auto Engine = RunScript(QStringLiteral("function Fact(n: integer): integer;\n"
                                                 "var keep: integer;\n"
                                                 "begin\n"
                                                 "  keep := n;\n"
                                                 "  if n <= 1 then result := 1 else result := n * Fact(n - 1);\n"
                                                 "  trace := trace + IntToStr(keep);\n"
                                                 "end;\n"
                                                 "trace := '';\n"
                                                 "f := Fact(5);"));
    EXPECT_EQ(Engine->GetVar(QStringLiteral("f")).ToInt32(), 120);
    // Each activation sees its own local after the inner call returned.
    EXPECT_EQ(Engine->GetVar(QStringLiteral("trace")).ToString(), QStringLiteral("12345"));
}

TEST_F(ScriptFunctions, MissingArgumentsWithoutDefaultStartAtZeroOfTheirType)
{
    THtScriptParser Engine(QStringLiteral("function F(a: integer; b: string; c: boolean): variant;\n"
                                          "begin result := makearray(a, b, c); end;"));
    Engine.Parse();
    // The script has no main statements to run; F is called directly with an empty argument list,
    // so all three parameters have to be filled in by the engine.
    const Variant R = Engine.RunFunction(QStringLiteral("F"), {});
    ASSERT_TRUE(R.IsArray());
    EXPECT_TRUE(R.Element(0).Identical(Variant(std::int32_t(0))));
    EXPECT_TRUE(R.Element(1).Identical(Variant(QString())));
    // The boolean does not follow the other two: it arrives as an empty variant, not as False.
    EXPECT_TRUE(R.Element(2).IsEmpty());
}

TEST_F(ScriptFunctions, VarParameterWritesBackOnlyWhenDeclared)
{
    // Both procedures have the same body, so the var keyword alone accounts for the difference: x
    // becomes 1 + 10 = 11 and y stays 1.
    const auto Engine = RunScript(QStringLiteral("procedure ByRef(var a: integer); begin a := a + 10; end;\n"
                                                 "procedure ByValue(a: integer); begin a := a + 10; end;\n"
                                                 "x := 1; y := 1; ByRef(x); ByValue(y);"));
    EXPECT_EQ(Engine->GetVar(QStringLiteral("x")).ToInt32(), 11);
    EXPECT_EQ(Engine->GetVar(QStringLiteral("y")).ToInt32(), 1);
}

TEST_F(ScriptFunctions, HostRoutineCountMismatchRaisedBeforeCall)
{
    // This text is neither parsed nor run. The engine only serves as the context for the direct
    // Func.Run call below.
    THtScriptParser Engine(QStringLiteral("Two(1, 2, 3);"));
    int Calls = 0;
    TScriptFunc Func(true);
    Func.SetName(QStringLiteral("Two"));
    Func.ParamCount = 2;
    Func.Declaration = QStringLiteral("function Two(a, b: integer): integer");
    Func.HostCaller = [&Calls](QObject*, TScriptStack&, int, int, Variant&) { ++Calls; };
    // Args owns the variables while Stack holds bare pointers to them, so Args has to live until
    // Func.Run is done.
    std::vector<std::unique_ptr<TExVariable>> Args;
    TScriptStack Stack;
    for (int i = 0; i < 3; ++i) {
        Args.push_back(std::make_unique<TExVariable>(QString(), nullptr, 0, true));
        Stack.push_back(Args.back().get());
    }
    Variant Res;
    try {
        Func.Run(Engine, nullptr, Stack, 2, 3, Res);
        FAIL() << "no error";
    } catch (const EHtScriptException& E) {
        // The name is reported in lower case although it was set as Two, while the declaration
        // follows unchanged after the line break.
        EXPECT_TRUE(E.Message().startsWith(QStringLiteral("Parameter count mismatch for function two\r\n"
                                                          "function Two(a, b: integer): integer")))
            << E.what();
    }
    EXPECT_EQ(Calls, 0);
    EXPECT_TRUE(Engine.DebugStack.empty());
}

// Has no stopping condition, so a run can end only through one of the engine's own limits.
const char* const Runaway = "function Down(n: integer): integer; begin result := Down(n + 1); end;\n"
                            "x := Down(0);";

TEST_F(ScriptFunctions, EventAdaptersRunTheRoutineThroughItsEngine)
{
    THtScriptParser Engine(QStringLiteral(
        "procedure Closing(Sender; var CanClose: boolean); begin CanClose := false; end;\n"
        "procedure Wheel(Sender; Shift, Delta, X, Y: integer; var Handled: boolean);\n"
        "begin seen := IntToStr(Shift) + ',' + IntToStr(Delta) + ',' + IntToStr(X) + ',' + IntToStr(Y); Handled := "
        "true; end;\n"
        "procedure Down(Sender; Button, Shift, X, Y: integer); begin seen := IntToStr(Button) + IntToStr(X); end;"));
    RegisterIntToStr(Engine);
    Engine.Parse();
    QObject Source;
    bool CanClose = true;
    // CanClose goes in as true and is changed by the script through its var parameter, so the
    // adapter has to copy the script's value back to the caller.
    Engine.FindFunction(u"Closing")->AsCloseQueryEvent(&Source, CanClose);
    EXPECT_FALSE(CanClose);
    bool Handled = false;
    // The point is split into two script arguments, which is why seen ends in 3,5 after the shift
    // 4 and the delta -120.
    Engine.FindFunction(u"Wheel")->AsMouseWheel(&Source, 4, -120, QPoint(3, 5), Handled);
    EXPECT_TRUE(Handled);
    EXPECT_EQ(Engine.GetVar(QStringLiteral("seen")).ToString(), QStringLiteral("4,-120,3,5"));
    // Only Button and X are joined, without a separator: 1 and 7 give "17".
    Engine.FindFunction(u"Down")->AsMouseDown(&Source, 1, 0, 7, 8);
    EXPECT_EQ(Engine.GetVar(QStringLiteral("seen")).ToString(), QStringLiteral("17"));
    // A routine of no engine does nothing.
    TScriptFunc Orphan(false);
    Orphan.AsNotifyEvent(&Source);
    ObjectHandles::Forget(&Source);
}

// The depth limit ends runaway recursion with a script error, never a
// native stack overflow; the engine's call bookkeeping is back to rest.
TEST_F(ScriptFunctions, RecursionDepthLimitDefault)
{
    THtScriptParser Engine(QString::fromUtf8(Runaway));
    Engine.Parse();
    try {
        Engine.Run();
        // ADD_FAILURE lets the test go on, so the bookkeeping below is checked even if no error
        // came; FAIL would leave the function here.
        ADD_FAILURE() << "no error";
    } catch (const EHtScriptException& E) {
        EXPECT_TRUE(E.Message().startsWith(QStringLiteral("Script calls nested deeper than 500 levels"))) << E.what();
        EXPECT_TRUE(E.ExceptionStack.contains(QStringLiteral("Down")));
    }
    EXPECT_EQ(Engine.CallDepth, 0);
    EXPECT_TRUE(Engine.DebugStack.empty());
}

TEST_F(ScriptFunctions, RecursionDepthLimitSettable)
{
    THtScriptParser Engine(QStringLiteral("function D(n: integer): integer; begin if n = 0 then result := 0 else "
                                          "result := D(n - 1) + 1; end;\nx := D(40);"));
    // D(40) calls itself down to D(0), which makes 41 nested activations. A limit of 40 is
    // therefore one too few and 41 is just enough. The second Run uses the same parsed engine, so
    // it also shows that a failed run leaves it usable.
    Engine.MaxCallDepth = 40;
    Engine.Parse();
    EXPECT_THROW(Engine.Run(), EHtScriptException);
    Engine.MaxCallDepth = 41;
    Engine.Run();
    EXPECT_EQ(Engine.GetVar(QStringLiteral("x")).ToInt32(), 40);
}

TEST_F(ScriptFunctions, SmallThreadStackEndsRecursionBeforeOverflow)
{
    QString Message;
    std::unique_ptr<QThread> Worker(QThread::create([&] {
        THtScriptParser Engine(QString::fromUtf8(Runaway));
        // With this many levels allowed on the 1 MiB stack set below, about one byte would be left
        // for each level, so the stack check has to respond before the depth limit does.
        Engine.MaxCallDepth = 1000000;
        Engine.Parse();
        // The error is caught inside the thread function because an exception must not leave a
        // QThread's run.
        try {
            Engine.Run();
        } catch (const EHtScriptException& E) {
            Message = E.Message();
        }
    }));
    // The stack size takes effect only if it is set before start.
    Worker->setStackSize(1024 * 1024);
    Worker->start();
    Worker->wait();
    EXPECT_TRUE(Message.startsWith(QStringLiteral("Not enough stack space for nested script calls")))
        << Message.toStdString();
}

TEST_F(ScriptFunctions, RecursionDepthLimitOnWorkerThread)
{
    // Kept apart from Message so that a run without any error can be told from one with an
    // unexpected text.
    bool Raised = false;
    QString Message;
    std::unique_ptr<QThread> Worker(QThread::create([&] {
        THtScriptParser Engine(QString::fromUtf8(Runaway));
        Engine.Parse();
        try {
            Engine.Run();
        } catch (const EHtScriptException& E) {
            Raised = true;
            Message = E.Message();
        }
    }));
    Worker->start();
    // Raised and Message are written by the worker without a lock; waiting for its end is what
    // makes reading them here valid.
    Worker->wait();
    EXPECT_TRUE(Raised);
    EXPECT_TRUE(Message.startsWith(QStringLiteral("Script calls nested deeper than 500 levels")))
        << Message.toStdString();
}

}  // namespace
