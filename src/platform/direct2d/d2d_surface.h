#pragma once
// Window presentation of the Direct2D device layer. A host surface stands
// for a window: the program's widget registers one under the window's
// handle and shows its frame. A swap chain made for that handle owns the
// back buffer that a render target draws into; presenting copies it to the
// host surface, whole or (flip model) as dirty rectangles after scrolling
// the previous frame.

#include "platform/direct2d/d2d_target.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct TD2DPresentParameters
{
    std::vector<QRect> DirtyRects;  // none: the whole buffer
    std::optional<QRect> ScrollRect;
    QPoint ScrollOffset;
};

class TD2DHostSurface
{
public:
    // Registers the surface for Window (replacing an earlier one); 0 is
    // no window and is not registered.
    explicit TD2DHostSurface(quint32 Window);
    ~TD2DHostSurface();
    TD2DHostSurface(const TD2DHostSurface&) = delete;
    TD2DHostSurface& operator=(const TD2DHostSurface&) = delete;

    // The surface registered for Window, or null.
    static TD2DHostSurface* Find(quint32 Window);

    quint32 Window() const { return FWindow; }
    // The presented pixels (premultiplied 32-bit).
    const QImage& Frame() const { return FFrame; }
    qint32 PresentCount() const { return FPresentCount; }
    // The parameters of the last present; none for a full present.
    const std::optional<TD2DPresentParameters>& LastPresent() const { return FLastPresent; }
    // Called after every present with the changed area (the widget's
    // update).
    std::function<void(const QRegion&)> OnPresent;

    void Present(const QImage& Buffer, const std::optional<TD2DPresentParameters>& Params);

private:
    quint32 FWindow;
    QImage FFrame;
    qint32 FPresentCount = 0;
    std::optional<TD2DPresentParameters> FLastPresent;
};

enum class TD2DSwapEffect : quint8
{
    FlipSequential,
    Sequential
};

class TD2DSwapChain
{
public:
    // Null when no host surface is registered for Window or Size is empty
    // or too large.
    static std::unique_ptr<TD2DSwapChain> Create(quint32 Window, const QSize& Size, TD2DSwapEffect Effect);

    quint32 Window() const { return FWindow; }
    // Buffer 0, the image a render target draws into (its contents stay).
    QImage* Buffer() { return &FBuffer; }
    // Raises EGraphicsError for sizes it cannot hold (the old buffer kept).
    void ResizeBuffers(const QSize& Size);
    // DXGI_ERROR_DEVICE_REMOVED when the host surface went away.
    TD2DResult Present();
    // Flip model: scrolls and copies the dirty rectangles; a legacy chain
    // presents whole.
    TD2DResult Present1(const TD2DPresentParameters& Params);

private:
    TD2DSwapChain(quint32 Window, TD2DSwapEffect Effect) : FWindow(Window), FEffect(Effect) {}

    quint32 FWindow;
    TD2DSwapEffect FEffect;
    QImage FBuffer;
};
