#pragma once
// The basic shapes: rect, circle, ellipse, line, path, polyline and
// polygon. Each reads its own attributes, keeps its geometry, adds it to
// paths, paints itself on a canvas and answers point queries.

#include "pressbench/canvas/canvas.h"
#include "pressbench/canvas/path.h"
#include "pressbench/svg/svg_element_base.h"
#include "pressbench/svg/svg_style.h"

#include <memory>

class THtCanvas;
class THtBrush;
class THtPen;
class TSVGElementStyle;

// The outline builders of rounded rectangles and ellipses.
void RoundedRectPath(THtPath& Path, const TRectF& R, float RX, float RY);
void EllipsePath(THtPath& Path, const TRectF& R);

// The brush of the element's fill colour (from the canvas) or of its paint
// reference (from its paint cache), or nil.
THtBrush* MakeSvgFillBrush(TSVGBaseElement* E, THtCanvas& Canvas, const TRectF& R, float Opacity);
// The configured stroke pen (from the canvas), or nil.
THtPen* MakeSvgStrokePen(TSVGBaseElement* E, THtCanvas& Canvas, float Opacity);
void ConfigureSvgPen(const TSVGElementStyle& S, THtPen& Pen);
bool HasSvgStroke(TSVGBaseElement* E);
bool HasSvgFill(TSVGBaseElement* E);
// Caches the stroke width (never negative) and opacity on the style.
void UpdateSvgStrokeCache(TSVGBaseElement* E);

class TSVGRectElement : public TSVGBaseElement
{
    HT_NODE_CLASS(TSVGRectElement)

public:
    void ParseAttribute(const QString& Param, const QString& Value) override;
    void AddToPath(THtPath& Path, int Depth = 0) override;
    // (x, y, x + width, y + height) in px.
    TRectF Geometry();
    void ResolveRectRadii(const TRectF& R, float& RX, float& RY);
    // Clip path, mask, then Paint on the document's surface.
    void DrawInline(TFlow* Flow, const THtDrawInfo& DI) override;
    // Fill, pattern content (with Flow and DI only), stroke, gradient stroke.
    void Paint(THtCanvas& Canvas, float Opacity, TFlow* Flow = nullptr, const THtDrawInfo* DI = nullptr);
    bool ContainsPoint(bool SelfOnly, bool Outside, float X, float Y) override;

    float RxNumber = 0;
    float RyNumber = 0;
    TSvgLengthAttr RxAttr;
    TSvgLengthAttr RyAttr;
};

class TSVGEllipseElement : public TSVGBaseElement
{
    HT_NODE_CLASS(TSVGEllipseElement)

public:
    void ParseAttribute(const QString& Param, const QString& Value) override;
    void CalcBoxes(TFlow* Flow) override;
    void BoxForUse() override;
    void AddToPath(THtPath& Path, int Depth = 0) override;
    virtual void ResolveEllipseRadii(float& RX, float& RY);
    // Culled when out of view; a mask but no clip path.
    void DrawInline(TFlow* Flow, const THtDrawInfo& DI) override;
    void Paint(THtCanvas& Canvas, float Opacity, TFlow* Flow = nullptr, const THtDrawInfo* DI = nullptr);
    bool ContainsPoint(bool SelfOnly, bool Outside, float X, float Y) override;

    bool LaidOut = false;
    float RadiusXPx = 0;
    float RadiusYPx = 0;
    TSvgLengthAttr RxAttr;
    TSvgLengthAttr RyAttr;
};

class TSVGCircleElement : public TSVGEllipseElement
{
    HT_NODE_CLASS(TSVGCircleElement)

public:
    void ParseAttribute(const QString& Param, const QString& Value) override;
    // A circle's radius is its CSS width and height.
    void ResolveEllipseRadii(float& /*RX*/, float& /*RY*/) override {}
};

class TSVGLineElement : public TSVGBaseElement
{
    HT_NODE_CLASS(TSVGLineElement)

public:
    void ParseAttribute(const QString& Param, const QString& Value) override;
    void CalcBoxes(TFlow* /*Flow*/) override {}
    void EndPoints(TPointF& P1, TPointF& P2);
    // Lines are neither culled, clipped nor masked, and have no fill.
    void Draw(TFlow* Flow, const THtDrawInfo& DI) override;
    void Paint(THtCanvas& Canvas, float Opacity);
    bool ContainsPoint(bool SelfOnly, bool Outside, float X, float Y) override;
};

class TSVGPathElement : public TSVGBaseElement
{
    HT_NODE_CLASS(TSVGPathElement)

public:
    void CalcBoxes(TFlow* /*Flow*/) override {}
    void AddToPath(THtPath& Path, int Depth = 0) override;
    void GetStats(TSVGStats& Stats, int Depth = 0) override;
    void ParsePath(const QString& APath);
    virtual void BuildPath();
    void EnsurePath();
    // Rebuilds the path in the path class of Canvas when it has another.
    void EnsurePathFor(const THtCanvas& Canvas);
    // Culled when out of view; clip path and mask.
    void DrawInline(TFlow* Flow, const THtDrawInfo& DI) override;
    void Paint(THtCanvas& Canvas, float Opacity, TFlow* Flow = nullptr, const THtDrawInfo* DI = nullptr);
    // Image brushes tile inside the path; others fill it.
    void FillSvgPath(THtCanvas& Canvas, THtBrush& Brush);
    bool ContainsPoint(bool SelfOnly, bool Outside, float X, float Y) override;

    std::unique_ptr<THtPath> BasePath;
    // The class BasePath is made of: the document canvas's, or the one a
    // painting canvas asked for.
    THtPathClass PathClass = nullptr;
    bool PathIsRect = false;
    THtFillRule BuiltFillRule = frNonZero;
};

class TSVGPolyLineElement : public TSVGPathElement
{
    HT_NODE_CLASS(TSVGPolyLineElement)

public:
    void ParseAttribute(const QString& Param, const QString& Value) override;
    void BuildPath() override;
};
