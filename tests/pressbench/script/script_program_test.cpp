// Programs and units through the host interface: parsing, declarations,
// registrations, calls by name, evaluation and the engine's lifecycle.

#include "script_expression_support.h"

#include "pressbench/script/engine/engine.h"
#include "pressbench/script/engine/statements.h"

#include <gtest/gtest.h>

#include <QMetaEnum>

#include <chrono>
#include <map>
#include <thread>

namespace {

// Parse() raises on a syntax error, so the engine is then destroyed on the way out and the caller
// receives no pointer.
std::unique_ptr<THtScriptParser> Parsed(const QString& Text)
{
    auto Engine = std::make_unique<THtScriptParser>(Text);
    Engine->Parse();
    return Engine;
}

// Parses and runs without a Compile() step. Errors from either call pass straight to the test.
std::unique_ptr<THtScriptParser> Ran(const QString& Text)
{
    auto Engine = Parsed(Text);
    Engine->Run();
    return Engine;
}

// The parsed engine is dropped at once, since just the message matters here. A text that parses
// without error gives "(none)", which ThirtyFirstParameterIsRefused relies on.
QString ParseErrorOf(const QString& Text)
{
    return ScriptErrorOf([&] { Parsed(Text); });
}

// Keeps the order of the warnings and takes their messages alone. Callers compare the whole list,
// so one unexpected extra warning fails the test.
QStringList WarningsOf(const THtScriptUnit& Unit)
{
    QStringList Texts;
    for (const THtScriptWarning& W : Unit.Warnings())
        Texts << W.Message;
    return Texts;
}

}  // namespace

TEST(ScriptProgram, StatementsOnlyTextRuns)
{
    // Neither x nor y is declared: the assignments create them, and GetVar() finds them after the
    // run. With x = 1, y becomes 1 + 2 = 3.
    const auto Engine = Ran(QStringLiteral("x := 1;\ny := x + 2;"));
    ASSERT_NE(Engine->Tree, nullptr);
    EXPECT_EQ(Engine->GetVar(QStringLiteral("y")).ToInt32(), 3);
    EXPECT_TRUE(Engine->MainUnit()->Warnings().empty());
}

TEST(ScriptProgram, FinalFullStop)
{
    // There is no matching begin, so "end." closes the program and raises a warning, while the
    // statement before it still runs. The names come back in lower case although the text says
    // Demo.
    const auto Engine = Ran(QStringLiteral("program Demo; x := 1; end."));
    EXPECT_EQ(Engine->ProgramName(), u"demo");
    EXPECT_EQ(Engine->MainUnit()->ScriptUnitName(), u"demo");
    EXPECT_EQ(WarningsOf(*Engine->MainUnit()), QStringList{QStringLiteral("Text after final end - ignored")});
    EXPECT_EQ(Engine->GetVar(QStringLiteral("x")).ToInt32(), 1);
    // After a begin ... end block the full stop is a token of its own.
    EXPECT_TRUE(ParseErrorOf(QStringLiteral("program P; begin x := 1; end.")).startsWith(u"Unexpected token"));
}

TEST(ScriptProgram, TolerantModeTurnsSyntaxErrorsIntoWarnings)
{
    THtScriptParser Engine(QStringLiteral("var , x: integer;\nbegin y := 2; end"));
    // Has to be set before Parse(). Otherwise the misplaced comma would raise, as the CommaFirst
    // row of the declaration table shows.
    Engine.TolerantMode = true;
    Engine.Parse();
    Engine.Run();
    EXPECT_EQ(WarningsOf(*Engine.MainUnit()), QStringList{QStringLiteral("Variable expected at line 1")});
    // The warning keeps the severity of an error even though parsing went on. The block behind the
    // broken declaration is still parsed and run, hence y = 2.
    EXPECT_EQ(Engine.MainUnit()->Warnings()[0].WarningType, swtError);
    EXPECT_EQ(Engine.GetVar(QStringLiteral("y")).ToInt32(), 2);
}

