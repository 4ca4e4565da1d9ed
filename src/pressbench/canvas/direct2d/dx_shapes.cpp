// Pens, brushes, shapes and form-control glyphs of THtCanvasDX.

#include "pressbench/canvas/direct2d/canvas_dx.h"
#include "pressbench/canvas/direct2d/dx_brushes.h"
#include "pressbench/canvas/direct2d/dx_images.h"
#include "pressbench/canvas/direct2d/path_dx.h"
#include "pressbench/canvas/gdiplus/gp_convert.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Tests the alpha byte alone: 0x00FF0000 is transparent whatever its red, 0x01000000 is not.
bool Transparent(quint32 Color)
{
    return (Color >> 24) == 0;
}

// Glyph bitmaps larger than this fall back to the built-in look.
constexpr int MaxGlyphSide = 1024;

// Disabled wins over pressed, and pressed over hot, so a disabled control never looks active under
// the mouse.
TThemeState GlyphState(bool Active, bool HOver, bool Disabled)
{
    if (Disabled)
        return TThemeState::Disabled;
    if (Active)
        return TThemeState::Pressed;
    return HOver ? TThemeState::Hot : TThemeState::Normal;
}

// Rounds each edge on its own, so rectangles sharing an edge still meet. QRect's corner
// constructor takes inclusive corners, hence the - 1: 10.4 to 20.6 becomes 10 to 21, width 11.
QRect RoundedRect(const TRectF& R)
{
    const int L = int(std::lround(R.Left));
    const int T = int(std::lround(R.Top));
    return QRect(QPoint(L, T), QPoint(int(std::lround(R.Right)) - 1, int(std::lround(R.Bottom)) - 1));
}

}  // namespace

// Solid drawing shares one brush, and FLastSolidColor must match its colour. Setting the brush
// colour elsewhere without updating the field would make this early return keep a wrong colour.
void THtCanvasDX::SetSolidColor(quint32 Color)
{
    if (Color == FLastSolidColor)
        return;
    FDXSolidBrush.SetColor(Color);
    FLastSolidColor = Color;
}

TD2DStrokeStyle THtCanvasDX::StrokeStyleOfPen(const THtPen& Pen) const
{
    // A plain solid pen needs nothing special and takes the ready-made style; any other
    // combination is built below.
    if (Pen.Style() == hpsSolid && Pen.LineJoin() == ljMiter && Pen.LineCap() == lcFlat && Pen.Dashes.empty())
        return FPenStyle;
    TD2DStrokeStyle S;
    bool Dashed = true;
    switch (Pen.Style()) {
    case hpsDash: S.DashStyle = TGfxDashStyle::Dash; break;
    case hpsDot: S.DashStyle = TGfxDashStyle::Dot; break;
    case hpsDashDot: S.DashStyle = TGfxDashStyle::DashDot; break;
    case hpsDashDotDot: S.DashStyle = TGfxDashStyle::DashDotDot; break;
    default: Dashed = false; break;
    }
    S.DashCap = Dashed ? TGfxLineCap::Square : TGfxLineCap::Flat;
    static constexpr TGfxLineJoin Joins[] = {TGfxLineJoin::Miter, TGfxLineJoin::Bevel, TGfxLineJoin::Round};
    static constexpr TGfxLineCap Caps[] = {TGfxLineCap::Flat, TGfxLineCap::Square, TGfxLineCap::Round};
    // The pen's enum value is the table index, and the min keeps a larger value inside the table.
    S.LineJoin = Joins[std::min<int>(Pen.LineJoin(), 2)];
    S.MiterLimit = 0;
    // The dashed pen styles ignore the pen's own cap and use square ones.
    TGfxLineCap Cap = Dashed ? TGfxLineCap::Square : Caps[std::min<int>(Pen.LineCap(), 2)];
    // An explicit dash list overrides the named pattern. Its caps are flat because a square cap
    // would lengthen each dash by half the line width at either end.
    if (!Pen.Dashes.empty()) {
        S.DashStyle = TGfxDashStyle::Custom;
        S.Dashes = Pen.Dashes;
        S.DashCap = TGfxLineCap::Flat;
        Cap = TGfxLineCap::Flat;
    }
    S.StartCap = Cap;
    S.EndCap = Cap;
    // Dash offsets are counted in line widths: offset 6 with width 2 gives 3. A zero width would
    // divide by zero, so it gives 0.
    S.DashOffset = Pen.Width() > 0 ? Pen.DashOffset() / Pen.Width() : 0;
    return S;
}

