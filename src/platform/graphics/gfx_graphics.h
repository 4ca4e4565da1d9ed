#pragma once
// The graphics object of the drawing back-ends: a painter on a device
// (owned) or a painter the host handed over (kept, restored to its state at
// construction when this object ends). Coordinates go through the world
// transform; clips are kept in device space once set.

#include "platform/graphics/gfx_brush.h"
#include "platform/graphics/gfx_color.h"
#include "platform/graphics/gfx_path.h"
#include "platform/graphics/gfx_pen.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QRegion>
#include <QTransform>
#include <QtGlobal>

#include <memory>

enum class TGfxSmoothing : quint8
{
    None,
    AntiAlias,
    AntiAlias8x8
};

enum class TGfxInterpolation : quint8
{
    Default,
    Bilinear,
    HighQuality
};

class TGfxGraphics
{
public:
    // Opens a painter on Device; raises EGraphicsError when it cannot.
    explicit TGfxGraphics(QPaintDevice& Device);
    explicit TGfxGraphics(QPainter& HostPainter);
    ~TGfxGraphics();
    TGfxGraphics(const TGfxGraphics&) = delete;
    TGfxGraphics& operator=(const TGfxGraphics&) = delete;

    QPainter& Painter() { return *FPainter; }

    // Saved states are numbered from 1; Restore(n) returns to the state
    // saved as n and drops it and every later one. Unknown numbers do
    // nothing.
    quint32 Save();
    void Restore(quint32 State);

    void SetWorldTransform(const QTransform& M) { FPainter->setWorldTransform(M); }
    QTransform WorldTransform() const { return FPainter->worldTransform(); }
    void SetClipRect(const QRectF& R, bool Intersect);
    void IntersectClip(const QPainterPath& Path);
    // Device pixels, whatever the world transform.
    void IntersectDeviceClip(const QRegion& Region);

    TGfxSmoothing Smoothing() const { return FSmoothing; }
    void SetSmoothing(TGfxSmoothing Mode);
    void SetCompositingOver(bool Over);
    TGfxInterpolation Interpolation() const { return FInterpolation; }
    void SetInterpolation(TGfxInterpolation Mode);

    // Fills the clip (or the whole device) with Color, replacing pixels.
    void Clear(quint32 Color);
    void DrawPath(const TGfxPen& Pen, const QPainterPath& Path);
    void FillPath(const TGfxBrush& Brush, const QPainterPath& Path);
    void DrawLine(const TGfxPen& Pen, const QPointF& A, const QPointF& B);
    void DrawRectangle(const TGfxPen& Pen, const QRectF& R);
    void FillRectangle(const TGfxBrush& Brush, const QRectF& R);
    void DrawEllipse(const TGfxPen& Pen, const QRectF& R);
    void FillEllipse(const TGfxBrush& Brush, const QRectF& R);
    void DrawArc(const TGfxPen& Pen, const QRectF& R, float StartAngle, float SweepAngle);
    // Src of Image (pixels) into Dest; through the colour matrix when given.
    void DrawImage(const QImage& Image, const QRectF& Dest, const QRectF& Src, const TGfxColorMatrix* Matrix);
    // Src of Image into Dest in device pixels (no world transform),
    // source-over, with the constant Alpha.
    void BlendImageDevice(const QImage& Image, const QRect& Dest, const QRect& Src, quint8 Alpha);

private:
    std::unique_ptr<QPainter> FOwnPainter;
    QPainter* FPainter;
    qint32 FDepth = 0;  // painter saves done through Save
    TGfxSmoothing FSmoothing = TGfxSmoothing::None;
    TGfxInterpolation FInterpolation = TGfxInterpolation::Default;
};
