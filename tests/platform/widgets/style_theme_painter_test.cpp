/*
 * Registers the style-based theme painter and checks by comparing images that it draws something
 * for three controls and that a checked box or radio button looks different from an unchecked one.
 * No fixed picture is expected, because the pixels depend on the active style.
 */
#include "platform/widgets/style_theme_painter.h"

#include <gtest/gtest.h>

#include <QImage>

namespace {
QImage Paint(TThemeControl Control, TThemeState State, bool Checked)
{
    QImage Image(24, 24, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it must be filled or two images could differ by
    // chance.
    Image.fill(Qt::transparent);
    QPainter P(&Image);
    ThemePainter()->DrawControl(P, Control, QRect(2, 2, 18, 18), State, Checked);
    return Image;
}
}  // namespace

TEST(PlatformWidgets, StyleThemePainterDrawsTheControls)
{
    ASSERT_TRUE(RegisterStyleThemePainter());
    ASSERT_NE(ThemePainter(), nullptr);
    for (TThemeControl Control : {TThemeControl::CheckBox, TThemeControl::RadioButton, TThemeControl::PushButton}) {
        const QImage Normal = Paint(Control, TThemeState::Normal, false);
        QImage Blank(24, 24, QImage::Format_ARGB32_Premultiplied);
        Blank.fill(Qt::transparent);
        EXPECT_NE(Normal, Blank) << int(Control);
    }
    EXPECT_NE(Paint(TThemeControl::CheckBox, TThemeState::Normal, true),
              Paint(TThemeControl::CheckBox, TThemeState::Normal, false));
    EXPECT_NE(Paint(TThemeControl::RadioButton, TThemeState::Normal, true),
              Paint(TThemeControl::RadioButton, TThemeState::Normal, false));
    // Takes the painter out again, so that later tests in the process do not inherit it.
    RegisterThemePainter(nullptr);
}
