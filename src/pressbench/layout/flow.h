#pragma once
// TFlow: the line context of an element that holds block content. Only the
// links that the element itself keeps are here; line breaking and placement
// join it with the line layout.

class TElement;
class THtLineBlock;

class TFlow
{
public:
    explicit TFlow(TElement* AOwner) : Owner(AOwner) {}

    // Forgets the placed blocks.
    void Reset();

    TElement* Owner;                     // not owned
    THtLineBlock* FirstBlock = nullptr;  // not owned: the elements own blocks
    THtLineBlock* LastBlock = nullptr;
};
