/*
 * Paints a laid-out document to a canvas, a bitmap or a recorded picture, and finds text in
 * recorded pages. The long Draw stores the target, clip and offsets in Scene, brings styles and
 * layout up to date and calls PaintScene, which replays the surface's cache or draws the flow,
 * directly or through the back buffer B. Scene keeps the caller's target while PaintScene works on
 * a copy it can redirect. RawPaint draws the same flow on a borrowed surface without that
 * preparation, and AsBitmap and RenderHtmlPicture go through Draw.
 */
#include "pressbench/layout/paint/document_paint.h"

#include "pressbench/canvas/canvas_image.h"
#include "pressbench/canvas/canvas_page.h"
#include "pressbench/canvas/image_placement.h"
#include "pressbench/canvas/meta_canvas.h"
#include "pressbench/canvas/meta_list.h"
#include "pressbench/canvas/meta_records.h"
#include "pressbench/canvas/meta_text_records.h"
#include "pressbench/layout/document.h"
#include "pressbench/layout/draw_info.h"
#include "pressbench/layout/flow.h"
#include "pressbench/layout/host_control.h"
#include "pressbench/layout/layout_round.h"
#include "pressbench/layout/paint/canvas_state_guard.h"

#include <QScopeGuard>

#include <cmath>
#include <vector>

namespace {

TRectF ToRectF(const TRect& R)
{
    return TRectF{float(R.Left), float(R.Top), float(R.Right), float(R.Bottom)};
}

// The smallest whole-pixel rectangle holding R.
TRect OuterPixels(const TRectF& R)
{
    // Edges round outwards: a span from 10.2 to 20.1 becomes 10 to 21, so partly covered pixels
    // are included.
    return TRect{LayoutSaturate(std::floor(R.Left)), LayoutSaturate(std::floor(R.Top)),
                 LayoutSaturate(std::ceil(R.Right)), LayoutSaturate(std::ceil(R.Bottom))};
}

TRect Moved(const TRect& R, int DX, int DY)
{
    return TRect{R.Left + DX, R.Top + DY, R.Right + DX, R.Bottom + DY};
}

bool Intersects(const TRect& A, const TRect& B)
{
    // Strict comparisons: spans 0 to 10 and 10 to 20 share an edge but do not intersect.
    return A.Left < B.Right && B.Left < A.Right && A.Top < B.Bottom && B.Top < A.Bottom;
}

TRectF ScaledBy(const TRectF& R, float Scale, float DX, float DY)
{
    // The shift is added after scaling, so DX and DY must already be in target units.
    return TRectF{R.Left * Scale + DX, R.Top * Scale + DY, R.Right * Scale + DX, R.Bottom * Scale + DY};
}

}  // namespace

void THtDocument::Draw(void* Canvas, const TRect& DrawRect)
{
    // Only the clip is held at 0; a viewport starting at -20 keeps that position, so the content
    // stays shifted.
    const TRect Clip{std::max(DrawRect.Left, 0), std::max(DrawRect.Top, 0), DrawRect.Right, DrawRect.Bottom};
    Draw(Canvas, DrawRect, Clip, 0, 0, 0);
}

