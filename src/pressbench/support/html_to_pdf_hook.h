#pragma once
// The process-wide entry to the HTML-to-PDF conversion. The driver unit
// fills it at start-up, so that callers convert a file without linking the
// layout engine or the PDF writer.

#include <QString>
#include <QtGlobal>

// Converts the HTML file ASource to the PDF file ADest; True when the PDF
// was delivered. Never raises; a conversion that is not delivered leaves
// its reason in HtmlToPdfFailure.
using THtmlToPdfProc = bool (*)(const QString& ASource, const QString& ADest);

// Null until the driver unit has started.
extern THtmlToPdfProc HtmlToPdfHook;

// The same for HTML held in memory that stands for the file ABaseFile:
// relative references resolve beside it and the reasons name it; it is
// never read.
using THtmlTextToPdfProc = bool (*)(const QString& AHtml, const QString& ABaseFile, const QString& ADest);
extern THtmlTextToPdfProc HtmlTextToPdfHook;

// Why the last conversion of this thread was not delivered, in one line
// naming the file; empty after a delivered one.
QString HtmlToPdfFailure();
void SetHtmlToPdfFailure(const QString& AReason);

// What one conversion may use. The programs' settings give the defaults;
// the command-line tools override them.
struct THtmlToPdfLimits
{
    // Seconds per document; 0: no limit.
    qint64 TimeLimitSeconds = 600;
    // Bytes of memory the process may hold; -1: half the machine's memory,
    // 0: no limit. A limit the system sets the process (address space, data
    // segment, control group) lowers any other.
    qint64 MemoryLimitBytes = -1;
    // Bytes of the main HTML document.
    qint64 SourceLimitBytes = qint64(1) << 30;
    // Pixels of one picture the PDF export paints itself: a box shadow
    // above it is left out, an emoji above it painted coarser.
    double PicturePixels = 8000000;
};
THtmlToPdfLimits& HtmlToPdfLimits();
// MemoryLimitBytes resolved: bytes, 0 for no ceiling; at most three
// quarters of ProcessMemoryLimitBytes.
qint64 HtmlToPdfMemoryCeiling();
