#include "platform/widgets/glass_button.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

TGlassButton::TGlassButton(QWidget* Parent) : QPushButton(Parent)
{
    const QColor Base = palette().color(QPalette::Button);
    FBackgroundColor = FBackColor = FInnerBorderColor = FOuterBorderColor = FShineColor = Base;
    FTextColor = Base.lighter(150);
}

void TGlassButton::SetColor(QColor& Field, const QColor& Value)
{
    if (Field == Value)
        return;
    Field = Value;
    update();
}

void TGlassButton::SetCornerRadius(int Value)
{
    FCornerRadius = std::max(Value, 0);
    update();
}

void TGlassButton::SetBackgroundColor(const QColor& Value)
{
    SetColor(FBackgroundColor, Value);
}

void TGlassButton::SetBackColor(const QColor& Value)
{
    SetColor(FBackColor, Value);
}

void TGlassButton::SetInnerBorderColor(const QColor& Value)
{
    SetColor(FInnerBorderColor, Value);
}

void TGlassButton::SetOuterBorderColor(const QColor& Value)
{
    SetColor(FOuterBorderColor, Value);
}

void TGlassButton::SetShineColor(const QColor& Value)
{
    SetColor(FShineColor, Value);
}

void TGlassButton::SetTextColor(const QColor& Value)
{
    SetColor(FTextColor, Value);
}

void TGlassButton::enterEvent(QEnterEvent* Event)
{
    QPushButton::enterEvent(Event);
    emit MouseEnter();
}

void TGlassButton::leaveEvent(QEvent* Event)
{
    QPushButton::leaveEvent(Event);
    emit MouseLeave();
}

void TGlassButton::paintEvent(QPaintEvent*)
{
    QPainter Painter(this);
    Painter.setRenderHint(QPainter::Antialiasing);

    const QRectF Outer = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal Radius = std::min<qreal>(FCornerRadius, std::min(Outer.width(), Outer.height()) / 2);
    QPainterPath Body;
    Body.addRoundedRect(Outer, Radius, Radius);

    QColor Fill = FBackgroundColor;
    if (isDown() || isChecked())
        Fill = Fill.darker(115);
    if (!isEnabled())
        Fill.setHsv(Fill.hsvHue(), Fill.hsvSaturation() / 3, Fill.value());
    Painter.fillPath(Body, Fill);

    // The shine: a highlight fading out over the upper half.
    const QRectF Upper(Outer.left(), Outer.top(), Outer.width(), Outer.height() / 2);
    QLinearGradient Shine(Upper.topLeft(), Upper.bottomLeft());
    QColor ShineTop = FShineColor.lighter(160);
    ShineTop.setAlpha(170);
    QColor ShineBottom = FShineColor;
    ShineBottom.setAlpha(0);
    Shine.setColorAt(0, ShineTop);
    Shine.setColorAt(1, ShineBottom);
    Painter.save();
    Painter.setClipPath(Body);
    Painter.fillRect(Upper, Shine);
    Painter.restore();

    const QRectF Inner = Outer.adjusted(1, 1, -1, -1);
    const qreal InnerRadius = std::max<qreal>(Radius - 1, 0);
    QColor InnerPen = FInnerBorderColor.lighter(hasFocus() ? 170 : 130);
    Painter.setBrush(Qt::NoBrush);
    Painter.setPen(QPen(InnerPen, 1));
    Painter.drawRoundedRect(Inner, InnerRadius, InnerRadius);
    Painter.setPen(QPen(FOuterBorderColor.darker(125), 1));
    Painter.drawPath(Body);

    QColor Caption = palette().color(QPalette::ButtonText);
    if (!isEnabled())
        Caption.setAlpha(128);
    const QRect TextRect = rect().adjusted(int(Radius / 2), 0, -int(Radius / 2), 0);
    const int Flags = Qt::AlignCenter | Qt::TextShowMnemonic;
    Painter.setFont(font());
    QColor Glow = FTextColor;
    Glow.setAlpha(110);
    Painter.setPen(Glow);
    Painter.drawText(TextRect.translated(0, 1), Flags, text());
    Painter.setPen(Caption);
    Painter.drawText(TextRect, Flags, text());
}
