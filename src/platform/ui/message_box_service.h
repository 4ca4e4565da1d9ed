#pragma once
// Message boxes for the programs: the message service over QMessageBox with
// an icon and caption per kind and the buttons asked for. On a platform
// without a screen it falls back to the default service (nothing modal).

#include "platform/core/message_service.h"

class TMessageBoxService : public IMessageService
{
public:
    void ShowMessage(const QString& Text) override;
    TMessageButton MessageDlg(const QString& Text, TMessageKind Kind, const TMessageButtons& Buttons,
                              TMessageButton Default) override;
};

// The caption of a box of Kind: "Warning", "Error", "Information",
// "Confirm", and the application's name for a custom box.
QString MessageBoxCaption(TMessageKind Kind);

// Called at program start: installs the message-box service unless another
// service is installed already (a test's recorder stays in place), and
// makes colour edits pick through the dialog service.
void InstallGuiServices();
