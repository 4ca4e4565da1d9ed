#pragma once
// Plays a metafile's records onto a QPainter, the way a device context
// would: mapping modes and window/viewport extents, world transforms
// (EMF), pens, brushes, simple fonts, polygons, polylines, Béziers,
// rectangles, ellipses, arcs, paths, device-independent bitmaps
// (StretchDIBits, BitBlt and friends), clip rectangles and saved states.
// Records it does not know are skipped. Nesting of saved states and object
// tables is bounded.

#include "platform/metafile/mf_file.h"

#include <QPainter>
#include <QRectF>

class TMetafilePlayer
{
public:
    // Draws Metafile so that its bounds fill Dest (in the painter's
    // coordinates). Nothing for an empty Dest. The painter's state is the
    // same afterwards.
    static void Play(const TMetafile& Metafile, QPainter& Painter, const QRectF& Dest);
};
