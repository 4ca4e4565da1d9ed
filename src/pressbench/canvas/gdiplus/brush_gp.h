#pragma once
// The brush of the QPainter back-end: the engine's brush with a device
// brush kept in step. Radial brushes get their device brush at each radial
// fill (BuildRadial).

#include "platform/graphics/gfx_brush.h"
#include "pressbench/canvas/brush.h"

#include <QRectF>
#include <QTransform>

class THtBrushGP : public THtBrush
{
public:
    static THtClassRef<THtBrush> StaticClass();
    THtClassRef<THtBrush> ClassType() const override { return StaticClass(); }

    void SetColor(quint32 AColor) override;
    void SetMatrix(const THtMatrixData& AMatrix) override;
    THtBrush& Create(quint32 AColor) override;
    THtBrush& CreateGradient(const TRectF& R, quint32 StartColor, quint32 EndColor, float AAngle,
                             const TRectF& AFillRect) override;
    void SetGradientColors(const std::vector<float>& Positions, const std::vector<quint32>& Colors) override;

    // Replaces the device brush by an ellipse gradient inscribed in R,
    // transformed by M, centred on Centre (transformed space), with this
    // brush's colours and positions.
    void BuildRadial(const QRectF& R, const QTransform& M, const QPointF& Centre);

    TGfxBrush Brush;
};
