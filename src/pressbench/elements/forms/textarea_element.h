#pragma once
// TTextAreaElement: the element of the "textarea" tag. In a host window it
// hosts a memo over its box; without one (export, printing) it paints its
// text itself in a default form-field style, sized from "cols" and "rows"
// and wrapped by measuring with the canvas.

#include "pressbench/layout/base_input_element.h"
#include "pressbench/layout/hosted_control.h"

#include <QStringList>

#include <memory>

class TTextAreaElement : public TBaseInputElement
{
    HT_NODE_CLASS(TTextAreaElement)

public:
    TTextAreaElement();
    ~TTextAreaElement() override;

    float MinContentWidth() override;
    void CalcChildBoxes(TFlow* Flow) override;
    void DrawInnerElements(TFlow* Flow, const THtDrawInfo& DI) override;
    bool GetNaturalSize(float& Width, float& Height, bool& KeepRatio) override;
    void UpdateOverflowPositions() override;
    bool HostsControl() const override { return FControl != nullptr; }
    void SkipHiddenBoxes() override;
    void CalcBoxes(TFlow* Flow) override;
    bool CalcStyle(TCSSStyleSheet* Styles) override;
    void FillBackground(const THtDrawInfo& DI) override;
    void Focus() override;
    QString GetValue() const override;
    void SetValue(const QString& Value) override;
    bool GetDisabled() const override;
    void SetDisabled(bool Value) override;

    THtHostedControl* Control() const { return FControl.get(); }
    // The element has a document without a host window.
    bool DrawsOwnText() const;
    // The text of the text descendants, line breaks normalised to LF and
    // one leading LF dropped.
    QString ValueText() const;
    // The size from "cols" (20) and "rows" (2) in the element's font.
    void ColsRowsSize(float& Width, float& Height);
    // The lines painted into a box Width wide with room for MaxLines.
    QStringList WrapText(const QString& Text, int MaxLines, bool Wrap, float Width);
    float LineHeightPx();

    int FCols = 0;
    int FRows = 0;

private:
    void ApplyDefaultStyle();
    void CreateMemo();
    void SyncMemoStyle();
    float ZoomFactor() const;
    float MeasurePiece(const QString& Piece);

    std::unique_ptr<THtHostedControl> FControl;
    // The box was skipped as hidden since the last layout.
    bool FSkipped = false;
    bool FDefaultStyleApplied = false;
    bool FPagedBorder = false;
};
