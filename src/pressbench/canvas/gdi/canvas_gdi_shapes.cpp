/*
 * Strokes and fills lines, arcs, ellipses, rectangles and paths by one of two routes. The shared
 * painter, reached through WithGdiPlus while FAllowGDIP is set, takes unrounded coordinates and
 * draws curves and translucent solid fills. The other route rounds to whole units and uses plain
 * GDI calls with a pen from PenForStroke or the brush set by SelectBrushColor. Translucent
 * rectangles that bypass the painter go through BlendPixel, because GDI pens and brushes carry no
 * alpha.
 */
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_errors.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_shapes.h"
#include "platform/graphics/gfx_graphics.h"
#include "pressbench/canvas/gdi/canvas_gdi.h"
#include "pressbench/canvas/gdi/gdi_blend.h"
#include "pressbench/canvas/gdi/gdi_convert.h"
#include "pressbench/canvas/gdi/gdi_handles.h"
#include "pressbench/canvas/gdi/path_gdi.h"
#include "pressbench/canvas/gdiplus/gp_convert.h"

#include <QColor>

#include <algorithm>
#include <cmath>

namespace {

TGfxPen PlainPen(const THtPen& Pen)
{
    return TGfxPen(Pen.Color(), Pen.Width());
}

// Colours are ARGB with alpha in the top byte: 0x80FF0000 gives 128.
quint8 AlphaOf(quint32 Color)
{
    return quint8(Color >> 24);
}

}  // namespace

void THtCanvasGDI::DrawPath(THtPen& Pen, THtPath& APath)
{
    auto& Path = GPCast<THtPathGDI>(APath);
    // Only curves gain from anti-aliasing, so straight paths stay with GDI, as do paged output and
    // canvases with the painter switched off.
    if (!Paged() && Path.HasCurves() && FAllowGDIP)
        WithGdiPlus([&](TGfxGraphics& G) { G.DrawPath(PlainPen(Pen), Path.GPath().Path()); });
    else
        StrokeGdiPath(Pen, Path);
}

void THtCanvasGDI::StrokeGdiPath(THtPen& Pen, THtPathGDI& Path)
{
    const TSelectScope Selected(FCanvasHandle, PenForStroke(Pen));
    // The path is finished before its points are read; Points and PointTypes run in parallel, as
    // PolyDraw requires.
    Path.EndPath();
    const std::vector<POINT>& Points = Path.Points();
    if (Points.empty())
        return;
    // The close flag is masked out of the type, so a closed two-point figure also counts as a
    // single line.
    if (Points.size() == 2 && (Path.PointTypes()[1] & ~PT_CLOSEFIGURE) == PT_LINETO) {
        MoveToEx(FCanvasHandle, Points[0].X, Points[0].Y, nullptr);
        LineTo(FCanvasHandle, Points[1].X, Points[1].Y);
        return;
    }
    Win32Check(PolyDraw(FCanvasHandle, Points.data(), Path.PointTypes().data(), int(Points.size())));
}

void THtCanvasGDI::DrawLine(THtPen& Pen, float x1, float y1, float x2, float y2)
{
    const TSelectScope Selected(FCanvasHandle, PenForStroke(Pen));
    // Slanted lines keep these plainly snapped ends. For an axis-aligned line the end below reuses
    // A's other coordinate, so rounding cannot tilt it; a line of zero length takes the vertical
    // case.
    POINT A{SnapToDevice(x1), SnapToDevice(y1)};
    POINT B{SnapToDevice(x2), SnapToDevice(y2)};
    // GDI leaves out a line's last pixel: axis-aligned ends reach one
    // device pixel further.
    if (y1 == y2 && x1 != x2)
        B = POINT{SnapToDeviceEnd(x2), A.Y};
    else if (x1 == x2)
        B = POINT{A.X, SnapToDeviceEnd(y2)};
    MoveToEx(FCanvasHandle, A.X, A.Y, nullptr);
    LineTo(FCanvasHandle, B.X, B.Y);
}

