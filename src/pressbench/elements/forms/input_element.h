#pragma once
// TInputElement: the element of the "input" tag. Check boxes, radio
// buttons and push buttons are painted by the document canvas; a text
// field shown in a host window is a real control over the element's box
// (a masked edit, a number box, or a date or time picker). Without a host
// window, and in paged output, there is no control; paged output paints
// the field's value. Value, checked and disabled state, focus and events
// flow between the element and its control.

#include "pressbench/layout/base_input_element.h"
#include "pressbench/layout/hosted_control.h"

#include <memory>

enum TInputType
{
    itText,
    itCheck,
    itRadio,
    itButton
};

class TInputElement : public TBaseInputElement
{
    HT_NODE_CLASS(TInputElement)

public:
    TInputElement();
    ~TInputElement() override;

    void ParseAttribute(const QString& Param, const QString& Value) override;
    void StyleChanged(bool ForceRecalc) override;
    bool GetNaturalSize(float& Width, float& Height, bool& KeepRatio) override;
    void DrawInnerElements(TFlow* Flow, const THtDrawInfo& DI) override;
    void FillBackground(const THtDrawInfo& DI) override;
    void UpdateOverflowPositions() override;
    bool HostsControl() const override { return FControl != nullptr; }
    void SkipHiddenBoxes() override;
    void CalcBoxes(TFlow* Flow) override;
    bool CalcStyle(TCSSStyleSheet* Styles) override;
    void DoMouseDown(float X, float Y, int Shift, bool Ignore, bool Down) override;
    void Focus() override;
    QString GetValue() const override;
    void SetValue(const QString& Value) override;
    bool GetDisabled() const override;
    void SetDisabled(bool Value) override;

    // Shows the control when the element is visible, hides it otherwise.
    virtual void SyncControlVisibility();
    // The control lost the focus.
    virtual void Blur();

    bool Checked() const;
    // Radios switched on switch off the other inputs of their group (same
    // "name" anywhere in the document), each with its own change event.
    void SetChecked(bool Value);
    THtHostedControl* Control() const { return FControl.get(); }
    bool Focused() const { return FControl && FControl->Focused(); }
    // The caption of a button: "value", else "Submit" or "Reset".
    QString Caption() const;
    // Paints the check box into R (surface coordinates) in its state.
    void DrawCheck(const TRectF& R);

    TInputType InputType = itText;

private:
    void CreateControl();
    void ApplyControlStyle();
    void FireChange();
    void EnterControl();
    void ControlMouseMove(int X, int Y, int Shift);
    bool Active(TCSSPseudoClass PClass) const;

    std::unique_ptr<THtHostedControl> FControl;
    // The box was skipped as hidden since the last layout.
    bool FSkipped = false;
    float FScale = 1;
    bool FDisabled = false;
    bool FPagedBorder = false;
    bool FChanging = false;
    bool FMadeCheck = false;
};
