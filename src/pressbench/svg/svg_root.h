#pragma once
// TSVGElement: the svg element. Outermost, it is a replaced box of the HTML
// layout whose natural size comes from width, height, viewBox and
// preserveAspectRatio, bounded by the page cap of the document and the
// author cap "data-qm-svgcap"; nested, it is placed in its parent's user
// space and never capped.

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

class TSVGElement : public TElement
{
    HT_NODE_CLASS(TSVGElement)

public:
    TSVGElement() { CreateStyle(); }

    THtNodeClass GetElementClass(const QString& Tag, THtNode* ARoot = nullptr) override;
    std::unique_ptr<TBaseElementStyle> NewComputedStyle() override;
    void ParseAttribute(const QString& Param, const QString& Value) override;
    bool IsReplacedElement() const override { return true; }
    bool GetNaturalSize(float& Width, float& Height, bool& KeepRatio) override;
    // Document coordinates to user units.
    void MapPoint(TPointF& P) const override;
    void UpdateStyleFlags() override;

    // The user-space size percentages refer to; -1, -1 while unknown.
    void ViewportSize(float& W, float& H) const;
    void GetStats(TSVGStats& Stats);
    bool IsOutermost();

    bool Nested = false;
    bool HasViewBox = false;
    bool CapRecorded = false;
    bool NaturalSizeDone = false;
    TRectF ViewBox;
    double VXRatio = 1;
    double VYRatio = 1;
    TPreserveAspectRatio PreserveAspect = paMeet;
    // Id answers of references under this root, misses included; valid while
    // the node model's id generation equals IdLookupStamp.
    std::unique_ptr<QHash<QString, THtNode*>> IdLookupCache;
    std::uint32_t IdLookupStamp = 0;

private:
    // The cap box of (CapW, CapH) reduced by the static flow offsets.
    bool CapBox(float& CapW, float& CapH);
    // Scales W, H and the ratios to fit Cap; records the first cap.
    void ApplyCap(int& W, int& H, float K, bool& KeepAspect, const QString& Info);
    // Width and height of a nested element from its attributes.
    bool NestedLength(const QString& Attr, float Base, float& Px) const;
    quint8 FOutermostState = 0;  // 0 unknown, 1 outermost, 2 inside SVG
};
