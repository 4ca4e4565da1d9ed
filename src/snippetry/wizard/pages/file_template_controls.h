#pragma once
// What the pages of the spreadsheet and PDF converters share: the check of
// the option set's class, a column of controls, the template edit, the
// numbering choice (count the destination folder's files, or start from a
// number) and the template help dialog.

#include "platform/core/errors.h"
#include "snippetry/options/common_dialog.h"
#include "snippetry/wizard/common_wizard_frame.h"

#include <QString>

#include <initializer_list>

class QGridLayout;
class QPushButton;
class QRadioButton;
class QTextBrowser;
class QVBoxLayout;
class QWidget;
class TButtonEdit;
class TSpinEdit;

// The page's option set as T; raises EConvertError ("Invalid class
// typecast") for any other class.
template <class T>
T* OptionSetAs(const TCommonWizardFrame& Page)
{
    auto* Found = qobject_cast<T*>(Page.Properties());
    if (!Found)
        throw EConvertError(QStringLiteral("Invalid class typecast"));
    return Found;
}

// The controls one under the other on the page, then the free space.
QVBoxLayout* StackControls(QWidget* Page, std::initializer_list<QWidget*> Controls);

// The template edit "edTemplate" with its "?" button and the design text.
TButtonEdit* MakeTemplateEdit(QWidget* Parent);

struct TTemplateCounter
{
    QRadioButton* rbFileCount;
    QRadioButton* rbCounter;
    TSpinEdit* edCounter;

    // The two radio buttons and the edit in rows Row and Row + 1 of Grid.
    static TTemplateCounter Make(QGridLayout* Grid, int Row, QWidget* Parent);
    // 0 or less counts the folder's files, else the edit shows the number.
    void Load(int Counter) const;
    // -1 for the folder's files, else the edit's number.
    int Save() const;
    // The edit is enabled with its radio button.
    void Update() const;
};

// "File name template": a list of macros and a Close button.
class TTemplateHelpDialog : public TCommonDialog
{
    Q_OBJECT

public:
    TTemplateHelpDialog(const QString& Html, QWidget* Parent);

    QTextBrowser* View;
    QPushButton* bnOk;
};

// One list row: the macro in bold, a dash and the translated description.
QString MacroHelpRow(const QString& Macro, const char* Description);
