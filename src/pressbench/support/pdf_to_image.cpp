/*
 * Renders the pages of a PDF to pictures with the kit, or with PDFium when the raw file holds a
 * type 2 pattern and PDFium is available. ConvertPdfToImage loads the file in the kit, caps the
 * resolution, and then either lets the kit write one multipage TIFF or writes a file per page
 * through TRun, where a page that PDFium refuses sends the whole job back to the kit. The engine,
 * the refused page and the count of PDFium pages end up in a report line for a process-wide
 * receiver, which a mutex guards.
 */
#include "pressbench/support/pdf_to_image.h"

#include "platform/pdfkit/pdf_kit_document.h"
#include "pressbench/support/file_util.h"
#include "pressbench/support/info_notes.h"
#include "pressbench/support/pdfium_document.h"
#include "pressbench/support/tiff_writer.h"
#include "pressbench/support/xpdf7.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImageWriter>
#include <QMutex>

#include <cmath>
#include <cstring>

namespace {

constexpr qint64 ScanChunk = 1048576;
// Must hold the longest match less one byte: 12 for the key, 32 blanks, "2" and the byte after it
// make 46.
constexpr int ScanOverlap = 64;

bool IsPdfWhite(char C)
{
    return C == 0 || C == '\t' || C == '\n' || C == '\f' || C == '\r' || C == ' ';
}

// "/PatternType", 1 to 32 white-space bytes, "2", then a byte that is
// neither "." nor a digit.
bool ContainsAxialShading(const QByteArray& Buffer)
{
    static const QByteArray Key = QByteArrayLiteral("/PatternType");
    for (qsizetype At = Buffer.indexOf(Key); At >= 0; At = Buffer.indexOf(Key, At + 1)) {
        qsizetype I = At + Key.size();
        const qsizetype WhiteStart = I;
        // Counts up to 33 so that a run of 33 blanks or more can be told from the 32 allowed.
        while (I < Buffer.size() && I - WhiteStart < 33 && IsPdfWhite(Buffer.at(I)))
            ++I;
        const qsizetype White = I - WhiteStart;
        // The byte after "2" must be in the buffer too; when it is not, the overlap brings the
        // match back with the next chunk. "/PatternType 2/Shading" matches, while "/PatternType
        // 21" and "/PatternType 2.5" do not.
        if (White < 1 || White > 32 || I + 1 >= Buffer.size() || Buffer.at(I) != '2')
            continue;
        const char Next = Buffer.at(I + 1);
        if (Next != '.' && (Next < '0' || Next > '9'))
            return true;
    }
    return false;
}

// Held while the receiver runs and not recursive, so a receiver must not call
// SetEngineReportReceiver or ReportEngineRun itself.
QMutex ReceiverLock;
TEngineReportReceiver& ProcessReceiver()
{
    static TEngineReportReceiver Receiver;
    return Receiver;
}

// TIFF output uses this resolution whatever DPI the caller of ConvertPdfToImage asks for.
constexpr int TiffDpi = 150;

// The kit's render format of a target extension; -1 for extensions only the
// image writer knows.
int RenderFormatOf(const QString& Ext)
{
    static const QHash<QString, int> Formats{{".bmp", prfBMP}, {".jpg", prfJPEG}, {".wmf", prfWMF},    {".eps", prfEPS},
                                             {".png", prfPNG}, {".gif", prfGIF},  {".emf", prfEMFPlus}};
    static const QStringList NativeExtensions{".bmp", ".jpg", ".jpeg", ".jpe", ".jfif", ".jif", ".png",
                                              ".gif", ".tif", ".tiff", ".emf", ".wmf",  ".eps"};
    // Ext must be lower case with its dot. ".jpeg" is not in Formats but is a native extension, so
    // it gives prfJPEG; ".webp" is in neither and gives -1.
    return Formats.value(Ext, NativeExtensions.contains(Ext) ? prfJPEG : -1);
}

// The image writer's format of an extension; camera thumbnails (.thm) are
// JPEG files.
QByteArray WriterFormat(const QString& Ext)
{
    return Ext == u".thm" ? QByteArray("jpg") : Ext.mid(1).toLatin1();
}

bool ImageWriterKnows(const QString& Ext)
{
    return QImageWriter::supportedImageFormats().contains(WriterFormat(Ext));
}

bool SavePage(const QImage& Image, int Format, int DPI, const QString& FileName)
{
    if (Format >= 0)
        return SaveRenderedPage(Image, Format, DPI, FileName);
    QImageWriter Writer(FileName, WriterFormat(QLatin1Char('.') + GetFileExtLower(FileName)));
    if (Writer.write(Image) && QFileInfo(FileName).size() > 0)
        return true;
    QFile::remove(FileName);
    return false;
}

// One file-per-page job. Both render methods use the same page names, so the kit can follow PDFium
// after a refusal.
struct TRun
{
    TxPDF& Kit;
    int Count;
    int DPI;
    int Format;
    QString Base;  // without extension
    QString Ext;

