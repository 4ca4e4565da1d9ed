/*
 * Draws check boxes, radio buttons and push buttons by filling one QStyleOptionButton from the
 * control's state and handing it to the application's QStyle. RegisterStyleThemePainter passes a
 * shared instance to RegisterThemePainter, and only when a QApplication exists, since the style is
 * taken from it on each draw.
 */
#include "platform/widgets/style_theme_painter.h"

#include <QApplication>
#include <QStyle>
#include <QStyleOptionButton>

void TStyleThemePainter::DrawControl(QPainter& Painter, TThemeControl Control, const QRect& R, TThemeState State,
                                     bool Checked)
{
    QStyleOptionButton Option;
    Option.rect = R;
    Option.state = QStyle::State_Active;
    if (State != TThemeState::Disabled)
        Option.state |= QStyle::State_Enabled;
    if (State == TThemeState::Hot)
        Option.state |= QStyle::State_MouseOver;
    if (State == TThemeState::Pressed)
        Option.state |= QStyle::State_Sunken;
    // Checked counts only for the two indicators, which need On or Off; a push button ignores it.
    if (Control != TThemeControl::PushButton)
        Option.state |= Checked ? QStyle::State_On : QStyle::State_Off;
    else
        Option.state |= QStyle::State_Raised;
    QStyle* Style = QApplication::style();
    switch (Control) {
    case TThemeControl::CheckBox: Style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &Option, &Painter); break;
    case TThemeControl::RadioButton: Style->drawPrimitive(QStyle::PE_IndicatorRadioButton, &Option, &Painter); break;
    case TThemeControl::PushButton: Style->drawControl(QStyle::CE_PushButtonBevel, &Option, &Painter); break;
    }
}

bool RegisterStyleThemePainter()
{
    // The cast also gives null for a plain QCoreApplication or QGuiApplication, which have no
    // widget style.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return false;
    RegisterThemePainter(std::make_shared<TStyleThemePainter>());
    return true;
}
