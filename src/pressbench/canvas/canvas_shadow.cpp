// THtCanvas::DrawShadow: box shadows, outer and inset, through a blurred
// bitmap of the canvas's own bitmap class, painted by an auxiliary canvas of
// its own class.

#include "pressbench/canvas/box_shadow.h"
#include "pressbench/canvas/canvas.h"
#include "pressbench/canvas/path.h"
#include "pressbench/dom/ht_geometry.h"

#include <algorithm>
#include <iterator>

namespace {

// The shadow shape: the path when given, else the (rounded) rectangle.
void FillShadowShape(THtCanvas& Canvas, THtBrush& Brush, THtPath* Path, const TRectF& R, float Radius)
{
    if (Path)
        Canvas.FillPath(Brush, *Path);
    else if (Radius > 0)
        Canvas.FillRoundRect(Brush, R, Radius, Radius);
    else
        Canvas.FillRectangle(Brush, R);
}

// A canvas of Class with a scene begun over the whole of Bitmap. The scene
// names the bitmap too, so that a back-end can blur its pixels in place.
std::unique_ptr<THtCanvas> BeginBitmapScene(THtCanvasClass Class, THtBitmap& Bitmap)
{
    std::unique_ptr<THtCanvas> Canvas = Class->Create();
    THtCanvasScene Scene;
    Scene.Init(TRect{0, 0, Bitmap.Width(), Bitmap.Height()}, Bitmap.Canvas());
    Scene.Bitmap = &Bitmap;
    Canvas->BeginScene(Scene);
    return Canvas;
}

TRectF WholeBitmap(const THtBitmap& Bitmap)
{
    return TRectF{0, 0, float(Bitmap.Width()), float(Bitmap.Height())};
}

void DrawSingleShadow(THtCanvas& Target, THtPath* Path, const THtShadowProps& P, const THtShadowLayout& L)
{
    const THtCanvasClass Class = Target.ClassType();
    std::unique_ptr<THtBitmap> Bitmap = Class->BitmapClass()->Create();
    Bitmap->Create(L.Width, L.Height, true);
    Bitmap->FillRect(TRect{0, 0, L.Width, L.Height}, 0);
    std::unique_ptr<THtCanvas> Aux = BeginBitmapScene(Class, *Bitmap);
    Aux->SaveState();
    Aux->TranslateTransform(P.HOffset - L.S.Left, P.VOffset - L.S.Top);
    Aux->SetSmoothingMode(false);
    FillShadowShape(*Aux, Aux->GetBrush(L.Color), Path, P.R, P.MaxBorderRadius);
    Aux->RestoreState();
    Aux->BlurRect(WholeBitmap(*Bitmap), nullptr, P.Blur / 2);
    if (!P.HasBackground || (P.BackgroundColor >> 24) != 0xFF) {
        // The box itself shows what lies behind it, not its own shadow.
        Aux->TranslateTransform(-L.S.Left, P.VOffset - L.S.Top - float(Bitmap->VerticalInverted) * P.VOffset);
        Aux->SetCompositingMode(false);
        if (P.MaxBorderRadius > 0)
            Aux->SetSmoothingMode(true);
        FillShadowShape(*Aux, Aux->GetBrush(0x00FFFFFF), Path, P.R, P.MaxBorderRadius);
    }
    Aux->EndScene();
    Aux.reset();
    Target.DrawBitmap(*Bitmap, L.S, TRect{0, 0, L.Width, L.Height}, float(P.Opacity) / 255.0f);
}

void RenderShadowTile(THtCanvasClass Class, THtShadowCache& Cache, const THtShadowProps& P, const THtShadowLayout& L)
{
    const qint32 s = L.TileSide;
    const float e = float(L.Extent);
    const float Side = float(s);
    if (!Cache.B) {
        Cache.B = Class->BitmapClass()->Create();
        Cache.B->Create(s, s, true);
    } else if (Cache.B->Width() != s) {
        Cache.B->SetSize(s, s);
    }
    Cache.B->FillRect(TRect{0, 0, s, s}, 0);
    std::unique_ptr<THtCanvas> Aux = BeginBitmapScene(Class, *Cache.B);
    Aux->SetSmoothingMode(false);
    FillShadowShape(*Aux, Aux->GetBrush(L.Color), nullptr, TRectF{e, e, Side - e, Side - e}, P.MaxBorderRadius);
    Aux->BlurRect(WholeBitmap(*Cache.B), nullptr, P.Blur / 2);
    if (!P.HasBackground) {
        const float dy = float(Cache.B->VerticalInverted) * P.VOffset;
        Aux->SetCompositingMode(false);
        FillShadowShape(*Aux, Aux->GetBrush(0x00FFFFFF), nullptr,
                        TRectF{e - P.HOffset, e - dy, Side - e - P.HOffset, Side - e - dy}, P.MaxBorderRadius);
    }
    Aux->EndScene();
}

bool SliceIsEmpty(const THtShadowSlice& Slice)
{
    return Slice.Dest.Right <= Slice.Dest.Left || Slice.Dest.Bottom <= Slice.Dest.Top
           || Slice.Src.Right <= Slice.Src.Left || Slice.Src.Bottom <= Slice.Src.Top;
}

void DrawSlicedShadow(THtCanvas& Target, std::unique_ptr<THtShadowCache>& Cache, const THtShadowProps& P,
                      const THtShadowLayout& L)
{
    if (!Cache)
        Cache = std::make_unique<THtShadowCache>();
    if (!Cache->B || !ShadowTileFits(Cache->Props, P)) {
        try {
            RenderShadowTile(Target.ClassType(), *Cache, P, L);
        } catch (...) {
            // A half-rendered tile must not be reused by the next shadow.
            Cache.reset();
            throw;
        }
        Cache->Props = P;
    }
    const qint32 s = L.TileSide;
    const qint32 k = L.Corner;
    const qint32 ox = RoundShadowValue(P.HOffset);
    const qint32 oy = RoundShadowValue(P.VOffset);
    const THtMatrixData M = *Target.CurrentMatrix();
    // Without rotation or mirroring the slices are placed in device pixels,
    // so that the seams between them fall on whole pixels.
    const bool DevicePixels = M.Flags == mfIdentity || M.Flags == mfTranslation || M.Flags == mfScale;
    qint32 a = k;
    qint32 dx = ox;
    qint32 dy = oy;
    TRect D = RectFToRect(L.S);
    if (DevicePixels) {
        const TRectF DeviceS = M.TransformRect(L.S);
        const double Scaled[] = {double(M.XScale()) * k,
                                 double(M.XScale()) * P.HOffset,
                                 double(M.YScale()) * P.VOffset,
                                 DeviceS.Left,
                                 DeviceS.Top,
                                 DeviceS.Right,
                                 DeviceS.Bottom};
        if (!std::all_of(std::begin(Scaled), std::end(Scaled), ShadowCoordinateInRange))
            return;
        a = RoundShadowValue(Scaled[0]);
        dx = RoundShadowValue(Scaled[1]);
        dy = RoundShadowValue(Scaled[2]);
        D = RectFToRect(DeviceS);
        Target.SaveState();
        Target.MatrixTransform(THtMatrixData(), false);
    }
    const float Opacity = float(P.Opacity) / 255.0f;
    for (const THtShadowSlice& Slice : ShadowSlices(D, a, dx, dy, s, k, ox, oy))
        if (!SliceIsEmpty(Slice) && Target.DocumentRectInView(Slice.Dest))
            Target.DrawBitmap(*Cache->B, Slice.Dest, Slice.Src, Opacity);
    if (DevicePixels)
        Target.RestoreState();
}

TRectF Grown(const TRectF& R, float By)
{
    return TRectF{R.Left - By, R.Top - By, R.Right + By, R.Bottom + By};
}

// The box's own shape as a path: Path itself, else the (rounded) rectangle.
std::unique_ptr<THtPath> BoxShapePath(THtCanvasClass Class, THtPath* Path, const TRectF& R, float Radius)
{
    if (Path)
        return Path->Clone();
    std::unique_ptr<THtPath> Shape = Class->PathClass()->Create();
    if (Radius > 0)
        Shape->AddRoundRect(R, Radius, Radius);
    else
        Shape->AddRectangle(R);
    return Shape;
}

// The area an inset shadow covers before it is blurred and cut to the box:
// Frame minus the hole, the box shrunk by the spread and moved by the
// offsets. A shaped box's hole is its path scaled onto the shrunk rectangle.
std::unique_ptr<THtPath> InsetShadowArea(THtCanvasClass Class, THtPath* Path, const THtShadowProps& P,
                                         const TRectF& Frame)
{
    std::unique_ptr<THtPath> Area = Class->PathClass()->Create();
    Area->SetFillModeWinding(false);
    Area->AddRectangle(Frame);
    const TRectF& R = P.R;
    const TRectF Hole{R.Left + P.Spread + P.HOffset, R.Top + P.Spread + P.VOffset, R.Right - P.Spread + P.HOffset,
                      R.Bottom - P.Spread + P.VOffset};
    if (Hole.Right <= Hole.Left || Hole.Bottom <= Hole.Top)
        return Area;  // spread past the middle: the whole box is in shadow
    std::unique_ptr<THtPath> Shape = BoxShapePath(Class, Path, Hole, std::max(0.0f, P.MaxBorderRadius - P.Spread));
    if (Path) {
        const float SX = (Hole.Right - Hole.Left) / (R.Right - R.Left);
        const float SY = (Hole.Bottom - Hole.Top) / (R.Bottom - R.Top);
        THtMatrixData M;
        M.Init(SX, 0, 0, SY, Hole.Left - R.Left * SX, Hole.Top - R.Top * SY);
        Shape->Transform(M);
    }
    Area->AddPath(*Shape);
    return Area;
}

// Inside the box, around a hole: the box is the clip, so the shadow is
// drawn from a bitmap of the box grown by the blur extent (the blur then
// sees shadow, not emptiness, beyond the box's edges) and cut to the box.
void DrawInsetShadow(THtCanvas& Target, THtPath* Path, THtShadowProps P)
{
    const TRectF& R = P.R;
    if (!std::isfinite(P.Spread) || !ShadowCoordinateInRange(R.Left) || !ShadowCoordinateInRange(R.Top)
        || !ShadowCoordinateInRange(R.Right) || !ShadowCoordinateInRange(R.Bottom) || R.Right <= R.Left
        || R.Bottom <= R.Top)
        return;
    P.Spread = std::clamp(P.Spread, -MaxShadowOffset, MaxShadowOffset);
    const THtCanvasClass Class = Target.ClassType();
    const quint32 Color = P.Color & ~0x01000000u;
    const float Opacity = float(P.Opacity) / 255.0f;
    const float e = float(RoundShadowValue(3.0 * P.Blur));
    const TRectF F = Grown(R, e);
    const qint32 Width = RoundShadowValue(double(F.Right) - F.Left);
    const qint32 Height = RoundShadowValue(double(F.Bottom) - F.Top);
    if (Width <= 0 || Height <= 0)
        return;
    const TRectF Frame = Grown(F, 1);
    if (double(Width) * Height > MaxShadowBitmapArea) {
        // Too large for one bitmap: the unblurred shadow, clipped to the box.
        const std::unique_ptr<THtPath> Box = BoxShapePath(Class, Path, R, P.MaxBorderRadius);
        const std::unique_ptr<THtPath> Area = InsetShadowArea(Class, Path, P, Frame);
        Target.SaveState();
        Target.IntersectClip(*Box);
        Target.FillPath(Target.GetBrush(ScaleColorAlpha(Color, Opacity)), *Area);
        Target.RestoreState();
        return;
    }
    std::unique_ptr<THtBitmap> Bitmap = Class->BitmapClass()->Create();
    Bitmap->Create(Width, Height, true);
    Bitmap->FillRect(TRect{0, 0, Width, Height}, 0);
    std::unique_ptr<THtCanvas> Aux = BeginBitmapScene(Class, *Bitmap);
    Aux->TranslateTransform(-F.Left, -F.Top);
    const std::unique_ptr<THtPath> Area = InsetShadowArea(Class, Path, P, Frame);
    Aux->FillPath(Aux->GetBrush(Color), *Area);
    if (P.Blur > 0)
        Aux->BlurRect(F, nullptr, P.Blur / 2);
    // Everything outside the box goes.
    std::unique_ptr<THtPath> Outside = Class->PathClass()->Create();
    Outside->SetFillModeWinding(false);
    Outside->AddRectangle(Frame);
    Outside->AddPath(*BoxShapePath(Class, Path, R, P.MaxBorderRadius));
    Aux->SetCompositingMode(false);
    Aux->FillPath(Aux->GetBrush(0x00FFFFFF), *Outside);
    Aux->EndScene();
    Aux.reset();
    Target.DrawBitmap(*Bitmap, F, TRect{0, 0, Width, Height}, Opacity);
}

}  // namespace

void THtCanvas::DrawShadow(THtPath* Path, const THtShadowProps& Props)
{
    const THtShadowProps P = LimitShadowProps(Props);
    if (P.Inset) {
        DrawInsetShadow(*this, Path, P);
        return;
    }
    const THtShadowLayout L = ShadowLayout(P);
    if (L.Empty)
        return;
    if (L.Sliced)
        DrawSlicedShadow(*this, FShadowCache, P, L);
    else
        DrawSingleShadow(*this, Path, P, L);
}
