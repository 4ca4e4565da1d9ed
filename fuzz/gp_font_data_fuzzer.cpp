// Document fonts (CSS @font-face data) loaded from bytes into the QPainter
// back-end's font collection; a face that loaded is realized, measured and
// drawn, so the face's tables reach shaping and glyph drawing too.

#include "fuzz_support.h"

#include "pressbench/canvas/gdiplus/canvas_gp.h"
#include "pressbench/canvas/gdiplus/font_collection_gp.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    fuzz::EnsureApp<QGuiApplication>();
    QByteArray Bytes = fuzz::Bytes(Data, Size);
    QBuffer Stream(&Bytes);
    Stream.open(QIODevice::ReadOnly);
    try {
        const std::unique_ptr<THtFontCollection> Fonts = THtCanvasGP::StaticClass()->CreateFontCollection();
        Fonts->AddFontStream(QStringLiteral("Fuzz Face"), &Stream, {});
        if (Fonts->CustomFonts.Count() == 0)
            return 0;
        const THtFont* Font = Fonts->GetFont(QStringLiteral("Fuzz Face"), {}, {}, 24);
        const QString Sample = QStringLiteral("Affine AVA \u00E9\u0301 \u05E9\u05DC\u05D5\u05DD fi");
        THtCanvasGP::StaticClass()->MeasureString(Sample, *Font, THtTextStyle(), 1, 1, -1);
        QImage Image(64, 32, QImage::Format_ARGB32_Premultiplied);
        TGfxDeviceTarget Target(Image);
        THtCanvasGP Canvas;
        THtCanvasScene Scene;
        Scene.Init(TRect{0, 0, 64, 32}, &Target);
        Canvas.BeginScene(Scene);
        Canvas.DrawString(Sample, TRectF{0, 0, 64, 32}, *Font, THtTextStyle(), 1, -1);
        Canvas.EndScene();
    } catch (const Exception&) {
    }
    return 0;
}
