/*
 * Fills and empties the registries the SVG elements depend on, from a single table that pairs each
 * tag with a class getter. RegisterSvgUnit walks the table forwards and UnregisterSvgUnit walks it
 * backwards, so a tag needs only a row here to take part in both.
 */
#include "pressbench/svg/svg_registration.h"

#include "pressbench/layout/element_registry.h"
#include "pressbench/svg/svg_id_cache.h"
#include "pressbench/svg/svg_root.h"
#include "pressbench/svg/svg_shapes.h"
#include "pressbench/svg/svg_style.h"

namespace {

// The getter is stored instead of its result, which keeps the table a compile-time constant; the
// getters are called while registration runs.
struct TSvgTagRow
{
    const char16_t* Tag;
    THtNodeClass (*Class)();
};

// Registered in this order.
constexpr TSvgTagRow SvgTags[] = {
    {u"svg", &TSVGElement::StaticClass},
    {u"g", &TSVGGElement::StaticClass},
    {u"switch", &TSVGGElement::StaticClass},
    {u"rect", &TSVGRectElement::StaticClass},
    {u"line", &TSVGLineElement::StaticClass},
    {u"path", &TSVGPathElement::StaticClass},
    {u"polygon", &TSVGPolyLineElement::StaticClass},
    {u"polyline", &TSVGPolyLineElement::StaticClass},
    {u"ellipse", &TSVGEllipseElement::StaticClass},
    {u"circle", &TSVGCircleElement::StaticClass},
    {u"text", &TSVGTextElement::StaticClass},
    {u"tspan", &TSVGTextElement::StaticClass},
    {u"image", &TSVGImageElement::StaticClass},
    {u"radialelement", &TSVGBaseElement::StaticClass},
    {u"stop", &TSVGBaseElement::StaticClass},
    {u"use", &TSVGUseElement::StaticClass},
    {u"foreignobject", &TSVGForeignObject::StaticClass},
    {u"radialgradient", &TSVGDefsElement::StaticClass},
    {u"lineargradient", &TSVGDefsElement::StaticClass},
    {u"defs", &TSVGDefsElement::StaticClass},
    {u"clippath", &TSVGClipPathElement::StaticClass},
    {u"symbol", &TSVGSymbolElement::StaticClass},
};

}  // namespace

void RegisterSvgUnit()
{
    RegisterSvgCssProperties();
    for (const TSvgTagRow& Row : SvgTags)
        RegisterElementClass(QString::fromUtf16(Row.Tag), Row.Class());
    InitSvgIdCaches();
}

void UnregisterSvgUnit()
{
    // The caches go first, then the pattern budget's lock, and the classes last, which mirrors the
    // start-up order.
    FreeSvgIdCaches();
    SvgPatternBudgetLock.reset();
    TElementClasses& Classes = LayoutElementClasses();
    // The reverse walk removes symbol first and svg last.
    for (auto It = std::rbegin(SvgTags); It != std::rend(SvgTags); ++It)
        Classes.DeleteObject(QStringView(It->Tag));
}
