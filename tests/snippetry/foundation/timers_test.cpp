/*
 * Drives a timer service through a running Qt event loop and checks which callbacks ran and which
 * entries are still listed. A test adds entries whose events point at a TTimerClient, pumps the
 * loop until a condition holds, then compares the recorded handles and the entry count. The
 * client's Action hook runs inside the callback, so a test can add, delete, throw or wait while
 * the service is in the middle of firing.
 */
#include "snippetry/foundation/timers.h"

#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

// Runs the event loop for Ms milliseconds.
void Pump(int Ms)
{
    QEventLoop Loop;
    QTimer::singleShot(Ms, &Loop, &QEventLoop::quit);
    Loop.exec();
}

// Runs the event loop until Done holds or TimeoutMs elapses.
bool PumpUntil(const std::function<bool()>& Done, int TimeoutMs = 2000)
{
    // Done is polled on 2 ms ticks and not before the loop starts, so a condition that already
    // holds still costs one tick.
    QEventLoop Loop;
    QTimer Poll;
    QObject::connect(&Poll, &QTimer::timeout, &Loop, [&] {
        if (Done())
            Loop.quit();
    });
    Poll.start(2);
    // Loop is the receiver, so when Done wins, the pending shot is dropped as Loop goes out of
    // scope and can't quit a dead loop.
    QTimer::singleShot(TimeoutMs, &Loop, &QEventLoop::quit);
    Loop.exec();
    // The loop ends the same way on success and on timeout; asking Done once more tells the two
    // apart.
    return Done();
}

// An object whose callbacks record their calls and may act on the service.
class TTimerClient
{
public:
    explicit TTimerClient(ITimers& Timers) : FTimers(Timers) {}

    void OnTimer(TxTimerEntry* Sender, qint32 Handle)
    {
        // Recorded before Action runs, so an Action can read Calls.size() as the number of the
        // current call, and a throwing Action is still counted.
        Calls.push_back(Handle);
        // Sender is read before Action, which may delete the entry it points to.
        EXPECT_EQ(Sender->Handle(), Handle);
        if (Action)
            Action(Handle);
    }
    void OnOther(TxTimerEntry*, qint32 Handle) { Others.push_back(Handle); }

    TAllTimersEvent Event() { return {this, &TTimerClient::OnTimer}; }
    TAllTimersEvent OtherEvent() { return {this, &TTimerClient::OnOther}; }

    std::vector<qint32> Calls;
    std::vector<qint32> Others;
    // May be empty; the callback then just records its handle.
    std::function<void(qint32)> Action;

protected:
    ITimers& FTimers;
};

}  // namespace

TEST(Timers, FiresOnceAndFreesItsEntry)
{
    TTimers Timers;
    TTimerClient Client(Timers);
    const qint32 Handle = Timers.AddTimer(5, Client.Event(), QStringLiteral("once"));
    EXPECT_EQ(Timers.Timers().Count(), 1);
    EXPECT_TRUE(Timers.Timers().FindByHandle(Handle)->Enabled());
    ASSERT_TRUE(PumpUntil([&] { return !Client.Calls.empty(); }));
    // 40 ms is eight times the interval, enough for a repeating entry to show up as extra handles
    // in Calls.
    Pump(40);
    EXPECT_EQ(Client.Calls, std::vector<qint32>{Handle});
    EXPECT_EQ(Timers.Timers().Count(), 0);
    EXPECT_EQ(Timers.Timers().FindByName(QStringLiteral("once")), nullptr);
}

TEST(Timers, SameNameWithoutReuseKeepsTheFirstEntry)
{
    TTimers Timers;
    TTimerClient Client(Timers);
    const qint32 First = Timers.AddTimer(10, Client.Event(), QStringLiteral("refresh"));
    // Differs in interval, event and letter case, so the checks show that names match regardless
    // of case and that the first entry's settings stay.
    const qint32 Second = Timers.AddTimer(500, Client.OtherEvent(), QStringLiteral("REFRESH"));
    EXPECT_EQ(Second, First);
    EXPECT_EQ(Timers.Timers().Count(), 1);
    EXPECT_EQ(Timers.Timers().FindByHandle(First)->Interval(), 10);
    ASSERT_TRUE(PumpUntil([&] { return !Client.Calls.empty(); }));
    EXPECT_TRUE(Client.Others.empty());
}

