/*
 * Turns the caller's rectangle into the form each player takes and hands the bytes on: whole units
 * for EMF and WMF, fractions kept for PICT.
 */
#include "pressbench/office/metafile/metafile_html.h"

#include "pressbench/office/metafile/emf_player.h"
#include "pressbench/office/metafile/pict_image.h"

#include <QRect>

QString MetafileToHTML(const QByteArray& Bytes, const QRectF& Rect, const QString& Style, bool NoImages)
{
    const QRect Box = Rect.toRect();
    // QRect's right() is left + width - 1, so both far edges are rebuilt from the size; right()
    // and bottom() would lose a unit.
    return THtEMFImage::MetafileToHTML(
        Bytes, TRect{Box.left(), Box.top(), Box.left() + Box.width(), Box.top() + Box.height()}, Style, NoImages);
}

QString PictBytesToHTML(const QByteArray& Bytes, const QRectF& Rect, const QString&, bool NoImages)
{
    const TPictRect Target{float(Rect.left()), float(Rect.top()), float(Rect.right()), float(Rect.bottom())};
    QString Html;
    TPictImage::PictBytesToHTML(Bytes, Target, Html, NoImages, QString());
    return Html;
}
