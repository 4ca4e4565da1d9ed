/*
 * Keeps one GDI pen handle in step with the properties inherited from THtPen. Each setter stores
 * its value through the base class, then Invalidate deletes the handle and marks it stale, so
 * several changes in a row create no pen. Handle is where Build runs, and Build chooses between a
 * plain geometric pen and a user-style pen by whether AbsoluteDashes returns entries.
 */
#include "pressbench/canvas/gdi/pen_gdi.h"

#include "platform/gdi/gdi_objects.h"
#include "pressbench/canvas/gdi/gdi_convert.h"

#include <algorithm>
#include <cmath>

namespace {

quint32 EndCapStyle(THtLineCap Cap)
{
    switch (Cap) {
    case lcSquare: return PS_ENDCAP_SQUARE;
    case lcRound: return PS_ENDCAP_ROUND;
    case lcFlat: break;
    }
    return PS_ENDCAP_FLAT;
}

quint32 JoinStyle(THtLineJoin Join)
{
    switch (Join) {
    case ljBevel: return PS_JOIN_BEVEL;
    case ljRound: return PS_JOIN_ROUND;
    case ljMiter: break;
    }
    return PS_JOIN_MITER;
}

quint32 LineStyle(THtPenStyle Style)
{
    static constexpr quint32 Styles[] = {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT, PS_NULL};
    // The mask drops bit 7, and an index past the table ends on PS_NULL: 0x81 gives 1, PS_DASH,
    // while 9 is cut to 5, PS_NULL.
    return Styles[std::min<size_t>(Style & 0x7F, std::size(Styles) - 1)];
}

}  // namespace

THtPenGDI::~THtPenGDI()
{
    if (FPen)
        DeleteObject(FPen);
}

THtClassRef<THtPen> THtPenGDI::StaticClass()
{
    return HtClassOf<THtPen, THtPenGDI>();
}

void THtPenGDI::Invalidate()
{
    FPenStale = true;
    if (FPen)
        DeleteObject(FPen);
    FPen = HPEN();
}

THtPen& THtPenGDI::Create(quint32 AColor, float AWidth)
{
    THtPen::Create(AColor, AWidth);
    Invalidate();
    return *this;
}

void THtPenGDI::SetColor(quint32 AColor)
{
    THtPen::SetColor(AColor);
    Invalidate();
}

void THtPenGDI::SetWidth(float AWidth)
{
    THtPen::SetWidth(AWidth);
    Invalidate();
}

void THtPenGDI::SetAlignInset(bool Value)
{
    THtPen::SetAlignInset(Value);
    Invalidate();
}

void THtPenGDI::SetStyle(THtPenStyle AStyle)
{
    THtPen::SetStyle(AStyle);
    Invalidate();
}

void THtPenGDI::SetLineJoin(THtLineJoin AJoin)
{
    THtPen::SetLineJoin(AJoin);
    Invalidate();
}

void THtPenGDI::SetDashOffset(float AOffset)
{
    THtPen::SetDashOffset(AOffset);
    Invalidate();
}

void THtPenGDI::SetLineCap(THtLineCap ACap)
{
    THtPen::SetLineCap(ACap);
    Invalidate();
}

void THtPenGDI::SetDashes(const std::vector<float>& ADashes)
{
    THtPen::SetDashes(ADashes);
    Invalidate();
}

HPEN THtPenGDI::Handle()
{
    if (FPenStale)
        Build();
    return FPen;
}

void THtPenGDI::ReleaseHandle()
{
    // A handle that DeleteObject refuses is kept, so that Build or the destructor can try again.
    if (FPen && DeleteObject(FPen))
        FPen = HPEN();
    FPenStale = true;
}

std::vector<quint32> THtPenGDI::UserStyleEntries(const std::vector<float>& AbsDashes)
{
    std::vector<quint32> Result;
    Result.reserve(AbsDashes.size());
    for (size_t i = 0; i < AbsDashes.size(); ++i) {
        const qint32 Entry = std::max(GdiRound(AbsDashes[i]), 0);
        // Lengths 2.6, 0.3, 0.2, 1.4 become 3, 0, 1, 1: the third is a dash and is lifted from 0.
        Result.push_back(quint32(i % 2 == 0 ? std::max(Entry, 1) : Entry));
    }
    return Result;
}

void THtPenGDI::Build()
{
    // Cleared before the pen is created, so a failed creation leaves a null handle that is not
    // retried on each Handle call, only after the next change or ReleaseHandle.
    FPenStale = false;
    if (FPen)
        DeleteObject(FPen);
    LOGBRUSH Brush;
    Brush.lbStyle = BS_SOLID;
    Brush.lbColor = SwapRedBlue(FColor);
    // The floor at 0 matters for the unsigned conversion, where -1 would turn into 4294967295.
    const quint32 Width = quint32(std::max(GdiRound(FWidth), 0));
    const std::vector<float> Abs = AbsoluteDashes();
    if (Abs.empty()) {
        FPen = ExtCreatePen(PS_GEOMETRIC | EndCapStyle(FLineCap) | JoinStyle(FLineJoin) | LineStyle(FPenStyle), Width,
                            Brush, 0, nullptr);
        return;
    }
    // Geometric, unlike a cosmetic user style (which takes width 1 only),
    // so wide dashed lines keep their dashes.
    const std::vector<quint32> Entries = UserStyleEntries(Abs);
    FPen = ExtCreatePen(PS_GEOMETRIC | PS_USERSTYLE | PS_ENDCAP_FLAT | PS_JOIN_MITER, Width, Brush,
                        quint32(Entries.size()), Entries.data());
}
