#include "pressbench/canvas/canvas_page.h"

#include "pressbench/canvas/canvas_errors.h"

#include <cmath>

qint32 HtMMToPixels(float MM, qint32 DPI)
{
    return qint32(std::nearbyint(double(MM) * DPI / 25.4));
}

THtPage& THtPage::Create(float AWidthMM, float AHeightMM, qint32 ANumber, qint32 ADPI)
{
    WidthMM = AWidthMM;
    HeightMM = AHeightMM;
    Number = ANumber;
    DPI = ADPI;
    Orientation = AWidthMM > AHeightMM ? coLandscape : coPortrait;
    WidthPx = HtMMToPixels(AWidthMM, ADPI);
    HeightPx = HtMMToPixels(AHeightMM, ADPI);
    return *this;
}

QByteArray THtPage::AsMetaFileBytes()
{
    throw EHtCanvasError(QStringLiteral("Metafile is not implemented for class ") + ClassName());
}
