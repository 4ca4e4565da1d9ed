#pragma once
// A small PDF the tests make for themselves.

#include <QBuffer>
#include <QByteArray>
#include <QPainter>
#include <QPdfWriter>

// The bytes of a one-page PDF with a black square on it.
inline QByteArray OnePagePdf()
{
    QByteArray Data;
    QBuffer Buffer(&Data);
    Buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter Writer(&Buffer);
        Writer.setResolution(72);
        QPainter Painter(&Writer);
        Painter.fillRect(QRect(10, 10, 100, 100), Qt::black);
    }
    return Data;
}
