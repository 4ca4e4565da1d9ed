/*
 * Keeps the area a scene has to redraw. Init starts with a clip equal to the view port;
 * AddUpdateRect then collects rectangles and grows the clip around them. For a scrolled buffer,
 * AddScrollUpdateRects moves the copy pointers, widens the rectangles already collected and adds
 * the strips the scroll uncovers, so earlier rectangles must be in place before it runs.
 */
#include "pressbench/canvas/canvas_scene.h"

#include "pressbench/dom/ht_geometry.h"

#include <algorithm>
#include <cmath>

bool HtSameSingle(float A, float B)
{
    // The tolerance turns relative only once both magnitudes exceed 1: 20000 and 20001 are equal
    // (tolerance 2), while 0 and 0.001 are not.
    return std::fabs(A - B) <= std::max(1e-4f, 1e-4f * std::min(std::fabs(A), std::fabs(B)));
}

void THtCanvasScene::Init(const TRect& AViewPort, void* ACanvas)
{
    *this = THtCanvasScene();
    Canvas = ACanvas;
    ViewPort = AViewPort;
    ClipRect = AViewPort;
}

void THtCanvasScene::AddUpdateRect(const TRect& R)
{
    if (R.Top >= R.Bottom || R.Left >= R.Right || !RectsOverlap(R, ViewPort))
        return;
    const TRect Visible = IntersectRects(R, ViewPort);
    if (Visible.Right <= Visible.Left || Visible.Bottom <= Visible.Top)
        return;
    if (std::any_of(UpdateRects.begin(), UpdateRects.end(),
                    [&R](const TRect& Existing) { return RectContainsRect(R, Existing); }))
        return;
    UpdateRects.push_back(R);
    ClipRect = {std::min(ClipRect.Left, R.Left), std::min(ClipRect.Top, R.Top), std::max(ClipRect.Right, R.Right),
                std::max(ClipRect.Bottom, R.Bottom)};
}

void THtCanvasScene::ExpandUpdateRects(int ALeft, int ATop, int ARight, int ABottom)
{
    for (TRect& R : UpdateRects) {
        R.Left = std::max(R.Left - ALeft, ViewPort.Left);
        R.Top = std::max(R.Top - ATop, ViewPort.Top);
        R.Right = std::min(R.Right + ARight, ViewPort.Right);
        R.Bottom = std::min(R.Bottom + ABottom, ViewPort.Bottom);
    }
}

namespace {
void Advance(quint8** P, long long Bytes)
{
    if (P && *P)
        *P += Bytes;
}
}  // namespace

void THtCanvasScene::AddScrollUpdateRects(int dx, int dy, int Width, int Height, int Stride, quint8** psrc,
                                          quint8** pdest)
{
    const long long Row = Stride;
    if (dx > 0) {
        Advance(pdest, 4LL * dx);
        ExpandUpdateRects(0, 0, dx, 0);
    } else if (dx < 0) {
        Advance(psrc, -4LL * dx);
        ExpandUpdateRects(-dx, 0, 0, 0);
    }
    if (dy > 0) {
        // A negative Stride swaps the pointer that moves, so the step added is positive for either
        // sign of dy and Stride.
        if (Stride > 0)
            Advance(pdest, dy * Row);
        else
            Advance(psrc, -dy * Row);
        ExpandUpdateRects(0, 0, 0, dy);
    } else if (dy < 0) {
        if (Stride > 0)
            Advance(psrc, -dy * Row);
        else
            Advance(pdest, dy * Row);
        ExpandUpdateRects(0, -dy, 0, 0);
    }
    // The strips come after the widening, so they are not widened themselves. With dx 10 and Scale
    // 1.5, c is 2 and the strip covers x 0 to 12.
    const int c = int(std::ceil(Scale));
    if (dx > 0)
        AddUpdateRect({0, 0, dx + c, Height});
    else if (dx < 0)
        AddUpdateRect({Width + dx - c, 0, Width, Height});
    if (dy > 0)
        AddUpdateRect({0, 0, Width, dy + c});
    else if (dy < 0)
        AddUpdateRect({0, Height + dy - c, Width, Height});
}
