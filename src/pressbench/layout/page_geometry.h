#pragma once
// Page geometry helpers beside THtDocument's page members (document.h,
// page_geometry.cpp): the page-size names and the running bands.

#include <QString>

class TElement;

// Width and height in mm of a named page size ("A4", "letter", ...);
// CaseInsensitive compares the name without regard to case. False for any
// other name.
bool NamedPageSize(const QString& Name, bool CaseInsensitive, float& WidthMM, float& HeightMM);

// Lays a running element out at the page width in its page band, the short
// way the band measurement needs, and answers the band it takes.
float LayOutRunningBand(TElement& E);
