/*
 * Keeps one process-wide factory pointer without locking; setting another frees nothing.
 */
#include "pressbench/layout/hosted_control.h"

namespace {

THtControlFactory* Factory = nullptr;

}  // namespace

THtControlFactory* HtControlFactory()
{
    return Factory;
}

void SetHtControlFactory(THtControlFactory* Value)
{
    Factory = Value;
}
