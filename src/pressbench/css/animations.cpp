// Keyframe stepping of CSS animations and the animation and transition
// shorthands.

#include "pressbench/css/animations.h"

#include "pressbench/css/animation_hook.h"
#include "pressbench/css/css_value_readers.h"
#include "pressbench/css/element_style.h"
#include "pressbench/css/styled_node.h"

#include "pressbench/dom/ht_text.h"

#include <QMetaEnum>

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>
#include <utility>

namespace {

constexpr int MaxDurationMs = 100000;

// Caps long durations only: 200s gives 200000 ms and comes back as 100000, while zero and negative
// times pass unchanged, and Advance then does not run them.
int DurationMs(const TCSSToken& Token)
{
    return std::min(CSSTimeMs(Token), MaxDurationMs);
}

// Passes tokens up to the first dimension; a non-timing identifier among
// them names the item. False when no dimension follows.
bool ReadNameToDimension(const TCSSTokens& Tokens, qsizetype& I, QString& Name)
{
    TCSSTiming Ignored;
    for (; I < Tokens.size(); ++I) {
        const TCSSToken& T = Tokens[I];
        if (T.CType == ctDimension)
            return true;
        if (T.CType == ctIdent && !ReadTimingKeyword(T, Ignored))
            Name = T.Name;
    }
    return false;
}

bool IsAt(const TCSSTokens& Tokens, qsizetype I, TCSSTokenType Type)
{
    return I < Tokens.size() && Tokens[I].CType == Type;
}

void ReplaceTransition(TCSSTransitionList& List, const QString& Name, std::unique_ptr<TCSSTransition> Transition)
{
    int Index = 0;
    if (List.Find(Name, Index)) {
        delete List.Objects(Index);
        List.SetObject(Index, Transition.release());
    } else
        List.AddObject(Name, Transition.release());
}

}  // namespace

bool ReadTimingKeyword(const TCSSToken& Token, TCSSTiming& Timing)
{
    int Value = 0;
    if (Token.CType != ctIdent
        || !TryEnumValueFromName(QStringLiteral("tm"), Token.Name, QMetaEnum::fromType<TCSSTiming>(), Value))
        return false;
    Timing = TCSSTiming(Value);
    return true;
}

int CSSTimeMs(const TCSSToken& Token)
{
    const double Ms = Token.MUnit == muS ? double(Token.AsFloat) * 1000 : double(Token.AsFloat);
    return int(std::nearbyint(
        std::clamp(Ms, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max()))));
}

// Also sets StepDuration: with steps 0, 50, 100 and a duration of 2000 ms, step 1 gives (50 - 0) *
// 2000 / 100 = 1000. Before the clock has started it answers step 0 with the length of the first
// segment and leaves Consumed alone; afterwards it sets Consumed, which lets Advance move on to
// another step.
int TCSSAnimation::CurrentStep()
{
    const int Count = StepCount();
    const int D = Duration.load();
    if (Elapsed.load() == 0) {
        StepDuration = Count < 2 ? D : (StepAt(1) - StepAt(0)) * D / 100;
        return 0;
    }
    const int S = Step.load();
    Consumed.store(true);
    StepDuration = S > 0 && S < Count ? (StepAt(S) - StepAt(S - 1)) * D / 100 : 0;
    return S;
}

float TCSSAnimation::Progress() const
{
    const int E = Elapsed.load();
    const int D = Duration.load();
    if (E < 0)
        return -1;
    return D > 0 ? float(E) * 100 / float(D) : 0;
}

