#pragma once
// The one subtree walk of the element services: pre-order in child order,
// without recursion, so trees at the builder's nesting cap (and deeper
// ones made by editing) cost no stack.

#include "pressbench/layout/element.h"

#include <vector>

// Visits Top and the layout elements below it; with WithPseudo also the
// ::before and ::after elements of each. Visit(E) answers whether E's own
// children and pseudo elements are visited.
template <class TVisit>
void WalkElements(TElement* Top, bool WithPseudo, TVisit&& Visit)
{
    std::vector<TElement*> Pending{Top};
    while (!Pending.empty()) {
        TElement* E = Pending.back();
        Pending.pop_back();
        if (!Visit(E))
            continue;
        for (int i = E->Count() - 1; i >= 0; --i)
            if (TElement* Child = E->ChildElement(i))
                Pending.push_back(Child);
        if (WithPseudo)
            for (TElement* P : {E->Pseudo(psAfter), E->Pseudo(psBefore)})
                if (P)
                    Pending.push_back(P);
    }
}

// The next (previous) layout element in document order, skipping nodes
// that are not elements; nil at the ends.
inline TElement* NextElementInOrder(const TElement* E)
{
    for (THtNode* N = E->NextNode(); N; N = N->NextNode())
        if (TElement* X = AsElement(N))
            return X;
    return nullptr;
}

inline TElement* PreviousElementInOrder(const TElement* E)
{
    for (THtNode* N = E->PreviousNode(); N; N = N->PreviousNode())
        if (TElement* X = AsElement(N))
            return X;
    return nullptr;
}
