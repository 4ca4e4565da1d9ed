/*
 * Paints what a DirectWrite layout hands out while it is drawn, on the canvas that arrives as the
 * drawing context. Each glyph run has its spacing applied, is turned into outlines at its baseline
 * and filled as a Direct2D geometry, then optionally stroked with a pen. Style, spacing, font and
 * pen are borrowed settings that the canvas fills in before drawing and clears with Reset
 * afterwards. Underlines are left to the canvas, which draws them as decoration lines.
 */
#include "pressbench/canvas/direct2d/text_renderer_dx.h"

#include "pressbench/canvas/canvas.h"
#include "pressbench/canvas/direct2d/canvas_dx.h"
#include "pressbench/canvas/direct2d/glyph_spacing_dx.h"
#include "pressbench/canvas/direct2d/text_dx.h"
#include "pressbench/canvas/pen.h"

#include <QPainterPath>

#include <vector>

namespace {

// The cast is unchecked, so the context must have been passed as a THtCanvasDX pointer, as
// DrawLayout does; a pointer to one of its bases could give a wrong address.
THtCanvasDX& CanvasOf(void* Context)
{
    return *static_cast<THtCanvasDX*>(Context);
}

// Every BeginFigure is matched by one EndFigure: a new move-to ends the figure before it, and the
// last one is ended after the loop, before the geometry closes. A path without elements gives a
// closed geometry with no figures.
TD2DGeometry GeometryOfPath(const QPainterPath& Path)
{
    TD2DGeometry Geometry;
    Geometry.SetFillMode(true);
    bool Open = false;
    for (int I = 0; I < Path.elementCount(); ++I) {
        const QPainterPath::Element E = Path.elementAt(I);
        switch (E.type) {
        case QPainterPath::MoveToElement:
            if (Open)
                Geometry.EndFigure(true);
            Geometry.BeginFigure(E);
            Open = true;
            break;
        case QPainterPath::LineToElement: Geometry.AddLine(E); break;
        case QPainterPath::CurveToElement:
            // A curve element is followed by its two data elements.
            if (I + 2 < Path.elementCount()) {
                // E is the first control point, and the next two elements hold the second control
                // point and the end point. For a curve at index 4, elements 5 and 6 are used up
                // and the loop goes on at 7.
                Geometry.AddBezier(E, Path.elementAt(I + 1), Path.elementAt(I + 2));
                I += 2;
            }
            break;
        case QPainterPath::CurveToDataElement: break;
        }
    }
    if (Open)
        Geometry.EndFigure(true);
    Geometry.Close();
    return Geometry;
}

// The run's outlines at the origin; empty when the face cannot give them.
TD2DGeometry RunGeometry(const DWRITE_GLYPH_RUN& Run, float EmSize, float X, float Y)
{
    QPainterPath Outline;
    // An odd bidi level marks a right-to-left run. Without a font face the outline stays empty and
    // nothing is painted.
    if (Run.fontFace)
        Run.fontFace->GetGlyphRunOutline(EmSize, Run.glyphIndices, Run.glyphAdvances, Run.glyphOffsets, Run.glyphCount,
                                         Run.isSideways, (Run.bidiLevel & 1) != 0, Outline);
    return GeometryOfPath(Outline.translated(X, Y));
}

}  // namespace

// One renderer serves many texts, so settings left behind would spill into the next one or point
// at objects that are gone.
void TDXCustomTextRenderer::Reset()
{
    TextStyle = nullptr;
    Spacing = {};
    Font = nullptr;
    OutlinePen = nullptr;
    Outline = false;
}

HRESULT TDXCustomTextRenderer::IsPixelSnappingDisabled(void* /*Context*/, bool& IsDisabled)
{
    // Leaves snapping on, so DirectWrite may align baselines to whole pixels; it works that out
    // from the transform and the pixel ratio reported below.
    IsDisabled = false;
    return S_OK;
}

HRESULT TDXCustomTextRenderer::GetCurrentTransform(void* Context, DWRITE_MATRIX& Transform)
{
    const QTransform M = CanvasOf(Context).Context() ? CanvasOf(Context).Context()->Transform() : QTransform();
    // Both matrix types multiply row vectors, so the elements are copied in order without
    // transposing.
    Transform = {float(M.m11()), float(M.m12()), float(M.m21()), float(M.m22()), float(M.dx()), float(M.dy())};
    return S_OK;
}

HRESULT TDXCustomTextRenderer::GetPixelsPerDip(void* /*Context*/, float& PixelsPerDip)
{
    // Targets of this layer are 96 dpi.
    PixelsPerDip = 1.0f;
    return S_OK;
}

