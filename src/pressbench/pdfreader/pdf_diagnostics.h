#pragma once
// The reader's diagnostics: a process-wide hook receives the messages of
// damaged parts the reader skips; while it is unset nothing is formatted.

#include <QString>

#include <exception>
#include <functional>

using TPDFDiagnosticHook = void (*)(const QString& Text);

// Exceptions the reader never turns into a diagnostic or swallows: aborts,
// memory exhaustion, output past its limit, encryption and protection.
bool IsFatalPDFException(const std::exception& Error);

void SetPDFDocumentDiagnosticHook(TPDFDiagnosticHook Hook);
TPDFDiagnosticHook PDFDocumentDiagnosticHook();

// Formats (only when the hook is set) and reports; a failing hook or
// formatter is swallowed unless its failure is fatal.
void ReportPDFDocumentDiagnostic(const std::function<QString()>& Format);

class TPDFDocument;
class TPDFPage;

void SetPDFPageDiagnosticHook(TPDFDiagnosticHook Hook);
TPDFDiagnosticHook PDFPageDiagnosticHook();
// "page %d: %s" with the page's number (PDFPageNumber) to the page hook.
void ReportPDFPageDiagnostic(TPDFDocument* Document, TPDFPage* Page, const std::function<QString()>& Format);
// The page's place in the document's page list from 1; 0 when not listed.
int PDFPageNumber(TPDFDocument* Document, TPDFPage* Page);

// "ClassName: message" of a non-fatal failure.
QString PDFExceptionText(const std::exception& Error);
