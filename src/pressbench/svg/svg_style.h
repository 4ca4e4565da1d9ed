#pragma once
// TSVGElementStyle: the computed style of SVG elements, the layout style
// extended by the SVG presentation properties (paint, strokes, dashes and
// text alignment), and the registration of those properties in the CSS
// property table.

#include "pressbench/canvas/pen.h"
#include "pressbench/layout/element_style.h"

#include <memory>
#include <vector>

enum THtTextAnchor : quint8
{
    taStart,
    taEnd,
    taMiddle
};

enum THtFillRule : quint8
{
    frNonZero,
    frEvenOdd
};

enum TSVGDominantBaseline : quint8
{
    dbAuto,
    dbAlphabetic,
    dbCentral,
    dbMiddle
};

enum TSVGShapeRendering : quint8
{
    srDefault,
    srCrispEdges
};

// Colours: 0 and CSSNoColor mean none; a colour is visible above 0xFFFFFF.
inline bool SvgColorIsNone(quint32 Color)
{
    return Color == 0 || Color == 0x1FFFFFFFu;
}

class TSVGElementStyle : public TElementStyle
{
public:
    TSVGElementStyle();

    void ApplyValue(const TCSSValue& Value, TCSSTokenSequence& Tokens) override;
    bool SameAs(TBaseElementStyle* Other, bool Force) override;
    void Inherit(TBaseElementStyle* Parent) override;
    void Reset(bool ClearLastProps) override;
    QString FontFamily() override;
    // No transitions while painting onto a paged surface.
    bool ApplyTransitions() override;

    float FontEm() const { return IntFontSize(); }
    void SetFontEm(float AValue) { SetIntFontSize(AValue); }
    // Handed-down opacity, else the nearest declaration (at most 1).
    float FillOpacity() const;
    // 1 unless a plain number (or a percentage that is not 0) says otherwise.
    float StrokeOpacity() const;
    // Never negative; 1 px when not set.
    void StrokeWidth(TMeasure& Result);
    void RadiusX(TMeasure& Result) { GetRadiusProp(cspRx, Result); }
    void RadiusY(TMeasure& Result) { GetRadiusProp(cspRy, Result); }
    void GetRadiusProp(TCSSProperty PropID, TMeasure& Result);
    // FStrokeWidth (never negative) and FStrokeOpacity from the cascade.
    void CacheStrokeValues();

    quint32 Fill = 0;
    quint32 Stroke = 0;
    quint32 StopColor = 0;
    TMeasure StopOffset;
    TMeasure X;
    TMeasure Y;
    TMeasure DX;
    TMeasure DY;
    TMeasure StrokeDashOffset;
    QString FillUrl;
    QString StrokeUrl;
    float StopOpacity = 1;
    THtTextAnchor TextAnchor = taStart;
    THtFillRule FillRule = frNonZero;
    TSVGDominantBaseline DominantBaseline = dbAuto;
    // Shared with the children that inherit it; empty means solid.
    std::shared_ptr<const std::vector<float>> StrokeDashArray;
    THtLineJoin StrokeLineJoin = ljMiter;
    THtLineCap StrokeLineCap = lcFlat;
    TSVGShapeRendering ShapeRendering = srDefault;
    float FStrokeWidth = 1;
    float FStrokeOpacity = 1;
    QString FUseFamily;
    float FHandedFillOpacity = -1;

private:
    void ApplyDashArray(const TCSSValue& Value);
};

// Adds the SVG presentation properties to the CSS property table.
void RegisterSvgCssProperties();