TEST(ScriptProgram, ConstantsAndTypedConstants)
{
    // An untyped constant takes the type of its literal and is found by FindConst(). B has a type,
    // so it is looked up as a variable with its own data type and start value. Lookups in lower
    // case find names written in upper case.
    const auto Engine = Parsed(QStringLiteral("const A = 5; B: integer = 7; C = 'text'; D = 2.5;"));
    ASSERT_NE(Engine->FindConst(u"a"), nullptr);
    EXPECT_TRUE(Engine->FindConst(u"a")->Identical(Variant(5)));
    EXPECT_TRUE(Engine->FindConst(u"c")->Identical(Variant("text")));
    EXPECT_TRUE(Engine->FindConst(u"d")->Identical(Variant(2.5)));
    const TExVariable* B = Engine->FindVariable(QStringLiteral("b"), false);
    ASSERT_NE(B, nullptr);
    EXPECT_EQ(B->DataType(), varInteger);
    EXPECT_TRUE(B->RawValue().Identical(Variant(7)));
}

struct TDeclarationCase
{
    const char* Name;
    const char* Text;
    // Empty in rows that expect an error, because it is read just when the text parses.
    const char* Variable;
    const char* Expected;  // the value as text, or the start of the error
};

class ScriptProgramDeclaration : public testing::TestWithParam<TDeclarationCase>
{};

// Whether an engine came back decides which check applies. If parsing raised, Expected is compared
// with the start of the message; otherwise the named variable is read as text. The number 6 is
// therefore compared as "6".
TEST_P(ScriptProgramDeclaration, GivesValueOrError)
{
    const TDeclarationCase& C = GetParam();
    // Declared outside the lambda so that it outlives the call. When Parsed() raises, the
    // assignment never happens and the pointer stays null.
    std::unique_ptr<THtScriptParser> Engine;
    const QString Error = ScriptErrorOf([&] { Engine = Parsed(QString::fromUtf8(C.Text)); });
    if (!Engine) {
        EXPECT_TRUE(Error.startsWith(QString::fromUtf8(C.Expected))) << Error.toStdString();
        return;
    }
    EXPECT_EQ(Engine->GetVar(QString::fromUtf8(C.Variable)).ToString(), QString::fromUtf8(C.Expected));
}

// The type of the operands picks the meaning of +: 'a' + 'b' gives "ab", while 1 + 2 + 3 gives 6.
// GroupSharesValue reads b, the second name, to show that one initial value reaches the whole
// group. The row names become test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    ScriptProgram, ScriptProgramDeclaration,
    testing::Values(
        TDeclarationCase{"PlusJoinsStrings", "var s: string = 'a' + 'b';", "s", "ab"},
        TDeclarationCase{"PlusAddsNumbers", "var n: integer = 1 + 2 + 3;", "n", "6"},
        TDeclarationCase{"MinusRefused", "var n: integer = 1 - 2;", "", "Only + is allowed in var declaration"},
        TDeclarationCase{"NameRefused", "var n: integer = 1 + x;", "", "x is not allowed in var declaration"},
        TDeclarationCase{"GroupSharesValue", "var a, b: integer = 3;", "b", "3"},
        TDeclarationCase{"StringStartsEmpty", "var s: string;", "s", ""},
        TDeclarationCase{"CommaFirst", "var , x", "", "Variable expected at line 1"},
        TDeclarationCase{"Redeclared", "var a: integer; a: string;", "", "Variable a already declared"},
        TDeclarationCase{"ArrayNeedsOf", "var a: array integer;", "", "of expected"},
        TDeclarationCase{"ConstNeedsName", "const 5 = 3;", "", "const name expected"},
        TDeclarationCase{"UnknownConstValue", "const A = Missing;", "", "const name expected"}),
    [](const testing::TestParamInfo<TDeclarationCase>& I) { return std::string(I.param.Name); });

