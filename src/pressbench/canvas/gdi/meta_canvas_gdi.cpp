/*
 * Replays recorded pages through a fresh GDI canvas, either into an enhanced metafile that the
 * page keeps or onto a printer DC. Both routes meet in PlayOnDC, which sets up a scene for the DC
 * and plays the page's records between BeginScene and EndScene. Print asks for the range, opens
 * one document per copy and sends the enabled pages of the range to PrintPage. The class-info
 * functions link the recording canvas to its reference canvas and its page type.
 */
#include "pressbench/canvas/gdi/meta_canvas_gdi.h"

#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_metafile_dc.h"
#include "platform/gdi/gdi_printer_dc.h"
#include "pressbench/canvas/gdi/canvas_gdi.h"
#include "pressbench/canvas/gdi/gdi_convert.h"
#include "pressbench/canvas/gdi/gdi_handles.h"
#include "pressbench/canvas/gdi/pen_gdi.h"
#include "pressbench/canvas/gdiplus/print_job_gp.h"
#include "pressbench/canvas/meta_records.h"
#include "pressbench/canvas/meta_text_records.h"

#include <QSize>

namespace {

// The pen a record keeps for drawing, if any.
THtPen* RecordPen(THtMetaCanvasRec* Rec)
{
    // The pen stays owned by its record. Record types not listed here answer null, so their pens
    // would keep their handles.
    if (auto* Path = dynamic_cast<THtMetaPathRec*>(Rec))
        return Path->Pen.get();
    if (auto* Line = dynamic_cast<THtMetaLineRec*>(Rec))
        return Line->Pen.get();
    if (auto* Ellipse = dynamic_cast<THtMetaEllipseRec*>(Rec))
        return Ellipse->Pen.get();
    if (auto* Rect = dynamic_cast<THtMetaRectRec*>(Rec))
        return Rect->Pen.get();
    if (auto* Text = dynamic_cast<THtMetaTextExRec*>(Rec))
        return Text->Stroke.get();
    return nullptr;
}

// Pens of long documents must not keep their handles between renderings.
void ReleasePenHandles(const THtMetaList& List)
{
    for (qint32 i = 0; i < List.Count(); ++i)
        if (auto* Pen = dynamic_cast<THtPenGDI*>(RecordPen(List.GetRec(i))))
            Pen->ReleaseHandle();
}

// One recorded page on the DC, through a fresh GDI canvas.
void PlayOnDC(THtPageMeta& Page, HDC DC, const TRect& ViewPort, float Scale, bool Printing)
{
    TGdiDCTarget Target(DC);
    THtCanvasGDI Canvas;
    Canvas.SetAllowGDIP(!Printing);
    Canvas.SetPrintMode(Printing);
    THtCanvasScene Scene;
    Scene.Init(ViewPort, &Target);
    Scene.Scale = Scale;
    Canvas.BeginScene(Scene);
    Page.Meta.Play(Canvas, 1);
    Canvas.EndScene();
}

// The printer's pixels per CSS pixel, reduced by the printable share of
// the paper's width.
float PrinterScale(HDC DC)
{
    // Example: 600 dpi, a physical width of 4960 pixels (about 210 mm) and 200 printable mm give
    // 600 × 200 / 210 / 96, about 5.95 instead of 6.25. A device that reports no resolution or
    // paper width gets 1.
    const double LogX = GetDeviceCaps(DC, LOGPIXELSX);
    const double Physical = GetDeviceCaps(DC, PHYSICALWIDTH);
    if (LogX <= 0 || Physical <= 0)
        return 1;
    return float(LogX * GetDeviceCaps(DC, HORZSIZE) / (Physical / LogX * 25.4) / 96);
}

void PrintPage(THtPageMeta& Page)
{
    // The DC lives for this one page, and its clip box serves as the viewport.
    const TOwnedDC DC(CreatePrinterDC());
    RECT Clip;
    GetClipBox(DC, Clip);
    PlayOnDC(Page, DC, Clip, PrinterScale(DC), true);
}

}  // namespace

const QByteArray& THtPageGDI::AsMetaFile()
{
    if (FRendered)
        return FMetaFile;
    // Set before the work starts, so a failed rendering is not tried again: later calls return the
    // empty bytes.
    FRendered = true;
    const QSize Size(GdiRound(DPI * WidthMM / 25.4), GdiRound(DPI * HeightMM / 25.4));
    const HDC DC = CreateEnhMetaFile(Size, DPI > 0 ? DPI : 96);
    if (!DC)
        return FMetaFile;
    try {
        // GDI accepts a world transform only in advanced graphics mode, so the mode must be set
        // first.
        SetGraphicsMode(DC, GM_ADVANCED);
        SetWorldTransform(DC, XFORM());
        PlayOnDC(*this, DC, TRect{0, 0, WidthPx, HeightPx}, 1, false);
    } catch (...) {
        // An exception while playing must still close the metafile DC and free the pen handles
        // before it travels on.
        CloseEnhMetaFile(DC);
        ReleasePenHandles(Meta);
        throw;
    }
    FMetaFile = CloseEnhMetaFile(DC);
    ReleasePenHandles(Meta);
    return FMetaFile;
}

std::unique_ptr<THtCanvas> THtMetaCanvasGDIClassInfo::Create() const
{
    return std::make_unique<THtMetaCanvasGDI>();
}

THtCanvasClass THtMetaCanvasGDIClassInfo::RefCanvas() const
{
    return THtCanvasGDI::StaticClass();
}

THtPageClass THtMetaCanvasGDIClassInfo::PageClass() const
{
    return THtPageGDI::StaticClass();
}

THtMetaCanvasGDI::THtMetaCanvasGDI() : THtMetaCanvas(StaticClass())
{}

THtCanvasClass THtMetaCanvasGDI::StaticClass()
{
    static const THtMetaCanvasGDIClassInfo Info;
    return &Info;
}

bool THtMetaCanvasGDI::Print(QObject* PrintDialog, const QString& Title)
{
    THtPrintRange Range;
    if (!AskPrintRange(PrintDialog, PageCount(), true, Range))
        return false;
    bool Printed = false;
    for (qint32 Copy = 0; Copy < Range.Copies; ++Copy) {
        THtPrintDocument Document(Title);
        // A document that cannot begin ends the remaining copies; the result stays True if an
        // earlier copy went through.
        if (!Document.Begin(PageHeightPixels() < PageWidthPixels() ? coLandscape : coPortrait))
            break;
        // The range counts from 1 and the pages from 0: a range of 2 to 4 visits indexes 1, 2 and
        // 3. The end is capped at the page count.
        for (qint32 i = Range.First - 1; i < std::min(Range.Last, PageCount()); ++i) {
            auto* Page = dynamic_cast<THtPageMeta*>(Pages(i));
            if (!Page || Page->Disabled)
                continue;
            if (!Document.StartPage(Page->Orientation))
                break;
            PrintPage(*Page);
        }
        Printed = true;
    }
    return Printed;
}
