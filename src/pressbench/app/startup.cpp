#include "pressbench/app/startup.h"

#include "platform/components/platenx.h"
#include "pressbench/canvas/canvas_registry.h"
#include "pressbench/css/css_startup.h"
#include "pressbench/dom/ht_startup.h"

void InitializePressbenchUnits()
{
    InitHtUtilities();
    InitCSSEngineUnit();
    RegisterPlatenX();
}

void FinalizePressbenchUnits()
{
    DoneCanvasUnit();
    DoneCSSEngineUnit();
    DoneHtUtilities();
}
