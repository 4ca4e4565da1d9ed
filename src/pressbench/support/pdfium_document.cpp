/*
 * Renders PDF pages into images through a PDFium library bound at run time, with one table of
 * entry points shared by the whole process. The first use loads and initialises the library, and
 * the outcome is kept until it is unloaded. A document reads its file into memory and keeps that
 * buffer for as long as PDFium has it parsed. Rendering paints one page on a white bitmap, adds
 * annotations and form fields on request, and copies the pixels into a QImage. Documents have to
 * be closed before the library is unloaded, because closing calls through the table.
 */
#include "pressbench/support/pdfium_document.h"

#include "platform/pdfium/pdfium_api.h"
#include "pressbench/support/file_util.h"

#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <initializer_list>
#include <limits>

namespace {

const char* const LibraryName = "PDFium.so";

// State of the binding and its entry points. A library that lacks an optional group still loads,
// so the matching Can flag has to be checked before a pointer of that group is called.
struct TPdfiumLibrary
{
    // Set before the first attempt, so that a failure is remembered too and not retried until the
    // library is unloaded.
    bool Tried = false;
    bool Available = false;
    bool CanRender = false;
    bool CanAnnotate = false;
    bool CanFillForms = false;
    QString Folder;
    void* Module = nullptr;

    FPDF_InitLibrary_t InitLibrary = nullptr;
    FPDF_DestroyLibrary_t DestroyLibrary = nullptr;
    FPDF_LoadMemDocument_t LoadMemDocument = nullptr;
    FPDF_CloseDocument_t CloseDocument = nullptr;
    FPDF_GetPageCount_t GetPageCount = nullptr;
    FPDF_LoadPage_t LoadPage = nullptr;
    FPDF_ClosePage_t ClosePage = nullptr;
    FPDFText_LoadPage_t TextLoadPage = nullptr;
    FPDFText_ClosePage_t TextClosePage = nullptr;
    FPDFText_CountChars_t TextCountChars = nullptr;
    FPDFText_GetText_t TextGetText = nullptr;
    FPDF_GetPageWidth_t GetPageWidth = nullptr;
    FPDF_GetPageHeight_t GetPageHeight = nullptr;
    FPDFBitmap_Create_t BitmapCreate = nullptr;
    FPDFBitmap_FillRect_t BitmapFillRect = nullptr;
    FPDF_RenderPageBitmap_t RenderPageBitmap = nullptr;
    FPDFBitmap_GetBuffer_t BitmapGetBuffer = nullptr;
    FPDFBitmap_GetStride_t BitmapGetStride = nullptr;
    FPDFBitmap_Destroy_t BitmapDestroy = nullptr;
    FPDFPage_GetAnnotCount_t GetAnnotCount = nullptr;
    FPDFPage_GetAnnot_t GetAnnot = nullptr;
    FPDFPage_CloseAnnot_t CloseAnnot = nullptr;
    FPDFAnnot_GetSubtype_t AnnotGetSubtype = nullptr;
    FPDFDOC_InitFormFillEnvironment_t InitFormFill = nullptr;
    FPDFDOC_ExitFormFillEnvironment_t ExitFormFill = nullptr;
    FORM_OnAfterLoadPage_t OnAfterLoadPage = nullptr;
    FORM_OnBeforeClosePage_t OnBeforeClosePage = nullptr;
    FPDF_FFLDraw_t FFLDraw = nullptr;
    FPDF_GetPageSizeByIndex_t GetPageSizeByIndex = nullptr;
};

// A local static is built on first use, so callers in other static initialisers do not depend on
// the order of construction.
TPdfiumLibrary& Library()
{
    static TPdfiumLibrary Instance;
    return Instance;
}

template <class T>
bool Resolve(void* Module, const char* Name, T& Entry)
{
    Entry = reinterpret_cast<T>(dlsym(Module, Name));
    return Entry != nullptr;
}

// Every entry is looked up even when an earlier one is missing.
bool AllResolved(std::initializer_list<bool> Found)
{
    // The braced list has evaluated each lookup before this runs, so stopping at the first false
    // skips no pointer.
    return std::all_of(Found.begin(), Found.end(), [](bool F) { return F; });
}

// Fills the table and answers only for the first group, without which the library is of no use
// here. The other groups just set their flags.
bool ResolveAll(TPdfiumLibrary& L)
{
    void* M = L.Module;
    const bool Required = AllResolved(
        {Resolve(M, "FPDF_InitLibrary", L.InitLibrary), Resolve(M, "FPDF_LoadMemDocument", L.LoadMemDocument),
         Resolve(M, "FPDF_CloseDocument", L.CloseDocument), Resolve(M, "FPDF_GetPageCount", L.GetPageCount),
         Resolve(M, "FPDF_LoadPage", L.LoadPage), Resolve(M, "FPDF_ClosePage", L.ClosePage),
         Resolve(M, "FPDFText_LoadPage", L.TextLoadPage), Resolve(M, "FPDFText_ClosePage", L.TextClosePage),
         Resolve(M, "FPDFText_CountChars", L.TextCountChars), Resolve(M, "FPDFText_GetText", L.TextGetText)});
    L.CanRender = AllResolved(
        {Resolve(M, "FPDF_GetPageWidth", L.GetPageWidth), Resolve(M, "FPDF_GetPageHeight", L.GetPageHeight),
         Resolve(M, "FPDFBitmap_Create", L.BitmapCreate), Resolve(M, "FPDFBitmap_FillRect", L.BitmapFillRect),
         Resolve(M, "FPDF_RenderPageBitmap", L.RenderPageBitmap), Resolve(M, "FPDFBitmap_GetBuffer", L.BitmapGetBuffer),
         Resolve(M, "FPDFBitmap_GetStride", L.BitmapGetStride), Resolve(M, "FPDFBitmap_Destroy", L.BitmapDestroy)});
    L.CanAnnotate = AllResolved(
        {Resolve(M, "FPDFPage_GetAnnotCount", L.GetAnnotCount), Resolve(M, "FPDFPage_GetAnnot", L.GetAnnot),
         Resolve(M, "FPDFPage_CloseAnnot", L.CloseAnnot), Resolve(M, "FPDFAnnot_GetSubtype", L.AnnotGetSubtype)});
    L.CanFillForms =
        AllResolved({Resolve(M, "FPDFDOC_InitFormFillEnvironment", L.InitFormFill),
                     Resolve(M, "FPDFDOC_ExitFormFillEnvironment", L.ExitFormFill),
                     Resolve(M, "FORM_OnAfterLoadPage", L.OnAfterLoadPage),
                     Resolve(M, "FORM_OnBeforeClosePage", L.OnBeforeClosePage), Resolve(M, "FPDF_FFLDraw", L.FFLDraw)});
    // These two belong to no group: each is tested for null where it is called.
    Resolve(M, "FPDF_DestroyLibrary", L.DestroyLibrary);
    Resolve(M, "FPDF_GetPageSizeByIndex", L.GetPageSizeByIndex);
    return Required;
}

// LoadCount counts successful opens and ReparseCount the reload attempts. OpenCount goes down in
// Close and in a failed Reload, once per document.
std::atomic<int> LoadCount{0};
std::atomic<int> OpenCount{0};
std::atomic<int> ReparseCount{0};

// The library goes with the program: PDFium's own clean-up, then unloading.
// The binding is made first, so that it outlives this object.
struct TUnloadAtExit
{
    TUnloadAtExit() { Library(); }
    ~TUnloadAtExit() { UnloadPdfiumLibrary(); }
} UnloadAtExit;

// PDFium takes the buffer length as an int, so a larger size would not survive the cast in Open.
constexpr qint64 MaxDocumentSize = std::numeric_limits<qint32>::max();
constexpr int DefaultDpi = 150;
constexpr unsigned long OpaqueWhite = 0xFFFFFFFF;

}  // namespace

