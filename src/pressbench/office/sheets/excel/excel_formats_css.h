#pragma once
// The cell formats (XF) and fonts of a binary workbook as CSS: one class
// ".sheettable .xN" per cell format for the style sheet, and the
// declaration sets the sheets compare for the borders of merged cells.

#include <QString>

class TCSSStyleSet;
class TExcelDocument;
class TExcelRecord;

// The workbook palette's colour for indexes 8 and up, else the default one;
// empty for no colour.
QString PaletteColorCss(const TExcelDocument& Document, int Index);
void FontToCss(const TExcelDocument& Document, const TExcelRecord& Font, TCSSStyleSet& Set);
void XfToCss(const TExcelDocument& Document, int Xf, TCSSStyleSet& Set);
// The fixed sheet rules and one rule per cell format.
QString ExcelStyleSheet(const TExcelDocument& Document);
