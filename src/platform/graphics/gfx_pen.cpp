/*
 * Translates the pen's settings into a QPen, with enum values used as indexes into the tables
 * below, so their order must match the enums in the header.
 */
#include "platform/graphics/gfx_pen.h"

#include "platform/graphics/gfx_color.h"

#include <array>

namespace {
constexpr std::array<Qt::PenJoinStyle, 3> Joins = {Qt::MiterJoin, Qt::BevelJoin, Qt::RoundJoin};
constexpr std::array<Qt::PenCapStyle, 3> Caps = {Qt::FlatCap, Qt::SquareCap, Qt::RoundCap};
constexpr std::array<Qt::PenStyle, 5> Styles = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                                Qt::DashDotDotLine};
}  // namespace

QPen TGfxPen::ToQPen() const
{
    QPen P(GfxColor(Color), Width);
    P.setJoinStyle(Joins[size_t(LineJoin)]);
    P.setMiterLimit(MiterLimit);
    P.setCapStyle(Caps[size_t(StartCap)]);
    if (DashStyle == TGfxDashStyle::Custom) {
        // A pattern needs at least one dash and one gap.
        if (DashPattern.size() < 2)
            P.setStyle(Qt::NoPen);
        else {
            QList<qreal> Pattern(DashPattern.begin(), DashPattern.end());
            // The painter needs an even number of entries: {3, 1, 2} becomes {3, 1, 2, 3, 1, 2}.
            if (Pattern.size() % 2)
                Pattern.append(Pattern);
            P.setDashPattern(Pattern);
            P.setDashOffset(DashOffset);
            // Replaces the start cap set above, as QPen has one cap style.
            P.setCapStyle(Caps[size_t(DashCap)]);
        }
    } else if (DashStyle != TGfxDashStyle::Solid) {
        P.setStyle(Styles[size_t(DashStyle)]);
        P.setDashOffset(DashOffset);
        P.setCapStyle(Caps[size_t(DashCap)]);
    }
    return P;
}
