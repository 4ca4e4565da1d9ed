/*
 * Drives the animation thread and the animated values with predictable time. TManualClock replaces
 * real sleeping: a test grants ticks through Run, the thread steps its documents and callbacks,
 * and Run returns when the last granted tick has ended, so exact counts can be compared. TFakeDoc
 * records what happened to it, and its Behaviour lets a test act from inside a step. The value
 * tests further down need no thread; they call Start and NextStep directly and read the bound
 * variable.
 */
#include "pressbench/dom/animated_values.h"
#include "pressbench/dom/animation_thread.h"
#include "pressbench/dom/node_model.h"

#include "platform/core/errors.h"

#include <QCoreApplication>
#include <QString>

#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

class TFakeAnimationThread;

// A document as the fake thread sees it; Behaviour, when set, decides the step.
struct TFakeDoc
{
    std::atomic<int> Steps{0};
    std::atomic<int> Repaints{0};
    std::atomic<int> MinElapsed{INT_MAX};
    std::thread::id RepaintThread;
    std::string ThreadName;
    std::function<bool(TFakeAnimationThread& Thread, bool& Repaint)> Behaviour;
};

class TFakeAnimationThread : public TBaseAnimationThread
{
public:
    explicit TFakeAnimationThread(std::shared_ptr<IHtAnimationClock> Clock) : TBaseAnimationThread(std::move(Clock)) {}

protected:
    // Returning false takes the document off the thread's list. Without a Behaviour the document
    // stays registered and asks for no repaint.
    bool StepDocument(void* Doc, int ElapsedMs, bool& Repaint) override
    {
        auto* D = static_cast<TFakeDoc*>(Doc);
        if (D->Steps == 0) {
            // Sixteen bytes, including the end mark, is the longest thread name Linux keeps.
            char Name[16] = {};
            pthread_getname_np(pthread_self(), Name, sizeof Name);
            D->ThreadName = Name;
        }
        // Counted before Behaviour is called, so a Behaviour sees 1 during its first step. The
        // failure test depends on this to throw exactly once.
        ++D->Steps;
        D->MinElapsed = std::min(D->MinElapsed.load(), ElapsedMs);
        return D->Behaviour ? D->Behaviour(*this, Repaint) : true;
    }

    void RepaintDocument(void* Doc) override
    {
        auto* D = static_cast<TFakeDoc*>(Doc);
        D->RepaintThread = std::this_thread::get_id();
        ++D->Repaints;
    }
};

// A clock the test advances: the thread sleeps until Run grants it ticks,
// and each granted tick moves the time by one period.
class TManualClock : public IHtAnimationClock
{
public:
    std::chrono::steady_clock::time_point Now() override
    {
        std::lock_guard Lock(FLock);
        return FNow;
    }

    // Entering Sleep marks the end of the previous tick, and leaving it starts the next. For
    // Run(3), three grants are used up one by one, and the fourth entry raises FDone to 3 and
    // releases Run.
    void Sleep(std::chrono::milliseconds Period) override
    {
        std::unique_lock Lock(FLock);
        // False on the first entry, when no tick has run yet, so the thread's start is not counted
        // as a finished tick.
        if (FTicking) {
            FTicking = false;
            ++FDone;
            FChanged.notify_all();
        }
        // The condition is checked before waiting, so ticks granted while the thread was still on
        // its way here are not lost.
        FChanged.wait(Lock, [this] { return FGranted > 0 || FWoken; });
        // Once woken the clock stays woken: later calls return at once, take no grant and leave
        // the time alone.
        if (FWoken)
            return;
        --FGranted;
        FNow += Period;
        FTicking = true;
    }

    // Releases a waiting Run as well as a sleeping thread, since both conditions test FWoken.
    void Wake() override
    {
        std::lock_guard Lock(FLock);
        FWoken = true;
        FChanged.notify_all();
    }

