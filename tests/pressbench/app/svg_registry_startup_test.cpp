/*
 * Starts the program's units and compares the element and CSS property registries with tables of
 * expected SVG entries, then shuts down and checks that the entries are gone. The registries, the
 * two locks and the destroy hook are global state that start and shutdown switch between set and
 * cleared. The order therefore matters: the tables are checked while the units run, the cleared
 * state after shutdown, and a last start puts things back for tests that follow.
 */
#include "pressbench/app/startup.h"

#include "pressbench/css/css_properties.h"
#include "pressbench/dom/element_classes.h"
#include "pressbench/layout/element_registry.h"
#include "pressbench/svg/svg_id_cache.h"
#include "pressbench/svg/svg_root.h"
#include "pressbench/svg/svg_shapes.h"

#include <gtest/gtest.h>

#include <set>

// Program start registers the 22 SVG tags with their 16 classes, after the
// layout's own classes, and the 20 SVG properties under their ids.
TEST(SvgRegistry, StartupRegistersTheSvgTagsAndProperties)
{
    InitializePressbenchUnits();
    const TElementClasses& Classes = LayoutElementClasses();
    const std::pair<const char*, THtNodeClass> Tags[] = {
        {"svg", TSVGElement::StaticClass()},
        {"g", TSVGGElement::StaticClass()},
        {"switch", TSVGGElement::StaticClass()},
        {"rect", TSVGRectElement::StaticClass()},
        {"line", TSVGLineElement::StaticClass()},
        {"path", TSVGPathElement::StaticClass()},
        {"polygon", TSVGPolyLineElement::StaticClass()},
        {"polyline", TSVGPolyLineElement::StaticClass()},
        {"ellipse", TSVGEllipseElement::StaticClass()},
        {"circle", TSVGCircleElement::StaticClass()},
        {"text", TSVGTextElement::StaticClass()},
        {"tspan", TSVGTextElement::StaticClass()},
        {"image", TSVGImageElement::StaticClass()},
        {"radialelement", TSVGBaseElement::StaticClass()},
        {"stop", TSVGBaseElement::StaticClass()},
        {"use", TSVGUseElement::StaticClass()},
        {"foreignobject", TSVGForeignObject::StaticClass()},
        {"radialgradient", TSVGDefsElement::StaticClass()},
        {"lineargradient", TSVGDefsElement::StaticClass()},
        {"defs", TSVGDefsElement::StaticClass()},
        {"clippath", TSVGClipPathElement::StaticClass()},
        {"symbol", TSVGSymbolElement::StaticClass()},
    };
    std::set<THtNodeClass> Distinct;
    // Tags are looked up in upper case although the table holds them in lower case, so the lookup
    // has to ignore case.
    for (const auto& [Tag, Class] : Tags) {
        EXPECT_EQ(Classes.GetElementClass(QString::fromLatin1(Tag).toUpper()), Class) << Tag;
        Distinct.insert(Class);
    }
    // 22 tags share 16 classes: g/switch, polygon/polyline, text/tspan and radialelement/stop save
    // one each, and the two gradients with defs save two.
    EXPECT_EQ(Distinct.size(), 16u);
    // A tag without a class of its own gets the default class, not null.
    EXPECT_EQ(Classes.GetElementClass(QStringLiteral("marker")), TElement::StaticClass());

    const std::pair<const char*, int> Properties[] = {
        {"clip-path", 175},
        {"dominant-baseline", 176},
        {"fill", 177},
        {"fill-opacity", 178},
        {"fill-rule", 179},
        {"stroke", 180},
        {"stroke-width", 181},
        {"stroke-opacity", 182},
        {"stop-color", 183},
        {"stop-opacity", 185},
        {"stroke-dasharray", 186},
        {"stroke-dashoffset", 187},
        {"stroke-linejoin", 188},
        {"stroke-linecap", 189},
        {"shape-rendering", 190},
        {"text-anchor", 191},
        {"marker-start", 217},
        {"marker-end", 218},
        {"rx", 231},
        {"ry", 232},
    };
    for (const auto& [Name, Id] : Properties) {
        const TCSSPropRec* Rec = FindCSSProperty(QString::fromLatin1(Name));
        // ASSERT ends the test here, since the next line reads through Rec.
        ASSERT_NE(Rec, nullptr) << Name;
        EXPECT_EQ(int(Rec->Id), Id) << Name;
    }
    EXPECT_NE(FindCSSProperty(u"break-after")->Id, cspFill) << "184 is no SVG property";

    EXPECT_NE(SvgIdCacheLock, nullptr);
    EXPECT_NE(SvgPatternBudgetLock, nullptr);
    EXPECT_EQ(RootNodeDestroyHook, &ReleaseSvgRootCaches);

    FinalizePressbenchUnits();
    // The tag falls back to TElement after shutdown, so the default class outlives the SVG
    // entries.
    EXPECT_EQ(LayoutElementClasses().GetElementClass(QStringLiteral("rect")), TElement::StaticClass());
    EXPECT_EQ(SvgIdCacheLock, nullptr);
    EXPECT_EQ(SvgPatternBudgetLock, nullptr);
    EXPECT_EQ(RootNodeDestroyHook, nullptr);
    InitializePressbenchUnits();
    // A second start must register the classes again, not only the first one in the process.
    EXPECT_EQ(LayoutElementClasses().GetElementClass(QStringLiteral("rect")), TSVGRectElement::StaticClass());
    EXPECT_NE(SvgIdCacheLock, nullptr);
}
