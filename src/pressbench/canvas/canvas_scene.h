#pragma once
// The scene a canvas draws: view port, clip, update rectangles, document
// offset, zoom and scroll, handed to THtCanvas::BeginScene.

#include "platform/core/graphics_types.h"
#include "pressbench/canvas/matrix.h"

#include <QtGlobal>

#include <vector>

// Two floats are equal within max(1e-4, 1e-4 * min(|A|, |B|)).
bool HtSameSingle(float A, float B);

struct THtCanvasScene
{
    void* Canvas = nullptr;          // the back-end's drawing target, opaque here
    quint32 Window = 0;              // platform window handle, 0 when none
    TRect ViewPort;                  // device pixels
    TRect ClipRect;                  // device pixels
    std::vector<TRect> UpdateRects;  // empty: all of ClipRect
    float OffsetX = 0;               // document offset of the view port
    float OffsetY = 0;
    float Scale = 1.0f;  // zoom, 1.0 for 100 %
    float ScrollX = 0;   // scroll since the last scene, device pixels
    float ScrollY = 0;
    void* Bitmap = nullptr;  // the back-end's target bitmap, opaque; null when none
    bool EditorMode = false;
    THtMatrixData Transform;  // an extra transform of the scene

    // ViewPort and ClipRect := AViewPort, everything else at its default.
    void Init(const TRect& AViewPort, void* ACanvas);
    // Appends R unless it is empty, misses the view port (or only touches
    // it) or lies inside an update rectangle; ClipRect grows to cover R.
    void AddUpdateRect(const TRect& R);
    // Moves the edges of every update rectangle outwards, clamped to
    // ViewPort.
    void ExpandUpdateRects(int ALeft, int ATop, int ARight, int ABottom);
    // For back-ends that scroll their buffer by copying pixels: advances the
    // source or destination pointer (each only when given) by the scroll,
    // widens the update rectangles towards it and adds the uncovered strip,
    // widened by ceil(Scale). Stride is in bytes; 4 bytes per pixel.
    void AddScrollUpdateRects(int dx, int dy, int Width, int Height, int Stride, quint8** psrc, quint8** pdest);
};
