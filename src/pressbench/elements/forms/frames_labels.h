#pragma once
// The small element classes of the form-and-frames tags: frame sets and
// frames, labels that hand clicks to their control, comments that take no
// space, and field sets whose border is interrupted under their legend.

#include "pressbench/css/measure.h"
#include "pressbench/layout/element.h"

#include <vector>

class TFieldSetElement : public TElement
{
    HT_NODE_CLASS(TFieldSetElement)

public:
    TFieldSetElement() : TElement(QStringLiteral("fieldset")) {}

    // Finds the legend (the first child tagged "legend") once.
    void CalcBoxes(TFlow* Flow) override;
    // With a legend the border is clipped so that it does not cross it.
    void DrawBorder(const THtDrawInfo& DI) override;
    TElement* Legend() const { return FLegend; }
    // The legend's extent [A, B] along the top edge, relative to the
    // border box's left edge.
    void LegendExtent(float& A, float& B) const;

private:
    TElement* FLegend = nullptr;  // not owned
};

class TFrameElement : public TElement
{
    HT_NODE_CLASS(TFrameElement)

public:
    TFrameElement() : TElement(QStringLiteral("frame")) {}
    explicit TFrameElement(const QString& ATag) : TElement(ATag) {}

    // "src" becomes the node's content.
    void ParseAttribute(const QString& Param, const QString& Value) override;
    // A user size changed by the move is handed to the parent frame set.
    bool MouseMove(int X, int Y, const THtDrawInfo& DI, bool Outside, TShiftState State) override;
};

class TFrameSetElement : public TFrameElement
{
    HT_NODE_CLASS(TFrameSetElement)

public:
    TFrameSetElement() : TFrameElement(QStringLiteral("frameset")) {}

    void ParseAttribute(const QString& Param, const QString& Value) override;
    // "rows" or "cols": a list of CSS lengths separated by "," (also ended
    // by "(" and ")"), percentages of the inner height or width.
    void ParseFrameSizes(const QString& Text, bool AIsRows);
    // The position among the frame children; -1 when Frame is none.
    int FrameIndex(const TElement* Frame) const;
    int FrameSize(const TElement* Frame) const;
    int FrameLeft(const TElement* Frame) const;
    // The next frame takes up what Frame gives (or gets) back.
    void UpdateSize(const TElement* Frame, int Width, int Height);

    std::vector<TMeasure> Rows;
    std::vector<int> Sizes;
    bool IsRows = false;
};

class THtCommentElement : public TElement
{
    HT_NODE_CLASS(THtCommentElement)

public:
    THtCommentElement() : TElement(QStringLiteral("!")) {}
    // Always display none: comments are never laid out or painted.
    bool CalcStyle(TCSSStyleSheet* Styles) override;
};

class THtLabelElement : public TElement
{
    HT_NODE_CLASS(THtLabelElement)

public:
    THtLabelElement() : TElement(QStringLiteral("label")) {}

    // The element "for" names, else the first "input" inside; only form
    // controls, never the label itself or another label.
    TElement* Target() const;
    // A press or release the target has not seen yet goes to its first
    // box before the label handles its own.
    void DoMouseDown(float X, float Y, int Shift, bool Ignore, bool Down) override;
    bool MouseMove(int X, int Y, const THtDrawInfo& DI, bool Outside, TShiftState State) override;
    void StyleChanged(bool ForceRecalc) override;
};
