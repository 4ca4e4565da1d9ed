// The renderer's entries over Poppler. Every entry checks its handles and
// answers null, 0 or nothing for what it cannot do; no input crashes it.

#include "platform/pdfium/pdfium_api.h"

#include <poppler-qt6.h>

#include <QByteArray>
#include <QImage>
#include <QPainter>

#include <atomic>
#include <memory>
#include <vector>

#define PDFIUM_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

struct TDocument
{
    QByteArray Data;
    std::unique_ptr<Poppler::Document> Doc;
};

struct TPage
{
    TDocument* Owner;
    int Index;
    std::unique_ptr<Poppler::Page> Page;
};

struct TTextPage
{
    QString Text;
};

struct TBitmap
{
    QImage Image;
};

struct TAnnotation
{
    int Subtype;
};

struct TForm
{
    TDocument* Owner;
};

// Pages refused from here on (1-based; 0 none): a test's way to make the
// renderer fail part-way through a job.
std::atomic<int> RefusedPage{0};

int SubtypeNumber(Poppler::Annotation::SubType Type)
{
    switch (Type) {
    case Poppler::Annotation::AText: return 1;
    case Poppler::Annotation::ALink: return 2;
    case Poppler::Annotation::AGeom: return 5;
    case Poppler::Annotation::AHighlight: return 9;
    case Poppler::Annotation::AStamp: return 13;
    case Poppler::Annotation::AInk: return 15;
    case Poppler::Annotation::ACaret: return 14;
    case Poppler::Annotation::AFileAttachment: return 17;
    case Poppler::Annotation::ASound: return 18;
    case Poppler::Annotation::AMovie: return 19;
    case Poppler::Annotation::AWidget: return FPDF_ANNOT_WIDGET;
    case Poppler::Annotation::AScreen: return 21;
    case Poppler::Annotation::ALine: return 4;
    default: return 0;
    }
}

void Render(TBitmap* Bitmap, TPage* Page, int StartX, int StartY, int SizeX, int SizeY, int Flags)
{
    if (!Bitmap || !Page || SizeX <= 0 || SizeY <= 0)
        return;
    const QSizeF Points = Page->Page->pageSizeF();
    if (Points.isEmpty())
        return;
    Page->Owner->Doc->setRenderHint(Poppler::Document::HideAnnotations, !(Flags & FPDF_ANNOT));
    const QImage Image = Page->Page->renderToImage(SizeX * 72.0 / Points.width(), SizeY * 72.0 / Points.height());
    if (Image.isNull())
        return;
    QPainter Painter(&Bitmap->Image);
    Painter.drawImage(QRect(StartX, StartY, SizeX, SizeY), Image);
}

}  // namespace

PDFIUM_EXPORT void PdfiumStandinRefusePage(int Page)
{
    RefusedPage = Page;
}

PDFIUM_EXPORT void FPDF_InitLibrary()
{
    Poppler::setDebugErrorFunction([](const QString&, const QVariant&) {}, QVariant());
}

PDFIUM_EXPORT void FPDF_DestroyLibrary()
{}

PDFIUM_EXPORT FPDF_DOCUMENT FPDF_LoadMemDocument(const void* Data, int Size, const char* Password)
{
    if (!Data || Size <= 0)
        return nullptr;
    auto Document = std::make_unique<TDocument>();
    Document->Data = QByteArray(static_cast<const char*>(Data), Size);
    Document->Doc = Poppler::Document::loadFromData(Document->Data, QByteArray(Password ? Password : ""),
                                                    QByteArray(Password ? Password : ""));
    if (!Document->Doc || Document->Doc->isLocked())
        return nullptr;
    Document->Doc->setRenderHint(Poppler::Document::Antialiasing);
    Document->Doc->setRenderHint(Poppler::Document::TextAntialiasing);
    return Document.release();
}

PDFIUM_EXPORT void FPDF_CloseDocument(FPDF_DOCUMENT Document)
{
    delete static_cast<TDocument*>(Document);
}

PDFIUM_EXPORT int FPDF_GetPageCount(FPDF_DOCUMENT Document)
{
    return Document ? static_cast<TDocument*>(Document)->Doc->numPages() : 0;
}

PDFIUM_EXPORT FPDF_PAGE FPDF_LoadPage(FPDF_DOCUMENT Document, int Index)
{
    auto* Doc = static_cast<TDocument*>(Document);
    if (!Doc || Index < 0 || Index >= Doc->Doc->numPages() || Index + 1 == RefusedPage)
        return nullptr;
    std::unique_ptr<Poppler::Page> Page = Doc->Doc->page(Index);
    if (!Page)
        return nullptr;
    return new TPage{Doc, Index, std::move(Page)};
}

PDFIUM_EXPORT void FPDF_ClosePage(FPDF_PAGE Page)
{
    delete static_cast<TPage*>(Page);
}

PDFIUM_EXPORT double FPDF_GetPageWidth(FPDF_PAGE Page)
{
    return Page ? static_cast<TPage*>(Page)->Page->pageSizeF().width() : 0;
}

PDFIUM_EXPORT double FPDF_GetPageHeight(FPDF_PAGE Page)
{
    return Page ? static_cast<TPage*>(Page)->Page->pageSizeF().height() : 0;
}

PDFIUM_EXPORT int FPDF_GetPageSizeByIndex(FPDF_DOCUMENT Document, int Index, double* Width, double* Height)
{
    auto* Doc = static_cast<TDocument*>(Document);
    if (!Doc || !Width || !Height || Index < 0 || Index >= Doc->Doc->numPages())
        return 0;
    const std::unique_ptr<Poppler::Page> Page = Doc->Doc->page(Index);
    if (!Page)
        return 0;
    *Width = Page->pageSizeF().width();
    *Height = Page->pageSizeF().height();
    return 1;
}

