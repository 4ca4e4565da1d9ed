#pragma once
// Writes enhanced metafiles record by record with libuemf's record makers:
// the header, state and transforms, pens and brushes in an object table,
// paths, clipping, device-independent bitmaps and the end-of-file record.
// Geometry is in the metafile's logical units (32-bit integers; values are
// rounded and clamped to the 32-bit range). The writer keeps its own object
// slots: Create calls answer a slot, DeleteObject frees it.

#include "platform/metafile/mf_file.h"

#include <QByteArray>
#include <QImage>
#include <QPainterPath>
#include <QPen>
#include <QRect>
#include <QSize>
#include <QString>
#include <QTransform>
#include <QtGlobal>

#include <memory>
#include <vector>

class TEmfWriter
{
public:
    // A picture of Size device units of a reference device with Dpi dots
    // per inch (the frame in 0.01 mm follows). Raises EMetafileError for an
    // empty size or a Dpi outside 1..10000.
    explicit TEmfWriter(QSize Size, double Dpi = 96);
    ~TEmfWriter();
    TEmfWriter(const TEmfWriter&) = delete;
    TEmfWriter& operator=(const TEmfWriter&) = delete;

    QSize Size() const { return FSize; }

    void SaveDC();
    // Relative (< 0) or absolute (> 0) saved state.
    void RestoreDC(qint32 Which);
    void SetWorldTransform(const QTransform& M);
    void SetPolyFillMode(Qt::FillRule Rule);
    void SetBkModeTransparent();

    // Objects: the slot they take (from 1). A pen of width 0 is cosmetic;
    // otherwise geometric with its caps, joins and custom dashes (in pen
    // widths, as QPen has them). Only solid and hatched brushes are
    // written; other brushes are written as a solid brush of their colour.
    quint32 CreatePen(const QPen& Pen);
    quint32 CreateBrush(const QBrush& Brush);
    void SelectObject(quint32 Slot);
    // U_NULL_PEN, U_NULL_BRUSH and the other stock ids of libuemf.
    void SelectStockObject(quint32 StockId);
    void DeleteObject(quint32 Slot);

    // BEGINPATH, the figures of Path (moves, lines, Béziers, closes), ENDPATH.
    void Path(const QPainterPath& Path);
    void FillPath(const QRectF& Bounds);
    void StrokePath(const QRectF& Bounds);
    void StrokeAndFillPath(const QRectF& Bounds);
    // The open path combined with the clip (RGN_* mode).
    void SelectClipPath(quint32 Mode);
    // Removes the clip.
    void ResetClip();

    // Text records: a logical font (em height when Height < 0) in a slot,
    // and UTF-16 text at Reference with one advance per character.
    quint32 CreateFont(qint32 Height, qint32 Weight, bool Italic, bool StrikeOut, const QString& FaceName);
    void ExtTextOut(QPoint Reference, quint32 Options, const QString& Text, const std::vector<qint32>& Dx);

    // Src of Image drawn into Dest (logical units) with StretchDIBits:
    // opaque images as 24-bit rows, images with alpha as PNG bits (drawn
    // source-over by our player).
    void StretchDIBits(const QImage& Image, const QRectF& Dest, const QRect& Src);

    // The file so far with the end-of-file record; the writer stays usable
    // only for further Finish calls.
    QByteArray Finish();
    // Bytes written so far (the running total the size limit checks).
    qsizetype ByteCount() const;

private:
    void Add(char* Record);
    quint32 TakeSlot();

    struct TTrack;
    std::unique_ptr<TTrack> FTrack;
    QSize FSize;
    std::vector<bool> FSlots;  // slot i + 1 is taken
    bool FFinished = false;
    QByteArray FResult;
};

// An EMF holding Image as one StretchDIBits record filling the picture
// (header, the bitmap, end of file): a picture of the image's pixel size at
// Dpi. Empty bytes for a null image.
QByteArray WriteBitmapEmf(const QImage& Image, double Dpi = 96);

// A placeable WMF holding Image as one StretchDIB record (24-bit rows) that
// fills a picture of Size logical units at UnitsPerInch; empty bytes for a
// null image. Raises EMetafileError when Size does not fit 16-bit
// coordinates.
QByteArray WriteBitmapWmf(const QImage& Image, QSize Size, quint16 UnitsPerInch = 96);
