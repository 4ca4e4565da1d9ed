#pragma once
// TTextElement: a text node of the layout tree (text, "br", "wbr"). It
// shares its parent's style object (TElement::SetParent links it).

#include "pressbench/layout/element.h"

class TTextElement : public TElement
{
    HT_NODE_CLASS(TTextElement)

public:
    TTextElement();

    // Finds the container and gives "br" and "wbr" their content; the
    // shared style is the parent's to compute. Answers False.
    bool CalcStyle(TCSSStyleSheet* Styles) override;

    // The content has no character.
    bool Empty() const { return FContent.isEmpty(); }

    THtTextFlags TextFlags;
};
