/*
 * Sends recorded pages to the exporter while layout is still running, taking the document's
 * new-page callback as the sign that the page before is finished. FWritten is the shared cursor:
 * PageDone moves it over the pages it has rendered, and Finish goes on from there. FStopped leaves
 * the rest to Finish, while FRefused ends all output. Finish has to be called explicitly, since
 * the destructor only restores the callback.
 */
#include "pressbench/pdfexport/html_pdf_page_stream.h"

#include "pressbench/canvas/canvas_page.h"
#include "pressbench/canvas/meta_canvas.h"
#include "pressbench/canvas/paged_exporter.h"
#include "pressbench/layout/document.h"
#include "pressbench/pdfexport/html_pdf_driver.h"

TPdfPageStream::TPdfPageStream(THtDocument& ADoc, THtPagedExporter& AExporter)
    : FDoc(ADoc), FExporter(AExporter), FEarlier(ADoc.OnNewPage)
{
    FExporter.BeginDocument();
    // Page APage begins: the one before it is complete.
    FDoc.OnNewPage = [this](THtDocument* Sender, qint32 APage) {
        // If the earlier handler refuses the new page, the finished one is not handed over here
        // and stays for Finish.
        if (FEarlier && !FEarlier(Sender, APage))
            return false;
        if (APage > 0)
            PageDone(APage - 1);
        return true;
    };
}

TPdfPageStream::~TPdfPageStream()
{
    FDoc.OnNewPage = FEarlier;
}

bool TPdfPageStream::Applies(const THtDocument& ADoc)
{
    const auto* Meta = dynamic_cast<const THtMetaCanvas*>(ADoc.Surface.get());
    return Meta && Meta->MultipageOrientation() == coDefault && Meta->PrintOrder.empty();
}

void TPdfPageStream::PageDone(qint32 AIndex)
{
    THtCanvas* Canvas = FDoc.Surface.get();
    if (FStopped || FRefused || !Canvas || AIndex < FWritten || AIndex >= Canvas->PageCount())
        return;
    auto* Page = dynamic_cast<THtPageMeta*>(Canvas->Pages(AIndex));
    if (!Page || THtMetaCanvas::HoldsPageCountPlaceholder(Page->Meta)) {
        FStopped = true;
        return;
    }
    if (!PageHasContent(*Page))
        return;
    // Catches up on blank pages held back before: with FWritten at 2 and pages 2 and 3 blank,
    // finishing page 4 writes 2, 3 and 4.
    for (; FWritten <= AIndex; ++FWritten) {
        auto* Next = static_cast<THtPageMeta*>(Canvas->Pages(FWritten));
        if (!FExporter.RenderPage(Next->Meta, Next->WidthPx, Next->HeightPx)) {
            // The PDF exporter draws a page even when it answers false, so this one counts as
            // written.
            ++FWritten;
            FRefused = true;
            return;
        }
    }
}

void TPdfPageStream::Finish()
{
    try {
        THtCanvas* Canvas = FDoc.Surface.get();
        for (qint32 i = FWritten; !FRefused && Canvas && i < Canvas->PageCount(); ++i) {
            auto* Page = dynamic_cast<THtPageMeta*>(Canvas->Pages(i));
            if (Page && !Page->Disabled && !FExporter.RenderPage(Page->Meta, Page->WidthPx, Page->HeightPx))
                FRefused = true;
        }
    } catch (...) {
        FExporter.EndDocument();
        throw;
    }
    FExporter.EndDocument();
}
