#pragma once
// Spin edits with the classic Value property: TSpinEdit for whole numbers,
// TFloatSpinEdit for decimals. Numbers are written and read with the decimal
// separator of the user's locale (FormatSettings()). Equal MinValue and
// MaxValue mean no limits. The text may be empty (a cleared edit); Value
// then reads MinValue, and so does text that is no number.

#include <QAbstractSpinBox>

class TCustomSpinEdit : public QAbstractSpinBox
{
    Q_OBJECT
    // The edit's text as shown, empty for a cleared edit.
    Q_PROPERTY(QString Text READ Text WRITE SetText NOTIFY TextChanged)

public:
    QString Text() const;
    void SetText(const QString& Value);
    // Empties the text; Value then reads MinValue.
    void clear() override;
    // Moves Value by Steps increments within the limits.
    void stepBy(int Steps) override;

signals:
    // Every change of the text, typed or set.
    void TextChanged(const QString& Text);

protected:
    TCustomSpinEdit(int Decimals, QWidget* Parent);

    double FloatValue() const { return FValue; }
    void SetFloatValue(double Value);
    double FloatMinValue() const { return FMinValue; }
    double FloatMaxValue() const { return FMaxValue; }
    void SetRange(double MinValue, double MaxValue);
    double FloatIncrement() const { return FIncrement; }
    void SetFloatIncrement(double Value) { FIncrement = Value; }
    int DecimalCount() const { return FDecimals; }
    void SetDecimalCount(int Value);

    // Tells the listeners of the derived class that Value changed.
    virtual void NotifyValueChanged() = 0;

    StepEnabled stepEnabled() const override;
    QValidator::State validate(QString& Input, int& Pos) const override;
    void fixup(QString& Input) const override;
    QSize sizeHint() const override;

private:
    bool Limited() const { return FMinValue != FMaxValue; }
    double Clamp(double Value) const;
    QString Format(double Value) const;
    // Reads a number written with the locale's separator; false for
    // anything else (exponents and group separators included).
    static bool ParseNumber(const QString& Input, double& Value);
    // The number Input stands for, clamped; MinValue when it is none.
    double Interpret(const QString& Input) const;
    void TextEdited(const QString& Input);
    void Reformat();

    double FValue = 0;
    double FMinValue = 0;
    double FMaxValue = 0;
    double FIncrement = 1;
    int FDecimals;
};

class TSpinEdit : public TCustomSpinEdit
{
    Q_OBJECT
    // The bound value.
    Q_PROPERTY(int Value READ Value WRITE SetValue NOTIFY ValueChanged USER true)
    Q_PROPERTY(int MinValue READ MinValue WRITE SetMinValue)
    Q_PROPERTY(int MaxValue READ MaxValue WRITE SetMaxValue)
    Q_PROPERTY(int Increment READ Increment WRITE SetIncrement)

public:
    explicit TSpinEdit(QWidget* Parent = nullptr);

    int Value() const;
    void SetValue(int Value) { SetFloatValue(Value); }
    int MinValue() const { return int(FloatMinValue()); }
    void SetMinValue(int Value) { SetRange(Value, FloatMaxValue()); }
    int MaxValue() const { return int(FloatMaxValue()); }
    void SetMaxValue(int Value) { SetRange(FloatMinValue(), Value); }
    int Increment() const { return int(FloatIncrement()); }
    void SetIncrement(int Value) { SetFloatIncrement(Value); }

signals:
    void ValueChanged(int Value);

protected:
    void NotifyValueChanged() override;
};

class TFloatSpinEdit : public TCustomSpinEdit
{
    Q_OBJECT
    // The bound value.
    Q_PROPERTY(double Value READ Value WRITE SetValue NOTIFY ValueChanged USER true)
    Q_PROPERTY(double MinValue READ MinValue WRITE SetMinValue)
    Q_PROPERTY(double MaxValue READ MaxValue WRITE SetMaxValue)
    Q_PROPERTY(double Increment READ Increment WRITE SetIncrement)
    // Digits shown after the separator at most; trailing zeros are left out.
    Q_PROPERTY(int Decimals READ Decimals WRITE SetDecimals)

public:
    explicit TFloatSpinEdit(QWidget* Parent = nullptr);

    double Value() const { return FloatValue(); }
    void SetValue(double Value) { SetFloatValue(Value); }
    double MinValue() const { return FloatMinValue(); }
    void SetMinValue(double Value) { SetRange(Value, FloatMaxValue()); }
    double MaxValue() const { return FloatMaxValue(); }
    void SetMaxValue(double Value) { SetRange(FloatMinValue(), Value); }
    double Increment() const { return FloatIncrement(); }
    void SetIncrement(double Value) { SetFloatIncrement(Value); }
    int Decimals() const { return DecimalCount(); }
    void SetDecimals(int Value) { SetDecimalCount(Value); }

signals:
    void ValueChanged(double Value);

protected:
    void NotifyValueChanged() override;
};
