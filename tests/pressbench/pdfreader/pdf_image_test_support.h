#pragma once
// Images for the image tests: JPEG bytes from QImage and the pictures a
// page's SVG carries, decoded back.

#include "pdf_page_support.h"

#include <QBuffer>
#include <QImage>
#include <QRegularExpression>

inline QByteArray JpegBytes(const QImage& Image)
{
    QByteArray Bytes;
    QBuffer Buffer(&Bytes);
    Buffer.open(QIODevice::WriteOnly);
    Image.save(&Buffer, "JPEG", 95);
    return Bytes;
}

inline QImage SolidImage(int W, int H, QColor Color, QImage::Format Format = QImage::Format_RGB32)
{
    QImage Image(W, H, Format);
    Image.fill(Color);
    return Image;
}

// The data URIs of the image elements of an SVG, in order.
inline QStringList ImageURIs(const QString& Svg)
{
    QStringList URIs;
    const QRegularExpression Href(QStringLiteral("xlink:href=\"(data:[^\"]*)\""));
    for (auto It = Href.globalMatch(Svg); It.hasNext();)
        URIs.append(It.next().captured(1));
    return URIs;
}

inline QImage DecodeURI(const QString& URI)
{
    const qsizetype Comma = URI.indexOf(u',');
    return QImage::fromData(QByteArray::fromBase64(URI.mid(Comma + 1).toLatin1()));
}
