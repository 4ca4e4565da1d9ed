#pragma once
// Paths of a device context: between BeginPath and EndPath the drawing
// calls add figures to the DC's path instead of drawing (in device
// coordinates, through the transform at the time of each call). An ended
// path is filled, stroked, widened, read back, turned into a region or
// made the clip; each of these consumes it (GetPath keeps it).

#include "platform/gdi/gdi_types.h"

#include <QtGlobal>

// A second BeginPath drops the open path and starts anew.
bool BeginPath(HDC DC);
// False when no path is open.
bool EndPath(HDC DC);
bool AbortPath(HDC DC);
bool CloseFigure(HDC DC);
// Interior with the selected brush and the fill mode.
bool FillPath(HDC DC);
// Outline with the selected pen.
bool StrokePath(HDC DC);
bool StrokeAndFillPath(HDC DC);
// The path becomes the area the selected pen would paint (a geometric
// pen's width, caps and joins; dashes). False for a cosmetic pen wider
// than 1 or when no ended path exists.
bool WidenPath(HDC DC);
// The ended path's points and PT_* types, in logical units of the DC's
// current transform. With Size 0 (or null arrays) answers the count; with
// too small arrays -1; else the count written.
int GetPath(HDC DC, POINT* Points, quint8* Types, int Size);
// A region of the ended path (device pixels) with the DC's fill mode.
HRGN PathToRegion(HDC DC);
// Combines the path's area with the clip (RGN_AND, RGN_OR, RGN_XOR,
// RGN_DIFF, RGN_COPY).
bool SelectClipPath(HDC DC, int Mode);