void THtCanvasGDI::DrawArc(THtPen& Pen, float X, float Y, float w, float h, float StartAngle, float SweepAngle)
{
    const TSelectScope Selected(FCanvasHandle, PenForStroke(Pen));
    const TPointF C{float(GdiRound(X + w / 2)), float(GdiRound(Y + h / 2))};
    // With unequal sides Start and End only give directions from the centre, since GDI's Arc cuts
    // its ellipse along those rays; the points need not lie on the curve.
    const float Radius = w == h ? float(GdiRound(w / 2)) : float(GdiRound(std::max(w, h)));
    const TPointF Start = THtPath::GetPositionForAngle(StartAngle, C, Radius, Radius);
    // The arc starts where it is, not at the DC's last position.
    MoveToEx(FCanvasHandle, GdiRound(Start.X), GdiRound(Start.Y), nullptr);
    if (w == h) {
        // AngleArc counts degrees counter-clockwise, the canvas clockwise, so a start of 30 and a
        // sweep of 90 go in as -30 and -90. The radius is unsigned, hence the floor at 0.
        Win32Check(AngleArc(FCanvasHandle, qint32(C.X), qint32(C.Y), quint32(std::max(GdiRound(w / 2), 0)), -StartAngle,
                            -SweepAngle));
        return;
    }
    const TPointF End = THtPath::GetPositionForAngle(double(StartAngle) + SweepAngle, C, Radius, Radius);
    const RECT Box = GdiRoundRect(TRectF{X, Y, X + w, Y + h});
    Arc(FCanvasHandle, Box.Left, Box.Top, Box.Right, Box.Bottom, GdiRound(Start.X), GdiRound(Start.Y), GdiRound(End.X),
        GdiRound(End.Y));
}

void THtCanvasGDI::DrawEllipse(THtPen& Pen, float X, float Y, float w, float h)
{
    if (FAllowGDIP) {
        WithGdiPlus([&](TGfxGraphics& G) { G.DrawEllipse(PlainPen(Pen), QRectF(X, Y, w, h)); });
        return;
    }
    const TSelectScope Selected(FCanvasHandle, PenForStroke(Pen));
    // Position and size are rounded apart, so the ellipse keeps its size wherever it stands: X =
    // 0.6 and w = 9.8 give 1 to 11, where rounding X + w = 10.4 would end at 10.
    const qint32 l = GdiRound(X);
    const qint32 t = GdiRound(Y);
    Ellipse(FCanvasHandle, l, t, l + GdiRound(w), t + GdiRound(h));
}

void THtCanvasGDI::FillEllipse(THtBrush& Brush, float X, float Y, float w, float h)
{
    // Gradients and other brushes that are not solid need a path, which the fill dispatcher takes
    // over.
    if (Brush.Kind != hbSolid) {
        THtPathGDI Path;
        Path.MoveTo(X + w, Y + h / 2);
        Path.AddEllipse(X, Y, w, h);
        FillPathWithBrush(Brush, Path);
        return;
    }
    if (FAllowGDIP) {
        WithGdiPlus([&](TGfxGraphics& G) { G.FillEllipse(TGfxBrush::Solid(Brush.Color()), QRectF(X, Y, w, h)); });
        return;
    }
    SelectBrushColor(Brush.Color());
    const qint32 l = GdiRound(X);
    const qint32 t = GdiRound(Y);
    Ellipse(FCanvasHandle, l, t, l + GdiRound(w), t + GdiRound(h));
}

void THtCanvasGDI::FillRectangle(THtBrush& Brush, float X, float Y, float w, float h)
{
    if (w <= 0 || h <= 0)
        return;
    if (Brush.Kind != hbSolid) {
        THtPathGDI Path;
        Path.AddRectangle(X, Y, w, h);
        FillPath(Brush, Path);
        return;
    }
    const quint32 Color = Brush.Color();
    const quint8 Alpha = AlphaOf(Color);
    if (Alpha == 0)
        return;
    if (Alpha == 255) {
        SelectBrushColor(Color);
        // Each edge is rounded from its own coordinate, so a rectangle ending at 10.4 and a
        // neighbour starting there both use 10.
        Rectangle(FCanvasHandle, GdiRound(X), GdiRound(Y), GdiRound(X + w), GdiRound(Y + h));
    } else if (FAllowGDIP) {
        WithGdiPlus([&](TGfxGraphics& G) { G.FillRectangle(TGfxBrush::Solid(Color), QRectF(X, Y, w, h)); });
    } else if (w > 0.5f && h > 0.5f) {
        // Sides of 0.5 or less were kept out because they round to 0. Here the alpha travels in
        // the premultiplied colour, with the constant alpha at 255.
        Win32Check(BlendPixel(FCanvasHandle, SnapToDevice(X), SnapToDevice(Y), GdiRound(w), GdiRound(h),
                              qPremultiply(Color), 255, true));
    }
}

