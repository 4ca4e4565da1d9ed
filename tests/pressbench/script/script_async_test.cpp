// Background routines and timers of a script engine and their completions
// on the main thread, the engine lock between threads, and the console.

#include "script_debugger_support.h"
#include "script_expression_support.h"
#include "script_thread_log.h"

#include "pressbench/script/async/script_async.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QRegularExpression>

#include <atomic>

namespace {

// Runs the main thread's event loop until Done holds; false when the wait
// limit passed first.
bool PumpUntil(const std::function<bool()>& Done)
{
    const auto Deadline = std::chrono::steady_clock::now() + TestWaitLimit;
    while (!Done()) {
        if (std::chrono::steady_clock::now() > Deadline)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

class ScriptAsync : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!HtUtilitiesStarted())
            InitHtUtilities();
        Engine = std::make_unique<THtScriptParser>(QString());
        Log.Register(*Engine);
    }

    // Parses and runs Text in the test's engine.
    void Run(const QString& Text)
    {
        auto E = std::make_unique<THtScriptParser>(Text);
        Log.Register(*E);
        E->Parse();
        E->Run();
        Engine = std::move(E);
    }
    bool TasksEnd()
    {
        return PumpUntil([&] { return Engine->PendingTaskCount() == 0; });
    }

    TThreadLog Log;
    std::unique_ptr<THtScriptParser> Engine;
};

TEST_F(ScriptAsync, BackgroundResultCompletesOnTheMainThread)
{
    Run(TaggedWorkAndDone + QStringLiteral("Async(@Work, @Done, 20);"));
    ASSERT_TRUE(PumpUntil([&] { return Engine->GetVar(QStringLiteral("total")).ToInt32() == 60; }));
    const auto Calls = Log.Calls();
    ASSERT_EQ(Calls.size(), 2u);
    EXPECT_EQ(Calls[0].first, u"work");
    EXPECT_NE(Calls[0].second, std::this_thread::get_id());
    EXPECT_EQ(Calls[1].first, u"done");
    EXPECT_EQ(Calls[1].second, std::this_thread::get_id());
    EXPECT_TRUE(TasksEnd());
}

TEST_F(ScriptAsync, NoCompletionWithoutAResult)
{
    // A routine that returns nothing, and one that fails.
    Run(QStringLiteral("procedure Nothing;\n"
                       "begin\n"
                       "  Tag('nothing');\n"
                       "end;\n"
                       "function Fails: integer;\n"
                       "begin\n"
                       "  Tag('fails');\n"
                       "  result := 1 div 0;\n"
                       "end;\n"
                       "procedure Done(r: integer);\n"
                       "begin\n"
                       "  Tag('done');\n"
                       "end;\n"
                       "procedure DoneToo(r: integer);\n"
                       "begin\n"
                       "  Tag('done too');\n"
                       "end;\n"
                       "Async(@Nothing, @Done);\n"
                       "Async(@Fails, @DoneToo);"));
    ASSERT_TRUE(TasksEnd());
    QStringList Names;
    for (const auto& Call : Log.Calls())
        Names << Call.first;
    Names.sort();
    EXPECT_EQ(Names.join(u','), u"fails,nothing");
}

TEST_F(ScriptAsync, ASecondTimeoutForTheSameRoutineReplacesTheFirst)
{
    Run(QStringLiteral("procedure Done(v: string);\n"
                       "begin\n"
                       "  Tag(v);\n"
                       "end;\n"
                       "t1 := SetTimeout(@Done, 3600000, 'first');\n"
                       "t2 := SetTimeout(@Done, 1, 'second');"));
    EXPECT_NE(Engine->GetVar(QStringLiteral("t1")).Handle(), Engine->GetVar(QStringLiteral("t2")).Handle());
    ASSERT_TRUE(TasksEnd()) << "the replaced timer ends at once";
    const auto Calls = Log.Calls();
    ASSERT_EQ(Calls.size(), 1u);
    EXPECT_EQ(Calls[0].first, u"second");
    EXPECT_EQ(Calls[0].second, std::this_thread::get_id());
}

