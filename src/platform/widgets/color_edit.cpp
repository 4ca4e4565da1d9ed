#include "platform/widgets/color_edit.h"

#include "platform/widgets/qt_colors.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>

namespace {

constexpr int SwatchWidth = 16;
constexpr int SwatchGap = 4;

TColorPicker& InstalledPicker()
{
    static TColorPicker Picker;
    return Picker;
}

}  // namespace

TColorPicker SetColorPicker(TColorPicker Picker)
{
    std::swap(InstalledPicker(), Picker);
    return Picker;
}

QString ColorEditText(TColor Color)
{
    if (Color < 0)
        return QStringLiteral("$%1").arg(quint32(Color), 8, 16, QLatin1Char('0')).toUpper();
    return QStringLiteral("#%1%2%3")
        .arg(GetRValue(Color), 2, 16, QLatin1Char('0'))
        .arg(GetGValue(Color), 2, 16, QLatin1Char('0'))
        .arg(GetBValue(Color), 2, 16, QLatin1Char('0'))
        .toUpper();
}

bool ParseColorEditText(const QString& Text, TColor& Color)
{
    QString Hex = Text.trimmed();
    if (Hex.startsWith(QLatin1Char('#')))
        Hex.remove(0, 1);
    if (Hex.size() != 6)
        return false;
    bool Ok = false;
    const uint Rgb = Hex.toUInt(&Ok, 16);
    if (!Ok)
        return false;
    Color = RGBToColor(int(Rgb >> 16), int(Rgb >> 8), int(Rgb));
    return true;
}

TColorEdit::TColorEdit(QWidget* Parent) : TButtonEdit(Parent)
{
    SetLeftTextMargin(SwatchWidth + 2 * SwatchGap);
    setText(ColorEditText(FColor));
    connect(this, &QLineEdit::textEdited, this, &TColorEdit::TextEdited);
    connect(this, &TButtonEdit::ButtonClick, this, &TColorEdit::ChooseColor);
}

void TColorEdit::SetSelectedColor(TColor Value)
{
    if (text() != ColorEditText(Value))
        setText(ColorEditText(Value));
    if (Value == FColor)
        return;
    FColor = Value;
    update();
    emit SelectedColorChanged(FColor);
}

void TColorEdit::ChooseColor()
{
    TColor Color = FColor;
    if (InstalledPicker() && InstalledPicker()(this, Color))
        SetSelectedColor(Color);
}

void TColorEdit::paintEvent(QPaintEvent* Event)
{
    TButtonEdit::paintEvent(Event);
    QStyleOptionFrame Option;
    initStyleOption(&Option);
    const int Frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &Option, this);
    const int Side = std::min(SwatchWidth, height() - 2 * (Frame + SwatchGap));
    if (Side <= 0)
        return;
    QPainter Painter(this);
    const QRect Swatch(Frame + SwatchGap, (height() - Side) / 2, SwatchWidth, Side);
    if (FColor >= 0)
        Painter.fillRect(Swatch, ToQColor(FColor));
    Painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    Painter.drawRect(Swatch.adjusted(0, 0, -1, -1));
}

void TColorEdit::focusOutEvent(QFocusEvent* Event)
{
    TButtonEdit::focusOutEvent(Event);
    // Half-typed text gives way to the colour in force.
    setText(ColorEditText(FColor));
}

void TColorEdit::TextEdited(const QString& Text)
{
    TColor Color = 0;
    if (ParseColorEditText(Text, Color))
        SetSelectedColor(Color);
}
