// The engine under a host debugger: code lines and breakpoints, stepping,
// the pause loop on the script's own thread and across threads, exception
// reports, and the variable visualizers' HTML.

#include "script_debugger_support.h"
#include "script_expression_support.h"

#include "pressbench/script/binding/record_wrapper.h"

#include "platform/reflection/host_adapters.h"
#include "platform/strings/string_list.h"

#include <gtest/gtest.h>

// Host classes whose fields the object visualizer shows: a base that
// declares fields, a middle class that declares none, and a leaf.
class TVisBase : public QObject
{
    Q_OBJECT

public:
    // The angle bracket has to reach the object table as a&lt;b, so this value also tests the
    // escaping of field text.
    QString Title = QStringLiteral("a<b");
    bool Flag = true;
    // The low byte is red and the third byte is blue, so 0x336699 splits into red 99, green 66 and
    // blue 33, and the visualizer has to print it in HTML order as 996633.
    int Colour = 0x336699;
    // The high bit makes this a system colour index, not a red, green and blue mix, and the value
    // is negative as an int. The table has to show the colour it resolves to, 0078d7.
    int SystemColour = int(0x8000000Du);  // the highlight colour
    QObject* Child = nullptr;
    // An event has no value to print. Its row in the expected table holds just the name cell.
    TNotifyEvent OnDone;
};

class TVisMiddle : public TVisBase
{
    Q_OBJECT
};

class TVisLeaf : public TVisMiddle
{
    Q_OBJECT

public:
    int Count = 3;
};

// A host record, carried in scripts by a wrapper object.
struct TVisPoint
{
    // Gives the struct a meta-object without making it a QObject, so it can still be copied into a
    // QVariant. The macro ends in a private section, which is why public has to follow it.
    Q_GADGET

public:
    int X = 0;
};

namespace {

// The colour fields go by the type name the colour visualizer is filed
// under.
const THostType* ColourType()
{
    // Static, because the field table keeps this address after the call returns. Both colour
    // fields share the one object.
    static const THostType T{THostTypeKind::Integer, QStringLiteral("TColor")};
    return &T;
}

// The registry is shared by the whole process while SetUp calls this before each case, so the work
// must happen once only.
void DescribeVisClasses()
{
    THostRegistry& R = THostRegistry::Instance();
    THostClass& Base = R.AddClass(&TVisBase::staticMetaObject);
    // Fields present here mean that an earlier case has already described all three classes.
    if (!Base.Fields.empty())
        return;
    // The order of these calls fixes both the index of each field in Fields and the order of the
    // rows that the object visualizer case expects.
    THostClassBuilder<TVisBase>(Base)
        .Field(QStringLiteral("Title"), &TVisBase::Title)
        .Field(QStringLiteral("Flag"), &TVisBase::Flag)
        .Field(QStringLiteral("Colour"), &TVisBase::Colour)
        .Field(QStringLiteral("SystemColour"), &TVisBase::SystemColour)
        .Field(QStringLiteral("Child"), &TVisBase::Child)
        .Field(QStringLiteral("OnDone"), &TVisBase::OnDone);
    // Both members are plain ints, so the type taken from their declaration would not lead to the
    // colour visualizer. Indexes 2 and 3 are Colour and SystemColour by the order of the calls
    // above; a field inserted before them shifts both.
    Base.Fields[2].Type = ColourType();
    Base.Fields[3].Type = ColourType();
    // Added without any Field call. This gap between leaf and base is what the level tests step
    // across.
    R.AddClass(&TVisMiddle::staticMetaObject);
    THostClassBuilder<TVisLeaf>(R.AddClass(&TVisLeaf::staticMetaObject))
        .Field(QStringLiteral("Count"), &TVisLeaf::Count);
}

// Answers with a fixed text whatever the variable or level. A test registers several of these
// under different type names and reads Mark to see which one the lookup chose.
class TMarkVisualizer : public THtScriptDebuggerVisualizer
{
public:
    explicit TMarkVisualizer(QString AMark) : Mark(std::move(AMark)) {}
    QString GetVariableValue(TExVariable&, int) override { return Mark; }
    const QString Mark;
};

// Sums 1 to 10; line 2 runs ten times.
const QString LoopScript = QStringLiteral("s := 0;\n"
                                          "for i := 1 to 10 do\n"
                                          "  s := s + i;\n"
                                          "done := 1;");

// A routine called from line 5; its body is line 2.
const QString CallScript = QStringLiteral("function Twice(a: integer): integer;\n"
                                          "begin\n"
                                          "  result := a * 2;\n"
                                          "end;\n"
                                          "y := 1;\n"
                                          "y := Twice(y);\n"
                                          "z := y + 1;");

// Each case builds its own engine and debugger. What the cases share is process-wide: the
// utilities' start, the host class registry and the table of visualizers, and the fixture puts the
// last of these back around each case.
class ScriptDebugger : public testing::Test
{
protected:
    void SetUp() override
    {
        // The start is done once per process, and another test in the same program may have done
        // it already.
        if (!HtUtilitiesStarted())
            InitHtUtilities();
        // Every case starts from the four visualizers of program start.
        UnregisterDebuggerVisualizers();
        // Registering after the clearing above gives exactly four entries, a number
        // VisualizerChoiceAndReplacement relies on.
        RegisterDebuggerVisualizers();
        DescribeVisClasses();
    }
    void TearDown() override
    {
        // A case may have registered visualizers of its own or replaced the one for TObject.
        // Restoring the defaults here keeps them from leaking into tests outside this fixture.
        UnregisterDebuggerVisualizers();
        RegisterDebuggerVisualizers();
    }

