/*
 * Keeps a bitmap's pixels in one surface that can be filled, copied from a drawing target or
 * painted onto one. Canvases travel as void* and are cast back to TGfxTarget*, so what GetCanvas
 * answers for one bitmap can be handed to another.
 */
#include "pressbench/canvas/gdiplus/bitmap_gp.h"

#include "platform/graphics/gfx_graphics.h"
#include "pressbench/canvas/canvas_errors.h"
#include "pressbench/canvas/gdiplus/bitmap_alpha.h"
#include "pressbench/canvas/gdiplus/gp_convert.h"

#include <QPainter>

void* THtBitmapGP::GetCanvas() const
{
    // The cast to the base has to come before the type is lost: with two bases the TGfxTarget part
    // may lie at another address than this, and CopyFromCanvas casts the void* straight back to
    // TGfxTarget*.
    return static_cast<TGfxTarget*>(const_cast<THtBitmapGP*>(this));
}

THtBitmap& THtBitmapGP::Create(qint32 AWidth, qint32 AHeight, bool DIB)
{
    THtBitmap::Create(AWidth, AHeight, DIB);
    SetSize(AWidth, AHeight);
    return *this;
}

void THtBitmapGP::FillRect(const TRect& R, quint32 Color)
{
    if (!FSurface.IsEmpty())
        FillAlphaRect(reinterpret_cast<quint32*>(FSurface.Bits()), Width(), Height(), Color, R);
}

void THtBitmapGP::CopyFromCanvas(void* Canvas, const TRect& R)
{
    const QImage* Source = Canvas ? static_cast<TGfxTarget*>(Canvas)->Pixels() : nullptr;
    if (!Source)
        throw EHtInvalidCast(QStringLiteral("Invalid class typecast"));
    FSurface.CopyFrom(*Source, ToQRect(R), QPoint(0, 0));
}

void THtBitmapGP::DrawOnCanvas(void* Canvas, const TRect& R, quint8 Alpha, bool DoAlphaBlend)
{
    if (!Canvas || FSurface.IsEmpty())
        return;
    auto* Target = static_cast<TGfxTarget*>(Canvas);
    std::unique_ptr<TGfxGraphics> G;
    // A painter already active on the target is reused, because Qt allows only one painter at a
    // time on a device.
    if (QPainter* Host = Target->Painter())
        G = std::make_unique<TGfxGraphics>(*Host);
    else if (QPaintDevice* Device = Target->Device())
        G = std::make_unique<TGfxGraphics>(*Device);
    else
        return;
    if (DoAlphaBlend)
        G->BlendImageDevice(FSurface.Image(), ToQRect(R), FSurface.Image().rect(), Alpha);
    else {
        // Without the reset, a transform set on the host painter would move the image away from
        // R's device position.
        G->Painter().resetTransform();
        G->SetCompositingOver(false);
        G->Painter().drawImage(QPoint(R.Left, R.Top), FSurface.Image());
    }
}

void THtBitmapGP::SetSize(qint32 NewWidth, qint32 NewHeight)
{
    if (NewWidth == Width() && NewHeight == Height() && !FSurface.IsEmpty())
        return;
    FSurface.Resize(NewWidth, NewHeight);
}

QPaintDevice* THtBitmapGP::Device() const
{
    return FSurface.IsEmpty() ? nullptr : &FSurface.Image();
}
