#pragma once
// Box shadows in the PDF: the screen canvas paints the recorded shadow,
// blur and cut-outs included, into a transparent picture, which the page
// draws as an image with a soft mask.

#include "pressbench/canvas/canvas.h"

#include <QImage>

class THtMetaShadowRec;

struct THtShadowRaster
{
    QImage Image;  // ARGB, null: nothing to draw
    TRect Bounds;  // where it lies, in record coordinates
};

// The shadow of Rec painted into a picture covering everything it
// reaches; none for an empty shadow or one beyond the bitmap limits.
THtShadowRaster RasterizeShadow(THtMetaShadowRec& Rec);
