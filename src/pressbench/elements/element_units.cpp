/*
 * Brings the engine up in a fixed order, DOM utilities, CSS, layout, then the tag classes and the
 * GIF frame source. Shutting down takes back only the frame source; the tag registrations stay.
 */
#include "pressbench/elements/element_units.h"

#include "pressbench/css/css_startup.h"
#include "pressbench/dom/ht_startup.h"
#include "pressbench/elements/forms/form_registration.h"
#include "pressbench/elements/gif/gif_frame_source.h"
#include "pressbench/elements/tables/table_registration.h"
#include "pressbench/layout/element_registry.h"

void RegisterElementUnits()
{
    RegisterTableClasses();
    RegisterFormClasses();
    InstallGifFrameSource();
}

void UnregisterElementUnits()
{
    UninstallGifFrameSource();
}

void StartElementEngine()
{
    InitHtUtilities();
    InitCSSEngineUnit();
    InitLayoutUnit();
    RegisterElementUnits();
}