    QString PageFile(int Page) const { return Base + QString::number(Page) + Ext; }

    void RemovePages(int Before) const
    {
        // Before itself is excluded: RemovePages(4) deletes pages 1 to 3.
        for (int Page = 1; Page < Before; ++Page)
            QFile::remove(PageFile(Page));
    }

    // PDFium's pages; RefusedPage is the first it could not make.
    bool RenderWithPdfium(TPdfiumDocument& Pdfium, int& PdfiumPages, int& RefusedPage) const
    {
        for (int Page = 1; Page <= Count; ++Page) {
            QImage Image;
            if (!Pdfium.RenderPage(Page, DPI, Image, true) || !SavePage(Image, Format, DPI, PageFile(Page))) {
                // The pages already written go, so a result does not mix two engines. PdfiumPages
                // keeps its count for the report: a refusal at page 3 leaves it at 2.
                RefusedPage = Page;
                RemovePages(Page);
                return false;
            }
            ++PdfiumPages;
        }
        return true;
    }

    bool RenderWithKit() const
    {
        if (Format >= 0) {
            bool Done = false;
            // An exception counts as a failure here, so that the pages written so far are still
            // removed.
            try {
                Done = Kit.RenderDocumentToPageNames(DPI, 1, Count, Format, Base + Ext) == 1;
            } catch (const std::exception&) {
                Done = false;
            }
            if (!Done)
                RemovePages(Count + 1);
            return Done;
        }
        for (int Page = 1; Page <= Count; ++Page) {
            if (!SavePage(Kit.RenderPageToImage(Page, DPI), Format, DPI, PageFile(Page))) {
                RemovePages(Page);
                return false;
            }
        }
        return true;
    }
};

}  // namespace

// Searches the raw bytes chunk by chunk without decompressing, so patterns inside compressed
// streams are not seen. A file that cannot be opened gives false with TooBig false, which
// ChooseEngine takes as no shading.
bool HasShadingPattern(const QString& FileName, bool& TooBig)
{
    TooBig = false;
    QFile File(FileName);
    if (!File.open(QIODevice::ReadOnly))
        return false;
    const qint64 Size = File.size();
    TooBig = Size > ShadingScanLimit;
    if (Size <= 0 || TooBig)
        return false;
    QByteArray Tail;
    while (!File.atEnd()) {
        const QByteArray Chunk = File.read(ScanChunk);
        if (Chunk.isEmpty())
            return false;
        const QByteArray Buffer = Tail + Chunk;
        if (ContainsAxialShading(Buffer))
            return true;
        // Carries the end of this buffer into the next, so a match split between two chunks is
        // found.
        Tail = Buffer.right(ScanOverlap);
    }
    return false;
}

TPdfImageEngine ChooseEngine(const QString& PdfFile)
{
    bool TooBig = false;
    if (HasShadingPattern(PdfFile, TooBig))
        return PdfiumCanRender() ? piePdfium : pieKitNoPdfium;
    return TooBig ? pieKitTooBig : pieKitNoShading;
}

