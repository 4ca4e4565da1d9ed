#pragma once
// Base forms of the program's own dialogs, and the letters that stand for a
// font style on the command line.

#include <QDialog>
#include <QFlags>
#include <QObject>
#include <QString>

class QFrame;
class QPushButton;
class QWidget;

namespace FontStyles {
Q_NAMESPACE
enum TFontStyle
{
    fsBold = 0x1,
    fsItalic = 0x2,
    fsUnderline = 0x4,
    fsStrikeOut = 0x8
};
Q_DECLARE_FLAGS(TFontStyles, TFontStyle)
Q_FLAG_NS(TFontStyles)
}  // namespace FontStyles
Q_DECLARE_OPERATORS_FOR_FLAGS(FontStyles::TFontStyles)
using FontStyles::TFontStyle;
using FontStyles::TFontStyles;
using enum FontStyles::TFontStyle;

// "B", "I", "U", "S" for the members present, in that order; empty for none.
QString FontStyleToText(TFontStyles Style);
// Each of the letters B, I, U, S anywhere in Text (any case) adds its style;
// other characters are ignored.
TFontStyles TextToFontStyle(const QString& Text);

// Translates the texts a user sees in Root and its children (window title,
// labels, buttons, group titles, tool tips) through the gettext catalogue.
void TranslateComponent(QWidget* Root);

// Fixed-border dialog, centred on the main window, in "Tahoma" 13 px at
// 96 dpi scaled to the screen (the system's sans font where "Tahoma" is
// missing). Its texts are translated when it is first shown, after the
// derived dialog has built its controls.
class TCommonDialog : public QDialog
{
    Q_OBJECT
public:
    explicit TCommonDialog(QWidget* Parent = nullptr);

    // Font pixel size for the screen's logical resolution Dpi.
    static int ScaledFontPixels(int Dpi);

protected:
    void showEvent(QShowEvent* Event) override;
    // A length designed at 96 dpi, scaled to the screen.
    int Scaled(int Pixels) const;

private:
    bool FTranslated = false;
};

// Sizeable dialog with a background panel pnBkgnd filling it and a bottom
// panel pnBottom (41 px) whose right part pnButtons holds btnOk ("&OK", the
// default button, accepts) and btnCancel ("&Cancel", rejects).
class TCommonStandardDialog : public TCommonDialog
{
    Q_OBJECT
public:
    explicit TCommonStandardDialog(QWidget* Parent = nullptr);

    QFrame* pnBkgnd;
    QWidget* pnBottom;
    QWidget* pnButtons;
    QPushButton* btnOk;
    QPushButton* btnCancel;
};
