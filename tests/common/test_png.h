#pragma once
// A small PNG picture the tests make for themselves.

#include <QBuffer>
#include <QByteArray>
#include <QImage>

// The bytes of a red PNG picture of 4 x 2 pixels.
inline QByteArray PngBytes()
{
    QImage Image(4, 2, QImage::Format_RGB32);
    Image.fill(Qt::red);
    QByteArray Bytes;
    QBuffer Buffer(&Bytes);
    Buffer.open(QIODevice::WriteOnly);
    Image.save(&Buffer, "PNG");
    return Bytes;
}
