#pragma once
// Helpers of the box pass (the element members live in
// box_computation.cpp).

class THtNode;

// A displayed, in-flow child of a flex container that is not white space.
bool IsFlexItem(const THtNode* Node);
