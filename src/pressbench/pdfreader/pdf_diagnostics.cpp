/*
 * Keeps two process-wide hook pointers, one for document messages and one for page messages, and
 * hands them text that is built only while a hook is set. Both reporting calls go through Report,
 * which swallows a failure of the formatter or the hook unless IsFatalPDFException picks it out.
 * The page variant wraps the caller's formatter to put the page number in front, so the search for
 * the page is also skipped while no hook is set.
 */
#include "pressbench/pdfreader/pdf_diagnostics.h"

#include "pressbench/office/base/office_exceptions.h"
#include "pressbench/pdfreader/pdf_file_structure.h"
#include "pressbench/pdfreader/pdf_page.h"

#include <atomic>
#include <new>
#include <typeinfo>

namespace {

std::atomic<TPDFDiagnosticHook> DocumentHook{nullptr};
std::atomic<TPDFDiagnosticHook> PageHook{nullptr};

void Report(TPDFDiagnosticHook Hook, const std::function<QString()>& Format)
{
    // The hook came in by value, so clearing it on another thread cannot null it between this test
    // and the call.
    if (!Hook)
        return;
    try {
        Hook(Format());
    } catch (const std::exception& Error) {
        if (IsFatalPDFException(Error))
            throw;
    }
}

}  // namespace

bool IsFatalPDFException(const std::exception& Error)
{
    return dynamic_cast<const EAbort*>(&Error) || dynamic_cast<const std::bad_alloc*>(&Error)
           || dynamic_cast<const EHtOfficeTooLarge*>(&Error) || dynamic_cast<const EHtOfficeFileEncrypted*>(&Error)
           || dynamic_cast<const EHtOfficeFileProtected*>(&Error);
}

void SetPDFDocumentDiagnosticHook(TPDFDiagnosticHook Hook)
{
    DocumentHook = Hook;
}

TPDFDiagnosticHook PDFDocumentDiagnosticHook()
{
    return DocumentHook;
}

void ReportPDFDocumentDiagnostic(const std::function<QString()>& Format)
{
    Report(DocumentHook, Format);
}

void SetPDFPageDiagnosticHook(TPDFDiagnosticHook Hook)
{
    PageHook = Hook;
}

TPDFDiagnosticHook PDFPageDiagnosticHook()
{
    return PageHook;
}

void ReportPDFPageDiagnostic(TPDFDocument* Document, TPDFPage* Page, const std::function<QString()>& Format)
{
    Report(PageHook, [&] { return QStringLiteral("page %1: %2").arg(PDFPageNumber(Document, Page)).arg(Format()); });
}

int PDFPageNumber(TPDFDocument* Document, TPDFPage* Page)
{
    if (!Document || !Page)
        return 0;
    for (std::size_t i = 0; i < Document->Pages.size(); ++i)
        if (Document->Pages[i].get() == Page)
            return int(i) + 1;
    return 0;
}

QString PDFExceptionText(const std::exception& Error)
{
    // typeid names depend on the compiler and may be mangled, so the reader's common exception
    // types get fixed names below; other types keep this one.
    QString Name = QString::fromLatin1(typeid(Error).name());
    if (dynamic_cast<const EHtOfficeFileCorrupted*>(&Error))
        Name = QStringLiteral("EHtOfficeFileCorrupted");
    else if (dynamic_cast<const EHtOfficeException*>(&Error))
        Name = QStringLiteral("EHtOfficeException");
    else if (dynamic_cast<const EConvertError*>(&Error))
        Name = QStringLiteral("EConvertError");
    const auto* Own = dynamic_cast<const Exception*>(&Error);
    return Name + QStringLiteral(": ") + (Own ? Own->Message() : QString::fromUtf8(Error.what()));
}
