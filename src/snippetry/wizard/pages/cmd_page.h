#pragma once
// The page "Cmd": the converter command line of the current options, to
// copy or to save as a batch file.

#include "snippetry/wizard/common_wizard_frame.h"

class QPlainTextEdit;
class QPushButton;

class TWizardCmdFrame : public TCommonWizardFrame
{
    Q_OBJECT

public:
    explicit TWizardCmdFrame(QWidget* AOwner = nullptr);

    // The memo: the quoted program path and the command line of the
    // options. Raises EAssertionFailed when the scheme has no `cmd`.
    void Load() override;

    void bnCopyClick();
    void bnSaveClick();

    QPlainTextEdit* mmoCmd;
    QPushButton* bnSave;
    QPushButton* bnCopy;
};