void THtDocument::Draw(void* Canvas, const TRect& AViewPort, const TRect& AClipRect, float ADocOffsetX,
                       float ADocOffsetY, quint32 AWindowHandle)
{
    // A nested call, such as one from a BeforeEndScene handler, is not painted; it only leaves a
    // request in NeedRepaint.
    if (Painting) {
        NeedRepaint = true;
        return;
    }
    if (Changed)
        CalcStyle(Styles.get());
    Painting = true;
    // Clears the flag on every way out, exceptions included; if it stayed set, all later calls
    // would be turned away above.
    const auto Done = qScopeGuard([this] { Painting = false; });
    if (Surface && Surface->Paged())
        DoubleBuffered = false;
    Scene.Canvas = Canvas;
    Scene.ViewPort = AViewPort;
    Scene.ClipRect = AClipRect;
    Scene.Window = AWindowHandle;
    Scene.OffsetX = ADocOffsetX;
    Scene.OffsetY = ADocOffsetY;
    // The offsets are held twice because PaintScene zeroes these members while filling the cache;
    // Scene keeps the caller's values.
    FDocOffsetX = ADocOffsetX;
    FDocOffsetY = ADocOffsetY;
    Scene.Scale = Surface ? Surface->Scene.Scale : 1.0f;
    // Such a canvas class gets the whole viewport as its clip, even when the caller asked for a
    // smaller part.
    if (FCanvasClass && FCanvasClass->GetFlags().Has(hcfFullRepaint) && !Paged)
        Scene.ClipRect = AViewPort;
    ViewportRect = CssViewport(AViewPort);
    ClientWidth = LayoutRoundEven(ViewportRect.Right - ViewportRect.Left);
    if (NeedRecalc)
        Recalc();
    try {
        PaintScene();
    } catch (...) {
        // A form being designed keeps working with a document that fails.
        if (Control && Control->Designing())
            return;
        throw;
    }
}