TEST(Timers, SameNameWithReuseRestartsTheEntry)
{
    TTimers Timers;
    TTimerClient Client(Timers);
    const qint32 First = Timers.AddTimer(10000, Client.Event(), QStringLiteral("refresh"));
    // Reuse keeps the handle but takes the new interval and event. With the old 10000 ms the pump
    // would give up after 2000 ms.
    const qint32 Second = Timers.AddTimer(5, Client.OtherEvent(), QStringLiteral("refresh"), tmoReuse);
    EXPECT_EQ(Second, First);
    EXPECT_EQ(Timers.Timers().FindByHandle(First)->Interval(), 5);
    ASSERT_TRUE(PumpUntil([&] { return !Client.Others.empty(); }));
    EXPECT_TRUE(Client.Calls.empty());
    EXPECT_EQ(Timers.Timers().Count(), 0);
}

TEST(Timers, UnnamedTimersAreAlwaysNew)
{
    TTimers Timers;
    TTimerClient Client(Timers);
    const qint32 A = Timers.AddTimer(10000, Client.Event());
    // An empty name matches no entry, so even tmoReuse makes a new one.
    const qint32 B = Timers.AddTimer(10000, Client.Event(), QString(), tmoReuse);
    EXPECT_NE(A, B);
    EXPECT_EQ(Timers.Timers().Count(), 2);
}

TEST(Timers, HandlesStayUniqueAndNeverZero)
{
    TTimers Timers;
    TTimerClient Client(Timers);
    std::vector<qint32> Seen;
    for (int I = 0; I < 5; ++I) {
        // The name is free again after DelTimer, yet its handle must not come back: a caller still
        // holding the old one would reach the wrong timer.
        const qint32 Handle = Timers.AddTimer(10000, Client.Event(), QStringLiteral("t"));
        EXPECT_NE(Handle, 0);
        for (qint32 Old : Seen)
            EXPECT_NE(Handle, Old);
        Seen.push_back(Handle);
        Timers.DelTimer(Handle);
    }
    EXPECT_EQ(Timers.Timers().Count(), 0);
}

TEST(Timers, CallbackActingOnItsOwnEntry)
{
    // What the callback does on its first call, and how often it runs in all.
    struct TCase
    {
        const char* Name;
        std::function<void(ITimers&, TTimerClient&, qint32)> Action;
        size_t Calls;
    };
    // During the callback the entry still owns its name. A plain re-add therefore finds the dying
    // entry and gives no further call, reuse restarts it, and a re-add after a delete makes a
    // fresh entry.
    const std::vector<TCase> Cases = {
        {"nothing", [](ITimers&, TTimerClient&, qint32) {}, 1},
        {"deletes itself by handle", [](ITimers& T, TTimerClient&, qint32 H) { T.DelTimer(H); }, 1},
        {"deletes itself by name", [](ITimers& T, TTimerClient&, qint32) { T.DelTimer(QStringLiteral("self")); }, 1},
        {"deletes its object's timers", [](ITimers& T, TTimerClient& C, qint32) { T.DelTimers(&C); }, 1},
        {"re-adds without reuse", [](ITimers& T, TTimerClient& C, qint32) { T.AddTimer(5, C.Event(), "self"); }, 1},
        {"re-adds with reuse",
         [](ITimers& T, TTimerClient& C, qint32) {
             // The running call is already counted: sizes 1 and 2 re-add, size 3 stops, which
             // makes three calls.
             if (C.Calls.size() < 3)
                 T.AddTimer(5, C.Event(), "self", tmoReuse);
         },
         3},
        {"deletes itself, then re-adds",
         [](ITimers& T, TTimerClient& C, qint32 H) {
             T.DelTimer(H);
             if (C.Calls.size() < 2)
                 T.AddTimer(5, C.Event(), "self");
         },
         2},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        TTimers Timers;
        TTimerClient Client(Timers);
        Client.Action = [&](qint32 Handle) { Case.Action(Timers, Client, Handle); };
        Timers.AddTimer(5, Client.Event(), QStringLiteral("self"));
        // The result is ignored because the checks below report a shortfall; the extra pump after
        // it exposes surplus calls.
        PumpUntil([&] { return Client.Calls.size() >= Case.Calls && Timers.Timers().Count() == 0; });
        Pump(40);
        EXPECT_EQ(Client.Calls.size(), Case.Calls);
        EXPECT_EQ(Timers.Timers().Count(), 0);
    }
}

