// axPressbench: the test dialog of the PDF-printer component.

#include "pressbench/app/dialog.h"
#include "pressbench/app/startup.h"

#include "platform/desktop/desktop_shell.h"
#include "platform/printing/dialogs/desktop_print_dialog.h"
#include "platform/ui/message_box_service.h"
#include "platform/widgets/style_theme_painter.h"

#include <QApplication>

// Sets up the units before QApplication exists, so none of those steps may rely on it. The
// services and the theme painter are in place before the form is built.
int main(int argc, char** argv)
{
    InitializePressbenchUnits();
    QApplication Application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("axPressbench"));
    InstallGuiServices();
    InstallPrintDialogs();
    InstallDesktopShell();
    RegisterStyleThemePainter();
    TForm1 Form1;
    Form1.show();
    const int Result = QApplication::exec();
    // Form1 and Application are still alive here; they are destroyed as main returns, after the
    // units are gone.
    FinalizePressbenchUnits();
    return Result;
}