TEST_F(ScriptAsync, ClearIntervalCancelsAWaitingTimer)
{
    Run(QStringLiteral("procedure Done;\n"
                       "begin\n"
                       "  Tag('done');\n"
                       "end;\n"
                       "procedure ClearAgain;\n"
                       "begin\n"
                       "  ClearInterval(t);\n"
                       "end;\n"
                       "t := SetTimeout(@Done, 3600000);\n"
                       "ClearInterval(console);\n"
                       "ClearInterval(t);\n"
                       "ClearAgain();"));
    ASSERT_TRUE(TasksEnd());
    EXPECT_TRUE(Log.Calls().empty());
    // The freed task is no object any more; clearing it again does nothing.
    EXPECT_EQ(ScriptErrorOf([&] { Engine->RunFunction(QStringLiteral("ClearAgain"), {}); }), u"(none)");
}

TEST_F(ScriptAsync, DestroyingTheEngineWakesItsTimers)
{
    Run(QStringLiteral("procedure Done;\n"
                       "begin\n"
                       "  Tag('done');\n"
                       "end;\n"
                       "t := SetTimeout(@Done, 3600000);"));
    QObject* Task = ObjectHandles::Lookup(Engine->GetVar(QStringLiteral("t")).Handle());
    ASSERT_NE(Task, nullptr);
    std::atomic<bool> Gone = false;
    QObject::connect(Task, &QObject::destroyed, [&] { Gone = true; });
    Engine.reset();
    EXPECT_TRUE(PumpUntil([&] { return Gone.load(); })) << "the hour-long wait ended";
    EXPECT_TRUE(Log.Calls().empty());
}

TEST_F(ScriptAsync, OneThreadAtATimeRunsScriptCode)
{
    std::atomic<int> Inside = 0;
    std::atomic<int> MostInside = 0;
    auto E = std::make_unique<THtScriptParser>(QStringLiteral("procedure Busy;\n"
                                                              "var k: integer;\n"
                                                              "begin\n"
                                                              "  for k := 1 to 20 do Enter();\n"
                                                              "end;\n"
                                                              "function Work: integer;\n"
                                                              "begin\n"
                                                              "  Busy();\n"
                                                              "  result := 1;\n"
                                                              "end;\n"
                                                              "procedure Done(r: integer);\n"
                                                              "begin\n"
                                                              "  finished := r;\n"
                                                              "end;\n"
                                                              "Async(@Work, @Done);"));
    // Stays inside a little, so that an unguarded second thread would meet it.
    E->RegisterMagicFunc(
        QStringLiteral("Enter"),
        [&](THtScriptParser&, TScriptStack&, int, int, Variant&) {
            MostInside = std::max(MostInside.load(), ++Inside);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            --Inside;
        },
        0, QStringLiteral("procedure Enter"), false);
    E->Parse();
    E->Run();
    E->RunFunction(QStringLiteral("Busy"), {});
    ASSERT_TRUE(PumpUntil([&] { return E->GetVar(QStringLiteral("finished")).ToInt32() == 1; }));
    EXPECT_EQ(MostInside, 1);
}

TEST_F(ScriptAsync, TaskArgumentsAreChecked)
{
    Run(QStringLiteral("procedure Done; begin end;\n"
                       "procedure BadTimeout; begin SetTimeout(5, 10); end;\n"
                       "procedure BadAsync; begin Async(@Done, 'x'); end;\n"
                       "procedure BadClear; begin ClearInterval(5); end;"));
    const std::vector<std::pair<const char*, const char*>> Cases{{"BadTimeout", "Function expected"},
                                                                 {"BadAsync", "Function expected"},
                                                                 {"BadClear", "Variant is not of object type"}};
    for (const auto& [Name, Error] : Cases)
        EXPECT_TRUE(ScriptErrorOf([&] {
                        Engine->RunFunction(QString::fromLatin1(Name), {});
                    }).startsWith(QString::fromLatin1(Error)))
            << Name;
    EXPECT_EQ(Engine->PendingTaskCount(), 0);
}

