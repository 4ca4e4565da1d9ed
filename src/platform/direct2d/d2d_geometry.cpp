/*
 * Builds a painter path, either at once through the shape factories or figure by figure, and
 * answers bounds and hit tests on it. FFigureOpen and FClosed gate the sink calls: segments count
 * only between BeginFigure and EndFigure, and nothing is added after Close. Factory shapes start
 * out closed. Transform is not gated and also changes a closed geometry.
 */
#include "platform/direct2d/d2d_geometry.h"

#include <QPainterPathStroker>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double DegToRad = std::numbers::pi / 180.0;

// Signed angle from U to V, in radians.
double AngleBetween(double ux, double uy, double vx, double vy)
{
    return std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
}

// An ellipse centred at C with radii (rx, ry) rotated by the angle whose
// cosine and sine are (c, s).
struct TEllipse
{
    QPointF C;
    double rx, ry, c, s;

    QPointF At(double t) const
    {
        const double x = rx * std::cos(t), y = ry * std::sin(t);
        return C + QPointF(c * x - s * y, s * x + c * y);
    }
    // The derivative of At by t. Its length matters as well as its direction, since AddArc scales
    // it to place the control points.
    QPointF Tangent(double t) const
    {
        const double x = -rx * std::sin(t), y = ry * std::cos(t);
        return QPointF(c * x - s * y, s * x + c * y);
    }
};

}  // namespace

TD2DGeometry::TD2DGeometry()
{
    FPath.setFillRule(Qt::OddEvenFill);
}

TD2DGeometry TD2DGeometry::Rectangle(const QRectF& R)
{
    TD2DGeometry G;
    G.FPath.addRect(R);
    G.FClosed = true;
    return G;
}

TD2DGeometry TD2DGeometry::RoundedRectangle(const QRectF& R, float RadiusX, float RadiusY)
{
    TD2DGeometry G;
    // A negative width or height would give std::clamp an upper bound below its lower one, which
    // is undefined.
    const QRectF N = R.normalized();
    G.FPath.addRoundedRect(N, std::clamp(double(RadiusX), 0.0, N.width() / 2),
                           std::clamp(double(RadiusY), 0.0, N.height() / 2));
    G.FClosed = true;
    return G;
}

TD2DGeometry TD2DGeometry::Ellipse(const QPointF& Centre, float RadiusX, float RadiusY)
{
    TD2DGeometry G;
    G.FPath.addEllipse(Centre, RadiusX, RadiusY);
    G.FClosed = true;
    return G;
}

void TD2DGeometry::SetFillMode(bool Winding)
{
    if (!FClosed)
        FPath.setFillRule(Winding ? Qt::WindingFill : Qt::OddEvenFill);
}

void TD2DGeometry::BeginFigure(const QPointF& P)
{
    if (FClosed)
        return;
    // A figure that is still open is left unclosed; moveTo just starts the next subpath.
    FPath.moveTo(P);
    FFigureOpen = true;
}

void TD2DGeometry::AddLine(const QPointF& P)
{
    if (FFigureOpen && !FClosed)
        FPath.lineTo(P);
}

void TD2DGeometry::AddBezier(const QPointF& C1, const QPointF& C2, const QPointF& End)
{
    if (FFigureOpen && !FClosed)
        FPath.cubicTo(C1, C2, End);
}

void TD2DGeometry::AddQuadraticBezier(const QPointF& C, const QPointF& End)
{
    if (FFigureOpen && !FClosed)
        FPath.quadTo(C, End);
}

