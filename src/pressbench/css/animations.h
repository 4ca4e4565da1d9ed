#pragma once
// CSS animations step through @keyframes without interpolation; the
// document's animation thread advances them while the styler reads the step
// in force. CSS transitions are only declared here; the layout element's
// style runs them.

#include "pressbench/css/css_properties.h"
#include "pressbench/css/css_tokenizer.h"

#include "pressbench/dom/ht_lists.h"

#include <QString>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class TAbstractAnimation;

// The running animation of one node. The fields the animation thread and
// the styler both touch are atomic; the rest belong to the styler.
class TCSSAnimation
{
public:
    // Keyframe keys are whole percentages 0..100.
    static constexpr int MaxSteps = 101;

    // The step the cascade applies; marks it read.
    int CurrentStep();
    // Percent of the current iteration; -1 between iterations.
    float Progress() const;
    // Advances the clock; True when a different step must be shown.
    bool Advance(std::int64_t Milliseconds);
    // The animation thread keeps stepping it.
    bool Running() const { return Active.load() && Iterations.load() != 0; }

    // Fills the step percentages (ascending) once; later calls do nothing,
    // so the animation thread never sees them change.
    void SetSteps(const std::vector<int>& Percentages);
    int StepCount() const { return FStepCount.load(std::memory_order_acquire); }
    int StepAt(int Index) const { return FSteps[std::size_t(Index)]; }

    std::atomic<int> Step{0};      // the step in force for the styler
    std::atomic<int> NextStep{0};  // the step the clock has reached
    std::atomic<bool> Consumed{false};
    QString Name;                  // the @keyframes name
    std::atomic<int> Duration{0};  // ms per iteration
    std::atomic<int> Delay{0};     // ms still to wait before the first iteration
    TCSSTiming Timing = tmEase;
    std::atomic<int> Elapsed{0};     // ms into the iteration; 0 before, -1 between
    std::atomic<int> Iterations{0};  // still to run; -1 infinite; 0 finished
    std::atomic<bool> Active{false};
    int StepDuration = 0;  // ms of the segment ending at the current step

private:
    std::array<int, MaxSteps> FSteps{};
    std::atomic<int> FStepCount{0};
};

using TCSSAnimationRef = std::shared_ptr<TCSSAnimation>;

// A style's animation. The cascade may drop it while the animation thread
// is advancing it: the thread holds its own reference taken under the lock.
class TCSSAnimationSlot
{
public:
    TCSSAnimationSlot() = default;
    TCSSAnimationSlot(const TCSSAnimationSlot&) = delete;
    TCSSAnimationSlot& operator=(const TCSSAnimationSlot&) = delete;

    // For the styling thread, which alone replaces the animation.
    TCSSAnimation* get() const { return FAnimation ? FAnimation->get() : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    TCSSAnimation* operator->() const { return get(); }
    // For any thread: a reference that keeps the animation alive.
    TCSSAnimationRef Share() const;
    void Reset(TCSSAnimationRef Animation = {});

private:
    // Guarded by a lock shared with other slots (see animations.cpp). The
    // reference is made with the first animation and kept to the end, so
    // a slot that never animates costs one pointer.
    std::unique_ptr<TCSSAnimationRef> FAnimation;
};

// The animation, created with one iteration when missing; marked active.
TCSSAnimation& EnsureAnimation(TCSSAnimationSlot& Animation);

// One declared transition, filed in the style's transitions under the
// property name.
class TCSSTransition
{
public:
    void Assign(const TCSSTransition& Source);

    int Duration = 0;  // ms
    int Delay = -1;    // ms; -1 when not given
    std::uint32_t CurrentColor = 0;
    float CurrentValue = 0;
    TCSSTiming Timing = tmEase;
    const TCSSPropRec* Prop = nullptr;  // null when the name is no property
    // Owned by the transition driver of the layout element's style.
    bool Running = false;
    TAbstractAnimation* Animator = nullptr;
};

// Sorted by property name; owns its transitions.
using TCSSTransitionList = TFastStringList<TCSSTransition>;

// A time token in milliseconds: seconds times 1000, other units as they
// stand, rounded to the nearest integer (halves to even).
int CSSTimeMs(const TCSSToken& Token);
// A timing keyword ("ease-in", ...); False for any other token.
bool ReadTimingKeyword(const TCSSToken& Token, TCSSTiming& Timing);

// The animation shorthand: name, duration, timing, then infinite or a delay.
// An animation already present keeps its values; it is marked active.
void ReadAnimation(TCSSAnimationSlot& Animation, const TCSSTokens& Tokens);
// The transition shorthand, item after comma-separated item; a name already
// filed keeps its transition. Creates the list when missing.
void ReadTransitions(std::unique_ptr<TCSSTransitionList>& Transitions, const TCSSTokens& Tokens);
