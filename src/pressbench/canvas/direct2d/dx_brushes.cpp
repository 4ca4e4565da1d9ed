/*
 * Turns the engine's brush settings into Direct2D gradient brushes. The linear maker lets
 * LinearGradientPoints place both ends of the line on the gradient rectangle, the radial one takes
 * its geometry from the brush's own fields, and both get their colour stops from StopsOf. The
 * linear path changes the brush it is given, normalising Angle and filling in missing colours; the
 * radial path leaves it as it was.
 */
#include "pressbench/canvas/direct2d/dx_brushes.h"

#include "pressbench/canvas/canvas_errors.h"
#include "pressbench/canvas/gdiplus/gp_convert.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace {

double Rad(double Deg)
{
    return Deg * std::numbers::pi / 180.0;
}

// Colours and positions pair by index. A colour without a position lands at 1, so three colours
// with positions 0 and 0.5 give stops at 0, 0.5 and 1; surplus positions are ignored.
std::vector<TD2DGradientStop> StopsOf(const THtBrush& Brush)
{
    std::vector<TD2DGradientStop> Stops;
    for (std::size_t i = 0; i < Brush.GradientColors.size(); ++i)
        Stops.push_back(
            {i < Brush.GradientPositions.size() ? Brush.GradientPositions[i] : 1.0f, Brush.GradientColors[i]});
    return Stops;
}

}  // namespace

THtClassRef<THtBrush> THtBrushDX::StaticClass()
{
    return HtClassOf<THtBrush, THtBrushDX>();
}

void LinearGradientPoints(THtBrush& Brush, QPointF& Start, QPointF& End)
{
    const TRectF& G = Brush.GradientRect;
    const double L = G.Left, T = G.Top, R = G.Right, B = G.Bottom;
    // Width over height decides which edge the line ends on. For 200 by 100 it is 2; at 45 degrees
    // the tangent 1 is smaller, so End lies on the top edge, about 70.7 right of L. A nearly flat
    // rectangle takes 100 instead of dividing by almost zero.
    const double Ratio = std::fabs(B - T) < 1e-4 ? 100.0 : (R - L) / (B - T);
    double a = Brush.Angle;
    // Bounded: the angle of a hostile style may be huge.
    if (!std::isfinite(a))
        a = 0;
    if (a < 0) {
        // -450 becomes -90 and then 270. Adding 0.0 turns the negative zero that fmod gives for
        // -360 into plain zero.
        a = std::fmod(a, 360.0) + 0.0;
        if (a < 0)
            a += 360;
    } else if (a > 360) {
        a = std::fmod(a, 360.0);
        if (a == 0)
            a = 360;
    }
    Brush.Angle = float(a);
    if (a <= 90) {
        Start = QPointF(L, B);
        End = (a > 89 || std::tan(Rad(a)) >= Ratio) ? QPointF(R, B - std::cos(Rad(a)) * (R - L))
                                                    : QPointF(L + std::sin(Rad(a)) * (B - T), T);
    } else if (a <= 180) {
        Start = QPointF(L, T);
        End = (a > 179 || std::tan(Rad(180 - a)) <= Ratio) ? QPointF(L + std::sin(Rad(180 - a)) * (B - T), B)
                                                           : QPointF(R, T + std::cos(Rad(180 - a)) * (R - L));
    } else if (a <= 270) {
        Start = QPointF(R, T);
        End = (a > 269 || std::tan(Rad(a - 180)) >= Ratio) ? QPointF(L, T + std::cos(Rad(a - 180)) * (R - L))
                                                           : QPointF(R - std::sin(Rad(a - 180)) * (B - T), B);
    } else {
        Start = QPointF(R, B);
        End = (a > 359 || std::tan(Rad(a - 270)) >= Ratio) ? QPointF(R - std::cos(Rad(a - 270)) * (B - T), T)
                                                           : QPointF(L, B - std::sin(Rad(a - 270)) * (R - L));
    }
}

TD2DBrush MakeLinearGradientBrush(THtBrush& Brush)
{
    QPointF Start, End;
    LinearGradientPoints(Brush, Start, End);
    if (Brush.GradientColors.empty()) {
        Brush.GradientColors = {0};
        Brush.GradientPositions = {0};
    }
    const std::vector<TD2DGradientStop> Stops = StopsOf(Brush);
    TD2DBrush Result = TD2DBrush::LinearGradient(Start, End, Stops, TD2DExtendMode::Clamp);
    Result.SetTransform(ToQTransform(Brush.Matrix()));
    return Result;
}

TD2DBrush MakeRadialGradientBrush(const THtBrush& Brush)
{
    if (Brush.GradientColors.empty())
        throw EHtCanvasError(QStringLiteral("The gradient has no colours"));
    const std::vector<TD2DGradientStop> Stops = StopsOf(Brush);
    // The second point is an offset from the centre, not a position: CX 50 with FX 60 passes 10.
    TD2DBrush Result =
        TD2DBrush::RadialGradient(QPointF(Brush.CX, Brush.CY), QPointF(Brush.FX - Brush.CX, Brush.FY - Brush.CY),
                                  Brush.Radius, Brush.Radius, Stops, TD2DExtendMode::Mirror);
    if (Brush.Matrix().Flags != mfIdentity)
        Result.SetTransform(ToQTransform(Brush.Matrix()));
    return Result;
}
