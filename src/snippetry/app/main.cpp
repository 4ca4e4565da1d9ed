#include "snippetry/app/startup.h"

#include "platform/desktop/desktop_shell.h"
#include "platform/printing/dialogs/desktop_print_dialog.h"
#include "platform/ui/message_box_service.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication App(argc, argv);
    InstallGuiServices();
    InstallPrintDialogs();
    InstallDesktopShell();
    InitializeSnippetryUnits();
    const int Result = RunSnippetry(QApplication::arguments());
    FinalizeSnippetryUnits();
    return Result;
}
