// Shapes of the base canvas, each built as a path of the canvas's path
// class and handed to DrawPath or FillPath, and the built-in look of form
// controls.

#include "pressbench/canvas/canvas.h"
#include "pressbench/canvas/path.h"

#include <algorithm>

namespace {
// A wavy line longer than this many half-periods is cut there: the loop
// stays bounded for huge or far-away coordinates.
constexpr int MaxWavyHalfPeriods = 100000;

constexpr quint32 ControlBlack = 0xFF000000;
}  // namespace

void THtCanvas::DrawLine(THtPen& Pen, float x1, float y1, float x2, float y2)
{
    // NewPath makes a path of the canvas's own class, and DrawPath strokes it, so the shape
    // methods here need no drawing code of a particular back-end.
    const auto Path = NewPath();
    Path->AddLine(x1, y1, x2, y2);
    DrawPath(Pen, *Path);
}

void THtCanvas::DrawArc(THtPen& Pen, float X, float Y, float w, float h, float StartAngle, float SweepAngle)
{
    // The figure is left open, so the pen draws the curve alone, without a line joining its ends.
    const auto Path = NewPath();
    Path->AddArc(X, Y, w, h, StartAngle, SweepAngle, 1.0f);
    DrawPath(Pen, *Path);
}

std::unique_ptr<THtPath> THtCanvas::EllipsePath(float X, float Y, float w, float h) const
{
    auto Path = NewPath();
    Path->AddArc(X, Y, w, h, 0, 360, 1.0f);
    // Closing joins the end of the full sweep to its start, so that the outline has no open ends
    // when DrawEllipse strokes it.
    Path->CloseFigure();
    return Path;
}

void THtCanvas::FillEllipse(THtBrush& Brush, float X, float Y, float w, float h)
{
    FillPath(Brush, *EllipsePath(X, Y, w, h));
}

void THtCanvas::DrawEllipse(THtPen& Pen, float X, float Y, float w, float h)
{
    DrawPath(Pen, *EllipsePath(X, Y, w, h));
}

void THtCanvas::FillRectangle(THtBrush& Brush, float X, float Y, float w, float h)
{
    const auto Path = NewPath();
    Path->AddRectangle(X, Y, w, h);
    FillPath(Brush, *Path);
}

void THtCanvas::DrawRectangle(THtPen& Pen, float X, float Y, float w, float h)
{
    const auto Path = NewPath();
    Path->AddRectangle(X, Y, w, h);
    DrawPath(Pen, *Path);
}

void THtCanvas::RoundRect(THtPen& Pen, const TRectF& R, float RadiusX, float RadiusY)
{
    // The smoothing mode is not put back: whatever is drawn after this call is smoothed too,
    // unless the caller saves and restores it.
    SetSmoothingMode(true);
    const auto Path = NewPath();
    Path->AddRoundRect(R, RadiusX, RadiusY);
    DrawPath(Pen, *Path);
}

void THtCanvas::FillRoundRect(THtBrush& Brush, const TRectF& R, float RadiusX, float RadiusY)
{
    // Both radii must be practically zero to take the rectangle route; with just one of them zero
    // the round-rectangle path is still built.
    if (HtSameSingle(RadiusX, 0) && HtSameSingle(RadiusY, 0)) {
        FillRectangle(Brush, R);
        return;
    }
    const auto Path = NewPath();
    Path->AddRoundRect(R, RadiusX, RadiusY);
    FillPath(Brush, *Path);
}

// Shared by the check box and the radio button. Disabled wins over HOver when both are set, and
// the caller owns the new pen.
std::unique_ptr<THtPen> THtCanvas::ControlPen(bool HOver, bool Disabled) const
{
    auto Pen = ClassType()->PenClass()->Create();
    Pen->Create(ControlBlack, 1);
    if (Disabled)
        Pen->SetColor(0xFFAAAAAA);
    else if (HOver)
        Pen->SetColor(0xFF000050);
    return Pen;
}

