#pragma once
// A colour chooser: a swatch and the colour as "#RRGGBB" in an edit, with a
// button that asks the process-wide colour picker (the dialog service
// installs one) for another colour. System colours (negative values) show
// as "$" and eight hexadecimal digits.

#include "platform/core/graphics_types.h"
#include "platform/widgets/button_edit.h"

#include <functional>

// Asks the user for a colour, Color preset; false when the choice is cancelled.
using TColorPicker = std::function<bool(QWidget* Parent, TColor& Color)>;

// Installs Picker for every colour edit and returns the one before.
TColorPicker SetColorPicker(TColorPicker Picker);

// "#RRGGBB" of a colour (0x00BBGGRR), "$XXXXXXXX" of a system colour.
QString ColorEditText(TColor Color);
// Reads "#RRGGBB" (the "#" may be left out); false for anything else.
bool ParseColorEditText(const QString& Text, TColor& Color);

class TColorEdit : public TButtonEdit
{
    Q_OBJECT
    // The bound value: the colour as 0x00BBGGRR.
    Q_PROPERTY(int SelectedColor READ SelectedColor WRITE SetSelectedColor NOTIFY SelectedColorChanged USER true)

public:
    explicit TColorEdit(QWidget* Parent = nullptr);

    TColor SelectedColor() const { return FColor; }
    void SetSelectedColor(TColor Value);
    // Runs the colour picker; a chosen colour becomes SelectedColor.
    void ChooseColor();

signals:
    void SelectedColorChanged(int Color);

protected:
    void paintEvent(QPaintEvent* Event) override;
    void focusOutEvent(QFocusEvent* Event) override;

private:
    void TextEdited(const QString& Text);

    TColor FColor = 0;
};
