#pragma once
// Saves the surface state for the length of a scope and restores it on
// every exit, so clips and matrices set by a painter never leak.

#include "pressbench/canvas/canvas.h"

// A clip side beyond any page: the clip leaves that side open.
constexpr float FarEdge = 1000000;

class TCanvasStateGuard
{
public:
    explicit TCanvasStateGuard(THtCanvas& ACanvas) : FCanvas(ACanvas) { ACanvas.SaveState(); }
    ~TCanvasStateGuard() { FCanvas.RestoreState(); }
    TCanvasStateGuard(const TCanvasStateGuard&) = delete;
    TCanvasStateGuard& operator=(const TCanvasStateGuard&) = delete;

private:
    THtCanvas& FCanvas;
};