PDFIUM_EXPORT FPDF_TEXTPAGE FPDFText_LoadPage(FPDF_PAGE Page)
{
    if (!Page)
        return nullptr;
    const QSizeF Size = static_cast<TPage*>(Page)->Page->pageSizeF();
    const double Side = std::max(Size.width(), Size.height()) + 1;
    return new TTextPage{static_cast<TPage*>(Page)->Page->text(QRectF(0, 0, Side, Side))};
}

PDFIUM_EXPORT void FPDFText_ClosePage(FPDF_TEXTPAGE Text)
{
    delete static_cast<TTextPage*>(Text);
}

PDFIUM_EXPORT int FPDFText_CountChars(FPDF_TEXTPAGE Text)
{
    return Text ? int(static_cast<TTextPage*>(Text)->Text.size()) : -1;
}

// Copies Count characters from Start and a terminating zero; answers the
// characters written with the zero.
PDFIUM_EXPORT int FPDFText_GetText(FPDF_TEXTPAGE Text, int Start, int Count, unsigned short* Result)
{
    if (!Text || !Result || Start < 0 || Count < 0)
        return 0;
    const QString& Source = static_cast<TTextPage*>(Text)->Text;
    const int Available = std::max(0, std::min(Count, int(Source.size()) - Start));
    for (int I = 0; I < Available; ++I)
        Result[I] = Source.at(Start + I).unicode();
    Result[Available] = 0;
    return Available + 1;
}

PDFIUM_EXPORT FPDF_BITMAP FPDFBitmap_Create(int Width, int Height, int Alpha)
{
    if (Width <= 0 || Height <= 0 || qint64(Width) * Height > 400'000'000)
        return nullptr;
    auto Bitmap = std::make_unique<TBitmap>();
    Bitmap->Image = QImage(Width, Height, Alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (Bitmap->Image.isNull())
        return nullptr;
    Bitmap->Image.fill(Qt::transparent);
    return Bitmap.release();
}

PDFIUM_EXPORT void FPDFBitmap_FillRect(FPDF_BITMAP Bitmap, int Left, int Top, int Width, int Height,
                                       unsigned long Color)
{
    if (!Bitmap)
        return;
    QPainter Painter(&static_cast<TBitmap*>(Bitmap)->Image);
    Painter.setCompositionMode(QPainter::CompositionMode_Source);
    Painter.fillRect(QRect(Left, Top, Width, Height), QColor::fromRgba(QRgb(Color)));
}

PDFIUM_EXPORT void FPDF_RenderPageBitmap(FPDF_BITMAP Bitmap, FPDF_PAGE Page, int StartX, int StartY, int SizeX,
                                         int SizeY, int Rotate, int Flags)
{
    (void)Rotate;
    Render(static_cast<TBitmap*>(Bitmap), static_cast<TPage*>(Page), StartX, StartY, SizeX, SizeY, Flags);
}

PDFIUM_EXPORT void* FPDFBitmap_GetBuffer(FPDF_BITMAP Bitmap)
{
    return Bitmap ? static_cast<TBitmap*>(Bitmap)->Image.bits() : nullptr;
}

PDFIUM_EXPORT int FPDFBitmap_GetStride(FPDF_BITMAP Bitmap)
{
    return Bitmap ? int(static_cast<TBitmap*>(Bitmap)->Image.bytesPerLine()) : 0;
}

PDFIUM_EXPORT void FPDFBitmap_Destroy(FPDF_BITMAP Bitmap)
{
    delete static_cast<TBitmap*>(Bitmap);
}

PDFIUM_EXPORT int FPDFPage_GetAnnotCount(FPDF_PAGE Page)
{
    return Page ? int(static_cast<TPage*>(Page)->Page->annotations().size()) : 0;
}

PDFIUM_EXPORT FPDF_ANNOTATION FPDFPage_GetAnnot(FPDF_PAGE Page, int Index)
{
    if (!Page)
        return nullptr;
    const std::vector<std::unique_ptr<Poppler::Annotation>> Annotations =
        static_cast<TPage*>(Page)->Page->annotations();
    if (Index < 0 || Index >= int(Annotations.size()))
        return nullptr;
    return new TAnnotation{SubtypeNumber(Annotations[size_t(Index)]->subType())};
}

PDFIUM_EXPORT void FPDFPage_CloseAnnot(FPDF_ANNOTATION Annot)
{
    delete static_cast<TAnnotation*>(Annot);
}

PDFIUM_EXPORT int FPDFAnnot_GetSubtype(FPDF_ANNOTATION Annot)
{
    return Annot ? static_cast<TAnnotation*>(Annot)->Subtype : 0;
}

PDFIUM_EXPORT FPDF_FORMHANDLE FPDFDOC_InitFormFillEnvironment(FPDF_DOCUMENT Document, FPDF_FORMFILLINFO_HEAD* Info)
{
    if (!Document || !Info || Info->version < 1 || Info->version > 2)
        return nullptr;
    return new TForm{static_cast<TDocument*>(Document)};
}

PDFIUM_EXPORT void FPDFDOC_ExitFormFillEnvironment(FPDF_FORMHANDLE Form)
{
    delete static_cast<TForm*>(Form);
}

PDFIUM_EXPORT void FORM_OnAfterLoadPage(FPDF_PAGE, FPDF_FORMHANDLE)
{}

PDFIUM_EXPORT void FORM_OnBeforeClosePage(FPDF_PAGE, FPDF_FORMHANDLE)
{}

// Poppler draws form fields with the annotations of the page render.
PDFIUM_EXPORT void FPDF_FFLDraw(FPDF_FORMHANDLE, FPDF_BITMAP, FPDF_PAGE, int, int, int, int, int, int)
{}
