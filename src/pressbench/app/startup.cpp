#include "pressbench/app/startup.h"

#include "platform/components/platenx.h"
#include "pressbench/canvas/canvas_registry.h"
#include "pressbench/canvas/direct2d/canvas_dx.h"
#include "pressbench/canvas/gdiplus/canvas_gp.h"
#include "pressbench/css/css_startup.h"
#include "pressbench/dom/ht_startup.h"
#include "pressbench/fonts/font_service.h"
#include "pressbench/layout/element_registry.h"

void InitializePressbenchUnits()
{
    InitHtUtilities();
    InitCSSEngineUnit();
    InitCanvasGP();
    InitDirect2D();
    InitFontsUnit();
    InitLayoutUnit();
    RegisterPlatenX();
}

void FinalizePressbenchUnits()
{
    DoneFontsUnit();
    DoneDirect2D();
    DoneCanvasUnit();
    DoneCSSEngineUnit();
    DoneHtUtilities();
}
