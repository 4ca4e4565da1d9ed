/*
 * Keeps a process-wide map from window handles to host surfaces and passes swap-chain buffers to
 * them. A chain stores only the handle and looks the host up at each present, so a host may be
 * destroyed before its chain. Present hands over the whole buffer and Present1 may hand over
 * parts; both end in the host's Present, which updates its frame and then calls OnPresent.
 */
#include "platform/direct2d/d2d_surface.h"

#include "platform/graphics/gfx_bitmap.h"

#include <QPainter>

#include <map>

namespace {

std::map<quint32, TD2DHostSurface*>& Surfaces()
{
    static std::map<quint32, TD2DHostSurface*> Map;
    return Map;
}

// A premultiplied buffer of Size, transparent; raises for sizes the device
// layer does not hold.
QImage NewBuffer(const QSize& Size)
{
    TGfxBitmap32 Check;
    Check.Resize(Size.width(), Size.height());
    return std::move(Check.Image());
}

}  // namespace

TD2DHostSurface::TD2DHostSurface(quint32 Window) : FWindow(Window)
{
    if (FWindow)
        Surfaces()[FWindow] = this;
}

TD2DHostSurface::~TD2DHostSurface()
{
    // A newer surface may have taken over the handle, so the entry goes only while it still points
    // to this object.
    auto It = Surfaces().find(FWindow);
    if (It != Surfaces().end() && It->second == this)
        Surfaces().erase(It);
}

TD2DHostSurface* TD2DHostSurface::Find(quint32 Window)
{
    auto It = Surfaces().find(Window);
    return It == Surfaces().end() ? nullptr : It->second;
}

void TD2DHostSurface::Present(const QImage& Buffer, const std::optional<TD2DPresentParameters>& Params)
{
    ++FPresentCount;
    FLastPresent = Params;
    QRegion Changed(Buffer.rect());
    // Without parameters, or when the old frame has another size, there is nothing to update in
    // place, so the whole buffer is taken and Changed stays its full rectangle.
    if (!Params || FFrame.size() != Buffer.size())
        FFrame = Buffer.copy();
    else {
        QPainter P(&FFrame);
        P.setCompositionMode(QPainter::CompositionMode_Source);
        if (Params->ScrollRect && !Params->ScrollOffset.isNull()) {
            // The previous frame moves; the uncovered parts come as dirty
            // rectangles.
            const QRect From = *Params->ScrollRect & FFrame.rect();
            // Copied first because source and destination can overlap. A scroll rectangle covering
            // rows 20 to 99 with offset (0, -20) lands on rows 0 to 79, and rows 80 to 99 must
            // come as dirty rectangles.
            P.drawImage(From.topLeft() + Params->ScrollOffset, FFrame.copy(From));
        }
        Changed = QRegion();
        for (const QRect& R : Params->DirtyRects) {
            const QRect D = R & FFrame.rect();
            P.drawImage(D.topLeft(), Buffer, D);
            Changed += D;
        }
        if (Params->ScrollRect)
            Changed += Params->ScrollRect->translated(Params->ScrollOffset) & FFrame.rect();
    }
    if (OnPresent)
        OnPresent(Changed);
}

std::unique_ptr<TD2DSwapChain> TD2DSwapChain::Create(quint32 Window, const QSize& Size, TD2DSwapEffect Effect)
{
    if (!TD2DHostSurface::Find(Window) || Size.isEmpty())
        return nullptr;
    // The constructor is private, so std::make_unique cannot be used here.
    std::unique_ptr<TD2DSwapChain> Chain(new TD2DSwapChain(Window, Effect));
    try {
        Chain->ResizeBuffers(Size);
    } catch (const EGraphicsError&) {
        return nullptr;
    }
    return Chain;
}

void TD2DSwapChain::ResizeBuffers(const QSize& Size)
{
    // Buffer() keeps returning the same address, but a render target reads the image's rectangle
    // in SetTarget, so it must be set again after a resize.
    FBuffer = NewBuffer(Size);
}

TD2DResult TD2DSwapChain::Present()
{
    TD2DHostSurface* Host = TD2DHostSurface::Find(FWindow);
    if (!Host)
        return DXGI_ERROR_DEVICE_REMOVED;
    Host->Present(FBuffer, std::nullopt);
    return D2D_OK;
}

TD2DResult TD2DSwapChain::Present1(const TD2DPresentParameters& Params)
{
    // A scroll without dirty rectangles also takes this path and presents the whole buffer.
    if (FEffect != TD2DSwapEffect::FlipSequential || Params.DirtyRects.empty())
        return Present();
    TD2DHostSurface* Host = TD2DHostSurface::Find(FWindow);
    if (!Host)
        return DXGI_ERROR_DEVICE_REMOVED;
    Host->Present(FBuffer, Params);
    return D2D_OK;
}
