/*
 * Carries a canvas scene onto a Windows device context. BeginScene borrows the DC of the target or
 * makes one over its pixels, saves its state, narrows the clip to the update rectangles and sets
 * the scene's transform; clipping, transforms and drawing then act on FCanvasHandle until EndScene
 * puts the DC back. The world transform of the DC and the matrix of the base class are changed
 * together, since snapping works from the matrix alone. StateStack holds one entry per open
 * SaveState, so saves and restores must pair up.
 */
#include "pressbench/canvas/gdi/canvas_gdi.h"

#include "platform/gdi/gdi_blit.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_errors.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_paths.h"
#include "platform/graphics/gfx_graphics.h"
#include "pressbench/canvas/canvas_errors.h"
#include "pressbench/canvas/custom_path.h"
#include "pressbench/canvas/gdi/gdi_convert.h"
#include "pressbench/canvas/gdi/gdi_handles.h"
#include "pressbench/canvas/gdi/path_gdi.h"
#include "pressbench/canvas/gdi/pen_gdi.h"
#include "pressbench/canvas/gdiplus/bitmap_gp.h"
#include "pressbench/canvas/gdiplus/gp_convert.h"
#include "pressbench/dom/ht_text.h"

#include <algorithm>
#include <cmath>

THtCanvasGDI::THtCanvasGDI() : THtCanvas(StaticClass())
{}

THtCanvasGDI::~THtCanvasGDI()
{
    if (FOwnsHandle)
        DeleteDC(FCanvasHandle);
}

THtCanvasClass THtCanvasGDI::StaticClass()
{
    static const THtCanvasGDIClassInfo Info;
    return &Info;
}

THtBitmapGP* THtCanvasGDI::SceneBitmap() const
{
    return dynamic_cast<THtBitmapGP*>(static_cast<THtBitmap*>(Scene.Bitmap));
}

void THtCanvasGDI::OpenSceneDC(const THtCanvasScene& AScene)
{
    // A DC still owned from an earlier scene is freed before its handle is overwritten.
    if (FOwnsHandle)
        DeleteDC(FCanvasHandle);
    FCanvasHandle = HDC();
    FOwnsHandle = false;
    QImage* Pixels = nullptr;
    if (THtBitmapGP* Bitmap = SceneBitmap())
        Pixels = &Bitmap->Image();
    else if (const auto* Target = static_cast<const TGfxTarget*>(AScene.Canvas)) {
        // A DC supplied by the target is borrowed: FOwnsHandle stays false, so it is not deleted
        // here.
        if (const auto* DCTarget = dynamic_cast<const TGdiDCTarget*>(Target))
            FCanvasHandle = DCTarget->DC;
        else
            Pixels = Target->Pixels();
    }
    // Only premultiplied 32-bit pixels get a DC of their own; with another format the handle stays
    // null and the scene fails below.
    if (Pixels && Pixels->format() == QImage::Format_ARGB32_Premultiplied) {
        FCanvasHandle = CreateImageDC(*Pixels);
        FOwnsHandle = bool(FCanvasHandle);
    }
    if (!FCanvasHandle)
        throw EHtCanvasError(QStringLiteral("No canvas handle provided"));
}

void THtCanvasGDI::BeginScene(const THtCanvasScene& AScene)
{
    THtCanvas::BeginScene(AScene);
    StateStack.clear();
    OpenSceneDC(AScene);
    const HDC DC = FCanvasHandle;
    const int dx = -int(std::nearbyint(AScene.ScrollX));
    const int dy = -int(std::nearbyint(AScene.ScrollY));
    THtBitmapGP* Bitmap = SceneBitmap();
    // Scrolling reuses the pixels of the last scene, so it needs a bitmap marked Valid. A ScrollY
    // of 30 moves them up by 30, and the update rectangles for the scroll are added before the
    // clip is built from them.
    if ((dx != 0 || dy != 0) && Bitmap && Bitmap->Valid) {
        BitBlt(DC, dx, dy, Bitmap->Width(), Bitmap->Height(), DC, 0, 0, SRCCOPY);
        Scene.AddScrollUpdateRects(dx, dy, Bitmap->Width(), Bitmap->Height(), 0, nullptr, nullptr);
    }
    // GDI accepts world transforms only in advanced mode, so this has to precede the transform
    // calls.
    if (GetGraphicsMode(DC) != GM_ADVANCED)
        Win32Check(SetGraphicsMode(DC, GM_ADVANCED) != 0);
    // Saved before the clip and transform change, so that EndScene can undo both.
    FSavedState = SaveDC(DC);
    if (!Scene.UpdateRects.empty()) {
        const TOwnedObject<HRGN> Union(CreateRectRgn(0, 0, 0, 0));
        for (const TRect& R : Scene.UpdateRects) {
            const TOwnedObject<HRGN> Part(CreateRectRgnIndirect(R));
            CombineRgn(Union, Union, Part, RGN_OR);
        }
        // The union is intersected with the clip the DC already has; without update rectangles
        // that clip is left alone.
        Win32Check(ExtSelectClipRgn(DC, Union, RGN_AND) != ERROR);
    }
    SetArcDirection(DC, AD_CLOCKWISE);
    FSmoothing = true;
    XFORM Current;
    GetWorldTransform(DC, Current);
    // The DC may arrive with a transform of its own; the scene's shift and scale are put on top of
    // it.
    InitialMatrix = FromXFORM(Current);
    FCurrentMatrix = InitialMatrix;
    UpdateReverseMatrix();
    // The shift is set before the scale, so the offset is multiplied by hand: with Left 10, scale
    // 2 and OffsetX 5, x 0 lands at 20 and x 3 at 26, if the DC had no transform.
    TranslateTransform(float(Scene.ViewPort.Left) + Scene.Scale * Scene.OffsetX,
                       float(Scene.ViewPort.Top) + Scene.Scale * Scene.OffsetY);
    ScaleTransform(Scene.Scale, Scene.Scale);
    SetTextAlign(DC, TA_LEFT);
    FSavePen = SelectObject(DC, GetStockObject(DC_PEN));
    FSaveBrush = SelectObject(DC, GetStockObject(DC_BRUSH));
    if (Bitmap)
        Bitmap->Valid = true;
}

