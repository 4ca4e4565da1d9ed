#pragma once
// Writing the document's selection as HTML. While THtDocument's
// FSerializingSelection is set, TElement::FastInnerHTML (selected_html.cpp)
// writes only the selected part of each element and keeps the tags of
// partly selected blocks where the selection needs them; the sibling
// queries that skip empty text live beside it.

#include "pressbench/layout/element.h"