HRESULT TDXCustomTextRenderer::DrawGlyphRun(void* Context, float BaselineOriginX, float BaselineOriginY,
                                            DWRITE_MEASURING_MODE /*MeasuringMode*/, const DWRITE_GLYPH_RUN& GlyphRun,
                                            const DWRITE_GLYPH_RUN_DESCRIPTION& Description,
                                            const TDWDrawingEffect& ClientDrawingEffect)
{
    THtCanvasDX& Canvas = CanvasOf(Context);
    const float LetterSpacing = TextStyle ? TextStyle->LetterSpacing : 0.0f;
    std::span<const quint16> Clusters;
    // The map has one entry per character while the advances have one per glyph. A ligature "fi"
    // gives two entries but a single advance, so the spans need their own lengths.
    if (Description.clusterMap)
        Clusters = {Description.clusterMap, Description.stringLength};
    std::span<float> Advances;
    if (GlyphRun.glyphAdvances)
        Advances = {GlyphRun.glyphAdvances, GlyphRun.glyphCount};
    // Has to run before the outlines are built, because RunGeometry reads the same advance array
    // that is handed over here.
    const float Shift = ApplyRunSpacing(Description.textPosition, LetterSpacing, Spacing, Clusters, Advances);
    const float X = BaselineOriginX + Shift;
    if (!Canvas.Context())
        return S_OK;
    // A run without an effect, or with one of another type, yields null and takes the canvas's
    // solid brush.
    const auto* Effect = dynamic_cast<const TDXBrushEffect*>(ClientDrawingEffect.get());
    const TD2DGeometry Glyphs = RunGeometry(GlyphRun, GlyphRun.fontEmSize, X, BaselineOriginY);
    Canvas.Context()->FillGeometry(Glyphs, Effect ? Effect->Brush : Canvas.SolidBrush());
    // Stroked after the fill so that the outline lies on top of it.
    if (Outline && OutlinePen)
        DrawGlyphRunOutline(Canvas, GlyphRun, X, BaselineOriginY);
    return S_OK;
}

// Needs a drawing context and an OutlinePen; DrawGlyphRun tests both before calling. The outlines
// are built again because the em size comes from Font when one is set and may differ from the
// run's.
void TDXCustomTextRenderer::DrawGlyphRunOutline(THtCanvasDX& Canvas, const DWRITE_GLYPH_RUN& GlyphRun, float X, float Y)
{
    const float EmSize = Font ? Font->Height() : GlyphRun.fontEmSize;
    const TD2DGeometry Glyphs = RunGeometry(GlyphRun, EmSize, X, Y);
    Canvas.SetSolidColor(OutlinePen->Color());
    const TD2DStrokeStyle Style = Canvas.StrokeStyleOfPen(*OutlinePen);
    Canvas.Context()->DrawGeometry(Glyphs, Canvas.SolidBrush(), OutlinePen->Width(), &Style);
}

HRESULT TDXCustomTextRenderer::DrawUnderline(void* /*Context*/, float /*BaselineOriginX*/, float /*BaselineOriginY*/,
                                             const DWRITE_UNDERLINE& /*Underline*/,
                                             const TDWDrawingEffect& /*ClientDrawingEffect*/)
{
    // Success is reported because an error code would make the layout stop drawing.
    return S_OK;
}

HRESULT TDXCustomTextRenderer::DrawStrikethrough(void* Context, float BaselineOriginX, float BaselineOriginY,
                                                 const DWRITE_STRIKETHROUGH& Strikethrough,
                                                 const TDWDrawingEffect& /*ClientDrawingEffect*/)
{
    THtCanvasDX& Canvas = CanvasOf(Context);
    if (!Canvas.Context())
        return S_OK;
    const float X = Canvas.SnapToPixel(BaselineOriginX);
    // The offset is relative to the baseline and negative above it: a baseline at 40 with an
    // offset of -5 puts the line at 35.
    const float Y = BaselineOriginY + Strikethrough.offset;
    const TD2DStrokeStyle Style = DecorationStrokeStyle(tsSolid);
    Canvas.Context()->DrawLine(QPointF(X, Y), QPointF(X + Strikethrough.width, Y), Canvas.SolidBrush(),
                               Canvas.SnapLineWidth(Strikethrough.thickness), &Style);
    return S_OK;
}

HRESULT TDXCustomTextRenderer::DrawInlineObject(void* /*Context*/, float /*OriginX*/, float /*OriginY*/,
                                                const std::shared_ptr<IDWriteInlineObject>& /*InlineObject*/,
                                                bool /*IsSideways*/, bool /*IsRightToLeft*/,
                                                const TDWDrawingEffect& /*ClientDrawingEffect*/)
{
    return S_OK;
}
