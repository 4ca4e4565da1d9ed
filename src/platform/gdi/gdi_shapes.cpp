/*
 * Turns shape calls into painter paths in logical coordinates and hands them to the DC's Figure,
 * which gets an interior only for closed shapes. Calls that go on from the current position pass
 * through Lines, which also moves that position; the others leave it alone. Box shapes are built
 * twice by BoxFigure, once for the interior and once for the outline, and arcs first turn their
 * two ray points into a start angle and a signed sweep. PolyDraw adds to an open path itself, and
 * FillRect paints with FillAndStroke directly.
 */
#include "platform/gdi/gdi_shapes.h"

#include "platform/gdi/gdi_dc_object.h"
#include "platform/gdi/gdi_errors.h"

#include <QPolygonF>

#include <cmath>
#include <numbers>

namespace {

// About 16.7 million points; the limit holds for a single list and for the sum over all polygons
// of a PolyPolygon.
constexpr qint64 MaxPoints = qint64(1) << 24;

// True means the list is refused and the last error is set. Callers test it before they read a
// point, so the loops behind it can rely on Count and on a non-null pointer.
bool BadList(const void* Points, int Count, int Least)
{
    if (Count < Least || Count > MaxPoints || !Points) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return true;
    }
    return false;
}

// Shares its name with the public Polygon; the missing DC argument selects this one. Count must
// have passed BadList.
QPolygonF Polygon(const POINT* Points, int Count)
{
    QPolygonF P;
    P.reserve(Count);
    for (int I = 0; I < Count; ++I)
        P << QPointF(Points[I].X, Points[I].Y);
    return P;
}

QRectF Box(qint32 Left, qint32 Top, qint32 Right, qint32 Bottom)
{
    // Normalizing lets callers give the corners in either order: Left 20 and Right 10 make the
    // same box as 10 and 20.
    return QRectF(QPointF(Left, Top), QPointF(Right, Bottom)).normalized();
}

// The outline of a figure runs on its edge pixels: right and bottom one in.
QRectF OutlineBox(const QRectF& Fill)
{
    // A fill from 10 to 20 gets an outline from 10 to 19. The clamp at 0 keeps an empty box from
    // getting a negative size.
    return QRectF(Fill.topLeft(), QSizeF(std::max(0.0, Fill.width() - 1), std::max(0.0, Fill.height() - 1)));
}

// Lines from the current position: drawn, or added to the open path.
bool Lines(TGdiDC& D, const QPainterPath& Outline, const QPointF& End)
{
    // End is in logical units like Position, which moves there whatever Figure answers.
    const bool Ok = D.Figure(nullptr, Outline, false);
    D.S.Position = End;
    return Ok;
}

// A closed figure given by the way it is built on a box.
template <class F>
bool BoxFigure(HDC DC, qint32 Left, qint32 Top, qint32 Right, qint32 Bottom, F&& Build)
{
    TGdiDC* D = gdi::DC(DC);
    if (!D)
        return false;
    const QRectF R = Box(Left, Top, Right, Bottom);
    QPainterPath Fill, Outline;
    Build(Fill, R);
    // The same builder runs on the smaller box, so interior and outline keep the same form.
    Build(Outline, OutlineBox(R));
    return D->Figure(&Fill, Outline, true);
}

// Angle (degrees, counter-clockwise on screen) of the point of the
// ellipse in R that lies on the ray from its centre through P.
double EllipseAngle(const QRectF& R, const QPointF& P)
{
    // Dy is taken upwards, since y grows downwards on the screen while the angle counts
    // counter-clockwise.
    const double Dx = P.x() - R.center().x(), Dy = R.center().y() - P.y();
    if (Dx == 0 && Dy == 0)
        return 0;
    // On an ellipse the arc angle differs from the ray's own angle, so the offsets are weighted
    // with the box's sides. In a 200 × 100 box, a ray at 45° gives atan2(200, 100), about 63.4°,
    // and the ellipse's point there is (44.7, 44.7) from the centre, on the ray.
    return std::atan2(R.width() * Dy, R.height() * Dx) * 180 / std::numbers::pi;
}

// Sweep from Start to End in the DC's arc direction; equal angles sweep
// the whole ellipse.
double Sweep(const TGdiDC& D, double Start, double End)
{
    const bool Counter = D.S.ArcDirection == AD_COUNTERCLOCKWISE;
    // From 350 to 10 counter-clockwise the difference is -340, which becomes a sweep of 20;
    // clockwise it is 340, returned as -340. A difference of 0 becomes a full 360.
    double S = std::fmod(Counter ? End - Start : Start - End, 360.0);
    if (S <= 0)
        S += 360;
    return Counter ? S : -S;
}