void THtDocument::PaintScene()
{
    ++PaintCount;
    // Pass may be pointed at the back buffer or the cache; the final copy still needs the caller's
    // canvas and rectangles from Scene.
    THtCanvasScene Pass = Scene;
    // Cleared before drawing and tested after it, so animation is subscribed to only if the flag
    // is set again during this pass.
    Flags.Exclude(efHasAnimatedImages);
    if (BeforePaint)
        BeforePaint(this);
    // A null canvas is accepted only for a paged document. BeforePaint has already run by this
    // point.
    if (!Surface || (!Pass.Canvas && !Paged))
        return;
    const bool Caching = Surface->Cached() && !Paged;
    // The cache can be replayed if it holds the whole document or was filled at this vertical
    // offset. Offsets are compared rounded, so -120.3 still matches -120; a horizontal change
    // alone does not force a redraw.
    if (Caching && fCacheReady && (CacheHoldsDocument || LayoutRoundEven(FDocOffsetY) == CacheOffsetY)) {
        CacheOffsetX = LayoutRoundEven(FDocOffsetX);
        CacheOffsetY = LayoutRoundEven(FDocOffsetY);
        // Takes the DPI share out of the scale: a scale of 2 at 192 DPI gives 1. A DPI of 0 or
        // less counts as 96.
        const float PixelScale = Surface->Scene.Scale * 96.0f / float(DPI > 0 ? DPI : 96);
        Surface->CachedDraw(Pass.Canvas, ToRectF(Pass.ViewPort), FDocOffsetX, FDocOffsetY, DefaultBackgroundColor,
                            PixelScale);
        NeedRepaint = false;
        return;
    }
    if (!FLayoutFlow)
        FLayoutFlow = std::make_unique<TFlow>(this);
    const float ScreenScale = Surface->ScreenScale();
    const int Width = LayoutRoundEven(float(Pass.ClipRect.Right - Pass.ClipRect.Left) * ScreenScale);
    const int Height = LayoutRoundEven(float(Pass.ClipRect.Bottom - Pass.ClipRect.Top) * ScreenScale);
    // An empty clip leaves before NeedRepaint is cleared, so a pending request survives.
    if (Width <= 0 || Height <= 0)
        return;
    NeedRepaint = false;
    SelectionRects.clear();

    const bool Buffered = DoubleBuffered && !Paged;
    if (Buffered) {
        if (!B) {
            B = FCanvasClass->BitmapClass()->Create();
            B->Create(Width, Height, true);
        } else if (B->Width() != Width || B->Height() != Height)
            B->SetSize(Width, Height);
        // B is kept between paints and may still hold the last picture. A transparent document
        // skips the Clear below, so it is wiped here.
        if (Transparent)
            B->FillRect(TRect{0, 0, Width, Height}, 0);
        Pass.Canvas = B->Canvas();
        Pass.Bitmap = B.get();
    }
    if (!Paged)
        UpdateOverflowPositions();

    // Filling the cache runs at scale 1 with zero offsets; these values are put back before
    // CachedDraw places the result.
    const float SavedScale = Surface->Scene.Scale;
    const float SavedOffsetX = FDocOffsetX;
    const float SavedOffsetY = FDocOffsetY;
    if (Caching) {
        const int OffX = LayoutTrunc(FDocOffsetX);
        const int OffY = LayoutTrunc(FDocOffsetY);
        Pass.ViewPort = TRect{OffX, OffY, DocumentWidth - OffX, DocumentHeight};
        // An unchanged offset gets here only when the cache was not ready. The clip then starts at
        // the scroll position, at scale 1 an offset of -200 giving a top of 200, and the cache is
        // marked as partial, so scrolling later forces a redraw. A new offset draws from the
        // document's top and marks the cache as whole.
        if (LayoutRoundEven(FDocOffsetY) == CacheOffsetY) {
            CacheHoldsDocument = false;
            Pass.ClipRect = TRect{0, LayoutRoundEven(-FDocOffsetY * SavedScale), DocumentWidth,
                                  LayoutRoundEven(float(DocumentHeight) - FDocOffsetY * SavedScale)};
        } else {
            CacheOffsetX = LayoutRoundEven(FDocOffsetX);
            CacheOffsetY = LayoutRoundEven(FDocOffsetY);
            Pass.ClipRect = TRect{0, 0, LayoutRoundEven(float(DocumentWidth) * SavedScale),
                                  LayoutRoundEven(float(DocumentHeight) * SavedScale)};
            CacheHoldsDocument = true;
        }
        FDocOffsetX = 0;
        FDocOffsetY = 0;
        Pass.Scale = 1;
    } else if (Buffered) {
        // The bitmap's origin is the clip corner.
        Pass.ViewPort = Moved(Pass.ViewPort, -Scene.ClipRect.Left, -Scene.ClipRect.Top);
        // Both moves use the unchanged Scene.ClipRect: with its corner at (100, 50), a viewport at
        // (80, 50) goes to (-20, 0) and the clip to (0, 0).
        Pass.ClipRect = Moved(Pass.ClipRect, -Scene.ClipRect.Left, -Scene.ClipRect.Top);
    }
    Pass.OffsetX = FDocOffsetX;
    Pass.OffsetY = FDocOffsetY;
    Pass.EditorMode = EditorMode;

    if (Pass.ScrollX != 0 || Pass.ScrollY != 0) {
        // Fixed content does not move with the scroll: repaint where it was
        // and where it is.
        const float S = Pass.Scale;
        // Entries marked Fixed are placed from the viewport corner and always added; the others
        // also follow the document offset and are added only if they meet the viewport.
        for (const auto& [Fixed, R] : FixedRects) {
            if (Fixed) {
                Pass.AddUpdateRect(OuterPixels(ScaledBy(R, S, float(Pass.ViewPort.Left), float(Pass.ViewPort.Top))));
                continue;
            }
            const TRect Device = OuterPixels(ScaledBy(R, S, (FDocOffsetX + float(Pass.ViewPort.Left)) * S,
                                                      (FDocOffsetY + float(Pass.ViewPort.Top)) * S));
            if (Intersects(Device, Pass.ViewPort))
                Pass.AddUpdateRect(Device);
        }
    }

    if (BeforeBeginScene)
        BeforeBeginScene(this, Pass);
    Surface->BeginScene(Pass);
    {
        // The scene has to end before the buffer or cache is copied out below, hence the inner
        // block; the guard also ends it when drawing throws.
        const auto EndScene = qScopeGuard([this] { Surface->EndScene(); });
        if (!Transparent && !Paged && !Flags.Has(efHasBackground))
            Surface->Clear(AdaptBackColor(DefaultBackgroundColor));
        if (Paged) {
            // The order matters: running elements are drawn with the FootnoteAreaHeight in force
            // after the notes are laid out, the flow starts from 0, and the notes themselves are
            // drawn after the flow.
            LayoutFootNotesForPaint();
            DrawRunningElements();
            FootnoteAreaHeight = 0;
        }
        Draw(FLayoutFlow.get(), THtDrawInfo{});
        if (Paged) {
            // Fixed boxes whose stacking context this page does not paint.
            DrawPageFixedBoxes(PageFixedBoxes);
            DrawFootNotes();
        } else if (SizingElement
                   && (SizingElement->Flags.Has(efHSizeTracking) || SizingElement->Flags.Has(efVSizeTracking)))
            DrawResizeHint();
        if (BlendedSelection)
            DrawBlendedSelection();
        DrawSelectionHandles();
        Surface->BeforeEndScene();
        if (BeforeEndScene)
            BeforeEndScene(this, Surface->Scene);
    }

    // An exception while drawing skips this line, so a half-drawn scene does not make the cache
    // ready.
    fCacheReady = true;
    if (Buffered)
        B->DrawOnCanvas(Scene.Canvas, Scene.ClipRect, 255, Transparent);
    else if (Caching) {
        Surface->Scene.Scale = SavedScale;
        FDocOffsetX = SavedOffsetX;
        FDocOffsetY = SavedOffsetY;
        Surface->CachedDraw(Scene.Canvas, ToRectF(Scene.ViewPort), FDocOffsetX, FDocOffsetY, DefaultBackgroundColor,
                            Surface->Scene.Scale);
    }
    if (Flags.Has(efHasAnimatedImages))
        SubscribetoAnimation();
}

