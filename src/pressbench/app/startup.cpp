#include "pressbench/app/startup.h"

#include "platform/components/platenx.h"
#include "pressbench/canvas/canvas_registry.h"
#include "pressbench/canvas/gdiplus/canvas_gp.h"
#include "pressbench/css/css_startup.h"
#include "pressbench/dom/ht_startup.h"
#include "pressbench/fonts/font_service.h"

void InitializePressbenchUnits()
{
    InitHtUtilities();
    InitCSSEngineUnit();
    InitCanvasGP();
    InitFontsUnit();
    RegisterPlatenX();
}

void FinalizePressbenchUnits()
{
    DoneFontsUnit();
    DoneCanvasUnit();
    DoneCSSEngineUnit();
    DoneHtUtilities();
}
