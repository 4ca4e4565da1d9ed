#pragma once
// TSVGBaseElement: the base of every SVG element below the root svg
// element. Presentation attributes become presentational CSS of the
// element, so that style sheets and the "style" attribute override them;
// the computed style is a TSVGElementStyle. The thin container and
// placeholder classes of the tag table live here too.

#include "pressbench/canvas/brush.h"
#include "pressbench/layout/element.h"
#include "pressbench/layout/text_element.h"
#include "pressbench/svg/svg_values.h"

#include <algorithm>
#include <memory>
#include <vector>

class TSVGElement;
class TSVGElementStyle;

// Counts of GetStats.
struct TSVGStats
{
    qint32 Primitives = 0;
    qint32 Polygons = 0;
    qint32 Paths = 0;
    qint32 Texts = 0;
    qint32 Points = 0;
};

// Deeper SVG trees (built by code) are neither painted nor counted further.
constexpr int SvgMaxDepth = 512;

class TSVGBaseElement : public TElement
{
    HT_NODE_CLASS(TSVGBaseElement)

public:
    // The style of the base constructor is remade as an SVG style.
    TSVGBaseElement() { CreateStyle(); }

    THtNodeClass GetElementClass(const QString& Tag, THtNode* ARoot = nullptr) override;
    std::unique_ptr<TBaseElementStyle> NewComputedStyle() override;
    void ParseAttribute(const QString& Param, const QString& Value) override;
    bool IsReplacedElement() const override { return true; }
    // All SVG content paints in the z-index 0 pass; a g hands its filter
    // reference down.
    void UpdateFormattingContext() override;
    // Caches the stroke width and opacity for painting and hit tests.
    void UpdateStyleFlags() override;

    TSVGElementStyle* SvgStyle() const;
    // The element's own geometry in user units, without its transform.
    // Depth guards against trees deeper than SvgMaxDepth.
    virtual void AddToPath(THtPath& Path, int Depth = 0);
    // Adds 1 primitive and the counts of the SVG children; Depth guards
    // against trees deeper than SvgMaxDepth.
    virtual void GetStats(TSVGStats& Stats, int Depth = 0);

    QString ClipPathId;
    // The clippath element ClipPathId names, kept once found; not owned.
    TSVGBaseElement* ClipPathElement = nullptr;
    QString MaskId;
    QString FilterId;
    // Paint-server brushes made for fill references, keyed by (reference,
    // opacity); the first in the single entry, more in the arrays. Kept for
    // the element's life.
    std::unique_ptr<THtBrush> PaintBrush;
    QString PaintUrl;
    float PaintOpacity = 0;
    std::vector<QString> PaintUrls;
    std::vector<float> PaintOpacities;
    std::vector<std::unique_ptr<THtBrush>> PaintBrushes;
};

// Presentation attributes of every SVG element (fill, stroke, ...) become
// presentational CSS; font-family is quoted, visibility collapse is hidden.
void ApplySvgPresentationAttribute(TStyledHTMLNode& Node, const QString& Param, const QString& Value);

// The nearest svg root above Node (exclusive), or nil.
TSVGElement* SvgRootOf(const THtNode* Node);
bool IsSvgRenderable(const TSVGBaseElement* E);
// Viewport of the nearest svg root; -1, -1 without one.
void SvgViewportSize(const TElement* E, float& W, float& H);
// Percentages of shapes refer to this size (nearest viewport or symbol
// viewBox); -1 when there is none.
void SvgPercentBaseSize(const TElement* E, float& W, float& H);
// A percentage of Base when Length is a percentage and Base is not negative,
// else the length in pixels.
float SvgPercentOf(TMeasure& Length, float Base);
// CSS value first, else the attribute; False when the axis is not given.
bool ResolveSvgRadius(TSVGBaseElement* E, const TSvgLengthAttr& Attr, int Axis, float& Radius);
// A radius from CSS, or -1 (not set) and -2 (auto).
float SvgRadiusFromStyle(TSVGBaseElement* E, int Axis);

// Never paints by itself: defs, gradients, patterns, masks.
class TSVGDefsElement : public TSVGBaseElement
{
    HT_NODE_CLASS(TSVGDefsElement)
};

class TSVGClipPathElement : public TSVGBaseElement
{
    HT_NODE_CLASS(TSVGClipPathElement)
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
};

class TSVGSymbolElement : public TSVGBaseElement
{
    HT_NODE_CLASS(TSVGSymbolElement)
};

class TSVGUseElement : public TSVGBaseElement
{
    HT_NODE_CLASS(TSVGUseElement)

public:
    // The target whose copy the children hold; nil while they hold none.
    TElement* InstanceOf = nullptr;
};

class TSVGTextElement : public TSVGBaseElement
{
    HT_NODE_CLASS(TSVGTextElement)

public:
    THtNodeClass GetElementClass(const QString& Tag, THtNode* ARoot = nullptr) override;
};

class TSVGImageElement : public TSVGBaseElement
{
    HT_NODE_CLASS(TSVGImageElement)
};

class TSVGForeignObject : public TElement
{
    HT_NODE_CLASS(TSVGForeignObject)

public:
    TSVGForeignObject() { CreateStyle(); }
    std::unique_ptr<TBaseElementStyle> NewComputedStyle() override;
};

class TSVGText : public TTextElement
{
    HT_NODE_CLASS(TSVGText)
};