// Gives no brush for a missing image, one of another back-end, an invalid one, or one without a
// bitmap after preparation; GetD2DBrush then uses its fallback.
std::optional<TD2DBrush> THtCanvasDX::MakeImageBrush(const THtBrush& Brush)
{
    auto* Image = dynamic_cast<THtImageDX*>(Brush.Image);
    // A width of zero must stop here because the scale below divides by it.
    if (!Image || !Image->IsValid() || Image->Width <= 0)
        return std::nullopt;
    PrepareImageBitmap(*Image, Image->Width, Image->Height);
    if (!Image->Bitmap)
        return std::nullopt;
    TD2DBrush Result =
        TD2DBrush::Bitmap(Image->Bitmap, TD2DExtendMode::Wrap, TD2DExtendMode::Wrap, TD2DInterpolation::Linear);
    // One factor serves both directions, so the image keeps its proportions and the height of
    // FillRect plays no part: a 200 wide image in a 50 wide rectangle is scaled by 0.25, then
    // repeats.
    const double k = double(Brush.FillRect.Right - Brush.FillRect.Left) / Image->Width;
    Result.SetTransform(QTransform::fromScale(k, k)
                        * QTransform::fromTranslate(Brush.FillRect.Left, Brush.FillRect.Top));
    return Result;
}

std::optional<TD2DBrush> THtCanvasDX::MakeDeviceBrush(THtBrush& Brush)
{
    if (Brush.Kind == hbGradient)
        return MakeLinearGradientBrush(Brush);
    if (Brush.Kind == hbRadial)
        return MakeRadialGradientBrush(Brush);
    // Every kind other than the two gradients is treated as an image, so solid brushes have to be
    // handled before this call, as GetD2DBrush does.
    return MakeImageBrush(Brush);
}

// The result may refer to the shared solid or scratch brush, which a later call can change. Use it
// at once and do not keep it.
const TD2DBrush& THtCanvasDX::GetD2DBrush(THtBrush& Brush)
{
    if (Brush.Kind == hbSolid) {
        SetSolidColor(Brush.Color());
        return FDXSolidBrush;
    }
    if (auto* Own = dynamic_cast<THtBrushDX*>(&Brush)) {
        // Built on first use and kept in the brush. If it could not be made the field stays empty,
        // so the next call tries again.
        if (!Own->DeviceBrush)
            Own->DeviceBrush = MakeDeviceBrush(Brush);
        if (Own->DeviceBrush)
            return *Own->DeviceBrush;
    } else if (std::optional<TD2DBrush> Made = MakeDeviceBrush(Brush)) {
        // Another back-end's brush gets its device brush anew every time.
        FScratchBrush = *Made;
        return FScratchBrush;
    }
    // Fallback when no device brush could be made: colour 0 has zero alpha.
    SetSolidColor(0);
    return FDXSolidBrush;
}

// Ends a path that is still open, so the caller's path object can change although this method is
// const. DrawPath, FillPath and the path clip get their geometry through here.
THtPathDX& THtCanvasDX::ReadyPath(THtPath& Path) const
{
    THtPathDX& Result = GPCast<THtPathDX>(Path);
    if (!Result.Closed())
        Result.EndPath();
    return Result;
}

