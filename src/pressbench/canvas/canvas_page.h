#pragma once
// One page of a paged canvas: its number, size and orientation. The
// recording canvas's page THtPageMeta adds the record list.

#include "pressbench/canvas/class_ref.h"
#include "pressbench/canvas/meta_list.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <memory>

class THtImage;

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
    // An image of the page; null in the base.
    virtual std::unique_ptr<THtImage> AsImage(qint32 AWidth, qint32 DPI);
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

// The page of the recording canvas: it owns the records drawn on it.
class THtPageMeta : public THtPage
{
public:
    static THtPageClass StaticClass() { return HtClassOf<THtPage, THtPageMeta>(); }

    // As the base; the list's Page becomes Number - 1.
    THtPage& Create(float AWidthMM, float AHeightMM, qint32 ANumber, qint32 ADPI) override;
    // A valid vector image replaying Meta without owning it, of the page's
    // size at DPI (96 when DPI is 0); AWidth is not used. The image must not
    // outlive the page.
    std::unique_ptr<THtImage> AsImage(qint32 AWidth, qint32 DPI) override;
    // No metafile bytes: empty.
    QByteArray AsMetaFileBytes() override { return {}; }
    QString ClassName() const override { return QStringLiteral("THtPageMeta"); }
    // Back-ends that cache a rendering of the page drop it; nothing here.
    virtual void ClearCache() {}

    THtMetaList Meta{true};
};

// round(mm * DPI / 25.4), halves to even: page pixel sizes of pages and canvases.
qint32 HtMMToPixels(float MM, qint32 DPI);
