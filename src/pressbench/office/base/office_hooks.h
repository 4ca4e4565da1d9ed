#pragma once
// Renderers of higher reader units that the base reaches without linking
// them: the metafile and PICT converters fill these at start-up. An unset
// hook renders nothing.

#include <QByteArray>
#include <QRectF>
#include <QString>

#include <functional>

// Renders picture bytes into Rect as HTML; NoImages as the reader's image
// setting says; empty HTML when nothing could be rendered.
using TMetafileToHTMLHook =
    std::function<QString(const QByteArray& Bytes, const QRectF& Rect, const QString& Name, bool NoImages)>;
using TPictBytesToHTMLHook = TMetafileToHTMLHook;

struct TOfficeHooks
{
    TMetafileToHTMLHook MetafileToHTML;  // EMF and WMF
    TPictBytesToHTMLHook PictBytesToHTML;
};

// The process-wide hooks, filled at start-up before any conversion.
TOfficeHooks& OfficeHooks();
