#pragma once
// The HTML of a print preview: one "sheet" per preview page showing one,
// two, four or six printed pages of a paged document as images whose "src"
// is the page index (the host answers those image requests with the
// rendered pages).

#include <QString>

class THtDocument;

// Empty for a null document or one whose surface has no pages. HPages +
// VPages chooses the sheet: 2 one page, 3 two pages, 4 four pages, 5 six
// pages a sheet; any other sum gives the head and the closing tag only.
QString GeneratePrintPreviewTemplate(const THtDocument* PrintDoc, int Zoom, int HPages, int VPages, bool ColumnView);
// One page a sheet, each at Scale times its pixel size.
QString PageListTemplate(const THtDocument* PrintDoc, float Scale);
