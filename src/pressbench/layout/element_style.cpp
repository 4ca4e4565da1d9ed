#include "pressbench/layout/element_style.h"

TElement* TElementStyle::Element() const
{
    return AsElement(FElement);
}
