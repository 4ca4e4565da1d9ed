#pragma once
// Render targets of the Direct2D device layer over QPainter. A target draws
// either into a premultiplied image set with SetTarget (device contexts over
// swap-chain buffers and off-screen bitmaps) or, after BindDC, into a
// rectangle of a drawing target (an image, another device or a host's
// painter), with the render target's origin at the rectangle's top-left.
//
// Between BeginDraw and EndDraw the target keeps a transform, an
// anti-alias mode and a stack of axis-aligned clips and layers that are
// popped in reverse order. Layers with an anti-aliased geometric mask or an
// opacity below 1 draw into an off-screen surface that is composited
// through the mask when popped (painter clips are aliased); layers with an
// aliased mask clip directly.

#include "platform/direct2d/d2d_bitmap.h"
#include "platform/direct2d/d2d_bitmap_types.h"
#include "platform/direct2d/d2d_brushes.h"
#include "platform/direct2d/d2d_geometry.h"
#include "platform/direct2d/d2d_stroke.h"
#include "platform/graphics/gfx_target.h"

#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QTransform>
#include <QtGlobal>

#include <memory>
#include <optional>
#include <vector>

// Results of EndDraw and Present.
using TD2DResult = quint32;
constexpr TD2DResult D2D_OK = 0;
constexpr TD2DResult D2DERR_RECREATE_TARGET = 0x8899000Cu;
constexpr TD2DResult DXGI_ERROR_DEVICE_REMOVED = 0x887A0005u;
// A scene drawn without BeginDraw, or a target with nothing to draw on.
constexpr TD2DResult D2DERR_WRONG_STATE = 0x88990001u;

struct TD2DLayerParameters
{
    // User space (the transform at the push); content outside is dropped.
    // An empty rectangle means unbounded.
    QRectF ContentBounds;
    // In user space, through MaskTransform; none means no mask.
    std::optional<QPainterPath> GeometricMask;
    TD2DAntialias MaskAntialias = TD2DAntialias::PerPrimitive;
    QTransform MaskTransform;
    float Opacity = 1.0f;
    // Its alpha (with its own opacity) multiplies the layer; null: none.
    const TD2DBrush* OpacityBrush = nullptr;
};

class TD2DRenderTarget
{
public:
    TD2DRenderTarget();
    ~TD2DRenderTarget();
    TD2DRenderTarget(const TD2DRenderTarget&) = delete;
    TD2DRenderTarget& operator=(const TD2DRenderTarget&) = delete;

    // Draws into Image (premultiplied 32-bit, kept by the caller), whole;
    // null detaches. Not while drawing.
    void SetTarget(QImage* Image);
    // Draws into Rect of Target. Raises EGraphicsError when Target has
    // neither a device nor a painter, or Rect is empty. Not while drawing.
    void BindDC(const TGfxTarget& Target, const QRect& Rect);
    // The render target's size in device pixels.
    QSize Size() const;
    // The image drawn into and the target's rectangle on it; null when the
    // target does not draw into an image.
    QImage* Pixels() const;
    QRect PixelRect() const;

    // Opens the painter; the transform starts as identity, the anti-alias
    // mode stays what it was (per-primitive for a new target).
    void BeginDraw();
    // Pops what is still pushed, closes the painter. D2DERR_WRONG_STATE
    // without BeginDraw or with nothing bound; D2DERR_RECREATE_TARGET once
    // after SimulateTargetLoss.
    TD2DResult EndDraw();
    bool Drawing() const { return FPainter != nullptr; }

    void SetTransform(const QTransform& M);
    const QTransform& Transform() const { return FTransform; }
    void SetAntialiasMode(TD2DAntialias Mode);
    TD2DAntialias AntialiasMode() const { return FAntialias; }

    // Replaces every pixel inside the clip by Color (ARGB).
    void Clear(quint32 Color);
    // R is in user space; aliased clips snap to whole pixels.
    void PushAxisAlignedClip(const QRectF& R, TD2DAntialias Mode);
    void PopAxisAlignedClip();
    void PushLayer(const TD2DLayerParameters& Params);
    void PopLayer();
    // Open clips and layers, for the callers' bookkeeping and tests.
    qint32 ClipDepth() const;
    qint32 LayerDepth() const;

    void FillGeometry(const TD2DGeometry& Geometry, const TD2DBrush& Brush);
    void DrawGeometry(const TD2DGeometry& Geometry, const TD2DBrush& Brush, float Width,
                      const TD2DStrokeStyle* Style = nullptr);
    void FillRectangle(const QRectF& R, const TD2DBrush& Brush);
    void DrawRectangle(const QRectF& R, const TD2DBrush& Brush, float Width, const TD2DStrokeStyle* Style = nullptr);
    void FillRoundedRectangle(const QRectF& R, float RadiusX, float RadiusY, const TD2DBrush& Brush);
    void DrawRoundedRectangle(const QRectF& R, float RadiusX, float RadiusY, const TD2DBrush& Brush, float Width,
                              const TD2DStrokeStyle* Style = nullptr);
    void FillEllipse(const QPointF& Centre, float RadiusX, float RadiusY, const TD2DBrush& Brush);
    void DrawEllipse(const QPointF& Centre, float RadiusX, float RadiusY, const TD2DBrush& Brush, float Width,
                     const TD2DStrokeStyle* Style = nullptr);
    void DrawLine(const QPointF& A, const QPointF& B, const TD2DBrush& Brush, float Width,
                  const TD2DStrokeStyle* Style = nullptr);
    // Src of Bitmap (whole when null) into Dest (user space).
    void DrawBitmap(const TD2DBitmap& Bitmap, const QRectF& Dest, float Opacity, TD2DInterpolation Interpolation,
                    const QRectF* Src = nullptr);

    // Test hook: the next EndDraw of any target reports a lost target.
    static void SimulateTargetLoss();

private:
    struct TSurface;
    struct TEntry;

    // The painter drawn with (of the innermost off-screen layer, else the
    // target's) and its mapping from the target's device pixels.
    QPainter& Top();
    QTransform TopBase() const;
    void ApplyState(QPainter& P, const QTransform& Base) const;
    void Fill(const QPainterPath& Path, const TD2DBrush& Brush);
    void Stroke(const QPainterPath& Path, const TD2DBrush& Brush, float Width, const TD2DStrokeStyle* Style);
    void PopEntry(bool Layer);

    QImage* FImage = nullptr;
    const TGfxTarget* FDC = nullptr;
    QRect FRect;
    std::unique_ptr<QPainter> FOwnPainter;
    QPainter* FPainter = nullptr;
    QTransform FBase;  // device pixels to the painter's coordinates
    QTransform FTransform;
    TD2DAntialias FAntialias = TD2DAntialias::PerPrimitive;
    std::vector<TEntry> FStack;
};
