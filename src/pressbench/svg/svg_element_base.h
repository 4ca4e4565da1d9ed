#pragma once
// TSVGBaseElement: the base of every SVG element below the root svg
// element. Presentation attributes become presentational CSS of the
// element, so that style sheets and the "style" attribute override them;
// the computed style is a TSVGElementStyle. Elements take no room in the
// HTML lines: the layout reaches them through Draw and DrawInline, which
// paint containers (clip path, mask, children) and shapes in user units
// under their root's canvas transform.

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
    // The nearest svg element (the document without one); the clip path
    // is resolved once the container is known.
    void FindContainer() override;
    // An SVG element is restyled with its whole svg root.
    bool RecalcOwnStyle() override;
    // One out-of-flow line block in Flow, then the children's boxes.
    void CalcBoxes(TFlow* Flow) override;
    // Shapes have no layout pass of their own.
    bool CalcLayout() override;
    // The SVG transform of the element on the surface; False when it
    // collapses the element.
    bool ApplyTransform(float CX, float CY) override;
    // Container painting: clip path, mask, then the children.
    void DrawInline(TFlow* Flow, const THtDrawInfo& DI) override;

    // Point queries in the user units of the parent. Only elements that
    // were painted, are visible and are not being dragged are hit.
    bool HitTest(bool SelfOnly, bool Outside, float Y, float X) override;
    using TElement::ContainsPoint;
    // Containers: the point mapped through the element's transform hits
    // a child.
    virtual bool ContainsPoint(bool SelfOnly, bool Outside, float X, float Y);

    TSVGElementStyle* SvgStyle() const;
    // The element's own geometry in user units, without its transform.
    // Depth guards against trees deeper than SvgMaxDepth.
    virtual void AddToPath(THtPath& Path, int Depth = 0);
    // Adds 1 primitive and the counts of the SVG children; Depth guards
    // against trees deeper than SvgMaxDepth.
    virtual void GetStats(TSVGStats& Stats, int Depth = 0);
    // Boxes for content drawn without having taken part in layout (use
    // targets, pattern content): the children's, when renderable.
    virtual void BoxForUse();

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
    // The image-pattern lookup of the fill ran once; what it found (not
    // owned): the pattern, its image and the use that reached the image.
    bool PatternImageChecked = false;
    THtNode* PatternNode = nullptr;
    THtNode* PatternImageNode = nullptr;
    THtNode* PatternImageInfo = nullptr;

protected:
    // The children's Draw, in order, skipping text and display none.
    void DrawSvgChildren(TFlow* Flow, const THtDrawInfo& DI);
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

// The structure, use, text and image classes build on the base above.
#include "pressbench/svg/svg_image.h"      // IWYU pragma: export
#include "pressbench/svg/svg_structure.h"  // IWYU pragma: export
#include "pressbench/svg/svg_text.h"       // IWYU pragma: export
#include "pressbench/svg/svg_use.h"        // IWYU pragma: export
