/*
 * Gradient, colour and matrix changes go to the base class first, and the device brush is then
 * derived from the angle, colours and positions the base holds. Radial fills are the exception:
 * their device brush depends on the filled shape, so BuildRadial makes it anew from the stored
 * colours.
 */
#include "pressbench/canvas/gdiplus/brush_gp.h"

#include <algorithm>
#include <cmath>
#include <numbers>

THtClassRef<THtBrush> THtBrushGP::StaticClass()
{
    return HtClassOf<THtBrush, THtBrushGP>();
}

THtBrush& THtBrushGP::Create(quint32 AColor)
{
    Brush = TGfxBrush::Solid(AColor);
    return THtBrush::Create(AColor);
}

THtBrush& THtBrushGP::CreateGradient(const TRectF& R, quint32 StartColor, quint32 EndColor, float AAngle,
                                     const TRectF& AFillRect)
{
    THtBrush::CreateGradient(R, StartColor, EndColor, AAngle, AFillRect);
    // A side shorter than 1 is widened to 1, so an empty fill rectangle still gives the gradient a
    // box with an extent.
    const QRectF Box(AFillRect.Left, AFillRect.Top, std::max(AFillRect.Right - AFillRect.Left, 1.0f),
                     std::max(AFillRect.Bottom - AFillRect.Top, 1.0f));
    Brush = TGfxBrush::LinearGradient(Box, StartColor, EndColor, Angle - 90);
    return *this;
}

void THtBrushGP::SetColor(quint32 AColor)
{
    THtBrush::SetColor(AColor);
    if (Kind == hbSolid)
        Brush.SetColor(AColor);
}

void THtBrushGP::SetGradientColors(const std::vector<float>& Positions, const std::vector<quint32>& Colors)
{
    THtBrush::SetGradientColors(Positions, Colors);
    if (Kind == hbGradient)
        Brush.SetPresetBlend(GradientColors, GradientPositions);
}

void THtBrushGP::SetMatrix(const THtMatrixData& AMatrix)
{
    THtBrush::SetMatrix(AMatrix);
    const double s = std::hypot(FMatrix.M11(), FMatrix.M12());
    // Row (0, 1) gives Theta 90 and Angle 0; row (0, -1) gives -90, wrapped to 270, and Angle
    // -180. A zero row counts as no rotation, which avoids 0 / 0.
    double Theta = s == 0 ? 0 : std::atan2(FMatrix.M12() / s, FMatrix.M11() / s) * 180 / std::numbers::pi;
    if (Theta < 0)
        Theta += 360;
    Angle = float(90 - Theta);
    if (Brush.Kind() == TGfxBrushKind::LinearGradient || Brush.Kind() == TGfxBrushKind::Texture)
        Brush.SetTransform(QTransform().rotate(Theta));
}

void THtBrushGP::BuildRadial(const QRectF& R, const QTransform& M, const QPointF& Centre)
{
    Brush = TGfxBrush::EllipseGradient(R, M, Centre, GradientColors, GradientPositions);
}