void THtCanvas::DrawCheck(const TRectF& R, qint32 /*DPI*/, bool Checked, bool /*Active*/, bool HOver, bool Disabled)
{
    const auto Pen = ControlPen(HOver, Disabled);
    // The inset of 1 on each side keeps the one-wide outline within R.
    DrawRectangle(*Pen, R.Left + 1, R.Top + 1, R.Right - R.Left - 2, R.Bottom - R.Top - 2);
    if (!Checked)
        return;
    // The pen is widened after the box is drawn, so that only the tick is thick. Its points are
    // fixed distances from the edges of R and do not scale: in a box from 0,0 to 13,13 they are
    // 4,5 then 6,8 then 11,3.
    Pen->SetWidth(2);
    const auto Path = NewPath();
    Path->MoveTo(R.Left + 4, R.Bottom - 8);
    Path->LineTo(R.Left + 6, R.Bottom - 5);
    Path->LineTo(R.Left + 11, R.Top + 3);
    Path->EndPath();
    DrawPath(*Pen, *Path);
}

void THtCanvas::DrawRadio(const TRectF& R, qint32 /*DPI*/, bool Checked, bool /*Active*/, bool HOver, bool Disabled)
{
    const auto Pen = ControlPen(HOver, Disabled);
    const auto Brush = ClassType()->BrushClass()->Create();
    Brush->Create(ControlBlack);
    DrawEllipse(*Pen, R.Left + 1, R.Top + 1, R.Right - R.Left - 3, R.Bottom - R.Top - 3);
    if (!Checked)
        return;
    Pen->SetWidth(3);
    // The offsets keep the dot centred in the ring. For R from 0,0 to 13,13 the ring spans 1 to 11
    // and the dot 4 to 8, both centred on 6.
    FillEllipse(*Brush, R.Left + 4, R.Top + 4, R.Right - R.Left - 9, R.Bottom - R.Top - 9);
}

void THtCanvas::DrawButton(const TRectF& R, qint32 /*DPI*/, bool /*Checked*/, bool Active, bool HOver,
                           bool /*Disabled*/)
{
    const auto Pen = ClassType()->PenClass()->Create();
    Pen->Create(Active ? 0xFF505090 : 0xFF909090, 1);
    quint32 Top = 0xFFEEEEEE;
    quint32 Bottom = 0xFFDDDDDD;
    // Active is tested first, so a button that is both active and hovered gets the active colours.
    if (Active) {
        Top = 0xFFE3F9FF;
        Bottom = 0xFFA5D0E5;
    } else if (HOver) {
        Top = 0xFFE3F9FF;
        Bottom = 0xFFBADFF0;
    }
    const auto Brush = ClassType()->BrushClass()->Create();
    Brush->CreateGradient(R, 0, 0, 1, R);
    // Two stops share position 0.5, which gives a hard edge in the middle: one half is plain Top,
    // the other plain Bottom, with no blend between them.
    Brush->SetGradientColors({0, 0.5f, 0.5f, 1}, {Top, Top, Bottom, Bottom});
    // The fill goes first, as it would otherwise cover the inner part of the outline.
    FillRoundRect(*Brush, R, 5, 5);
    RoundRect(*Pen, R, 5, 5);
}

// Draws a zigzag around y1 with a corner every 3 units, alternately 1 above and 1 below; y2 is
// ignored, so the line is level. From x1 0 to x2 8 the corners are at x 3, 6 and 8, the last cut
// short by the min. When x2 is not beyond x1 the path holds just its starting point.
void THtCanvas::DrawWavyLine(float x1, float y1, float x2, float /*y2*/, THtPen& Pen)
{
    const auto Path = NewPath();
    Path->MoveTo(x1, y1 + 1);
    // Positions are computed from x1, not accumulated, so that a step below
    // the float resolution cannot stall the loop.
    float x = x1;
    for (int k = 1; x2 > x && k < 2 * MaxWavyHalfPeriods; k += 2) {
        x = x1 + 3.0f * float(k);
        Path->LineTo(std::min(x2, x), y1 - 1);
        x = x1 + 3.0f * float(k + 1);
        if (x2 > x)
            Path->LineTo(std::min(x2, x), y1 + 1);
    }
    DrawPath(Pen, *Path);
}
