#pragma once
// The pen of the GDI canvas: a THtPen that owns a GDI pen handle, built
// from its properties the first time the canvas selects it and discarded
// whenever a property changes. Dashed pens are geometric user-style pens
// whose dash lengths are in world units, so they scale with the world
// transform like the pen width does.

#include "platform/gdi/gdi_types.h"
#include "pressbench/canvas/pen.h"

#include <QtGlobal>

#include <vector>

class THtPenGDI : public THtPen
{
public:
    THtPenGDI() = default;
    ~THtPenGDI() override;

    static THtClassRef<THtPen> StaticClass();
    THtClassRef<THtPen> ClassType() const override { return StaticClass(); }

    // Each setter calls the inherited one and drops the handle.
    void SetColor(quint32 AColor) override;
    void SetWidth(float AWidth) override;
    void SetAlignInset(bool Value) override;
    void SetStyle(THtPenStyle AStyle) override;
    void SetLineJoin(THtLineJoin AJoin) override;
    void SetDashOffset(float AOffset) override;
    void SetLineCap(THtLineCap ACap) override;
    THtPen& Create(quint32 AColor, float AWidth) override;
    void SetDashes(const std::vector<float>& ADashes) override;

    // The pen for drawing, rebuilt when stale; 0 when it cannot be made.
    HPEN Handle();
    // Frees the handle; the next use rebuilds it.
    void ReleaseHandle();
    bool Stale() const { return FPenStale; }

    // User-style entries of absolute dash lengths: each rounded, dash
    // (even) entries at least 1, gaps kept at 0.
    static std::vector<quint32> UserStyleEntries(const std::vector<float>& AbsDashes);

private:
    void Invalidate();
    void Build();

    HPEN FPen;
    bool FPenStale = true;
};
