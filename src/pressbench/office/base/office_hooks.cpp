#include "pressbench/office/base/office_hooks.h"

TOfficeHooks& OfficeHooks()
{
    static TOfficeHooks Hooks;
    return Hooks;
}
