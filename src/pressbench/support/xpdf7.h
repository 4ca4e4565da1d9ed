#pragma once
// The program's PDF document object over the PDF kit: kit-style result
// codes and error texts, direct-access handles, fonts by name, the producer
// stamp, version changes that keep the outlines, page normalisation that
// keeps annotations in place, page names, and the rasterising operations
// (pages to image files, pictures of pages, picture-only copies, EPS and
// multi-page TIFF with a PDFium route for shaded files).

#include "platform/pdfkit/pdf_kit_document.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <optional>
#include <vector>

class TPdfiumDocument;

// Render format codes of RenderPageToFile and RenderDocumentToPageNames.
enum TPdfRenderFormat : int
{
    prfBMP = 0,
    prfJPEG = 1,
    prfWMF = 2,
    prfEMF = 3,
    prfEPS = 4,
    prfPNG = 5,
    prfGIF = 6,
    prfTIFF = 7,
    prfEMFPlus = 8,
};

class TxPDF : public TPdfKitDocument
{
public:
    TxPDF();
    ~TxPDF() override;

    // --- loading (results: 1 success, 0 failure with LastErrorCode)
    // Also remembers FileName as the loaded file on success.
    int LoadFromFile(const QString& FileName, const QString& Password);
    int LoadFromFileEx(const QString& FileName, const QString& Password);
    // The renderer is always the kit's own: no effect.
    void SetRenderEx() {}
    const QString& LoadedPdf() const { return FLoadedPdf; }
    // Direct access: a handle (above 0) of the file opened on its own, 0 on
    // failure.
    int DAOpenFile(const QString& InputFileName, const QString& Password);
    int DAOpenFileReadOnly(const QString& InputFileName, const QString& Password);
    // 1 when the handle was open.
    int DACloseFile(int FileHandle);
    // 0 for a handle that is not open.
    int DAGetPageCount(int FileHandle) const;

    QString LastErrorStr() const;
    // PDF/A output cannot be made here: always false.
    bool SetPDFAModeEx(int PDFA_Ver, bool NewDocument);

    // --- fonts
    // Courier, Helvetica, Symbol and ZapfDingbats (any case) are standard
    // fonts 0, 4, 12 and 13 by those names; other names are TrueType fonts
    // to embed. Answers the font id (from 1) and selects it.
    int AddFont(const QString& FontName);
    // Adds the fonts the document's pages use; answers how many it has now.
    int FindFonts();
    bool SelectFont(int FontId);
    int StandardFontOf(int FontId) const;
    // The selected font's name without subset prefix ("ABCDEF+") and style
    // suffix (",Bold").
    QString GetFontName() const;

    // Creator: the program's name; producer: "Brevanta".
    void FixProducer();
    QString GetVersion() const;
    // "1." + the number after the first "." of Value, by copying the pages
    // into a new document whose outlines are rebuilt; nothing happens for
    // the current version or a value without minor number.
    void SetVersion(const QString& Value);

    // Moves the page's visible area to the origin; on an unrotated page the
    // annotations follow. Answers 1 when the page changed, else 0.
    int NormalizePage(int Page, int NormalizeOptions);

    static QString PageName(int Width, int Height, int Units);

    bool SaveToEPS(const QString& EPSFileName);
    // No printer here writes XPS: always false.
    bool SaveToXPS(const QString& XPSFileName);
    // Loads SourceFile and writes the pages ExtractPages names, each as a
    // picture of itself at 150 dpi, to DestFile; false when nothing was
    // written.
    bool ExtractFilePagesEx2(const QString& SourceFile, const QString& Password, const QString& DestFile,
                             const QString& ExtractPages);
    // Replaces the document by one holding a 300 dpi picture of every page.
    void MakeNonSearchable();

    // Page (1-based) at DPI into FileName in the render format Format: 1
    // done, 0 rendering failed, 2 the file could not be written.
    int RenderPageToFile(double DPI, int Page, int Format, const QString& FileName);
    // Pages StartPage..EndPage to BaseName with "%p" (or the page number
    // before the extension) standing for the page: 1 done, 0 failure.
    // Raises EFCreateError ("Error") when a page file cannot be created.
    int RenderDocumentToPageNames(double DPI, int StartPage, int EndPage, int Options, const QString& BaseName);
    // The pages of PageRanges ("1-5", "3") into one TIFF: ImageOptions 0
    // colour, 1 black and white. With ShadingTiffPdf set PDFium renders
    // until it refuses a page. 1 done, 0 failure.
    int RenderAsMultipageTIFFToFile(double DPI, const QString& PageRanges, int ImageOptions, int OutputOptions,
                                    const QString& FileName);
    static QString ShadingCopyName();

    QString ShadingTiffPdf;
    int ShadingTiffPdfiumPages = 0;
    int ShadingTiffRefusedPage = 0;

private:
    int OpenHandle(const QString& InputFileName, const QString& Password);

    std::map<int, std::unique_ptr<TPdfKitDocument>> FHandles;
    int FNextHandle = 1;
    std::unique_ptr<TPdfiumDocument> FShadingTiffDoc;
    QString FLoadedPdf;
    struct TFont
    {
        QString Name;
        int Standard = -1;  // standard font number, -1 for others
    };
    std::vector<TFont> FFonts;
    int FSelectedFont = 0;
};

// Writes a rendered page in render format Format (BMP, JPEG at quality 75,
// PNG, GIF, single-page TIFF or EMF) with DPI as its resolution. False when
// the format has no writer here or writing fails (the file is deleted).
bool SaveRenderedPage(const QImage& Image, int Format, int DPI, const QString& FileName);

struct TPDFOutline
{
    QString Title;
    int Page = 0;
    bool HasTarget = false;
    bool LeftIsNull = true;
    bool TopIsNull = true;
    double Left = 0;
    double Top = 0;
};

// A document's outline tree kept while its pages are replaced, then built
// again in the new document.
class TOutlineStore
{
public:
    struct TNode
    {
        TPDFOutline Outline;
        std::vector<TNode> Children;
    };

    // Takes the tree of PDF's document; PDF must outlive the store.
    explicit TOutlineStore(TxPDF& PDF);
    // Adds the tree to PDF's current document: each item leads to the top
    // of its page (page 1's height), or to its stored destination.
    void Restore();
    const std::vector<TNode>& Tree() const { return FTree; }

private:
    TxPDF& FPDF;
    std::vector<TNode> FTree;
};
