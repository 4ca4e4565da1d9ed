/*
 * Makes the library's two start-up registrations, crash report handlers before path disposer.
 */
#include "snippetry/options/options_units.h"

#include "snippetry/options/converter_manager.h"
#include "snippetry/options/custom_converter.h"

void InitializeOptionsUnits()
{
    RegisterCrashReportHandlers();
    RegisterVirtualPathDisposer();
}
