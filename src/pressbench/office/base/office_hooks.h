#pragma once
// The picture converters that the base reaches without linking them (the
// embedded OLE objects of THtOfficeDocument::ReadEmbeddedOle): the metafile
// library sits above the base and fills these at start-up. An unset hook
// renders nothing.

#include <QByteArray>
#include <QRectF>
#include <QString>

#include <functional>

// Renders picture bytes into Rect as HTML; NoImages as the reader's image
// setting says; empty HTML when nothing could be rendered.
using TMetafileToHTMLHook =
    std::function<QString(const QByteArray& Bytes, const QRectF& Rect, const QString& Name, bool NoImages)>;

struct TOfficeHooks
{
    TMetafileToHTMLHook MetafileToHTML;  // EMF and WMF
    TMetafileToHTMLHook PictBytesToHTML;
};

// The process-wide hooks, filled at start-up before any conversion.
TOfficeHooks& OfficeHooks();
