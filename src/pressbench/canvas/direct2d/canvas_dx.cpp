/*
 * Runs the life of a Direct2D scene, from starting the device layer to showing the finished frame.
 * BeginScene picks a window swap chain or a device-context target, points FContext at it, then
 * sets up scrolling, clip and transform; drawing calls follow, and EndScene closes the drawing and
 * presents it. A null FContext means there is no target, and the scene methods then skip their
 * drawing. FSwapChainRecreated is shared between the two ends: it marks a frame whose predecessor
 * cannot be reused and is cleared once the frame is done. Whether Direct2D is available is kept
 * once per process, under a lock.
 */
#include "pressbench/canvas/direct2d/canvas_dx.h"

#include "platform/direct2d/d2d_loader.h"
#include "pressbench/canvas/canvas_errors.h"
#include "pressbench/canvas/canvas_registry.h"
#include "pressbench/canvas/direct2d/dx_images.h"
#include "pressbench/canvas/direct2d/dx_shadows.h"
#include "pressbench/canvas/direct2d/path_dx.h"
#include "pressbench/canvas/direct2d/text_renderer_dx.h"
#include "pressbench/canvas/direct2d/text_services_dx.h"
#include "pressbench/canvas/gdiplus/gp_convert.h"

#include <QString>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <optional>

namespace {

// Lock guards the other three fields. Available means something only once Tried is set; Forced,
// when it holds a value, replaces the real start of the devices.
struct TDXSupport
{
    std::mutex Lock;
    bool Tried = false;
    bool Available = false;
    std::optional<bool> Forced;
};

TDXSupport& Support()
{
    static TDXSupport S;
    return S;
}

// Starts the devices; errors leave the layer unavailable.
bool StartDevices()
{
    // Loading the libraries or creating the devices may throw, and any exception becomes a plain
    // False here, so callers can fall back without handling errors.
    try {
        LoadDirect2DLibraries();
        D2DHelper();
        return true;
    } catch (...) {
        return false;
    }
}

// The tick count of the new target, one above the last stamp when the clock
// has not moved on, so that targets made within one millisecond differ.
qint64 NewContextStamp()
{
    // Shared by all canvases, so two canvases cannot get the same stamp either. With Last at 500,
    // a tick of 500 or 498 gives 501, while a tick of 730 gives 730.
    static std::atomic<qint64> Last{0};
    const qint64 Tick =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    qint64 Previous = Last.load();
    qint64 Stamp = 0;
    // When another thread changes Last in between, the exchange fails and reloads Previous, and
    // the stamp is worked out again from the newer value.
    do
        Stamp = Tick > Previous ? Tick : Previous + 1;
    while (!Last.compare_exchange_weak(Previous, Stamp));
    return Stamp;
}

QSize SizeOf(const TRect& R)
{
    return QSize(R.Right - R.Left, R.Bottom - R.Top);
}

}  // namespace

THtCanvasDX::THtCanvasDX() : THtCanvasDX(StaticClass())
{}

THtCanvasDX::THtCanvasDX(THtCanvasClass AClass)
    : THtCanvas(AClass), FTextRenderer(std::make_unique<TDXCustomTextRenderer>())
{
    FPenStyle.MiterLimit = 4.0f;
}

// Defined here, where TDXBlurCache and TDXCustomTextRenderer are complete types; the header merely
// declares them, and unique_ptr needs the full type to delete.
THtCanvasDX::~THtCanvasDX() = default;

THtCanvasClass THtCanvasDX::StaticClass()
{
    static const THtCanvasDXClassInfo Info;
    return &Info;
}

bool THtCanvasDX::IsDirectXSupported()
{
    TDXSupport& S = Support();
    // Held while the devices start, so a second thread waits for the answer instead of starting
    // them again.
    std::lock_guard Guard(S.Lock);
    if (S.Tried)
        return S.Available;
    // Set before the attempt, so a failed start is remembered too and is not repeated until
    // ResetDirectXSupport.
    S.Tried = true;
    if (S.Forced)
        S.Available = *S.Forced;
    else
        S.Available = StartDevices() && D2DEntryPoints().D3D11CreateDevice != nullptr;
    return S.Available;
}

// Forgets the answer alone: started devices keep running and DefaultCanvasClass stays as it is.
// Calling it without an argument also removes an earlier forced answer.
void THtCanvasDX::ResetDirectXSupport(std::optional<bool> Forced)
{
    TDXSupport& S = Support();
    std::lock_guard Guard(S.Lock);
    S.Tried = false;
    S.Available = false;
    S.Forced = Forced;
}

