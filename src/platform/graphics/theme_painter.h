#pragma once
// The look of the platform's form controls (check box, radio button, push
// button), drawn by a service that the widget layer registers at start-up.
// Without a registered service (no widget application) callers draw their
// own plain look.

#include <QPainter>
#include <QRect>
#include <QtGlobal>

#include <memory>

enum class TThemeControl : quint8
{
    CheckBox,
    RadioButton,
    PushButton
};

enum class TThemeState : quint8
{
    Normal,
    Hot,
    Pressed,
    Disabled
};

class IThemePainter
{
public:
    virtual ~IThemePainter() = default;
    // Draws the control into R of Painter's device (device pixels).
    virtual void DrawControl(QPainter& Painter, TThemeControl Control, const QRect& R, TThemeState State,
                             bool Checked) = 0;
};

// Set once at start-up, cleared (null) at shut-down.
void RegisterThemePainter(std::shared_ptr<IThemePainter> APainter);
std::shared_ptr<IThemePainter> ThemePainter();