    // Lets the thread run Count ticks and returns when the last has ended.
    void Run(int Count)
    {
        std::unique_lock Lock(FLock);
        FGranted += Count;
        // The target is a running total. After Run(3), a Run(1) waits for FDone to reach 4, so
        // ticks finished earlier cannot satisfy it.
        const long long Target = FIssued += Count;
        FChanged.notify_all();
        FChanged.wait(Lock, [&] { return FDone >= Target || FWoken; });
    }

private:
    // Guards all the fields below. FGranted holds the ticks not yet started, while FIssued and
    // FDone only grow.
    std::mutex FLock;
    std::condition_variable FChanged;
    std::chrono::steady_clock::time_point FNow{};
    long long FGranted = 0;
    long long FIssued = 0;
    long long FDone = 0;
    bool FTicking = false;
    bool FWoken = false;
};

struct TCounter
{
    void Tick(int Step)
    {
        ++Calls;
        MinStep = std::min(MinStep.load(), Step);
    }
    void Fail(int) { throw Exception("boom"); }

    std::atomic<int> Calls{0};
    std::atomic<int> MinStep{INT_MAX};
};

// A subscription that removes itself on its first call.
struct TOneShot
{
    // Unsubscribes with a newly built proc for the same method and object, so procs have to be
    // matched by what they refer to. Thread must be set before the subscription is made.
    void Tick(int)
    {
        ++Calls;
        Thread->Unsubscribe(THtAnimationProc::Of<&TOneShot::Tick>(this));
    }
    TBaseAnimationThread* Thread = nullptr;
    std::atomic<int> Calls{0};
};

// Switches library mode on for one scope and off again at its end, even when a failed assertion
// leaves the test early, so later tests do not inherit it.
struct TLibraryMode
{
    TLibraryMode() { SetHtInsideLibrary(true); }
    ~TLibraryMode() { SetHtInsideLibrary(false); }
};

class TFakeElementHook : public IHtElementAnimationHook
{
public:
    bool AnimationActive(THtmlNode* Element) override { return Element == Animated && Running; }
    // Adds the time for whatever element is passed, even one that has no animation. The total in
    // the element test depends on that.
    bool AdvanceAnimation(THtmlNode* Element, std::int64_t ElapsedMs) override
    {
        Advanced += ElapsedMs;
        return Element == Animated;
    }

    THtmlNode* Animated = nullptr;
    bool Running = true;
    std::int64_t Advanced = 0;
};

// Runs a movement from 0 to 100 over 1000 ms and jumps to Ms in a single step. For 0 no step is
// made, which shows the value Start itself writes in place of the -1.
float FloatAt(TCSSTiming Timing, int Ms)
{
    float Value = -1;
    TAnimatedFloat F;
    F.Timing = Timing;
    F.Start(0, 100, 1000, 0, &Value);
    if (Ms > 0)
        F.NextStep(Ms);
    return Value;
}

// A fake thread on a clock of its own.
struct TClockedThread
{
    // Has to stay ahead of Thread, whose initialiser passes this clock on.
    std::shared_ptr<TManualClock> Clock = std::make_shared<TManualClock>();
    THtAnimationThreadPtr<TFakeAnimationThread> Thread = TBaseAnimationThread::Create<TFakeAnimationThread>(Clock);

    TFakeAnimationThread* operator->() const { return Thread.get(); }
    void Run(int Ticks) const { Clock->Run(Ticks); }
};

}  // namespace

// If the second registration added another entry, three ticks would give six steps instead of
// three.
TEST(HtAnimation, StepsARegisteredDocumentOnItsClock)
{
    TClockedThread Thread;
    TFakeDoc Doc;
    Thread->RegisterDoc(&Doc);
    Thread->RegisterDoc(&Doc);  // not added twice
    Thread.Run(3);
    EXPECT_EQ(Doc.Steps, 3);
    EXPECT_EQ(Doc.ThreadName, "HTAnimation");
    EXPECT_EQ(Doc.MinElapsed, Thread->Step);  // one period per tick
    Thread.Thread.reset();
    EXPECT_EQ(Doc.Steps, 3);  // stopped and joined
}

