/*
 * Draws shapes, bitmaps, clips and layers through a QPainter that is either its own or borrowed
 * from the bound target. SetTarget or BindDC picks the destination, BeginDraw prepares the
 * painter, and EndDraw unwinds the stack and gives the painter back. The shape calls end in Fill
 * or Stroke, which draw with the painter from Top(): that of the innermost off-screen layer, else
 * the target's. TopBase gives the mapping that belongs to that painter, and ApplyState puts the
 * standard drawing state back after a step that changed it.
 */
#include "platform/direct2d/d2d_target.h"

#include "platform/graphics/gfx_bitmap.h"
#include "platform/graphics/gfx_color.h"

#include <QRegion>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace {
std::atomic<bool> LoseNextTarget{false};

// The pixels of Path as a region: the painter anti-aliases clip paths when
// it draws anti-aliased, a region never. Overlapping figures come as one
// polygon, so the others are disjoint.
QRegion AliasedRegion(const QPainterPath& Path)
{
    QRegion Result;
    // Vertices are rounded to whole pixels, so an edge at 10.4 clips at 10 and one at 10.6 clips
    // at 11.
    for (const QPolygonF& Polygon : Path.toFillPolygons())
        Result += QRegion(Polygon.toPolygon(), Path.fillRule());
    return Result;
}
}  // namespace

// An off-screen layer: drawn into its own pixels, composited when popped.
struct TD2DRenderTarget::TSurface
{
    // A QPainter cannot open on an image without pixels, so an empty R still gets one pixel, and
    // the empty clip set below keeps drawing out of it.
    explicit TSurface(const QRect& R)
        : Image(R.size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied), Origin(R.topLeft())
    {
        Image.fill(Qt::transparent);
        Painter.begin(&Image);
        if (R.isEmpty())
            Painter.setClipRect(QRect(0, 0, 0, 0));
    }

    // Declared before Painter so that it is destroyed after it; a painter must not outlive its
    // device.
    QImage Image;
    QPainter Painter;
    QPoint Origin;  // in the render target's device pixels
};

// One open clip or layer. Without a Surface it stands for a save() on the current painter that the
// pop restores; with one, the other fields hold what compositing needs at the pop.
struct TD2DRenderTarget::TEntry
{
    bool Layer = false;
    // Held by pointer because a QPainter cannot be moved, while the entries do move when the stack
    // grows.
    std::unique_ptr<TSurface> Surface;  // off-screen layers only
    std::optional<QPainterPath> Mask;   // device pixels
    TD2DAntialias MaskAntialias = TD2DAntialias::PerPrimitive;
    float Opacity = 1.0f;
    std::optional<TD2DBrush> OpacityBrush;
    QTransform BrushToDevice;
};

TD2DRenderTarget::TD2DRenderTarget() = default;

// Ending an unfinished drawing also balances the save() made on a borrowed painter.
TD2DRenderTarget::~TD2DRenderTarget()
{
    if (FPainter)
        EndDraw();
}

void TD2DRenderTarget::SetTarget(QImage* Image)
{
    if (Drawing())
        throw EGraphicsError("The render target is drawing");
    FImage = Image;
    FDC = nullptr;
    FRect = Image ? Image->rect() : QRect();
}

void TD2DRenderTarget::BindDC(const TGfxTarget& Target, const QRect& Rect)
{
    if (Drawing())
        throw EGraphicsError("The render target is drawing");
    if ((!Target.Device() && !Target.Painter()) || Rect.isEmpty())
        throw EGraphicsError("The device context cannot be bound");
    FImage = nullptr;
    // Only the address is kept, so Target must outlive its use here, until another target is set.
    FDC = &Target;
    FRect = Rect;
}

QSize TD2DRenderTarget::Size() const
{
    return FRect.size();
}

QImage* TD2DRenderTarget::Pixels() const
{
    return FImage ? FImage : FDC ? FDC->Pixels() : nullptr;
}

QRect TD2DRenderTarget::PixelRect() const
{
    return Pixels() ? FRect : QRect();
}

void TD2DRenderTarget::BeginDraw()
{
    if (Drawing() || (!FImage && !FDC))
        return;
    QPainter* Host = FDC ? FDC->Painter() : nullptr;
    if (Host) {
        Host->save();
        FPainter = Host;
    } else {
        FOwnPainter = std::make_unique<QPainter>();
        // If begin fails, FPainter is still null, so Drawing() stays false after the exception.
        if (!FOwnPainter->begin(FImage ? static_cast<QPaintDevice*>(FImage) : FDC->Device())) {
            FOwnPainter.reset();
            throw EGraphicsError("The render target cannot draw");
        }
        FPainter = FOwnPainter.get();
    }
    // The left factor applies first: for a rectangle at (30, 20), device pixel (0, 0) becomes (30,
    // 20), and then the painter's existing transform is applied.
    FBase = QTransform::fromTranslate(FRect.left(), FRect.top()) * FPainter->worldTransform();
    FPainter->setWorldTransform(FBase);
    // A borrowed painter may already carry a clip, which must go on limiting the drawing; an own
    // painter has none to keep.
    FPainter->setClipRect(QRect(QPoint(0, 0), FRect.size()), Host ? Qt::IntersectClip : Qt::ReplaceClip);
    FTransform.reset();
    ApplyState(*FPainter, FBase);
}

