// html_to_docx_run SRC DST: lays the HTML file SRC out on the measuring
// canvas after the program's full start-up, imports it into a new DOCX
// document and saves the package as DST. The benchmark's own tool: no
// program entry offers the import. Exit code 0 when done, 1 when the
// import or the save failed, 2 for a wrong command line, 3 when a limit
// cut the result short.

#include "common/conversion_tool.h"
#include "platform/core/safe_save.h"
#include "pressbench/canvas/gdiplus/canvas_gp.h"
#include "pressbench/layout/document.h"
#include "pressbench/office/docx/docx_document.h"
#include "pressbench/office/docx/docx_package_writer.h"

#include <QElapsedTimer>

#include <memory>

namespace {

int Run(int argc, char** argv)
{
    return RunConversionTool(argc, argv, {QStringLiteral("html_to_docx_run"), {}, {}}, [](const TToolArguments& Args) {
        QElapsedTimer Timer;
        Timer.start();
        auto Html = std::make_unique<THtDocument>(THtCanvasGP::StaticClass(), false);
        Html->LoadfromFile(Args.Source);
        Html->CalcSize(794, 1123);
        std::unique_ptr<TDOCXDocument> Docx = NewDocxImportDocument();
        Docx->ImportHTML(Html.get());
        const QByteArray Package = DOCXPackageBytes(*Docx);
        SaveBytesReplacing(Args.Dest, Package);
        return QStringLiteral("%1 bytes of DOCX in %2 s").arg(Package.size()).arg(Timer.elapsed() / 1000.0, 0, 'f', 3);
    });
}

const TConversionToolEntry Tool("html_to_docx_run", Run);

}  // namespace
