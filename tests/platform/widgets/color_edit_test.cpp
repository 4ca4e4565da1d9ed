/*
 * Checks how a colour travels between its text form, the edit that shows it and the picker behind
 * the edit's button. The text functions are tested alone first, then through typing, where a
 * complete colour takes effect at once and a partial one waits. The picker is replaced by a lambda
 * for the last test, so no dialog opens.
 */
#include "platform/widgets/color_edit.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFocusEvent>
#include <QToolButton>

namespace {

TEST(PlatformWidgets, ColorEditTextFormsRoundTrip)
{
    struct TCase
    {
        TColor Color;
        QString Text;
    };
    for (const TCase& Case : std::vector<TCase>{{RGBToColor(0x12, 0x34, 0x56), "#123456"},
                                                {RGBToColor(0xFF, 0, 0), "#FF0000"},
                                                {RGBToColor(0, 0, 0xFF), "#0000FF"},
                                                {0, "#000000"}}) {
        SCOPED_TRACE(Case.Text.toStdString());
        EXPECT_EQ(ColorEditText(Case.Color), Case.Text);
        // No case expects -1, so a parser that returned true without writing a result would be
        // noticed.
        TColor Read = -1;
        ASSERT_TRUE(ParseColorEditText(Case.Text.toLower(), Read));
        EXPECT_EQ(Read, Case.Color);
    }
    EXPECT_EQ(ColorEditText(TColor(0x80000005)), "$80000005");
    // A failed parse must leave the output alone; the 7 has to survive all four bad texts.
    TColor Untouched = 7;
    for (const QString& Bad : {QString("#12345"), QString("#1234567"), QString("#12345G"), QString()})
        EXPECT_FALSE(ParseColorEditText(Bad, Untouched)) << Bad.toStdString();
    EXPECT_EQ(Untouched, 7);
}

TEST(PlatformWidgets, ColorEditTakesTypedColoursAndRestoresHalfTypedText)
{
    TColorEdit Edit;
    QList<int> Seen;
    QObject::connect(&Edit, &TColorEdit::SelectedColorChanged, [&Seen](int Color) { Seen << Color; });

    Edit.selectAll();
    Edit.insert("#102030");
    EXPECT_EQ(Edit.SelectedColor(), RGBToColor(0x10, 0x20, 0x30));
    Edit.selectAll();
    // The half-typed text neither changes the colour nor raises a signal, so Seen ends with a
    // single entry.
    Edit.insert("#10");
    EXPECT_EQ(Edit.SelectedColor(), RGBToColor(0x10, 0x20, 0x30));
    // Losing the focus replaces the partial text with that of the colour still in force.
    QFocusEvent FocusOut(QEvent::FocusOut);
    QCoreApplication::sendEvent(&Edit, &FocusOut);
    EXPECT_EQ(Edit.text(), "#102030");
    EXPECT_EQ(Seen, QList<int>({int(RGBToColor(0x10, 0x20, 0x30))}));
}

TEST(PlatformWidgets, ColorEditButtonAsksThePicker)
{
    struct TCase
    {
        bool Accept;
        TColor Answer;
        TColor Expected;
    };
    const TColor Start = RGBToColor(1, 2, 3);
    for (const TCase& Case :
         std::vector<TCase>{{true, RGBToColor(9, 8, 7), RGBToColor(9, 8, 7)}, {false, RGBToColor(9, 8, 7), Start}}) {
        TColor Preset = -1;
        // The picker's colour goes both ways: it arrives holding the current colour and leaves
        // holding the answer. The answer is written even when the lambda returns false, so the
        // second case proves that the return value decides.
        TColorPicker Previous = SetColorPicker([&Preset, Case](QWidget*, TColor& Color) {
            Preset = Color;
            Color = Case.Answer;
            return Case.Accept;
        });
        TColorEdit Edit;
        Edit.SetSelectedColor(Start);
        Edit.Button()->click();
        SetColorPicker(Previous);

        EXPECT_EQ(Preset, Start);
        EXPECT_EQ(Edit.SelectedColor(), Case.Expected);
        EXPECT_EQ(Edit.text(), ColorEditText(Case.Expected));
    }
}

}  // namespace
