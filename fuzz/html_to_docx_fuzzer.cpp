// Hostile HTML laid out on the measuring canvas and imported into a DOCX
// document started from the built-in package, which is then written as a
// package in memory. The import must not write outside its grid arrays,
// recurse past the parser's nesting limit or write part names that leave
// the package. Reading packages is docx_reader's work: reading this one
// back took a fifth of the time and met only well-formed parts.

#include "docx_fuzz_support.h"

#include "pressbench/canvas/gdiplus/canvas_gp.h"
#include "pressbench/elements/element_units.h"
#include "pressbench/layout/document.h"
#include "pressbench/office/docx/docx_package_writer.h"

#include <QGuiApplication>

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    fuzz::EnsureApp<QGuiApplication>();
    fuzz::StartDocx();
    static const bool Started = [] {
        InitCanvasGP();
        StartElementEngine();
        return true;
    }();
    (void)Started;
    try {
        auto Html = std::make_unique<THtDocument>(THtCanvasGP::StaticClass(), false);
        Html->OnGetUrl = [](THtDocument*, const QString&, QString& Result, TElement*) { Result.clear(); };
        Html->SetLayoutBudgetMS(fuzz::LayoutBudgetMS);
        Html->Parse(fuzz::Text(Data, Size));
        Html->CalcSize(800, 600);
        std::unique_ptr<TDOCXDocument> Docx = NewDocxImportDocument();
        Docx->ImportHTML(Html.get());
        const QByteArray Package = DOCXPackageBytes(*Docx);
        fuzz::Check(Package.startsWith("PK"), "the written package is no ZIP archive");
    } catch (const Exception&) {
    }
    return 0;
}