TEST(Timers, DeletingPendingTimers)
{
    struct TCase
    {
        const char* Name;
        std::function<void(ITimers&, qint32 Mine, const void* Me)> Delete;
        // Whether the timer named "mine" survives Delete. The by-name case spells it "Mine", so
        // deletion ignores case too.
        bool MineFires;
    };
    const std::vector<TCase> Cases = {
        {"by handle", [](ITimers& T, qint32 H, const void*) { T.DelTimer(H); }, false},
        {"by name", [](ITimers& T, qint32, const void*) { T.DelTimer(QStringLiteral("Mine")); }, false},
        {"by object", [](ITimers& T, qint32, const void* Me) { T.DelTimers(Me); }, false},
        {"unknown handle", [](ITimers& T, qint32 H, const void*) { T.DelTimer(H + 100); }, true},
        {"unknown name", [](ITimers& T, qint32, const void*) { T.DelTimer(QStringLiteral("other")); }, true},
        {"empty name", [](ITimers& T, qint32, const void*) { T.DelTimer(QString()); }, true},
        {"no object", [](ITimers& T, qint32, const void*) { T.DelTimers(nullptr); }, true},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        TTimers Timers;
        TTimerClient Mine(Timers);
        TTimerClient Theirs(Timers);
        const qint32 Handle = Timers.AddTimer(5, Mine.Event(), QStringLiteral("mine"));
        // Unnamed and sent to Others, so it doesn't disturb the count in Calls.
        Timers.AddTimer(5, Mine.OtherEvent());
        Timers.AddTimer(5, Theirs.Event(), QStringLiteral("theirs"));
        Case.Delete(Timers, Handle, &Mine);
        ASSERT_TRUE(PumpUntil([&] { return Timers.Timers().Count() == 0; }));
        EXPECT_EQ(Mine.Calls.size(), Case.MineFires ? 1u : 0u);
        EXPECT_EQ(Theirs.Calls.size(), 1u);
    }
}

TEST(Timers, CallbackMayDeleteOtherPendingTimers)
{
    TTimers Timers;
    TTimerClient First(Timers);
    TTimerClient Second(Timers);
    const qint32 Later = Timers.AddTimer(50, Second.Event());
    First.Action = [&](qint32) { Timers.DelTimer(Later); };
    Timers.AddTimer(5, First.Event());
    ASSERT_TRUE(PumpUntil([&] { return Timers.Timers().Count() == 0; }));
    // Runs past the 50 ms at which the deleted timer was due.
    Pump(80);
    EXPECT_EQ(First.Calls.size(), 1u);
    EXPECT_TRUE(Second.Calls.empty());
}

TEST(Timers, FailingCallbackStillFreesItsEntry)
{
    TTimers Timers;
    TTimerClient Client(Timers);
    // The exception must not leave the event loop, or the pump below would not return normally.
    Client.Action = [](qint32) { throw std::runtime_error("callback failed"); };
    Timers.AddTimer(5, Client.Event(), QStringLiteral("fails"));
    ASSERT_TRUE(PumpUntil([&] { return Timers.Timers().Count() == 0; }));
    EXPECT_EQ(Client.Calls.size(), 1u);

    Client.Action = nullptr;
    // Had the failed entry kept its name, this add without reuse would return the old entry and no
    // second call would come.
    Timers.AddTimer(5, Client.Event(), QStringLiteral("fails"));
    ASSERT_TRUE(PumpUntil([&] { return Client.Calls.size() == 2; }));
}

TEST(Timers, NestedEventLoopInCallback)
{
    // A callback that waits in an event loop lets other timers fire; both
    // entries are still freed exactly once.
    TTimers Timers;
    TTimerClient Outer(Timers);
    TTimerClient Inner(Timers);
    Outer.Action = [&](qint32) {
        // Added and fired while the outer callback is still on the stack; the outer entry must not
        // fire again during that wait.
        Timers.AddTimer(1, Inner.Event(), QStringLiteral("inner"));
        PumpUntil([&] { return !Inner.Calls.empty(); });
    };
    Timers.AddTimer(1, Outer.Event(), QStringLiteral("outer"));
    ASSERT_TRUE(PumpUntil([&] { return Timers.Timers().Count() == 0 && !Outer.Calls.empty(); }));
    EXPECT_EQ(Outer.Calls.size(), 1u);
    EXPECT_EQ(Inner.Calls.size(), 1u);
}

TEST(Timers, DestroyingTheServiceDropsPendingTimersUncalled)
{
    auto Timers = std::make_unique<TTimers>();
    TTimerClient Client(*Timers);
    Timers->AddTimer(1, Client.Event(), QStringLiteral("pending"));
    Timers->AddTimer(1, Client.Event());
    // No event loop has run yet, so both timers are still pending when the service goes.
    Timers.reset();
    Pump(30);
    EXPECT_TRUE(Client.Calls.empty());
}
