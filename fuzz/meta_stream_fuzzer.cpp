// The meta stream of recorded drawings: the bytes are loaded into a record
// list through a minimal canvas class (with a font collection, so that text
// records get fonts), replayed onto a canvas of that class with an opacity,
// unified and written back.

#include "fuzz_support.h"

#include "pressbench/canvas/font_collection.h"
#include "pressbench/canvas/meta_list.h"
#include "pressbench/canvas/meta_stream.h"
#include "pressbench/canvas/path.h"

#include <QBuffer>

namespace {
// Draws nothing and measures every character as 8 pixels.
class TFuzzCanvas : public THtCanvas
{
public:
    TFuzzCanvas() : THtCanvas(StaticClass()) {}
    static THtCanvasClass StaticClass();

    void DrawPath(THtPen& /*Pen*/, THtPath& Path) override { Path.AsString(); }
    void FillPath(THtBrush& /*Brush*/, THtPath& Path) override { Path.AsString(); }
    void DrawString(const QString& /*s*/, const TRectF& /*R*/, const THtFont& /*Font*/,
                    const THtTextStyle& /*TextStyle*/, qint32 /*AFirstChar*/, qint32 /*ALength*/) override
    {}
};

struct TFuzzCanvasClassInfo : THtCanvasClassInfo
{
    QString ClassName() const override { return QStringLiteral("TFuzzCanvas"); }
    std::unique_ptr<THtCanvas> Create() const override { return std::make_unique<TFuzzCanvas>(); }
    THtStringList<>& AllFonts() const override
    {
        static THtStringList<> List(0, false);
        return List;
    }
    float MeasureString(const QString& /*s*/, const THtFont& /*Font*/, const THtTextStyle& /*TextStyle*/, float Scale,
                        qint32 /*AFirstChar*/, qint32 ALength) const override
    {
        return 8.0f * float(ALength) * Scale;
    }
};

THtCanvasClass TFuzzCanvas::StaticClass()
{
    static const TFuzzCanvasClassInfo Info;
    return &Info;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    fuzz::EnsureApp();
    THtFontCollection Fonts(TFuzzCanvas::StaticClass(), false);
    THtMetaList List(true);
    QBuffer Input;
    Input.setData(fuzz::Bytes(Data, Size));
    Input.open(QIODevice::ReadOnly);
    try {
        List.LoadfromStream(Input, TFuzzCanvas::StaticClass(), &Fonts);
    } catch (const EHtMetaStreamError&) {
        // Records read before the fault stay and are replayed below.
    }

    TFuzzCanvas Canvas;
    Canvas.SetFontCollection(&Fonts);
    THtCanvasScene Scene;
    Scene.Init(TRect{0, 0, 2000, 2000}, nullptr);
    Canvas.BeginScene(Scene);
    List.Play(Canvas, 0.5f);
    List.Unify();
    QBuffer Output;
    Output.open(QIODevice::WriteOnly);
    List.SavetoStream(Output);
    return 0;
}
