/*
 * Opens and closes a scene on a target and keeps the state that drawing depends on: graphics
 * object, matrix, clip and saved states. BeginScene picks a painter or a device, builds the
 * graphics object on it, then applies the update clip and the scene's transforms; EndScene drops
 * it. Between the two, matrix changes go through the base class and are copied to the graphics
 * object, while clip and smoothing calls go straight to it and do nothing without one. The pixel
 * alignment helpers read only the current matrix.
 */
#include "pressbench/canvas/gdiplus/canvas_gp.h"

#include "platform/direct2d/d2d_loader.h"
#include "pressbench/canvas/canvas_errors.h"
#include "pressbench/canvas/canvas_registry.h"
#include "pressbench/canvas/custom_path.h"
#include "pressbench/canvas/gdiplus/bitmap_gp.h"
#include "pressbench/canvas/gdiplus/gp_convert.h"
#include "pressbench/canvas/gdiplus/path_gp.h"
#include "pressbench/dom/ht_text.h"

#include <cmath>

THtCanvasGP::THtCanvasGP() : THtCanvasGP(StaticClass())
{}

THtCanvasGP::THtCanvasGP(THtCanvasClass AClass) : THtCanvas(AClass)
{}

THtCanvasGP::~THtCanvasGP() = default;

THtCanvasClass THtCanvasGP::StaticClass()
{
    static const THtCanvasGPClassInfo Info;
    return &Info;
}

THtBitmapGP* THtCanvasGP::SceneBitmap() const
{
    return dynamic_cast<THtBitmapGP*>(static_cast<THtBitmap*>(Scene.Bitmap));
}

void THtCanvasGP::BeginScene(const THtCanvasScene& AScene)
{
    THtCanvas::BeginScene(AScene);
    // Scrolling reuses the pixels of the previous scene: ScrollY 10 gives dy -10, so they move up
    // by ten rows. This has to come before the update clip is built below, because
    // AddScrollUpdateRects extends the scene's update areas.
    const int dx = -int(std::nearbyint(Scene.ScrollX));
    const int dy = -int(std::nearbyint(Scene.ScrollY));
    THtBitmapGP* Bitmap = SceneBitmap();
    if ((dx != 0 || dy != 0) && Bitmap && Bitmap->Valid) {
        Bitmap->Surface().CopyFrom(Bitmap->Image(), Bitmap->Image().rect(), QPoint(dx, dy));
        Scene.AddScrollUpdateRects(dx, dy, Bitmap->Width(), Bitmap->Height(), 0, nullptr, nullptr);
    }

    if (AScene.Canvas)
        Canvas = static_cast<TGfxTarget*>(AScene.Canvas);
    QPainter* Host = Canvas ? Canvas->Painter() : nullptr;
    QPaintDevice* Device = Canvas ? Canvas->Device() : nullptr;
    if (!Host && !Device)
        throw EHtCanvasError(QStringLiteral("No canvas handle provided"));
    FExternalG = Host != nullptr;
    // The old graphics object goes before the new one is made, since Qt allows only one active
    // painter on a paint device at a time.
    G.reset();
    G = Host ? std::make_unique<TGfxGraphics>(*Host) : std::make_unique<TGfxGraphics>(*Device);
    FCanvasPixels = Canvas->Pixels();
    if (!FCanvasPixels && Host && Host->device()->devType() == QInternal::Image)
        FCanvasPixels = static_cast<QImage*>(Host->device());

    G->SetSmoothing(TGfxSmoothing::AntiAlias);
    if (!FGPMatrix)
        FGPMatrix.emplace();
    // The update areas are device pixels, so they are clipped before any transform is set. With no
    // update areas the scene starts without this clip.
    if (!Scene.UpdateRects.empty()) {
        QRegion Union;
        for (const TRect& R : Scene.UpdateRects)
            Union += ToQRect(R);
        G->IntersectDeviceClip(Union);
    }
    if (Scene.Transform.Flags != mfIdentity)
        MatrixTransform(Scene.Transform, false);
    // The offset is multiplied by the scale because the translation is applied ahead of the
    // scaling: with Left 100, OffsetX 10 and Scale 2 the translation is 120.
    TranslateTransform(float(Scene.ViewPort.Left) + Scene.OffsetX * Scene.Scale,
                       float(Scene.ViewPort.Top) + Scene.OffsetY * Scene.Scale);
    if (!HtSameSingle(Scene.Scale, 1.0f))
        ScaleTransform(Scene.Scale, Scene.Scale);
    // A transform left at the identity still sets the painter's.
    G->SetWorldTransform(ToQTransform(FCurrentMatrix));
    // Marks the pixels as reusable, so that the next scene with a scroll distance may shift them.
    if (Bitmap)
        Bitmap->Valid = true;
}

void THtCanvasGP::EndScene()
{
    G.reset();
    // The saved numbers belong to the graphics object just destroyed and must not reach the one of
    // the next scene.
    StateStack.clear();
    FCanvasPixels = nullptr;
    THtCanvas::EndScene();
}

void THtCanvasGP::SaveState()
{
    THtCanvas::SaveState();
    // Without a graphics object a 0 is pushed all the same, which keeps this stack as deep as the
    // base class's matrix stack.
    StateStack.push_back(G ? G->Save() : 0);
}

void THtCanvasGP::RestoreState()
{
    if (StateStack.empty())
        throw EHtCanvasError(QStringLiteral("Restore from empty GDI+ state stack"));
    if (G)
        G->Restore(StateStack.back());
    StateStack.pop_back();
    THtCanvas::RestoreState();
}

