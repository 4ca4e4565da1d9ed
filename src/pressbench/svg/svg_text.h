#pragma once
// SVG text and tspan laid out by the engine's own inline layout: a text
// element owns a flow into which its runs and those of its tspan children
// go as inline boxes; the flow's line blocks are then moved to their SVG
// positions (x, y, dx, dy, text-anchor, the first line's ascent). Each run
// paints as one string at its first line block with the fill brush and the
// stroke pen. The layout is cached and redone when the content or the font
// (also one handed down by a use element) changes.

#include "pressbench/svg/svg_element_base.h"

#include <QString>

#include <vector>

class TSVGElementStyle;

// text and tspan; the tag decides the role: only text owns a flow.
class TSVGTextElement : public TSVGBaseElement
{
    HT_NODE_CLASS(TSVGTextElement)

public:
    THtNodeClass GetElementClass(const QString& Tag, THtNode* ARoot = nullptr) override;
    void SetInnerText(const QString& Value) override;
    void ParseAttribute(const QString& Param, const QString& Value) override;
    void CalcBoxes(TFlow* Flow) override;
    void Draw(TFlow* Flow, const THtDrawInfo& DI) override;
    void BoxForUse() override;
    void GetStats(TSVGStats& Stats, int Depth = 0) override;
    // The point (user units) lies in the box, a run's block or a child.
    bool ContainsPoint(bool SelfOnly, bool Outside, float X, float Y) override;

    bool IsTextRole() const { return Tag() == u"text"; }

    bool LaidOut = false;
    std::vector<float> DxList;
    float ExtraDx = 0;
    QString FontKey;
    bool LaidOutForUse = false;

private:
    // Moves the laid-out blocks to their SVG positions.
    void PlaceBlocks(float AnchorShift);
    void PaintRuns(TFlow* Flow, const THtDrawInfo& DI, THtBrush* Brush, THtPen* Pen);
    THtBrush* FillBrush(THtCanvas& Canvas);
};

// Character data of text and tspan.
class TSVGText : public TTextElement
{
    HT_NODE_CLASS(TSVGText)
};

// Clears the layout of Element and, below it, of every text.
void InvalidateSvgText(TElement* Element);
// Equal keys lay text out alike: font size, family and weight/italic bits.
QString SvgTextFontKey(TSVGElementStyle& Style);
// No child lacks the flow its layout would need.
bool SvgTextCanLayOut(const TElement* Element);
