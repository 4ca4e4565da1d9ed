/*
 * Moves colours and numbers from a start to an end value and writes each result through the
 * pointer given to Start(). NextStep() does nothing once Active() is false; otherwise
 * AdvanceTime() uses up the delay and then passes the total time to StepValue(), which works from
 * the two end points, so rounding does not build up from step to step. Position 1 marks the end.
 * Element animations keep no progress here and pass both questions to the installed hook.
 */
#include "pressbench/dom/animated_values.h"

#include "pressbench/dom/ht_geometry.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace {

// Set at start-up, read on the animation thread.
std::atomic<IHtElementAnimationHook*> ElementHook{nullptr};

int Channel(std::uint32_t Color, int Shift)
{
    return int((Color >> Shift) & 0xFF);
}

int RoundEven(double Value)
{
    return int(std::nearbyint(Value));
}

}  // namespace

void SetElementAnimationHook(IHtElementAnimationHook* Hook)
{
    ElementHook.store(Hook);
}

IHtElementAnimationHook* ElementAnimationHook()
{
    return ElementHook.load();
}

float HtEase(TCSSTiming Timing, float T, float D, float B, float C)
{
    const float R = T / D;
    // U runs from 0 to 2, and the two-part curves change formula at 1, where both halves give B +
    // C / 2. For tmEase, T = 75 and D = 100 make U = 1.5 and the result B + 0.875 * C. D must not
    // be 0.
    const float U = T / (D / 2);
    switch (Timing) {
    case tmEase: return U < 1 ? B + C / 2 * U * U : B - C / 2 * ((U - 1) * (U - 3) - 1);
    case tmEaseIn: return B + C * R * R;
    case tmEaseOut: return B - C * R * (R - 2);
    case tmEaseInOut: return U < 1 ? B + C / 2 * U * U * U : B + C / 2 * ((U - 2) * (U - 2) * (U - 2) + 2);
    case tmLinear: break;
    }
    return B + C * R;
}

bool TAnimatedProperty::Active() const
{
    return std::abs(Position - 1) > 0.0001f;
}

bool TAnimatedProperty::AdvanceTime(int StepTime)
{
    if (Delay <= 0) {
        TimeSum += StepTime;
    } else {
        // Time left over from the delay counts as movement: a delay of 30 and a step of 50 leave
        // -20, so TimeSum becomes 20 and the value is set for 20 ms.
        Delay -= StepTime;
        if (Delay > 0)
            return false;
        if (Delay < 0) {
            TimeSum = -Delay;
            Delay = 0;
        }
    }
    return StepValue(TimeSum);
}

void TAnimatedColor::Start(std::uint32_t AStartValue, std::uint32_t AEndValue, int ATime, int ADelay,
                           std::uint32_t* AValue)
{
    StartValue = AStartValue;
    EndValue = AEndValue;
    LastValue = AStartValue;
    AllTime = ATime;
    Delay = ADelay;
    Value = AValue;
    SetValue(AStartValue);
    Position = 0;
    TimeSum = 0;
    // This comes after the resets, because a duration of 10 ms or less ends here and sets Position
    // to 1. TimeSum stays 0, so the next step still counts from the beginning.
    if (ADelay == 0)
        StepValue(10);
}

void TAnimatedColor::SetValue(std::uint32_t AValue)
{
    LastValue = AValue;
    if (Value)
        *Value = AValue;
}

bool TAnimatedColor::NextStep(int StepTime)
{
    if (!Active())
        return false;
    // Shorter than one step: the end at once, delay or not.
    if (AllTime < StepTime) {
        SetValue(EndValue);
        Position = 1;
        return true;
    }
    return AdvanceTime(StepTime);
}

bool TAnimatedColor::StepValue(int AllSteps)
{
    // This also catches a duration of 0 before the divisions below.
    if (AllSteps >= AllTime) {
        SetValue(EndValue);
        Position = 1;
        return true;
    }
    Position = std::min(float(AllSteps) / float(AllTime), 1.0f);
    const double Share = double(AllSteps) / AllTime;
    const int A0 = Channel(StartValue, 24);
    const int A1 = Channel(EndValue, 24);
    const int Alpha = (A0 - RoundEven((A0 - A1) * Share)) & 0xFF;
    std::uint32_t Color = std::uint32_t(Alpha) << 24;
    // Colour is mixed premultiplied and then divided by the new alpha, so an alpha of 0 must not
    // get here; at 0 or 1 the channels stay 0. Halfway from FFFFFFFF to 00000000, alpha is 255 -
    // 128 = 127 and each channel 127 * 255 / 127 = 255, so white fades without turning grey.
    if (Alpha > 1) {
        for (const int Shift : {16, 8, 0}) {
            const int P0 = MulDiv(Channel(StartValue, Shift), A0, 255);
            const int P1 = MulDiv(Channel(EndValue, Shift), A1, 255);
            const int C = RoundEven((P0 - RoundEven((P0 - P1) * Share)) * 255.0 / Alpha) & 0xFF;
            Color |= std::uint32_t(C) << Shift;
        }
    }
    SetValue(Color);
    return true;
}

void TAnimatedFloat::Start(float AStartValue, float AEndValue, int ATime, int ADelay, float* AValue)
{
    StartValue = AStartValue;
    EndValue = AEndValue;
    Delay = ADelay;
    StartDelay = ADelay;
    Value = AValue;
    // Equal ends finish at once, delay or not, and leave AllTime as it was.
    if (std::abs(AEndValue - AStartValue) < 0.00001f) {
        SetValue(AEndValue);
        Position = 1;
        return;
    }
    AllTime = ATime;
    SetValue(AStartValue);
    Position = 0;
    TimeSum = 0;
    if (ADelay == 0)
        StepValue(0);
}

void TAnimatedFloat::SetValue(float AValue)
{
    if (!Value)
        return;
    *Value = std::abs(AValue - EndValue) < std::abs(StartValue - EndValue) / 200 ? EndValue : AValue;
}

bool TAnimatedFloat::NextStep(int StepTime)
{
    return Active() && AdvanceTime(StepTime);
}

bool TAnimatedFloat::StepValue(int AllSteps)
{
    if (AllSteps >= AllTime) {
        SetValue(EndValue);
        Position = 1;
        return true;
    }
    Position = std::min(float(AllSteps) / float(AllTime), 1.0f);
    SetValue(HtEase(Timing, Position * 100, 100, StartValue, EndValue - StartValue));
    return true;
}

QString TAnimatedFloat::AsString() const
{
    return QString::asprintf("from %.2f to %.2f, time %d", double(StartValue), double(EndValue), AllTime);
}

bool TAnimatedElement::Active() const
{
    // The hook is loaded once, so the null test and the call use the same pointer even if another
    // thread replaces it in between.
    IHtElementAnimationHook* Hook = ElementAnimationHook();
    return Hook && Hook->AnimationActive(Element);
}

bool TAnimatedElement::NextStep(int StepTime)
{
    IHtElementAnimationHook* Hook = ElementAnimationHook();
    return Hook && Hook->AdvanceAnimation(Element, StepTime);
}
