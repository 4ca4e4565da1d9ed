#include "pressbench/app/startup.h"

#include "../elements/gif/gif_test_support.h"

#include "platform/components/component_registry.h"
#include "platform/components/platenx_interface.h"
#include "pressbench/canvas/canvas.h"
#include "pressbench/canvas/canvas_registry.h"
#include "pressbench/canvas/direct2d/canvas_dx.h"
#include "pressbench/canvas/direct2d/dx_images.h"
#include "pressbench/canvas/gdi/canvas_units.h"
#include "pressbench/dom/ht_startup.h"
#include "pressbench/layout/document.h"
#include "pressbench/layout/element_registry.h"
#include "pressbench/layout/text_element.h"
#include "pressbench/svg/image_converter.h"

#include <gtest/gtest.h>

// Program start must fill every table and registry the units need.
TEST(PressbenchStartup, FillsUtilityTablesAndRegistersTheComponent)
{
    InitializePressbenchUnits();
    EXPECT_TRUE(HtUtilitiesStarted());
    EXPECT_TRUE(IsComponentRegistered(CLASS_PlatenX));
    EXPECT_TRUE(THtCanvas::FontService()) << "the font unit serves the canvas";
    // The Direct2D canvas draws by default wherever its device layer starts.
    EXPECT_EQ(DefaultCanvasClass, THtCanvasDX::StaticClass()) << "the Direct2D layer's stand-in draws by default";
}

// The layout unit makes the element classes the tree builder creates.
TEST(PressbenchStartup, RegistersTheLayoutElementClasses)
{
    InitializePressbenchUnits();
    EXPECT_EQ(LayoutElementClasses().DefaultClass, TElement::StaticClass());
    EXPECT_EQ(LayoutElementClasses().TextClass, TTextElement::StaticClass());

    THtDocument Doc;
    Doc.Parse(QStringLiteral("<div><p>x</p></div>"));
    const THtNode* Div = Doc.FindNode(u"div");
    ASSERT_NE(Div, nullptr);
    EXPECT_NE(AsElement(Div), nullptr);
    const THtNode* P = Div->GetNode(0);
    ASSERT_NE(P, nullptr);
    EXPECT_EQ(P->Tag(), u"p");
    EXPECT_NE(AsElement(P), nullptr);
    EXPECT_NE(dynamic_cast<const TTextElement*>(P->GetNode(0)), nullptr);
}

// The image converter fills the registry's image slot until shut-down.
TEST(PressbenchStartup, RegistersTheImageConverter)
{
    InitializePressbenchUnits();
    EXPECT_NE(dynamic_cast<THtImageConverter*>(THtDocumentConverter::Pictova().get()), nullptr);
    UnregisterImageConverter();
    EXPECT_EQ(THtDocumentConverter::Pictova(), nullptr);
    RegisterImageConverter();
}

// The canvas units start once per process, in unit order.
TEST(PressbenchStartup, StartsTheCanvasUnitsOnceInOrder)
{
    InitializePressbenchUnits();
    const qint32 Starts = CanvasUnitCounter(TCanvasUnit::GDI).Starts;
    InitializePressbenchUnits();
    EXPECT_EQ(CanvasUnitCounter(TCanvasUnit::GDI).Starts, Starts + 1);
    // Tests that shut the program down before this one add to the trace.
    EXPECT_EQ(CanvasUnitTrace().mid(0, 4), (QStringList{"base start", "gdiplus start", "gdi start", "direct2d start"}));
}

// The element units give canvas images every frame of an animated GIF; after
// shut-down a GIF shows its first frame only.
TEST(PressbenchStartup, AnimatedGifsPlayOnlyWhileTheElementUnitsRun)
{
    const TGIFPalette Colours{{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    const QByteArray Animation = gif_test::TGifBuilder()
                                     .Header(2, 1, Colours)
                                     .Control(1, 5)
                                     .Image(0, 0, 2, 1, {0, 0}, 2)
                                     .Control(1, 5)
                                     .Image(0, 0, 2, 1, {1, 1}, 2)
                                     .Control(1, 5)
                                     .Image(0, 0, 2, 1, {2, 2}, 2)
                                     .Trailer()
                                     .Data;
    InitializePressbenchUnits();
    THtImageDX Playing;
    Playing.LoadFromBytes(Animation, false);
    EXPECT_EQ(Playing.FrameCount(), 3);

    FinalizePressbenchUnits();
    THtImageDX Still;
    Still.LoadFromBytes(Animation, false);
    EXPECT_LE(Still.FrameCount(), 1);
    InitializePressbenchUnits();
}
