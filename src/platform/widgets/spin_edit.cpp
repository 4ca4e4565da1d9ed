#include "platform/widgets/spin_edit.h"

#include "platform/core/date_time.h"

#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>
#include <QStyleOptionSpinBox>

#include <algorithm>
#include <cmath>

TCustomSpinEdit::TCustomSpinEdit(int Decimals, QWidget* Parent)
    : QAbstractSpinBox(Parent), FDecimals(std::max(Decimals, 0))
{
    lineEdit()->setText(Format(FValue));
    connect(lineEdit(), &QLineEdit::textChanged, this, &TCustomSpinEdit::TextEdited);
    connect(this, &QAbstractSpinBox::editingFinished, this, &TCustomSpinEdit::Reformat);
}

QString TCustomSpinEdit::Text() const
{
    return lineEdit()->text();
}

void TCustomSpinEdit::SetText(const QString& Value)
{
    lineEdit()->setText(Value);
}

void TCustomSpinEdit::clear()
{
    lineEdit()->clear();
}

void TCustomSpinEdit::SetFloatValue(double Value)
{
    const QString NewText = Format(Clamp(Value));
    if (NewText != Text())
        lineEdit()->setText(NewText);  // the text handler takes the value over
}

void TCustomSpinEdit::SetRange(double MinValue, double MaxValue)
{
    FMinValue = MinValue;
    FMaxValue = MaxValue;
    if (Text().trimmed().isEmpty())
        TextEdited(Text());
    else
        SetFloatValue(FValue);
}

void TCustomSpinEdit::SetDecimalCount(int Value)
{
    FDecimals = std::max(Value, 0);
    if (!Text().trimmed().isEmpty())
        lineEdit()->setText(Format(FValue));
}

void TCustomSpinEdit::stepBy(int Steps)
{
    SetFloatValue(FValue + Steps * FIncrement);
}

QAbstractSpinBox::StepEnabled TCustomSpinEdit::stepEnabled() const
{
    if (isReadOnly())
        return StepNone;
    if (!Limited())
        return StepUpEnabled | StepDownEnabled;
    StepEnabled Result = StepNone;
    if (FValue < FMaxValue)
        Result |= StepUpEnabled;
    if (FValue > FMinValue)
        Result |= StepDownEnabled;
    return Result;
}

QValidator::State TCustomSpinEdit::validate(QString& Input, int&) const
{
    const QString Separator = QRegularExpression::escape(QString(FormatSettings().DecimalSeparator));
    const QString Fraction = FDecimals > 0 ? QStringLiteral("(%1\\d{0,%2})?").arg(Separator).arg(FDecimals) : QString();
    const QRegularExpression Shape(QStringLiteral("^\\s*[+-]?\\d*%1\\s*$").arg(Fraction));
    if (!Shape.match(Input).hasMatch())
        return QValidator::Invalid;
    if (Limited() && FMinValue >= 0 && Input.trimmed().startsWith(QLatin1Char('-')))
        return QValidator::Invalid;
    double Value = 0;
    if (!ParseNumber(Input, Value) || Clamp(Value) != Value)
        return QValidator::Intermediate;
    return QValidator::Acceptable;
}

void TCustomSpinEdit::fixup(QString& Input) const
{
    Input = Format(Interpret(Input));
}

QSize TCustomSpinEdit::sizeHint() const
{
    ensurePolished();
    const QFontMetrics Metrics = fontMetrics();
    const int Width =
        std::max({Metrics.horizontalAdvance(Format(FMinValue)), Metrics.horizontalAdvance(Format(FMaxValue)),
                  Metrics.horizontalAdvance(QStringLiteral("0000"))})
        + 4;
    QStyleOptionSpinBox Option;
    initStyleOption(&Option);
    return style()->sizeFromContents(QStyle::CT_SpinBox, &Option, QSize(Width, lineEdit()->sizeHint().height()), this);
}

double TCustomSpinEdit::Clamp(double Value) const
{
    if (!Limited())
        return Value;
    return std::max(FMinValue, std::min(Value, FMaxValue));
}

QString TCustomSpinEdit::Format(double Value) const
{
    QString Result = QString::number(Value, 'f', FDecimals);
    if (FDecimals > 0) {
        while (Result.endsWith(QLatin1Char('0')))
            Result.chop(1);
        if (Result.endsWith(QLatin1Char('.')))
            Result.chop(1);
    }
    if (Result == QLatin1String("-0"))
        Result = QStringLiteral("0");
    return Result.replace(QLatin1Char('.'), FormatSettings().DecimalSeparator);
}

bool TCustomSpinEdit::ParseNumber(const QString& Input, double& Value)
{
    static const QRegularExpression Shape(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)$"));
    const QChar Separator = FormatSettings().DecimalSeparator;
    QString Number = Input.trimmed();
    if (Separator != QLatin1Char('.')) {
        if (Number.contains(QLatin1Char('.')))
            return false;
        Number.replace(Separator, QLatin1Char('.'));
    }
    if (!Shape.match(Number).hasMatch())
        return false;
    bool Ok = false;
    Value = QLocale::c().toDouble(Number, &Ok);
    return Ok && std::isfinite(Value);
}

double TCustomSpinEdit::Interpret(const QString& Input) const
{
    double Value = 0;
    if (!ParseNumber(Input, Value))
        return FMinValue;
    if (FDecimals == 0)
        Value = std::round(Value);
    return Clamp(Value);
}

void TCustomSpinEdit::TextEdited(const QString& Input)
{
    emit TextChanged(Input);
    const double Value = Interpret(Input);
    if (Value == FValue)
        return;
    FValue = Value;
    NotifyValueChanged();
}

void TCustomSpinEdit::Reformat()
{
    if (!Text().trimmed().isEmpty() && Text() != Format(FValue))
        lineEdit()->setText(Format(FValue));
}

TSpinEdit::TSpinEdit(QWidget* Parent) : TCustomSpinEdit(0, Parent)
{}

int TSpinEdit::Value() const
{
    return int(std::lround(FloatValue()));
}

void TSpinEdit::NotifyValueChanged()
{
    emit ValueChanged(Value());
}

TFloatSpinEdit::TFloatSpinEdit(QWidget* Parent) : TCustomSpinEdit(2, Parent)
{}

void TFloatSpinEdit::NotifyValueChanged()
{
    emit ValueChanged(Value());
}