void InitDirect2D()
{
    TDXSupport& S = Support();
    std::lock_guard Guard(S.Lock);
    // IsDirectXSupported sets the same flag, so if it ran first this returns without choosing the
    // default class or starting the text part. Start-up therefore has to call this before anything
    // asks for support.
    if (S.Tried)
        return;
    S.Tried = true;
    S.Available = S.Forced ? *S.Forced : StartDevices();
    if (!S.Available)
        return;
    DefaultCanvasClass = THtCanvasDX::StaticClass();
    StartDXText();
}

void DoneDirect2D()
{
    StopDXText();
}

void THtCanvasDX::BeginScene(const THtCanvasScene& AScene)
{
    if (!IsDirectXSupported())
        return;
    THtCanvas::BeginScene(AScene);
    FBindMatrix.Reset();
    FHasBindMatrix = false;
    const QSize Size = SizeOf(Scene.ViewPort);
    // The target is kept when the same window is drawn again, and its buffers are resized if the
    // view port changed size. A scene that failed to get a target left FContext null, so it takes
    // the other branch and tries again.
    if (Scene.Window != 0 && Scene.Window == FWindowDC && FContext) {
        if (Size != SizeOf(FLastClipRect))
            ResizeWindowTarget();
    } else {
        FWindowDC = Scene.Window;
        if (Scene.Window != 0)
            BeginWindowScene();
        else
            BeginDCScene();
        ResetTargetResources();
    }
    if (!FContext)
        return;

    // Read after the target is ready, because a new or resized target sets the scroll offsets to
    // zero. The sign flips since scrolling down by 40 moves the content up: ScrollY 40 gives dy
    // -40.
    const qint32 dx = -qint32(std::nearbyint(Scene.ScrollX));
    const qint32 dy = -qint32(std::nearbyint(Scene.ScrollY));
    ScrollScene(dx, dy);
    FLastClipRect = Scene.ViewPort;
    FContext->BeginDraw();
    FContext->SetTransform(QTransform());
    if ((dx != 0 || dy != 0) && FBuffer)
        FContext->DrawBitmap(*FBuffer, QRectF(ToQRect(Scene.ViewPort)).translated(dx, dy), 1.0f,
                             TD2DInterpolation::NearestNeighbor);

    // Saved before the update clip and the view port transform, so that one RestoreState removes
    // both. FNeedRestoreState records that this restore is still due.
    SaveState();
    if (!Scene.UpdateRects.empty() && !FSwapChain1) {
        THtPathDX Updates;
        for (const TRect& R : Scene.UpdateRects)
            Updates.AddRectangle(float(R.Left), float(R.Top), float(R.Right - R.Left), float(R.Bottom - R.Top));
        IntersectClip(Updates);
    }
    FNeedRestoreState = true;
    // The offset is multiplied by Scale here because the scaling comes after the translation. With
    // Left 5, OffsetX 10 and Scale 2 the origin lands at 25.
    TranslateTransform(float(Scene.ViewPort.Left) + Scene.OffsetX * Scene.Scale,
                       float(Scene.ViewPort.Top) + Scene.OffsetY * Scene.Scale);
    if (!HtSameSingle(Scene.Scale, 1.0f))
        ScaleTransform(Scene.Scale, Scene.Scale);
    // The switch follows the target's real mode, so that the first
    // SetSmoothingMode of the scene always reaches the target.
    FSmoothing = FContext->AntialiasMode() == TD2DAntialias::PerPrimitive;
}

void THtCanvasDX::BeginWindowScene()
{
    FDCTarget.reset();
    // FContext may point into the DC target released just above, so it must not outlive it.
    FContext = nullptr;
    const QSize Size = SizeOf(Scene.ViewPort);
    // A chain belongs to its window.
    for (std::unique_ptr<TD2DSwapChain>* Chain : {&FSwapChain, &FSwapChain1})
        if (*Chain && (*Chain)->Window() != Scene.Window)
            Chain->reset();
    FBuffer.reset();
    if (!FSwapChain && !FSwapChain1) {
        // At most one of the two chains exists. Editor scenes get a Sequential chain in
        // FSwapChain, whose frames Present copies into FBuffer; others get a flip chain in
        // FSwapChain1, which scrolls while presenting. A chain already made for this window is
        // kept whatever the mode.
        const TD2DSwapEffect Effect = Scene.EditorMode ? TD2DSwapEffect::Sequential : TD2DSwapEffect::FlipSequential;
        std::unique_ptr<TD2DSwapChain> Chain = TD2DSwapChain::Create(Scene.Window, Size, Effect);
        if (!Chain)
            return;
        (Effect == TD2DSwapEffect::FlipSequential ? FSwapChain1 : FSwapChain) = std::move(Chain);
    }
    if (!FDeviceContext)
        FDeviceContext = std::make_unique<TD2DRenderTarget>();
    FDeviceContext->SetTarget((FSwapChain1 ? FSwapChain1 : FSwapChain)->Buffer());
    FContextVersion = NewContextStamp();
    FContext = FDeviceContext.get();
    ForceFullRepaint();
}

