/*
 * Merges files by loading each one and copying all its pages into a single growing document, which
 * is saved once at the end. A file that fails adds a status text and is passed over, so the
 * statuses stay parallel to the input list.
 */
#include "platform/pdfkit/pdf_kit_merge.h"

#include "platform/pdfkit/pdf_kit_impl.h"

#include <qpdf/Pl_Discard.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

namespace {

QString FailureStatus(int Code)
{
    return QStringLiteral("File not merged: ") + PdfKitErrorText(Code);
}

}  // namespace

// Decodes every page's content: a file the viewer could not show is not
// merged by the full merge.
bool TPdfKitDocument::ContentReadable() const
{
    try {
        for (QPDFObjectHandle Page : FImpl->Pdf->getAllPages()) {
            // The decoded bytes are thrown away; only an exception on the way matters.
            Pl_Discard Sink;
            QPDFPageObjectHelper(Page).pipeContents(&Sink);
        }
        return true;
    } catch (const std::exception&) {
        FImpl->LastError = pkeDamaged;
        return false;
    }
}

int MergePdfFiles(const QStringList& Files, const QString& Dest, QStringList& Statuses, bool Fast)
{
    Statuses.clear();
    TPdfKitDocument Merged;
    int Count = 0;
    for (const QString& File : Files) {
        TPdfKitDocument Source;
        // The order counts: content is checked only after a successful load, and either failure
        // leaves its code in Source.
        if (!Source.LoadFromFile(File) || (!Fast && !Source.ContentReadable())) {
            Statuses.append(FailureStatus(Source.LastErrorCode()));
            continue;
        }
        QList<int> Pages;
        for (int Page = 1; Page <= Source.PageCount(); ++Page)
            Pages.append(Page);
        // A failed copy leaves its code in the receiving document, not in Source.
        if (!Merged.CopyPages(Source, Pages)) {
            Statuses.append(FailureStatus(Merged.LastErrorCode()));
            continue;
        }
        Statuses.append(PdfKitMergeSuccess);
        ++Count;
    }
    if (Count == 0 || !Merged.SaveToFile(Dest))
        return 0;
    return Count;
}
