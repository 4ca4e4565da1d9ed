#pragma once
// New pages drawn with QPainter (through QPdfWriter) and handed over as a
// kit document, and the stretched drawing of recorded pictures.

#include <QBuffer>
#include <QList>
#include <QPainter>

#include <memory>

class QPdfWriter;
class QPicture;
class QRectF;
class TPdfKitDocument;

class TPdfKitCanvas
{
public:
    TPdfKitCanvas();
    ~TPdfKitCanvas();
    TPdfKitCanvas(const TPdfKitCanvas&) = delete;
    TPdfKitCanvas& operator=(const TPdfKitCanvas&) = delete;

    // Starts a page of Width x Height points (whole points, at least 1) and
    // returns the painter for it: one unit is one point, the origin is the
    // top left corner.
    QPainter& NewPage(double Width, double Height);
    int PageCount() const { return FPageCount; }
    // Ends the drawing and makes Target hold the pages drawn (an empty
    // document when there were none). False when the kit cannot read the
    // result; Target then keeps its document and the kit's code.
    bool Finish(TPdfKitDocument& Target);

private:
    QBuffer FBuffer;
    std::unique_ptr<QPdfWriter> FWriter;
    QPainter FPainter;
    int FPageCount = 0;
};

// Appends to Target one page per listed page of Source (in list order),
// each holding a picture of that page recorded at Dpi and drawn over a page
// of the viewed size: the copy keeps the look and no text. False when a page
// does not exist or Target cannot take the pages.
bool AppendPagePictures(const TPdfKitDocument& Source, const QList<int>& Pages, double Dpi, TPdfKitDocument& Target);

// Replaces Document by the pages drawn on Canvas, keeping Document's
// information. Raises EPdfKitError when the kit cannot read the pages.
void ReplaceByCanvasPages(TPdfKitDocument& Document, TPdfKitCanvas& Canvas);

// Draws Picture with its bounding rectangle mapped onto Target.
void StretchDrawPicture(QPainter& Painter, const QPicture& Picture, const QRectF& Target);