// Tries the configured folder first, then the bare name, for which dlopen searches the system's
// library path. The library is initialised once, after the required entries have been found.
bool LoadPdfiumLibrary()
{
    TPdfiumLibrary& L = Library();
    if (L.Tried)
        return L.Available;
    L.Tried = true;
    const QString Folder = L.Folder.isEmpty() ? GetAppPath() : IncludeTrailingPathSeparator(L.Folder);
    for (const QByteArray& Name : {QFile::encodeName(Folder + QLatin1String(LibraryName)), QByteArray(LibraryName)}) {
        // RTLD_NOW makes unresolved symbols fail here rather than in the middle of a render;
        // RTLD_LOCAL keeps the library's symbols out of later lookups by other modules.
        L.Module = dlopen(Name.constData(), RTLD_NOW | RTLD_LOCAL);
        if (L.Module)
            break;
    }
    if (!L.Module)
        return false;
    if (!ResolveAll(L)) {
        dlclose(L.Module);
        // Clears pointers into the module just closed. Tried stays true, so the next call answers
        // false at once, and the folder is kept.
        L = TPdfiumLibrary{true, false, false, false, false, L.Folder};
        return false;
    }
    L.InitLibrary();
    L.Available = true;
    return true;
}

bool PdfiumCanRender()
{
    return LoadPdfiumLibrary() && Library().CanRender;
}

