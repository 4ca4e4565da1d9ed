#pragma once
// Metafiles played onto white pictures, for tests that look at the pixels.

#include "platform/metafile/mf_file.h"
#include "platform/metafile/mf_player.h"

#include <QImage>
#include <QPainter>

// Data played over the whole of a white picture of Size pixels.
inline QImage Play(const QByteArray& Data, QSize Size)
{
    QImage Image(Size, QImage::Format_ARGB32_Premultiplied);
    Image.fill(Qt::white);
    QPainter P(&Image);
    TMetafilePlayer::Play(TMetafile::FromBytes(Data), P, QRectF(QPointF(0, 0), Size));
    return Image;
}