void THtCanvasDX::DrawPath(THtPen& Pen, THtPath& Path)
{
    if (!FContext)
        return;
    THtPathDX& P = ReadyPath(Path);
    SetSolidColor(Pen.Color());
    const TD2DStrokeStyle Style = StrokeStyleOfPen(Pen);
    FContext->DrawGeometry(P.Geometry(), FDXSolidBrush, Pen.Width(), &Style);
}

void THtCanvasDX::FillPath(THtBrush& Brush, THtPath& Path)
{
    if (!FContext)
        return;
    THtPathDX& P = ReadyPath(Path);
    // A fully transparent solid fill is skipped, but the path has already been ended by then.
    if (Brush.Kind != hbSolid || !Transparent(Brush.Color()))
        FContext->FillGeometry(P.Geometry(), GetD2DBrush(Brush));
}

void THtCanvasDX::DrawLine(THtPen& Pen, float x1, float y1, float x2, float y2)
{
    if (!FContext)
        return;
    SetSolidColor(Pen.Color());
    const TD2DStrokeStyle Style = StrokeStyleOfPen(Pen);
    FContext->DrawLine(QPointF(x1, y1), QPointF(x2, y2), FDXSolidBrush, SnapLineWidth(Pen.Width()), &Style);
}

void THtCanvasDX::DrawRectangle(THtPen& Pen, float X, float Y, float w, float h)
{
    if (!FContext)
        return;
    SetSolidColor(Pen.Color());
    SetSmoothingMode(false);
    // A stroke is centred on its outline, so the outline moves in by half the pen width. X 10,
    // width 20 and pen 2 give an outline from 11 to 29 and ink from 10 to 30.
    const float Half = Pen.Width() / 2;
    const TD2DStrokeStyle Style = StrokeStyleOfPen(Pen);
    FContext->DrawRectangle(QRectF(QPointF(X + Half, Y + Half), QPointF(X + w - Half, Y + h - Half)), FDXSolidBrush,
                            SnapLineWidth(Pen.Width()), &Style);
    SetSmoothingMode(true);
}

void THtCanvasDX::RoundRect(THtPen& Pen, const TRectF& R, float RadiusX, float RadiusY)
{
    if (!FContext)
        return;
    SetSolidColor(Pen.Color());
    const float Half = Pen.Width() / 2;
    const TD2DStrokeStyle Style = StrokeStyleOfPen(Pen);
    // The radii shrink by half the pen width, so the outer edge of the stroke keeps the requested
    // curve: radius 8 with pen 4 draws the centre line at 6. They stop at zero for thick pens.
    FContext->DrawRoundedRectangle(
        QRectF(QPointF(R.Left + Half, R.Top + Half), QPointF(R.Right - Half, R.Bottom - Half)),
        std::max(RadiusX - Half, 0.0f), std::max(RadiusY - Half, 0.0f), FDXSolidBrush, Pen.Width(), &Style);
}

void THtCanvasDX::DrawEllipse(THtPen& Pen, float X, float Y, float w, float h)
{
    if (!FContext)
        return;
    SetSolidColor(Pen.Color());
    // Straight on the target: the smoothing switch keeps its value.
    FContext->SetAntialiasMode(TD2DAntialias::PerPrimitive);
    const TD2DStrokeStyle Style = StrokeStyleOfPen(Pen);
    FContext->DrawEllipse(QPointF(X + w / 2, Y + h / 2), w / 2, h / 2, FDXSolidBrush, Pen.Width(), &Style);
}

void THtCanvasDX::DrawArc(THtPen& Pen, float X, float Y, float w, float h, float StartAngle, float SweepAngle)
{
    if (!FContext)
        return;
    THtPathDX Path;
    // Position, size and line width are snapped before the arc is recorded; DrawPath then ends the
    // temporary path and strokes it.
    Path.AddArc(SnapToPixelCenter(X), SnapToPixelCenter(Y), SnapToPixel(w), SnapToPixel(h), StartAngle, SweepAngle,
                SnapLineWidth(Pen.Width()));
    DrawPath(Pen, Path);
}

