// html_to_pdf_run SRC DST: converts one HTML file to PDF through the
// program's own entry: the start-up of every unit, then HtmlToPdfHook.
// Exit code 0 when the conversion delivered the PDF, 1 when it did not,
// 2 for a wrong command line.

#include "pressbench/app/startup.h"
#include "pressbench/support/html_to_pdf_hook.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: html_to_pdf_run SRC DST\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication App(argc, argv);
    const QStringList Args = App.arguments();
    InitializePressbenchUnits();
    const bool Delivered = HtmlToPdfHook && HtmlToPdfHook(Args.at(1), Args.at(2));
    FinalizePressbenchUnits();
    if (!Delivered)
        std::fprintf(stderr, "html_to_pdf_run: %s was not converted\n", argv[1]);
    return Delivered ? 0 : 1;
}