// The page with the largest area sets the limit for the whole document. A page of 720 x 720 points
// at 150 DPI has 1500 x 1500 pixels; with MaxPixels 1000000 the root of 1000000 * 5184 / 518400
// gives 100 DPI, thus 1000 x 1000.
int LimitDpi(const TPdfKitDocument& Document, int DPI, qint64 MaxPixels)
{
    double Area = 0;
    double Width = 0, Height = 0;
    for (int Page = 1; Page <= Document.PageCount(); ++Page) {
        const double W = Document.PageWidth(Page);
        const double H = Document.PageHeight(Page);
        if (W * H > Area) {
            Area = W * H;
            Width = W;
            Height = H;
        }
    }
    if (Area <= 0 || double(MaxPixels) >= (Width / 72 * DPI) * (Height / 72 * DPI))
        return DPI;
    // Cutting off the fraction keeps the page within MaxPixels; the result is at least 1.
    return std::max(1, int(std::sqrt(double(MaxPixels) * 72 * 72 / Area)));
}

// Engine piePdfium with RefusedPage 0, PdfiumPages 5, pages 1 to 5 and 840 ms gives "engine=pdfium
// reason=shading-pattern pages=1-5 ms=840". Engines without a case, such as pieOff and
// pieKitNoShading, give an empty line, which ReportEngineRun drops.
QString FormatEngineReason(int Engine, int FirstPage, int LastPage, qint64 ElapsedMs, int RefusedPage, int PdfiumPages)
{
    QString Text;
    switch (Engine) {
    case pieKitTooBig: Text = QStringLiteral("engine=debenu reason=file>200MB"); break;
    case pieKitNoPdfium: Text = QStringLiteral("engine=debenu reason=pdfium-unavailable"); break;
    case piePdfium:
        if (RefusedPage <= 0)
            Text = PdfiumPages > 0 ? QStringLiteral("engine=pdfium reason=shading-pattern")
                                   : QStringLiteral("engine=debenu reason=no-pages");
        else if (PdfiumPages > 0)
            Text = QStringLiteral("engine=pdfium+debenu reason=pdfium-refused page=%1 pdfium=%2")
                       .arg(RefusedPage)
                       .arg(PdfiumPages);
        else
            Text = QStringLiteral("engine=debenu reason=pdfium-refused page=%1").arg(RefusedPage);
        break;
    default: return {};
    }
    const QString Pages = FirstPage <= 0 || LastPage < FirstPage ? QStringLiteral("none")
                                                                 : QStringLiteral("%1-%2").arg(FirstPage).arg(LastPage);
    return QStringLiteral("%1 pages=%2 ms=%3").arg(Text, Pages).arg(ElapsedMs);
}

TEngineReportReceiver SetEngineReportReceiver(TEngineReportReceiver Receiver)
{
    QMutexLocker Lock(&ReceiverLock);
    // The swap leaves the earlier receiver in the parameter, so the caller can put it back later.
    std::swap(ProcessReceiver(), Receiver);
    return Receiver;
}

void ReportEngineRun(const QString& Operation, const QString& Line, const QString& Dest)
{
    if (Line.isEmpty())
        return;
    QMutexLocker Lock(&ReceiverLock);
    if (!ProcessReceiver())
        return;
    try {
        ProcessReceiver()(Operation + QStringLiteral(": ") + Line, Dest);
    } catch (const std::exception&) {
        // A host's receiver never stops a conversion.
    }
}

bool RenderPagesToTiff(const QString& PdfFile, int DPI, int FirstPage, int LastPage, TPdfiumDocument& Document,
                       bool BlackAndWhite, const QString& Dest, int& RefusedPage)
{
    RefusedPage = 0;
    // Pages go to a side name, and Dest is handed over only in Commit, after the last page.
    TTiffWriter Writer(Dest + QStringLiteral(".pdfium~"));
    bool Done = Document.Open(PdfFile);
    int Page = FirstPage;
    for (; Done && Page <= LastPage; ++Page) {
        QImage Image;
        Done = Document.RenderPage(Page, DPI, Image, true) && Writer.AddPage(Image, DPI, BlackAndWhite);
        // Leaves before ++Page, so Page still names the page that failed.
        if (!Done)
            break;
    }
    if (Done && Writer.Commit(Dest))
        return true;
    // After a failed Commit, Page is LastPage + 1, so the last page is named; after a failed Open
    // it is still FirstPage. The document is closed only on this path and stays open after
    // success.
    RefusedPage = std::min(Page, LastPage);
    Document.Close();
    return false;
}

