#include "pressbench/layout/flow.h"

void TFlow::Reset()
{
    FirstBlock = nullptr;
    LastBlock = nullptr;
}