TEST(HtAnimation, TheSteadyClockTicksOnItsOwn)
{
    auto Thread = TBaseAnimationThread::Create<TFakeAnimationThread>(nullptr);
    TFakeDoc Doc;
    Thread->RegisterDoc(&Doc);
    // Real time gives no exact counts, so the test waits for two steps and gives up after ten
    // seconds instead of hanging.
    const auto Deadline = std::chrono::steady_clock::now() + 10s;
    while (Doc.Steps < 2 && std::chrono::steady_clock::now() < Deadline)
        std::this_thread::sleep_for(1ms);
    EXPECT_GE(Doc.Steps, 2);
    EXPECT_GE(Doc.MinElapsed, 1);
}

TEST(HtAnimation, UnregisteringFromInsideAStep)
{
    TClockedThread Thread;
    TFakeDoc Doc;
    TFakeDoc Other;
    // The step edits the list that is being walked. In tick one Doc removes itself and Other is
    // appended and still reached, so after three ticks Doc has 1 step and Other 3.
    Doc.Behaviour = [&](TFakeAnimationThread& T, bool&) {
        T.UnregisterDoc(&Doc);  // the document-list lock is held: it must be re-entrant
        T.RegisterDoc(&Other);
        return true;
    };
    Thread->RegisterDoc(&Doc);
    Thread.Run(3);
    EXPECT_EQ(Doc.Steps, 1);
    EXPECT_EQ(Other.Steps, 3);  // appended during the first tick, stepped in it

    // Registered again, it is stepped again.
    Doc.Behaviour = nullptr;
    Thread->RegisterDoc(&Doc);
    Thread.Run(1);
    EXPECT_EQ(Doc.Steps, 2);
}

TEST(HtAnimation, AFalseStepDropsTheDocument)
{
    TClockedThread Thread;
    TFakeDoc Doc;
    Doc.Behaviour = [](TFakeAnimationThread&, bool&) { return false; };
    Thread->RegisterDoc(&Doc);
    Thread.Run(5);
    EXPECT_EQ(Doc.Steps, 1);
}

TEST(HtAnimation, RegisteringAgainBeforeTheNextTickKeepsTheDocument)
{
    TClockedThread Thread;
    TFakeDoc Doc;
    Thread->RegisterDoc(&Doc);
    Thread.Run(1);
    // Set between ticks, while the thread waits for a grant, so it applies from the next tick on.
    // Leaving and rejoining the list in that time must not lose the document.
    Thread->Disabled = true;
    Thread->UnregisterDoc(&Doc);
    Thread->RegisterDoc(&Doc);
    Thread.Run(3);
    EXPECT_EQ(Doc.Steps, 1);  // disabled: nothing is stepped
    Thread->Disabled = false;
    Thread.Run(1);
    EXPECT_EQ(Doc.Steps, 2);
}

TEST(HtAnimation, DisabledRunsNoStepAndNoCallback)
{
    TClockedThread Thread;
    Thread->Disabled = true;
    TFakeDoc Doc;
    TCounter Counter;
    Thread->RegisterDoc(&Doc);
    Thread->Subscribe(THtAnimationProc::Of<&TCounter::Tick>(&Counter));
    Thread.Run(5);
    EXPECT_EQ(Doc.Steps, 0);
    EXPECT_EQ(Counter.Calls, 0);
    Thread->Disabled = false;
    // One tick after five disabled ones gives one step and one call: skipped ticks are not made up
    // for.
    Thread.Run(1);
    EXPECT_EQ(Doc.Steps, 1);
    EXPECT_EQ(Counter.Calls, 1);
}

