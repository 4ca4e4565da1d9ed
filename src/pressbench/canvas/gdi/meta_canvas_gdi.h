#pragma once
// The recording canvas of the GDI back-end: it measures and creates its
// drawing objects as THtCanvasGDI, keeps its pages as THtPageGDI, which
// renders a page into an enhanced metafile on first request, and prints
// recorded pages on the process printer by replaying them through a GDI
// canvas without painter assistance.

#include "pressbench/canvas/canvas_page.h"
#include "pressbench/canvas/meta_canvas.h"

#include <QByteArray>
#include <QString>

class QObject;

class THtPageGDI : public THtPageMeta
{
public:
    static THtPageClass StaticClass() { return HtClassOf<THtPage, THtPageGDI>(); }
    QString ClassName() const override { return QStringLiteral("THtPageGDI"); }

    // The bytes of the page's enhanced metafile (AsMetaFile).
    QByteArray AsMetaFileBytes() override { return AsMetaFile(); }
    // The page's records played into an enhanced metafile of the page's
    // size, on the first call only; the GDI pens of the records give their
    // handles back afterwards.
    const QByteArray& AsMetaFile();

private:
    QByteArray FMetaFile;
    bool FRendered = false;
};

struct THtMetaCanvasGDIClassInfo : THtMetaCanvasClassInfo
{
    QString ClassName() const override { return QStringLiteral("THtMetaCanvasGDI"); }
    std::unique_ptr<THtCanvas> Create() const override;
    THtCanvasClass RefCanvas() const override;  // THtCanvasGDI
    THtPageClass PageClass() const override;    // THtPageGDI
};

class THtMetaCanvasGDI : public THtMetaCanvas
{
public:
    THtMetaCanvasGDI();

    static THtCanvasClass StaticClass();

    // Prints the recorded pages (the dialog's range and copies when a print
    // dialog is given; a cancel answers False), one job per copy, landscape
    // when the pages are wider than high, a new job where a page's own
    // orientation differs; the title "Unnamed" when Title is empty. True
    // once a copy was printed.
    bool Print(QObject* PrintDialog, const QString& Title) override;
};
