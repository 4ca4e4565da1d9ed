#pragma once
// The device-context object behind an HDC (internal): its surface, its
// state and saved states, its path, and the drawing helpers every call of
// the layer goes through.

#include "platform/gdi/gdi_object_table.h"
#include "platform/gdi/gdi_path_data.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRect>
#include <QTransform>
#include <QtGlobal>

#include <memory>
#include <optional>
#include <vector>

// Where a device context draws.
class TGdiSurface
{
public:
    TGdiSurface() = default;
    virtual ~TGdiSurface() = default;
    TGdiSurface(const TGdiSurface&) = delete;
    TGdiSurface& operator=(const TGdiSurface&) = delete;

    // A painter for one operation with Clip (device pixels; none: the whole
    // surface) applied and an identity transform; null when the surface
    // cannot be drawn on now. Every BeginPaint that answers a painter is
    // matched by EndPaint.
    virtual QPainter* BeginPaint(const std::optional<QPainterPath>& Clip) = 0;
    virtual void EndPaint() = 0;
    // The pixels, for surfaces that have them.
    virtual QImage* Pixels() { return nullptr; }
    // The drawable area in device pixels.
    virtual QRect Bounds() const = 0;
    virtual int DeviceCaps(int Index) const;
};

// Device figures of a 96-dpi raster device of Size pixels.
int RasterDeviceCaps(int Index, QSize Size, int Technology);

// A painter opened on an image (or a paint device) for each operation; an
// operation inside another one (a DC call while a paint scope is open)
// shares the open painter in a saved state.
class TGdiDeviceSurface : public TGdiSurface
{
public:
    QPainter* BeginPaint(const std::optional<QPainterPath>& Clip) override;
    void EndPaint() override;

protected:
    // The device of the next operation; null when there is none.
    virtual QPaintDevice* PaintDevice() = 0;

private:
    std::optional<QPainter> FPainter;
    int FDepth = 0;
};

// Applies a device clip to a painter whose transform is the identity.
void GdiApplyClip(QPainter& Painter, const std::optional<QPainterPath>& Clip);

struct TGdiDCState
{
    quint32 Pen = 0, Brush = 0, Font = 0;  // selected handle numbers
    COLORREF DCPen = 0, DCBrush = 0xFFFFFF;
    COLORREF TextColor = 0, BkColor = 0xFFFFFF;
    int BkMode = OPAQUE;
    quint32 TextAlign = TA_LEFT;
    int GraphicsMode = GM_COMPATIBLE;
    QTransform World;
    std::optional<QPainterPath> Clip;  // device pixels
    QPointF Position;                  // logical
    int FillMode = ALTERNATE;
    int ArcDirection = AD_COUNTERCLOCKWISE;
    int StretchMode = BLACKONWHITE;
    float MiterLimit = 10;
    QPoint BrushOrg;
};

class TGdiDC final : public TGdiObject
{
public:
    TGdiDC(quint32 AKind, std::unique_ptr<TGdiSurface> ASurface);
    ~TGdiDC() override;

    // OBJ_DC, OBJ_MEMDC or OBJ_ENHMETADC.
    const quint32 DCKind;
    TGdiDCState S;
    std::vector<TGdiDCState> Saved;
    TGdiPathData Path;
    bool PathOpen = false;   // between BeginPath and EndPath
    bool PathEnded = false;  // an ended path waits to be used
    quint32 Bitmap = 0;      // the bitmap selected into a memory DC (at first the stock one)

    TGdiSurface& Surface() { return *FSurface; }
    const TGdiSurface& Surface() const { return *FSurface; }
    QImage* Pixels();

    // Logical to device.
    QTransform Transform() const;
    QPointF ToDevice(const QPointF& P) const { return Transform().map(P); }
    Qt::FillRule FillRule() const { return S.FillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill; }

    // The selected pen and brush as painter objects; NoPen / NoBrush for the
    // null objects.
    QPen CurrentPen() const;
    QBrush CurrentBrush() const;
    // A brush handle as a painter brush for world coordinates (DC_BRUSH in
    // the DC brush colour); NoBrush for an unknown handle.
    QBrush BrushOf(quint32 Id) const;
    const TGdiPenObject* PenObject() const;

    // A figure: while a path is open its outline goes into the path (as a
    // closed figure when Closed); otherwise Fill (logical, filled with the
    // brush when given and Closed) and Outline (logical, stroked with the
    // pen) are drawn. Lines go as Outline only.
    bool Figure(const QPainterPath* Fill, const QPainterPath& Outline, bool Closed);
    // Draws with Painter set up for the DC: identity transform and the clip;
    // the callback sets its own transform. Answers false when the surface
    // cannot be drawn on; true without drawing for an empty clip.
    template <class F>
    bool Paint(F&& Draw)
    {
        if (S.Clip && S.Clip->isEmpty())
            return true;
        QPainter* P = FSurface->BeginPaint(S.Clip);
        if (!P)
            return false;
        try {
            Draw(*P);
        } catch (...) {
            FSurface->EndPaint();
            throw;
        }
        FSurface->EndPaint();
        return true;
    }
    // Fills and strokes logical paths (either may be null).
    bool FillAndStroke(const QPainterPath* Fill, const QPainterPath* Outline, const QBrush& Brush, const QPen& Pen);

    // Device clip helpers.
    void CombineClip(const QPainterPath& Device, int Mode);
    QRect DeviceClipBox() const;

private:
    std::unique_ptr<TGdiSurface> FSurface;
};

namespace gdi {

// The DC behind a handle; null (last error ERROR_INVALID_HANDLE) when none.
TGdiDC* DC(HDC Handle);
HDC NewDC(quint32 Kind, std::unique_ptr<TGdiSurface> Surface);
// Pixel box (right and bottom exclusive) of the pixels whose centres lie
// inside Path.
QRect PixelBox(const QPainterPath& Path);
// V rounded half away from zero, clamped to the 32-bit range (0 for NaN):
// transforms near the singular ones give huge values.
qint32 ToInt(double V);
// Pixel rectangle covering R, clamped to the 32-bit range first.
QRect AlignedRect(const QRectF& R);
// An axis-parallel rectangle of device pixels as a path.
QPainterPath RectPath(const QRectF& R);
// True (with the rectangle in R when given) for a path that is one
// axis-parallel rectangle.
bool IsRectPath(const QPainterPath& Path, QRectF* R);

}  // namespace gdi