    // Parsing comes first because breakpoints are accepted only on lines known to have code. A
    // debugger attached to the returned engine has missed the parse, so it has counted no OnCreate
    // for it.
    static std::unique_ptr<THtScriptParser> Parsed(const QString& Text)
    {
        auto Engine = std::make_unique<THtScriptParser>(Text);
        Engine->Parse();
        return Engine;
    }
    // Breakpoint calls name their unit, and for a script without a program heading this is the way
    // to get that name.
    static QString MainUnit(THtScriptParser& Engine) { return Engine.MainUnit()->ScriptUnitName(); }
};

TEST_F(ScriptDebugger, PassCountLetsTheFirstHitsPass)
{
    const auto Engine = Parsed(LoopScript);
    TTestDebugger Debugger(*Engine);
    THtBreakpoint* B = Engine->AddBreakPoint(MainUnit(*Engine), 2, 3, QString());
    ASSERT_NE(B, nullptr);
    int FirstStopAt = 0;
    int CounterAtStop = 0;
    Debugger.AtPause = [&](THtScriptParser& E) {
        FirstStopAt = E.GetVar(QStringLiteral("i")).ToInt32();
        CounterAtStop = B->Counter;
        // The counter is copied out before this call, and B is not used after it. With the
        // breakpoint gone, the remaining 17 of the 20 hits cannot stop the script, which leaves a
        // single entry in Stops.
        E.RemoveBreakpoint(MainUnit(E), 2);
        E.Continue();
    };
    Engine->Run();
    // Both sides of the assignment are hits: the third hit is in the second
    // execution of the line.
    ASSERT_EQ(Debugger.Stops.size(), 1u);
    EXPECT_EQ(Debugger.Stops[0].Line, 2);
    EXPECT_EQ(FirstStopAt, 2);
    EXPECT_EQ(CounterAtStop, 3);
    // The full sum of 1 to 10 shows that the pause neither skipped nor repeated a round.
    EXPECT_EQ(Engine->GetVar(QStringLiteral("s")).ToInt32(), 55);
    EXPECT_EQ(Debugger.Resumes, 1);
}

TEST_F(ScriptDebugger, ConditionStopsOnlyWhereItHoldsAndEveryHitCounts)
{
    const auto Engine = Parsed(LoopScript);
    TTestDebugger Debugger(*Engine);
    // A pass count of 0 holds nothing back, so the condition alone decides.
    THtBreakpoint* B = Engine->AddBreakPoint(MainUnit(*Engine), 2, 0, QStringLiteral("i = 5"));
    ASSERT_NE(B, nullptr);
    std::vector<int> StoppedAt;
    Debugger.AtPause = [&](THtScriptParser& E) {
        StoppedAt.push_back(E.GetVar(QStringLiteral("i")).ToInt32());
        E.Continue();
    };
    Engine->Run();
    // Two stops for one value of i, since each side of the assignment is a hit and the condition
    // holds at both.
    EXPECT_EQ(StoppedAt, (std::vector<int>{5, 5}));
    // Ten rounds with two hits each. The 18 hits at which the condition was false are counted too.
    EXPECT_EQ(B->Counter, 20);
    // Breakpoints and their counters survive a second run.
    Engine->Run();
    // The condition holds for two more hits in the second run, and the counter goes on from 20
    // instead of starting again.
    EXPECT_EQ(StoppedAt.size(), 4u);
    EXPECT_EQ(B->Counter, 40);
}

TEST_F(ScriptDebugger, CodeLinesAndBreakpointRefusals)
{
    const auto Engine = Parsed(QStringLiteral("procedure P;\n"
                                              "begin\n"
                                              "  x := 1;\n"
                                              "  exit;\n"
                                              "end;\n"
                                              "for i := 1 to 2 do begin\n"
                                              "  if i = 1 then\n"
                                              "    continue;\n"
                                              "  break;\n"
                                              "end;\n"
                                              "P;"));
    const QString Unit = MainUnit(*Engine);
    TTestDebugger Debugger(*Engine);
    std::vector<std::uint8_t> Lines = Debugger.GetLinesAttributes(Unit);
    ASSERT_GE(Lines.size(), 11u);
    EXPECT_EQ(Lines.size() % 100, 0u) << "the table grows in steps of 100 lines";
    const std::vector<std::pair<int, int>> Expected{{0, 0}, {1, 0}, {2, 1},  {3, 8},  {4, 0},
                                                    {5, 1}, {6, 1}, {7, 32}, {8, 16}, {10, 1}};
    for (const auto& [Line, Mark] : Expected)
        EXPECT_EQ(Lines[size_t(Line)], Mark) << "line " << Line;

    // Lines with only exit, break or continue, or with no code, take none.
    for (const int Line : {0, 3, 7, 8, -1, 500}) {
        // The list includes -1 and 500 to show that a line outside the table is refused quietly,
        // just like a line without code.
        Debugger.ToggleBreakpoint(Unit, Line);
        EXPECT_FALSE(Engine->HasCodeAt(Unit, Line)) << "line " << Line;
    }
    EXPECT_EQ(Engine->MainUnit()->BreakpointCount(), 0);
    EXPECT_EQ(Debugger.GetLinesAttributes(Unit)[3], 8);

    Debugger.ToggleBreakpoint(Unit, 2);
    // A breakpoint adds the bit 2 to the line's mark, and the code bit stays set.
    EXPECT_EQ(Debugger.GetLinesAttributes(Unit)[2], 1 | 2);
    EXPECT_EQ(Engine->AddBreakPoint(Unit, 2, 0, QString()), nullptr) << "one breakpoint per line";
    // Goes through the host's command, which stores the script ID on the breakpoint that the
    // engine returns. A refused line would return none, and the ID would be dropped.
    Debugger.SetBreakpoint(Unit, 6, 1, QStringLiteral("i > 1"), QStringLiteral("id-6"));
    const THtBreakpoint* Set = Engine->MainUnit()->GetBreakpointAt(6);
    ASSERT_NE(Set, nullptr);
    EXPECT_EQ(Set->ScriptID, u"id-6");
    EXPECT_EQ(Set->ScriptUnitName, Unit);
    EXPECT_EQ(Set->PassCount, 1);
    EXPECT_EQ(Debugger.GetBreakpoints()->Count(), 2);
    Debugger.ToggleBreakpoint(Unit, 2);
    EXPECT_EQ(Debugger.GetLinesAttributes(Unit)[2], 1);
    EXPECT_EQ(Engine->MainUnit()->BreakpointCount(), 1);
}

TEST_F(ScriptDebugger, BreakpointsOfAUsedUnit)
{
    THtScriptParser Engine(QStringLiteral("program Demo; uses Helpers;\n"
                                          "x := Twice(4);"));
    // Must be set before Parse, which asks for the text of Helpers when it meets the uses clause.
    Engine.OnGetUnit = [](THtScriptParser&, const QString&, QString& Text) {
        Text = QStringLiteral("unit Helpers;\n"
                              "function Twice(a: integer): integer;\n"
                              "begin\n"
                              "  result := a * 2;\n"
                              "end;");
        return true;
    };
    // Attached before the parse, unlike in the cases that use Parsed, so that the debugger hears
    // of both units being created.
    TTestDebugger Debugger(Engine);
    Engine.Parse();
    EXPECT_EQ(Debugger.Creates, 2) << "the program and its unit";
    EXPECT_EQ(Engine.AddBreakPoint(QStringLiteral("Demo"), 3, 0, QString()), nullptr);
    // The lower-case name finds the unit declared as Helpers, so unit names are matched without
    // regard to case.
    ASSERT_NE(Engine.AddBreakPoint(QStringLiteral("helpers"), 3, 0, QString()), nullptr);
    // An unknown unit is made on the way, empty.
    EXPECT_EQ(Engine.AddBreakPoint(QStringLiteral("Elsewhere"), 0, 0, QString()), nullptr);
    EXPECT_NE(Engine.UnitbyName(u"elsewhere"), nullptr);
    QString StoppedIn;
    Debugger.AtPause = [&](THtScriptParser& E) {
        StoppedIn = E.CurrentExpressionUnit()->ScriptUnitName();
        // The line is an assignment and would be hit again for its other side. Removing the
        // breakpoint at the first hit keeps the run to one stop.
        E.RemoveBreakpoint(QStringLiteral("Helpers"), 3);
        E.Continue();
    };
    Engine.Run();
    ASSERT_EQ(Debugger.Stops.size(), 1u);
    EXPECT_EQ(Debugger.Stops[0].Line, 3);
    // Compared in lower case because the point is which unit was running, not how its name is
    // spelt.
    EXPECT_EQ(StoppedIn.toLower(), u"helpers");
    EXPECT_EQ(Engine.GetVar(QStringLiteral("x")).ToInt32(), 8);
}

TEST_F(ScriptDebugger, StepOverStaysAtTheCallDepthAndTraceIntoEnters)
{
    struct TCase
    {
        // The stepping operation under test, called on the engine at each pause, so both
        // operations go through the same script and checks.
        void (THtScriptParser::*Step)();
        bool EntersRoutine;
    };
    for (const TCase& C : {TCase{&THtScriptParser::StepOver, false}, TCase{&THtScriptParser::TraceInto, true}}) {
        const auto Engine = Parsed(CallScript);
        TTestDebugger Debugger(*Engine);
        // The stepping starts on the line that calls Twice, where the two operations differ.
        ASSERT_NE(Engine->AddBreakPoint(MainUnit(*Engine), 5, 0, QString()), nullptr);
        Debugger.AtPause = [&](THtScriptParser& E) {
            E.RemoveBreakpoint(MainUnit(E), 5);
            // OnPause records the stop before this runs, so the count includes the current one.
            // Stops 1 to 7 step on, and the eighth lets the script run free, which bounds the
            // test.
            if (Debugger.Stops.size() < 8)
                (E.*C.Step)();
            else
                E.Continue();
        };
        Engine->Run();
        ASSERT_GE(Debugger.Stops.size(), 2u);
        bool Entered = false;
        bool ReachedNextLine = false;
        for (const TDebugStop& S : Debugger.Stops) {
            Entered |= S.Line == 2 && S.Depth == 1;
            ReachedNextLine |= S.Line == 6 && S.Depth == 0;
            if (!C.EntersRoutine) {
                // Stepping over must not stop in the routine at all, so this is checked for each
                // stop and not just through Entered.
                EXPECT_EQ(S.Depth, 0) << "line " << S.Line;
            }
        }
        EXPECT_EQ(Entered, C.EntersRoutine);
        EXPECT_TRUE(ReachedNextLine);
        // y goes from 1 to 2 in Twice, and z is one more. Stepping must not change the result.
        EXPECT_EQ(Engine->GetVar(QStringLiteral("z")).ToInt32(), 3);
    }
}

TEST_F(ScriptDebugger, RunUntilReturnStopsAfterTheRoutineReturns)
{
    const auto Engine = Parsed(CallScript);
    TTestDebugger Debugger(*Engine);
    ASSERT_NE(Engine->AddBreakPoint(MainUnit(*Engine), 2, 0, QString()), nullptr);
    Debugger.AtPause = [&](THtScriptParser& E) {
        if (Debugger.Stops.size() == 1) {
            // Without this the other side of the same assignment would hit the breakpoint again,
            // and the second stop would still be inside the routine.
            E.RemoveBreakpoint(MainUnit(E), 2);
            E.RunUntilReturn();
        } else {
            E.Continue();
        }
    };
    Engine->Run();
    ASSERT_EQ(Debugger.Stops.size(), 2u);
    EXPECT_EQ(Debugger.Stops[0].Line, 2);
    EXPECT_EQ(Debugger.Stops[0].Depth, 1);
    EXPECT_EQ(Debugger.Stops[1].Depth, 0);
    EXPECT_GE(Debugger.Stops[1].Line, 5);
}

TEST_F(ScriptDebugger, RunToCursorAndToTheFirstLine)
{
    const auto Engine = Parsed(CallScript);
    TTestDebugger Debugger(*Engine);
    // Given before the run starts, so the engine has to remember the target. With AtPause unset
    // the debugger continues at the stop, and the single entry shows that the target is used up by
    // it.
    Debugger.RuntoCursor(MainUnit(*Engine), 6);
    Engine->Run();
    ASSERT_EQ(Debugger.Stops.size(), 1u);
    EXPECT_EQ(Debugger.Stops[0].Line, 6);

    Engine->RuntoFirstLine();
    Engine->Run();
    ASSERT_EQ(Debugger.Stops.size(), 2u);
    EXPECT_EQ(Debugger.Stops[1].Line, 4);

    // A disabled debugger ignores run-to-first-line and every breakpoint.
    Engine->SetDebuggerMode(sdmDisabled);
    Engine->RuntoFirstLine();
    // A disabled debugger still accepts a breakpoint; it just does not stop there.
    ASSERT_NE(Engine->AddBreakPoint(MainUnit(*Engine), 4, 0, QString()), nullptr);
    Engine->Run();
    EXPECT_EQ(Debugger.Stops.size(), 2u);
    EXPECT_EQ(Engine->DebuggerMode(), sdmDisabled);
    // OnRun is told of all three runs, including the disabled one.
    EXPECT_EQ(Debugger.Runs, 3);
}

TEST_F(ScriptDebugger, ExceptionsAreReportedAndPause)
{
    struct TCase
    {
        bool TakeOver;
        bool Disabled;
        // Reports expected for one failure. A debugger that takes the exception over hears of it
        // once, one that does not hears of it again when it leaves the caller's expression, and a
        // disabled one hears nothing.
        int Reports;
    };
    // The failure leaves the routine's expression and then the caller's.
    for (const TCase& C : {TCase{true, false, 1}, TCase{false, false, 2}, TCase{true, true, 0}}) {
        const auto Engine = Parsed(QStringLiteral("function G: integer;\n"
                                                  "begin\n"
                                                  "  result := 1 div 0;\n"
                                                  "end;\n"
                                                  "y := G();"));
        TTestDebugger Debugger(*Engine);
        Debugger.TakeOverExceptions = C.TakeOver;
        if (C.Disabled)
            Engine->SetDebuggerMode(sdmDisabled);
        // Reporting does not swallow the error: it still reaches the caller of Run in all three
        // cases.
        EXPECT_NE(ScriptErrorOf([&] { Engine->Run(); }), u"(none)");
        EXPECT_EQ(Debugger.Exceptions, C.Reports);
        // No breakpoint is set, so these stops come from the reports alone, one for each.
        EXPECT_EQ(int(Debugger.Stops.size()), C.Reports);
        if (C.Reports > 0) {
            EXPECT_EQ(Debugger.Stops[0].Line, 2);
        }
    }
}

TEST_F(ScriptDebugger, VariablesOfEveryRunningRoutine)
{
    const auto Engine = Parsed(QStringLiteral("procedure Inner;\n"
                                              "var b: integer;\n"
                                              "begin\n"
                                              "  b := 2;\n"
                                              "  c := b;\n"
                                              "end;\n"
                                              "procedure Outer;\n"
                                              "var a: integer;\n"
                                              "begin\n"
                                              "  a := 1;\n"
                                              "  Inner();\n"
                                              "end;\n"
                                              "g := 'x<y';\n"
                                              "Outer();"));
    TTestDebugger Debugger(*Engine);
    ASSERT_NE(Engine->AddBreakPoint(MainUnit(*Engine), 4, 0, QString()), nullptr);
    QStringList Seen;
    QStringList Stack;
    Debugger.AtPause = [&](THtScriptParser& E) {
        // The breakpoint stays in place and the assignment hits it twice. The values are taken at
        // the first stop only.
        if (Seen.isEmpty()) {
            for (const char* Name : {"b", "a", "g", "nothing"})
                Seen << Debugger.GetDebugVariable(QString::fromLatin1(Name));
            Seen << Debugger.Evaluate(QStringLiteral("b * 10 + 1"));
            // Read during the pause, while both routines are still on the stack.
            Debugger.GetStack(Stack);
        }
        E.Continue();
    };
    Engine->Run();
    // b is local to the routine that is paused, a belongs to its caller and g is global. The
    // unknown name gives an empty entry, hence the two bars in a row, and 2 * 10 + 1 is 21.
    EXPECT_EQ(Seen.join(u'|'), u"<b>b</b>: 2|<b>a</b>: 1|<b>g</b>: x&lt;y||21");
    // The outermost routine comes first.
    EXPECT_EQ(Stack.join(u'|'), u"Outer|Inner");
}

TEST_F(ScriptDebugger, PauseAndResumeFromAnotherThread)
{
    auto Engine = Parsed(LoopScript);
    TTestDebugger Debugger(*Engine);
    // Set before the thread starts. From then on ProcessMessages returns without continuing, so
    // the script stays in its pause loop until this thread gives a command.
    Debugger.Remote = true;
    ASSERT_NE(Engine->AddBreakPoint(MainUnit(*Engine), 2, 0, QString()), nullptr);
    // Declared after the engine and the debugger, so it is destroyed before them. If an assertion
    // ends the test early, its destructor halts and joins the script while both still exist.
    TScriptThread Worker(*Engine);

    ASSERT_TRUE(Debugger.WaitForStops(1));
    EXPECT_TRUE(Debugger.Paused());
    bool OnMain = true;
    ASSERT_TRUE(Debugger.WaitForRound(OnMain));
    EXPECT_FALSE(OnMain);
    EXPECT_EQ(Debugger.LastStop().Line, 2);
    // The paused engine cannot be freed, but it can be asked.
    EXPECT_EQ(ScriptErrorOf([&] { THtScriptParser::Destroy(Engine); }), u"Script is paused and cannot be destroyed");
    ASSERT_NE(Engine, nullptr);
    EXPECT_EQ(Debugger.GetDebugVariable(QStringLiteral("i")), u"<b>i</b>: 1");
    // i is 1 and s is still 0, because the first stop comes before the assignment has stored
    // anything.
    EXPECT_EQ(Debugger.Evaluate(QStringLiteral("i * 100 + s")), u"100");
    EXPECT_TRUE(Debugger.Paused()) << "an evaluation leaves the pause as it was";

    Debugger.ContinueExecution();
    ASSERT_TRUE(Debugger.WaitForStops(2)) << "the other side of the assignment";
    // Removed while the script is held at its second stop. Doing it after the continue would let
    // the round with i = 2 hit the breakpoint first.
    Engine->RemoveBreakpoint(MainUnit(*Engine), 2);
    Debugger.ContinueExecution();
    // The join inside Finish ends the other thread, so the checks below may read the engine and
    // Stops without a lock.
    ASSERT_TRUE(Worker.Finish());
    EXPECT_EQ(Engine->GetVar(QStringLiteral("s")).ToInt32(), 55);
    EXPECT_EQ(Debugger.Stops.size(), 2u);
}

TEST_F(ScriptDebugger, NoPauseWithoutADebugger)
{
    // A default debugger left behind by another test would serve these engines and spoil the case.
    ASSERT_EQ(THtScriptDebugger::DefaultDebugger(), nullptr);
    for (const THtScriptDebuggerMode Mode : {sdmPaused, sdmGotoFirstLine, sdmStepOver, sdmTraceInto}) {
        const auto Engine = Parsed(LoopScript);
        ASSERT_NE(Engine->AddBreakPoint(MainUnit(*Engine), 2, 0, QString()), nullptr);
        // Each of these modes asks for a stop, as does the breakpoint. With nobody to resume the
        // script, the engine must not pause at all.
        Engine->SetDebuggerMode(Mode);
        // On a thread of its own, so that a script stuck in a pause fails the test at the wait
        // limit instead of blocking it.
        TScriptThread Worker(*Engine);
        EXPECT_TRUE(Worker.Finish()) << "mode " << int(Mode);
        EXPECT_EQ(Engine->GetVar(QStringLiteral("done")).ToInt32(), 1);
    }
}

TEST_F(ScriptDebugger, TheProcessWideDebuggerServesEnginesWithoutTheirOwn)
{
    const auto Engine = Parsed(LoopScript);
    TTestDebugger Debugger(*Engine);
    // The constructor of TTestDebugger attached it to this engine. Detaching it leaves the default
    // debugger as the only way to reach it.
    Engine->InstanceDebugger = nullptr;
    THtScriptDebugger::SetDefaultDebugger(&Debugger);
    Engine->RuntoFirstLine();
    Engine->Run();
    // Cleared before the checks, since the pointer is process-wide and Debugger lives only as long
    // as this case.
    THtScriptDebugger::SetDefaultDebugger(nullptr);
    EXPECT_EQ(Debugger.Stops.size(), 1u);
    EXPECT_EQ(Debugger.Runs, 1);
}

TEST_F(ScriptDebugger, DestroyingAnEngineEndsAPauseOnAnotherThread)
{
    auto Engine = Parsed(LoopScript);
    auto Debugger = std::make_unique<TTestDebugger>(*Engine);
    Debugger->Remote = true;
    Engine->RuntoFirstLine();
    // Captures the plain pointer, because reset changes the unique_ptr on this thread while the
    // script is still running on the other. TScriptThread would not do here: it keeps a reference
    // to the engine and may halt it when it ends.
    std::packaged_task<void()> Run([Raw = Engine.get()] { Raw->Run(); });
    std::future<void> Done = Run.get_future();
    std::thread Worker(std::move(Run));
    // Kept for later instead of asserted at once. Leaving the test before the join would destroy a
    // joinable std::thread, which terminates the program.
    const bool Stopped = Debugger->WaitForStops(1);
    // The teardown waits until the script has let go of the engine.
    Engine.reset();
    Worker.join();
    ASSERT_TRUE(Stopped);
    // Would rethrow an error from the run, so the teardown must end the script without one.
    Done.get();
    // The count also matters to the debugger's own destructor: once it is no longer 0, the
    // destructor leaves the freed engine alone.
    EXPECT_EQ(Debugger->Destroys, 1);
    EXPECT_EQ(Debugger->Stops.size(), 1u);
}

TEST_F(ScriptDebugger, ObjectVisualizerShowsDeclaredFieldsByLevel)
{
    // Both objects are declared before the engine, so they outlive the variables that refer to
    // them.
    TVisLeaf Leaf;
    TVisLeaf Child;
    const QString Handle = QString::number(ObjectHandles::HandleOf(&Leaf));
    // The row that leads from the leaf to its nearest ancestor with fields. Level 2 is the
    // distance to TVisBase, counting TVisLeaf as 0 and TVisMiddle as 1.
    const QString Link = QStringLiteral("<tr><td class=\"name\"><a href=\"%1\" level=\"2\"><i class=\"fa "
                                        "fa-plus-square-o\"></i>&nbsp;<b>TVisBase</b></td><td></td></tr>")
                             .arg(Handle);
    const QString Count = QStringLiteral("<tr><td class=\"name\">Count</td><td>3</td></tr>");
    // The base's table has no link row, since no class above it declares fields.
    const QString BaseRows =
        QStringLiteral("<tr><td class=\"name\">Title</td><td>a&lt;b</td></tr>"
                       "<tr><td class=\"name\">Flag</td><td><input type=\"checkbox\" readonly  checked "
                       "</input></td></tr>"
                       "<tr><td class=\"name\">Colour</td><td><span style=\"display: inline-block; vertical-align: "
                       "top; border: solid gray 1px; width: 10px; height: 11px; background: 996633\"></span> "
                       "$996633</td></tr>"
                       "<tr><td class=\"name\">SystemColour</td><td><span style=\"display: inline-block; "
                       "vertical-align: top; border: solid gray 1px; width: 10px; height: 11px; background: "
                       "0078d7\"></span> $0078d7</td></tr>"
                       "<tr><td class=\"name\">Child</td><td>nil</td></tr>"
                       "<tr><td class=\"name\">OnDone</td></tr>");

    THtScriptParser Engine{QString()};
    TTestDebugger Debugger(Engine);
    Engine.RegisterObject(QStringLiteral("leaf"), &Leaf);
    Engine.RegisterObject(QStringLiteral("none"), nullptr);
    // Level 0 shows the leaf's own field below the link, and none of the base's fields.
    EXPECT_EQ(Debugger.GetDebugVariable(QStringLiteral("leaf")),
              QStringLiteral("<table>") + Link + Count + QStringLiteral("</table>"));
    TExVariable& None = *Engine.FindVariable(QStringLiteral("none"), false);
    // A variable holding nil has no object to take a class from, so the lookup finds nothing.
    // Asked directly, the object visualizer still answers with nil.
    EXPECT_EQ(THtScriptDebugger::GetVariableVisualizer(None), nullptr);
    EXPECT_EQ(THtScriptDebuggerObjectVisualizer().GetVariableValue(None, 0), u"nil");
    // The middle class declares nothing: one level up shows the base.
    EXPECT_EQ(Debugger.GetDebugObject(qint64(ObjectHandles::HandleOf(&Leaf)), 1),
              QStringLiteral("<table>") + BaseRows + QStringLiteral("</table>"));
    // A level beyond the top of the class chain gives an empty text, without even the table tags.
    EXPECT_EQ(Debugger.GetDebugObject(qint64(ObjectHandles::HandleOf(&Leaf)), 5), u"");

    Leaf.Child = &Child;
    Leaf.Flag = false;
    // Asking for level 2 gives the base's fields directly, the same level that the link row
    // carries.
    const QString Table = Debugger.GetDebugObject(qint64(ObjectHandles::HandleOf(&Leaf)), 2);
    // A child object now gets a link with its own handle and shows its class name. This link has
    // no level, as it leads to another object and not to an ancestor.
    EXPECT_TRUE(Table.contains(QStringLiteral("<tr><td class=\"name\"><a href=\"%1\"><i class=\"fa "
                                              "fa-plus-square-o\"></i></a>&nbsp;Child</td><td>(TVisLeaf)</td></tr>")
                                   .arg(ObjectHandles::HandleOf(&Child))))
        << Table.toStdString();
    EXPECT_TRUE(Table.contains(QStringLiteral("<input type=\"checkbox\" readonly </input>"))) << Table.toStdString();
}

TEST_F(ScriptDebugger, StringListVisualizerShowsLinesZeroToTwenty)
{
    TStringList Long;
    for (int i = 0; i < 30; ++i)
        Long.Add(QStringLiteral("line<%1>").arg(i));
    TStringList Empty;
    THtScriptParser Engine{QString()};
    TTestDebugger Debugger(Engine);
    Engine.RegisterObject(QStringLiteral("long"), &Long);
    Engine.RegisterObject(QStringLiteral("empty"), &Empty);
    QString Expected;
    // The bound is inclusive: 21 of the 30 lines are shown, and the rest are left out without a
    // mark. The single arg call fills both places of %1, the number and the line's text.
    for (int i = 0; i <= 20; ++i)
        Expected += QStringLiteral("<span style=\"color: blue\">%1 </span>line&lt;%1&gt;<br>").arg(i);
    EXPECT_EQ(Debugger.GetDebugVariable(QStringLiteral("long")), Expected);
    // An empty list gives no text at all, not even a label with the variable's name.
    EXPECT_EQ(Debugger.GetDebugVariable(QStringLiteral("empty")), u"");
}

TEST_F(ScriptDebugger, VisualizerChoiceAndReplacement)
{
    EXPECT_EQ(DebuggerVisualizerCount(), 4);
    // One variable for each simple kind: integer, floating point, string and boolean.
    THtScriptParser Engine(QStringLiteral("n := 7; d := 2.5; s := 'text'; b := true;"));
    Engine.Parse();
    Engine.Run();
    TVisLeaf Leaf;
    Engine.RegisterObject(QStringLiteral("leaf"), &Leaf);
    const auto Chosen = [&](const char* Name) {
        return THtScriptDebugger::GetVariableVisualizer(*Engine.FindVariable(QString::fromLatin1(Name), false));
    };
    // By default only objects find one, through the root class.
    for (const char* Name : {"n", "d", "s", "b"})
        EXPECT_EQ(Chosen(Name), nullptr) << Name;
    // The lower-case name finds the entry for TObject, so type names are matched without regard to
    // case.
    EXPECT_EQ(Chosen("leaf"), THtScriptDebugger::GetTypeVisualizer(QStringLiteral("tobject")));

    for (const char* Type : {"integer", "single", "string", "TVisMiddle"})
        THtScriptDebugger::RegisterVisualizer(QString::fromLatin1(Type),
                                              std::make_unique<TMarkVisualizer>(QString::fromLatin1(Type)));
    // Differs from the registered name only in case, so it takes that entry's place. The count
    // goes from 4 to 8 and not to 9.
    THtScriptDebugger::RegisterVisualizer(QStringLiteral("TOBJECT"), std::make_unique<TMarkVisualizer>("root"));
    EXPECT_EQ(DebuggerVisualizerCount(), 8) << "a second TObject replaces the first";
    // A floating point value is looked up as single. The leaf has no entry of its own and takes
    // the one for TVisMiddle, its nearest registered ancestor, ahead of the root.
    const std::vector<std::pair<const char*, const char*>> Expected{
        {"n", "integer"}, {"d", "single"}, {"s", "string"}, {"leaf", "TVisMiddle"}};
    for (const auto& [Name, Mark] : Expected) {
        // The cast gives null both when nothing was found and when one of the default visualizers
        // was chosen, so either mistake fails the check below.
        auto* V = dynamic_cast<TMarkVisualizer*>(Chosen(Name));
        ASSERT_NE(V, nullptr) << Name;
        EXPECT_EQ(V->Mark, QString::fromLatin1(Mark)) << Name;
    }
    // None of the names registered above applies to a boolean, and there is no general fallback.
    EXPECT_EQ(Chosen("b"), nullptr);
    // A record goes by its record type, not by the wrapper's classes.
    TExVariable Record(QStringLiteral("p"), nullptr);
    Record.SetAsObject(new HostBinding::THtRecordWrapper(QVariant::fromValue(TVisPoint())));
    ASSERT_TRUE(Record.IsRecord);
    // The wrapper is an object and TObject has a visualizer, yet none is found: a record does not
    // fall back to the root class.
    EXPECT_EQ(THtScriptDebugger::GetVariableVisualizer(Record), nullptr);
    THtScriptDebugger::RegisterVisualizer(QStringLiteral("TVisPoint"), std::make_unique<TMarkVisualizer>("point"));
    auto* PointVisualizer = dynamic_cast<TMarkVisualizer*>(THtScriptDebugger::GetVariableVisualizer(Record));
    ASSERT_NE(PointVisualizer, nullptr);
    EXPECT_EQ(PointVisualizer->Mark, u"point");
    auto* Root = dynamic_cast<TMarkVisualizer*>(THtScriptDebugger::GetTypeVisualizer(QStringLiteral("TObject")));
    ASSERT_NE(Root, nullptr);
    // Found under the usual spelling although it was registered in capitals.
    EXPECT_EQ(Root->Mark, u"root");
}

TEST_F(ScriptDebugger, BaseVisualizerCutsLongValues)
{
    THtScriptParser Engine(QStringLiteral("long := ''; for i := 1 to 300 do long := long + 'x'; empty := Null;"));
    Engine.Parse();
    Engine.Run();
    // Used directly, as the host does when the lookup finds no visualizer for a variable.
    THtScriptDebuggerVisualizer Base;
    // The limit of 200 characters applies to the value alone; the label in front is not counted.
    // Nothing marks that the other 100 were cut.
    EXPECT_EQ(Base.GetVariableValue(*Engine.FindVariable(QStringLiteral("long"), false), 0),
              QStringLiteral("<b>long</b>: ") + QString(200, u'x'));
    // Null prints as an empty value after the label, so the variable can still be told from an
    // unknown one, which gives no text.
    EXPECT_EQ(Base.GetVariableValue(*Engine.FindVariable(QStringLiteral("empty"), false), 0), u"<b>empty</b>: ");
}

}  // namespace

#include "script_debugger_test.moc"
