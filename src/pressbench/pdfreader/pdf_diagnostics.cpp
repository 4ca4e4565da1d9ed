#include "pressbench/pdfreader/pdf_diagnostics.h"

#include "pressbench/office/base/office_exceptions.h"

#include <atomic>
#include <new>
#include <typeinfo>

namespace {

std::atomic<TPDFDiagnosticHook> DocumentHook{nullptr};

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
    const TPDFDiagnosticHook Hook = DocumentHook;
    if (!Hook)
        return;
    try {
        Hook(Format());
    } catch (const std::exception& Error) {
        if (IsFatalPDFException(Error))
            throw;
    }
}

QString PDFExceptionText(const std::exception& Error)
{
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
