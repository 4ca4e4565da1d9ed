/*
 * Turns QPainter calls into metafile records through a writer that the device and its engine
 * share. State changes are only remembered; a drawing call writes the transform, pen, brush and
 * fill rule it needs, mostly skipping those already in force, and then the figure itself. The same
 * engine serves successive painters, so its record of what was written carries over from one to
 * the next. The device sets the clip between painters.
 */
#include "platform/gdi/gdi_emf_engine.h"

#include <uemf.h>

#include <QPixmap>

#include <climits>
#include <cmath>

class TEmfPaintEngine final : public QPaintEngine
{
public:
    explicit TEmfPaintEngine(TEmfWriter& AWriter)
        : QPaintEngine(PrimitiveTransform | PixmapTransform | PainterPaths), FWriter(AWriter)
    {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return User; }

    void updateState(const QPaintEngineState& State) override
    {
        const DirtyFlags Flags = State.state();
        if (Flags & DirtyPen)
            FPen = State.pen();
        if (Flags & DirtyBrush)
            FBrush = State.brush();
        if (Flags & DirtyTransform)
            FTransform = State.transform();
    }

    void drawPath(const QPainterPath& Path) override
    {
        Guarded([&] { WritePath(Path); });
    }

    void drawImage(const QRectF& Dest, const QImage& Image, const QRectF& Src, Qt::ImageConversionFlags) override
    {
        Guarded([&] {
            WriteTransform(FTransform);
            FWriter.StretchDIBits(Image, Dest, Src.toAlignedRect());
        });
    }

    void drawPolygon(const QPointF* Points, int Count, PolygonDrawMode Mode) override
    {
        QPainterPath P;
        P.setFillRule(Mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
        P.addPolygon(QPolygonF(QList<QPointF>(Points, Points + Count)));
        // An open polyline is stroked without a fill, so the brush is set aside for this one call
        // and the path is left unclosed.
        if (Mode == PolylineMode) {
            const QBrush Keep = FBrush;
            FBrush = QBrush(Qt::NoBrush);
            drawPath(P);
            FBrush = Keep;
            return;
        }
        P.closeSubpath();
        drawPath(P);
    }

    void drawPixmap(const QRectF& Dest, const QPixmap& Pixmap, const QRectF& Src) override
    {
        drawImage(Dest, Pixmap.toImage(), Src, Qt::AutoColor);
    }

    // The transform the records are written under.
    void WriteTransform(const QTransform& T)
    {
        if (FWritten && *FWritten == T)
            return;
        FWriter.SetWorldTransform(T);
        FWritten = T;
    }

    // A metafile that grew too large takes no more records.
    bool Failed = false;

private:
    template <class F>
    void Guarded(F&& Write)
    {
        // After the first EMetafileError each later drawing call returns at once. The exception
        // does not travel through QPainter; Failed is what remains to tell of it.
        if (Failed)
            return;
        try {
            Write();
        } catch (const EMetafileError&) {
            Failed = true;
        }
    }

    void WritePath(const QPainterPath& Path)
    {
        const bool Fill = FBrush.style() != Qt::NoBrush;
        const bool Stroke = FPen.style() != Qt::NoPen;
        if ((!Fill && !Stroke) || Path.isEmpty())
            return;
        WriteTransform(FTransform);
        SelectPen(Stroke ? FPen : QPen(Qt::NoPen));
        SelectBrush(Fill ? FBrush : QBrush(Qt::NoBrush));
        if (FFillRule != Path.fillRule()) {
            FFillRule = Path.fillRule();
            FWriter.SetPolyFillMode(FFillRule);
        }
        FWriter.Path(Path);
        // Control points enclose their curves, so this box, mapped to device units, covers the
        // path without computing its exact extent.
        const QRectF Bounds = FTransform.mapRect(Path.controlPointRect());
        if (Fill && Stroke)
            FWriter.StrokeAndFillPath(Bounds);
        else if (Fill)
            FWriter.FillPath(Bounds);
        else
            FWriter.StrokePath(Bounds);
    }

    void SelectPen(const QPen& Pen)
    {
        if (FPenSlot && FSelectedPen == Pen)
            return;
        const quint32 Old = FPenSlot;
        if (Pen.style() == Qt::NoPen) {
            FWriter.SelectStockObject(U_NULL_PEN);
            // The stock null pen occupies no slot, so the 0 below makes the next call select again
            // instead of relying on the comparison.
            FPenSlot = 0;
        } else {
            FPenSlot = FWriter.CreatePen(Pen);
            FWriter.SelectObject(FPenSlot);
        }
        // The new pen is selected before the old one is deleted, as GDI does not delete an object
        // still selected. Going from pen A to B writes create B, select B, delete A.
        FWriter.DeleteObject(Old);
        FSelectedPen = Pen;
    }

    void SelectBrush(const QBrush& Brush)
    {
        if (FBrushSlot && FSelectedBrush == Brush)
            return;
        const quint32 Old = FBrushSlot;
        if (Brush.style() == Qt::NoBrush) {
            FWriter.SelectStockObject(U_NULL_BRUSH);
            FBrushSlot = 0;
        } else {
            FBrushSlot = FWriter.CreateBrush(Brush);
            FWriter.SelectObject(FBrushSlot);
        }
        FWriter.DeleteObject(Old);
        FSelectedBrush = Brush;
    }

    TEmfWriter& FWriter;
    QPen FPen;
    QBrush FBrush;
    QTransform FTransform;
    std::optional<QTransform> FWritten;
    QPen FSelectedPen;
    QBrush FSelectedBrush;
    quint32 FPenSlot = 0, FBrushSlot = 0;
    Qt::FillRule FFillRule = Qt::OddEvenFill;
};

// The engine keeps a reference to FWriter, so the writer has to stay declared before FEngine and
// outlive it.
TEmfPaintDevice::TEmfPaintDevice(QSize Size, double Dpi)
    : FWriter(Size, Dpi), FDpi(Dpi), FEngine(std::make_unique<TEmfPaintEngine>(FWriter))
{
    FWriter.SetBkModeTransparent();
}

// Defined here because the header has only a forward declaration of the engine, which unique_ptr
// cannot delete.
TEmfPaintDevice::~TEmfPaintDevice() = default;

QPaintEngine* TEmfPaintDevice::paintEngine() const
{
    return FEngine.get();
}

void TEmfPaintDevice::SetClip(const std::optional<QPainterPath>& Clip)
{
    if (Clip == FClip)
        return;
    FWriter.ResetClip();
    if (Clip) {
        // The clip is in device units, so its path goes out under the identity transform; the
        // engine notes that, and the next figure writes its own transform again if it differs.
        FEngine->WriteTransform(QTransform());
        FWriter.Path(*Clip);
        FWriter.SelectClipPath(U_RGN_AND);
    }
    FClip = Clip;
}

int TEmfPaintDevice::metric(PaintDeviceMetric Metric) const
{
    const QSize Size = FWriter.Size();
    switch (Metric) {
    case PdmWidth: return Size.width();
    case PdmHeight: return Size.height();
    // 960 pixels at 96 dpi give 254 mm.
    case PdmWidthMM: return int(std::lround(Size.width() * 25.4 / FDpi));
    case PdmHeightMM: return int(std::lround(Size.height() * 25.4 / FDpi));
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY: return int(std::lround(FDpi));
    case PdmDepth: return 32;
    case PdmNumColors: return INT_MAX;
    // Qt divides this figure by the same scale, so the ratio comes out as 1.
    case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
    default: return 1;
    }
}
