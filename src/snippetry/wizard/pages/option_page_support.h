#pragma once
// Pieces the option pages of the output formats share: the lookup of their
// sub-options and the making of their controls.

#include "platform/core/errors.h"
#include "snippetry/options/custom_properties.h"
#include "snippetry/wizard/common_wizard_frame.h"

#include <QString>
#include <QStringList>

class QCheckBox;
class QGridLayout;
class QLineEdit;
class QRadioButton;
class TFloatSpinEdit;
class TRadioGroup;

// The option group Name of the page's option set as T; raises EConvertError
// ("Invalid class typecast") when the set has none of that class.
template <class T>
T* FindSubOptions(const TCommonWizardFrame& Page, const char* Name)
{
    TCustomProperties* Options = Page.Properties();
    auto* Found = Options ? qobject_cast<T*>(Options->FindProperty(QString::fromLatin1(Name))) : nullptr;
    if (!Found)
        throw EConvertError(QStringLiteral("Invalid class typecast"));
    return Found;
}

TRadioGroup* MakeRadioGroup(const QString& Caption, const char* Name, const QStringList& Items, QWidget* Parent);
QRadioButton* MakeRadioButton(const QString& Caption, const char* Name, QWidget* Parent);
QCheckBox* MakeCheckBox(const QString& Caption, const char* Name, QWidget* Parent);
// A line edit named Name in a new row of Grid, after its caption.
QLineEdit* AddLabeledEdit(QGridLayout* Grid, const QString& Caption, const char* Name, QWidget* Parent);

// The four margin edits (inches, one decimal, 0 to 1000) of a page, in a
// grid of two rows: "Left" and "Right", then "Top" and "Bottom".
struct TMarginEdits
{
    TFloatSpinEdit* edLeft;
    TFloatSpinEdit* edRight;
    TFloatSpinEdit* edTop;
    TFloatSpinEdit* edBottom;
};
TMarginEdits MakeMarginEdits(QGridLayout* Grid, QWidget* Parent);
