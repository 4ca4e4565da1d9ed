#include "snippetry/foundation/foundation_units.h"

#include "snippetry/foundation/file_list.h"

void InitializeFoundationUnits()
{
    RegisterWinVirtualDisposer();
}
