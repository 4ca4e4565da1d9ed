#pragma once
// The animated values a document keeps while a CSS transition or animation
// runs: a colour, a single-precision number, or a whole CSS animation of an
// element. The document advances them on the animation thread; they write
// their current value through a pointer into the transition record.

#include <QObject>
#include <QString>

#include <cstdint>

class THtmlNode;
// The CSS engine's transition record and running animation; only referred to here.
class TCSSTransition;
class TCSSAnimation;

// The transition timing functions; the CSS engine reads their keywords
// through the meta-object.
namespace HtTiming {
Q_NAMESPACE
enum TCSSTiming
{
    tmEase,
    tmEaseIn,
    tmEaseOut,
    tmEaseInOut,
    tmLinear
};
Q_ENUM_NS(TCSSTiming)
}  // namespace HtTiming
using HtTiming::TCSSTiming;
using enum HtTiming::TCSSTiming;

// What an element animation needs of the CSS engine, which installs its
// implementation when the program starts.
class IHtElementAnimationHook
{
public:
    virtual ~IHtElementAnimationHook() = default;
    // The element's computed style has a CSS animation that is running and
    // has iterations left.
    virtual bool AnimationActive(THtmlNode* Element) = 0;
    // Advances that animation; True when the element must be restyled,
    // False without an animation.
    virtual bool AdvanceAnimation(THtmlNode* Element, std::int64_t ElapsedMs) = 0;
};

// Null removes the hook; element animations are then never active.
void SetElementAnimationHook(IHtElementAnimationHook* Hook);
IHtElementAnimationHook* ElementAnimationHook();

// The value of an easing at time T of duration D, from B by C.
float HtEase(TCSSTiming Timing, float T, float D, float B, float C);

class TAbstractAnimation
{
public:
    TAbstractAnimation() = default;
    TAbstractAnimation(const TAbstractAnimation&) = delete;
    TAbstractAnimation& operator=(const TAbstractAnimation&) = delete;
    virtual ~TAbstractAnimation() = default;

    virtual bool Active() const = 0;
    // Advances by StepTime (>= 1) milliseconds; True when the value changed.
    virtual bool NextStep(int StepTime) = 0;
    virtual QString AsString() const { return {}; }

    THtmlNode* Element = nullptr;  // the styled element
    bool NeedRecalc = false;       // a new value needs a layout pass
    bool ChangeStyle = false;      // a new value needs the style recalculated
    TCSSTiming Timing = tmEase;
    TCSSTransition* Transition = nullptr;
    TCSSAnimation* Animation = nullptr;
};

// A value that moves over a duration after a delay.
class TAnimatedProperty : public TAbstractAnimation
{
public:
    bool Active() const override;
    // Sets the value for AllSteps milliseconds since the movement began.
    virtual bool StepValue(int AllSteps) = 0;

    int AllTime = 0;  // duration in ms
    int Steps = 0;
    int Delay = 0;  // ms still to wait before the value moves
    int StartDelay = 0;
    float Position = 0;  // progress 0 to 1
    int TimeSum = 0;     // ms since the movement began

protected:
    // Counts the delay down, then the time; StepValue(TimeSum) once moving.
    bool AdvanceTime(int StepTime);
};

// An ARGB colour, interpolated linearly with premultiplied alpha.
class TAnimatedColor : public TAnimatedProperty
{
public:
    void Start(std::uint32_t AStartValue, std::uint32_t AEndValue, int ATime, int ADelay, std::uint32_t* AValue);
    void SetValue(std::uint32_t AValue);
    bool NextStep(int StepTime) override;
    bool StepValue(int AllSteps) override;

    std::uint32_t StartValue = 0;
    std::uint32_t EndValue = 0;
    std::uint32_t* Value = nullptr;  // where the current colour is written
    std::uint32_t LastValue = 0;
};

// A number eased by the timing function.
class TAnimatedFloat : public TAnimatedProperty
{
public:
    void Start(float AStartValue, float AEndValue, int ATime, int ADelay, float* AValue);
    // Snaps to the end value within a two-hundredth of the distance.
    void SetValue(float AValue);
    bool NextStep(int StepTime) override;
    bool StepValue(int AllSteps) override;
    QString AsString() const override;

    float StartValue = 0;
    float EndValue = 0;
    float* Value = nullptr;
};

// The CSS animation of Element, advanced through the CSS engine.
class TAnimatedElement : public TAbstractAnimation
{
public:
    bool Active() const override;
    bool NextStep(int StepTime) override;
};
