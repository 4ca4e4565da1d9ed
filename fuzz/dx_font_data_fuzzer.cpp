// Document fonts loaded from bytes into the Direct2D canvas's font
// collection: the bytes reach DirectWrite's custom collection through the
// loader streams; a font that resolves is measured, its fallback runs are
// asked for and its text is drawn plainly, spaced and in logical order.

#include "fuzz_support.h"

#include "pressbench/canvas/direct2d/canvas_dx.h"
#include "pressbench/canvas/direct2d/dx_images.h"
#include "pressbench/canvas/direct2d/font_dx.h"
#include "pressbench/canvas/font_collection.h"

#include <QBuffer>
#include <QGuiApplication>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    fuzz::EnsureApp<QGuiApplication>();
    THtCanvasDX::ResetDirectXSupport(true);
    QByteArray Bytes = fuzz::Bytes(Data, Size);
    QBuffer Stream(&Bytes);
    Stream.open(QIODevice::ReadOnly);
    try {
        const std::unique_ptr<THtFontCollection> Fonts = THtCanvasDX::StaticClass()->CreateFontCollection();
        Fonts->AddFontStream(QStringLiteral("Fuzz Face"), &Stream, {});
        THtFontDX Font;
        Font.Create(Fonts.get(), QStringLiteral("Fuzz Face"), 24, {});
        const QString Sample = QStringLiteral("Affine AVA \u00E9\u0301 \u05E9\u05DC\u05D5\u05DD fi\u200B!");
        THtCanvasDX::StaticClass()->MeasureString(Sample, Font, THtTextStyle(), 1, 1, -1);
        THtFallbackMap Map;
        Font.MeasureFallbackMap(Sample, Map);
        THtBitmapDX Bitmap;
        Bitmap.Create(64, 32, true);
        THtCanvasDX Canvas;
        THtCanvasScene Scene;
        Scene.Init(TRect{0, 0, 64, 32}, Bitmap.GetCanvas());
        Canvas.BeginScene(Scene);
        THtTextStyle Style;
        Style.Color = 0xFF000000;
        Canvas.DrawString(Sample, TRectF{0, 0, 64, 32}, Font, Style, 1, -1);
        const float Spacing[] = {0, 3, 1e30f, -5};
        Style.UnicodeBidi = ubBidiOverride;
        Canvas.DrawStringEx(Sample, TRectF{0, 0, 64, 32}, Font, Style, Spacing, nullptr, nullptr, 1, -1);
        Canvas.EndScene();
    } catch (const Exception&) {
    }
    return 0;
}
