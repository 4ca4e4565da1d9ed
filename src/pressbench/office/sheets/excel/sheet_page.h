#pragma once
// The page a sheet prints on. Nothing past a page's right edge is printed,
// so a table wider than its paper gets a page wide enough to hold it, as
// tall as the paper: every column stays whole on the pages down the sheet.

#include <QString>

// The size text of a sheet's doc-section for a table of ContentWidth
// pixels. PageSize is the sheet's paper ("A4 portrait", "8.5in 11in
// landscape"; empty for the A4 portrait page the exporter prints on):
// returned as it is when the table fits between the page's 15-pixel
// margins, else "Wpx Hpx" with the paper's height.
QString SheetPageSize(const QString& PageSize, double ContentWidth);