// ASurface is swapped in for the duration and handed back on every exit. CalcStyle and Recalc are
// not run here, so the layout must already be current. Scene keeps AScene afterwards.
void THtDocument::RawPaint(std::unique_ptr<THtCanvas>& ASurface, const THtCanvasScene& AScene)
{
    ++PaintCount;
    Scene = AScene;
    std::swap(Surface, ASurface);
    const auto Restore = qScopeGuard([&] { std::swap(Surface, ASurface); });
    Flags.Exclude(efHasAnimatedImages);
    if (BeforePaint)
        BeforePaint(this);
    NeedRepaint = false;
    if (!FLayoutFlow)
        FLayoutFlow = std::make_unique<TFlow>(this);
    if (!Surface)
        return;
    const float ScreenScale = Surface->ScreenScale();
    if (LayoutRoundEven(float(AScene.ClipRect.Right - AScene.ClipRect.Left) * ScreenScale) <= 0
        || LayoutRoundEven(float(AScene.ClipRect.Bottom - AScene.ClipRect.Top) * ScreenScale) <= 0)
        return;
    SelectionRects.clear();
    UpdateOverflowPositions();
    if (!DoubleBuffered && !Transparent && !Paged && !Flags.Has(efHasBackground))
        Surface->Clear(AdaptBackColor(DefaultBackgroundColor));

    THtCanvas& S = *Surface;
    // The guards unwind in reverse order: the clip rectangle, then the canvas state, and last the
    // surface swap.
    const TCanvasStateGuard State(S);
    THtMatrixData M = S.InitialMatrix;
    M.Translate(float(AScene.ViewPort.Left), float(AScene.ViewPort.Top));
    S.MatrixTransform(M, false);
    const TRect SavedClip = S.Scene.ClipRect;
    const auto RestoreClip = qScopeGuard([&] { S.Scene.ClipRect = SavedClip; });
    S.Scene.ClipRect = AScene.ClipRect;
    // The clip is in target coordinates but IntersectClip runs under M, so it is mapped back
    // first: with an identity initial matrix, a viewport at 30 and a clip at 50 give a local clip
    // at 20.
    THtMatrixData Back = M;
    Back.Inverse();
    S.IntersectClip(Back.TransformRect(ToRectF(AScene.ClipRect)));
    Draw(FLayoutFlow.get(), THtDrawInfo{});
}

