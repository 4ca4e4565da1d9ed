#pragma once
// Points a measure at a percentage base (and optionally a style) of its own
// for the length of a scope; the previous binding comes back on every exit.

#include "pressbench/css/measure.h"

class TMeasureBaseGuard
{
public:
    TMeasureBaseGuard(TMeasure& AMeasure, const float* Base)
        : FMeasure(AMeasure), FParent(AMeasure.Parent), FStyle(AMeasure.Style)
    {
        AMeasure.Parent = Base;
    }
    TMeasureBaseGuard(TMeasure& AMeasure, const float* Base, IMeasureStyle* Style) : TMeasureBaseGuard(AMeasure, Base)
    {
        AMeasure.Style = Style;
    }
    ~TMeasureBaseGuard()
    {
        FMeasure.Parent = FParent;
        FMeasure.Style = FStyle;
    }
    TMeasureBaseGuard(const TMeasureBaseGuard&) = delete;
    TMeasureBaseGuard& operator=(const TMeasureBaseGuard&) = delete;

private:
    TMeasure& FMeasure;
    const float* FParent;
    IMeasureStyle* FStyle;
};
