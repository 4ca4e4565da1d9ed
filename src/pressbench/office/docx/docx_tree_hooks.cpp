/*
 * Holds two process-wide objects, each created on the first call.
 */
#include "pressbench/office/docx/docx_tree_hooks.h"

TElementClasses& DOCXElementClasses()
{
    static TElementClasses Table;
    return Table;
}

TDOCXTreeHooks& DOCXTreeHooks()
{
    static TDOCXTreeHooks Hooks;
    return Hooks;
}
