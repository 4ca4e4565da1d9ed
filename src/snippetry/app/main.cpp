#include "snippetry/app/startup.h"

#include "platform/desktop/desktop_shell.h"
#include "platform/ui/message_box_service.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication App(argc, argv);
    InstallGuiServices();
    InstallDesktopShell();
    return RunSnippetry(QApplication::arguments());
}