bool TCSSAnimation::Advance(std::int64_t Milliseconds)
{
    const int Count = StepCount();
    const int D = Duration.load();
    if (D <= 0 || Count < 2)
        return false;
    // Bounded so that the sums below stay within 32 bits.
    const int Ms = int(std::clamp<std::int64_t>(Milliseconds, 0, 1 << 30));
    // fetch_sub answers the value before the subtraction, hence the second - Ms to get what is
    // left. The tick that uses up the delay goes on into the iteration with its full Ms.
    if (Delay.load() > 0) {
        if (Delay.fetch_sub(Ms) - Ms > 0)
            return false;
    }
    int E = Elapsed.load();
    int Next = NextStep.load();
    if (E > 0) {
        const float P = Progress();
        // Next becomes the first keyframe at or beyond the progress, the one the current segment
        // leads to: with steps 0, 50, 100, a progress of 25% or 50% gives 1 and 60% gives 2. Past
        // the last keyframe it equals Count, which Valid rejects.
        Next = 1;
        while (Next < Count && P > float(StepAt(Next)))
            ++Next;
        NextStep.store(Next);
    }
    const bool Valid = Next >= 0 && Next < Count;
    bool Result = (Valid && Next != Step.load()) || E < 0;
    // A new step waits until the styler has applied the previous one once.
    if (Valid && Consumed.load() && Next != Step.load()) {
        Step.store(Next);
        Consumed.store(false);
    }
    // At least 1, since 0 would mean that the clock has not started; this also brings the -1
    // between iterations back into the running range.
    E = std::max(1, E + Ms);
    // The iteration is over and the excess time is dropped: 990 + 20 with a duration of 1000 gives
    // -1, not 10. Only a positive count is lowered, so -1 stays infinite.
    if (E > D) {
        if (Iterations.load() > 0)
            Iterations.fetch_sub(1);
        E = -1;
        if (Iterations.load() != 0)
            Result = true;
        NextStep.store(0);
        if (Consumed.load() && Step.load() != 0) {
            Step.store(0);
            Consumed.store(false);
        }
    }
    Elapsed.store(E);
    if (Step.load() != NextStep.load() && Iterations.load() != 0)
        Result = true;
    return Result;
}

void TCSSAnimation::SetSteps(const std::vector<int>& Percentages)
{
    if (StepCount() > 0)
        return;
    const std::size_t Count = std::min(Percentages.size(), FSteps.size());
    std::copy_n(Percentages.begin(), Count, FSteps.begin());
    // The count is stored last, with release order: a thread that reads it through StepCount also
    // sees the percentages. An empty list leaves it 0, so a later call can still fill the steps.
    FStepCount.store(int(Count), std::memory_order_release);
}

namespace {

// Slots share a few locks picked by address: a mutex of its own would
// enlarge every style for the rare one that animates, and a lock is held
// only to copy or swap one reference.
std::mutex& SlotLock(const TCSSAnimationSlot* Slot)
{
    static std::array<std::mutex, 32> Locks;
    // Dividing by the alignment drops address bits that are always zero and would leave most locks
    // unused. With an alignment of 8, addresses 4096 and 4104 give 512 and 513 and so locks 0 and
    // 1.
    return Locks[(reinterpret_cast<std::uintptr_t>(Slot) / alignof(TCSSAnimationSlot)) % Locks.size()];
}

}  // namespace

TCSSAnimationRef TCSSAnimationSlot::Share() const
{
    const std::lock_guard Guard(SlotLock(this));
    return FAnimation ? *FAnimation : TCSSAnimationRef();
}

void TCSSAnimationSlot::Reset(TCSSAnimationRef Animation)
{
    // The old animation is freed outside the lock, or later by the
    // animation thread when it still holds a reference.
    TCSSAnimationRef Old;
    // Declared after Old, so it is destroyed first: the lock is open again when Old lets go of the
    // animation.
    const std::lock_guard Guard(SlotLock(this));
    if (!FAnimation) {
        if (!Animation)
            return;
        FAnimation = std::make_unique<TCSSAnimationRef>();
    }
    Old = std::exchange(*FAnimation, std::move(Animation));
}

TCSSAnimation& EnsureAnimation(TCSSAnimationSlot& Animation)
{
    if (!Animation) {
        auto Created = std::make_shared<TCSSAnimation>();
        Created->Iterations.store(1);
        Animation.Reset(std::move(Created));
    }
    Animation->Active.store(true);
    return *Animation.get();
}

