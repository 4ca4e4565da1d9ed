#pragma once
// The desktop's print dialog as the print-dialog service. On a platform
// without a screen it accepts the request as it is (nothing modal).

#include "platform/printing/print_dialog.h"

class TDesktopPrintDialogService : public IPrintDialogService
{
public:
    bool Execute(TPrintDialogRequest& Request) override;
};

// Called at program start: installs the desktop's print dialog unless
// another service is installed already (a test's scripted one stays).
void InstallPrintDialogs();
