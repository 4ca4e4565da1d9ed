#pragma once
// TElementStyle: the computed style class of the layout elements.

#include "pressbench/css/element_style.h"
#include "pressbench/layout/element.h"

class TElementStyle : public TBaseElementStyle
{
public:
    // The element the style is bound to, nil while unbound.
    TElement* Element() const override;
};
