#pragma once
// The pen of the QPainter back-end: every setter updates the engine's field
// and the device pen.

#include "platform/graphics/gfx_pen.h"
#include "pressbench/canvas/pen.h"

class THtPenGP : public THtPen
{
public:
    static THtClassRef<THtPen> StaticClass();
    THtClassRef<THtPen> ClassType() const override { return StaticClass(); }

    bool AlignInset() const override { return Pen.Inset; }
    void SetColor(quint32 AColor) override;
    void SetWidth(float AWidth) override;
    void SetAlignInset(bool Value) override { Pen.Inset = Value; }
    void SetStyle(THtPenStyle AStyle) override;
    void SetLineJoin(THtLineJoin AJoin) override;
    void SetDashOffset(float AOffset) override;
    void SetLineCap(THtLineCap ACap) override;
    THtPen& Create(quint32 AColor, float AWidth) override;
    void SetDashes(const std::vector<float>& ADashes) override;

    TGfxPen Pen;
};
