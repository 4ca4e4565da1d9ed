/*
 * Backs the recording-canvas tests with a canvas class whose brushes, pens, fonts and paths are
 * foreign, a canvas that turns image, clip and link calls into lines of text, and a fixture that
 * swaps the global default canvas class while a test runs. The foreign class borrows its font list
 * and text measurement from the test canvas class, so text measures the same on both. The fixture
 * saves the old default in SetUp and puts it back in TearDown, so the two must run as a pair.
 */
#include "meta_test_support.h"

namespace {
struct TForeignCanvasClassInfo : THtCanvasClassInfo
{
    QString ClassName() const override { return QStringLiteral("TForeignCanvas"); }
    std::unique_ptr<THtCanvas> Create() const override { return std::make_unique<TForeignCanvas>(); }
    // Hands out a reference to the list of the test canvas class, so both classes see the same
    // fonts.
    THtStringList<>& AllFonts() const override { return TTestCanvas::StaticClass()->AllFonts(); }
    THtBrushClass BrushClass() const override { return HtClassOf<THtBrush, TForeignBrush>(); }
    THtPenClass PenClass() const override { return HtClassOf<THtPen, TForeignPen>(); }
    THtFontClass FontClass() const override { return TForeignFont::StaticClass(); }
    THtPathClass PathClass() const override { return HtClassOf<THtPath, TForeignPath>(); }
    float MeasureString(const QString& s, const THtFont& Font, const THtTextStyle& TextStyle, float Scale,
                        qint32 AFirstChar, qint32 ALength) const override
    {
        return TTestCanvas::StaticClass()->MeasureString(s, Font, TextStyle, Scale, AFirstChar, ALength);
    }
};
}  // namespace

TForeignCanvas::TForeignCanvas() : TTestCanvas(StaticClass())
{}

THtCanvasClass TForeignCanvas::StaticClass()
{
    // Built on the first call and kept until exit, so later calls return the address of the same
    // object.
    static const TForeignCanvasClassInfo Info;
    return &Info;
}

QString RectText(const TRectF& R)
{
    // Numbers take the default short form of arg, at most six significant digits: {0, 0, 10.5, 20}
    // gives "0,0,10.5,20".
    return QStringLiteral("%1,%2,%3,%4").arg(R.Left).arg(R.Top).arg(R.Right).arg(R.Bottom);
}

void TLogCanvas::DrawImage(THtImage& Image, const TRectF& R, float Opacity)
{
    Log += QStringLiteral("image %1x%2 %3 %4").arg(Image.Width).arg(Image.Height).arg(RectText(R)).arg(Opacity);
}

void TLogCanvas::FillImage(const TRectF& R, THtImage& Image, float OriginDeltaX, float OriginDeltaY,
                           const TElementBackground& /*Background*/, float Opacity, float Radius)
{
    Log += QStringLiteral("fill %1x%2 %3 %4,%5 %6 %7")
               .arg(Image.Width)
               .arg(Image.Height)
               .arg(RectText(R))
               .arg(OriginDeltaX)
               .arg(OriginDeltaY)
               .arg(Opacity)
               .arg(Radius);
}

void TLogCanvas::IntersectClip(const TRectF& R)
{
    Log += QStringLiteral("clip ") + RectText(R);
}

void TLogCanvas::IntersectClip(THtPath& ClipPath)
{
    Log += QStringLiteral("clip path ") + TestPathPoints(ClipPath);
}

void TLogCanvas::DrawLink(const TRectF& R, const QString& Href, bool IsAnchor)
{
    Log += QStringLiteral("link %1 %2 %3").arg(RectText(R), Href).arg(int(IsAnchor));
}

void TMetaTest::SetUp()
{
    TTestCanvasTest::SetUp();
    FSavedDefault = DefaultCanvasClass;
    DefaultCanvasClass = TTestCanvas::StaticClass();
}

void TMetaTest::TearDown()
{
    // Without this the test canvas would stay the default class for later tests in the same
    // process.
    DefaultCanvasClass = FSavedDefault;
    TTestCanvasTest::TearDown();
}

void TMetaTest::BeginView(THtCanvas& Canvas)
{
    THtCanvasScene Scene;
    Scene.Init(TRect{0, 0, 1000, 1000}, nullptr);
    Canvas.BeginScene(Scene);
}

THtFont* TMetaTest::Font(const QString& Family, float Height)
{
    return Fonts.GetFont(Family, {}, {}, Height);
}

THtTextStyle TMetaTest::Style(quint32 Color)
{
    THtTextStyle S;
    S.Color = Color;
    return S;
}
