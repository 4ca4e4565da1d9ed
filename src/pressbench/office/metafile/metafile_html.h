#pragma once
// Pictures the readers embed, rendered as HTML: EMF and WMF through the
// metafile player, Macintosh PICT through the PICT reader.

#include <QByteArray>
#include <QRectF>
#include <QString>

// EMF or WMF bytes fitted into Rect; Style becomes the svg element's style.
// Empty when nothing could be rendered.
QString MetafileToHTML(const QByteArray& Bytes, const QRectF& Rect, const QString& Style, bool NoImages);
// PICT bytes into Rect; "Opcode" failures pass on to the caller, which
// decides whether to catch them.
QString PictBytesToHTML(const QByteArray& Bytes, const QRectF& Rect, const QString& Name, bool NoImages);