TEST(ScriptProgram, RoutineHeaderWithDefaults)
{
    // The default on c makes it optional, hence three parameters with a minimum of two. The var
    // mark belongs to the group it stands before, so a and b stay value parameters.
    const auto Engine = Parsed(QStringLiteral(
        "{ adds }\nfunction F(a, b: integer; var c: string = 'x'): integer;\nbegin\n  result := a + b;\nend;"));
    const TScriptFunc* F = Engine->FindFunction(u"f");
    ASSERT_NE(F, nullptr);
    EXPECT_EQ(F->ParamCount, 3);
    EXPECT_EQ(F->MinParamCount, 2);
    EXPECT_EQ(F->ResultType, varInteger);
    EXPECT_TRUE(F->Params[2].VarFlag);
    EXPECT_FALSE(F->Params[0].VarFlag);
    EXPECT_EQ(F->Params[2].ParamType, varUString);
    EXPECT_TRUE(F->Params[2].DefaultValue.Identical(Variant("x")));
    // Declaration repeats the header exactly as written, up to its semicolon, and Description
    // holds the comment in front of it, braces included.
    EXPECT_EQ(F->Declaration, u"function F(a, b: integer; var c: string = 'x'): integer;");
    EXPECT_EQ(F->Description, u"{ adds }");
    // Lines are counted from zero here: the header stands on the second line of the text. Parse
    // messages count from one.
    EXPECT_EQ(F->DeclarationLine, 1);
    // The list holds the routine that the text declares, as the same pointer that FindFunction()
    // returns.
    EXPECT_EQ(Engine->FLocalProcList, std::vector<TScriptFunc*>{Engine->FindFunction(u"f")});
}

TEST(ScriptProgram, TypeBelongsToItsGroupOnly)
{
    // The type after a colon reaches back to the previous semicolon and no further. Sender stands
    // in a group of its own without a type and gets 0, while a and b share integer.
    const auto Engine = Parsed(QStringLiteral("procedure P(Sender; a, b: integer); begin end;"));
    const TScriptFunc* P = Engine->FindFunction(u"p");
    EXPECT_EQ(P->Params[0].ParamType, 0);
    EXPECT_EQ(P->Params[1].ParamType, varInteger);
    EXPECT_EQ(P->Params[2].ParamType, varInteger);
}

TEST(ScriptProgram, ThirtyFirstParameterIsRefused)
{
    // The limit is 30 parameters. The same header template is filled twice, first with p1 to p30,
    // which parses, then with p31 added, which is refused.
    QStringList Names;
    for (int i = 1; i <= 30; ++i)
        Names << QStringLiteral("p%1").arg(i);
    const QString Header = QStringLiteral("procedure P(%1: integer); begin end;");
    EXPECT_EQ(ParseErrorOf(Header.arg(Names.join(u", "))), u"(none)");
    Names << QStringLiteral("p31");
    EXPECT_EQ(ParseErrorOf(Header.arg(Names.join(u", "))), u"Too many parameters at line 1");
}

TEST(ScriptProgram, DuplicateOfBuiltInName)
{
    // A text may not redeclare a routine the engine already knows, and names clash regardless of
    // case. The message quotes the later declaration, so A followed by a reports "a".
    EXPECT_EQ(ParseErrorOf(QStringLiteral("function Length(a): integer; begin end;")),
              u"Duplicate function declaration: Length  at line 1");
    EXPECT_EQ(ParseErrorOf(QStringLiteral("procedure A; begin end; procedure a; begin end;")),
              u"Duplicate function declaration: a  at line 1");
}

