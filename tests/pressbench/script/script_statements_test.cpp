/*
 * Checks how statements steer a run, mostly through a table of script texts whose variable s is
 * read back afterwards or whose error message is compared. RunAndRead() and RunScript() parse,
 * compile and run each text in a new engine, so the rows share no state. Where a host object, the
 * parsed tree or a second thread is involved, the test builds its engine itself and does any setup
 * before Parse(). Those tests use the table's fixture but never call GetParam(), which has a value
 * just in the parameterized test.
 */
#include "script_run_support.h"

#include "pressbench/script/engine/object_handles.h"
#include "pressbench/script/engine/statements.h"

#include <gtest/gtest.h>

#include <QObject>

#include <atomic>
#include <thread>

namespace {

// A text and the value of s after running it, or with Fails the start of
// the message of the script error it raises.
struct TRunCase
{
    const char* Title;
    // A row that expects a value has to leave it in s, the one variable that is read.
    const char* Text;
    const char* Expected;
    // Off by default, so value rows can leave it out. When set, Expected is a prefix, because
    // messages may go on with a line number and call-stack text.
    bool Fails = false;
};

class ScriptStatements : public testing::TestWithParam<TRunCase>
{};

TEST_P(ScriptStatements, Table)
{
    const TRunCase& C = GetParam();
    QString Got;
    // The message takes the place of the value, so an error in a row that expects a value shows up
    // as a mismatch with its text printed. Exceptions of other types are not caught and fail the
    // row.
    try {
        Got = RunAndRead(QString::fromUtf8(C.Text), QStringLiteral("s"));
    } catch (const EHtScriptException& E) {
        Got = E.Message();
    }
    const QString Expected = QString::fromUtf8(C.Expected);
    EXPECT_TRUE(C.Fails ? Got.startsWith(Expected) : Got == Expected) << Got.toStdString();
}

// The bounds fix the number of passes. In "1 to 5" the body adds 1 to i, yet five passes run and
// show 1, 3, 5, 7, 9, beyond the bound. A downto loop sets i afresh each time, so adding 10 has no
// effect. After the loop i is one past the end going up (4 for "1 to 3"), equal to the end going
// down, and untouched if no pass ran. A continue inside an except handler just ends the handler,
// so the rest of the body still runs and gives "12".
const TRunCase StatementCases[] = {
    {"EmptyUpwardLoopLeavesVariable", "i := 7; for i := 1 to 0 do s := 'ran'; s := s + IntToStr(i);", "7"},
    {"DowntoVisitsAndLeavesEnd", "s := ''; for i := 3 downto 1 do s := s + IntToStr(i); s := s + '/' + IntToStr(i);",
     "321/1"},
    {"UpwardLeavesEndPlusOne", "for i := 1 to 3 do ; s := i;", "4"},
    {"BodyChangesAscendingVariable", "s := ''; for i := 1 to 5 do begin s := s + IntToStr(i) + ','; i := i + 1; end;",
     "1,3,5,7,9,"},
    {"BodyCannotChangeDowntoValues", "s := ''; for i := 5 downto 1 do begin s := s + IntToStr(i); i := i + 10; end;",
     "54321"},
    {"NonIntegerLoopVariableCounts", "s := ''; for i := 1 to 3 do begin s := s + IntToStr(i); i := '4'; end;", "155"},
    {"ForInTextWithIndex", "s := ''; for c in 'abc' index k do s := s + c + IntToStr(k);", "a1b2c3"},
    {"ForInArrayWithIndex",
     "s := ''; for v in makearray(10, 20, 30) index k do s := s + IntToStr(k) + ':' + IntToStr(v) + ' ';",
     "0:10 1:20 2:30 "},
    {"ParallelRunsAscendingOnCaller", "s := ''; parallel for i := 3 downto 1 do s := s + IntToStr(i);", "123"},
    {"InlineLoopVariable", "s := ''; for var j: integer := 1 to 2 do s := s + IntToStr(j);", "12"},
    {"BreakLeavesWhile", "s := 'a'; while true do break; s := s + 'b';", "ab"},
    {"WhileLoop", "i := 0; while i < 5 do i := i + 1; s := i;", "5"},
    {"RepeatRunsUntilTrue", "x := 0; repeat x := x + 1 until x > 3; s := x;", "4"},
    {"BreakInsideCaseLeavesLoop",
     "s := ''; for i := 1 to 5 do begin case i of 3: break; end; s := s + IntToStr(i); end;", "12"},
    {"ContinueSkipsRest", "s := ''; for i := 1 to 4 do begin if i = 2 then continue; s := s + IntToStr(i); end;",
     "134"},
    {"ContinueInExceptHandlerIsNormal",
     "s := ''; for i := 1 to 2 do begin try x := 1 div 0; except continue; end; s := s + IntToStr(i); end;", "12"},
    {"CaseRunsFirstMatchOnly", "x := 2; case x of 2: s := 'first'; 1, 2: s := 'second'; end;", "first"},
    {"CaseElse", "x := 9; case x of 1: s := 'one'; else s := 'other'; end;", "other"},
    {"CaseLabelList", "x := 3; case x of 1, 3: s := 'odd'; 2: s := 'even'; end;", "odd"},
    {"IfElse", "x := 1; if x > 1 then s := 'big' else s := 'small';", "small"},
    {"CompoundAssignment", "s := 5; s += 3; s *= 2;", "16"},
    {"InlineIf", "x := 4; s := if x > 3 then 'big' else 'small';", "big"},
    {"InlineCase", "x := 2; s := case x of 1: 'a'; 2: 'b'; else 'z' end;", "b"},
    {"InlineCaseNoMatchNoElse", "x := 7; s := 'kept'; s := s + case x of 1: 'a'; end;", "kept"},
    {"ExceptCatchesRuntimeError", "try x := 1 div 0; s := 'no'; except s := 'caught'; end;", "caught"},
    {"FinallyRunsAfterNormalBlock", "try s := 'a'; finally s := s + 'b'; end;", "ab"},
    {"FinallyRunsBeforeErrorPasses", "s := ''; try try x := 1 div 0; finally s := 'f'; end; except s := s + 'e'; end;",
     "fe"},
    {"ReraiseInExcept", "s := ''; try try x := 1 div 0; except s := 'i'; raise; end; except s := s + 'o'; end;", "io"},
    {"ExitLeavesProgram", "s := 'a'; exit; s := 'b';", "a"},
    {"BreakOutsideLoop", "x := 1; break;", "BREAK/CONTINUE should be used inside loop only at line 1", true},
    {"UnattachedElse", "x := 1;\nif x = 1 then x := 2; else x := 3;", "Unexpected token else at line 2", true},
    {"ExitWithoutResult", "exit(5);", "No Result variable found for exit()", true},
    {"ForInOverNumber", "for v in 5 do ;", "No enumerator found for simple type 3", true},
    {"MissingDo", "for i := 1 to 2; x := 1;", "do expected", true},
    {"MissingThen", "if 1; x := 1;", "then expected", true},
    {"MissingTo", "for i := 1; 2 do ;", "to expected", true},
    {"MissingUntil", "repeat x := 1;", "until expected", true},
    {"MissingExcept", "try x := 1; end;", "except of finally expected", true},
    {"UnclosedBlock", "begin x := 1;", "end expected but", true},
    {"InlineCaseNeedsSeparator", "s := case x of 1: 'a'; 2: 'b' end;", "Expression expected", true},
    {"CaseKeywordLabel", "case x of while: x := 1; end;", "Unexpected token while", true},
    {"RaiseNeedsObject", "raise 5;", "Object instance expected", true},
};

// Titles become test names, so they must be unique and hold just letters and digits.
INSTANTIATE_TEST_SUITE_P(Table, ScriptStatements, testing::ValuesIn(StatementCases),
                         [](const testing::TestParamInfo<TRunCase>& Info) { return std::string(Info.param.Title); });

// An object whose elements scripts walk with for-in.
class TTripleBox : public QObject
{
    Q_OBJECT
};

// Starts in front of the first element, so Next() has to be called before each GetCurrent().
class TTripleEnumerator : public THtScriptEnumerator
{
public:
    // Moves on before comparing: Pos goes through 1, 2 and 3 with true, and the fourth call makes
    // it 4 and returns false.
    bool Next() override { return ++Pos <= 3; }
    void GetCurrent(Variant& Value) override { Value = Variant(QStringLiteral("e%1").arg(Pos)); }

private:
    int Pos = 0;
};

TEST_F(ScriptStatements, ForInEnumeratedObjectCountsIndexFromZero)
{
    // Declared before the engine and so destroyed after it, as the engine's variable box refers to
    // this object.
    TTripleBox Box;
    THtScriptParser Engine(QStringLiteral("s := ''; for v in box index k do s := s + v + IntToStr(k);"));
    auto Class = std::make_unique<TScriptClass>(QStringLiteral("TTripleBox"), &TTripleBox::staticMetaObject);
    // A factory rather than one shared enumerator, because the position is kept inside it and each
    // loop has to start from the beginning.
    Class->EnumeratorClass = [](QObject&) { return std::make_unique<TTripleEnumerator>(); };
    Engine.AddClass(std::move(Class));
    RegisterIntToStr(Engine);
    Engine.SetVar(QStringLiteral("box"), ObjectToVariant(&Box));
    Engine.Parse();
    Engine.Run();
    // The index counts from 0 although the elements are numbered from 1, so the pairs are e1 with
    // 0, e2 with 1 and e3 with 2.
    EXPECT_EQ(Engine.GetVar(QStringLiteral("s")).ToString(), QStringLiteral("e10e21e32"));
    ObjectHandles::Forget(&Box);
}

TEST_F(ScriptStatements, ExceptionMessageOnlyInsideHandler)
{
    const auto Engine =
        RunScript(QStringLiteral("try x := 1 div 0; except s := ExceptionMessage(); end; t := ExceptionMessage();"));
    EXPECT_TRUE(Engine->GetVar(QStringLiteral("s")).ToString().startsWith(u"Division by zero at line 0"));
    EXPECT_EQ(Engine->GetVar(QStringLiteral("t")).ToString(), QString());
}

TEST_F(ScriptStatements, FindExpressionReturnsLastMatchInWalkOrder)
{
    THtScriptParser Engine(QStringLiteral("if a then begin b := c + d; end;"));
    Engine.Parse();
    TScriptExpression* Ex = nullptr;
    int Index = -1;
    // Counted from 1, a is character 4 and d is character 26. Character 12 lies inside the word
    // begin, where no expression stands, so that search finds nothing.
    ASSERT_TRUE(Engine.Tree->FindExpression(4, Ex, Index));
    EXPECT_EQ(Ex->GetItem(Index).Variable->Name(), QStringLiteral("a"));
    ASSERT_TRUE(Engine.Tree->FindExpression(26, Ex, Index));
    EXPECT_EQ(Ex->GetItem(Index).Variable->Name(), QStringLiteral("d"));
    EXPECT_FALSE(Engine.Tree->FindExpression(12, Ex, Index));
    // Without the flag just the top-level statement is listed, here the if.
    TStatementChildren Flat;
    Engine.Tree->GetStatementsAndExpressions(Flat, false);
    ASSERT_EQ(Flat.size(), 1u);
    TStatementChildren All;
    Engine.Tree->GetStatementsAndExpressions(All, true);
    // if, its condition, the block, the assignment and its two sides.
    EXPECT_EQ(All.size(), 6u);
}

TEST_F(ScriptStatements, ForInOverNilObject)
{
    THtScriptParser Engine(QStringLiteral("for v in o do ;"));
    // An empty object reference is still of object type, so the loop reports a missing object and
    // not a simple type without an enumerator.
    Engine.SetVar(QStringLiteral("o"), ObjectToVariant(nullptr));
    Engine.Parse();
    try {
        Engine.Run();
        // Reached just when Run() returns without raising. FAIL() leaves the test function and
        // throws nothing, so the handler below does not see it.
        FAIL() << "no error";
    } catch (const EHtScriptException& E) {
        EXPECT_TRUE(E.Message().startsWith(QStringLiteral("Object is nul"))) << E.what();
    }
}

TEST_F(ScriptStatements, DeepNestingIsRefusedNotRecursedInto)
{
    // Nesting this deep could exhaust the stack if the parser simply followed it, and no handler
    // could catch that. The parser has to give up by itself with a script error.
    const QString Text = QStringLiteral("begin ").repeated(100000) + QStringLiteral("x := 1;");
    EXPECT_THROW(RunScript(Text), EHtScriptException);
}

TEST_F(ScriptStatements, BreakOutsideLoopIsWarningInTolerantMode)
{
    auto Engine = RunScript(QStringLiteral("x := 1;\nbreak;\nx := 2;"), true);
    const auto& Warnings = Engine->MainUnit()->Warnings();
    ASSERT_EQ(Warnings.size(), 1u);
    EXPECT_EQ(Warnings[0].Message, QStringLiteral("BREAK/CONTINUE should be used inside loop only"));
    EXPECT_EQ(Warnings[0].WarningType, swtError);
    // Counted from zero, so 1 is the second line, where the break stands. The message itself has
    // no line number here.
    EXPECT_EQ(Warnings[0].SourceLine, 1);
    // The top-level break still ends the run.
    EXPECT_EQ(Engine->GetVar(QStringLiteral("x")).ToInt32(), 1);
}

TEST_F(ScriptStatements, StatementLeftIncompleteFailsWhenRun)
{
    // The if has no condition. Tolerant mode lets the text through the parser, but the broken
    // statement must raise when its turn comes and not be skipped. x stays 1 because the
    // assignment before it has already run.
    THtScriptParser Engine(QStringLiteral("x := 1;\nif then x := 2;"));
    Engine.TolerantMode = true;
    Engine.Parse();
    EXPECT_THROW(Engine.Run(), EHtScriptException);
    EXPECT_EQ(Engine.GetVar(QStringLiteral("x")).ToInt32(), 1);
}

TEST_F(ScriptStatements, RaiseInFinallyAfterNormalBlockReturnsRaise)
{
    THtScriptParser Engine(QStringLiteral("try x := 1; finally raise; end;"));
    Engine.Parse();
    // The tree keeps ownership of the statement; this pointer just looks at it. The cast gives
    // null if the parser built another kind of statement.
    auto* Try = dynamic_cast<TTryExceptStatement*>(Engine.Tree->List.at(0).get());
    ASSERT_NE(Try, nullptr);
    // Runs the statement directly and not through the engine, so that its result code can be seen.
    // The raise comes back as erRaise and not as a C++ exception.
    EXPECT_EQ(Try->Run(), erRaise);
}

TEST_F(ScriptStatements, EndlessLoopEndsOnHaltFromAnotherThread)
{
    THtScriptParser Engine(QStringLiteral("n := 0; while true do n := n + 1;"));
    Engine.Parse();
    // Shared by both threads, hence atomic.
    std::atomic<bool> Done = false;
    std::thread Stopper([&] {
        // Halt() is repeated until Run() has returned, so it does not matter whether the first
        // calls come before the loop has started.
        while (!Done) {
            Engine.Halt();
            std::this_thread::yield();
        }
    });
    Engine.Run();
    // Has to come before join(), since the thread leaves its loop just when it sees this flag.
    Done = true;
    Stopper.join();
    // Getting here is the whole check. The value of n is not tested, as the halt may arrive before
    // the loop has counted at all.
    SUCCEED();
}

}  // namespace

#include "script_statements_test.moc"
