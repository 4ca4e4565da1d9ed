#include "pressbench/app/startup.h"

#include "platform/components/component_registry.h"
#include "platform/components/platenx_interface.h"
#include "pressbench/canvas/canvas.h"
#include "pressbench/canvas/canvas_registry.h"
#include "pressbench/canvas/gdiplus/canvas_gp.h"
#include "pressbench/dom/ht_startup.h"

#include <gtest/gtest.h>

// Program start must fill every table and registry the units need.
TEST(PressbenchStartup, FillsUtilityTablesAndRegistersTheComponent)
{
    InitializePressbenchUnits();
    EXPECT_TRUE(HtUtilitiesStarted());
    EXPECT_TRUE(IsComponentRegistered(CLASS_PlatenX));
    EXPECT_TRUE(THtCanvas::FontService()) << "the font unit serves the canvas";
    EXPECT_EQ(DefaultCanvasClass, THtCanvasGP::StaticClass()) << "the QPainter back-end draws by default";
}