std::unique_ptr<THtBitmap> THtDocument::AsBitmap(const TRect& RSource, const TRect& RDest, float AScale)
{
    // A document that only computes styles has nothing to draw with.
    if (!Surface)
        return nullptr;
    std::unique_ptr<THtBitmap> Result = FCanvasClass->BitmapClass()->Create();
    Result->Create(RDest.Right - RDest.Left, RDest.Bottom - RDest.Top, true);
    // Must precede Draw, which reads the scale from the surface. A scale of 1.5 sets 144 DPI; both
    // settings remain after the call.
    Surface->Scene.Scale = AScale;
    SetDPI(LayoutRound(AScale * 96));
    Draw(Result->Canvas(), RSource);
    return Result;
}

void RenderHtmlPicture(THtImage& Image, const QByteArray& Data, const QString& Text)
{
    THtDocument Doc(THtMetaCanvas::StaticClass(), false);
    const QString Markup = Text.isEmpty() ? QString::fromUtf8(Data) : Text;
    Doc.Parse(Markup);
    Image.AspectRatio = ReadSvgAspectRatio(Markup);
    // With buffering on, PaintScene could draw through a bitmap and copy it to Scene.Canvas, which
    // here is the image's address. Transparent keeps a background Clear out of the recording.
    Doc.DoubleBuffered = false;
    Doc.Transparent = true;
    Doc.CalcSize(300, 150);
    const int W = LayoutRoundEven(Doc.ContentWidth);
    const int H = LayoutRoundEven(Doc.ContentHeight);
    // A zero content size would make an empty clip and stop PaintScene, so 1000 stands in for
    // drawing only; Image.Width and Image.Height still receive the 0.
    const TRect View{0, 0, W > 0 ? W : 1000, H > 0 ? H : 1000};
    Image.Vector = true;
    Doc.DefaultBackgroundColor = 0;
    Doc.Draw(&Image, View, View, 0, 0, 0);
    auto* Meta = static_cast<THtMetaCanvas*>(Doc.Surface.get());
    std::unique_ptr<THtMetaList> List = Meta->TakeMeta();
    if (List)
        List->Unify();
    // The image owns its picture unless SharedMeta is set, so only an owned one is deleted. The
    // new picture is owned, which is why SharedMeta is cleared.
    if (Image.Meta && !Image.SharedMeta)
        delete Image.Meta;
    Image.Meta = List.release();
    Image.SharedMeta = false;
    Image.Width = W;
    Image.Height = H;
    Image.Valid = true;
}

const THtMetaTextRec* GetMetaTextRecAt(const THtDocument& Doc, int Page, float X, float Y)
{
    const auto* Surface = dynamic_cast<const THtMetaCanvas*>(Doc.Surface.get());
    if (!Surface || Page < 0 || Page >= Surface->PageCount())
        return nullptr;
    const auto* P = dynamic_cast<const THtPageMeta*>(Surface->Pages(Page));
    if (!P)
        return nullptr;
    THtMatrixData Current;
    std::vector<THtMatrixData> Saved;
    // Replays the recording's matrix changes: a save pushes the current matrix and a restore
    // brings it back. A restore without a matching save is ignored.
    for (qint32 I = 0; I < P->Meta.Count(); ++I) {
        THtMetaCanvasRec* Rec = P->Meta.Recs(I);
        if (const auto* Matrix = dynamic_cast<const THtMetaMatrixRec*>(Rec)) {
            Current.Multiply(Matrix->M);
        } else if (const auto* State = dynamic_cast<const THtMetaStateRec*>(Rec)) {
            if (State->Save)
                Saved.push_back(Current);
            else if (!Saved.empty()) {
                Current = Saved.back();
                Saved.pop_back();
            }
        } else if (const auto* Text = dynamic_cast<const THtMetaTextRec*>(Rec)) {
            const TRectF R = Current.TransformRect(Text->R);
            // Right and bottom edges are outside: a rectangle from 10 to 50 moved by 100 is hit at
            // 110 but not at 150.
            if (X >= R.Left && X < R.Right && Y >= R.Top && Y < R.Bottom)
                return Text;
        }
    }
    return nullptr;
}
