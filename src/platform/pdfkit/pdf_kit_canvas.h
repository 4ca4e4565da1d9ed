#pragma once
// New pages drawn with QPainter (through QPdfWriter) and handed over as a
// kit document, and the stretched drawing of recorded pictures.

#include <QBuffer>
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

// Draws Picture with its bounding rectangle mapped onto Target.
void StretchDrawPicture(QPainter& Painter, const QPicture& Picture, const QRectF& Target);
