/*
 * Keeps the tag table as a function-local static, built on first call.
 */
#include "pressbench/office/docx/docx_element_classes.h"

TElementClasses& DOCXElementClasses()
{
    static TElementClasses Table;
    return Table;
}
