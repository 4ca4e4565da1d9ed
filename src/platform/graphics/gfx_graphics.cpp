/*
 * Draws shapes and images through a QPainter that is either created here for a device or borrowed
 * from a host. Fills of rectangles and ellipses go through FillPath, which applies the brush's
 * area limit. Save and Restore count their levels in FDepth, so the destructor can unwind what is
 * still open and hand a borrowed painter back in its earlier state.
 */
#include "platform/graphics/gfx_graphics.h"

#include "platform/graphics/gfx_bitmap.h"

TGfxGraphics::TGfxGraphics(QPaintDevice& Device)
    : FOwnPainter(std::make_unique<QPainter>()), FPainter(FOwnPainter.get())
{
    // A throw here skips the destructor, so no end() runs on a painter that never began; the
    // unique_ptr still frees it.
    if (!FPainter->begin(&Device))
        throw EGraphicsError(QStringLiteral("Out of memory."));
}

// The save here is paired with the destructor's last restore, so the host painter must outlive
// this object.
TGfxGraphics::TGfxGraphics(QPainter& HostPainter) : FPainter(&HostPainter)
{
    FPainter->save();
    FSmoothing = FPainter->testRenderHint(QPainter::Antialiasing) ? TGfxSmoothing::AntiAlias : TGfxSmoothing::None;
}

TGfxGraphics::~TGfxGraphics()
{
    // Levels left open must go first, or the final restore would pop one of them instead of the
    // constructor's save.
    for (; FDepth > 0; --FDepth)
        FPainter->restore();
    if (FOwnPainter)
        FPainter->end();
    else
        FPainter->restore();
}

quint32 TGfxGraphics::Save()
{
    FPainter->save();
    return quint32(++FDepth);
}

// Undoes the Save that returned State and every later one: after three saves, Restore(2) pops
// levels 3 and 2 and leaves depth 1. Zero or a level no longer open does nothing.
void TGfxGraphics::Restore(quint32 State)
{
    if (State == 0 || State > quint32(FDepth))
        return;
    for (; FDepth >= qint32(State); --FDepth)
        FPainter->restore();
}

void TGfxGraphics::SetClipRect(const QRectF& R, bool Intersect)
{
    FPainter->setClipRect(R, Intersect ? Qt::IntersectClip : Qt::ReplaceClip);
}

void TGfxGraphics::IntersectClip(const QPainterPath& Path)
{
    FPainter->setClipPath(Path, Qt::IntersectClip);
}

// Region is in device pixels while the painter reads clips through its current transform, so the
// transform is lifted for the call and put back.
void TGfxGraphics::IntersectDeviceClip(const QRegion& Region)
{
    const QTransform M = FPainter->worldTransform();
    FPainter->resetTransform();
    FPainter->setClipRegion(Region, FPainter->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    FPainter->setWorldTransform(M);
}

void TGfxGraphics::SetSmoothing(TGfxSmoothing Mode)
{
    FSmoothing = Mode;
    FPainter->setRenderHint(QPainter::Antialiasing, Mode != TGfxSmoothing::None);
}

void TGfxGraphics::SetCompositingOver(bool Over)
{
    FPainter->setCompositionMode(Over ? QPainter::CompositionMode_SourceOver : QPainter::CompositionMode_Source);
}

void TGfxGraphics::SetInterpolation(TGfxInterpolation Mode)
{
    FInterpolation = Mode;
    FPainter->setRenderHint(QPainter::SmoothPixmapTransform, Mode != TGfxInterpolation::Default);
}

void TGfxGraphics::Clear(quint32 Color)
{
    FPainter->save();
    // clipPath answers in logical coordinates, so it is read together with the transform before
    // the reset, and M maps it to device pixels below.
    const QPainterPath Clip = FPainter->hasClipping() ? FPainter->clipPath() : QPainterPath();
    const QTransform M = FPainter->worldTransform();
    FPainter->resetTransform();
    FPainter->setCompositionMode(QPainter::CompositionMode_Source);
    // An empty path alone is ambiguous: without clipping the whole device is filled, but a clip
    // that excludes everything must leave it untouched.
    if (Clip.isEmpty() && !FPainter->hasClipping())
        FPainter->fillRect(QRect(0, 0, FPainter->device()->width(), FPainter->device()->height()), GfxColor(Color));
    else
        FPainter->fillPath(M.map(Clip), GfxColor(Color));
    FPainter->restore();
}

void TGfxGraphics::DrawPath(const TGfxPen& Pen, const QPainterPath& Path)
{
    FPainter->strokePath(Path, Pen.ToQPen());
}

void TGfxGraphics::FillPath(const TGfxBrush& Brush, const QPainterPath& Path)
{
    FPainter->fillPath(Brush.Area() ? Path.intersected(*Brush.Area()) : Path, Brush.Brush());
}

void TGfxGraphics::DrawLine(const TGfxPen& Pen, const QPointF& A, const QPointF& B)
{
    FPainter->setPen(Pen.ToQPen());
    FPainter->drawLine(A, B);
}

void TGfxGraphics::DrawRectangle(const TGfxPen& Pen, const QRectF& R)
{
    // Inset strokes lie inside the outline: the stroke's centre moves in by
    // half the width (never past the centre of the rectangle).
    QRectF S = R;
    if (Pen.Inset) {
        // A width of 4 on a 100 x 2 rectangle gives d = min(2, 1) = 1, so the height shrinks to 0
        // and not below.
        const qreal d = std::min<qreal>(Pen.Width / 2, std::min(R.width(), R.height()) / 2);
        S = R.adjusted(d, d, -d, -d);
    }
    FPainter->setPen(Pen.ToQPen());
    // drawRect also fills with the painter's current brush, so an outline needs it cleared.
    FPainter->setBrush(Qt::NoBrush);
    FPainter->drawRect(S);
}

void TGfxGraphics::FillRectangle(const TGfxBrush& Brush, const QRectF& R)
{
    QPainterPath P;
    P.addRect(R);
    FillPath(Brush, P);
}

void TGfxGraphics::DrawEllipse(const TGfxPen& Pen, const QRectF& R)
{
    FPainter->setPen(Pen.ToQPen());
    FPainter->setBrush(Qt::NoBrush);
    FPainter->drawEllipse(R);
}

void TGfxGraphics::FillEllipse(const TGfxBrush& Brush, const QRectF& R)
{
    QPainterPath P;
    P.addEllipse(R);
    FillPath(Brush, P);
}

void TGfxGraphics::DrawArc(const TGfxPen& Pen, const QRectF& R, float StartAngle, float SweepAngle)
{
    TGfxPath P;
    P.AddArc(R, StartAngle, SweepAngle);
    DrawPath(Pen, P.Path());
}

void TGfxGraphics::DrawImage(const QImage& Image, const QRectF& Dest, const QRectF& Src, const TGfxColorMatrix* Matrix)
{
    // The matrix runs over the whole image, not just Src, on every call.
    if (Matrix)
        FPainter->drawImage(Dest, GfxApplyColorMatrix(Image, *Matrix), Src);
    else
        FPainter->drawImage(Dest, Image, Src);
}

// Dest is in device pixels whatever the world transform, while the clip still applies. Alpha
// multiplies the image's own alpha: 128 gives an opacity of about 0.5.
void TGfxGraphics::BlendImageDevice(const QImage& Image, const QRect& Dest, const QRect& Src, quint8 Alpha)
{
    FPainter->save();
    FPainter->resetTransform();
    FPainter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    FPainter->setOpacity(Alpha / 255.0);
    FPainter->drawImage(QRectF(Dest), Image, QRectF(Src));
    FPainter->restore();
}