// Has no effect on a library already tried; the folder is read again at the first load after
// UnloadPdfiumLibrary.
void SetPdfiumLibraryFolder(const QString& Folder)
{
    Library().Folder = Folder;
}

// PDFium's own clean-up has to run while its code is still mapped, hence before dlclose. The reset
// clears Tried, which allows a new load, and keeps the folder.
void UnloadPdfiumLibrary()
{
    TPdfiumLibrary& L = Library();
    if (L.Module) {
        if (L.DestroyLibrary)
            L.DestroyLibrary();
        dlclose(L.Module);
    }
    L = TPdfiumLibrary{false, false, false, false, false, L.Folder};
}

bool SetPdfiumRefusedPage(int Page)
{
    if (!LoadPdfiumLibrary())
        return false;
    using THook = void (*)(int);
    // Looked up on each call and kept out of the table, because a library without this hook is
    // still complete for rendering.
    const auto Hook = reinterpret_cast<THook>(dlsym(Library().Module, "PdfiumStandinRefusePage"));
    if (!Hook)
        return false;
    Hook(Page);
    return true;
}

// --- TPdfiumDocument

TPdfiumDocument::~TPdfiumDocument()
{
    Close();
}

int TPdfiumDocument::Loads()
{
    return LoadCount;
}

int TPdfiumDocument::OpenNow()
{
    return OpenCount;
}

int TPdfiumDocument::Reparses()
{
    return ReparseCount;
}

bool TPdfiumDocument::Open(const QString& AFileName)
{
    // The parsed document is reused without looking at the disk, so a file changed meanwhile is
    // seen only after Close.
    if (FDoc && FFileName.compare(AFileName, Qt::CaseInsensitive) == 0)
        return true;
    Close();
    if (!PdfiumCanRender())
        return false;
    QFile File(AFileName);
    if (!File.open(QIODevice::ReadOnly) || File.size() <= 0 || File.size() > MaxDocumentSize)
        return false;
    FData = File.readAll();
    // A short read would hand PDFium a truncated document.
    if (FData.size() != File.size()) {
        FData.clear();
        return false;
    }
    // PDFium does not copy the buffer: FData must stay unchanged until CloseDocument has run.
    FDoc = Library().LoadMemDocument(FData.constData(), int(FData.size()), nullptr);
    if (!FDoc) {
        FData.clear();
        return false;
    }
    ++LoadCount;
    ++OpenCount;
    FFileName = AFileName;
    FPageCount = Library().GetPageCount(FDoc);
    return true;
}

void TPdfiumDocument::Close()
{
    // FDoc is cleared first, so a second Close, such as the one in the destructor, neither counts
    // nor closes twice. The buffer goes only after the document that reads from it.
    if (void* Doc = std::exchange(FDoc, nullptr)) {
        --OpenCount;
        Library().CloseDocument(Doc);
    }
    FData.clear();
    FFileName.clear();
    FPageCount = 0;
    FFormSeen = false;
}

// A form environment leaves state in the document: it is read again from
// the same memory.
bool TPdfiumDocument::Reload()
{
    Library().CloseDocument(FDoc);
    FDoc = Library().LoadMemDocument(FData.constData(), int(FData.size()), nullptr);
    FFormSeen = false;
    ++ReparseCount;
    if (FDoc)
        return true;
    // The old document is already gone, so the object is brought to the state Close leaves. FDoc
    // is null, and a later Close will not lower OpenCount again.
    --OpenCount;
    FData.clear();
    FFileName.clear();
    FPageCount = 0;
    return false;
}