// The one-shot removes itself while the subscriptions are being run, and that must not cost the
// counter beside it a call: it still gets all five.
TEST(HtAnimation, SubscriptionsRunWithAtLeastOneStep)
{
    TClockedThread Thread;
    TCounter Counter;
    TOneShot OneShot;
    OneShot.Thread = Thread.Thread.get();
    Thread->Subscribe(THtAnimationProc::Of<&TCounter::Tick>(&Counter));
    Thread->Subscribe(THtAnimationProc::Of<&TOneShot::Tick>(&OneShot));
    Thread.Run(5);
    EXPECT_EQ(Counter.Calls, 5);
    EXPECT_GE(Counter.MinStep, Thread->Step);
    EXPECT_EQ(OneShot.Calls, 1);  // unsubscribed from inside its own call

    Thread->Unsubscribe(THtAnimationProc::Of<&TCounter::Tick>(&Counter));
    Thread.Run(3);
    EXPECT_EQ(Counter.Calls, 5);
}

// In tick one the document throws and the callbacks are skipped. In tick two Fail throws and is
// removed, while Tick still runs. Tick three runs normally, so the document has 3 steps and Good
// has 2 calls.
TEST(HtAnimation, FailuresAreLoggedAndTheClockLivesOn)
{
    TClockedThread Thread;
    TCounter Good;
    TCounter Bad;
    TFakeDoc Doc;
    Doc.Behaviour = [&](TFakeAnimationThread&, bool&) -> bool {
        if (Doc.Steps == 1)
            throw Exception("bad step");
        return true;
    };
    testing::internal::CaptureStderr();
    Thread->Subscribe(THtAnimationProc::Of<&TCounter::Fail>(&Bad));
    Thread->Subscribe(THtAnimationProc::Of<&TCounter::Tick>(&Good));
    Thread->RegisterDoc(&Doc);
    Thread.Run(3);
    // Stops the thread before the captured output is read, so the log is complete.
    Thread.Thread.reset();
    const std::string Log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Doc.Steps, 3);
    // The failed step ended its tick before the callbacks ran.
    EXPECT_EQ(Good.Calls, 2);
    EXPECT_NE(Log.find("HtAnimationThread: boom"), std::string::npos) << Log;
    EXPECT_NE(Log.find("HtAnimationThread: bad step"), std::string::npos) << Log;
    // The failing subscription ran once and was removed.
    EXPECT_EQ(Log.find("boom"), Log.rfind("boom")) << Log;
}

TEST(HtAnimation, RepaintsAreQueuedToTheMainThread)
{
    TClockedThread Thread;
    TFakeDoc Doc;
    Doc.Behaviour = [](TFakeAnimationThread&, bool& Repaint) {
        Repaint = true;
        return true;
    };
    Thread->RegisterDoc(&Doc);
    Thread.Run(1);
    EXPECT_EQ(Doc.Repaints, 0);  // waits in the main thread's queue
    QCoreApplication::processEvents();
    EXPECT_EQ(Doc.Repaints, 1);
    EXPECT_EQ(Doc.RepaintThread, std::this_thread::get_id());
    // A second round shows that delivering one repaint leaves the way open for the next to be
    // queued.
    Thread.Run(1);
    QCoreApplication::processEvents();
    EXPECT_EQ(Doc.Repaints, 2);
}

TEST(HtAnimation, InsideALibraryTheClockRepaints)
{
    // Declared before the thread and so destroyed after it, which keeps the mode on until the
    // thread has stopped.
    const TLibraryMode Library;
    TClockedThread Thread;
    TFakeDoc Doc;
    Doc.Behaviour = [](TFakeAnimationThread&, bool& Repaint) {
        Repaint = true;
        return true;
    };
    Thread->RegisterDoc(&Doc);
    Thread.Run(2);  // no event processing
    EXPECT_EQ(Doc.Repaints, 2);
    EXPECT_NE(Doc.RepaintThread, std::this_thread::get_id());
}

// The document is still registered when the thread goes away, so only the missing thread can be
// the reason that the queued call does nothing. The two steps prove that repaints had been asked
// for.
TEST(HtAnimation, ARepaintQueuedForAStoppedThreadIsDropped)
{
    TClockedThread Thread;
    TFakeDoc Doc;
    Doc.Behaviour = [](TFakeAnimationThread&, bool& Repaint) {
        Repaint = true;
        return true;
    };
    Thread->RegisterDoc(&Doc);
    Thread.Run(2);
    Thread.Thread.reset();  // a repaint waits in the main thread's queue
    QCoreApplication::processEvents();
    EXPECT_EQ(Doc.Steps, 2);
    EXPECT_EQ(Doc.Repaints, 0);
}

