#include "pressbench/app/startup.h"

#include "platform/components/platenx.h"
#include "pressbench/canvas/gdi/canvas_units.h"
#include "pressbench/css/css_startup.h"
#include "pressbench/dom/ht_startup.h"
#include "pressbench/elements/element_units.h"
#include "pressbench/fonts/font_service.h"
#include "pressbench/layout/element_registry.h"
#include "pressbench/layout/global_services.h"

void InitializePressbenchUnits()
{
    InitHtUtilities();
    InitCSSEngineUnit();
    InitCanvasUnits();
    InitFontsUnit();
    InitLayoutUnit();
    RegisterElementUnits();
    RegisterPlatenX();
}

void FinalizePressbenchUnits()
{
    UnregisterElementUnits();
    LayoutUnitShutdown();
    DoneFontsUnit();
    DoneCanvasUnits();
    DoneCSSEngineUnit();
    DoneHtUtilities();
}