void THtCanvasGDI::EndScene()
{
    if (FCanvasHandle) {
        // Going back to the scene's own save also discards later saves, so states left open by
        // SaveState do not outlive the scene.
        RestoreDC(FCanvasHandle, FSavedState);
        SelectObject(FCanvasHandle, FSavePen);
        SelectObject(FCanvasHandle, FSaveBrush);
        if (FOwnsHandle)
            DeleteDC(FCanvasHandle);
    }
    FCanvasHandle = HDC();
    FOwnsHandle = false;
    StateStack.clear();
    THtCanvas::EndScene();
}

void THtCanvasGDI::SaveState()
{
    THtCanvas::SaveState();
    // Without a DC a 0 is pushed to keep the stack in step with the base class; RestoreState then
    // skips the DC.
    StateStack.push_back(FCanvasHandle ? SaveDC(FCanvasHandle) : 0);
}

void THtCanvasGDI::RestoreState()
{
    if (StateStack.empty())
        throw EHtCanvasError(QStringLiteral("Restore from empty GDI state stack"));
    if (StateStack.back() != 0)
        Win32Check(RestoreDC(FCanvasHandle, StateStack.back()));
    StateStack.pop_back();
    THtCanvas::RestoreState();
}

void THtCanvasGDI::EnsureClipSave()
{
    // Outside any SaveState the scene's own save restores the clip.
    if (!StateStack.empty() && StateStack.back() == 0)
        StateStack.back() = SaveDC(FCanvasHandle);
}

namespace {

// The rounded rectangle; an inverted one clips everything away instead of
// being put in order.
RECT ClipBoxOf(const TRectF& R)
{
    if (R.Right < R.Left || R.Bottom < R.Top)
        return RECT();
    return GdiRoundRect(R);
}

}  // namespace

void THtCanvasGDI::IntersectClip(const TRectF& R)
{
    EnsureClipSave();
    const RECT D = ClipBoxOf(R);
    Win32Check(IntersectClipRect(FCanvasHandle, D.Left, D.Top, D.Right, D.Bottom) != ERROR);
}

void THtCanvasGDI::SetClip(const TRectF& R)
{
    EnsureClipSave();
    const TOwnedObject<HRGN> Region(CreateRectRgnIndirect(ClipBoxOf(R)));
    // GDI takes a copy of the region, so Region may be deleted at the end of the scope. The new
    // clip replaces the old one, unlike IntersectClip.
    SelectClipRgn(FCanvasHandle, Region);
}

void THtCanvasGDI::ClipToPath(const THtPathGDI& Path)
{
    const TSelectScope NullPen(FCanvasHandle, GetStockObject(NULL_PEN));
    // SelectClipPath fills the path by the current polygon mode, so the path's own mode is set for
    // it and put back before the check can throw.
    const int OldMode = SetPolyFillMode(FCanvasHandle, Path.PolyFillMode());
    Path.Replay(FCanvasHandle, true);
    const bool Ok = SelectClipPath(FCanvasHandle, RGN_AND);
    SetPolyFillMode(FCanvasHandle, OldMode);
    Win32Check(Ok);
}

