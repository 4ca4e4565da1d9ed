#pragma once
// PDF pages rendered into image files by one of two engines: the PDF kit
// by default, PDFium for files with axial shading (which the kit draws
// poorly) whenever PDFium can render. A page PDFium refuses hands that page
// and the rest of the job to the kit. Each run produces a one-line engine
// report.

#include <QString>

#include <functional>

class TPdfKitDocument;
class TPdfiumDocument;

enum TPdfImageEngine : int
{
    pieOff = 0,           // engine choice switched off
    pieKitNoShading = 1,  // the kit: no shading pattern found
    pieKitTooBig = 2,     // the kit: file too big to scan
    pieKitNoPdfium = 3,   // the kit: shading found, PDFium unavailable
    piePdfium = 4,        // PDFium
};

// Files above this size are not scanned.
inline constexpr qint64 ShadingScanLimit = 209715200;
// Largest page image in pixels the conversion renders.
inline constexpr qint64 MaxPageImagePixels = 40000000;

// Whether the file holds "/PatternType" 2 (axial shading). TooBig is set for
// files above ShadingScanLimit, which are not scanned.
bool HasShadingPattern(const QString& FileName, bool& TooBig);
TPdfImageEngine ChooseEngine(const QString& PdfFile);
// DPI lowered so that the largest page stays within MaxPixels (at least 1).
int LimitDpi(const TPdfKitDocument& Document, int DPI, qint64 MaxPixels);
// "<engine text> pages=<first>-<last> ms=<ms>"; empty for pieKitNoShading.
QString FormatEngineReason(int Engine, int FirstPage, int LastPage, qint64 ElapsedMs, int RefusedPage, int PdfiumPages);

// Pages FirstPage..LastPage of PdfFile rendered by PDFium (with form
// fields) into the TIFF Dest: colour pages with LZW, black and white ones
// with CCITT Group 4. On failure RefusedPage is the page that failed, Dest
// is left as it was and Document is closed.
bool RenderPagesToTiff(const QString& PdfFile, int DPI, int FirstPage, int LastPage, TPdfiumDocument& Document,
                       bool BlackAndWhite, const QString& Dest, int& RefusedPage);

// Receives engine reports (operation name + ": " + line, and the output).
using TEngineReportReceiver = std::function<void(const QString& Report, const QString& Dest)>;
// The process-wide receiver; returns the one set before.
TEngineReportReceiver SetEngineReportReceiver(TEngineReportReceiver Receiver);
// Hands Operation + ": " + Line (when not empty) to the receiver.
void ReportEngineRun(const QString& Operation, const QString& Line, const QString& Dest);

// Renders the pages of PdfFile (all when MaxPages is 0 or less) at DPI into
// Dest: one page as Dest itself, more as "<folder>/<name with '.' as
// '_'>_<n>.<ext>". TIFF targets get one multi-page file at 150 dpi. A format
// nothing here writes gives false and a deferred note for Dest.
bool ConvertPdfToImage(const QString& PdfFile, const QString& Dest, bool DeleteSource, int MaxPages, int DPI);