// Works on the canvas's own scene data, so the rest of BeginScene sees no scrolling and sets no
// update clip, and Present passes no scroll offset.
void THtCanvasDX::ForceFullRepaint()
{
    FSwapChainRecreated = true;
    Scene.UpdateRects.clear();
    Scene.ScrollX = 0;
    Scene.ScrollY = 0;
}

void THtCanvasDX::DropWindowTarget()
{
    FContext = nullptr;
    FSwapChain.reset();
    FSwapChain1.reset();
    FDeviceContext.reset();
    FBuffer.reset();
}

void THtCanvasDX::ResizeWindowTarget()
{
    FBuffer.reset();
    TD2DSwapChain& Chain = *(FSwapChain1 ? FSwapChain1 : FSwapChain);
    // DXGI refuses to resize buffers that are still referenced, so the context lets go of the
    // buffer first and takes the new one afterwards.
    FDeviceContext->SetTarget(nullptr);
    try {
        Chain.ResizeBuffers(SizeOf(Scene.ViewPort));
    } catch (const EGraphicsError&) {
        // A size the buffers cannot hold: no target, the next scene tries
        // again.
        DropWindowTarget();
        return;
    }
    FDeviceContext->SetTarget(Chain.Buffer());
    ForceFullRepaint();
}

void THtCanvasDX::BeginDCScene()
{
    FSwapChain.reset();
    FSwapChain1.reset();
    FBuffer.reset();
    // Cleared before the checks, so that both the exception and the empty view port leave the
    // scene without a target.
    FContext = nullptr;
    const TGfxTarget* Target = static_cast<const TGfxTarget*>(Scene.Canvas);
    // Used when no Canvas is given. A bitmap of another back-end fails the cast and ends in the
    // exception below.
    if (!Target)
        Target = dynamic_cast<THtBitmapDX*>(static_cast<THtBitmap*>(Scene.Bitmap));
    if (!Target)
        throw EHtCanvasError(QStringLiteral("No canvas handle provided"));
    // An empty view port has nothing to bind: the scene draws nothing.
    if (SizeOf(Scene.ViewPort).isEmpty())
        return;
    if (!FDCTarget)
        FDCTarget = std::make_unique<TD2DRenderTarget>();
    FContextVersion = NewContextStamp();
    FDCTarget->BindDC(*Target, ToQRect(Scene.ViewPort));
    // Shifts drawing by the clip's corner: a ClipRect starting at (30, 20) gives an offset of
    // (-30, -20). The flag is False when there is nothing to shift.
    FBindMatrix.Init(1, 0, 0, 1, -float(Scene.ClipRect.Left), -float(Scene.ClipRect.Top));
    FHasBindMatrix = Scene.ClipRect.Left != 0 || Scene.ClipRect.Top != 0;
    FContext = FDCTarget.get();
}

void THtCanvasDX::ResetTargetResources()
{
    // The brush and the remembered colour must be reset together, as FLastSolidColor tells which
    // colour the brush holds.
    FDXSolidBrush = TD2DBrush::Solid(0xFFFFFFFF);
    FLastSolidColor = 0xFFFFFFFF;
    FBlurCache.reset();
    FPen.reset();
    FSolidBrush.reset();
}

void THtCanvasDX::ScrollScene(qint32 dx, qint32 dy)
{
    if (dx == 0 && dy == 0)
        return;
    // Scrolling needs the previous frame, held by the flip chain or by FBuffer. Then just the
    // uncovered strips are added to the update rectangles; otherwise the list is emptied, which
    // removes the clip and repaints everything.
    const bool CanScrollBuffer = (FSwapChain1 || FBuffer) && !FSwapChainRecreated;
    if (CanScrollBuffer) {
        const QSize Size = SizeOf(Scene.ViewPort);
        Scene.AddScrollUpdateRects(dx, dy, Size.width(), Size.height(), 0, nullptr, nullptr);
    } else {
        Scene.UpdateRects.clear();
    }
}

