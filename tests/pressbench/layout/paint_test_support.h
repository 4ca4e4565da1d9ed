#pragma once
// Documents for the painting tests: a styled document whose surface is a
// QPainter canvas drawing on a bitmap of its own, read back as straight
// ARGB pixels.

#include "style_test_document.h"

#include "pressbench/canvas/gdiplus/bitmap_gp.h"
#include "pressbench/canvas/gdiplus/canvas_gp.h"

#include <QBuffer>
#include <QImage>
#include <QString>

#include <cstdlib>
#include <memory>

class TPaintedDocument
{
public:
    // Parses Html with the author sheet Css and opens a scene of W x H
    // transparent pixels on the document's surface.
    TPaintedDocument(const QString& Css, const QString& Html, int W, int H)
    {
        StartStyleUnits();
        Doc = std::make_unique<THtDocument>(THtCanvasGP::StaticClass(), false);
        Doc->ClientWidth = W;
        Doc->ClientHeight = H;
        Doc->ParseStyles(Css);
        Doc->Parse(Html);
        Bitmap.Create(W, H, true);
        THtCanvasScene Scene;
        Scene.Init(TRect{0, 0, W, H}, Bitmap.GetCanvas());
        Scene.Bitmap = static_cast<THtBitmap*>(&Bitmap);
        Doc->Surface->BeginScene(Scene);
    }
    ~TPaintedDocument() { End(); }

    TElement& Element(const QString& Id) const { return ById(*Doc, Id); }
    // Ends the scene once and answers the pixel as straight ARGB.
    quint32 Pixel(int X, int Y)
    {
        End();
        return Bitmap.Image().pixelColor(X, Y).rgba();
    }

    THtBitmapGP Bitmap;  // outlives the surface drawing on it
    std::unique_ptr<THtDocument> Doc;

private:
    void End()
    {
        if (!FEnded)
            Doc->Surface->EndScene();
        FEnded = true;
    }
    bool FEnded = false;
};

// With its own html element the document is the root and the body a child.
inline const QString RootAndBody = QStringLiteral("<html><body><p>x</p></body></html>");

// Pages the document on page Page with a printable area of 100 x 100 pixels
// (120 x 110 pixels with margins of 10 and 5).
inline void PageSetup(TPaintedDocument& P, int Page)
{
    P.Doc->Paged = true;
    P.Doc->Page = Page;
    P.Doc->PageWidthPixels = 120;
    P.Doc->PageHeightPixels = 110;
    P.Doc->PageMargins = THtPageMargins{5, 10, 5, 10};
}

// The largest difference of one channel of two ARGB colours.
inline int Distance(quint32 A, quint32 B)
{
    int D = 0;
    for (int Shift = 0; Shift < 32; Shift += 8)
        D = std::max(D, std::abs(int(A >> Shift & 0xFF) - int(B >> Shift & 0xFF)));
    return D;
}

// A data URL of Image as a PNG.
inline QString PngDataUrl(const QImage& Image)
{
    QByteArray Bytes;
    QBuffer Buffer(&Bytes);
    Buffer.open(QIODevice::WriteOnly);
    Image.save(&Buffer, "PNG");
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(Bytes.toBase64());
}

// A data URL of a W x H PNG in one colour.
inline QString PngDataUrl(int W, int H, QRgb Color)
{
    QImage Image(W, H, QImage::Format_ARGB32);
    Image.fill(Color);
    return PngDataUrl(Image);
}
