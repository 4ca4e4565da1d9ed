#include "pressbench/app/startup.h"

#include "platform/components/platenx.h"

void InitializePressbenchUnits()
{
    RegisterPlatenX();
}