TEST(ScriptProgram, ExternalDeclarationIsFollowedByMore)
{
    // An external routine has no body, so the parser must go on with the next declaration straight
    // after the library name; Q proves that it does.
    const auto Engine = Parsed(QStringLiteral("procedure P; external 'lib.dll';\nprocedure Q; begin end;"));
    const TScriptFunc* P = Engine->FindFunction(u"p");
    ASSERT_NE(P, nullptr);
    EXPECT_TRUE(P->IsExternal);
    EXPECT_EQ(P->DllName, u"lib.dll");
    EXPECT_NE(Engine->FindFunction(u"q"), nullptr);
    const auto Named = Parsed(QStringLiteral("function R(a: integer): integer; external 'lib' name 'entry';"));
    // The name clause changes what Name() returns, but the routine is still found under r, the
    // name scripts call it by.
    EXPECT_EQ(Named->FindFunction(u"r")->Name(), u"entry");
    EXPECT_EQ(ParseErrorOf(QStringLiteral("procedure P; external 'lib' alias 'x';")), u"'name' expected at line 1");
}

TEST(ScriptProgram, UnitsAreFetchedAndParsedOnce)
{
    // The two units use each other, and UA also uses the main program. Parsing ends because a unit
    // that is already known is not fetched again.
    const std::map<QString, QString> Texts{
        {QStringLiteral("ua"),
         QStringLiteral("unit UA; uses UB, Demo;\nfunction FA: integer; begin result := FB() + 1; end;")},
        {QStringLiteral("ub"), QStringLiteral("unit UB; uses UA;\nfunction FB: integer; begin result := 10; end;")},
    };
    std::map<QString, int> Fetched;
    // The uses list names UA a second time in lower case, which must count as the same unit.
    THtScriptParser Engine(QStringLiteral("program Demo; uses UA, UB, ua;\nx := FA() + FB();"));
    Engine.OnGetUnit = [&](THtScriptParser&, const QString& Name, QString& Text) {
        // The counters have lower-case keys although the program writes UA and UB, so the handler
        // receives the name in lower case. Demo never shows up, since the main program is not
        // asked for.
        ++Fetched[Name];
        const auto It = Texts.find(Name);
        if (It == Texts.end())
            return false;
        Text = It->second;
        return true;
    };
    Engine.Parse();
    Engine.Run();
    // FB gives 10 and FA gives 10 + 1 = 11, so x = 21. The unit count of three includes the main
    // program.
    EXPECT_EQ(Engine.GetVar(QStringLiteral("x")).ToInt32(), 21);
    EXPECT_EQ(Fetched, (std::map<QString, int>{{QStringLiteral("ua"), 1}, {QStringLiteral("ub"), 1}}));
    EXPECT_EQ(Engine.UnitCount(), 3);
    EXPECT_NE(Engine.UnitbyName(u"UB"), nullptr);
    EXPECT_EQ(Engine.FindFunction(u"fb")->UnitName, u"UB");

    // No OnGetUnit handler is set on this engine, and the unit counts as not found. The message
    // names the program that asked, in lower case.
    THtScriptParser Missing(QStringLiteral("program P; uses Nowhere; x := 1;"));
    EXPECT_EQ(ScriptErrorOf([&] { Missing.Parse(); }), u"Unit Nowhere not found at line 1 unit p");
}

TEST(ScriptProgram, NewEngineSeesScripterAndConsole)
{
    // Even an engine with an empty text, neither parsed nor run, offers both objects. The name
    // scripter leads back to the engine itself.
    THtScriptParser Engine(QString{});
    EXPECT_EQ(Engine.GetObj(QStringLiteral("scripter")), &Engine);
    QObject* Console = Engine.GetObj(QStringLiteral("console"));
    ASSERT_NE(Console, nullptr);
    EXPECT_STREQ(Console->metaObject()->className(), "THtConsole");
    // The variable carries its script class as well as its value, and the parent link from
    // THtConsole to TObject gives scripts the inherited members.
    const TExVariable* V = Engine.FindVariable(QStringLiteral("console"), false);
    ASSERT_NE(V->fDataClass, nullptr);
    EXPECT_EQ(V->fDataClass->Name(), u"THtConsole");
    ASSERT_NE(V->fDataClass->Parent, nullptr);
    EXPECT_EQ(V->fDataClass->Parent->Name(), u"TObject");
}