enum class TArcKind
{
    Arc,
    ArcTo
};

void ArcPath(QPainterPath& P, const TGdiDC& D, const QRectF& R, const QPointF& From, const QPointF& To, TArcKind Kind)
{
    const double Start = EllipseAngle(R, From);
    const double Length = Sweep(D, Start, EllipseAngle(R, To));
    // With the current position as the path's start, arcTo adds the joining line by itself;
    // arcMoveTo puts the start on the ellipse, so no line appears.
    if (Kind == TArcKind::ArcTo)
        P.moveTo(D.S.Position);
    else
        P.arcMoveTo(R, Start);
    P.arcTo(R, Start, Length);
}

bool ArcFigure(HDC DC, qint32 Left, qint32 Top, qint32 Right, qint32 Bottom, qint32 XStart, qint32 YStart, qint32 XEnd,
               qint32 YEnd, TArcKind Kind)
{
    TGdiDC* D = gdi::DC(DC);
    if (!D)
        return false;
    const QRectF R = Box(Left, Top, Right, Bottom);
    QPainterPath Outline;
    ArcPath(Outline, *D, OutlineBox(R), QPointF(XStart, YStart), QPointF(XEnd, YEnd), Kind);
    // The new position is where the arc really ends on the ellipse, not the point (XEnd, YEnd),
    // which only gives a direction.
    return Kind == TArcKind::ArcTo ? Lines(*D, Outline, Outline.currentPosition()) : D->Figure(nullptr, Outline, false);
}

}  // namespace

bool LineTo(HDC DC, qint32 X, qint32 Y)
{
    TGdiDC* D = gdi::DC(DC);
    if (!D)
        return false;
    QPainterPath Line(D->S.Position);
    Line.lineTo(X, Y);
    return Lines(*D, Line, QPointF(X, Y));
}

bool Polyline(HDC DC, const POINT* Points, int Count)
{
    TGdiDC* D = gdi::DC(DC);
    if (!D || BadList(Points, Count, 2))
        return false;
    QPainterPath Line;
    Line.addPolygon(Polygon(Points, Count));
    return D->Figure(nullptr, Line, false);
}

bool PolylineTo(HDC DC, const POINT* Points, int Count)
{
    TGdiDC* D = gdi::DC(DC);
    if (!D || BadList(Points, Count, 1))
        return false;
    QPainterPath Line(D->S.Position);
    for (const QPointF& P : Polygon(Points, Count))
        Line.lineTo(P);
    return Lines(*D, Line, Line.currentPosition());
}

bool PolyBezier(HDC DC, const POINT* Points, int Count)
{
    TGdiDC* D = gdi::DC(DC);
    if (!D || BadList(Points, Count, 4) || Count % 3 != 1)
        return false;
    const QPolygonF P = Polygon(Points, Count);
    QPainterPath Curve(P[0]);
    for (int I = 1; I + 2 < Count; I += 3)
        Curve.cubicTo(P[I], P[I + 1], P[I + 2]);
    return D->Figure(nullptr, Curve, false);
}

bool PolyBezierTo(HDC DC, const POINT* Points, int Count)
{
    TGdiDC* D = gdi::DC(DC);
    if (!D || BadList(Points, Count, 3) || Count % 3 != 0)
        return false;
    const QPolygonF P = Polygon(Points, Count);
    QPainterPath Curve(D->S.Position);
    for (int I = 0; I + 2 < Count; I += 3)
        Curve.cubicTo(P[I], P[I + 1], P[I + 2]);
    return Lines(*D, Curve, Curve.currentPosition());
}

