/*
 * Binds the recording and SVG canvases to the Direct2D canvas through class-info objects: Create
 * makes the canvas, and RefCanvas names the class it measures with. Both StaticClass methods hand
 * out the address of a function-local static, so a class keeps one address for the life of the
 * process.
 */
#include "pressbench/canvas/direct2d/meta_canvas_dx.h"

#include "pressbench/canvas/direct2d/canvas_dx.h"
#include "pressbench/canvas/gdiplus/meta_canvas_gp.h"

std::unique_ptr<THtCanvas> THtMetaCanvasDXClassInfo::Create() const
{
    return std::make_unique<THtMetaCanvasDX>();
}

THtCanvasClass THtMetaCanvasDXClassInfo::RefCanvas() const
{
    return THtCanvasDX::StaticClass();
}

THtPageClass THtMetaCanvasDXClassInfo::PageClass() const
{
    return THtPageDX::StaticClass();
}

// The base class gets the class info, which this call creates if nothing asked for it before.
THtMetaCanvasDX::THtMetaCanvasDX() : THtMetaCanvas(StaticClass())
{}

THtCanvasClass THtMetaCanvasDX::StaticClass()
{
    static const THtMetaCanvasDXClassInfo Info;
    return &Info;
}

bool THtMetaCanvasDX::Print(QObject* PrintDialog, const QString& Title)
{
    return THtMetaCanvasGP::PrintMeta(PrintDialog, *this, Title);
}

std::unique_ptr<THtCanvas> THtSVGCanvasDXClassInfo::Create() const
{
    return std::make_unique<THtSVGCanvasDX>();
}

THtCanvasClass THtSVGCanvasDXClassInfo::RefCanvas() const
{
    return THtCanvasDX::StaticClass();
}

THtSVGCanvasDX::THtSVGCanvasDX() : THtSVGCanvas(StaticClass())
{}

THtCanvasClass THtSVGCanvasDX::StaticClass()
{
    static const THtSVGCanvasDXClassInfo Info;
    return &Info;
}
