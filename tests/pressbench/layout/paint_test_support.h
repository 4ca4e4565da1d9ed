#pragma once
// Documents for the painting tests: a styled document whose surface is a
// QPainter canvas drawing on a bitmap of its own, read back as straight
// ARGB pixels.

#include "style_test_document.h"

#include "pressbench/canvas/gdiplus/bitmap_gp.h"
#include "pressbench/canvas/gdiplus/canvas_gp.h"

#include <QString>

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