bool PolyDraw(HDC DC, const POINT* Points, const quint8* Types, int Count)
{
    TGdiDC* D = gdi::DC(DC);
    if (!D || BadList(Points, Count, 1) || !Types)
        return false;
    const QPolygonF P = Polygon(Points, Count);
    TGdiPathData Figures;
    if (!GdiPathFromTypes(P.constData(), Types, Count, D->S.Position, Figures)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    // Worked out before Figures is transformed below, because the current position is kept in
    // logical units.
    const QPointF End = (Types[Count - 1] & PT_CLOSEFIGURE) ? Figures.FigureStart() : P.back();
    if (D->PathOpen) {
        // An open path holds device coordinates, so the new points must be converted before they
        // are compared or appended.
        Figures.Transform(D->Transform());
        // The first figure goes on from the path's open figure.
        if (!Figures.Empty() && Figures.Types.front() == PT_MOVETO && !D->Path.Empty()
            && !(D->Path.Types.back() & PT_CLOSEFIGURE) && D->Path.Points.back() == Figures.Points.front()) {
            // Dropping the repeated start point and its PT_MOVETO joins the new segments to the
            // open figure; otherwise a new figure would begin at the same spot.
            Figures.Points.erase(Figures.Points.begin());
            Figures.Types.erase(Figures.Types.begin());
        }
        D->Path.Append(Figures);
        D->S.Position = End;
        return true;
    }
    return Lines(*D, Figures.ToPainterPath(Qt::OddEvenFill), End);
}

bool Polygon(HDC DC, const POINT* Points, int Count)
{
    return PolyPolygon(DC, Points, &Count, 1);
}

bool PolyPolygon(HDC DC, const POINT* Points, const int* Counts, int Polygons)
{
    TGdiDC* D = gdi::DC(DC);
    if (!D || BadList(Counts, Polygons, 1))
        return false;
    QPainterPath Shape;
    qint64 At = 0;
    for (int I = 0; I < Polygons; ++I) {
        // A bad count anywhere returns before Figure is reached, so no part of the shape is drawn.
        if (BadList(Points, Counts[I], 2) || At + Counts[I] > MaxPoints)
            return false;
        // The polygons lie one after another in Points: with counts 3 and 4, the second starts at
        // Points[3]. All go into one shape, so the fill rule applies across them.
        Shape.addPolygon(Polygon(Points + At, Counts[I]));
        Shape.closeSubpath();
        At += Counts[I];
    }
    return D->Figure(&Shape, Shape, true);
}

bool Rectangle(HDC DC, qint32 Left, qint32 Top, qint32 Right, qint32 Bottom)
{
    return BoxFigure(DC, Left, Top, Right, Bottom, [](QPainterPath& P, const QRectF& R) { P.addRect(R); });
}

bool RoundRect(HDC DC, qint32 Left, qint32 Top, qint32 Right, qint32 Bottom, qint32 Width, qint32 Height)
{
    return BoxFigure(DC, Left, Top, Right, Bottom, [&](QPainterPath& P, const QRectF& R) {
        // Width and Height are full corner diameters: 20 gives a radius of 10, cut to 6 in a box
        // 12 wide so that opposite corners never overlap.
        P.addRoundedRect(R, std::min(std::abs(Width) / 2.0, R.width() / 2),
                         std::min(std::abs(Height) / 2.0, R.height() / 2));
    });
}

bool Ellipse(HDC DC, qint32 Left, qint32 Top, qint32 Right, qint32 Bottom)
{
    return BoxFigure(DC, Left, Top, Right, Bottom, [](QPainterPath& P, const QRectF& R) { P.addEllipse(R); });
}

bool Arc(HDC DC, qint32 Left, qint32 Top, qint32 Right, qint32 Bottom, qint32 XStart, qint32 YStart, qint32 XEnd,
         qint32 YEnd)
{
    return ArcFigure(DC, Left, Top, Right, Bottom, XStart, YStart, XEnd, YEnd, TArcKind::Arc);
}

bool ArcTo(HDC DC, qint32 Left, qint32 Top, qint32 Right, qint32 Bottom, qint32 XStart, qint32 YStart, qint32 XEnd,
           qint32 YEnd)
{
    return ArcFigure(DC, Left, Top, Right, Bottom, XStart, YStart, XEnd, YEnd, TArcKind::ArcTo);
}

bool AngleArc(HDC DC, qint32 X, qint32 Y, quint32 Radius, float StartAngle, float SweepAngle)
{
    TGdiDC* D = gdi::DC(DC);
    // A negative radius arrives as an unsigned value above INT32_MAX, which this test refuses.
    // Infinite or NaN angles could not be clamped to a meaningful arc.
    if (!D || Radius > quint32(INT32_MAX) || !std::isfinite(StartAngle) || !std::isfinite(SweepAngle)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    // Computed in double, since X - Radius or the diameter can leave the 32-bit range.
    const QRectF Circle(X - double(Radius), Y - double(Radius), 2.0 * Radius, 2.0 * Radius);
    QPainterPath Outline(D->S.Position);
    // More than a full turn draws the circle once more, not endlessly.
    Outline.arcTo(Circle, StartAngle, std::clamp(SweepAngle, -720.0f, 720.0f));
    return Lines(*D, Outline, Outline.currentPosition());
}

bool FillRect(HDC DC, const RECT& R, HBRUSH Brush)
{
    TGdiDC* D = gdi::DC(DC);
    if (!D)
        return false;
    QPainterPath Fill;
    Fill.addRect(Box(R.Left, R.Top, R.Right, R.Bottom));
    // The brush comes from the call and no pen is used, so the selected brush and pen play no
    // part.
    return D->FillAndStroke(&Fill, nullptr, D->BrushOf(Brush.Id), QPen(Qt::NoPen));
}
