#pragma once
// A device context that records an enhanced metafile instead of drawing:
// every call of the layer (state, transforms, clipping, objects, paths,
// figures, pixel transfers, gradients) becomes records of the metafile
// written through the metafile layer, and CloseEnhMetaFile answers the
// file's bytes. Reading back pixels (a metafile DC as a BitBlt source)
// fails.

#include "platform/gdi/gdi_types.h"

#include <QByteArray>
#include <QSize>
#include <QtGlobal>

// A metafile of Size device units (pixels of a reference device at Dpi
// dots per inch; the frame follows from them). Empty sizes answer no
// handle.
HDC CreateEnhMetaFile(QSize Size, double Dpi = 96);
// Ends the recording, deletes the DC and answers the file bytes (empty for
// a handle that is no metafile DC).
QByteArray CloseEnhMetaFile(HDC DC);

class TEmfWriter;
namespace gdi {
// The record writer of a metafile DC (null for any other DC): DrawText
// writes font and text records there instead of outlines.
TEmfWriter* MetafileWriter(HDC DC);
}  // namespace gdi
