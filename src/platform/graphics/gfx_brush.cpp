#include "platform/graphics/gfx_brush.h"

#include "platform/graphics/gfx_color.h"

#include <QLinearGradient>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

TGfxBrush TGfxBrush::Solid(quint32 Color)
{
    TGfxBrush B;
    B.FKind = TGfxBrushKind::Solid;
    B.FBrush = QBrush(GfxColor(Color));
    return B;
}

TGfxBrush TGfxBrush::LinearGradient(const QRectF& R, quint32 Color1, quint32 Color2, float AngleDeg)
{
    // The gradient line runs through the centre so that the two farthest
    // corners project onto its ends.
    const double a = AngleDeg * std::numbers::pi / 180.0;
    const QPointF Dir(std::cos(a), std::sin(a));
    const double Half = (std::abs(R.width() * Dir.x()) + std::abs(R.height() * Dir.y())) / 2;
    QLinearGradient Grad(R.center() - Dir * Half, R.center() + Dir * Half);
    Grad.setColorAt(0, GfxColor(Color1));
    Grad.setColorAt(1, GfxColor(Color2));
    Grad.setSpread(QGradient::RepeatSpread);
    TGfxBrush B;
    B.FKind = TGfxBrushKind::LinearGradient;
    B.FBrush = QBrush(Grad);
    return B;
}

TGfxBrush TGfxBrush::EllipseGradient(const QRectF& R, const QTransform& M, const QPointF& Centre,
                                     std::span<const quint32> Colors, std::span<const float> Positions)
{
    // Built on the unit circle; the brush transform maps it onto the
    // ellipse and then through M.
    const QTransform Unit =
        QTransform::fromTranslate(R.center().x(), R.center().y()).scale(R.width() / 2, R.height() / 2) * M;
    bool Invertible = false;
    const QTransform Back = Unit.inverted(&Invertible);
    QRadialGradient Grad(QPointF(0, 0), 1.0, Invertible ? Back.map(Centre) : QPointF(0, 0));
    for (size_t i = 0; i < Colors.size() && i < Positions.size(); ++i)
        Grad.setColorAt(qBound(0.0f, Positions[i], 1.0f), GfxColor(Colors[i]));
    TGfxBrush B;
    B.FKind = TGfxBrushKind::PathGradient;
    B.FBrush = QBrush(Grad);
    B.FBase = Unit;
    B.FBrush.setTransform(Unit);
    QPainterPath Area;
    Area.addEllipse(R);
    B.FArea = M.map(Area);
    return B;
}

TGfxBrush TGfxBrush::Texture(const QImage& Image)
{
    TGfxBrush B;
    B.FKind = TGfxBrushKind::Texture;
    B.FBrush = QBrush(Image);
    return B;
}

void TGfxBrush::SetColor(quint32 Color)
{
    if (FKind == TGfxBrushKind::Solid)
        FBrush.setColor(GfxColor(Color));
}

void TGfxBrush::SetPresetBlend(std::span<const quint32> Colors, std::span<const float> Positions)
{
    if (FKind != TGfxBrushKind::LinearGradient || Colors.empty() || Colors.size() != Positions.size())
        return;
    QGradient Grad = *FBrush.gradient();
    // Two colours at one position make a hard edge. Qt keeps one stop per
    // position, so the later colour moves up by a hair (the earlier one down,
    // at the end of the line).
    constexpr double Hair = 1e-6;
    std::vector<double> At(Colors.size());
    for (size_t i = 0; i < Colors.size(); ++i) {
        const double P = std::isfinite(Positions[i]) ? double(Positions[i]) : 1.0;
        At[i] = std::clamp(P, i == 0 ? 0.0 : std::min(At[i - 1] + Hair, 1.0), 1.0);
    }
    for (size_t i = At.size() - 1; i > 0 && At[i - 1] >= At[i]; --i)
        At[i - 1] = At[i] - Hair;
    QGradientStops Stops;
    for (size_t i = 0; i < Colors.size(); ++i)
        Stops.append({std::max(At[i], 0.0), GfxColor(Colors[i])});
    Grad.setStops(Stops);
    const QTransform T = FBrush.transform();
    FBrush = QBrush(Grad);
    FBrush.setTransform(T);
}

void TGfxBrush::SetTransform(const QTransform& M)
{
    FBrush.setTransform(FBase * M);
}

void TGfxBrush::TranslateTransform(float dx, float dy)
{
    FBrush.setTransform(FBrush.transform() * QTransform::fromTranslate(dx, dy));
}