TD2DResult TD2DRenderTarget::EndDraw()
{
    if (!Drawing())
        return D2DERR_WRONG_STATE;
    // Passing each entry's own kind makes the pop match, so every turn removes one entry. This
    // must come before the painter is released, since layers are composited into it.
    while (!FStack.empty())
        PopEntry(FStack.back().Layer);
    if (FOwnPainter) {
        FOwnPainter->end();
        FOwnPainter.reset();
    } else
        FPainter->restore();
    FPainter = nullptr;
    // The exchange reads and clears the flag in one step, so a simulated loss is reported by a
    // single EndDraw.
    return LoseNextTarget.exchange(false) ? D2DERR_RECREATE_TARGET : D2D_OK;
}

void TD2DRenderTarget::SimulateTargetLoss()
{
    LoseNextTarget = true;
}

QPainter& TD2DRenderTarget::Top()
{
    for (auto It = FStack.rbegin(); It != FStack.rend(); ++It)
        if (It->Surface)
            return It->Surface->Painter;
    return *FPainter;
}

QTransform TD2DRenderTarget::TopBase() const
{
    // With a surface whose origin is (40, 10), target pixel (50, 30) is pixel (10, 20) of its
    // image. FBase is left out here because it applies when the layer is composited onto the
    // target.
    for (auto It = FStack.rbegin(); It != FStack.rend(); ++It)
        if (It->Surface)
            return QTransform::fromTranslate(-It->Surface->Origin.x(), -It->Surface->Origin.y());
    return FBase;
}

