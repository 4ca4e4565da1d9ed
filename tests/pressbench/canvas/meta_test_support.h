#pragma once
// Shared by the recording-canvas and meta-stream tests: fixtures that make
// the test canvas the reference class of the recording canvas, a "foreign"
// canvas whose brushes, pens, fonts and paths are classes of their own (so
// that replay has to convert), and a canvas that logs the calls the test
// canvas does not record.

#include "test_canvas.h"

#include "pressbench/canvas/canvas_registry.h"
#include "pressbench/canvas/custom_path.h"
#include "pressbench/canvas/font_collection.h"
#include "pressbench/canvas/meta_canvas.h"

#include <QStringList>

class TForeignBrush : public THtBrush
{
public:
    THtClassRef<THtBrush> ClassType() const override { return HtClassOf<THtBrush, TForeignBrush>(); }
};

class TForeignPen : public THtPen
{
public:
    THtClassRef<THtPen> ClassType() const override { return HtClassOf<THtPen, TForeignPen>(); }
};

class TForeignFont : public THtFont
{
    HT_FONT_CLASS(TForeignFont)
};

class TForeignPath : public THtCustomPath
{
protected:
    std::unique_ptr<THtCustomPath> NewInstance() const override { return std::make_unique<TForeignPath>(); }
};

// A test canvas whose object classes are all foreign to the test canvas.
class TForeignCanvas : public TTestCanvas
{
public:
    TForeignCanvas();
    static THtCanvasClass StaticClass();
};

// A test canvas that also logs images, clips, links and states as text.
class TLogCanvas : public TTestCanvas
{
public:
    using THtCanvas::IntersectClip;
    void DrawImage(THtImage& Image, const TRectF& R, float Opacity) override;
    void FillImage(const TRectF& R, THtImage& Image, float OriginDeltaX, float OriginDeltaY,
                   const TElementBackground& Background, float Opacity, float Radius) override;
    void IntersectClip(const TRectF& R) override;
    void IntersectClip(THtPath& ClipPath) override;
    void DrawLink(const TRectF& R, const QString& Href, bool IsAnchor) override;

    QStringList Log;
};

QString RectText(const TRectF& R);

// The test canvas is the default (and so the reference) class during each
// test; fonts come from a collection of the test canvas class.
class TMetaTest : public TTestCanvasTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A view of 1000 x 1000 pixels, so that records pass their view test.
    static void BeginView(THtCanvas& Canvas);
    THtFont* Font(const QString& Family = QStringLiteral("Arial"), float Height = 16);
    static THtTextStyle Style(quint32 Color = 0xFF000000);

    THtFontCollection Fonts{TTestCanvas::StaticClass(), false};

private:
    THtCanvasClass FSavedDefault = nullptr;
};
