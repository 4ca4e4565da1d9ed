#pragma once
// Painting HTML with SVG through the layout: the document is laid out and
// its elements paint on the document's surface, here a raster canvas on a
// white image (pixel probes) or a recording canvas (call logs).

#include "svg_test_support.h"

#include "platform/graphics/gfx_target.h"
#include "pressbench/canvas/gdiplus/canvas_gp.h"
#include "pressbench/layout/flow.h"
#include "pressbench/layout/paint/paint_entry.h"
#include "pressbench/svg/svg_root.h"

#include <QImage>

constexpr int Side = 100;

// Body without margins holding Markup, on a surface of the raster class.
inline std::unique_ptr<THtDocument> SvgPage(const QString& Markup)
{
    StartSvgUnits();
    auto Doc = std::make_unique<THtDocument>(THtCanvasGP::StaticClass(), false);
    Doc->SharedStyles = false;
    Doc->Parse(QStringLiteral("<html><body style='margin: 0'>") + Markup + QStringLiteral("</body></html>"));
    return Doc;
}

// Lays Doc out at Width x Height and paints every layer of it on its
// surface, whose scene the caller has begun.
inline void LayOutAndPaint(THtDocument& Doc, int Width, int Height)
{
    Doc.ClientWidth = Width;
    Doc.ClientHeight = Height;
    Doc.CalcSize(Width, Height);
    DrawZLayers(Doc, Doc.FLayoutFlow.get());
}

// Doc painted on a white image of Width x Height.
inline QImage RenderDocument(THtDocument& Doc, int Width = Side, int Height = Side)
{
    QImage Image(Width, Height, QImage::Format_ARGB32_Premultiplied);
    Image.fill(Qt::white);
    TGfxDeviceTarget Target(Image);
    THtCanvasScene Scene;
    Scene.Init(TRect{0, 0, Width, Height}, &Target);
    Doc.Surface->BeginScene(Scene);
    LayOutAndPaint(Doc, Width, Height);
    Doc.Surface->EndScene();
    return Image;
}

// The markup (an svg fragment) painted on a white image.
inline QImage Render(const QString& SvgMarkup, int Width = Side, int Height = Side)
{
    auto Doc = SvgPage(SvgMarkup);
    return RenderDocument(*Doc, Width, Height);
}

// Doc painted on a recording canvas that replaces its surface.
inline TSvgRecordingCanvas& RecordDocument(THtDocument& Doc, int Width = Side, int Height = Side)
{
    auto Recorder = std::make_unique<TSvgRecordingCanvas>();
    TSvgRecordingCanvas& R = *Recorder;
    Doc.Surface = std::move(Recorder);
    THtCanvasScene Scene;
    Scene.Init(TRect{0, 0, Width, Height}, nullptr);
    R.BeginScene(Scene);
    LayOutAndPaint(Doc, Width, Height);
    R.EndScene();
    return R;
}

inline QString Doc100(const QString& Body)
{
    return QStringLiteral("<svg width='100' height='100' viewBox='0 0 100 100'>") + Body + QStringLiteral("</svg>");
}
