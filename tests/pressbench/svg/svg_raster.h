#pragma once
// Painting an SVG fragment on a white raster canvas for pixel probes.

#include "svg_test_support.h"

#include "platform/graphics/gfx_target.h"
#include "pressbench/canvas/gdiplus/canvas_gp.h"
#include "pressbench/svg/svg_paint.h"
#include "pressbench/svg/svg_root.h"

#include <QImage>

constexpr int Side = 100;

// The markup's first svg element painted on a white raster canvas.
inline QImage Render(const QString& SvgMarkup, int Width = Side, int Height = Side)
{
    auto Doc = ParseSvgDocument(QStringLiteral("<html><body>") + SvgMarkup + QStringLiteral("</body></html>"));
    auto* Root = dynamic_cast<TSVGElement*>(Doc->FindNode(u"svg"));
    QImage Image(Width, Height, QImage::Format_ARGB32_Premultiplied);
    Image.fill(Qt::white);
    if (!Root)
        return Image;
    float W = 0;
    float H = 0;
    bool Keep = true;
    Root->GetNaturalSize(W, H, Keep);
    Root->OuterRect = TRectF{0, 0, W, H};
    TGfxDeviceTarget Target(Image);
    THtCanvasGP Canvas;
    THtCanvasScene Scene;
    Scene.Init(TRect{0, 0, Width, Height}, &Target);
    Canvas.BeginScene(Scene);
    PaintSvgRoot(*Root, Canvas, 0, 0);
    Canvas.EndScene();
    return Image;
}

inline QString Doc100(const QString& Body)
{
    return QStringLiteral("<svg width='100' height='100' viewBox='0 0 100 100'>") + Body + QStringLiteral("</svg>");
}