void THtCanvasGDI::IntersectClip(THtPath& ClipPath)
{
    auto& Path = GPCast<THtPathGDI>(ClipPath);
    const THtCustomPath* Custom = Path.CustomPath();
    // A plain rectangle needs no path replay; its bounds go to the rectangle overload, which saves
    // the clip itself.
    if (Custom && Custom->IsRect() && !Custom->HasCurves()) {
        TRectF Bounds;
        Custom->GetBounds(Bounds, nullptr);
        IntersectClip(Bounds);
        return;
    }
    EnsureClipSave();
    if (!Path.Ended() && Path.ClipTransferLossy())
        return;
    Path.EndPath();
    // A path that encloses nothing visible clips everything away, without
    // replaying it.
    TRectF Box;
    Path.GetBounds(Box, nullptr);
    RECT Clip;
    // The box comes in logical coordinates, which a mirroring transform can reverse; the swaps put
    // the edges in order for the comparisons.
    const bool HasClip = GetClipBox(FCanvasHandle, Clip) != ERROR;
    if (Clip.Left > Clip.Right)
        std::swap(Clip.Left, Clip.Right);
    if (Clip.Top > Clip.Bottom)
        std::swap(Clip.Top, Clip.Bottom);
    const bool ClipEmpty = Clip.Left >= Clip.Right || Clip.Top >= Clip.Bottom;
    const bool Misses =
        Box.Right <= Clip.Left || Box.Left >= Clip.Right || Box.Bottom <= Clip.Top || Box.Top >= Clip.Bottom;
    // Edges that merely touch count as a miss: a box ending at 10 lies outside a clip starting at
    // 10. The miss test is left out when the clip box is empty or could not be read.
    if (Path.PointCount() < 3 || Box.Left >= Box.Right || Box.Top >= Box.Bottom || (HasClip && !ClipEmpty && Misses)) {
        Win32Check(IntersectClipRect(FCanvasHandle, 0, 0, 0, 0) != ERROR);
        return;
    }
    ClipToPath(Path);
}

void THtCanvasGDI::MatrixTransform(const THtMatrixData& M, bool Add)
{
    if (Add && M.Flags == mfIdentity)
        return;
    THtMatrixData Applied = M;
    // A matrix that squeezes everything into one point has no inverse; a tiny scale with the same
    // shift stands in for it.
    if (M.M11() == 0 && M.M12() == 0 && M.M21() == 0 && M.M22() == 0)
        Applied.Init(0.000001f, 0, 0, 0.000001f, M.Dx(), M.Dy());
    if (FCanvasHandle) {
        const XFORM X = ToXFORM(Applied);
        if (Add)
            Win32Check(ModifyWorldTransform(FCanvasHandle, &X, MWT_LEFTMULTIPLY));
        else
            SetWorldTransform(FCanvasHandle, X);
    }
    // The base class gets the adjusted matrix, not M, so that it agrees with the DC.
    THtCanvas::MatrixTransform(Applied, Add);
}

namespace {

// Under a plain positive scale, X moves to RoundHalfAway(eM11·(X − 0.5)) /
// eM11, plus EndShift device pixels; then X is rounded half away from zero.
qint32 SnapUnderScale(const THtMatrixData& M, float X, double EndShift)
{
    double V = X;
    // Rotated, sheared across M12, mirrored or zero scales skip the device step, and X is simply
    // rounded.
    if (M.M11() > 0 && M.M12() == 0)
        V = (RoundHalfAway(double(M.M11()) * (X - 0.5)) + EndShift) / double(M.M11());
    return RoundHalfAway(V);
}

}  // namespace

qint32 THtCanvasGDI::SnapToDevice(float X) const
{
    return SnapUnderScale(FCurrentMatrix, X, 0);
}

qint32 THtCanvasGDI::SnapToDeviceEnd(float X) const
{
    // The extra half pixel can push an end one unit further: at scale 1.5, 3.8 becomes device 5,
    // which gives 3 as a start, but 5.5 / 1.5 gives 4 as an end.
    return SnapUnderScale(FCurrentMatrix, X, 0.5);
}

void THtCanvasGDI::SelectBrushColor(quint32 Color)
{
    // With the null pen, filled shapes get no outline. Stock objects are not owned, so nothing has
    // to be deleted.
    SelectObject(FCanvasHandle, GetStockObject(NULL_PEN));
    SelectObject(FCanvasHandle, GetStockObject(DC_BRUSH));
    SetDCBrushColor(FCanvasHandle, SwapRedBlue(Color));
}

// The pen is returned, not selected, while the null brush is selected at once so that stroked
// shapes stay unfilled. The fallback pen takes its colour from the DC, so a later SetDCPenColor
// changes it too.
HGDIOBJ THtCanvasGDI::PenForStroke(THtPen& Pen)
{
    SelectObject(FCanvasHandle, GetStockObject(NULL_BRUSH));
    if (auto* GdiPen = dynamic_cast<THtPenGDI*>(&Pen))
        if (const HPEN Handle = GdiPen->Handle())
            return Handle;
    SetDCPenColor(FCanvasHandle, SwapRedBlue(Pen.Color()));
    return GetStockObject(DC_PEN);
}

void THtCanvasGDI::WithGdiPlus(const std::function<void(TGfxGraphics&)>& Draw)
{
    const TGdiPaintScope Scope(FCanvasHandle);
    // Without a painter Draw is not called at all, so callers must not rely on its side effects.
    if (!Scope.Painter())
        return;
    TGfxGraphics G(*Scope.Painter());
    G.SetSmoothing(FSmoothing ? TGfxSmoothing::AntiAlias : TGfxSmoothing::None);
    Draw(G);
}
