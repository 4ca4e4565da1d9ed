#pragma once
// The SVG elements that structure content rather than draw it: g and
// switch, a, the definition containers (defs, gradients, patterns, masks),
// clipPath and symbol. A symbol paints only through a use element, inside
// the viewport the use element gives it.

#include "pressbench/canvas/matrix.h"
#include "pressbench/svg/svg_element_base.h"

class TSVGUseElement;
enum TPreserveAspectRatio : quint8;

// Never paints by itself: defs, gradients, patterns, masks.
class TSVGDefsElement : public TSVGBaseElement
{
    HT_NODE_CLASS(TSVGDefsElement)

public:
    // The display is forced to none once the cascade has run.
    bool CalcStyle(TCSSStyleSheet* Styles) override;
    void DrawInline(TFlow* /*Flow*/, const THtDrawInfo& /*DI*/) override {}

    // The own computed display was none the first time the style was computed.
    bool FCascadeNone = false;
};

// Clip paths are read only through references.
class TSVGClipPathElement : public TSVGBaseElement
{
    HT_NODE_CLASS(TSVGClipPathElement)

public:
    void DrawInline(TFlow* /*Flow*/, const THtDrawInfo& /*DI*/) override {}
    void CalcBoxes(TFlow* /*Flow*/) override {}
};

class TSVGAElement : public TSVGBaseElement
{
    HT_NODE_CLASS(TSVGAElement)
};

// g and switch: a switch paints all of its children.
class TSVGGElement : public TSVGBaseElement
{
    HT_NODE_CLASS(TSVGGElement)

public:
    bool IsReplacedElement() const override { return false; }
    // A hidden group still paints when a descendant makes itself visible.
    void Draw(TFlow* Flow, const THtDrawInfo& DI) override;
    // Nothing when the group is hidden by visibility.
    void DrawInnerElements(TFlow* Flow, const THtDrawInfo& DI) override;
    // The children from the last (topmost) to the first, each asked with
    // the point mapped through its own transform.
    bool ContainsPoint(bool SelfOnly, bool Outside, float X, float Y) override;
};

class TSVGSymbolElement : public TSVGBaseElement
{
    HT_NODE_CLASS(TSVGSymbolElement)

public:
    void ParseAttribute(const QString& Param, const QString& Value) override;
    // Only while Active, inside the viewport of the drawing use element.
    void DrawInline(TFlow* Flow, const THtDrawInfo& DI) override;

    bool Active = false;
    TSVGUseElement* ActiveUse = nullptr;  // not owned
    bool HasViewBox = false;
    bool ZeroViewBox = false;
    TRectF ViewBox;
    TPreserveAspectRatio PreserveAspect{};  // paMeet
    int HAlign = 0;                         // -1 min, 0 mid, 1 max
    int VAlign = 0;
};

// Draws Symbol as the content of Use (Active only for this paint).
void DrawSymbolForUse(TSVGUseElement* Use, TSVGSymbolElement* Symbol, TFlow* Flow, const THtDrawInfo& DI);

struct TSvgSymbolViewport
{
    THtMatrixData M;
    float W = -1;
    float H = -1;
};

// The viewport of Symbol drawn by Use; False when nothing is to be painted.
bool SymbolViewport(TSVGUseElement* Use, TSVGSymbolElement* Symbol, TSvgSymbolViewport& Viewport);