void THtCanvasGP::MatrixTransform(const THtMatrixData& M, bool Add)
{
    THtCanvas::MatrixTransform(M, Add);
    // Read after the base call, which has by then replaced or combined FCurrentMatrix according to
    // Add.
    FGPMatrix = ToQTransform(FCurrentMatrix);
    if (G)
        G->SetWorldTransform(*FGPMatrix);
}

void THtCanvasGP::SetClip(const TRectF& R)
{
    if (G)
        G->SetClipRect(ToQRectF(R), false);
}

void THtCanvasGP::IntersectClip(const TRectF& R)
{
    if (G)
        G->SetClipRect(ToQRectF(R), true);
}

void THtCanvasGP::IntersectClip(THtPath& ClipPath)
{
    TRectF Bounds;
    ClipPath.GetBounds(Bounds, nullptr);
    const THtCustomPath* Custom = ClipPath.CustomPath();
    // A rectangle without curves is its own bounds, and a path out of view needs no exact outline,
    // so both take the rectangle clip.
    if ((Custom && Custom->IsRect() && !Custom->HasCurves()) || !DocumentRectInView(Bounds))
        IntersectClip(Bounds);
    else if (G)
        G->IntersectClip(GPCast<THtPathGP>(ClipPath).Path.Path());
}

void THtCanvasGP::SetSmoothingMode(bool Smooth)
{
    if (G)
        G->SetSmoothing(Smooth ? TGfxSmoothing::AntiAlias : TGfxSmoothing::None);
}

void THtCanvasGP::SetSmoothingLevel(qint32 ALevel)
{
    // The range check also guards the index into the four modes below.
    if (!G || ALevel < 0 || ALevel > 3)
        return;
    static constexpr TGfxSmoothing Modes[] = {TGfxSmoothing::None, TGfxSmoothing::AntiAlias, TGfxSmoothing::AntiAlias,
                                              TGfxSmoothing::AntiAlias8x8};
    G->SetSmoothing(Modes[ALevel]);
}

void THtCanvasGP::SetCompositingMode(bool ModeOver)
{
    if (G)
        G->SetCompositingOver(ModeOver);
}

void THtCanvasGP::SetImageColorMatrix(const THtColorMatrix& CM)
{
    THtCanvas::SetImageColorMatrix(CM);
    FImageMatrix = CM;
}

void THtCanvasGP::Clear(quint32 AColor)
{
    // With a scene bitmap the colour is written straight into its pixels, past the clip and matrix
    // of the graphics object, so the update areas are walked by hand; the scene's clip rectangle
    // stands in when there are none.
    if (THtBitmapGP* Bitmap = SceneBitmap()) {
        if (Scene.UpdateRects.empty())
            Bitmap->FillRect(Scene.ClipRect, AColor);
        for (const TRect& R : Scene.UpdateRects)
            Bitmap->FillRect(R, AColor);
    } else if (G)
        G->Clear(AColor);
}

float THtCanvasGP::PixelAlign(float X) const
{
    const THtMatrixData& M = FCurrentMatrix;
    // Rounds in device pixels and converts back: at M11 1.5, X 3 becomes 4.5, rounds to 5 and
    // returns 3.33. The translation is not considered, and vertical positions use M11 as well.
    if (M.M11() > 0 && M.M12() == 0)
        return float(RoundHalfAway(double(M.M11()) * X)) / M.M11();
    return X;
}

float THtCanvasGP::PixelAlignWidth(float W) const
{
    const THtMatrixData& M = FCurrentMatrix;
    if (W == 0 || !(M.M11() > 0 && M.M12() == 0))
        return W;
    // Taking off 0.25 makes a width round up only from a fraction of 0.75: at M11 1.5 a width of 1
    // gives 1.25 and so one pixel, at 1.75 it gives 1.5 and so two.
    return float(std::max(RoundHalfAway(double(W) * M.M11() - 0.25), 1)) / M.M11();
}

QRectF THtCanvasGP::PixelAlignBox(float X, float Y, float w, float h) const
{
    const float Left = PixelAlign(X);
    const float Top = PixelAlign(Y);
    const float Pixel = PixelAlignWidth(1);
    // At scale 1, X 2.1 and w 0.2 snap both edges to 2, and the minimum moves the right one to 3.
    // Under a matrix that is not snapped the minimum is one unit. A size of zero or less gives an
    // empty side.
    const float Right = w > 0 ? std::max(PixelAlign(X + w), Left + Pixel) : Left;
    const float Bottom = h > 0 ? std::max(PixelAlign(Y + h), Top + Pixel) : Top;
    return QRectF(Left, Top, Right - Left, Bottom - Top);
}

float THtCanvasGP::PixelAlignText(bool Half, float X) const
{
    const THtMatrixData& M = FCurrentMatrix;
    const float c = M.M11();
    if ((M.Flags != mfScale && M.Flags != mfNegativeScale) || HtSameSingle(c, 0) || c >= 9)
        return X;
    // At scale 2, X 10.3 gives 19.6, rounded to 20, and returns 10.25, which is device position
    // 20.5, the middle of a pixel.
    if (Half)
        return float(RoundHalfAway(double(c) * (X - 0.5))) / c + 0.5f / c;
    return float(RoundHalfAway(double(X) * c)) / c;
}

void InitCanvasGP()
{
    if (!DefaultCanvasClass)
        DefaultCanvasClass = THtCanvasGP::StaticClass();
    // The Direct2D back-end replaces the default from its own start-up once
    // its layer answers; the loader looks the layer up here.
    LoadDirect2DLibraries();
}
