#pragma once
// The HTML-to-PDF driver: one HTML file becomes one PDF file through the
// engine. It chooses the recording canvas, loads, lays out and pages the
// document, hands the pages to the exporter registered as "PDF" as they are
// made (TPdfPageStream) and drops blank trailing pages. Around it: the
// exporter that keeps the pages from the first one with CJK text until the
// end so that the CJK language of the whole text steers the font fallback,
// a time budget for layout, paging and export, recovery when the process
// runs out of graphics objects, and the unit start-up.
//
// A conversion never reports success for a stale, partial or truncated
// file: source and destination are checked before the work, the PDF is
// written to a temporary file beside the target and renamed over it only
// once complete, and a conversion stopped by its time or memory limit is
// not delivered; a failed one leaves an older file alone and its reason in
// HtmlToPdfFailure.

#include "pressbench/canvas/canvas.h"
#include "pressbench/pdfexport/html_pdf_export.h"

#include <QString>
#include <QtGlobal>

#include <memory>
#include <optional>
#include <vector>

class THtDocument;
class THtMetaImageRec;
class THtPage;
class TPdfPageStream;

// The "PDF" exporter of the program: pages are kept while the document is
// exported and rendered at EndDocument, after the CJK kind of all their
// text has been given to the document's font fallback (with StreamPages,
// only the pages from the first whose drawing the hint can change).
class TxHtPdfWriterExportCJK : public THtPdfWriterExport
{
public:
    static QString FileFormat() { return QStringLiteral("PDF"); }
    static THtPagedExporterClass StaticClass() { return HtExporterClassOf<TxHtPdfWriterExportCJK>(); }

    void BeginDocument() override;
    // While deferring, the page is kept (the recording canvas owns its list)
    // and True is answered without the time-limit check. With StreamPages,
    // pages are rendered (and their records freed) as they come until one
    // needs the hint; from that one on they are kept.
    bool RenderPage(THtMetaList& AMeta, qint32 APageWidthPixels, qint32 APageHeightPixels) override;
    // Sets the CJK hint, then renders the kept pages, stopping after the
    // first that the time limit refuses; the kept pages are dropped in any
    // case.
    void EndDocument() override;

    struct TxHtPdfWriterKeptPage
    {
        THtMetaList* Meta = nullptr;  // not owned
        qint32 W = 0;
        qint32 H = 0;
    };
    // The text of every text record holding a character above U+10FF, each
    // followed by a space; collecting stops after the page that brings the
    // text beyond 1,048,575 characters, counting ACollected characters
    // collected before.
    static QString CollectCJKText(const std::vector<TxHtPdfWriterKeptPage>& APages, qsizetype ACollected = 0);
    // Whether the CJK hint can change how the page draws: a text record
    // holds kana, hangul or a Han-script character (what the hint counts and
    // steers), or a picture draws text of its own. AWideText is what the
    // page adds to CollectCJKText.
    static bool PageNeedsCJKHint(const THtMetaList& AMeta, qsizetype& AWideText);

    // Set by a caller that drops the pages after the export: each kept
    // page's records are freed once its last sheet is written, so they do
    // not stand beside the growing document.
    bool ReleaseRenderedPages = false;
    // Set by a caller that hands each page's own list once, as the page is
    // made (TPdfPageStream).
    bool StreamPages = false;

private:
    bool FDeferred = false;
    std::vector<TxHtPdfWriterKeptPage> FPages;
    // What the pages rendered at once added to CollectCJKText.
    qsizetype FStreamedWideText = 0;
};

// The clocks and platform counts the driver reads; tests inject their own.
struct THtPdfDriverSources
{
    // Milliseconds the conversion may still take (0: no budget).
    int (*TimeLeft)(int Default) = nullptr;
    // The 64-bit millisecond tick of the budget.
    quint64 (*Tick)() = nullptr;
    // The process's live graphics objects.
    quint32 (*GdiObjects)() = nullptr;
    // The process's resident bytes, against the memory ceiling.
    qint64 (*Memory)() = nullptr;
    // The registry store holding "GDIProcessHandleQuota"; empty: the program's.
    QString QuotaRegistryFile;
};
// The sources in force; the defaults are the real services.
THtPdfDriverSources& HtPdfDriverSources();
// Puts the real services back.
void ResetHtPdfDriverSources();

// Why a conversion was stopped short.
enum class TDudPdfStop
{
    None,
    Time,
    Memory
};

// The time budget of a conversion and its memory ceiling. Ticks are 64-bit
// milliseconds.
class TDudPdfBudget
{
public:
    // Starts now with a soft budget of ABudgetMS; the hard deadline starts
    // at the soft one.
    explicit TDudPdfBudget(qint32 ABudgetMS);

    // The layout may use the time up to the hard deadline (at least one
    // second) and the memory up to the ceiling; it reads the budget's
    // clocks. Paging asks DocNewPage before every page.
    void ArmLayout(THtDocument& ADoc);
    // False (and LayoutGaveUp) when the layout ran out of its budget.
    bool LayoutAlive(const THtDocument& ADoc);
    // True lets paging start page APage (0 for the first); refused past the
    // budget or the memory ceiling.
    bool DocNewPage(THtDocument* Sender, qint32 APage);
    // True when ADelivered and the conversion was neither given up nor
    // stopped short by a limit.
    bool Report(const QString& ADestFile, bool ADelivered) const;
    // "conversion of ASource stopped: time limit (N s) reached", or the
    // memory limit in MB; empty when not stopped.
    QString StopText(const QString& ASource) const;

