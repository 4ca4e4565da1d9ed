#pragma once
// A paint device whose painter writes enhanced-metafile records (internal
// to the metafile DC): paths become path records with pens and brushes of
// the record format, images become StretchDIBits records. What the record
// format cannot say (translucent colours, gradients, anti-aliased edges,
// brushed pens) the painter renders into an image first, which then goes
// in as a bitmap.

#include "platform/metafile/mf_writer.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>

#include <memory>
#include <optional>

class TEmfPaintEngine;

class TEmfPaintDevice final : public QPaintDevice
{
public:
    TEmfPaintDevice(QSize Size, double Dpi);
    ~TEmfPaintDevice() override;

    QPaintEngine* paintEngine() const override;
    TEmfWriter& Writer() { return FWriter; }
    // Makes Clip (device units; none: no clip) the metafile's clip when it
    // differs from the one written last. Not while a painter is active.
    void SetClip(const std::optional<QPainterPath>& Clip);

protected:
    int metric(PaintDeviceMetric Metric) const override;

private:
    TEmfWriter FWriter;
    double FDpi;
    std::unique_ptr<TEmfPaintEngine> FEngine;
    std::optional<QPainterPath> FClip;
};