TEST_F(ScriptAsync, ConsoleMembersIgnoreCaseAndReachTheDebugger)
{
    THtScriptParser E(QStringLiteral("console.log('a'); console.Info('b'); console.WARN('c');\n"
                                     "console.Error(1 + 2); Writeln('e');"));
    TTestDebugger Debugger(E);
    E.Parse();
    E.Run();
    const std::vector<std::pair<THtConsoleMessageType, QString>> Expected{
        {cmtLog, "a"}, {cmtInfo, "b"}, {cmtWarn, "c"}, {cmtError, "3"}, {cmtLog, "e"}};
    EXPECT_EQ(Debugger.Console, Expected);
    EXPECT_NE(ScriptErrorOf([] {
                  THtScriptParser Other(QStringLiteral("console.trace('x');"));
                  Other.Parse();
                  Other.Run();
              }),
              u"(none)");
}

TEST_F(ScriptAsync, ConsoleTimersKeepTheirFirstStart)
{
    THtScriptParser E(QStringLiteral("console.time('a');\n"
                                     "Sleep(30);\n"
                                     "console.time('a');\n"
                                     "console.timeend('a');\n"
                                     "console.TimeEnd('a');\n"
                                     "console.timeend('never');"));
    TTestDebugger Debugger(E);
    E.Parse();
    E.Run();
    ASSERT_EQ(Debugger.Console.size(), 1u);
    EXPECT_EQ(Debugger.Console[0].first, cmtInfo);
    const QRegularExpressionMatch M =
        QRegularExpression(QStringLiteral("^a: (\\d+)ms$")).match(Debugger.Console[0].second);
    ASSERT_TRUE(M.hasMatch()) << Debugger.Console[0].second.toStdString();
    EXPECT_GE(M.captured(1).toInt(), 30) << "measured from the first time('a')";
}

TEST_F(ScriptAsync, ConsoleAssert)
{
    struct TCase
    {
        const char* Call;
        const char* Error;    // start of the error; "" none
        const char* Message;  // sent to the debugger; "" none
    };
    const TCase Cases[] = {
        {"console.assert(1 = 1, 'm')", "", ""},
        {"console.assert(1 = 2, 'm')", "Assertion failed: m", "m"},
        {"console.ASSERT(false, 'x<y')", "Assertion failed: x<y", "x<y"},
        {"console.assert(false)", "Not enough parameters in stack when calling function assert", ""},
    };
    for (const TCase& C : Cases) {
        THtScriptParser E(QString::fromLatin1(C.Call));
        TTestDebugger Debugger(E);
        E.Parse();
        const QString Error = ScriptErrorOf([&] { E.Run(); });
        if (*C.Error)
            EXPECT_TRUE(Error.startsWith(QString::fromLatin1(C.Error))) << C.Call << ": " << Error.toStdString();
        else
            EXPECT_EQ(Error, u"(none)") << C.Call;
        if (*C.Message) {
            ASSERT_EQ(Debugger.Console.size(), 1u) << C.Call;
            EXPECT_EQ(Debugger.Console[0], std::make_pair(cmtError, QString::fromLatin1(C.Message)));
        } else {
            EXPECT_TRUE(Debugger.Console.empty()) << C.Call;
        }
    }
}

QStringList DebugOutput;

void CaptureDebugOutput(QtMsgType, const QMessageLogContext&, const QString& Text)
{
    DebugOutput << Text;
}

TEST_F(ScriptAsync, ConsoleWithoutADebuggerWritesTheDebugOutput)
{
    ASSERT_EQ(THtScriptDebugger::DefaultDebugger(), nullptr);
    DebugOutput.clear();
    const QtMessageHandler Previous = qInstallMessageHandler(CaptureDebugOutput);
    THtScriptParser E(QStringLiteral("console.time('t'); console.warn('w'); console.timeend('t');\n"
                                     "console.assert(false, 'm');"));
    E.Parse();
    const QString Error = ScriptErrorOf([&] { E.Run(); });
    qInstallMessageHandler(Previous);
    EXPECT_TRUE(Error.startsWith(u"Assertion failed: m"));
    // timeend writes nowhere without a debugger.
    EXPECT_EQ(DebugOutput.join(u'|'), u"w|Assertion failed: m");
}

}  // namespace
