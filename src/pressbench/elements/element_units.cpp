#include "pressbench/elements/element_units.h"

#include "pressbench/elements/gif/gif_frame_source.h"
#include "pressbench/elements/tables/table_registration.h"

void RegisterElementUnits()
{
    RegisterTableClasses();
    InstallGifFrameSource();
}

void UnregisterElementUnits()
{
    UninstallGifFrameSource();
}
