#pragma once
// TSelectElement: the element of the "select" tag. It keeps its options
// (values and display texts) and, in a host window, hosts a drop-down list
// (no "size" attribute) or a list box whose items are rendered as small
// HTML documents of their own. Paged output paints the chosen text.

#include "pressbench/layout/base_input_element.h"
#include "pressbench/layout/hosted_control.h"

#include <QStringList>

#include <memory>
#include <vector>

class TSelectElement : public TBaseInputElement
{
    HT_NODE_CLASS(TSelectElement)

public:
    TSelectElement();
    ~TSelectElement() override;

    void AfterParse() override;
    void SetInnerHTML(const QString& Value) override;
    void UpdateOverflowPositions() override;
    bool HostsControl() const override { return FControl != nullptr; }
    void SkipHiddenBoxes() override;
    bool GetNaturalSize(float& Width, float& Height, bool& KeepRatio) override;
    void CalcBoxes(TFlow* Flow) override;
    bool CalcStyle(TCSSStyleSheet* Styles) override;
    void DrawInnerElements(TFlow* Flow, const THtDrawInfo& DI) override;
    void Focus() override;
    QString GetValue() const override;
    void SetValue(const QString& Value) override;
    bool GetDisabled() const override;
    void SetDisabled(bool Value) override;
    QString GetDisplayValue() const override;

    // Creates the control when there is a host window, and sizes it.
    virtual void UpdateControl();
    // Appends an option; an empty key is the name.
    void AddString(const QString& Name, const QString& Key);
    // List mode: the last item becomes the chosen one.
    void ScrolltoBottom();
    THtHostedControl* Control() const { return FControl.get(); }
    bool IsCombo() const { return FIsCombo; }
    int SelectedIndex() const { return FSelectedIndex; }
    int TextWidth() const { return FTextWidth; }

    // Renders item Index of the list box as HTML onto Target (the host's
    // drawing target) in R; failures leave the item unpainted.
    void DrawItem(int Index, void* Target, const TRect& R, bool Selected);
    // The height of item Index laid out Width - 16 pixels wide, plus
    // 6 pixels at the list's scale; -1 when it fails.
    int MeasureItem(int Index, int Width);

private:
    // The options' keys and texts and the selected one, from the children.
    void CollectOptions();
    void ItemChanged();
    void FillControl();
    void MeasureTexts();
    void UpdateWidth();
    // The width the control takes: the element's own when fixed, else
    // TextBoxWidth.
    int WidthFromTexts() const;
    // The widest text and room for the arrow, within a definite max-width.
    int TextBoxWidth() const;
    int CssWidth() const;
    // The options in document order.
    std::vector<TElement*> Options() const;
    // A temporary document for one item in the list box's font and colours.
    std::unique_ptr<class THtDocument> ItemDocument(int Index, bool Selected) const;

    std::unique_ptr<THtHostedControl> FControl;
    // The box was skipped as hidden since the last layout.
    bool FSkipped = false;
    bool FIsCombo = true;
    QStringList FKeys;
    QStringList FTexts;
    int FSelectedIndex = -1;
    int FTextWidth = 0;
    float FListScale = 1;
    bool FPagedBorder = false;
    bool FOptionsCollected = false;
};
