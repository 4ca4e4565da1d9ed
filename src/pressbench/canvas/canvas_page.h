#pragma once
// One page of a paged canvas: its number, size and orientation. The
// recording canvas derives its pages from it and adds the record list.

#include "pressbench/canvas/class_ref.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// Page orientation of paging and printing; coPortrait and coLandscape have
// the values of the printer's orientation.
enum TCSSOrientation : quint8
{
    coPortrait,
    coLandscape,
    coDefault
};

class THtPage;
using THtPageClass = THtClassRef<THtPage>;

class THtPage
{
public:
    THtPage() = default;
    virtual ~THtPage() = default;
    THtPage(const THtPage&) = delete;
    THtPage& operator=(const THtPage&) = delete;

    static THtPageClass StaticClass() { return HtClassOf<THtPage, THtPage>(); }

    // Virtual constructor: stores the four values, landscape when wider than
    // high, and the pixel size round(ADPI * mm / 25.4), halves to even.
    virtual THtPage& Create(float AWidthMM, float AHeightMM, qint32 ANumber, qint32 ADPI);
    // Raises EHtCanvasError "Metafile is not implemented for class "
    // followed by ClassName() in the base.
    virtual QByteArray AsMetaFileBytes();
    virtual QString ClassName() const { return QStringLiteral("THtPage"); }

    qint32 Number = 0;  // 1 for the first page
    float WidthMM = 0;
    float HeightMM = 0;
    qint32 WidthPx = 0;
    qint32 HeightPx = 0;
    qint32 DPI = 0;
    TCSSOrientation Orientation = coPortrait;
    bool Disabled = false;  // kept, but skipped by exports and printing
};

// round(mm * DPI / 25.4), halves to even: page pixel sizes of pages and canvases.
qint32 HtMMToPixels(float MM, qint32 DPI);
