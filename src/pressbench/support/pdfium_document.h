#pragma once
// Page rendering through the PDFium library, loaded once at run time from
// the program's folder or the system's library path: a document held in
// memory that renders pages at a resolution (with form fields and
// annotations on request), and a one-shot page render of a file.

#include <QByteArray>
#include <QImage>
#include <QString>

// Loads the library on the first call and answers whether it is there with
// every required entry; later calls answer the first result.
bool LoadPdfiumLibrary();
// The library is there with every entry page rendering needs.
bool PdfiumCanRender();
// The folder the library is looked for first (the program's folder unless a
// host or test sets another before the first load).
void SetPdfiumLibraryFolder(const QString& Folder);
// Releases the library; the next LoadPdfiumLibrary loads it again.
void UnloadPdfiumLibrary();
// The library's own hook that refuses a page from then on (0: none); false
// when the loaded library has none.
bool SetPdfiumRefusedPage(int Page);

class TPdfiumDocument
{
public:
    TPdfiumDocument() = default;
    virtual ~TPdfiumDocument();
    TPdfiumDocument(const TPdfiumDocument&) = delete;
    TPdfiumDocument& operator=(const TPdfiumDocument&) = delete;

    // Opens the whole file from memory; the same file (name compared
    // ignoring case) stays open. Empty files and files above 2147483647
    // bytes are refused.
    bool Open(const QString& AFileName);
    void Close();
    bool IsOpen() const { return FDoc != nullptr; }
    int PageCount() const { return FPageCount; }

    // Page APage (1-based) at ADPI (150 when 0 or less) as a 24-bit image.
    // With AWithAnnots the annotations and form fields are drawn; the next
    // render after form fields reloads the document first.
    virtual bool RenderPage(int APage, int ADPI, QImage& ABmp, bool AWithAnnots);
    bool PageSizePt(int APage, double& AWidthPt, double& AHeightPt) const;

    // Documents loaded, open now and reloaded after form rendering.
    static int Loads();
    static int OpenNow();
    static int Reparses();

private:
    bool Reload();

    QString FFileName;
    QByteArray FData;
    void* FDoc = nullptr;
    int FPageCount = 0;
    bool FFormSeen = false;
};

// Opens FileName, renders Page as RenderPage does and closes it again.
bool RenderPdfFilePage(const QString& FileName, int Page, int DPI, QImage& Bmp, bool WithAnnots);