TEST(HtAnimation, FloatTimingFunctionsAtFixedTimes)
{
    struct Case
    {
        TCSSTiming Timing;
        int Ms;
        float Expected;
    };
    // Ease-in follows t squared, 0.25 giving 6.25, and ease-out mirrors it: 1 - 0.75 * 0.75 gives
    // 43.75. Ease joins two squared halves, 2 * 0.0625 giving 12.5, and ease-in-out two cubic
    // ones, 4 * 0.015625 giving 6.25. With 4 ms left the value is already at its end, with 10 ms
    // left it is not, and a time past the end stays at 100.
    const std::vector<Case> Cases = {
        {tmLinear, 0, 0},      {tmLinear, 250, 25},      {tmLinear, 500, 50},    {tmLinear, 750, 75},
        {tmEaseIn, 250, 6.25}, {tmEaseIn, 500, 25},      {tmEaseIn, 750, 56.25}, {tmEaseOut, 250, 43.75},
        {tmEaseOut, 500, 75},  {tmEaseOut, 750, 93.75},  {tmEase, 250, 12.5},    {tmEase, 500, 50},
        {tmEase, 750, 87.5},   {tmEaseInOut, 250, 6.25}, {tmEaseInOut, 500, 50}, {tmEaseInOut, 750, 93.75},
        {tmLinear, 990, 99},   {tmLinear, 996, 100},     {tmLinear, 1000, 100},  {tmEaseIn, 5000, 100},
    };
    for (const Case& C : Cases)
        EXPECT_FLOAT_EQ(FloatAt(C.Timing, C.Ms), C.Expected) << C.Timing << " at " << C.Ms;
}

TEST(HtAnimation, FloatStartDelayAndEnd)
{
    float Value = -1;
    TAnimatedFloat Tiny;
    // A distance this small is finished inside Start, so the animation is never active and takes
    // no step.
    Tiny.Start(5, 5.000001f, 1000, 0, &Value);
    EXPECT_FLOAT_EQ(Value, 5.000001f);
    EXPECT_FALSE(Tiny.Active());
    EXPECT_FALSE(Tiny.NextStep(10));

    TAnimatedFloat Delayed;
    Delayed.Timing = tmLinear;
    Delayed.Start(0, 100, 1000, 300, &Value);
    EXPECT_FLOAT_EQ(Value, 0);
    // NextStep returns false while the delay lasts. The third 100 uses it up exactly and starts
    // the movement at time 0, and the fourth moves it to 100 of 1000 ms, value 10.
    EXPECT_FALSE(Delayed.NextStep(100));
    EXPECT_FALSE(Delayed.NextStep(100));
    EXPECT_TRUE(Delayed.NextStep(100));
    EXPECT_EQ(Delayed.TimeSum, 0);
    EXPECT_TRUE(Delayed.NextStep(100));
    EXPECT_FLOAT_EQ(Value, 10);

    TAnimatedFloat Overshoot;
    Overshoot.Timing = tmLinear;
    Overshoot.Start(0, 100, 1000, 300, &Value);
    EXPECT_FALSE(Overshoot.NextStep(250));
    // Time beyond the delay carries over: 250 + 250 - 300 leaves 200 ms, value 20. The step that
    // reaches the end still returns true, although Active is false afterwards.
    EXPECT_TRUE(Overshoot.NextStep(250));
    EXPECT_EQ(Overshoot.TimeSum, 200);
    EXPECT_FLOAT_EQ(Value, 20);
    EXPECT_TRUE(Overshoot.NextStep(800));
    EXPECT_FALSE(Overshoot.Active());
    EXPECT_FLOAT_EQ(Value, 100);
    EXPECT_EQ(Overshoot.AsString(), "from 0.00 to 100.00, time 1000");

    TAnimatedFloat Unbound;  // no place to write: nothing is written
    Unbound.Start(0, 1, 100, 0, nullptr);
    EXPECT_TRUE(Unbound.NextStep(50));
}

