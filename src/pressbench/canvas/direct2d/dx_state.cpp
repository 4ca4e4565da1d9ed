// State, clips, transforms and pixel snapping of THtCanvasDX: every clip,
// layer and transform change is counted in the state entry open when it
// happened, so RestoreState undoes exactly what was done since SaveState.

#include "pressbench/canvas/custom_path.h"
#include "pressbench/canvas/direct2d/canvas_dx.h"
#include "pressbench/canvas/direct2d/path_dx.h"
#include "pressbench/canvas/gdiplus/gp_convert.h"

#include <cmath>

namespace {

bool NearZero(float s)
{
    return HtSameSingle(s, 0.0f);
}

float RoundHalfAway(float x)
{
    return std::round(x);
}

// M11 must not be near zero because the snapping methods divide by it.
bool PlainScale(const THtMatrixData& M)
{
    return (M.Flags == mfScale || M.Flags == mfNegativeScale) && !NearZero(M.M11());
}

// Strict overlap of two rectangles.
bool Overlaps(const TRectF& A, const TRect& B)
{
    // Rectangles that only touch do not overlap.
    return A.Left < float(B.Right) && float(B.Left) < A.Right && A.Top < float(B.Bottom) && float(B.Top) < A.Bottom;
}

}  // namespace

// With no saved state open nothing is recorded, so RestoreState will not undo that change.
void THtCanvasDX::CountIn(qint32 THtDXState::*Counter)
{
    if (!StateStack.empty())
        ++(StateStack.back().*Counter);
}

// Call it after each push that should last until RestoreState. Code that pops its own layer, as
// DrawSlicedBoxShadow does, must not, or the layer would be popped twice.
void THtCanvasDX::CountPush(bool Layer)
{
    CountIn(Layer ? &THtDXState::Layers : &THtDXState::Clips);
    if (!StateStack.empty())
        StateStack.back().Pushes.push_back(Layer);
}

// The bind matrix is combined only into the transform sent to the context. FCurrentMatrix stays as
// it was, so the snapping methods do not take the bind matrix into account.
void THtCanvasDX::ApplyDeviceTransform()
{
    if (!FContext || !FContext->Drawing())
        return;
    THtMatrixData M = FCurrentMatrix;
    if (FHasBindMatrix) {
        M = FBindMatrix;
        M.Multiply(FCurrentMatrix);
    }
    FContext->SetTransform(ToQTransform(M));
}

void THtCanvasDX::SaveState()
{
    THtCanvas::SaveState();
    StateStack.push_back({});
}

void THtCanvasDX::RestoreState()
{
    // Runs first because ApplyDeviceTransform below reads FCurrentMatrix.
    THtCanvas::RestoreState();
    if (StateStack.empty())
        return;
    const THtDXState S = StateStack.back();
    // The entry is removed even when nothing is being drawn, which keeps saves and restores
    // paired.
    StateStack.pop_back();
    if (!FContext || !FContext->Drawing())
        return;
    // Reverse push order: a clip pushed before a layer is popped after it.
    for (auto Layer = S.Pushes.rbegin(); Layer != S.Pushes.rend(); ++Layer)
        if (*Layer)
            FContext->PopLayer();
        else
            FContext->PopAxisAlignedClip();
    if (S.Transforms > 0)
        ApplyDeviceTransform();
}

void THtCanvasDX::IntersectClip(const TRectF& R)
{
    if (!FContext)
        return;
    const bool Empty = !(R.Right - R.Left > 0) || !(R.Bottom - R.Top > 0);
    // An empty rectangle is still pushed, as a zero-size clip, so that nothing shows and the
    // recorded pushes stay balanced.
    FContext->PushAxisAlignedClip(Empty ? QRectF(0, 0, 0, 0) : ToQRectF(R), TD2DAntialias::Aliased);
    CountPush(false);
}

// Uses a cheap rectangular clip where it is enough and a masked layer only for a visible,
// non-rectangular path.
void THtCanvasDX::IntersectClip(THtPath& ClipPath)
{
    if (!FContext)
        return;
    THtPathDX& Path = ReadyPath(ClipPath);
    TRectF Bounds;
    Path.GetBounds(Bounds, nullptr);
    const THtCustomPath* Recorded = Path.CustomPath();
    if (Recorded && Recorded->IsRect() && !Recorded->HasCurves()) {
        IntersectClip(Bounds);
        return;
    }
    const TRectF D = FCurrentMatrix.TransformRect(Bounds);
    const TRectF Device{std::round(D.Left), std::round(D.Top), std::round(D.Right), std::round(D.Bottom)};
    // Outside the scene clip the exact shape cannot matter, so the bounds are enough.
    if (!Overlaps(Device, Scene.ClipRect)) {
        IntersectClip(Bounds);
        return;
    }
    TD2DLayerParameters Params;
    Params.ContentBounds = ToQRectF(Bounds);
    Params.GeometricMask = Path.Geometry().Path();
    Params.MaskAntialias = TD2DAntialias::PerPrimitive;
    FContext->PushLayer(Params);
    CountPush(true);
}

void THtCanvasDX::SetClip(const TRectF& R)
{
    if (!FContext)
        return;
    // Unlike IntersectClip, this smooths the clip's edges.
    FContext->PushAxisAlignedClip(ToQRectF(R), TD2DAntialias::PerPrimitive);
    CountPush(false);
}

void THtCanvasDX::MatrixTransform(const THtMatrixData& M, bool Add)
{
    THtCanvas::MatrixTransform(M, Add);
    CountIn(&THtDXState::Transforms);
    ApplyDeviceTransform();
}

void THtCanvasDX::SetSmoothingMode(bool Smooth)
{
    // FSmoothing mirrors the mode last set here; code that sets the mode directly on the context
    // does not update it.
    if (Smooth == FSmoothing)
        return;
    if (FContext)
        FContext->SetAntialiasMode(Smooth ? TD2DAntialias::PerPrimitive : TD2DAntialias::Aliased);
    FSmoothing = Smooth;
}

float THtCanvasDX::SnapToPixel(float X) const
{
    const THtMatrixData& M = FCurrentMatrix;
    if (M.Flags == mfIdentity || M.Flags == mfTranslation)
        return RoundHalfAway(X);
    // Rounds in device pixels and converts back: X 3 at scale 1.5 is 4.5, rounds to 5 and returns
    // 3.33. Rotated or skewed matrices leave X alone.
    if (PlainScale(M))
        return RoundHalfAway(X * M.M11()) / M.M11();
    return X;
}

float THtCanvasDX::SnapToPixelCenter(float X) const
{
    const THtMatrixData& M = FCurrentMatrix;
    if (!PlainScale(M) || !(M.M11() < 9))
        return X;
    const float s = M.M11();
    // At scale 2, X 3.3 becomes 3 plus 0.25, which is device position 6.5, the middle of a pixel.
    return RoundHalfAway((X - 0.5f) * s) / s + 0.5f / s;
}

float THtCanvasDX::SnapLineWidth(float W) const
{
    if (NearZero(W))
        return 0;
    const float s = FCurrentMatrix.M11();
    // Keeps lines at least one device pixel wide: at scale 1.5 a width of 1 becomes 2 pixels, and
    // 0.2 becomes 1 pixel instead of vanishing. Zero stays zero.
    if (s > 0 && !NearZero(s) && FCurrentMatrix.M12() == 0)
        return std::max(RoundHalfAway(W * s), 1.0f) / s;
    return W;
}
