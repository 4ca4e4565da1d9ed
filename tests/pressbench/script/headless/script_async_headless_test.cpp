// Background tasks in a process without a Qt application object: their
// completions run directly on the worker thread. This program's main makes
// no application object.

#include "../script_thread_log.h"

#include "pressbench/script/engine/engine.h"
#include "pressbench/script/engine/object_handles.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <chrono>
#include <future>
#include <map>
#include <mutex>
#include <thread>

namespace {

// An upper bound that turns a stuck task into a failed test instead of a hanging one.
constexpr std::chrono::seconds WaitLimit{30};

// Waits until the engine has no pending task and no completion runs.
bool TasksEnd(THtScriptParser& Engine)
{
    // The steady clock does not jump when the system time is set, so the limit holds.
    const auto Deadline = std::chrono::steady_clock::now() + WaitLimit;
    while (Engine.PendingTaskCount() > 0) {
        if (std::chrono::steady_clock::now() > Deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // A completion runs holding the engine.
    const std::lock_guard Idle(Engine.ExecutionLock());
    return true;
}

// Later tags the string it is given, so a timer's completion shows up in the thread log under that
// string.
const QString Program = TaggedWorkAndDone
                        + QStringLiteral("procedure Later(v: string);\n"
                                         "begin\n"
                                         "  Tag(v);\n"
                                         "end;\n");

TEST(ScriptAsync, CompletionsRunOnTheWorkerWithoutAnApplication)
{
    // With an application object the test would not exercise the case it is about, so it stops at
    // once.
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    TThreadLog Log;
    THtScriptParser Engine(Program
                           + QStringLiteral("Async(@Work, @Done, 20);\n"
                                            "SetTimeout(@Later, 1, 'timer');"));
    Log.Register(Engine);
    Engine.Parse();
    Engine.Run();
    // Work and timer may still run after Run returns. The variable and the log are read only once
    // both have ended.
    ASSERT_TRUE(TasksEnd(Engine));
    EXPECT_EQ(Engine.GetVar(QStringLiteral("total")).ToInt32(), 60);
    std::map<QString, std::thread::id> Threads;
    for (const auto& [Name, Thread] : Log.Calls())
        Threads[Name] = Thread;
    // The map keeps one thread for each name, so three entries mean that work, done and timer have
    // all run. The check comes first because operator[] would add an empty thread id for an absent
    // name.
    ASSERT_EQ(Threads.size(), 3u);
    EXPECT_NE(Threads["work"], std::this_thread::get_id());
    EXPECT_EQ(Threads["done"], Threads["work"]) << "the background task's own thread";
    EXPECT_NE(Threads["timer"], std::this_thread::get_id());
}

TEST(ScriptAsync, ADestroyedEngineWakesItsTimerWithoutAnApplication)
{
    TThreadLog Log;
    // The delay of 3600000 ms is an hour, far beyond the 30 seconds waited below, so the task
    // can't end in time by itself.
    auto Engine = std::make_unique<THtScriptParser>(Program + QStringLiteral("t := SetTimeout(@Later, 3600000, 'x');"));
    Log.Register(*Engine);
    Engine->Parse();
    Engine->Run();
    // The handle is looked up while the engine lives, since the test needs the task object to
    // watch its end.
    QObject* Task = ObjectHandles::Lookup(Engine->GetVar(QStringLiteral("t")).Handle());
    ASSERT_NE(Task, nullptr);
    std::promise<void> Gone;
    // Without a receiver object the lambda runs directly in the thread that destroys the task. No
    // event loop is needed for it.
    QObject::connect(Task, &QObject::destroyed, [&] { Gone.set_value(); });
    Engine.reset();
    EXPECT_EQ(Gone.get_future().wait_for(WaitLimit), std::future_status::ready) << "the hour-long wait ended";
    // The timer was woken to end, not to fire: Later has left no entry.
    EXPECT_TRUE(Log.Calls().empty());
}

}  // namespace