TEST(HtAnimation, ColoursInterpolateWithPremultipliedAlpha)
{
    std::uint32_t Value = 0;
    TAnimatedColor Grey;
    Grey.Timing = tmEaseIn;  // colours move linearly whatever the timing
    // Ten of 100 ms give 255 * 0.1 = 25.5, rounded to 26, which is 1A in each channel.
    Grey.Start(0xFF000000, 0xFFFFFFFF, 100, 0, &Value);
    EXPECT_EQ(Value, 0xFF1A1A1Au);   // the first 10 ms at once
    EXPECT_TRUE(Grey.NextStep(50));  // the time counts from the start, not from those 10 ms
    EXPECT_EQ(Value, 0xFF808080u);   // 127.5 rounds to even
    EXPECT_EQ(Grey.LastValue, Value);
    EXPECT_TRUE(Grey.NextStep(50));
    EXPECT_EQ(Value, 0xFFFFFFFFu);
    EXPECT_FALSE(Grey.Active());
    EXPECT_FALSE(Grey.NextStep(10));

    TAnimatedColor Fade;
    Fade.Start(0xFFC86432, 0x00000000, 1000, 10, &Value);
    EXPECT_EQ(Value, 0xFFC86432u);
    EXPECT_TRUE(Fade.NextStep(10));  // the delay runs out exactly: the movement starts at 0
    EXPECT_EQ(Value, 0xFFC86432u);
    EXPECT_TRUE(Fade.NextStep(500));
    EXPECT_EQ(Value >> 24, 127u);
    // Red stays near C8 at half time because the channels are weighted by alpha. Blending the
    // plain channels towards 0 would have halved it to 64.
    EXPECT_NEAR(int((Value >> 16) & 0xFF), 0xC8, 1);
    EXPECT_NEAR(int((Value >> 8) & 0xFF), 0x64, 1);
    EXPECT_NEAR(int(Value & 0xFF), 0x32, 1);
    // At 998 of 1000 ms the alpha is 255 * 0.002 = 0.51, which rounds to 1.
    EXPECT_TRUE(Fade.NextStep(498));
    EXPECT_EQ(Value, 0x01000000u);  // alpha 1: no channels

    TAnimatedColor Short;
    Short.Start(0xFF000000, 0xFFFF0000, 5, 100, &Value);
    EXPECT_EQ(Value, 0xFF000000u);
    EXPECT_TRUE(Short.NextStep(10));  // shorter than one step: the end, delay or not
    EXPECT_EQ(Value, 0xFFFF0000u);
    EXPECT_FALSE(Short.Active());
}

TEST(HtAnimation, ElementAnimationsGoThroughTheCssEngine)
{
    THtmlNode Element(QStringLiteral("div"));
    TAnimatedElement Animation;
    Animation.Element = &Element;
    EXPECT_FALSE(Animation.Active());  // no hook installed
    EXPECT_FALSE(Animation.NextStep(10));

    TFakeElementHook Hook;
    SetElementAnimationHook(&Hook);
    EXPECT_FALSE(Animation.Active());
    EXPECT_FALSE(Animation.NextStep(10));  // the element has no animation
    Hook.Animated = &Element;
    EXPECT_TRUE(Animation.Active());
    EXPECT_TRUE(Animation.NextStep(25));
    // The sum is 10 + 25. The first call came before the hook was installed and added nothing,
    // while the 10 was counted although the element had no animation yet.
    EXPECT_EQ(Hook.Advanced, 35);
    Hook.Running = false;
    EXPECT_FALSE(Animation.Active());
    // The hook is a local object, so it must be unregistered before it goes out of scope.
    SetElementAnimationHook(nullptr);
}