TEST(ScriptProgram, EvaluateLeavesDebuggerModeAlone)
{
    // Evaluate() works on the variables the run left behind, here x = 5, and ignores the case of
    // X.
    const auto Engine = Ran(QStringLiteral("x := 5;"));
    EXPECT_TRUE(Engine->Evaluate(QStringLiteral("X")).Identical(Variant(5)));
    // A host may evaluate expressions while the user is stepping. The mode must survive both
    // calls, and no routine may stay behind in the engine's own list.
    Engine->SetDebuggerMode(sdmStepOver);
    EXPECT_EQ(Engine->Evaluate(QStringLiteral("1+2")).ToInt32(), 3);
    EXPECT_EQ(Engine->Evaluate(QStringLiteral("x * 2")).ToInt32(), 10);
    EXPECT_EQ(Engine->DebuggerMode(), sdmStepOver);
    EXPECT_TRUE(Engine->FLocalProcList.empty());
}

TEST(ScriptProgram, RunFunctionByName)
{
    // This engine has not been parsed. RunFunction() complains about the missing name, while
    // RunFunctionIfExists() refuses to answer before a parse. No statement is running, so both
    // messages give line -1.
    THtScriptParser Fresh(QString{});
    EXPECT_EQ(ScriptErrorOf([&] { Fresh.RunFunction(QStringLiteral("Nope"), {}); }),
              u"Function Nope not found at line -1 \r\n");
    EXPECT_EQ(ScriptErrorOf([&] { Fresh.RunFunctionIfExists(QStringLiteral("Nope"), {}); }),
              u"Script is not parsed at line -1 \r\n");

    const auto Engine =
        Parsed(QStringLiteral("function Add(a, b: integer): integer; begin result := a + b; end;\n"
                              "procedure Exchange(var a; var b); var t: variant; begin t := a; a := b; b := t; end;"));
    // Once the text is parsed, an unknown name is no longer an error for this call and gives Null.
    EXPECT_TRUE(Engine->RunFunctionIfExists(QStringLiteral("Nope"), {}).IsNull());
    EXPECT_EQ(Engine->RunFunction(QStringLiteral("add"), {Variant(2), Variant(3)}).ToInt32(), 5);
    EXPECT_EQ(Engine->RunFunctionIfExists(QStringLiteral("ADD"), {Variant(4), Variant(3)}).ToInt32(), 7);
    // RunVarFunction() writes var parameters back into the array it is given, so the values need a
    // named array. Exchange turns ("left", 2) into (2, "left").
    TVariantArray Pair{Variant("left"), Variant(2)};
    Engine->RunVarFunction(QStringLiteral("exchange"), Pair);
    EXPECT_TRUE(Pair[0].Identical(Variant(2)));
    EXPECT_TRUE(Pair[1].Identical(Variant("left")));
    // Passes 31 empty values to a routine that takes two. The message is about the general limit
    // of 30.
    EXPECT_EQ(ScriptErrorOf([&] { Engine->RunFunction(QStringLiteral("add"), TVariantArray(31)); }),
              u"Too many parameters at line -1 \r\n");
}

