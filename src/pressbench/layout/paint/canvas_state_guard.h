#pragma once
// Saves the surface state for the length of a scope and restores it on
// every exit, so clips and matrices set by a painter never leak.

#include "pressbench/canvas/canvas.h"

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
