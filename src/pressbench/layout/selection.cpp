#include "pressbench/layout/document.h"

#include <utility>

bool TDocSelection::FullSelected(const TElement* E) const
{
    if (!E || !StartElement || !EndElement)
        return false;
    const TElement* First = StartElement;
    const TElement* Last = EndElement;
    if (First->Index > Last->Index)
        std::swap(First, Last);
    const THtNode* Deepest = E;
    while (Deepest->LastChild())
        Deepest = Deepest->LastChild();
    const TElement* LastInside = AsElement(Deepest);
    return E->Index >= First->Index && LastInside && LastInside->Index < Last->Index;
}
