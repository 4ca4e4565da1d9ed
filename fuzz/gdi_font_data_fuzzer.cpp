// Document fonts (CSS @font-face data) loaded from bytes into the GDI
// back-end's font collection as private memory fonts; a face that loaded
// is realised as a GDI font, so its OS/2, hhea, head and post tables reach
// the metrics, the x-height ratio and the extents.

#include "fuzz_support.h"

#include "platform/gdi/gdi_fonts.h"
#include "platform/gdi/gdi_objects.h"
#include "pressbench/canvas/gdi/canvas_gdi.h"
#include "pressbench/canvas/gdi/font_collection_gdi.h"
#include "pressbench/canvas/gdi/font_gdi.h"

#include <QBuffer>
#include <QGuiApplication>

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    fuzz::EnsureApp<QGuiApplication>();
    QByteArray Bytes = fuzz::Bytes(Data, Size);
    QBuffer Stream(&Bytes);
    Stream.open(QIODevice::ReadOnly);
    const quint32 Objects = GetGuiResources(GR_GDIOBJECTS);
    try {
        THtFontCollectionGDI Fonts(THtCanvasGDI::StaticClass(), false);
        Fonts.AddFontStream(QStringLiteral("Fuzz Face"), &Stream, {});
        THtFontGDI Font;
        Font.Create(&Fonts, QStringLiteral("Fuzz Face"), 24, {});
        fuzz::Check(std::isfinite(Font.Ascent) && std::isfinite(Font.Descent) && std::isfinite(Font.LineHeight),
                    "metrics not finite");
        const float Ratio = Font.XHeightRatio();
        fuzz::Check(std::isfinite(Ratio) && Ratio >= 0, "x-height ratio out of range");
        SIZE Extent;
        GetTextExtentPoint32W(Font.FontDC(), QStringLiteral("Affine \u05E9\u05DC \U0001F600"), Extent);
    } catch (const Exception&) {
    }
    fuzz::Check(GetGuiResources(GR_GDIOBJECTS) == Objects, "device-layer objects leaked");
    return 0;
}
