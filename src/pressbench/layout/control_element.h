#pragma once
// TControlElement: the element of the "control" tag. It places a real
// control of the host window into the flow as an inline-block replaced
// box: a control of the form found by the element's name, one the host
// hands in, or one created from a registered class ("type") and an
// optional textual component description in the element's content. The
// attributes set the control's published properties and the control's
// values are written back when the element is serialised. Paged output
// creates no control.

#include "pressbench/layout/element.h"
#include "pressbench/layout/hosted_control.h"

#include <memory>

class TControlElement : public TElement
{
    HT_NODE_CLASS(TControlElement)

public:
    TControlElement();
    ~TControlElement() override;

    void FastInnerHTML(TFastString& FS) override;
    void ParseAttribute(const QString& Param, const QString& Value) override;
    bool IsReplacedElement() const override { return true; }
    bool GetNaturalSize(float& Width, float& Height, bool& KeepRatio) override;
    // Moves and sizes the control onto the element's box (1 px tolerance)
    // and shows it.
    void UpdateOverflowPositions() override;
    bool HostsControl() const override { return true; }
    void SkipHiddenBoxes() override;
    // Creates the control when needed; the content (a component
    // description) makes no boxes.
    void CalcBoxes(TFlow* Flow) override;

    THtHostedControl* Control() const { return FControl.get(); }
    // The control's height in unscaled pixels; -1 until known.
    int FControlHeight = -1;
    // The element frees the control (a control found on the form by name
    // stays with its form).
    bool FOwnsControl = false;
    QString Name;

private:
    void CreateControl();
    void ApplyControlFont();
    void ReadBackControlProperties();

    std::unique_ptr<THtHostedControl> FControl;
    // The box was skipped as hidden since the last layout.
    bool FSkipped = false;
};
