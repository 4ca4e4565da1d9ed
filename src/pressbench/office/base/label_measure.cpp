#include "pressbench/office/base/label_measure.h"

#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_objects.h"

LOGFONTW MeasuringLogFont(const QString& Family, bool Bold, bool Italic)
{
    LOGFONTW LF;
    LF.lfHeight = -1000;
    LF.lfWeight = Bold ? FW_BOLD : FW_NORMAL;
    LF.lfItalic = Italic ? 1 : 0;
    LF.lfCharSet = DEFAULT_CHARSET;
    LF.lfOutPrecision = OUT_TT_PRECIS;
    LF.lfFaceName = Family;
    return LF;
}

double GdiTextWidth(const QString& Family, bool Bold, bool Italic, const QString& Text, double Size)
{
    HDC DC = CreateCompatibleDC(HDC());
    HFONT Font = CreateFontIndirectW(MeasuringLogFont(Family, Bold, Italic));
    double Width = 0;
    if (DC && Font) {
        const HGDIOBJ Previous = SelectObject(DC, Font);
        QString Face;
        SIZE Extent;
        if (GetTextFaceW(DC, LF_FACESIZE, Face) > 0 && Face.compare(Family, Qt::CaseInsensitive) == 0
            && GetTextExtentPoint32W(DC, Text, Extent))
            Width = Size * (Extent.cx / 1000.0) * 96 / 72;
        SelectObject(DC, Previous);
    }
    if (DC)
        DeleteDC(DC);
    if (Font)
        DeleteObject(Font);
    return Width;
}
