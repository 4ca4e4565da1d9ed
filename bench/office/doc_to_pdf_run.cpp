// doc_to_pdf_run [--format NAME] SRC DST: converts one document of any
// registered format to HTML through the program's converter registry, then
// the HTML to a paged PDF through HtmlTextToPdfHook. Exit codes as
// doc_to_html_run's.

#include "common/conversion_tool.h"
#include "office/document_conversion.h"

#include <QElapsedTimer>

namespace {

int Run(int argc, char** argv)
{
    const TToolOptions Options{QStringLiteral("doc_to_pdf_run"), {}, {QStringLiteral("--format")}};
    return RunConversionTool(argc, argv, Options, [](const TToolArguments& Args) {
        QElapsedTimer Timer;
        Timer.start();
        const auto Format = Args.Values.find(QStringLiteral("--format"));
        const TDocumentConversion Conversion =
            ConvertDocument(Args.Source, Format != Args.Values.end() ? Format->second : QString(), false);
        // The HTML stays in memory and reads as if it stood beside the
        // source, so that its relative references resolve there and
        // nothing is written beside the source or in a temporary folder.
        ConvertHtmlTextToPdf(Conversion.Output, Args.Source, Args.Dest);
        return QStringLiteral("%1, %2 bytes of HTML, %3 bytes of PDF in %4 s")
            .arg(ConversionSummary(Args.Source, Conversion))
            .arg(Conversion.Output.toUtf8().size())
            .arg(ToolFileSize(Args.Dest))
            .arg(Timer.elapsed() / 1000.0, 0, 'f', 3);
    });
}

const TConversionToolEntry Tool("doc_to_pdf_run", Run);

}  // namespace
