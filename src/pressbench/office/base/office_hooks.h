#pragma once
// Renderers of higher reader units that the base reaches without linking
// them: the metafile and PICT converters and the spreadsheet package reader
// fill these at start-up. An unset hook renders nothing.

#include <QByteArray>
#include <QRectF>
#include <QString>

#include <functional>

class TCSSStyleSet;
class THtOfficeDocument;

// Renders picture bytes into Rect as HTML; NoImages as the reader's image
// setting says; empty HTML when nothing could be rendered.
using TMetafileToHTMLHook =
    std::function<QString(const QByteArray& Bytes, const QRectF& Rect, const QString& Name, bool NoImages)>;
using TPictBytesToHTMLHook = TMetafileToHTMLHook;
// Fills Set with the CSS of cell format Xf of a spreadsheet package; false
// when Document is none or has no such format.
using TCellXFStyleHook = std::function<bool(THtOfficeDocument& Document, int Xf, TCSSStyleSet& Set)>;

struct TOfficeHooks
{
    TMetafileToHTMLHook MetafileToHTML;  // EMF and WMF
    TPictBytesToHTMLHook PictBytesToHTML;
    TCellXFStyleHook CellXFStyle;  // the sheet renderer's borders of XLSX cells
};

// The process-wide hooks, filled at start-up before any conversion.
TOfficeHooks& OfficeHooks();
