#pragma once
// TSVGElement: the svg element. Outermost, it is a replaced box of the HTML
// layout whose natural size comes from width, height, viewBox and
// preserveAspectRatio, bounded by the page cap of the document and the
// author cap "data-qm-svgcap"; nested, it is placed in its parent's user
// space and never capped. Its content is styled and boxed at the first
// paint and painted through one canvas transform that maps the viewBox
// onto the box.

#include "pressbench/layout/element.h"
#include "pressbench/svg/svg_element_base.h"

#include <QHash>

#include <cstdint>
#include <memory>

enum TPreserveAspectRatio : quint8
{
    paMeet,
    paSlice,
    paNone
};

struct TSvgViewBox
{
    float Left = 0;
    float Top = 0;
    float Width = 0;
    float Height = 0;
};

// Four numbers (missing ones read as 0); False for an empty text.
bool ParseSvgViewBox(const QString& Text, TSvgViewBox& Box);

class TSVGElement;
// A black fill no fill attribute, style attribute or declaration other
// than the keyword black asked for: it does not count as declared.
bool SvgFillIsImplicitBlack(const TSVGElement& E, const TSVGElementStyle& S);

class TSVGElement : public TElement
{
    HT_NODE_CLASS(TSVGElement)

public:
    TSVGElement() { CreateStyle(); }

    THtNodeClass GetElementClass(const QString& Tag, THtNode* ARoot = nullptr) override;
    std::unique_ptr<TBaseElementStyle> NewComputedStyle() override;
    void ParseAttribute(const QString& Param, const QString& Value) override;
    // Lowered to the page-cap height while the page cap holds.
    float MaxHeight() const override;
    // A nested element's width and height attributes: how they override
    // the CSS sizes.
    bool CalcStyle(TCSSStyleSheet* Styles) override;
    bool IsReplacedElement() const override { return true; }
    // The content is drawn in user units, not laid out in the page.
    bool StopsContentWidthScan() const override { return true; }
    bool GetNaturalSize(float& Width, float& Height, bool& KeepRatio) override;
    // Document coordinates to user units.
    void MapPoint(TPointF& P) const override;
    void UpdateStyleFlags() override;
    // A nested element does not reset the paint it inherits to the user
    // agent's black and opacities of 1.
    void UpdateFormattingContext() override;

    // --- layout and painting (svg_root_paint.cpp). The content is styled
    // and boxed lazily, at the first paint or PrepareContent.
    void CalcChildBoxes(TFlow* Flow) override;
    bool CalcChildrenStyle(TCSSStyleSheet* Styles) override;
    // The content gets zero draw offsets; the canvas transform places it.
    void LocalToDocument(float& X, float& Y) const override;
    float GetSurfaceLeft() const override;
    float GetSurfaceTop() const override;
    bool VisibleInBand(float CX, float CY) const override;
    int AbsolutePositionDelta() const override { return 1; }
    bool CalcLayout() override;
    // Sized as a replaced box only; the content is never visited.
    void CacheBoxMetrics() override;
    // Prepares the content and paints with a fresh per-thread pattern work
    // budget.
    void Draw(TFlow* Flow, const THtDrawInfo& DI) override;
    // The viewBox transform, then the children.
    void DrawInnerElements(TFlow* Flow, const THtDrawInfo& DI) override;
    void ApplyUserSize() override;
    // The document point (X, Y) lies in the box (edges inclusive) and hits
    // some painted content.
    bool HitTest(float X, float Y);
    using TElement::HitTest;
    // Only inside the box as the surface's current matrix places it (edges
    // inclusive); then the element's own test.
    bool ContainsPoint(bool SelfOnly, bool Outside, float RealTop, float RealLeft, float Y, float X) override;
    // The bars of the content follow only a selection that has an end.
    void UpdateOverflowPositions() override;
    bool OwnsOverflowWalk() const override { return true; }
    // --- mouse (svg_root_mouse.cpp)
    // Outside the box shifted by the draw offsets (edges inclusive) the walk
    // answers False at once; inside, it visits all of the content.
    bool MouseMove(int X, int Y, const THtDrawInfo& DI, bool Outside, TShiftState State) override;
    // The wheel scrolls nothing inside svg content.
    void MouseWheel(TShiftState /*Shift*/, int /*WheelDelta*/, const TPoint& /*MousePos*/) override {}

    // Styles and boxes of the children, once; they are boxed into the own
    // flow whatever flow the caller paints from.
    void PrepareContent(TFlow* Flow);
    // The natural size as the content box, for drawing outside the layout.
    void NaturalSizeToBox();

    // The user-space size percentages refer to; -1, -1 while unknown.
    void UserViewportSize(float& W, float& H) const;
    void GetStats(TSVGStats& Stats);
    bool IsOutermost() const;

    bool Nested = false;
    bool HasViewBox = false;
    bool CapRecorded = false;
    bool NaturalSizeDone = false;
    bool ContentPrepared = false;
    TRectF ViewBox;
    double VXRatio = 1;
    double VYRatio = 1;
    TPreserveAspectRatio PreserveAspect = paMeet;
    // Nested only: 0 the CSS size stands, 1 the attribute is an absolute
    // length, 2 a percentage of the enclosing viewport.
    quint8 WidthAttrMode = 0;
    quint8 HeightAttrMode = 0;
    TMeasure WidthAttr;
    TMeasure HeightAttr;
    // Id answers of references under this root, misses included; valid while
    // the node model's id generation equals IdLookupStamp.
    std::unique_ptr<QHash<QString, THtNode*>> IdLookupCache;
    std::uint32_t IdLookupStamp = 0;

private:
    // The cap box of (CapW, CapH) reduced by the static flow offsets.
    bool CapBox(float& CapW, float& CapH) const;
    bool PageCapBox(float& CapW, float& CapH) const;
    // Scales W, H and the ratios to fit Cap; records the first cap.
    void ApplyCap(int& W, int& H, float K, bool& KeepAspect, const QString& Info);
    bool HasSvgParent() const;
    // The mode of the width or height attribute, parsed into Length.
    quint8 AttrLengthMode(const QString& Attr, TMeasure& Length, TMeasure Css) const;
    // Children are styled and boxed by the normal passes: once prepared, or
    // in a paged document with a foreign object.
    bool ContentActive();
    bool HasForeignObject();
    void BuildContent();
    // Foreign objects and other HTML elements in the content.
    void LayOutHtmlBoxes();
    // A nested element moved to its x and y.
    void NestedPlacement();
    mutable quint8 FOutermostState = 0;  // 0 unknown, 1 outermost, 2 inside SVG
    quint8 FForeignObjectState = 0;      // 0 unknown, 1 none, 2 present
    quint8 FHtmlBoxState = 0;            // the same for any HTML element
};