TEST(ScriptProgram, HostRoutinesAndUnregistering)
{
    // The routine has to be registered before the text is parsed, because the text calls it. No
    // Parse() stands before Run() here; Run() works from the text on its own.
    THtScriptParser Engine(QStringLiteral("x := Twice(21);"));
    Engine.RegisterFunc(QStringLiteral("Twice(n: integer): integer"),
                        [](QObject*, TScriptStack& Params, int StackTop, int, Variant& Res) {
                            // StackTop is the index of the first argument on the shared stack, and
                            // the result goes out through Res. With 21 on the stack Res becomes
                            // 42.
                            Res = Variant(Params[size_t(StackTop)]->Value().ToInt32() * 2);
                        });
    const TScriptFunc* F = Engine.FindFunction(u"twice");
    ASSERT_NE(F, nullptr);
    // The header was registered without a keyword, and the stored declaration has "function" put
    // in front of it.
    EXPECT_EQ(F->Declaration, u"function Twice(n: integer): integer");
    EXPECT_TRUE(F->IsExternal);
    Engine.Run();
    EXPECT_EQ(Engine.GetVar(QStringLiteral("x")).ToInt32(), 42);
    // The empty callback is never reached, as the name is already taken. The registration error
    // wraps the message that a script declaration would give.
    EXPECT_EQ(ScriptErrorOf([&] { Engine.RegisterFunc(QStringLiteral("Length(s: string): integer"), {}); }),
              u"Error registering function Length(s: string): integer: Duplicate function declaration: Length  at "
              u"line 1");
    // Names are matched without regard to case. The second call returns false because the first
    // one already removed the routine.
    EXPECT_TRUE(Engine.UnregisterFunc(QStringLiteral("TWICE")));
    EXPECT_FALSE(Engine.UnregisterFunc(QStringLiteral("twice")));
}

TEST(ScriptProgram, RegisterEnumGivesOrdinals)
{
    THtScriptParser Engine(QString{});
    // Each key of the enumeration becomes a constant under its bare name, without the enumeration
    // in front, and lookups ignore case. The numbers 0, 1 and 2 are the values Qt gives these
    // three states.
    Engine.RegisterEnum(QMetaEnum::fromType<Qt::CheckState>());
    ASSERT_NE(Engine.FindConst(u"unchecked"), nullptr);
    EXPECT_EQ(Engine.FindConst(u"Unchecked")->ToInt32(), 0);
    EXPECT_EQ(Engine.FindConst(u"PartiallyChecked")->ToInt32(), 1);
    EXPECT_EQ(Engine.FindConst(u"checked")->ToInt32(), 2);
}

TEST(ScriptProgram, CompileRunsEveryRoutineAndTheTree)
{
    // y is declared nowhere, and the assignment inside P creates a variable that is still there
    // after the call. The engine stays usable after Compile(), so Run() follows on the same
    // object.
    const auto Engine = Parsed(QStringLiteral("procedure P; begin y := 1; end;\nP();"));
    EXPECT_NO_THROW(Engine->Compile());
    Engine->Run();
    EXPECT_EQ(Engine->GetVar(QStringLiteral("y")).ToInt32(), 1);
}

TEST(ScriptProgram, HaltFromAnotherThreadEndsAnEndlessLoop)
{
    const auto Engine = Parsed(QStringLiteral("i := 0; while true do i := i + 1;"));
    // The pause gives Run() time to enter the loop, so that i has counted up by the time Halt()
    // arrives.
    std::thread Stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        Engine->Halt();
    });
    // A halt makes Run() return normally instead of raising. The thread uses Engine by reference
    // and must be joined before the pointer goes out of scope.
    Engine->Run();
    Stopper.join();
    EXPECT_GT(Engine->GetVar(QStringLiteral("i")).ToInt32(), 0);
    // The flag is cleared again when the run ends, so the halt does not carry over.
    EXPECT_FALSE(Engine->FHalt);
}

TEST(ScriptProgram, DestroyingAPausedEngineFails)
{
    auto Engine = std::make_unique<THtScriptParser>(QStringLiteral("x := 1;"));
    Engine->SetDebuggerMode(sdmPaused);
    // Destroy() takes the caller's pointer by reference. It checks the debugger mode first, so
    // after the refusal the caller still owns a living engine; when it succeeds, it leaves the
    // pointer null.
    EXPECT_EQ(ScriptErrorOf([&] { THtScriptParser::Destroy(Engine); }), u"Script is paused and cannot be destroyed");
    ASSERT_NE(Engine, nullptr);
    Engine->SetDebuggerMode(sdmNone);
    THtScriptParser::Destroy(Engine);
    EXPECT_EQ(Engine, nullptr);
}

