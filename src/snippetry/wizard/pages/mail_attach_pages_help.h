#pragma once
// Help dialogs of the template edits: an HTML text with a Close button.

#include "snippetry/options/common_dialog.h"

class QTextBrowser;
class QPushButton;

class TCommonHelpDialog : public TCommonDialog
{
    Q_OBJECT

public:
    explicit TCommonHelpDialog(QWidget* Parent = nullptr);

    // Shows a dialog of class T modally, then frees it.
    template <class T>
    static void Open()
    {
        T Dialog;
        Dialog.ShowHelp();
        Dialog.exec();
    }

    // Puts the help text into the view.
    void ShowHelp();
    virtual QString GetHelpText() const = 0;

    QWidget* pnView;
    QTextBrowser* View;
    QPushButton* bnOk;
};

class TAttachTemplateHelpDialog : public TCommonHelpDialog
{
    Q_OBJECT

public:
    explicit TAttachTemplateHelpDialog(QWidget* Parent = nullptr);

    QString GetHelpText() const override;
};

// The help on the attachment file-name template.
void ShowAttachTemplateHelp();
