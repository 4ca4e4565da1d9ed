// Images, pages, paging and printing of THtCanvasGP.
#include "pressbench/canvas/gdiplus/canvas_gp.h"

#include "platform/printing/printer.h"
#include "pressbench/canvas/gdiplus/image_gp.h"
#include "pressbench/canvas/gdiplus/image_list_gp.h"
#include "pressbench/canvas/gdiplus/meta_canvas_gp.h"
#include "pressbench/canvas/gdiplus/page_gp.h"
#include "pressbench/canvas/gdiplus/print_job_gp.h"

#include <QPainter>

THtImageClass THtCanvasGPClassInfo::ImageClass() const
{
    return THtImageGP::StaticClass();
}

THtPageClass THtCanvasGPClassInfo::PageClass() const
{
    return THtPageGP::StaticClass();
}

THtCanvasClass THtCanvasGPClassInfo::PrintCanvasClass() const
{
    return THtMetaCanvasGP::StaticClass();
}

QByteArray THtCanvasGPClassInfo::ImageListItemtoBytes(QObject* ImageList, qint32 Index) const
{
    return ImageListItemToIconBytes(ImageList, Index);
}

void THtCanvasGP::EndPaging()
{
    // The base class finishes paging first, so that PageCount gives the final total to put into
    // the pages recorded before it was known.
    THtCanvas::EndPaging();
    for (const auto& Page : fPages)
        if (auto* PageGP = dynamic_cast<THtPageGP*>(Page.get()))
            PageGP->ReplacePageCount(PageCount());
}

bool THtCanvasGP::Print(QObject* PrintDialog, const QString& Title)
{
    THtPrintRange Range;
    if (!AskPrintRange(PrintDialog, PageCount(), true, Range))
        return false;
    // Sets the orientation the document starts with; each page passes its own to StartPage. Equal
    // sides count as portrait.
    const TCSSOrientation Orientation = PageWidthPixels() > PageHeightPixels() ? coLandscape : coPortrait;
    bool Started = false;
    for (qint32 Copy = 0; Copy < Range.Copies; ++Copy) {
        // Each copy is a document of its own that lives for one turn of the loop. If a later copy
        // cannot begin, the result stays true because an earlier one did.
        THtPrintDocument Document(Title);
        if (!Document.Begin(Orientation))
            break;
        Started = true;
        // The range counts from 1 and includes its end: First 2 and Last 4 give the indexes 1, 2
        // and 3.
        for (qint32 i = Range.First - 1; i < Range.Last; ++i) {
            auto* Page = dynamic_cast<THtPageGP*>(Pages(i));
            if (!Page)
                continue;
            if (!Document.StartPage(Page->Orientation))
                break;
            // The page's picture is in units of 1/96 inch on the printable
            // part of the paper width.
            const TDeviceCaps Caps = Printer().DeviceCaps();
            // k is the printable share of the paper width. With 5100 pixels at 600 dpi the paper
            // is 215.9 mm wide; 203.2 mm printable give k 0.941 and sx 5.88. The same k serves
            // both axes, so the page keeps its proportions.
            const double k = Caps.HorzSize / (double(Caps.PhysicalWidth) / Caps.LogPixelsX * 25.4);
            const double sx = Caps.LogPixelsX * k / 96;
            const double sy = Caps.LogPixelsY * k / 96;
            const double dx = Page->DPI * double(CurrentMatrix()->Dx()) / 96;
            const double dy = Page->DPI * double(CurrentMatrix()->Dy()) / 96;
            QPainter& P = Printer().Canvas();
            // Replaces the painter's transform, so nothing carries over from the page before. dx
            // and dy are added after scaling and are not multiplied by sx or sy.
            P.setWorldTransform(QTransform(sx, 0, 0, sy, dx, dy));
            P.drawPicture(0, 0, Page->AsMetaFile());
        }
    }
    return Started;
}
