#pragma once
// The marker of a list item: TElement::DrawListMarker (declared in
// element.h) and the text of counter markers.

#include <QString>

class TElement;

// The counter text of the item: its own content text, else the list's
// "start" (1 when missing or not a number) plus the item's index, formatted
// by its list style and followed by "." (preceded by it in rtl).
QString ListMarkerText(const TElement& Item);
