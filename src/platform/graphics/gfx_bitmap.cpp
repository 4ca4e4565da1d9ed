/*
 * Allocates, resizes and copies the pixels of an off-screen surface. The constructor goes through
 * Resize, which swaps in a cleared image only once every check has passed, then has CopyFrom bring
 * the old pixels back. CopyFrom trims source window and destination together.
 */
#include "platform/graphics/gfx_bitmap.h"

#include <QPainter>

TGfxBitmap32::TGfxBitmap32(qint32 AWidth, qint32 AHeight)
{
    Resize(AWidth, AHeight);
}

void TGfxBitmap32::Resize(qint32 AWidth, qint32 AHeight)
{
    if (AWidth < 0 || AHeight < 0)
        throw EGraphicsError(QStringLiteral("The parameter is incorrect."));
    if (AWidth == 0 || AHeight == 0) {
        FImage = QImage();
        return;
    }
    // Multiplied in 64 bits, as 65536 x 65536 overflows 32; 16384 x 16384 is exactly 2^28 and
    // passes.
    if (qint64(AWidth) * AHeight > MaxPixels)
        throw EGraphicsError(QStringLiteral("Not enough memory resources are available to process this command."));
    QImage New(AWidth, AHeight, QImage::Format_ARGB32_Premultiplied);
    if (New.isNull())
        throw EGraphicsError(QStringLiteral("Not enough memory resources are available to process this command."));
    New.fill(Qt::transparent);
    std::swap(FImage, New);
    if (!New.isNull())
        CopyFrom(New, New.rect(), QPoint(0, 0));
}

void TGfxBitmap32::CopyFrom(const QImage& Source, const QRect& SrcR, const QPoint& At)
{
    if (FImage.isNull() || Source.isNull())
        return;
    // Clip the source window to the source, then the destination to this.
    QRect S = SrcR.intersected(Source.rect());
    // A cut at the source's left or top shifts the destination equally: SrcR from x = -5 with At.x
    // = 10 lands at 15.
    QRect D(At + (S.topLeft() - SrcR.topLeft()), S.size());
    const QRect Dc = D.intersected(FImage.rect());
    if (Dc.isEmpty())
        return;
    S = QRect(S.topLeft() + (Dc.topLeft() - D.topLeft()), Dc.size());
    // A copy keeps overlapping moves of the own pixels right.
    const QImage Part = Source.copy(S).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter P(&FImage);
    P.setCompositionMode(QPainter::CompositionMode_Source);
    P.drawImage(Dc.topLeft(), Part);
}
