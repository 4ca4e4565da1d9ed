// doc_to_html_run [--text] [--format NAME] SRC DST: converts one document
// of any registered format to HTML (or, with --text, to plain text) through
// the program's converter registry after the program's full start-up, and
// writes DST in UTF-8. Exit code 0 when done, 1 when the conversion or the
// save failed, 2 when no converter serves the source or for a wrong
// command line, 3 when a limit cut the result short. The HTML starts with a
// byte-order mark, so that a browser opening the file reads it as UTF-8.

#include "common/conversion_tool.h"
#include "office/document_conversion.h"
#include "platform/core/safe_save.h"

namespace {

int Run(int argc, char** argv)
{
    const TToolOptions Options{
        QStringLiteral("doc_to_html_run"), {QStringLiteral("--text")}, {QStringLiteral("--format")}};
    return RunConversionTool(argc, argv, Options, [](const TToolArguments& Args) {
        const bool AsText = Args.Switches.contains(QStringLiteral("--text"));
        const auto Format = Args.Values.find(QStringLiteral("--format"));
        const TDocumentConversion Conversion =
            ConvertDocument(Args.Source, Format != Args.Values.end() ? Format->second : QString(), AsText);
        const QByteArray Bytes =
            (AsText ? QByteArray() : QByteArrayLiteral("\xEF\xBB\xBF")) + Conversion.Output.toUtf8();
        SaveBytesReplacing(Args.Dest, Bytes);
        return QStringLiteral("%1, %2 bytes of %3 in %4 s")
            .arg(ConversionSummary(Args.Source, Conversion))
            .arg(Bytes.size())
            .arg(AsText ? QStringLiteral("text") : QStringLiteral("HTML"))
            .arg(Conversion.Milliseconds / 1000.0, 0, 'f', 3);
    });
}

const TConversionToolEntry Tool("doc_to_html_run", Run);

}  // namespace
