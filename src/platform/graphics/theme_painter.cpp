/*
 * Keeps one shared painter in a function-local static; ThemePainter hands out a shared reference
 * to it.
 */
#include "platform/graphics/theme_painter.h"

namespace {
std::shared_ptr<IThemePainter>& Slot()
{
    static std::shared_ptr<IThemePainter> Painter;
    return Painter;
}
}  // namespace

void RegisterThemePainter(std::shared_ptr<IThemePainter> APainter)
{
    Slot() = std::move(APainter);
}

std::shared_ptr<IThemePainter> ThemePainter()
{
    return Slot();
}
