/*
 * Starts the canvas units in table order and stops them in reverse, so a unit can rely on those
 * before it at both ends. Counters record every request, but only the first start and the first
 * stop of a unit do work and enter the trace.
 */
#include "pressbench/canvas/gdi/canvas_units.h"

#include "pressbench/canvas/canvas_registry.h"
#include "pressbench/canvas/direct2d/canvas_dx.h"
#include "pressbench/canvas/gdi/canvas_gdi.h"
#include "pressbench/canvas/gdiplus/canvas_gp.h"

#include <array>

namespace {

struct TUnitEntry
{
    const char* Name;
    void (*Start)();
    void (*Stop)();
};

// Units without work at one end of their life. The font lock of the base
// unit is constant-initialised (canvas_registry), so its start-up has
// nothing left to create.
void NoUnitWork()
{}

// CanvasUnitCounter indexes by TCanvasUnit, so the order here must match that enumeration as well.
constexpr std::array<TUnitEntry, 4> Units{{
    {"base", &NoUnitWork, &DoneCanvasUnit},
    {"gdiplus", &InitCanvasGP, &NoUnitWork},
    {"gdi", &NoUnitWork, &DoneCanvasGDI},
    {"direct2d", &InitDirect2D, &DoneDirect2D},
}};

std::array<TCanvasUnitCounter, Units.size()>& Counters()
{
    static std::array<TCanvasUnitCounter, Units.size()> Value;
    return Value;
}

QStringList& Trace()
{
    static QStringList Value;
    return Value;
}

void StartUnit(size_t i)
{
    // Counted before the work: a start that raises is not tried again.
    if (Counters()[i].Starts++ > 0)
        return;
    Units[i].Start();
    Trace().append(QLatin1String(Units[i].Name) + QStringLiteral(" start"));
}

void StopUnit(size_t i)
{
    if (Counters()[i].Stops++ > 0)
        return;
    Units[i].Stop();
    Trace().append(QLatin1String(Units[i].Name) + QStringLiteral(" stop"));
}

}  // namespace

void InitCanvasUnits()
{
    for (size_t i = 0; i < Units.size(); ++i)
        StartUnit(i);
}

void DoneCanvasUnits()
{
    // The test looks at i before the decrement, so the body sees 3, 2, 1, 0 and the unsigned index
    // never wraps inside it.
    for (size_t i = Units.size(); i-- > 0;)
        StopUnit(i);
}

const TCanvasUnitCounter& CanvasUnitCounter(TCanvasUnit Unit)
{
    return Counters()[size_t(Unit)];
}

const QStringList& CanvasUnitTrace()
{
    return Trace();
}