void TD2DGeometry::AddArc(const QPointF& End, const QSizeF& Size, float RotationDeg, bool Clockwise, bool LargeArc)
{
    if (!FFigureOpen || FClosed)
        return;
    const QPointF Start = FPath.currentPosition();
    double rx = std::abs(Size.width()), ry = std::abs(Size.height());
    if (Start == End)
        return;
    // The negated comparisons also catch NaN, so unusable radii end in a line and not in NaN
    // coordinates.
    if (!(rx > 0) || !(ry > 0) || !std::isfinite(rx) || !std::isfinite(ry)) {
        FPath.lineTo(End);
        return;
    }
    // End-point to centre parametrisation; positive angles run clockwise on
    // the y-down device.
    const double c = std::cos(RotationDeg * DegToRad), s = std::sin(RotationDeg * DegToRad);
    // Half the chord, which the next line rotates into the ellipse's own axes.
    const double hx = (Start.x() - End.x()) / 2, hy = (Start.y() - End.y()) / 2;
    const double x1 = c * hx + s * hy, y1 = -s * hx + c * hy;
    const double Lambda = x1 * x1 / (rx * rx) + y1 * y1 / (ry * ry);
    // Above 1 the ellipse is too small to span the chord; scaling by the root makes the chord a
    // diameter. From (0, 0) to (20, 0) with radii 5, Lambda is 4 and both radii become 10.
    if (Lambda > 1) {
        rx *= std::sqrt(Lambda);
        ry *= std::sqrt(Lambda);
    }
    const double Num = rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1;
    const double Den = rx * rx * y1 * y1 + ry * ry * x1 * x1;
    // Two centres fit both end points, and the flags choose the sign. Rounding can push Num just
    // below zero after the radii were scaled up, hence the max before the root.
    const double Coef = (LargeArc != Clockwise ? 1 : -1) * std::sqrt(std::max(0.0, Num / Den));
    const double cx1 = Coef * rx * y1 / ry, cy1 = -Coef * ry * x1 / rx;
    const TEllipse E{QPointF(c * cx1 - s * cy1, s * cx1 + c * cy1) + (Start + End) / 2, rx, ry, c, s};
    const double T0 = AngleBetween(1, 0, (x1 - cx1) / rx, (y1 - cy1) / ry);
    double Sweep = AngleBetween((x1 - cx1) / rx, (y1 - cy1) / ry, (-x1 - cx1) / rx, (-y1 - cy1) / ry);
    // atan2 yields at most half a turn either way, so a sweep against the wanted direction is
    // replaced by its complement: -90 degrees becomes 270 when clockwise.
    if (Clockwise && Sweep < 0)
        Sweep += 2 * std::numbers::pi;
    else if (!Clockwise && Sweep > 0)
        Sweep -= 2 * std::numbers::pi;
    // Cubic pieces of at most a quarter turn each.
    const int Pieces = std::max(1, int(std::ceil(std::abs(Sweep) / (std::numbers::pi / 2) - 1e-9)));
    // K is the handle length for a cubic that follows an arc of Delta, about 0.552 for a quarter
    // turn. It takes Delta's sign, which turns the handles round for anticlockwise arcs. The 1e-9
    // in the count keeps rounding from adding a piece to an exact half turn.
    const double Delta = Sweep / Pieces, K = 4.0 / 3.0 * std::tan(Delta / 4);
    for (int i = 0; i < Pieces; ++i) {
        const double a = T0 + i * Delta, b = a + Delta;
        // The last piece ends on End itself, so rounding cannot shift the current point for the
        // next segment.
        const QPointF To = i == Pieces - 1 ? End : E.At(b);
        FPath.cubicTo(E.At(a) + K * E.Tangent(a), E.At(b) - K * E.Tangent(b), To);
    }
}

void TD2DGeometry::EndFigure(bool Closed)
{
    if (!FFigureOpen || FClosed)
        return;
    if (Closed)
        FPath.closeSubpath();
    FFigureOpen = false;
}

void TD2DGeometry::Close()
{
    // Must come before FClosed is set, because EndFigure does nothing on a closed geometry.
    EndFigure(false);
    FClosed = true;
}

QRectF TD2DGeometry::Bounds(const QTransform* M) const
{
    if (FPath.isEmpty())
        return QRectF();
    // Maps the path before measuring it; mapping the finished rectangle would give looser bounds
    // under rotation.
    return M ? M->map(FPath).boundingRect() : FPath.boundingRect();
}

bool TD2DGeometry::FillContainsPoint(const QPointF& P, const QTransform& M, float Tolerance) const
{
    Q_UNUSED(Tolerance);  // the painter path tests the exact curves
    bool Invertible = false;
    const QTransform Inverse = M.inverted(&Invertible);
    // The point is taken back to the geometry's space; when M has no inverse, no point counts as
    // inside.
    return Invertible && FPath.contains(Inverse.map(P));
}

bool TD2DGeometry::StrokeContainsPoint(const QPointF& P, float Width, const TD2DStrokeStyle* Style, const QTransform& M,
                                       float Tolerance) const
{
    Q_UNUSED(Tolerance);
    if (!(Width > 0) || FPath.isEmpty())
        return false;
    const QPen Pen = (Style ? *Style : TD2DStrokeStyle()).ToQPen(QBrush(Qt::black), Width);
    QPainterPathStroker Stroker(Pen);
    // The stroke is widened in the geometry's space, then mapped.
    return M.map(Stroker.createStroke(FPath)).contains(P);
}

void TD2DGeometry::Transform(const QTransform& M)
{
    // Saved and set again so that the fill mode does not depend on what the mapping does with it.
    const Qt::FillRule Rule = FPath.fillRule();
    FPath = M.map(FPath);
    FPath.setFillRule(Rule);
}
