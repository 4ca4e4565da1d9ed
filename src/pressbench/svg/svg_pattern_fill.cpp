/*
 * Fills a shape from an SVG pattern in one of two ways: by repeating a ready image, or by drawing
 * the pattern's child elements once per tile. Both ask a layout function for a first tile and a
 * range of rows and columns around the element's OuterRect, then walk that range. The image route
 * keeps its lookup on the element. The content route charges its work before it changes canvas or
 * styles, then overwrites opacities in the pattern's own elements, which TPatternFrame puts back.
 * Drawing a tile can start another pattern fill, so the thread-local depth, stack and work counter
 * link nested calls.
 */
#include "pressbench/svg/svg_pattern_fill.h"

#include "pressbench/canvas/brush.h"
#include "pressbench/canvas/canvas.h"
#include "pressbench/canvas/canvas_image.h"
#include "pressbench/canvas/path.h"
#include "pressbench/layout/document.h"
#include "pressbench/layout/draw_info.h"
#include "pressbench/layout/element_style.h"
#include "pressbench/svg/svg_element_base.h"
#include "pressbench/svg/svg_gradients.h"
#include "pressbench/svg/svg_id_cache.h"
#include "pressbench/svg/svg_patterns.h"
#include "pressbench/svg/svg_style.h"
#include "pressbench/svg/svg_transform.h"
#include "pressbench/svg/svg_values.h"

#include <QScopeGuard>

#include <cmath>
#include <exception>

// Doubles as the index of the next free slot in SvgPatternStack. PaintSvgPattern refuses at
// SvgMaxPatternDepth before a frame writes that slot, which keeps the index in range.
thread_local int SvgPatternDepth = 0;
// Slots at or above SvgPatternDepth hold stale pointers, as leaving a fill only lowers the depth.
thread_local std::array<THtNode*, SvgMaxPatternDepth> SvgPatternStack{};
thread_local int SvgPatternWork = 0;

namespace {

bool InsideSvgRoot(const TSVGBaseElement* E)
{
    return E->Container && E->Container != static_cast<const TStyledHTMLNode*>(E->GetDocument()) && SvgRootOf(E);
}

TRectF Shifted(const TRectF& R, float DX, float DY)
{
    return TRectF{R.Left + DX, R.Top + DY, R.Right + DX, R.Bottom + DY};
}

THtNode* Topmost(THtNode* N)
{
    while (N->Parent())
        N = N->Parent();
    return N;
}

float ElementOpacity(const TSVGBaseElement* E)
{
    return E->Style() ? E->Style()->CalculatedOpacity : 1;
}

// Finds, once per element, the pattern of the fill and the image it shows.
void LookUpPatternImage(TSVGBaseElement* E)
{
    if (E->PatternImageChecked)
        return;
    // Set before the lookup, so a reference that leads nowhere is remembered too and not searched
    // again on the next paint.
    E->PatternImageChecked = true;
    THtNode* Found = FindSvgElementForRef(E, QString(), E->SvgStyle()->FillUrl.mid(1));
    if (!Found)
        return;
    // An image inside the pattern wins over one reached through a use element. Only the second
    // route fills PatternImageInfo, with the use whose x, y and transform the layout applies
    // later.
    THtNode* Image = Found->NodebyName(u"image");
    if (!Image)
        Image = FindSvgPatternImage(Found, E->Container, E->PatternImageInfo);
    if (Image) {
        E->PatternImageNode = Image;
        E->PatternNode = Found;
    }
}

// Draws the tiles of L; the image is clipped to a tile only when it
// reaches beyond it.
void DrawImageTiles(TSVGBaseElement* E, THtCanvas& Canvas, THtImage& Image, const TSvgImagePatternLayout& L)
{
    const float TW = L.Tile.Right - L.Tile.Left;
    const float TH = L.Tile.Bottom - L.Tile.Top;
    for (qint32 R = L.FirstRow; R <= L.LastRow; ++R)
        for (qint32 C = L.FirstColumn; C <= L.LastColumn; ++C) {
            const float DX = float(C) * TW;
            const float DY = float(R) * TH;
            const TRectF Tile = Shifted(L.Tile, DX, DY);
            if (!RectsOverlapF(Tile, E->OuterRect))
                continue;
            // The visible part of the image in this tile. With a tile from 0 to 10 and an image
            // from 8 to 14, V runs from 8 to 10 and the image needs a clip.
            const TRectF V = IntersectRectsF(Shifted(L.ImageClip, DX, DY), Tile);
            if (!(V.Left < V.Right) || !(V.Top < V.Bottom))
                continue;
            const TRectF Dest = Shifted(L.ImageDest, DX, DY);
            // The 0.01 margin absorbs float rounding from the shifts, so an image that just fits
            // its tile costs no saved state.
            const bool Clip = Dest.Left < V.Left - 0.01f || Dest.Top < V.Top - 0.01f || Dest.Right > V.Right + 0.01f
                              || Dest.Bottom > V.Bottom + 0.01f;
            if (Clip) {
                Canvas.SaveState();
                Canvas.IntersectClip(V);
            }
            const auto Restore = qScopeGuard([&] {
                if (Clip)
                    Canvas.RestoreState();
            });
            Canvas.DrawImage(Image, Dest, ElementOpacity(E));
        }
}

// The content transform inside one tile.
THtMatrixData TileContentMatrix(const TSvgPatternTiles& T, const TRectF& Box)
{
    THtMatrixData M;
    if (T.HasViewBox) {
        // The offsets are measured in tile units after scaling, so they have to follow the scale.
        M.Translate(-T.ViewBoxX, -T.ViewBoxY);
        M.Scale(T.ScaleX, T.ScaleY);
        M.Translate(T.OffsetX, T.OffsetY);
    } else if (T.ContentBBox)
        M.Scale(Box.Right - Box.Left, Box.Bottom - Box.Top);
    return M;
}

// Puts back what one content fill changed, also when painting raises.
class TPatternFrame
{
public:
    TPatternFrame(THtCanvas& ACanvas, THtNode* Pattern) : Canvas(ACanvas)
    {
        Canvas.SaveState();
        SvgPatternStack[std::size_t(SvgPatternDepth)] = Pattern;
        ++SvgPatternDepth;
    }
    ~TPatternFrame()
    {
        // Undone last to first: an element recorded twice ends with the value it had before the
        // first change.
        for (auto It = Ops.rbegin(); It != Ops.rend(); ++It)
            if (TElementStyle* S = It->Element->Style())
                S->CalculatedOpacity = It->Opacity;
        --SvgPatternDepth;
        Canvas.RestoreState();
    }
    TPatternFrame(const TPatternFrame&) = delete;
    TPatternFrame& operator=(const TPatternFrame&) = delete;

