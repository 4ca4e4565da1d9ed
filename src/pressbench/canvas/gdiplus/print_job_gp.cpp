/*
 * Turns the print dialog's answer into a page range and wraps the printed pages in printer jobs.
 * Begin opens the first job, StartPage goes before each page and may replace the job, and the
 * destructor ends whatever is still open.
 */
#include "pressbench/canvas/gdiplus/print_job_gp.h"

#include "platform/printing/print_dialog.h"
#include "platform/printing/printer.h"
#include "pressbench/canvas/gdiplus/printer_gp.h"

#include <algorithm>

bool AskPrintRange(QObject* PrintDialog, qint32 Count, bool WithCopies, THtPrintRange& Range)
{
    Range = THtPrintRange{1, Count, 1};
    if (!PrintDialog)
        return true;
    TPrintDialogRequest Request;
    Request.MinPage = 1;
    Request.MaxPage = Count;
    Request.FromPage = 1;
    Request.ToPage = Count;
    if (!PrintDialogService().Execute(Request))
        return false;
    if (Request.PageNumbers) {
        // With Count 5, a request for 3 to 9 gives 3 to 5, and one for 7 to 9 gives First 7 and
        // Last 5, an empty range.
        Range.First = std::max(Request.FromPage, 1);
        Range.Last = std::min(Request.ToPage, Count);
    }
    if (WithCopies)
        Range.Copies = std::max(Request.Copies, 1);
    return true;
}

THtPrintDocument::THtPrintDocument(const QString& Title)
{
    Printer().SetTitle(Title.isEmpty() ? QStringLiteral("Unnamed") : Title);
}

THtPrintDocument::~THtPrintDocument()
{
    End();
}

bool THtPrintDocument::Begin(TCSSOrientation Orientation)
{
    // Set before BeginDoc so that the new job uses it; coDefault counts as portrait.
    THtPrinter::SetOrientation(Orientation == coLandscape ? coLandscape : coPortrait);
    try {
        Printer().BeginDoc();
    } catch (const EPrinter&) {
        return false;
    }
    return Printer().Printing();
}

bool THtPrintDocument::StartPage(TCSSOrientation Orientation)
{
    const TCSSOrientation Current = Printer().Orientation() == DMORIENT_LANDSCAPE ? coLandscape : coPortrait;
    const bool Switch = Orientation != coDefault && Orientation != Current;
    if (Switch) {
        End();
        // A new job opens with its own first page, so NewPage is not called on this branch.
        if (!Begin(Orientation))
            return false;
    } else if (FPages > 0) {
        Printer().NewPage();
    }
    ++FPages;
    return true;
}

void THtPrintDocument::End()
{
    if (!Printer().Printing())
        return;
    // End also runs in the destructor, where an escaping exception would terminate the process, so
    // a failed EndDoc is turned into Abort.
    try {
        Printer().EndDoc();
    } catch (const EPrinter&) {
        Printer().Abort();
    }
}
