#pragma once
// The process-wide entry to the HTML-to-PDF conversion. The driver unit
// fills it at start-up, so that callers convert a file without linking the
// layout engine or the PDF writer.

#include <QString>

// Converts the HTML file ASource to the PDF file ADest; True when the PDF
// was delivered. Never raises.
using THtmlToPdfProc = bool (*)(const QString& ASource, const QString& ADest);

// Null until the driver unit has started.
extern THtmlToPdfProc HtmlToPdfHook;