void TD2DRenderTarget::ApplyState(QPainter& P, const QTransform& Base) const
{
    // User space goes through FTransform to device pixels first, then through Base to the
    // painter's coordinates.
    P.setWorldTransform(FTransform * Base);
    P.setRenderHint(QPainter::Antialiasing, FAntialias == TD2DAntialias::PerPrimitive);
    P.setOpacity(1);
    P.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void TD2DRenderTarget::SetTransform(const QTransform& M)
{
    FTransform = M;
    if (Drawing())
        ApplyState(Top(), TopBase());
}

void TD2DRenderTarget::SetAntialiasMode(TD2DAntialias Mode)
{
    FAntialias = Mode;
    if (Drawing())
        ApplyState(Top(), TopBase());
}

void TD2DRenderTarget::Clear(quint32 Color)
{
    if (!Drawing())
        return;
    QPainter& P = Top();
    // The user transform is dropped so that the rectangle covers the whole target in device
    // pixels; the painter's clip still limits it.
    P.setWorldTransform(TopBase());
    P.setCompositionMode(QPainter::CompositionMode_Source);
    P.fillRect(QRect(QPoint(0, 0), FRect.size()), GfxColor(Color));
    ApplyState(P, TopBase());
}

void TD2DRenderTarget::PushAxisAlignedClip(const QRectF& R, TD2DAntialias Mode)
{
    if (!Drawing())
        return;
    QPainter& P = Top();
    P.save();
    // Under a rotation this is the bounding box of the turned rectangle, so the clip stays
    // axis-aligned in device pixels. Aliased edges at 10.4 and 20.6 then become 10 and 21.
    QRectF D = FTransform.mapRect(R);
    if (Mode == TD2DAntialias::Aliased)
        D = QRectF(QPointF(std::round(D.left()), std::round(D.top())),
                   QPointF(std::round(D.right()), std::round(D.bottom())));
    // Clips are set in the target's device pixels.
    P.setWorldTransform(TopBase());
    // The raster engine clips with the anti-aliasing in force when set.
    P.setRenderHint(QPainter::Antialiasing, Mode == TD2DAntialias::PerPrimitive);
    P.setClipRect(D, Qt::IntersectClip);
    ApplyState(P, TopBase());
    FStack.push_back(TEntry());
}

void TD2DRenderTarget::PushLayer(const TD2DLayerParameters& Params)
{
    if (!Drawing())
        return;
    const QTransform Base = TopBase();
    TEntry E;
    E.Layer = true;
    // MaskAntialias defaults to PerPrimitive, so even a layer without mask or opacity goes
    // off-screen unless the caller asks for Aliased.
    const bool Direct =
        Params.MaskAntialias == TD2DAntialias::Aliased && !Params.OpacityBrush && Params.Opacity >= 1.0f;
    std::optional<QPainterPath> Mask;
    // Mapped to device pixels now, so that a later SetTransform does not move the mask.
    if (Params.GeometricMask)
        Mask = (Params.MaskTransform * FTransform).map(*Params.GeometricMask);
    if (Direct) {
        QPainter& P = Top();
        P.save();
        P.setWorldTransform(Base);
        if (!Params.ContentBounds.isEmpty())
            P.setClipRect(FTransform.mapRect(Params.ContentBounds), Qt::IntersectClip);
        if (Mask)
            P.setClipRegion(AliasedRegion(*Mask), Qt::IntersectClip);
        ApplyState(P, Base);
    } else {
        // The surface covers only what can show. On a 200 by 100 target, bounds mapped to (150.5,
        // 10) with size 100 by 40 are widened to whole pixels and cut to a 50 by 40 surface at
        // (150, 10).
        QRect Area(QPoint(0, 0), FRect.size());
        if (!Params.ContentBounds.isEmpty())
            Area &= FTransform.mapRect(Params.ContentBounds).toAlignedRect();
        E.Surface = std::make_unique<TSurface>(Area);
        E.Mask = std::move(Mask);
        E.MaskAntialias = Params.MaskAntialias;
        E.Opacity = Params.Opacity;
        if (Params.OpacityBrush)
            E.OpacityBrush = *Params.OpacityBrush;
        // The brush is applied at the pop, when the current transform may be a different one.
        E.BrushToDevice = FTransform;
    }
    FStack.push_back(std::move(E));
    // Top() finds the new surface only once its entry is on the stack, so its state is set after
    // the push.
    if (!Direct)
        ApplyState(Top(), TopBase());
}

void TD2DRenderTarget::PopAxisAlignedClip()
{
    PopEntry(false);
}

void TD2DRenderTarget::PopLayer()
{
    PopEntry(true);
}

void TD2DRenderTarget::PopEntry(bool Layer)
{
    // Pushes and pops pair in reverse order; a mismatched pop is ignored.
    if (!Drawing() || FStack.empty() || FStack.back().Layer != Layer)
        return;
    TEntry E = std::move(FStack.back());
    FStack.pop_back();
    // Taken after the entry is removed: for an off-screen layer this is the painter beneath it,
    // for a direct entry the same painter that was saved.
    QPainter& P = Top();
    if (!E.Surface) {
        P.restore();
        ApplyState(P, TopBase());
        return;
    }
    TSurface& S = *E.Surface;
    // An image accepts one active painter at a time, and the mask step below opens another on this
    // one.
    S.Painter.end();
    if (E.Mask || E.OpacityBrush) {
        // The mask's alpha serves as coverage: DestinationIn scales the layer by it, so a
        // half-covered edge pixel keeps half of its alpha.
        QImage Mask(S.Image.size(), QImage::Format_ARGB32_Premultiplied);
        Mask.fill(Qt::transparent);
        QPainter M(&Mask);
        M.setRenderHint(QPainter::Antialiasing, E.MaskAntialias == TD2DAntialias::PerPrimitive);
        M.setWorldTransform(QTransform::fromTranslate(-S.Origin.x(), -S.Origin.y()));
        if (E.Mask)
            M.fillPath(*E.Mask, Qt::black);
        else
            M.fillRect(QRectF(S.Origin, S.Image.size()), Qt::black);
        if (E.OpacityBrush) {
            M.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            M.setWorldTransform(E.BrushToDevice * M.worldTransform());
            // The surface's area mapped back to the brush's space, so that the fill reaches every
            // pixel; DestinationIn would leave pixels outside the rectangle unchanged.
            const QRectF Bounds = E.BrushToDevice.inverted().mapRect(QRectF(S.Origin, S.Image.size()));
            M.setOpacity(E.OpacityBrush->Opacity());
            M.fillRect(Bounds, E.OpacityBrush->PaintBrush(Bounds));
        }
        M.end();
        QPainter C(&S.Image);
        C.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        C.drawImage(0, 0, Mask);
    }
    // The layer's origin is in device pixels, so the user transform must not apply to it. Clips
    // still open on P limit the composited image.
    P.setWorldTransform(TopBase());
    P.setOpacity(std::clamp(E.Opacity, 0.0f, 1.0f));
    P.drawImage(S.Origin, S.Image);
    ApplyState(P, TopBase());
}

qint32 TD2DRenderTarget::ClipDepth() const
{
    return qint32(std::count_if(FStack.begin(), FStack.end(), [](const TEntry& E) { return !E.Layer; }));
}

qint32 TD2DRenderTarget::LayerDepth() const
{
    return qint32(FStack.size()) - ClipDepth();
}

void TD2DRenderTarget::Fill(const QPainterPath& Path, const TD2DBrush& Brush)
{
    if (!Drawing() || Brush.PaintsNothing() || Path.isEmpty())
        return;
    QPainter& P = Top();
    P.setOpacity(std::min(Brush.Opacity(), 1.0f));
    P.setRenderHint(QPainter::SmoothPixmapTransform, Brush.Interpolation() == TD2DInterpolation::Linear);
    P.fillPath(Path, Brush.PaintBrush(Path.boundingRect()));
    // ApplyState does not run between primitives, and Clear sets no opacity of its own, so a
    // leftover value would weaken it.
    P.setOpacity(1);
}

void TD2DRenderTarget::Stroke(const QPainterPath& Path, const TD2DBrush& Brush, float Width,
                              const TD2DStrokeStyle* Style)
{
    // The negated comparison also rejects a NaN width.
    if (!Drawing() || Brush.PaintsNothing() || Path.isEmpty() || !(Width > 0))
        return;
    QPainter& P = Top();
    // Widened by the full width, although a plain edge reaches only half of it beyond the path: a
    // span of 0 to 10 at width 2 gives -2 to 12.
    const QRectF Bounds = Path.boundingRect().adjusted(-Width, -Width, Width, Width);
    P.setOpacity(std::min(Brush.Opacity(), 1.0f));
    P.strokePath(Path, (Style ? *Style : TD2DStrokeStyle()).ToQPen(Brush.PaintBrush(Bounds), Width));
    P.setOpacity(1);
}

void TD2DRenderTarget::FillGeometry(const TD2DGeometry& Geometry, const TD2DBrush& Brush)
{
    Fill(Geometry.Path(), Brush);
}

void TD2DRenderTarget::DrawGeometry(const TD2DGeometry& Geometry, const TD2DBrush& Brush, float Width,
                                    const TD2DStrokeStyle* Style)
{
    Stroke(Geometry.Path(), Brush, Width, Style);
}

void TD2DRenderTarget::FillRectangle(const QRectF& R, const TD2DBrush& Brush)
{
    Fill(TD2DGeometry::Rectangle(R).Path(), Brush);
}

void TD2DRenderTarget::DrawRectangle(const QRectF& R, const TD2DBrush& Brush, float Width, const TD2DStrokeStyle* Style)
{
    Stroke(TD2DGeometry::Rectangle(R).Path(), Brush, Width, Style);
}

void TD2DRenderTarget::FillRoundedRectangle(const QRectF& R, float RadiusX, float RadiusY, const TD2DBrush& Brush)
{
    Fill(TD2DGeometry::RoundedRectangle(R, RadiusX, RadiusY).Path(), Brush);
}

void TD2DRenderTarget::DrawRoundedRectangle(const QRectF& R, float RadiusX, float RadiusY, const TD2DBrush& Brush,
                                            float Width, const TD2DStrokeStyle* Style)
{
    Stroke(TD2DGeometry::RoundedRectangle(R, RadiusX, RadiusY).Path(), Brush, Width, Style);
}

void TD2DRenderTarget::FillEllipse(const QPointF& Centre, float RadiusX, float RadiusY, const TD2DBrush& Brush)
{
    Fill(TD2DGeometry::Ellipse(Centre, RadiusX, RadiusY).Path(), Brush);
}

void TD2DRenderTarget::DrawEllipse(const QPointF& Centre, float RadiusX, float RadiusY, const TD2DBrush& Brush,
                                   float Width, const TD2DStrokeStyle* Style)
{
    Stroke(TD2DGeometry::Ellipse(Centre, RadiusX, RadiusY).Path(), Brush, Width, Style);
}

void TD2DRenderTarget::DrawLine(const QPointF& A, const QPointF& B, const TD2DBrush& Brush, float Width,
                                const TD2DStrokeStyle* Style)
{
    // Stroke tests the path for elements, not for area, so a horizontal or vertical line is still
    // drawn.
    QPainterPath Path(A);
    Path.lineTo(B);
    Stroke(Path, Brush, Width, Style);
}

void TD2DRenderTarget::DrawBitmap(const TD2DBitmap& Bitmap, const QRectF& Dest, float Opacity,
                                  TD2DInterpolation Interpolation, const QRectF* Src)
{
    // A QRectF with negative width or height counts as empty, so a flipped destination draws
    // nothing.
    if (!Drawing() || Bitmap.IsEmpty() || !(Opacity > 0) || Dest.isEmpty())
        return;
    QPainter& P = Top();
    P.setOpacity(std::min(Opacity, 1.0f));
    P.setRenderHint(QPainter::SmoothPixmapTransform, Interpolation == TD2DInterpolation::Linear);
    P.drawImage(Dest, Bitmap.Image(), Src ? *Src : QRectF(Bitmap.Image().rect()));
    P.setOpacity(1);
}
