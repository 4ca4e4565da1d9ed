#pragma once
// Start-up and shut-down of the canvas units, each once per process. Unit
// order: the canvas base unit, the QPainter back-end standing in for GDI+,
// the GDI back-end, then the Direct2D back-end; shut-down runs in reverse,
// so the GDI objects are freed while the base unit's lock still exists.
// Every unit counts its start-up and shut-down calls; only the first call
// of each does the work.

#include <QStringList>
#include <QtGlobal>

enum class TCanvasUnit : quint8
{
    Base,
    GDIPlus,
    GDI,
    Direct2D
};

struct TCanvasUnitCounter
{
    qint32 Starts = 0;  // calls of the unit's start-up
    qint32 Stops = 0;   // calls of the unit's shut-down
};

// Starts the four units in unit order.
void InitCanvasUnits();
// Shuts them down in reverse order.
void DoneCanvasUnits();

const TCanvasUnitCounter& CanvasUnitCounter(TCanvasUnit Unit);
// "<unit> start" and "<unit> stop" for every start-up and shut-down that did
// its work, in the order they ran ("base", "gdiplus", "gdi", "direct2d").
const QStringList& CanvasUnitTrace();