void THtCanvasDX::BeforeEndScene()
{
    THtCanvas::BeforeEndScene();
    if (!FNeedRestoreState)
        return;
    // The restore also takes back the matrix, so the current one is saved and set again; what is
    // drawn after this keeps the scene's transform but not its update clip.
    const THtMatrixData M = FCurrentMatrix;
    RestoreState();
    FNeedRestoreState = false;
    MatrixTransform(M, false);
}

void THtCanvasDX::EndScene()
{
    THtCanvas::EndScene();
    // Covers a scene that ends without BeforeEndScene having done the restore.
    if (FNeedRestoreState) {
        RestoreState();
        FNeedRestoreState = false;
    }
    if (!FContext) {
        StateStack.clear();
        return;
    }
    TD2DResult Result = FContext->EndDraw();
    if (Result == D2D_OK)
        Result = Present();
    // Cleaned up before the result is examined, so the exception below leaves no state behind for
    // the next scene.
    StateStack.clear();
    FSwapChainRecreated = false;
    if (Result == D2DERR_RECREATE_TARGET || Result == DXGI_ERROR_DEVICE_REMOVED) {
        // The next scene builds the target anew.
        DropWindowTarget();
    } else if (Result != D2D_OK) {
        throw EGraphicsError(QStringLiteral("Direct2D error 0x%1").arg(Result, 8, 16, QLatin1Char('0')));
    }
}

TD2DResult THtCanvasDX::Present()
{
    const QRect VP = ToQRect(Scene.ViewPort);
    if (!FSwapChain1 && FSwapChain) {
        // The copy is taken on each frame, scrolled or not, because the next scene may scroll and
        // BeginScene then draws this copy shifted.
        if (!FBuffer)
            FBuffer = std::make_shared<TD2DBitmap>(VP.size(), TD2DAlphaMode::Ignore);
        if (!FBuffer->CopyFromRenderTarget(QPoint(0, 0), *FContext, VP))
            throw EGraphicsError(QStringLiteral("The frame could not be copied"));
    }
    if (!FSwapChain1 && !FSwapChain)
        return D2D_OK;
    qint32 dx = -qint32(std::nearbyint(Scene.ScrollX));
    qint32 dy = -qint32(std::nearbyint(Scene.ScrollY));
    // A move by the whole width or height leaves nothing of the old frame to reuse, so the frame
    // is presented without scrolling.
    if (std::abs(dx) >= VP.width() || std::abs(dy) >= VP.height() || FSwapChainRecreated)
        dx = dy = 0;
    TD2DPresentParameters Params;
    if (dx != 0 || dy != 0) {
        for (const TRect& R : Scene.UpdateRects)
            Params.DirtyRects.push_back(ToQRect(R));
        Params.ScrollOffset = QPoint(dx, dy);
        // The part of the previous frame that stays visible, where the
        // content comes from: the edge the content moves away from is cut.
        TRect S = Scene.ViewPort;
        // For a view port from 0 to 600, dy -40 gives 40 to 600 and dy 40 gives 0 to 560.
        if (dy < 0)
            S.Top = Scene.ViewPort.Top - dy;
        else if (dy > 0)
            S.Bottom = Scene.ViewPort.Bottom - dy;
        if (dx < 0)
            S.Left = Scene.ViewPort.Left - dx;
        else if (dx > 0)
            S.Right = Scene.ViewPort.Right - dx;
        S.Top = std::max(S.Top, 0);
        S.Bottom = std::max(S.Bottom, S.Top);
        Params.ScrollRect = ToQRect(S);
    }
    return FSwapChain1 ? FSwapChain1->Present1(Params) : FSwapChain->Present();
}

void THtCanvasDX::Clear(quint32 AColor)
{
    if (!FContext)
        return;
    // 0x00336699 becomes 0xFF336699, and 0 clears to opaque black; 0x80336699 keeps its alpha.
    FContext->Clear(AColor <= 0xFFFFFF ? AColor | 0xFF000000 : AColor);
}

bool THtCanvasDX::Print(QObject* /*PrintDialog*/, const QString& /*Title*/)
{
    throw Exception(QStringLiteral("Use HtDefaultCanvasClass.PrintCanvasClass for creating print documents"));
}
