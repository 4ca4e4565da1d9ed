// Keyframe stepping over time, the animation and transition shorthands, and
// an animation dropped by the styler while the animation thread steps it.

#include "pressbench/css/animations.h"

#include "css_test_tokens.h"
#include "pressbench/css/animation_hook.h"
#include "pressbench/css/element_style.h"
#include "pressbench/css/styled_node.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

TCSSTokens Tokens(const QString& Text)
{
    // Spaces are left out so that the shorthand readers get the bare values; other tokens, such as
    // the commas between transitions, are kept.
    TCSSTokens Result;
    for (const TCSSToken& T : TokenizeAll(Text))
        if (T.CType != ctSpace)
            Result.append(T);
    return Result;
}

// Builds an active animation without going through the parser. Steps are percentages of Duration
// in milliseconds: 2000 with {0, 50, 100} puts them at 0, 1000 and 2000 ms. An Iterations value of
// -1 repeats without end.
TCSSAnimationRef Running(int Duration, const std::vector<int>& Steps, int Iterations = 1)
{
    auto A = std::make_shared<TCSSAnimation>();
    A->Duration = Duration;
    A->Iterations = Iterations;
    A->Active = true;
    A->SetSteps(Steps);
    return A;
}

TEST(CssAnimations, StepsFollowTheClock)
{
    const TCSSAnimationRef A = Running(2000, {0, 50, 100});
    EXPECT_EQ(A->CurrentStep(), 0);
    // The styler reads the step after every 10 ms tick; the clock decides on
    // the time reached before the tick.
    while (A->Elapsed.load() >= 0) {
        // Taken before the tick because the step follows the earlier time: the tick from 1000 to
        // 1010 still gives step 1, and only the next one, from 1010, gives step 2.
        const int Before = A->Elapsed.load();
        A->Advance(10);
        const int Step = A->CurrentStep();
        if (Before > 0 && Before <= 1000) {
            ASSERT_EQ(Step, 1) << Before;
        } else if (Before > 1000 && Before <= 2000 && A->Elapsed.load() > 0) {
            // The condition on Elapsed leaves out the tick that ends the run, where Elapsed has
            // already turned negative and the step no longer belongs to the last segment.
            ASSERT_EQ(Step, 2) << Before;
        }
    }
    // After the single iteration the animation is back at step 0, with no progress and no
    // iterations left.
    EXPECT_EQ(A->CurrentStep(), 0);
    EXPECT_EQ(A->Progress(), -1);
    EXPECT_EQ(A->Iterations.load(), 0);
    EXPECT_FALSE(A->Running());
}

TEST(CssAnimations, StepDurationIsTheSegmentEndingAtTheStep)
{
    const TCSSAnimationRef A = Running(2000, {0, 25, 100});
    // The result is not needed; the call brings StepDuration up to date. Steps at 0, 25 and 100
    // percent of 2000 ms give segments of 500 and 1500 ms.
    A->CurrentStep();
    EXPECT_EQ(A->StepDuration, 500);  // not started: the first segment
    // Also stops when the run ends, so a step 2 that is not reached fails the check below instead
    // of looping forever.
    while (A->Elapsed.load() >= 0 && A->Step.load() != 2) {
        A->Advance(10);
        A->CurrentStep();
    }
    EXPECT_EQ(A->StepDuration, 1500);
}

TEST(CssAnimations, InfiniteAnimationRestarts)
{
    const TCSSAnimationRef A = Running(100, {0, 100}, -1);
    int Restarts = 0;
    for (int Tick = 0; Tick < 100; ++Tick) {
        A->Advance(10);
        A->CurrentStep();
        // A finished round shows as a negative Elapsed, and the comparison adds 0 or 1. The 100
        // ticks make 1000 ms, ten times the duration; the bound of 8 leaves room for ticks spent
        // on the restarts.
        Restarts += A->Elapsed.load() < 0;
    }
    EXPECT_GE(Restarts, 8);
    EXPECT_TRUE(A->Running());
}

TEST(CssAnimations, SingleStepOrNoDurationNeverAdvances)
{
    // One step leaves no segment to move through, and a zero duration leaves no time for it, so
    // the clock stays at 0 in both cases.
    for (const TCSSAnimationRef& A : {Running(1000, {50}), Running(0, {0, 100})}) {
        EXPECT_FALSE(A->Advance(10));
        EXPECT_EQ(A->Elapsed.load(), 0);
    }
}

TEST(CssAnimations, StepsAreFilledOnce)
{
    const TCSSAnimationRef A = Running(1000, {0, 100});
    // The second list is ignored: the count stays 2 and does not become 3.
    A->SetSteps({0, 10, 20});
    EXPECT_EQ(A->StepCount(), 2);
}

struct TAnimationCase
{
    const char* Value;
    bool Created;
    const char* Name;
    int Duration;
    int Delay;
    int Iterations;
    TCSSTiming Timing;
};