void THtCanvasGDI::DrawRectangle(THtPen& Pen, float X, float Y, float w, float h)
{
    Pen.SetLineCap(lcSquare);
    Pen.SetLineJoin(ljMiter);
    const TSelectScope Selected(FCanvasHandle, PenForStroke(Pen));
    const float pw = Pen.Width();
    const quint32 Color = Pen.Color();
    if (AlphaOf(Color) == 255) {
        // The outline moves in by half the pen width so that the stroke stays inside the
        // rectangle: X = 0, w = 100 and a pen of 2 give lines at 1 and 99. The fifth point repeats
        // the first to close the frame.
        const qint32 L = GdiRound(X + pw / 2);
        const qint32 T = GdiRound(Y + pw / 2);
        const qint32 R = GdiRound(X + w - pw / 2);
        const qint32 B = GdiRound(Y + h - pw / 2);
        const POINT Points[] = {{L, T}, {R, T}, {R, B}, {L, B}, {L, T}};
        Polyline(FCanvasHandle, Points, 5);
        return;
    }
    const qint32 d = GdiRound(pw);
    if (d <= 0)
        return;
    const qint32 x = GdiRound(X);
    const qint32 y = GdiRound(Y);
    const qint32 W = GdiRound(w);
    const qint32 H = GdiRound(h);
    const quint32 Opaque = Color | 0xFF000000u;
    // Unlike FillRectangle, the bars pass an opaque colour and hand the pen's alpha over as the
    // constant alpha.
    const auto Bar = [&](qint32 BX, qint32 BY, qint32 BW, qint32 BH) {
        Win32Check(BlendPixel(FCanvasHandle, BX, BY, BW, BH, Opaque, AlphaOf(Color), false));
    };
    // Top and bottom bars span the width, the side bars fit between them:
    // no pixel is blended twice, also when the bars are thicker than half
    // the rectangle.
    const qint32 TopH = std::min(d, H);
    // Whatever the first bar leaves is the limit: for H = 5 and d = 3 the top takes 3, the bottom
    // 2 and the sides get no height.
    const qint32 BottomH = std::min(d, H - TopH);
    const qint32 SideH = H - TopH - BottomH;
    const qint32 LeftW = std::min(d, W);
    const qint32 RightW = std::min(d, W - LeftW);
    if (W <= 0 || H <= 0)
        return;
    Bar(x, y, W, TopH);
    if (BottomH > 0)
        Bar(x, y + H - BottomH, W, BottomH);
    if (SideH > 0) {
        Bar(x, y + TopH, LeftW, SideH);
        if (RightW > 0)
            Bar(x + W - RightW, y + TopH, RightW, SideH);
    }
}

void THtCanvasGDI::RoundRect(THtPen& Pen, const TRectF& R, float RadiusX, float RadiusY)
{
    const float pw = Pen.Width();
    if (Paged() || !FAllowGDIP) {
        const TSelectScope Selected(FCanvasHandle, PenForStroke(Pen));
        // The 0.01 pushes ties outwards, which rounding to even would settle by parity: with a pen
        // of 1, left 11 gives 11.49 and so 11, not 12, and right 20 gives 19.51 and so 20. GDI
        // wants corner diameters, hence the doubled radii.
        Win32Check(::RoundRect(FCanvasHandle, GdiRound(R.Left + pw / 2 - 0.01f), GdiRound(R.Top + pw / 2 - 0.01f),
                               GdiRound(R.Right - pw / 2 + 0.01f), GdiRound(R.Bottom - pw / 2 + 0.01f),
                               GdiRound(2 * RadiusX), GdiRound(2 * RadiusY)));
        return;
    }
    THtPathGDI Path;
    Path.THtPath::AddRoundRect(R.Left + pw / 2, R.Top + pw / 2, R.Right - R.Left - pw, R.Bottom - R.Top - pw, RadiusX,
                               RadiusY);
    DrawPath(Pen, Path);
}
