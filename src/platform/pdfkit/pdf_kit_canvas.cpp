/*
 * Collects QPainter drawing as PDF pages in a memory buffer and loads the finished bytes into a
 * kit document. NewPage comes before drawing and Finish after the last page; the free functions
 * use this to turn pages into pictures or to replace a whole document.
 */
#include "platform/pdfkit/pdf_kit_canvas.h"

#include "platform/pdfkit/pdf_kit_document.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPicture>

#include <algorithm>
#include <cmath>

TPdfKitCanvas::TPdfKitCanvas() : FWriter(std::make_unique<QPdfWriter>(&FBuffer))
{
    FBuffer.open(QIODevice::WriteOnly);
    FWriter->setResolution(72);
}

TPdfKitCanvas::~TPdfKitCanvas()
{
    // Covers a canvas dropped without Finish, as when AppendPagePictures meets a bad page after
    // drawing others.
    if (FPainter.isActive())
        FPainter.end();
}

QPainter& TPdfKitCanvas::NewPage(double Width, double Height)
{
    const auto Points = [](double Value) {
        return std::isfinite(Value)
                   ? int(std::clamp(std::round(Value), TPdfKitDocument::MinPageSize, TPdfKitDocument::MaxPageSize))
                   : int(TPdfKitDocument::MinPageSize);
    };
    // ExactMatch keeps the size from snapping to a near standard one such as A4.
    const QPageSize Size(QSize(Points(Width), Points(Height)), QString(), QPageSize::ExactMatch);
    FWriter->setPageLayout(QPageLayout(Size, QPageLayout::Portrait, QMarginsF()));
    // The layout has to be set before the page starts. Starting the painter opens the first page
    // itself, so newPage is only for later ones.
    if (FPageCount == 0)
        FPainter.begin(FWriter.get());
    else
        FWriter->newPage();
    ++FPageCount;
    return FPainter;
}

bool TPdfKitCanvas::Finish(TPdfKitDocument& Target)
{
    // Ending the painter completes the PDF; until then the buffer cannot be read as one.
    if (FPainter.isActive())
        FPainter.end();
    if (FPageCount == 0) {
        Target.NewDocument();
        return true;
    }
    return Target.LoadFromMemory(FBuffer.data());
}

void StretchDrawPicture(QPainter& Painter, const QPicture& Picture, const QRectF& Target)
{
    const QRect Frame = Picture.boundingRect();
    if (Frame.isEmpty() || Target.isEmpty() || !Painter.isActive())
        return;
    Painter.save();
    Painter.translate(Target.topLeft());
    // A 200 x 100 frame on a 100 x 100 target is scaled by 0.5 and 1.
    Painter.scale(Target.width() / Frame.width(), Target.height() / Frame.height());
    Painter.translate(-Frame.topLeft());
    // Playing a picture scales it by the device's resolution over the one
    // pictures are recorded at; the frame is in the picture's own units.
    const QPaintDevice* Device = Painter.device();
    // For a picture at 96 dpi on a 72 dpi device, 96 / 72 cancels the 72 / 96 applied in playback.
    Painter.scale(double(Picture.logicalDpiX()) / Device->logicalDpiX(),
                  double(Picture.logicalDpiY()) / Device->logicalDpiY());
    Painter.drawPicture(0, 0, Picture);
    Painter.restore();
}

bool AppendPagePictures(const TPdfKitDocument& Source, const QList<int>& Pages, double Dpi, TPdfKitDocument& Target)
{
    TPdfKitCanvas Canvas;
    for (int Page : Pages) {
        if (Page < 1 || Page > Source.PageCount())
            return false;
        const QSizeF Size = Source.ViewedPageSize(Page);
        QPainter& Painter = Canvas.NewPage(Size.width(), Size.height());
        // Drawn at the picture's resolution, scaled to the page's points.
        Painter.save();
        Painter.scale(72 / Dpi, 72 / Dpi);
        Source.RenderPageToPainter(Page, Painter, Dpi);
        Painter.restore();
    }
    // Gathering the pages here leaves Target untouched until all of them are drawn and read back.
    TPdfKitDocument Pictures;
    if (!Canvas.Finish(Pictures))
        return false;
    return Target.CopyPages(Pictures, AllPages(Pictures.PageCount()));
}

void ReplaceByCanvasPages(TPdfKitDocument& Document, TPdfKitCanvas& Canvas)
{
    TPdfKitDocument Flat;
    if (!Canvas.Finish(Flat))
        throw EPdfKitError(PdfKitErrorText(Flat.LastErrorCode()));
    // Must precede the move, which swaps the old document into Flat.
    CopyInformation(Document, Flat);
    Document = std::move(Flat);
}
