#pragma once
// The recording canvas of the QPainter back-end: it measures and creates
// its drawing objects as THtCanvasGP, and prints recorded pages onto the
// printer through a THtCanvasGP (also for recording canvases of other
// back-ends).

#include "pressbench/canvas/meta_canvas.h"

#include <QString>

class QObject;

struct THtMetaCanvasGPClassInfo : THtMetaCanvasClassInfo
{
    QString ClassName() const override { return QStringLiteral("THtMetaCanvasGP"); }
    std::unique_ptr<THtCanvas> Create() const override;
    THtCanvasClass RefCanvas() const override;  // THtCanvasGP
};

class THtMetaCanvasGP : public THtMetaCanvas
{
public:
    THtMetaCanvasGP();

    static THtCanvasClass StaticClass();

    // PrintMeta(PrintDialog, *this, Title).
    bool Print(QObject* PrintDialog, const QString& Title) override;

    // Prints the pages of Source (in its PrintOrder when it has one) on the
    // current printer, one job: paper and orientation from Source's page
    // size, a new job where a page's own orientation differs. With a print
    // dialog (any non-null object: the print-dialog service is asked) the
    // user picks the range; a cancel answers False. False as well when the
    // printer does not start; the job is always ended.
    static bool PrintMeta(QObject* PrintDialog, THtMetaCanvas& Source, const QString& Title);
};