    TSvgPatternOps Ops;

private:
    THtCanvas& Canvas;
};

void DrawTileContent(THtNode* Holder, TFlow* Flow, const THtDrawInfo& DI)
{
    for (THtNode* N = Holder->Count() > 0 ? Holder->GetNode(0) : nullptr; N; N = N->NextSibling())
        if (TElement* C = AsElement(N); C && !C->Tag().isEmpty() && C->Display() != dsNone)
            C->Draw(Flow, DI);
}

}  // namespace

bool SvgImageDrawable(const THtImage& Image, const THtDocument* Doc)
{
    if (Image.IsValid())
        return true;
    const THtCanvasClass Class = Doc ? Doc->CanvasClass() : nullptr;
    return Class && Class->GetFlags().Has(hcfSupportsImageRef);
}

bool FillWithImageBrush(TSVGBaseElement* E, THtCanvas& Canvas, THtBrush& Brush, THtPath* ClipPath)
{
    if (Brush.Kind != hbImage || !Brush.Image)
        return false;
    // True although nothing is painted: the brush is an image brush, and the caller must not fill
    // the shape in another way.
    if (!SvgImageDrawable(*Brush.Image, E->GetDocument()))
        return true;
    Canvas.SaveState();
    const auto Restore = qScopeGuard([&] { Canvas.RestoreState(); });
    if (ClipPath)
        Canvas.IntersectClip(*ClipPath);
    else
        Canvas.IntersectClip(E->OuterRect);
    if (!PaintSvgImagePattern(E, Canvas, *Brush.Image))
        Canvas.DrawImage(*Brush.Image, E->OuterRect, ElementOpacity(E));
    return true;
}

bool PaintSvgImagePattern(TSVGBaseElement* E, THtCanvas& Canvas, THtImage& Image)
{
    if (!InsideSvgRoot(E))
        return false;
    LookUpPatternImage(E);
    if (!E->PatternNode || !E->PatternImageNode)
        return false;
    TSvgImagePatternLayout L;
    bool NothingToDraw = false;
    try {
        // Three outcomes: true tiles the image; false with NothingToDraw (a use scaled to zero)
        // counts as painted; plain false lets the caller draw the image once.
        if (!LayoutSvgImagePattern(E->PatternNode, E->PatternImageNode, E->PatternImageInfo, Image.Width, Image.Height,
                                   E->OuterRect, NothingToDraw, L))
            return NothingToDraw;
    } catch (const std::exception&) {
        return false;
    }
    DrawImageTiles(E, Canvas, Image, L);
    return true;
}

