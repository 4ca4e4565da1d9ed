#pragma once
// Printing a PDF file through the CUPS scheduler, as the stand-in component
// does it: check the file and the queue, submit, wait for the job's end.

#include <QString>

// Prints Source on the CUPS queue Printer with the component's Params
// ("-ps<paper>" becomes the media option; other keys are ignored) and waits
// until the job has ended. Returns the error text, empty on success.
QString PrintPdfThroughCups(const QString& Source, const QString& Printer, const QString& Params);

// "PlatenX stand-in ... (CUPS x.y.z)".
QString StandInVersionText();
