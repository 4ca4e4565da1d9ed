// Start-up and shut-down of the canvas units: once per process, in unit
// order, and the GDI unit's process-wide objects.
#include "pressbench/canvas/canvas_registry.h"
#include "pressbench/canvas/direct2d/canvas_dx.h"
#include "pressbench/canvas/gdi/canvas_gdi.h"
#include "pressbench/canvas/gdi/canvas_units.h"
#include "pressbench/canvas/gdiplus/canvas_gp.h"

#include <gtest/gtest.h>

TEST(CanvasUnitLifecycle, StartsOnceInUnitOrderAndStopsOnceInReverse)
{
    InitCanvasUnits();
    InitCanvasUnits();
    for (TCanvasUnit Unit : {TCanvasUnit::Base, TCanvasUnit::GDIPlus, TCanvasUnit::GDI, TCanvasUnit::Direct2D})
        EXPECT_GE(CanvasUnitCounter(Unit).Starts, 2);
    EXPECT_EQ(CanvasUnitTrace(), (QStringList{"base start", "gdiplus start", "gdi start", "direct2d start"}));
    // Our Direct2D layer starts here, so it draws by default; without it the
    // QPainter canvas would.
    EXPECT_EQ(DefaultCanvasClass,
              THtCanvasDX::IsDirectXSupported() ? THtCanvasDX::StaticClass() : THtCanvasGP::StaticClass());

    const THtCanvasClass GDI = THtCanvasGDI::StaticClass();
    THtFontCollection* Before = GDI->SharedFontCollection();
    ASSERT_NE(Before, nullptr);
    EXPECT_EQ(GDI->SharedFontCollection(), Before);
    GDI->AllFonts();

    DoneCanvasUnits();
    EXPECT_EQ(CanvasUnitTrace().mid(4), (QStringList{"direct2d stop", "gdi stop", "gdiplus stop", "base stop"}));
    // A collection asked for after the shut-down is new, and a second
    // shut-down leaves it alone.
    THtFontCollection* After = GDI->SharedFontCollection();
    ASSERT_NE(After, nullptr);
    DoneCanvasUnits();
    EXPECT_EQ(CanvasUnitTrace().size(), 8);
    EXPECT_EQ(CanvasUnitCounter(TCanvasUnit::GDI).Stops, 2);
    EXPECT_EQ(GDI->SharedFontCollection(), After);
}

TEST(CanvasUnitLifecycle, WithoutAnotherChoiceTheQPainterCanvasIsTheDefault)
{
    const THtCanvasClass Saved = DefaultCanvasClass;
    DefaultCanvasClass = nullptr;
    InitCanvasGP();
    EXPECT_EQ(DefaultCanvasClass, THtCanvasGP::StaticClass());
    DefaultCanvasClass = THtCanvasGDI::StaticClass();
    InitCanvasGP();
    EXPECT_EQ(DefaultCanvasClass, THtCanvasGDI::StaticClass()) << "a class set before stays";
    DefaultCanvasClass = Saved;
}