// Copies the declaration only; the current values, Running and Animator stay with their own
// object, so the copy does not take over an animator.
void TCSSTransition::Assign(const TCSSTransition& Source)
{
    Duration = Source.Duration;
    Delay = Source.Delay;
    Timing = Source.Timing;
    Prop = Source.Prop;
}

void ReadAnimation(TCSSAnimationSlot& Animation, const TCSSTokens& Tokens)
{
    qsizetype I = 0;
    QString Name;
    if (!ReadNameToDimension(Tokens, I, Name))
        return;
    const int Duration = DurationMs(Tokens[I++]);
    TCSSTiming Timing = tmEase;
    if (I < Tokens.size() && ReadTimingKeyword(Tokens[I], Timing))
        ++I;
    int Iterations = 1;
    int Delay = 0;
    if (I < Tokens.size() && Tokens[I].CType == ctIdent && SameKeyword(Tokens[I].Name, u"infinite"))
        Iterations = -1;
    else if (IsAt(Tokens, I, ctDimension))
        Delay = CSSTimeMs(Tokens[I]);
    // The fields are filled before Reset publishes the animation, because Name and Timing are not
    // atomic. The tokens spin, 2s, ease-in, infinite give spin, 2000 ms, ease-in and -1
    // iterations; a dimension in place of infinite becomes the delay and leaves one iteration.
    if (!Animation) {
        auto Created = std::make_shared<TCSSAnimation>();
        Created->Name = Name;
        Created->Duration.store(Duration);
        Created->Delay.store(Delay);
        Created->Timing = Timing;
        Created->Iterations.store(Iterations);
        Animation.Reset(std::move(Created));
    }
    Animation->Active.store(true);
}

void ReadTransitions(std::unique_ptr<TCSSTransitionList>& Transitions, const TCSSTokens& Tokens)
{
    qsizetype I = 0;
    while (true) {
        QString Name = QStringLiteral("all");
        if (!ReadNameToDimension(Tokens, I, Name))
            return;
        auto New = std::make_unique<TCSSTransition>();
        New->Duration = DurationMs(Tokens[I++]);
        if (I < Tokens.size() && ReadTimingKeyword(Tokens[I], New->Timing))
            ++I;
        if (IsAt(Tokens, I, ctDimension))
            New->Delay = CSSTimeMs(Tokens[I++]);
        if (!Transitions) {
            Transitions = std::make_unique<TCSSTransitionList>(true);
            Transitions->SetSorted(true);
        }
        Name = Name.toLower();
        New->Prop = FindCSSProperty(Name);
        if (Transitions->IndexOf(Name) < 0) {
            // The shorthand is filed as two longhands, replacing earlier entries of these names.
            // The colour entry keeps the property found for background, the image entry has none.
            if (Name == u"background") {
                auto Image = std::make_unique<TCSSTransition>();
                Image->Assign(*New);
                Image->Prop = nullptr;
                ReplaceTransition(*Transitions, QStringLiteral("background-color"), std::move(New));
                ReplaceTransition(*Transitions, QStringLiteral("background-image"), std::move(Image));
            } else
                Transitions->AddObject(Name, New.release());
        }
        if (!IsAt(Tokens, I, ctComma))
            return;
        ++I;
    }
}

namespace {

// A reference that keeps the element's animation alive while it is used.
TCSSAnimationRef ElementAnimation(THtmlNode* Element)
{
    const auto* Node = dynamic_cast<TStyledHTMLNode*>(Element);
    const TBaseElementStyle* Style = Node ? Node->BaseStyle() : nullptr;
    return Style ? Style->Animation.Share() : nullptr;
}

}  // namespace

bool CSSAnimationRunning(THtmlNode* Element)
{
    const TCSSAnimationRef Animation = ElementAnimation(Element);
    return Animation && Animation->Running();
}

bool AdvanceCSSAnimation(THtmlNode* Element, std::int64_t ElapsedMs)
{
    const TCSSAnimationRef Animation = ElementAnimation(Element);
    return Animation && Animation->Advance(ElapsedMs);
}
