// html_to_pdf_run SRC DST: converts one HTML file to PDF through the
// program's own entry: the start-up of every unit, then HtmlToPdfHook.
// Exit code 0 when the conversion delivered the PDF, 1 when it did not,
// 2 for a wrong command line, 3 when a limit cut the PDF short.

#include "common/conversion_tool.h"

namespace {

int Run(int argc, char** argv)
{
    return RunConversionTool(argc, argv, {QStringLiteral("html_to_pdf_run"), {}, {}}, [](const TToolArguments& Args) {
        ConvertHtmlFileToPdf(Args.Source, Args.Dest, Args.Source);
        return QString();
    });
}

const TConversionToolEntry Tool("html_to_pdf_run", Run);

}  // namespace