TEST(CssAnimations, Shorthand)
{
    // The first time is the duration and the second the delay, wherever they stand among the
    // words. 200s is held to 100000 ms, and without a time no animation is created.
    const TAnimationCase Cases[] = {
        {"spin 2s linear infinite", true, "spin", 2000, 0, -1, tmLinear},
        {"spin 2s linear 1s", true, "spin", 2000, 1000, 1, tmLinear},
        {"ease-in spin 150ms 0.25s", true, "spin", 150, 250, 1, tmEase},
        {"spin 200s", true, "spin", 100000, 0, 1, tmEase},
        {"a b 1.0005s ease-out", true, "b", 1000, 0, 1, tmEaseOut},
        {"spin linear", false, "", 0, 0, 0, tmEase},
    };
    for (const TAnimationCase& C : Cases) {
        TCSSAnimationSlot Slot;
        ReadAnimation(Slot, Tokens(QString::fromLatin1(C.Value)));
        ASSERT_EQ(bool(Slot), C.Created) << C.Value;
        // Slot is empty here for the case that creates nothing, so its remaining columns are not
        // compared.
        if (!Slot)
            continue;
        EXPECT_EQ(Slot->Name, QString::fromLatin1(C.Name)) << C.Value;
        EXPECT_EQ(Slot->Duration.load(), C.Duration) << C.Value;
        EXPECT_EQ(Slot->Delay.load(), C.Delay) << C.Value;
        EXPECT_EQ(Slot->Iterations.load(), C.Iterations) << C.Value;
        EXPECT_EQ(Slot->Timing, C.Timing) << C.Value;
        EXPECT_TRUE(Slot->Active.load());
    }
}

TEST(CssAnimations, ShorthandKeepsAnExistingAnimation)
{
    TCSSAnimationSlot Slot;
    ReadAnimation(Slot, Tokens(QStringLiteral("spin 2s")));
    // Cleared to show that the second declaration switches the animation on again even though its
    // name and duration are not taken over.
    Slot->Active = false;
    ReadAnimation(Slot, Tokens(QStringLiteral("fade 5s infinite")));
    EXPECT_EQ(Slot->Name, QStringLiteral("spin"));
    EXPECT_EQ(Slot->Duration.load(), 2000);
    EXPECT_TRUE(Slot->Active.load());

    TCSSAnimationSlot Other;
    EXPECT_EQ(EnsureAnimation(Other).Iterations.load(), 1);
    EXPECT_TRUE(Other->Active.load());
}

TEST(CssAnimations, DelayCountsDownFirst)
{
    TCSSAnimationSlot Slot;
    ReadAnimation(Slot, Tokens(QStringLiteral("spin 2s linear 1s")));
    Slot->SetSteps({0, 100});
    // The delay of 1s is 100 ticks of 10 ms. The first 99 only count it down.
    for (int Tick = 0; Tick < 99; ++Tick)
        ASSERT_FALSE(Slot->Advance(10));
    EXPECT_EQ(Slot->Elapsed.load(), 0);
    // The tick that uses up the delay also moves the clock, so Elapsed is 10 after it and not 0.
    Slot->Advance(10);
    EXPECT_EQ(Slot->Elapsed.load(), 10);
}

struct TTransitionCase
{
    const char* Name;
    int Duration;
    int Delay;
    TCSSTiming Timing;
    bool HasProp;
};

void ExpectTransitions(const TCSSTransitionList& List, const std::vector<TTransitionCase>& Expected)
{
    ASSERT_EQ(List.Count(), int(Expected.size()));
    for (const TTransitionCase& E : Expected) {
        // Looked up by name, so the expected entries may be given in another order than the list
        // keeps. Together with the count check this rules out extra entries.
        const int Index = List.IndexOf(QString::fromLatin1(E.Name));
        ASSERT_GE(Index, 0) << E.Name;
        const TCSSTransition& T = *List.Objects(Index);
        EXPECT_EQ(T.Duration, E.Duration) << E.Name;
        EXPECT_EQ(T.Delay, E.Delay) << E.Name;
        EXPECT_EQ(T.Timing, E.Timing) << E.Name;
        EXPECT_EQ(T.Prop != nullptr, E.HasProp) << E.Name;
    }
}

// Read after the property table is built.
std::unique_ptr<TCSSTransitionList> Transitions(std::initializer_list<const char*> Values)
{
    RegisterCSSProperties();
    // Starts out null and stays so unless a value yields a transition. Several values act as
    // successive declarations on the same list.
    std::unique_ptr<TCSSTransitionList> List;
    for (const char* Value : Values)
        ReadTransitions(List, Tokens(QString::fromLatin1(Value)));
    return List;
}

TEST(CssAnimations, TransitionItemsBecomeTransitions)
{
    const auto List = Transitions({"opacity 0.3s, transform 1s ease-in 200ms"});
    ASSERT_TRUE(List);
    EXPECT_TRUE(List->Sorted());
    // A delay of -1 means that none was given, which differs from a delay of 0.
    ExpectTransitions(*List, {{"opacity", 300, -1, tmEase, true}, {"transform", 1000, 200, tmEaseIn, true}});
}

