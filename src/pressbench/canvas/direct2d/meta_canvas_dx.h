#pragma once
// The recording, page and SVG canvases bound to the Direct2D back-end: they
// measure with THtCanvasDX, so recorded pages and SVG output are laid out
// with its metrics; recorded pages print through the QPainter back-end's
// print procedure.

#include "pressbench/canvas/canvas_page.h"
#include "pressbench/canvas/meta_canvas.h"
#include "pressbench/canvas/svg_canvas.h"

#include <QString>

class QObject;

class THtPageDX : public THtPageMeta
{
public:
    static THtPageClass StaticClass() { return HtClassOf<THtPage, THtPageDX>(); }
    QString ClassName() const override { return QStringLiteral("THtPageDX"); }
};

struct THtMetaCanvasDXClassInfo : THtMetaCanvasClassInfo
{
    QString ClassName() const override { return QStringLiteral("THtMetaCanvasDX"); }
    std::unique_ptr<THtCanvas> Create() const override;
    THtCanvasClass RefCanvas() const override;  // THtCanvasDX
    THtPageClass PageClass() const override;    // THtPageDX
};

class THtMetaCanvasDX : public THtMetaCanvas
{
public:
    THtMetaCanvasDX();

    static THtCanvasClass StaticClass();

    // THtMetaCanvasGP::PrintMeta with this canvas.
    bool Print(QObject* PrintDialog, const QString& Title) override;
};

struct THtSVGCanvasDXClassInfo : THtSVGCanvasClassInfo
{
    QString ClassName() const override { return QStringLiteral("THtSVGCanvasDX"); }
    std::unique_ptr<THtCanvas> Create() const override;
    THtCanvasClass RefCanvas() const override;  // THtCanvasDX
};

class THtSVGCanvasDX : public THtSVGCanvas
{
public:
    THtSVGCanvasDX();

    static THtCanvasClass StaticClass();
};
