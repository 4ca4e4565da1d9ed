/*
 * Passes each pen setting to the engine's base class and mirrors it in the device pen that is used
 * for drawing. Styles, joins and caps are cast by value, so the engine's enumerations and the
 * device's must keep matching numbers.
 */
#include "pressbench/canvas/gdiplus/pen_gp.h"

THtClassRef<THtPen> THtPenGP::StaticClass()
{
    return HtClassOf<THtPen, THtPenGP>();
}

THtPen& THtPenGP::Create(quint32 AColor, float AWidth)
{
    Pen = TGfxPen(AColor, AWidth);
    THtPen::Create(AColor, AWidth);
    Pen.MiterLimit = 5.0f;
    return *this;
}

void THtPenGP::SetColor(quint32 AColor)
{
    THtPen::SetColor(AColor);
    Pen.Color = AColor;
}

void THtPenGP::SetWidth(float AWidth)
{
    THtPen::SetWidth(AWidth);
    Pen.Width = AWidth;
}

void THtPenGP::SetStyle(THtPenStyle AStyle)
{
    THtPen::SetStyle(AStyle);
    Pen.DashStyle = TGfxDashStyle(AStyle);
}

void THtPenGP::SetLineJoin(THtLineJoin AJoin)
{
    THtPen::SetLineJoin(AJoin);
    Pen.LineJoin = TGfxLineJoin(AJoin);
}

void THtPenGP::SetDashOffset(float AOffset)
{
    THtPen::SetDashOffset(AOffset);
    Pen.DashOffset = AOffset;
}

void THtPenGP::SetLineCap(THtLineCap ACap)
{
    THtPen::SetLineCap(ACap);
    Pen.StartCap = Pen.EndCap = TGfxLineCap(ACap);
    Pen.DashCap = TGfxLineCap::Flat;
}

void THtPenGP::SetDashes(const std::vector<float>& ADashes)
{
    THtPen::SetDashes(ADashes);
    // An empty pattern leaves the caps and style of the device pen as they were.
    if (Dashes.empty())
        return;
    Pen.StartCap = Pen.EndCap = TGfxLineCap::Square;
    Pen.DashCap = TGfxLineCap::Flat;
    // Square line caps would lengthen each dash by one width; the painter
    // uses flat dash caps, so the dashes are lengthened instead.
    Pen.DashPattern = Dashes;
    // Even entries are dashes and odd ones gaps: {3, 2} becomes {4, 2}. Only the device copy is
    // lengthened; the engine's Dashes keep their values.
    for (size_t i = 0; i < Pen.DashPattern.size(); i += 2)
        Pen.DashPattern[i] += 1.0f;
    Pen.DashStyle = TGfxDashStyle::Custom;
}
