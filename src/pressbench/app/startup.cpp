#include "pressbench/app/startup.h"

#include "platform/components/platenx.h"
#include "pressbench/dom/ht_startup.h"

void InitializePressbenchUnits()
{
    InitHtUtilities();
    RegisterPlatenX();
}

void FinalizePressbenchUnits()
{
    DoneHtUtilities();
}