TEST(ScriptProgram, AnonymousFunctions)
{
    THtScriptParser Engine(QString{});
    // With false as the second argument the caller owns the routine, hence the unique_ptr. The
    // text is a bare body, so the result type has to be passed separately.
    std::unique_ptr<TScriptFunc> Wrapped(
        Engine.CreateAnonymousFunction(QStringLiteral("result := 6 * 7"), false, QStringLiteral("integer")));
    EXPECT_EQ(Engine.RunFunction(*Wrapped, {}).ToInt32(), 42);
    // With true the engine keeps the routine, and deleting it here would free it twice. This text
    // brings its own header, so the type argument stays empty.
    TScriptFunc* Owned = Engine.CreateAnonymousFunction(
        QStringLiteral("function(a: integer): integer; begin result := -a; end"), true, {});
    EXPECT_EQ(Engine.RunFunction(*Owned, {Variant(5)}).ToInt32(), -5);
}

TEST(ScriptProgram, AnonymousRoutineInsideAnExpression)
{
    // The routine is a value held in f and is called through that variable, giving 21 * 2 = 42. It
    // is listed among the engine's routines like a declared one.
    const auto Engine =
        Ran(QStringLiteral("f := function(a: integer): integer begin result := a * 2; end;\nr := f(21);"));
    EXPECT_EQ(Engine->GetVar(QStringLiteral("r")).ToInt32(), 42);
    EXPECT_EQ(Engine->FLocalProcList.size(), 1U);
}

TEST(ScriptProgram, StepBudgetEndsARun)
{
    const auto Engine = Parsed(QStringLiteral("i := 0; while true do i := i + 1;"));
    // Running out of steps raises an error, whereas Halt() lets Run() return normally.
    Engine->StepBudget = 1000;
    EXPECT_TRUE(ScriptErrorOf([&] { Engine->Run(); }).startsWith(u"Evaluation takes more than 1000 steps"));
    // A nested evaluation does not start the budget over.
    const auto Nested = Parsed(QStringLiteral("while true do Eval('1 + 1');"));
    Nested->StepBudget = 1000;
    EXPECT_TRUE(ScriptErrorOf([&] { Nested->Run(); }).startsWith(u"Evaluation takes more than 1000 steps"));
    // Handlers that catch the budget error cannot keep a run going: once
    // spent, every further step fails again.
    const auto Caught =
        Parsed(QStringLiteral("function F(d: integer): integer;\nbegin\n  try\n    result := F(d + 1);\n"
                              "  except\n    result := F(d + 1);\n  end;\nend;\n"
                              "while true do try r := F(0); except end;"));
    Caught->StepBudget = 1000;
    // The depth limit makes the innermost call fail, and each handler then calls F once more. The
    // calls double with every level, so 40 levels would mean something like 2 to the power of 40
    // calls if the budget did not end them.
    Caught->MaxCallDepth = 40;
    EXPECT_TRUE(ScriptErrorOf([&] { Caught->Run(); }).startsWith(u"Evaluation takes more than 1000 steps"));
}

TEST(ScriptProgram, UnitChainDepthIsLimited)
{
    THtScriptParser Engine(QStringLiteral("program P; uses U0; x := 1;"));
    // Each unit asks for the next one: U0 uses U1, U1 uses U2, and so on. Every name is new, so
    // fetching a unit just once cannot stop the chain; the depth limit has to.
    Engine.OnGetUnit = [](THtScriptParser&, const QString& Name, QString& Text) {
        Text = QStringLiteral("unit %1; uses U%2;").arg(Name).arg(Name.mid(1).toInt() + 1);
        return true;
    };
    EXPECT_TRUE(ScriptErrorOf([&] { Engine.Parse(); }).startsWith(u"Units nested deeper than 64 levels"));
}