bool TPdfiumDocument::RenderPage(int APage, int ADPI, QImage& ABmp, bool AWithAnnots)
{
    ABmp = QImage();
    // Reload runs only after the page number has passed. If it fails, the document is closed and
    // further renders fail until Open is called again.
    if (!FDoc || APage < 1 || APage > FPageCount || (FFormSeen && !Reload()))
        return false;
    TPdfiumLibrary& L = Library();
    const int Dpi = ADPI <= 0 ? DefaultDpi : ADPI;
    FPDF_PAGE Page = L.LoadPage(FDoc, APage - 1);
    if (!Page)
        return false;
    FPDF_BITMAP Bitmap = nullptr;
    FPDF_FORMHANDLE Form = nullptr;
    bool Result = false;
    // Sizes are in points, 72 to the inch: 595 x 842 at 150 dpi gives 1240 x 1754 pixels. A tie
    // such as 60 points at 75 dpi, 62.5, becomes 62.
    const double Width = L.GetPageWidth(Page);
    const double Height = L.GetPageHeight(Page);
    // Ties round to even, as the platform's rounding does.
    const int PixelWidth = int(std::nearbyint(Width * Dpi / 72));
    const int PixelHeight = int(std::nearbyint(Height * Dpi / 72));
    if (Width > 0 && Height > 0 && PixelWidth > 0 && PixelHeight > 0)
        Bitmap = L.BitmapCreate(PixelWidth, PixelHeight, 1);
    if (Bitmap) {
        // The bitmap has an alpha channel; without the white ground, areas the page leaves
        // unpainted would not come out as paper.
        L.BitmapFillRect(Bitmap, 0, 0, PixelWidth, PixelHeight, OpaqueWhite);
        int Flags = 0;
        if (AWithAnnots && L.CanAnnotate) {
            const int Count = L.GetAnnotCount(Page);
            if (Count > 0)
                Flags |= FPDF_ANNOT;
            bool HasWidget = false;
            // One widget is enough to need a form environment, so the search stops at the first.
            // Each annotation handle obtained is closed again.
            for (int I = 0; I < Count && L.CanFillForms && !HasWidget; ++I)
                if (FPDF_ANNOTATION Annot = L.GetAnnot(Page, I)) {
                    HasWidget = L.AnnotGetSubtype(Annot) == FPDF_ANNOT_WIDGET;
                    L.CloseAnnot(Annot);
                }
            if (HasWidget) {
                FPDF_FORMFILLINFO_HEAD Info{2};
                Form = L.InitFormFill(FDoc, &Info);
                if (!Form) {
                    Info.version = 1;
                    Form = L.InitFormFill(FDoc, &Info);
                }
                if (Form)
                    L.OnAfterLoadPage(Page, Form);
            }
        }
        L.RenderPageBitmap(Bitmap, Page, 0, 0, PixelWidth, PixelHeight, 0, Flags);
        if (Form)
            L.FFLDraw(Form, Bitmap, Page, 0, 0, PixelWidth, PixelHeight, 0, Flags);
        const auto* Buffer = static_cast<const uchar*>(L.BitmapGetBuffer(Bitmap));
        const int Stride = L.BitmapGetStride(Bitmap);
        // A row may be longer than its pixels, so rows are found by the stride; a stride below
        // four bytes per pixel would make the copy read past the row.
        if (Buffer && Stride >= PixelWidth * 4) {
            QImage Image(PixelWidth, PixelHeight, QImage::Format_RGB888);
            if (!Image.isNull()) {
                for (int Y = 0; Y < PixelHeight; ++Y) {
                    const uchar* From = Buffer + qsizetype(Y) * Stride;
                    // QImage pads its rows to 32 bits, so the target is fetched per row: 3 pixels
                    // take 9 bytes in a row of 12.
                    uchar* To = Image.scanLine(Y);
                    for (int X = 0; X < PixelWidth; ++X, From += 4, To += 3) {
                        // PDFium stores blue, green, red, alpha; the image wants red, green, blue.
                        // Alpha is dropped.
                        To[0] = From[2];
                        To[1] = From[1];
                        To[2] = From[0];
                    }
                }
                ABmp = std::move(Image);
                Result = true;
            }
        }
        L.BitmapDestroy(Bitmap);
    }
    if (Form) {
        // The form environment must hear of the page's closing while the page still exists, and it
        // is ended only after the page is closed.
        L.OnBeforeClosePage(Page, Form);
        L.ClosePage(Page);
        L.ExitFormFill(Form);
        FFormSeen = true;
    } else {
        L.ClosePage(Page);
    }
    return Result;
}

bool TPdfiumDocument::PageSizePt(int APage, double& AWidthPt, double& AHeightPt) const
{
    AWidthPt = 0;
    AHeightPt = 0;
    if (!FDoc || APage < 1 || APage > FPageCount || !Library().GetPageSizeByIndex)
        return false;
    double W = 0, H = 0;
    // Written as !(W > 0) so that a NaN is refused along with zero and negative sizes.
    if (!Library().GetPageSizeByIndex(FDoc, APage - 1, &W, &H) || !(W > 0) || !(H > 0))
        return false;
    AWidthPt = W;
    AHeightPt = H;
    return true;
}

bool RenderPdfFilePage(const QString& FileName, int Page, int DPI, QImage& Bmp, bool WithAnnots)
{
    TPdfiumDocument Document;
    return Document.Open(FileName) && Document.RenderPage(Page, DPI, Bmp, WithAnnots);
}