void THtCanvasDX::FillRectangle(THtBrush& Brush, float X, float Y, float w, float h)
{
    // A transparent solid brush returns before GetD2DBrush, leaving the shared brush's colour
    // untouched.
    if (!FContext || (Brush.Kind == hbSolid && Transparent(Brush.Color())))
        return;
    FContext->FillRectangle(QRectF(X, Y, w, h), GetD2DBrush(Brush));
}

void THtCanvasDX::FillEllipse(THtBrush& Brush, float X, float Y, float w, float h)
{
    if (!FContext)
        return;
    FContext->FillEllipse(QPointF(X + w / 2, Y + h / 2), w / 2, h / 2, GetD2DBrush(Brush));
}

void THtCanvasDX::FillRoundRect(THtBrush& Brush, const TRectF& R, float RadiusX, float RadiusY)
{
    if (!FContext)
        return;
    FContext->FillRoundedRectangle(ToQRectF(R), RadiusX, RadiusY, GetD2DBrush(Brush));
}

// Returns false without drawing when there is no theme painter or context, or the glyph is empty
// or too large; the callers then draw the base-class look.
bool THtCanvasDX::DrawThemedGlyph(TThemeControl Control, const QSize& Size, const QRect& Inner, const QRectF& Dest,
                                  bool Checked, bool Active, bool HOver, bool Disabled)
{
    const std::shared_ptr<IThemePainter> Painter = ThemePainter();
    if (!Painter || !FContext || Size.isEmpty() || Size.width() > MaxGlyphSide || Size.height() > MaxGlyphSide)
        return false;
    QImage Glyph(Size, QImage::Format_ARGB32_Premultiplied);
    Glyph.fill(Qt::transparent);
    {
        // The inner block destroys the painter, which ends painting before the image is turned
        // into a bitmap.
        QPainter P(&Glyph);
        Painter->DrawControl(P, Control, Inner, GlyphState(Active, HOver, Disabled), Checked);
    }
    const std::shared_ptr<TD2DBitmap> Bitmap = TD2DBitmap::FromImage(Glyph, TD2DAlphaMode::Premultiplied);
    FContext->DrawBitmap(*Bitmap, Dest, 1.0f, TD2DInterpolation::Linear);
    return true;
}

void THtCanvasDX::DrawCheck(const TRectF& R, qint32 DPI, bool Checked, bool Active, bool HOver, bool Disabled)
{
    // Two extra units at the right and bottom: a 13 unit box gives a 15 unit glyph.
    const QRect B = RoundedRect(R).adjusted(0, 0, 2, 2);
    // Units are 1/96 inch, so 15 units at 144 DPI give 22.5, rounded to 23 pixels.
    const QSize Size(int(std::lround(double(DPI) * B.width() / 96)), int(std::lround(double(DPI) * B.height() / 96)));
    // The corners are inclusive: a 23 pixel glyph gets an inner box from 1 to 20, leaving one free
    // pixel at the left and top and two at the right and bottom.
    const QRect Inner(QPoint(1, 1), QPoint(Size.width() - 3, Size.height() - 3));
    const QRectF Dest(QPointF(B.left(), B.top()), QPointF(B.right() + 2, B.bottom() + 2));
    if (!DrawThemedGlyph(TThemeControl::CheckBox, Size, Inner, Dest, Checked, Active, HOver, Disabled))
        THtCanvas::DrawCheck(R, DPI, Checked, Active, HOver, Disabled);
}

void THtCanvasDX::DrawRadio(const TRectF& R, qint32 DPI, bool Checked, bool Active, bool HOver, bool Disabled)
{
    // The glyph has one pixel per unit of the rectangle; DPI matters only to the base-class
    // fallback.
    const QRect B = RoundedRect(R);
    if (!DrawThemedGlyph(TThemeControl::RadioButton, B.size(), QRect(QPoint(), B.size()), QRectF(B), Checked, Active,
                         HOver, Disabled))
        THtCanvas::DrawRadio(R, DPI, Checked, Active, HOver, Disabled);
}
