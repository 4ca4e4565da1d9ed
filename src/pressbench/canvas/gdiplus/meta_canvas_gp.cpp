/*
 * Prints recorded pages by replaying them on a painter canvas bound to the printer. PrintMeta asks
 * for the range, selects the paper and begins the document, in that order, then sets up one canvas
 * with its own copy of the document fonts for all pages. PlayPage wraps the printer's painter in a
 * scene for each page and plays the recording into it.
 */
#include "pressbench/canvas/gdiplus/meta_canvas_gp.h"

#include "platform/graphics/gfx_target.h"
#include "platform/printing/printer.h"
#include "pressbench/canvas/font_collection.h"
#include "pressbench/canvas/gdiplus/canvas_gp.h"
#include "pressbench/canvas/gdiplus/print_job_gp.h"
#include "pressbench/canvas/gdiplus/printer_gp.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Recorded pages print 4 % larger than the device's own scale.
constexpr double PrintEnlargement = 1.04;

// The paper of the document's page size, sides exchanged for a landscape
// document; a custom size when the printer has no such paper but takes one.
void SelectPaper(const THtMetaCanvas& Source, bool Landscape)
{
    // The paper is looked up upright: a landscape page of 297 by 210 mm asks for 210 by 297, and
    // the orientation is passed separately to Document.Begin.
    const float W = Landscape ? Source.PageHeightMM() : Source.PageWidthMM();
    const float H = Landscape ? Source.PageWidthMM() : Source.PageHeightMM();
    quint16 PaperID = 0;
    float PaperW = 0;
    float PaperH = 0;
    if (THtPrinter::HasPaperSize(W, H, PaperID, PaperW, PaperH, 1))
        THtPrinter::SetPaperSize(PaperID);
    else if (THtPrinter::SupportsCustomPaperSize())
        THtPrinter::SetCustomPaperSize(W, H);
}

// Isotropic mapping of the printable area at the enlargement, origin kept.
void EnlargePage(QPainter& P)
{
    const TDeviceCaps Caps = Printer().DeviceCaps();
    // The enlarged resolution is rounded to whole dots: 600 gives 624 / 600 = 1.04, 96 gives 100 /
    // 96, about 1.042. Taking the smaller factor for both axes keeps the proportions.
    const double s = std::min(std::round(PrintEnlargement * Caps.LogPixelsX) / Caps.LogPixelsX,
                              std::round(PrintEnlargement * Caps.LogPixelsY) / Caps.LogPixelsY);
    const QRect Window = P.window();
    const QRect Viewport = P.viewport();
    // Enlarging the viewport while the window stays the same scales the output without changing
    // the coordinates the page is drawn in.
    P.setViewport(QRect(Viewport.topLeft(), QSize(qRound(Viewport.width() * s), qRound(Viewport.height() * s))));
    P.setWindow(Window);
}

void PlayPage(THtCanvasGP& Canvas, THtPageMeta& Page)
{
    QPainter& P = Printer().Canvas();
    EnlargePage(P);
    const QRect Clip = P.hasClipping() ? P.clipBoundingRect().toAlignedRect() : P.window();
    TGfxPainterTarget Target(P);
    THtCanvasScene Scene;
    // QRect's right and bottom are the last pixel inside, whereas TRect's are exclusive, hence the
    // + 1.
    Scene.Init(TRect{Clip.left(), Clip.top(), Clip.right() + 1, Clip.bottom() + 1}, &Target);
    Canvas.BeginScene(Scene);
    Page.Meta.Play(Canvas, 1);
    Canvas.EndScene();
}

}  // namespace

std::unique_ptr<THtCanvas> THtMetaCanvasGPClassInfo::Create() const
{
    return std::make_unique<THtMetaCanvasGP>();
}

THtCanvasClass THtMetaCanvasGPClassInfo::RefCanvas() const
{
    return THtCanvasGP::StaticClass();
}

THtMetaCanvasGP::THtMetaCanvasGP() : THtMetaCanvas(StaticClass())
{}

THtCanvasClass THtMetaCanvasGP::StaticClass()
{
    // One static instance serves all callers, so the returned pointer stays valid and is the same
    // on each call.
    static const THtMetaCanvasGPClassInfo Info;
    return &Info;
}

bool THtMetaCanvasGP::Print(QObject* PrintDialog, const QString& Title)
{
    return PrintMeta(PrintDialog, *this, Title);
}

bool THtMetaCanvasGP::PrintMeta(QObject* PrintDialog, THtMetaCanvas& Source, const QString& Title)
{
    const qint32 Count = Source.PrintOrder.empty() ? Source.PageCount() : qint32(Source.PrintOrder.size());
    THtPrintRange Range;
    if (!AskPrintRange(PrintDialog, Count, false, Range))
        return false;
    const bool Landscape = Source.PageWidthPixels() > Source.PageHeightPixels();
    SelectPaper(Source, Landscape);
    THtPrintDocument Document(Title);
    if (!Document.Begin(Landscape ? coLandscape : coPortrait))
        return false;
    // The document fonts of Source, in a collection of the printing canvas's own.
    std::unique_ptr<THtFontCollection> Fonts = THtCanvasGP::StaticClass()->CreateFontCollection();
    if (Fonts && Source.FontCollection())
        Fonts->AddFontsFrom(Source.FontCollection());
    // Declared after Fonts so that it is destroyed first; it receives only a bare pointer to the
    // collection.
    THtCanvasGP Canvas;
    Canvas.SetPrinting(true);
    Canvas.SetFontCollection(Fonts.get());
    // Range counts from 1 and i from 0: pages 2 to 3 run i = 1 and 2. Last is capped at Count.
    for (qint32 i = Range.First - 1; i < std::min(Range.Last, Count); ++i) {
        // With a print order the range selects positions in that order, not page numbers, so a
        // page listed twice prints twice. Entries outside the existing pages are skipped.
        const qint32 p = Source.PrintOrder.empty() ? i : Source.PrintOrder[size_t(i)];
        if (p < 0 || p >= Source.PageCount())
            continue;
        auto* Page = dynamic_cast<THtPageMeta*>(Source.Pages(p));
        if (!Page || Page->Disabled)
            continue;
        if (!Document.StartPage(Page->Orientation))
            break;
        PlayPage(Canvas, *Page);
    }
    return true;
}
