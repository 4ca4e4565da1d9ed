/*
 * Builds composite shapes from the virtual primitives MoveTo, LineTo, AddArc and AddBeziers, so
 * that each back-end draws them through its own overrides. Quadratic curves also need a start
 * point, which is taken from the recorded twin behind FCustomPath, or is the origin without a
 * twin. The static helpers keep no state: two convert between parametric and polar ellipse angles,
 * and ArctoBezier turns a parametric arc into cubic points.
 */
#include "pressbench/canvas/path.h"

#include "pressbench/canvas/custom_path.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double Pi = std::numbers::pi;

// The polar angle on the ellipse whose axis ratio is Ratio, for an angle
// normalised once into 0 .. 2*pi; the sign of cos t keeps atan2 in the right
// half-plane.
float EllipseAngle(float Angle, float Ratio)
{
    double t = Angle;
    if (t < 0)
        t += 2 * Pi;
    else if (t > 2 * Pi)
        t -= 2 * Pi;
    const double s = (t < Pi / 2 || t > 3 * Pi / 2) ? 1 : -1;
    // Both arguments carry the sign of cos t, which leaves their quotient alone but keeps the
    // quadrant: t = 135 degrees with Ratio 2 gives atan2(1, -2), about 153.4 degrees.
    double Result = std::atan2(s * std::tan(t), s * Ratio);
    while (Result < 0)
        Result += 2 * Pi;
    while (Result > 2 * Pi)
        Result -= 2 * Pi;
    return float(Result);
}

}  // namespace

THtPath::THtPath(bool AForClip) : FForClip(AForClip)
{}

THtPath::~THtPath()
{
    // A recorded path points FCustomPath at itself, and deleting that here would enter this
    // destructor again.
    if (FCustomPath != this)
        delete FCustomPath;
}

void THtPath::AddLine(float x1, float y1, float x2, float y2)
{
    MoveTo(x1, y1);
    LineTo(x2, y2);
}

void THtPath::AddRectangle(float X, float Y, float w, float h)
{
    AddLine(X, Y, X + w, Y);
    LineTo(X + w, Y + h);
    LineTo(X, Y + h);
    LineTo(X, Y);
}

void THtPath::AddRoundRect(float X, float Y, float w, float h, float RadiusX, float RadiusY)
{
    // These are full arc box sizes, twice the radii: a 100 x 50 box at the origin with radii 10
    // gets 20 x 20 arc boxes, the first at (80, 0), and a top edge from 10 to 90.
    const float a = std::min(2 * RadiusX, w);
    const float c = std::min(2 * RadiusY, h);
    const float Right = X + w;
    const float Bottom = Y + h;
    AddLine(X + RadiusX, Y, Right - RadiusX, Y);
    AddArc(Right - a, Y, a, c, 270, 90, 1);
    LineTo(Right, Bottom - RadiusY);
    AddArc(Right - a, Bottom - c, a, c, 360, 90, 1);
    LineTo(X + RadiusX, Bottom);
    AddArc(X, Bottom - c, a, c, 90, 90, 1);
    LineTo(X, Bottom - RadiusY);
    AddArc(X, Y, a, c, 180, 90, 1);
}

void THtPath::AddQBeziers(std::span<const TPointF> Points)
{
    TPointF p0 = FCustomPath ? FCustomPath->LastPoint() : TPointF{};
    const std::size_t Pairs = Points.size() / 2;
    TPointFArray Cubic;
    Cubic.reserve(Pairs * 3);
    for (std::size_t i = 0; i < Pairs; ++i) {
        const TPointF& q = Points[2 * i];
        const TPointF& e = Points[2 * i + 1];
        // Each cubic control lies two thirds of the way from an end point to q: start (0, 0), q
        // (3, 3) and e (6, 0) give (2, 2) and (4, 2).
        Cubic.push_back({(2 * q.X + p0.X) / 3, (2 * q.Y + p0.Y) / 3});
        Cubic.push_back({(2 * q.X + e.X) / 3, (2 * q.Y + e.Y) / 3});
        Cubic.push_back(e);
        p0 = e;
    }
    AddBeziers(Cubic);
}

void THtPath::AddEllipse(float X, float Y, float w, float h)
{
    AddArc(X, Y, w, h, 0, 359.9f, 1);
}

QString THtPath::AsString() const
{
    return FCustomPath ? FCustomPath->AsString() : QString();
}

void THtPath::AddRectangle(const TRectF& R)
{
    AddRectangle(R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top);
}

void THtPath::AddRoundRect(const TRectF& R, float RadiusX, float RadiusY)
{
    AddRoundRect(R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top, RadiusX, RadiusY);
}

// Only the ratio of the radii counts, so full widths and heights serve as well.
float THtPath::XEllipse(float Angle, float Rx, float Ry)
{
    return EllipseAngle(Angle, double(Rx) / Ry);
}

float THtPath::XCircle(float Angle, float Rx, float Ry)
{
    return EllipseAngle(Angle, double(Ry) / Rx);
}

TPointF THtPath::GetPositionForAngle(double Angle, const TPointF& Center, float RadiusX, float RadiusY)
{
    const double a = Angle * Pi / 180;
    return {float(Center.X + RadiusX * std::cos(a)), float(Center.Y + RadiusY * std::sin(a))};
}

void THtPath::ArctoBezier(float CX, float CY, float RX, float RY, double StartAngle, double SweepAngle,
                          TPointFArray& Pts)
{
    if (SweepAngle == 0 || !std::isfinite(SweepAngle))
        return;
    // Further turns only retrace the ellipse: beyond two turns keep one turn
    // and the remainder, which ends at the same point, so that the point
    // count stays small.
    if (std::fabs(SweepAngle) > 4 * Pi)
        SweepAngle = std::copysign(2 * Pi + std::fmod(std::fabs(SweepAngle), 2 * Pi), SweepAngle);
    const int n = int(std::ceil(std::fabs(SweepAngle) / (Pi / 2)));
    const double Delta = SweepAngle / n;
    const double s = std::sin(Delta / 2);
    const double c = std::cos(Delta / 2);
    const double k = (1 - c) * 4 / 3;
    // The small term keeps the division finite for tiny segments; it takes
    // the sign of s so that short clockwise and anticlockwise segments agree.
    const double l = s - k * c / (s + std::copysign(0.0001, s));
    // One segment on the unit circle, symmetric about the x axis from -Delta/2 to Delta/2; the
    // loop turns it to each mid-angle Theta and scales it by the radii.
    const double Unit[4][2] = {{c, -s}, {c + k, -l}, {c + k, l}, {c, s}};
    Pts.resize(std::size_t(3 * n + 1));
    for (int i = 0; i < n; ++i) {
        const double Theta = StartAngle + i * Delta + Delta / 2;
        const double Cos = std::cos(Theta);
        const double Sin = std::sin(Theta);
        // Neighbouring segments share an end point, so j = 0 is written for the first one only; a
        // half turn gives n = 2 and 7 points.
        for (int j = i == 0 ? 0 : 1; j < 4; ++j) {
            const double x = Unit[j][0];
            const double y = Unit[j][1];
            Pts[std::size_t(3 * i + j)] = {float(CX + RX * (x * Cos - y * Sin)), float(CY + RY * (x * Sin + y * Cos))};
        }
    }
}
