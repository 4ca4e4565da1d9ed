/*
 * Sizes pages in millimetres and pixels, and wraps a recorded page as a vector image that replays
 * the page's own record list.
 */
#include "pressbench/canvas/canvas_page.h"

#include "pressbench/canvas/canvas_errors.h"
#include "pressbench/canvas/canvas_image.h"

#include <cmath>

qint32 HtMMToPixels(float MM, qint32 DPI)
{
    // At 96 DPI, 210 mm gives 793.7 and so 794 pixels.
    return qint32(std::nearbyint(double(MM) * DPI / 25.4));
}

THtPage& THtPage::Create(float AWidthMM, float AHeightMM, qint32 ANumber, qint32 ADPI)
{
    WidthMM = AWidthMM;
    HeightMM = AHeightMM;
    Number = ANumber;
    DPI = ADPI;
    // A square page counts as portrait.
    Orientation = AWidthMM > AHeightMM ? coLandscape : coPortrait;
    WidthPx = HtMMToPixels(AWidthMM, ADPI);
    HeightPx = HtMMToPixels(AHeightMM, ADPI);
    return *this;
}

std::unique_ptr<THtImage> THtPage::AsImage(qint32 /*AWidth*/, qint32 /*DPI*/)
{
    return nullptr;
}

QByteArray THtPage::AsMetaFileBytes()
{
    throw EHtCanvasError(QStringLiteral("Metafile is not implemented for class ") + ClassName());
}

THtPage& THtPageMeta::Create(float AWidthMM, float AHeightMM, qint32 ANumber, qint32 ADPI)
{
    THtPage::Create(AWidthMM, AHeightMM, ANumber, ADPI);
    Meta.Page = ANumber - 1;
    return *this;
}

std::unique_ptr<THtImage> THtPageMeta::AsImage(qint32 /*AWidth*/, qint32 ADPI)
{
    const qint32 D = ADPI == 0 ? 96 : ADPI;
    auto Image = std::make_unique<THtImage>();
    // Computed afresh from the millimetres, because D may differ from the DPI behind WidthPx.
    Image->Width = HtMMToPixels(WidthMM, D);
    Image->Height = HtMMToPixels(HeightMM, D);
    Image->Valid = true;
    Image->Vector = true;
    Image->Meta = &Meta;
    // Keeps the image's destructor from deleting a member of this page, and makes
    // THtCanvas::DrawImage scale by width instead of fitting a view box.
    Image->SharedMeta = true;
    return Image;
}