TEST(CssAnimations, TransitionOfBackgroundFilesColourAndImage)
{
    auto List = Transitions({"background 2s linear 1s, 1s"});
    // One "background" item becomes two entries with the same times, of which the image entry has
    // no property attached. The second item has only a time and so applies to "all".
    ExpectTransitions(*List, {{"background-color", 2000, 1000, tmLinear, true},
                              {"background-image", 2000, 1000, tmLinear, false},
                              {"all", 1000, -1, tmEase, true}});
    // Replaced on the next declaration, unlike other names.
    ReadTransitions(List, Tokens(QStringLiteral("background 3s")));
    EXPECT_EQ(List->Objects(List->IndexOf(u"background-image"))->Duration, 3000);
}

TEST(CssAnimations, TransitionOfExistingNameIsKept)
{
    // Names match regardless of case: the later "opacity 5s" finds "Opacity" and is dropped, while
    // "color" from the same declaration is added.
    const auto List = Transitions({"Opacity 1s", "opacity 5s, color 2s"});
    ExpectTransitions(*List, {{"opacity", 1000, -1, tmEase, true}, {"color", 2000, -1, tmEase, true}});
}

TEST(CssAnimations, TransitionWithoutDurationIsDropped)
{
    EXPECT_FALSE(Transitions({"opacity linear"}));
}

TEST(CssAnimations, AssignCopiesTheDeclaration)
{
    TCSSTransition Source;
    Source.Duration = 5;
    Source.Delay = 7;
    Source.Timing = tmEaseOut;
    // Running is the state of one transition and not part of its declaration, so the copy has to
    // stay false.
    Source.Running = true;
    TCSSTransition Copy;
    Copy.Assign(Source);
    EXPECT_EQ(Copy.Duration, 5);
    EXPECT_EQ(Copy.Delay, 7);
    EXPECT_EQ(Copy.Timing, tmEaseOut);
    EXPECT_FALSE(Copy.Running);
}

TEST(CssAnimations, HookReachesTheElementAnimation)
{
    TStyledHTMLNode Node(QStringLiteral("div"));
    // The hook has to answer false at each missing link: no style yet, a style without an
    // animation, and, at the end, no node.
    EXPECT_FALSE(CSSAnimationRunning(&Node));
    EXPECT_FALSE(AdvanceCSSAnimation(&Node, 10));
    Node.CreateStyle();
    EXPECT_FALSE(CSSAnimationRunning(&Node));
    Node.BaseStyle()->Animation.Reset(Running(100, {0, 50, 100}));
    EXPECT_TRUE(CSSAnimationRunning(&Node));
    AdvanceCSSAnimation(&Node, 10);
    EXPECT_EQ(Node.BaseStyle()->Animation->Elapsed.load(), 10);
    EXPECT_FALSE(CSSAnimationRunning(nullptr));
}

// The animation thread steps an element while the styler restyles it and
// drops and recreates its animation; run under the sanitizers in CI.
TEST(CssAnimations, StylerDropsAnimationWhileThreadAdvances)
{
    TStyledHTMLNode Node(QStringLiteral("div"));
    Node.CreateStyle();
    // The reference stays valid through the test because only the content of the slot is replaced,
    // not the style that holds it.
    TCSSAnimationSlot& Slot = Node.BaseStyle()->Animation;
    std::atomic<bool> Stop{false};
    std::atomic<int> Ticks{0};
    // No fatal assertion may stand between here and the join: returning early would destroy a
    // joinable thread, which ends the process.
    std::thread Clock([&] {
        while (!Stop.load()) {
            // The animation can be dropped between these two calls, so AdvanceCSSAnimation must
            // cope with a slot that has become empty.
            if (CSSAnimationRunning(&Node))
                AdvanceCSSAnimation(&Node, 1);
            Ticks.fetch_add(1);
        }
    });
    // At least 300 ms and 1000 ticks, at most 10 s.
    const auto Start = std::chrono::steady_clock::now();
    const auto Elapsed = [&Start] { return std::chrono::steady_clock::now() - Start; };
    int Cycles = 0;
    bool StepsValid = true;
    while (Elapsed() < std::chrono::seconds(10)
           && (Elapsed() < std::chrono::milliseconds(300) || Ticks.load() < 1000)) {
        // Usable only until Slot.Reset() below. Only this thread drops the animation, so the
        // reference holds during the reads.
        TCSSAnimation& A = EnsureAnimation(Slot);
        A.Duration = 20;
        A.Iterations = -1;
        A.SetSteps({0, 50, 100});
        for (int Read = 0; Read < 10; ++Read) {
            const int Step = A.CurrentStep();
            // Collected in a flag and checked once after the join, so a bad step gives one failure
            // and not one for each read.
            StepsValid = StepsValid && Step >= 0 && Step < 3;
        }
        // As the cascade does with an animation no longer declared.
        Slot.Reset();
        ++Cycles;
    }
    Stop = true;
    Clock.join();
    EXPECT_TRUE(StepsValid);
    EXPECT_GT(Cycles, 0);
    // Fails if the loop above ended at its limit of 10 s before the thread got its ticks.
    EXPECT_GE(Ticks.load(), 1000);
    EXPECT_FALSE(Slot);
}

}  // namespace
