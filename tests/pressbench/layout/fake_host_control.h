#pragma once
// A host window for engine tests: scroll bars that keep what they are
// told (the range includes the page, positions stop at Max - PageSize),
// a repaint counter and the last cursor shown.

#include "pressbench/layout/host_control.h"

#include <algorithm>
#include <vector>

class TFakeScrollBar : public THtHostScrollBar
{
public:
    int Max() const override { return FMax; }
    void SetMax(int Value) override { FMax = std::max(Value, 0); }
    int PageSize() const override { return FPageSize; }
    void SetPageSize(int Value) override { FPageSize = std::max(Value, 0); }
    void SetLargeChange(int Value) override { LargeChange = Value; }
    int Position() const override { return FPosition; }
    void SetPositionSilently(int Value) override { FPosition = std::clamp(Value, 0, std::max(FMax - FPageSize, 0)); }
    bool Visible() const override { return FVisible; }
    void SetVisible(bool Value) override { FVisible = Value; }
    TRect Bounds() const override { return FBounds; }
    void SetBounds(const TRect& Value) override { FBounds = Value; }
    int Thickness() const override { return 15; }
    // The user drags the thumb to Value.
    void UserMove(int Value)
    {
        SetPositionSilently(Value);
        if (OnChange)
            OnChange();
    }

    int LargeChange = 0;

private:
    int FMax = 0;
    int FPageSize = 0;
    int FPosition = 0;
    bool FVisible = true;
    TRect FBounds;
};

class TFakeHost : public THtHostControl
{
public:
    std::unique_ptr<THtHostScrollBar> CreateScrollBar(bool Vertical) override
    {
        auto Bar = std::make_unique<TFakeScrollBar>();
        (Vertical ? VBars : HBars).push_back(Bar.get());
        return Bar;
    }
    bool CallOwnerMethod(const QString&, TElement*) override { return false; }
    void QueueRepaint() override { ++Repaints; }
    bool Designing() const override { return false; }
    void ForgetDocument(THtDocument*) override {}
    void SetCursor(TCursor Value) override { Cursor = Value; }
    void TakeFocus() override { ++Focused; }

    std::vector<TFakeScrollBar*> VBars;  // not owned
    std::vector<TFakeScrollBar*> HBars;  // not owned
    int Repaints = 0;
    TCursor Cursor = crDefault;
    int Focused = 0;
};
