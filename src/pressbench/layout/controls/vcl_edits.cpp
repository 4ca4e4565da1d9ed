/*
 * Implements the edit, number, date-time and memo controls by turning published values into Qt
 * settings. Where a result depends on two properties, the setters recompute it from the stored
 * state: a number box's digits are applied through SetMode, and a picker's kind through Format,
 * which also governs how its text is printed and parsed.
 */
#include "platform/core/errors.h"
#include "pressbench/layout/controls/vcl_controls.h"

#include <QLocale>

TEdit::TEdit(QWidget* Parent) : QLineEdit(Parent)
{}

void TEdit::SetPasswordChar(const QString& Value)
{
    // Only the first character counts: "*#" stores "*".
    FPasswordChar = Value.left(1);
    if (FPasswordChar.isEmpty()) {
        setEchoMode(QLineEdit::Normal);
        setStyleSheet(QString());
        return;
    }
    setEchoMode(QLineEdit::Password);
    // Qt takes the mask as a decimal character code, so "*" becomes 42. This setter replaces the
    // edit's whole style sheet, and an empty value clears it, so other styling put there does not
    // survive.
    setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: %1; }").arg(FPasswordChar.at(0).unicode()));
}

TVcl::TAlignment TEdit::Alignment() const
{
    return TVcl::AlignmentOf(alignment());
}

void TEdit::SetAlignment(TVcl::TAlignment Value)
{
    setAlignment(TVcl::QtAlignment(Value));
}

TNumberBox::TNumberBox(QWidget* Parent) : QDoubleSpinBox(Parent)
{
    setButtonSymbols(QAbstractSpinBox::NoButtons);
    // Replaces Qt's default range of 0 to 99.99, which would clamp larger and negative values.
    setRange(-2147483648.0, 2147483647.0);
    SetMode(nbmInteger);
}

void TNumberBox::SetMode(TNumberBoxMode Value)
{
    FMode = Value;
    // Qt rounds the value itself to the decimals, not just its display: 2.75 becomes 3 in integer
    // mode, and going back to float shows 3.00.
    setDecimals(FMode == nbmInteger ? 0 : FDecimalDigits);
}

void TNumberBox::SetDecimalDigits(int Value)
{
    FDecimalDigits = std::max(Value, 0);
    // Goes through the mode so that integer mode stays at 0 decimals; the new digits are then
    // merely remembered.
    SetMode(FMode);
}

TVcl::TAlignment TNumberBox::Alignment() const
{
    return TVcl::AlignmentOf(alignment());
}

void TNumberBox::SetAlignment(TVcl::TAlignment Value)
{
    setAlignment(TVcl::QtAlignment(Value));
}

TDateTimePicker::TDateTimePicker(QWidget* Parent) : QDateTimeEdit(Parent)
{
    SetKind(dtkDate);
    setDateTime(QDateTime::currentDateTime());
}

QString TDateTimePicker::Format() const
{
    const QLocale L;
    return FKind == dtkTime ? L.timeFormat(QLocale::ShortFormat) : L.dateFormat(QLocale::ShortFormat);
}

void TDateTimePicker::SetKind(TDateTimeKind Value)
{
    FKind = Value;
    // The display format also decides which sections the user can edit.
    setDisplayFormat(Format());
}

QString TDateTimePicker::ValueText() const
{
    const QLocale L;
    return FKind == dtkTime ? L.toString(time(), Format()) : L.toString(date(), Format());
}

void TDateTimePicker::SetValueText(const QString& Value)
{
    const QLocale L;
    if (FKind == dtkTime) {
        const QTime T = L.toTime(Value, Format());
        // Checked before setTime, so text that does not parse leaves the old value in place; the
        // date below works the same way.
        if (!T.isValid())
            throw EConvertError(QStringLiteral("'%1' is not a valid time").arg(Value));
        setTime(T);
        return;
    }
    const QDate D = L.toDate(Value, Format());
    if (!D.isValid())
        throw EConvertError(QStringLiteral("'%1' is not a valid date").arg(Value));
    setDate(D);
}

TMemo::TMemo(QWidget* Parent) : QPlainTextEdit(Parent)
{
    SetScrollBars(ssNone);
}

QStringList TMemo::Lines() const
{
    // Empty parts are kept, so an empty memo reads as one empty line, not as an empty list.
    return toPlainText().split(QLatin1Char('\n'));
}

void TMemo::SetLines(const QStringList& Value)
{
    setPlainText(Value.join(QLatin1Char('\n')));
}

TMemo::TScrollStyle TMemo::ScrollBars() const
{
    // Only AlwaysOn counts as present. Qt's default, a bar shown as needed, would read as absent,
    // but the constructor has already set both policies explicitly.
    const bool H = horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOn;
    const bool V = verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn;
    return H && V ? ssBoth : H ? ssHorizontal : V ? ssVertical : ssNone;
}

void TMemo::SetScrollBars(TScrollStyle Value)
{
    const bool H = Value == ssHorizontal || Value == ssBoth;
    const bool V = Value == ssVertical || Value == ssBoth;
    setHorizontalScrollBarPolicy(H ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(V ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

void TMemo::SetBorderStyle(TVcl::TBorderStyle Value)
{
    setFrameShape(Value == TVcl::bsNone ? QFrame::NoFrame : QFrame::StyledPanel);
}

void TMemo::SetWordWrap(bool Value)
{
    setLineWrapMode(Value ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}
