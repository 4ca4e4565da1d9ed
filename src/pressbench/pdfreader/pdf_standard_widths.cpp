// The built-in widths of the standard faces for fonts that come without a
// Widths array; Courier has 600 for every code.

#include "pressbench/pdfreader/pdf_fonts.h"

#include "pressbench/canvas/standard_font_widths.h"

void SetStandardWidths(TPDFFont& Font)
{
    const qint16* Table = StandardFaceWidths(Font.BaseFont);
    if (!Table && Font.BaseFont != u"Courier")
        return;
    Font.FirstChar = StandardWidthsFirstCode;
    Font.LastChar = StandardWidthsFirstCode + StandardWidthsCount - 1;
    Font.Widths.assign(StandardWidthsCount, 600);
    if (Table)
        Font.Widths.assign(Table, Table + StandardWidthsCount);
}
