#pragma once
// The entry of element painting beyond TElement::Draw (element.h).

class TElement;
class TFlow;

// Draws Root once for every value of its ZLayers in ascending order (once
// in layer 0 when it has none), the offsets at zero.
void DrawZLayers(TElement& Root, TFlow* Flow);
