#pragma once
// Every guard of the PDF reader in one record. The defaults hold unless a
// thread installs its own record (tests and fuzz harnesses lower them).

#include <QtGlobal>

struct TPDFReaderLimits
{
    // Object syntax.
    int MaxNestingDepth = 256;                // arrays and dictionaries inside each other
    int MaxTokenHistory = 1 << 20;            // tokens one object may leave in the history
    int MaxXRefSections = 4096;               // sections of one Prev chain
    qint64 MaxXRefEntries = qint64(1) << 23;  // cross-reference entries of all sections
    // Decoded bytes.
    qint64 MaxStreamBytes = qint64(256) << 20;   // one stream after its filters
    qint64 MaxDocumentBytes = qint64(1) << 30;   // all streams of one document
    qint64 MaxInflateRatio = 1100;               // output per input byte of one filter
    qint64 InflateRatioFloor = qint64(1) << 20;  // output every filter may reach regardless
    int MaxLZWTableEntries = 4096;
    // CCITT fax images.
    int MaxCCITTColumns = 1 << 16;
    int MaxCCITTRows = 1 << 17;
    // JBIG2 images.
    qint64 MaxJBIG2PagePixels = qint64(1) << 28;
    qint64 MaxJBIG2RegionPixels = qint64(1) << 28;
    qint64 MaxJBIG2SymbolPixels = qint64(1) << 24;
    int MaxJBIG2Symbols = 1 << 16;
    int MaxJBIG2SymbolCodeLength = 16;
    qint64 MaxJBIG2Steps = qint64(1) << 26;  // decisions and drawn symbol bytes of one image
    // JPEG 2000 images: components x pixels (the decoder holds 4 bytes each)
    // and tiles (the decoder sets each up while it reads the header).
    qint64 MaxJPXSamples = qint64(1) << 27;
    qint64 MaxJPXTiles = 4096;
    // Pages, applied by the content processor.
    qint64 MaxImagePixels = qint64(1) << 28;  // width x height of one image or mask
    int MaxTreeDepth = 256;                   // page tree and outline levels
    qint64 MaxTreeNodes = qint64(1) << 20;    // nodes one walk of them visits
    int MaxGraphicsStateDepth = 256;          // q nesting
    int MaxClipDepth = 256;
    int MaxFormDepth = 32;
    int MaxPatternDepth = 32;
    int MaxType3Depth = 32;
    qint64 MaxPageOperators = 10000000;
    qint64 MaxPageHtmlLength = qint64(1) << 23;  // characters one page writes; the rest of its content is skipped
    qint64 MaxHtmlLength = 1073741800;
};

// The record in force on the calling thread.
const TPDFReaderLimits& PDFReaderLimits();

// Installs Limits for the calling thread while the scope lives.
class TPDFReaderLimitsScope
{
public:
    explicit TPDFReaderLimitsScope(const TPDFReaderLimits& Limits);
    ~TPDFReaderLimitsScope();
    TPDFReaderLimitsScope(const TPDFReaderLimitsScope&) = delete;
    TPDFReaderLimitsScope& operator=(const TPDFReaderLimitsScope&) = delete;

private:
    const TPDFReaderLimits* FPrevious;
    TPDFReaderLimits FLimits;
};
