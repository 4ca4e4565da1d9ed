/*
 * Checks the integer and the decimal spin edit, above all how the text a user sees relates to the
 * value code reads. Text may be empty, malformed or out of range while the value read from it
 * stays within the limits, and the text is corrected only when a value is set or editing finishes.
 * Tests that depend on the decimal separator set it through a scope guard declared before the
 * edit. A probe subclass opens the protected validation and stepping functions.
 */
#include "platform/widgets/spin_edit.h"

#include "platform/core/date_time.h"

#include <gtest/gtest.h>

#include <QLineEdit>

namespace {

// Opens the parts of the spin box a user reaches through the keyboard.
class TProbeSpinEdit : public TFloatSpinEdit
{
public:
    using QAbstractSpinBox::lineEdit;
    using TFloatSpinEdit::stepEnabled;
    using TFloatSpinEdit::validate;
};

// Sets the decimal separator of the user's locale for one test.
class TScopedDecimalSeparator
{
public:
    // FormatSettings() hands out shared settings, so the old separator is saved in the
    // initialiser, before the body overwrites it.
    explicit TScopedDecimalSeparator(QChar Separator) : FOld(FormatSettings().DecimalSeparator)
    {
        FormatSettings().DecimalSeparator = Separator;
    }
    // Restoring in the destructor also covers a test that an ASSERT ends early.
    ~TScopedDecimalSeparator() { FormatSettings().DecimalSeparator = FOld; }

private:
    QChar FOld;
};

TEST(PlatformWidgets, SpinEditTextGivesValueWithinTheLimits)
{
    struct TCase
    {
        QString Text;
        int Expected;
    };
    TSpinEdit Edit;
    Edit.SetMinValue(1);
    Edit.SetMaxValue(10);
    // Text that holds no number reads as the minimum, 1, and numbers outside the limits read as
    // the nearest one: "11" gives 10 and "-3" gives 1. Blanks around a number are ignored.
    for (const TCase& Case :
         std::vector<TCase>{{"5", 5}, {"", 1}, {"abc", 1}, {"0", 1}, {"11", 10}, {" 7 ", 7}, {"-3", 1}}) {
        SCOPED_TRACE(Case.Text.toStdString());
        Edit.SetText(Case.Text);
        EXPECT_EQ(Edit.Value(), Case.Expected);
        EXPECT_EQ(Edit.Text(), Case.Text) << "the text stays as set";
    }

    // With no limits set nothing is clamped, so negative and large values pass unchanged.
    TSpinEdit Unlimited;
    Unlimited.SetText("-7");
    EXPECT_EQ(Unlimited.Value(), -7);
    Unlimited.SetValue(123456);
    EXPECT_EQ(Unlimited.Text(), "123456");
}

TEST(PlatformWidgets, FloatSpinEditUsesTheLocaleSeparatorAndTrimsZeros)
{
    TScopedDecimalSeparator Comma(',');
    TFloatSpinEdit Edit;
    Edit.SetMaxValue(1000);
    Edit.SetValue(2.0);
    EXPECT_EQ(Edit.Text(), "2");
    Edit.SetValue(0.5);
    EXPECT_EQ(Edit.Text(), "0,5");
    Edit.SetValue(1.25);
    EXPECT_EQ(Edit.Text(), "1,25");
    Edit.SetText("3,75");
    EXPECT_DOUBLE_EQ(Edit.Value(), 3.75);
    // The text cannot be read as a number here, so the value falls back to the minimum, 0.
    Edit.SetText("3.75");
    EXPECT_DOUBLE_EQ(Edit.Value(), 0) << "a point is no separator in this locale";
    Edit.SetValue(5000);
    EXPECT_DOUBLE_EQ(Edit.Value(), 1000);
    EXPECT_EQ(Edit.Text(), "1000");

    // With no decimals 2.6 is rounded to "3", not cut to "2".
    Edit.SetDecimals(0);
    Edit.SetValue(2.6);
    EXPECT_EQ(Edit.Text(), "3");
}

TEST(PlatformWidgets, FloatSpinEditClearedReadsMinimumUntilSetAgain)
{
    TFloatSpinEdit Edit;
    Edit.SetMaxValue(1000);
    Edit.SetValue(2);
    QList<double> Values;
    QStringList Texts;
    // Connected after the value is set to 2, so both logs begin with the clearing.
    QObject::connect(&Edit, &TFloatSpinEdit::ValueChanged, [&Values](double Value) { Values << Value; });
    QObject::connect(&Edit, &TCustomSpinEdit::TextChanged, [&Texts](const QString& Text) { Texts << Text; });

    // Clearing takes the value from 2 to 0, which gives one ValueChanged. Setting 0 afterwards
    // changes the text from "" to "0" but not the value, so Texts gets a second entry and Values
    // does not.
    Edit.clear();
    EXPECT_TRUE(Edit.Text().isEmpty());
    EXPECT_DOUBLE_EQ(Edit.Value(), 0);
    // Setting the value the cleared edit already reads still shows it.
    Edit.SetValue(0);
    EXPECT_EQ(Edit.Text(), "0");
    EXPECT_EQ(Values, QList<double>({0}));
    EXPECT_EQ(Texts, QStringList({"", "0"}));
}

TEST(PlatformWidgets, FloatSpinEditAcceptsOnlyNumbersWhileTyping)
{
    TScopedDecimalSeparator Point('.');
    TProbeSpinEdit Edit;
    Edit.SetMinValue(0);
    Edit.SetMaxValue(10);
    struct TCase
    {
        QString Input;
        QValidator::State Expected;
    };
    // Invalid refuses the input, while Intermediate lets it stand for the moment. So "11" may be
    // typed although the maximum is 10, but a third decimal or a minus sign with a minimum of 0 is
    // refused.
    for (const TCase& Case : std::vector<TCase>{{"5", QValidator::Acceptable},
                                                {"2.55", QValidator::Acceptable},
                                                {"2.555", QValidator::Invalid},
                                                {"abc", QValidator::Invalid},
                                                {"-1", QValidator::Invalid},
                                                {"", QValidator::Intermediate},
                                                {"2.", QValidator::Acceptable},
                                                {"11", QValidator::Intermediate}}) {
        SCOPED_TRACE(Case.Input.toStdString());
        QString Input = Case.Input;
        int Position = 0;
        EXPECT_EQ(Edit.validate(Input, Position), Case.Expected);
    }

    // Leaving an edit with half-typed text puts the value in force back.
    Edit.lineEdit()->setText("11");
    EXPECT_DOUBLE_EQ(Edit.Value(), 10);
    // Emitted by hand in place of the user leaving the field; until then the text stays "11" while
    // the value already reads 10.
    emit Edit.editingFinished();
    EXPECT_EQ(Edit.Text(), "10");
}

TEST(PlatformWidgets, FloatSpinEditStepsByIncrementWithinTheLimits)
{
    TProbeSpinEdit Edit;
    Edit.SetMaxValue(1);
    Edit.SetIncrement(0.4);
    // A new edit stands at its minimum, so there is only room upwards.
    EXPECT_EQ(Edit.stepEnabled(), QAbstractSpinBox::StepUpEnabled);
    Edit.stepBy(2);
    EXPECT_DOUBLE_EQ(Edit.Value(), 0.8);
    // 0.8 + 0.4 would be 1.2, so the step stops at the maximum, 1, instead of being refused.
    Edit.stepBy(1);
    EXPECT_DOUBLE_EQ(Edit.Value(), 1);
    EXPECT_EQ(Edit.stepEnabled(), QAbstractSpinBox::StepDownEnabled);
    // Read-only outranks the limits: even the step down that was possible a moment ago is off.
    Edit.setReadOnly(true);
    EXPECT_EQ(Edit.stepEnabled(), QAbstractSpinBox::StepNone);
}

}  // namespace
