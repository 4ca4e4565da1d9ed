/*
 * Draws and fills the basic shapes by casting the neutral pen, brush and path to this back-end's
 * types and handing the objects they wrap to G. The drawing calls do nothing while G is null;
 * FillRadialPath leaves that check to FillPath. Fills split on the brush kind: a radial gradient
 * is rebuilt for each shape just before use, the other kinds are passed on as they are. Smoothing
 * and pen settings are state that later calls see, so the order of setting, drawing and restoring
 * matters.
 */
#include "pressbench/canvas/gdiplus/brush_gp.h"
#include "pressbench/canvas/gdiplus/canvas_gp.h"
#include "pressbench/canvas/gdiplus/gp_convert.h"
#include "pressbench/canvas/gdiplus/path_gp.h"
#include "pressbench/canvas/gdiplus/pen_gp.h"

void THtCanvasGP::DrawPath(THtPen& Pen, THtPath& Path)
{
    if (G)
        G->DrawPath(GPCast<THtPenGP>(Pen).Pen, GPCast<THtPathGP>(Path).Path.Path());
}

void THtCanvasGP::FillRadialPath(THtBrushGP& Brush, const QPainterPath& Path)
{
    // Also guards the back() below, which needs at least one colour.
    if (Brush.GradientColors.empty())
        return;
    // The last colour goes under the whole path first, so that it shows wherever the gradient
    // leaves the path unpainted.
    G->FillPath(TGfxBrush::Solid(Brush.GradientColors.back()), Path);
    // The square around the gradient circle: CX 50, CY 40 and Radius 30 give a box at (20, 10) of
    // 60 by 60.
    const QRectF Ellipse(Brush.CX - Brush.Radius, Brush.CY - Brush.Radius, 2 * Brush.Radius, 2 * Brush.Radius);
    const QTransform M = Brush.Matrix().Flags == mfIdentity ? QTransform() : ToQTransform(Brush.Matrix());
    // The ellipse is passed untransformed along with M, while the focal point is already mapped by
    // M.
    Brush.BuildRadial(Ellipse, M, M.map(QPointF(Brush.FX, Brush.FY)));
    G->FillPath(Brush.Brush, Path);
}

void THtCanvasGP::FillPath(THtBrush& Brush, THtPath& Path)
{
    if (!G)
        return;
    THtBrushGP& B = GPCast<THtBrushGP>(Brush);
    const QPainterPath& P = GPCast<THtPathGP>(Path).Path.Path();
    if (B.Kind == hbRadial)
        FillRadialPath(B, P);
    else
        G->FillPath(B.Brush, P);
}

void THtCanvasGP::DrawLine(THtPen& Pen, float x1, float y1, float x2, float y2)
{
    if (!G)
        return;
    THtPenGP& P = GPCast<THtPenGP>(Pen);
    P.SetLineCap(lcFlat);
    // Exact comparisons: only truly axis-parallel lines lose smoothing.
    const bool Straight = x1 == x2 || y1 == y2;
    // G keeps its smoothing between calls, so the old mode is put back after an axis-parallel
    // line.
    const TGfxSmoothing Saved = G->Smoothing();
    if (Straight)
        G->SetSmoothing(TGfxSmoothing::None);
    P.SetWidth(PixelAlignWidth(P.Width()));
    G->DrawLine(P.Pen, QPointF(x1, y1), QPointF(x2, y2));
    if (Straight)
        G->SetSmoothing(Saved);
}

void THtCanvasGP::DrawArc(THtPen& Pen, float X, float Y, float w, float h, float StartAngle, float SweepAngle)
{
    if (!G)
        return;
    THtPenGP& P = GPCast<THtPenGP>(Pen);
    // Shifts the box by half the pen so that a centred stroke starts at X: with X 10 and width 4
    // the box starts at 12 and the stroke covers 10 to 14. w and h stay unchanged.
    const float Half = P.Width() / 2;
    G->DrawArc(P.Pen, QRectF(X + Half, Y + Half, w, h), StartAngle, SweepAngle);
}

void THtCanvasGP::FillEllipse(THtBrush& Brush, float X, float Y, float w, float h)
{
    if (!G)
        return;
    THtBrushGP& B = GPCast<THtBrushGP>(Brush);
    if (B.Kind != hbRadial) {
        G->FillEllipse(B.Brush, QRectF(X, Y, w, h));
        return;
    }
    // A radial fill needs the brush rebuilt, which FillPath does, so the ellipse is turned into a
    // closed full-circle path.
    const std::unique_ptr<THtPath> Path = NewPath();
    Path->MoveTo(X, Y);
    Path->AddArc(X, Y, w, h, 0, 360, 1);
    Path->CloseFigure();
    FillPath(B, *Path);
}

void THtCanvasGP::DrawEllipse(THtPen& Pen, float X, float Y, float w, float h)
{
    if (G)
        G->DrawEllipse(GPCast<THtPenGP>(Pen).Pen, QRectF(X, Y, w, h));
}

void THtCanvasGP::FillRectangle(THtBrush& Brush, float X, float Y, float w, float h)
{
    if (!G || w <= 0 || h <= 0)
        return;
    THtBrushGP& B = GPCast<THtBrushGP>(Brush);
    const QRectF R = PixelAlignBox(X, Y, w, h);
    if (B.Kind == hbRadial) {
        if (B.GradientColors.empty())
            return;
        G->FillRectangle(TGfxBrush::Solid(B.GradientColors.back()), R);
        const float Size = 2 * B.Radius;
        // Here the brush offset places the circle: OffsetX 100, CX 50 and Radius 30 give a left
        // edge of 120. The focus is the circle's own centre.
        const QRectF Ellipse(B.OffsetX + B.CX - B.Radius, B.OffsetY + B.CY - B.Radius, Size, Size);
        B.BuildRadial(Ellipse, QTransform(), Ellipse.center());
    }
    G->FillRectangle(B.Brush, R);
}

void THtCanvasGP::DrawRectangle(THtPen& Pen, float X, float Y, float w, float h)
{
    if (!G)
        return;
    THtPenGP& P = GPCast<THtPenGP>(Pen);
    P.SetAlignInset(true);
    G->SetSmoothing(TGfxSmoothing::AntiAlias);
    // One side above 1000 is enough: 1200 by 300 takes this branch, exactly 1000 by 1000 does not.
    if ((w > 1000 || h > 1000) && P.Style() != hpsSolid) {
        // Dashed outlines this long are drawn solid.
        const THtPenStyle Saved = P.Style();
        P.SetStyle(hpsSolid);
        G->DrawRectangle(P.Pen, QRectF(PixelAlign(X), PixelAlign(Y), PixelAlign(w), PixelAlign(h)));
        P.SetStyle(Saved);
    } else {
        P.Pen.StartCap = TGfxLineCap::Square;
        // The aligned width is meant for this outline only; the pen gets its own width back below.
        const float SavedWidth = P.Width();
        P.SetWidth(PixelAlignWidth(SavedWidth));
        G->DrawRectangle(P.Pen, QRectF(X, Y, w, h));
        P.Pen.StartCap = TGfxLineCap::Flat;
        G->SetSmoothing(TGfxSmoothing::AntiAlias);
        P.SetWidth(SavedWidth);
    }
    P.SetAlignInset(false);
}
