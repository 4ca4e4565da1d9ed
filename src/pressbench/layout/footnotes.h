#pragma once
// Footnotes of paged layout: elements floated as footnotes are placed in a
// band at the bottom of the page whose height grows the bottom page margin;
// a footnote that does not fit is split between lines or carried to the
// next page. The operations are THtDocument members (footnotes.cpp); these
// are the small helpers around them.

#include <QtGlobal>

class TElement;

// The element floats as a footnote.
bool IsFootNote(const TElement* E);
// The most footnote height on a page: 70 % of its client height, rounded,
// at least 0.
qint32 FootNoteCapacityFor(qint32 ClientHeight);