bool ConvertPdfToImage(const QString& PdfFile, const QString& Dest, bool DeleteSource, int MaxPages, int DPI)
{
    QElapsedTimer Timer;
    Timer.start();
    TxPDF Kit;
    if (!Kit.LoadFromFile(PdfFile, QString()))
        return false;
    DPI = LimitDpi(Kit, DPI, MaxPageImagePixels);
    int Count = Kit.PageCount();
    // A MaxPages of 0 or less means all pages.
    if (MaxPages > 0)
        Count = std::min(Count, MaxPages);
    const QString Ext = QLatin1Char('.') + GetFileExtLower(Dest);
    TPdfImageEngine Engine = pieOff;
    int RefusedPage = 0, PdfiumPages = 0;
    bool Result = false;
    if (Ext == u".tif" || Ext == u".tiff") {
        Engine = ChooseEngine(PdfFile);
        // Must be set before the render call, which leaves its refused page and PDFium page count
        // in the kit for the two reads below.
        if (Engine == piePdfium)
            Kit.ShadingTiffPdf = PdfFile;
        Result = Kit.RenderAsMultipageTIFFToFile(TiffDpi, QStringLiteral("1-%1").arg(Count), 0, 0, Dest) == 1;
        RefusedPage = Kit.ShadingTiffRefusedPage;
        PdfiumPages = Kit.ShadingTiffPdfiumPages;
    } else {
        const int Format = RenderFormatOf(Ext);
        if (Format < 0 && !ImageWriterKnows(Ext)) {
            DeferInfoMessage(
                QStringLiteral("Sorry, the result cannot be saved as %1: this image format cannot be written.")
                    .arg(Ext.mid(1).toUpper()),
                Dest);
            // Leaves before anything is rendered, so PdfFile stays even with DeleteSource and no
            // engine report is made.
            return false;
        }
        const QFileInfo Info(Dest);
        const bool Single = Count == 1 || MaxPages == 1;
        // Several pages get names with "_" before the number, and dots in the base name become
        // "_". A single page keeps Dest as its base, so "a.png" is first written as "a1.png".
        const QString BaseName =
            Single ? Dest
                   : Info.path() + u'/' + ExtractFileBaseName(Info.fileName(), false).replace(u'.', u'_') + u'_' + Ext;
        const TRun Run{Kit, Count, DPI, Format, ChangeFileExt(BaseName, QString()), Ext};
        // The other formats (WMF, EPS, EMF) go straight to the kit; Engine stays pieOff and no
        // report follows.
        const bool PdfiumFormat =
            Format < 0 || Format == prfBMP || Format == prfJPEG || Format == prfPNG || Format == prfGIF;
        if (PdfiumFormat) {
            Engine = ChooseEngine(PdfFile);
            if (Engine == piePdfium) {
                TPdfiumDocument Pdfium;
                if (Pdfium.Open(PdfFile))
                    Result = Run.RenderWithPdfium(Pdfium, PdfiumPages, RefusedPage);
                else
                    RefusedPage = 1;
            }
        }
        // Reached when PDFium was not chosen, could not open the file or refused a page; the kit
        // then renders from page 1.
        if (!Result) {
            try {
                Result = Run.RenderWithKit();
            } catch (const std::exception&) {
                Result = false;
            }
            if (!Result && Format < 0)
                DeferInfoMessage(
                    QStringLiteral("Sorry, the result could not be saved as %1.").arg(Ext.mid(1).toUpper()), Dest);
        }
        // Gives a single page its real name, "a1.png" back to "a.png". Dest is removed first
        // because QFile::rename does not overwrite.
        if (Result && BaseName == Dest && QFileInfo::exists(Run.PageFile(1)) && !QFileInfo::exists(Run.PageFile(2))) {
            QFile::remove(Dest);
            QFile::rename(Run.PageFile(1), Dest);
        }
    }
    if (DeleteSource)
        QFile::remove(PdfFile);
    ReportEngineRun(QStringLiteral("Convert_PDF_to_Image"),
                    FormatEngineReason(Engine, 1, Count, Timer.elapsed(), RefusedPage, PdfiumPages), Dest);
    return Result;
}
