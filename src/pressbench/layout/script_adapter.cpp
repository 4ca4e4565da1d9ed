/*
 * Passes handler text beginning with "form." to the host control of the element's document; other
 * text, a null element or a missing host does nothing.
 */
#include "pressbench/layout/script_adapter.h"

#include "pressbench/layout/document.h"
#include "pressbench/layout/host_control.h"

void THtScriptAdapter::Run(TElement* Element, const QString& /*Event*/, const QString& Text)
{
    static constexpr QLatin1StringView Prefix("form.");
    if (!Element || !Text.startsWith(Prefix, Qt::CaseInsensitive))
        return;
    THtHostControl* Host = Element->Document ? Element->Document->Control : nullptr;
    if (Host)
        Host->CallOwnerMethod(Text.mid(Prefix.size()), Element);
}