bool PaintSvgPattern(TSVGBaseElement* E, TFlow* Flow, const THtDrawInfo& DI, THtPath* ClipPath)
{
    THtCanvas* Canvas = E->Document ? E->Document->Surface.get() : nullptr;
    if (!Canvas || !InsideSvgRoot(E) || SvgPatternDepth >= SvgMaxPatternDepth)
        return false;
    THtNode* P = FindSvgElementForRef(E, QString(), E->SvgStyle()->FillUrl.mid(1));
    if (!P || P->Tag() != u"pattern")
        return false;
    // Stops patterns that reach themselves. If A holds a shape filled with B and B one filled with
    // A, the stack is A, B when A is asked for again, and that inner fill is refused.
    for (int I = 0; I < SvgPatternDepth; ++I)
        if (SvgPatternStack[std::size_t(I)] == P)
            return false;
    const TSvgPatternChain Chain = ResolveSvgPatternChain(E, P);
    THtNode* H = SvgPatternContentHolder(Chain);
    auto* HolderElement = AsElement(H);
    if (!HolderElement || !HolderElement->Style())
        return false;
    const QString TransformText = SvgChainAttribute(Chain, QStringLiteral("patternTransform"), false);
    const bool HasTransform = !TransformText.isEmpty();
    THtMatrixData PatternMatrix;
    if (HasTransform)
        ParseSvgTransformText(E, TransformText, PatternMatrix);
    const int Cost = SvgPatternContentCost(H);
    TSvgPatternTiles T;
    try {
        if (!LayoutSvgPatternTiles(Chain, E->OuterRect, Cost, HasTransform, PatternMatrix, T))
            return false;
    } catch (const std::exception&) {
        return false;
    }
    // Elements drawn over all tiles: 10 columns, 5 rows and a cost of 4 make 200. The layout has
    // already held this product to 40000, so the cast to int below fits.
    const double Work =
        (double(T.LastColumn) - T.FirstColumn + 1) * (double(T.LastRow) - T.FirstRow + 1) * std::max(Cost, 1);
    // The thread's limit is tested first, so the root's shared budget is not charged for a fill
    // this thread refuses anyway.
    if (SvgPatternWork + Work > SvgPatternThreadBudget || !ChargeSvgPatternBudget(Topmost(E), Work))
        return false;
    SvgPatternWork += int(Work);

    PrepareSvgRootsUpward(H, Flow);
    for (THtNode* N = H->Count() > 0 ? H->GetNode(0) : nullptr; N; N = N->NextSibling())
        if (auto* C = dynamic_cast<TSVGBaseElement*>(N))
            C->BoxForUse();

    // Every return above leaves canvas and opacities as they were; from here on the frame undoes
    // the changes.
    TPatternFrame Frame(*Canvas, P);
    TElementStyle* HS = HolderElement->Style();
    Frame.Ops.push_back(TSvgPatternOp{HolderElement, HS->CalculatedOpacity});
    // The filled shape's opacity replaces the holder's own. A fill opacity of 0.5 on an element at
    // 0.8 gives 0.4, and a child with opacity 0.5 is then drawn at 0.2.
    HS->CalculatedOpacity = E->SvgStyle()->FillOpacity() * Clamp01(ElementOpacity(E));
    HandDownPatternOpacity(H, Frame.Ops, 0, HS->CalculatedOpacity);

    // Clipped before the pattern matrix is set, because the path and OuterRect are in the shape's
    // coordinates and must not be transformed with the tiles.
    if (ClipPath)
        Canvas->IntersectClip(*ClipPath);
    else
        Canvas->IntersectClip(E->OuterRect);
    if (HasTransform)
        Canvas->MatrixTransform(PatternMatrix, true);
    std::unique_ptr<THtPath> TileClip;
    // A rotated tile is no upright rectangle on the surface, so it is clipped by a path. The path
    // starts at 0,0 because Place moves the origin to each tile, and one path serves them all.
    if (HasTransform && PatternMatrix.Flags == mfRotation) {
        TileClip = Canvas->ClassType()->PathClass()->Create();
        TileClip->AddRectangle(TRectF{0, 0, T.TileWidth, T.TileHeight});
    }
    const THtMatrixData Content = TileContentMatrix(T, E->OuterRect);
    for (qint32 R = T.FirstRow; R <= T.LastRow; ++R)
        for (qint32 C = T.FirstColumn; C <= T.LastColumn; ++C) {
            Canvas->SaveState();
            const auto Restore = qScopeGuard([&] { Canvas->RestoreState(); });
            THtMatrixData Place;
            Place.Translate(float(C) * T.TileWidth + T.Tile.Left, float(R) * T.TileHeight + T.Tile.Top);
            Canvas->MatrixTransform(Place, true);
            // Clipped before the content matrix, as the tile size is in pattern units and not in
            // those of the viewBox or the bounding box.
            if (TileClip)
                Canvas->IntersectClip(*TileClip);
            else
                Canvas->IntersectClip(TRectF{0, 0, T.TileWidth, T.TileHeight});
            if (Content.Flags != mfIdentity)
                Canvas->MatrixTransform(Content, true);
            DrawTileContent(H, Flow, DI);
        }
    return true;
}
