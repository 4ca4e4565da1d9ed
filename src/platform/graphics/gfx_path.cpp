/*
 * Builds a QPainterPath while FOpen records whether the next segment joins the current figure.
 * AddLine, AddArc and AddBeziers start through ContinueAt, which either draws a joining line or
 * moves to a new start.
 */
#include "platform/graphics/gfx_path.h"

#include <cmath>
#include <numbers>

namespace {
// The painter's arcs take parametric angles, counter-clockwise; a polar
// angle on the y-down device becomes the parametric angle of that point.
double ParametricDegrees(double PolarDeg, double Rx, double Ry)
{
    // On an ellipse with Rx 2 and Ry 1 the polar angle 45 becomes atan2(2, 1), about 63.4 degrees.
    const double a = PolarDeg * std::numbers::pi / 180.0;
    const double t = std::atan2(Rx * std::sin(a), Ry * std::cos(a)) * 180.0 / std::numbers::pi;
    // Keep the whole turns of the polar angle so that sweeps stay monotonic.
    return t + 360.0 * std::round((PolarDeg - t) / 360.0);
}
}  // namespace

void TGfxPath::Reset()
{
    // A new QPainterPath has the default fill rule, so the chosen one is carried over.
    const Qt::FillRule Rule = FPath.fillRule();
    FPath = QPainterPath();
    FPath.setFillRule(Rule);
    FOpen = false;
}

void TGfxPath::CloseFigure()
{
    if (FOpen)
        FPath.closeSubpath();
    FOpen = false;
}

void TGfxPath::ContinueAt(const QPointF& P)
{
    if (FOpen)
        FPath.lineTo(P);
    else
        FPath.moveTo(P);
    FOpen = true;
}

void TGfxPath::AddLine(const QPointF& A, const QPointF& B)
{
    ContinueAt(A);
    FPath.lineTo(B);
}

void TGfxPath::AddArc(const QRectF& R, float StartAngle, float SweepAngle)
{
    const double Rx = R.width() / 2, Ry = R.height() / 2;
    const double Start = ParametricDegrees(StartAngle, Rx, Ry);
    const double End = ParametricDegrees(double(StartAngle) + SweepAngle, Rx, Ry);
    const double a = Start * std::numbers::pi / 180.0;
    // The start point is computed from the parametric angle, so it matches where arcTo begins.
    ContinueAt(QPointF(R.center().x() + Rx * std::cos(a), R.center().y() + Ry * std::sin(a)));
    // Clockwise on the y-down device is negative for the painter.
    FPath.arcTo(R, -Start, -(End - Start));
}

void TGfxPath::AddRectangle(const QRectF& R)
{
    FPath.addRect(R);
    FOpen = false;
}

void TGfxPath::AddBeziers(std::span<const QPointF> Points)
{
    if (Points.empty())
        return;
    ContinueAt(Points[0]);
    // Seven points give two curves; an incomplete triple at the end is ignored.
    for (size_t i = 1; i + 2 < Points.size(); i += 3)
        FPath.cubicTo(Points[i], Points[i + 1], Points[i + 2]);
}

void TGfxPath::AddPath(const TGfxPath& APath, bool Connect)
{
    if (APath.FPath.isEmpty())
        return;
    if (Connect && FOpen)
        FPath.connectPath(APath.FPath);
    else
        FPath.addPath(APath.FPath);
    // Later segments continue APath's last figure if that was still open.
    FOpen = APath.FOpen;
}

std::optional<QPointF> TGfxPath::LastPoint() const
{
    if (FPath.isEmpty())
        return std::nullopt;
    return FPath.currentPosition();
}

QRectF TGfxPath::Bounds(const QTransform* M) const
{
    return M ? M->map(FPath).boundingRect() : FPath.boundingRect();
}

void TGfxPath::Transform(const QTransform& M)
{
    FPath = M.map(FPath);
}