    qint64 FStart = 0;
    qint64 FDeadline = 0;
    qint64 FHardDeadline = 0;
    qint32 FBudgetMS = 0;
    qint64 FPagingStop = 0;
    qint64 FTPage0 = 0;
    qint64 FTExport = 0;
    qint64 FTDone = 0;
    bool PagingCut = false;
    bool LayoutGaveUp = false;
    qint32 LaidOut = 0;
    qint32 Rendered = -1;
    bool RasterMode = false;
    // Bytes the process may hold (0: no ceiling).
    qint64 MemoryLimitBytes = 0;
    TDudPdfStop Stopped = TDudPdfStop::None;
    // Keeps the first reason.
    void Stop(TDudPdfStop AWhy);
    bool MemoryExceeded() const;
};

// Converts; True when the conversion delivered a complete PDF at ADest.
// Before any work the source (CheckDocumentSource, under the limit of
// HtmlToPdfLimits) and the destination (ConversionDestinationCheck) are
// checked. Exceptions propagate, except a failure with the process near its
// graphics-object quota, which is noted and answers False; an answer False
// leaves its reason in HtmlToPdfFailure.
bool ConvertHTMLToPDF(const QString& ASource, const QString& ADest, bool AFitInOnePage, bool ALandscape,
                      THtCanvasClass ACanvasClass, bool ARasterMode = false);
// ConvertHTMLToPDF for HTML held in memory: AHtml stands for the file
// ABaseFile, which is never read. Relative references resolve beside it,
// the checks and messages name it, and it may not be ADest.
bool ConvertHTMLTextToPDF(const QString& AHtml, const QString& ABaseFile, const QString& ADest, bool AFitInOnePage,
                          bool ALandscape, THtCanvasClass ACanvasClass, bool ARasterMode = false);
// ConvertHTMLToPDF with the defaults; any exception gives False, its text
// (naming the source) in HtmlToPdfFailure, which is cleared on success.
bool SafeConvertHTMLToPDF(const QString& ASource, const QString& ADest);
// The same for ConvertHTMLTextToPDF.
bool SafeConvertHTMLTextToPDF(const QString& AHtml, const QString& ABaseFile, const QString& ADest);
// Raises EFCreateError "cannot write DEST: REASON" when ADest cannot be
// replaced (CheckFileReplaceable) or is the source file itself.
void ConversionDestinationCheck(const QString& ASource, const QString& ADest);

// The recording canvas of a conversion: ACanvasClass when given, else the
// Direct2D one for files with right-to-left text and the GDI one otherwise.
THtCanvasClass ConversionCanvasClass(const QString& ASource, THtCanvasClass ACanvasClass);
// Whether two right-to-left code points follow each other directly in the
// file (UTF-16 by its byte-order mark, else UTF-8). Only a regular file is
// read, in blocks, up to the source limit of HtmlToPdfLimits.
bool HasRightToLeftText(const QString& FileName);
// The same test on text in memory.
bool TextHasRightToLeft(QStringView AText);
// Marks the blank pages at the end Disabled, unless every page is blank;
// the first AWritten pages were written already, with content.
void DisableTrailingBlankPages(THtDocument& Doc, qint32 AWritten = 0);
// A page that is not recorded has content; a recorded one when it holds
// visible text, a picture that is not a single transparent pixel, a path,
// an ellipse, a shadow or a stroked rectangle.
bool PageHasContent(THtPage& APage);
// A PNG or GIF of 1 x 1 pixels whose only pixel is fully transparent.
bool IsTransparentPixelImage(const THtMetaImageRec& Rec);
// Null when the conversion has neither time left to budget nor a memory
// ceiling (without a time limit the deadlines lie 2^31 ms ahead). In raster
// mode the soft budget is 60 percent of the time left.
std::unique_ptr<TDudPdfBudget> CreateConversionBudget(bool ARasterMode);
// The registered "PDF" exporter, null when there is none; with a budget
// limited to its deadline and memory ceiling. Its pages' records are freed
// as they are written (the document is done with once exported); with
// AStreamPages it takes pages as they are made (TPdfPageStream).
std::unique_ptr<THtPagedExporter> CreatePdfExporter(const TDudPdfBudget* Budget, bool AStreamPages);
// Writes the enabled pages to ADest (temporary file, then rename); True
// once the file is complete. With a Stream the pages it did not write yet
// go to its exporter; otherwise, with a budget, the pages go to an exporter
// of CreatePdfExporter. With a budget, a conversion stopped short by a
// limit, before or during the export, writes nothing and answers False.
bool ExportDocumentToPDF(THtDocument& Doc, const QString& ADest, TDudPdfBudget* Budget,
                         TPdfPageStream* Stream = nullptr);
// "GDIProcessHandleQuota" of the registry store when it lies in 256 ..
// 65536, else 10000.
quint32 GdiProcessHandleQuota();
// Count and Quota are filled; True when Count reached nine tenths of Quota.
bool GdiQuotaReached(quint32& Count, quint32& Quota);
// The font-cache limit of the environment: none with QM_NO_HTFONTTRIM=1,
// else QM_HTFONTTRIM_MAX (256 when absent or not an integer).
std::optional<int> HtFontTrimLimitFromEnvironment();

// Start-up, after the document readers: the exporter registers as "PDF",
// then the driver publishes HtmlToPdfHook, puts the CJK exporter in the
// exporter's place and sets the trim limit of the shared font collections.
void InitHtmlPdfExportUnits();
// Clears HtmlToPdfHook.
void DoneHtmlPdfExportUnits();
