// axPressbench: the test dialog of the PDF-printer component.

#include "pressbench/app/dialog.h"
#include "pressbench/app/startup.h"

#include "platform/desktop/desktop_shell.h"
#include "platform/ui/message_box_service.h"

#include <QApplication>

int main(int argc, char** argv)
{
    InitializePressbenchUnits();
    QApplication Application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("axPressbench"));
    InstallGuiServices();
    InstallDesktopShell();
    TForm1 Form1;
    Form1.show();
    const int Result = QApplication::exec();
    FinalizePressbenchUnits();
    return Result;
}
