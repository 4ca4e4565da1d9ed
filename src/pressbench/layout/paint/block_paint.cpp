/*
 * Paints a block element in layers: decorations first, then its content under the clips that
 * apply, then the editor's marks. DrawBlock is the element's own draw, while PaintBlockBackgrounds
 * runs ahead of it over a flow and recurses through PaintBackgroundPhase into nested blocks. Both
 * paths end in PaintBlockDecorations. BackgroundsPaintedBefore tells DrawBlock that the early pass
 * has done this work, so the pass has to run before the blocks it covers are drawn, and both sides
 * must go by the same test, PaintsInBackgroundPhase. Otherwise a background would be painted twice
 * or left out.
 */
#include "pressbench/layout/paint/block_paint.h"
#include "pressbench/canvas/canvas.h"
#include "pressbench/canvas/path.h"
#include "pressbench/css/css_declaration.h"
#include "pressbench/layout/document.h"
#include "pressbench/layout/draw_info.h"
#include "pressbench/layout/element.h"
#include "pressbench/layout/element_style.h"
#include "pressbench/layout/flow.h"
#include "pressbench/layout/line_block.h"
#include "pressbench/layout/paged_boxes.h"
#include "pressbench/layout/paint/background_geometry.h"
#include "pressbench/layout/paint/canvas_state_guard.h"
#include "pressbench/layout/paint/inner_paint.h"
#include "pressbench/layout/style_computation.h"
#include "pressbench/layout/table_queries.h"

#include <algorithm>
#include <cmath>
#include <optional>

// The blur works on what the canvas already holds, so PaintBlockDecorations calls this before it
// paints the shadow, background and border of the element.
void TElement::ApplyFilterBlur(const THtDrawInfo& DI)
{
    TElementStyle* S = Style();
    THtCanvas* Surface = Document ? Document->Surface.get() : nullptr;
    const TCSSValue* Filter = S ? S->Filter() : nullptr;
    // The radius is taken from the third token, so a shorter value cannot be read.
    if (!Surface || !Filter || Filter->Tokens.size() < 3)
        return;
    const TCSSToken& Name = Filter->Tokens[0];
    if (Name.CType != ctFunction || Name.Name.compare(u"blur", Qt::CaseInsensitive) != 0)
        return;
    // The number as written: the unit is not applied.
    const float Radius = Filter->Tokens[2].AsFloat;
    if (!std::isfinite(Radius))
        return;
    // BorderRect lacks the drawing offset. CX and CY bring it to the coordinates in which the rest
    // of the block is painted, and the rounded path is built from the shifted box.
    TRectF R = BorderRect();
    R.Left += DI.CX;
    R.Right += DI.CX;
    R.Top += DI.CY;
    R.Bottom += DI.CY;
    std::unique_ptr<THtPath> Path = RoundedBoxPathXY(*this, R);
    Surface->BlurRect(R, Path.get(), Radius);
}

namespace {

bool ClipsOverflow(TElementOverflow O)
{
    // Auto and scroll count as clipping just as hidden does.
    return O != eoVisible;
}

bool IsTableBox(TDisplayStyle D)
{
    return D == dsTableRow || D == dsTableCell;
}

bool OutlineDeclared(const TElementStyle& S)
{
    // Tells that an outline was declared, not that it has a visible style or width; DrawOutline
    // gets the call either way.
    return S.PropertySet[cspOutline] || S.PropertySet[cspOutlineStyle];
}

// Shadows and background of a block that paints itself in this layer: an
// inset shadow lies over the background, an outer one under it.
void PaintShadowAndBackground(TElement& E, TElementStyle& S, const THtDrawInfo& DI)
{
    // Rows and cells take neither shadow nor background from here.
    const TDisplayStyle D = E.Display();
    const bool Background = E.Flags.Has(efHasBackground) && !IsTableBox(D);
    TElementShadow Shadow;
    bool HasShadow = false;
    // A declared shadow may still amount to none, so the value is read and tested before it
    // counts.
    if (S.PropertySet[cspBoxShadow] && !IsTableBox(D)) {
        S.BoxShadow(Shadow);
        HasShadow = !IsNoShadow(Shadow);
    }
    if (HasShadow && !Shadow.Inset)
        E.DrawBoxShadow(DI, Shadow);
    if (Background)
        E.FillBackground(DI);
    if (HasShadow && Shadow.Inset)
        E.DrawBoxShadow(DI, Shadow);
}

// The page backgrounds of the document element come before its own.
void PaintPageBackgrounds(TElement& E, const THtDrawInfo& DI)
{
    // Area is used only when PageBackgroundArea reports a kind other than 0. Kind 2 also lets the
    // background image be painted over that area.
    TRectF Area;
    const int AreaKind = PageBackgroundArea(E, DI, Area);
    if (AreaKind != 0)
        FillBackgroundColor(E, Area);
    TRectF Page;
    if (PageBackgroundRect(E, Page) != 0)
        FillBackgroundColor(E, Page);
    // The image comes after both colour fills, which would otherwise cover it.
    if (AreaKind == 2 && BackgroundImageReady(E))
        PaintBodyBackgroundOnPage(E, DI, Area);
}

// Paged culling of a block whose overflow clip lies outside the view.
void RecordOverflowCull(TElement& E, const TRectF& C)
{
    // The tested rectangle keeps the clip's left and right but is stretched vertically to FarEdge.
    // A clip that is merely above or below the view therefore leaves no record; one that lies off
    // to the side does.
    THtDocument* Doc = E.GetDocument();
    TFlow* F = E.SelfFlow.get();
    if (!Doc->Paged || Doc->Page < 0 || !F || E.RectInView(TRectF{C.Left, -FarEdge, C.Right, FarEdge}))
        return;
    // A block that is not a cell and not yet completely drawn gets a grace page: the first cull
    // just notes the page mark, 0 meaning none noted so far. Culled again under another page's
    // mark, it falls through and the flow's printing position moves on.
    const bool Pending = !E.Flags.Has(efCompletelyDrawn) && !E.Flags.Has(efTableCell);
    if (Pending && (F->CullSkippedPage() == 0 || Doc->MarkIsThisPage(F->CullSkippedPage()))) {
        F->SetCullSkippedPage(Doc->PageMark());
        return;
    }
    // Moves the start of the unprinted part to the end of this page's part, so that the skipped
    // content counts as dealt with.
    F->SetFirstNonPrintedBlock(F->LastBlocktoPrint);
    F->SetCullSkippedPage(Doc->PageMark());
}

// Runs after the content so that the marks lie on top of it. DrawBlock has already made sure of
// the style and the document that are used here unchecked.
void PaintEditorDecorations(TElement& E, const THtDrawInfo& DI)
{
    if (E.Flags.Has(efDesignerSelected))
        E.DrawDesignerSelection(DI);
    const IHtTableQueries& Tables = TableQueries();
    if (!Tables.IsTableCell(&E))
        return;
    TElement* Table = Tables.CellTable(&E);
    // A cell in the table's selected column is marked like a selected element and gets no grid.
    if (Table && Tables.SelectedColumn(Table) == Tables.CellColumn(&E)) {
        E.DrawDesignerSelection(DI);
        return;
    }
    TElementStyle* S = E.Style();
    if (!E.GetDocument()->DesignerGrid || !Table || !Table->BaseStyle())
        return;
    // One side without a border style is enough to ask for the grid.
    bool OpenSide = false;
    for (int Side = 0; Side < 4 && !OpenSide; ++Side)
        OpenSide = S->BorderSideStyle(Side) == lsNone;
    if (OpenSide && StyleHasPseudo(Table->BaseStyle(), pcHover))
        E.DrawDesignerGrid(DI);
}

// E is an in-flow, unpositioned block of its container's flow whose
// background and border belong to the first phase of the context around it.
// Anything else (floats, positioned boxes, inline-level boxes, flex items,
// tables, replaced and clipping boxes) paints itself where its run stands.
bool PaintsInBackgroundPhase(const TElement& E)
{
    // DrawBlock skips the decorations of a block for which this holds once the phase has run, so a
    // change here alters both the early pass and the later draw.
    const TElementStyle* S = E.Style();
    const TDisplayStyle D = E.Display();
    if (!S || (D != dsBlock && D != dsListItem) || E.Flags.Has(efStackingContext) || E.Flags.Has(efTableCell))
        return false;
    if (E.Position() != epStatic || ComputedFloat(*S) != fNone)
        return false;
    // The overflow values matter only if one of the three properties was declared. The class must
    // be exactly TElement, so derived element classes never qualify.
    const bool OverflowSet =
        S->PropertySet[cspOverflow] || S->PropertySet[cspOverflowX] || S->PropertySet[cspOverflowY];
    if ((OverflowSet && (ClipsOverflow(S->OverflowX()) || ClipsOverflow(S->OverflowY())))
        || E.ClassType() != TElement::StaticClass())
        return false;
    // A block inside an inline box, and a flex item, paint as a whole where
    // their runs stand.
    const TElement* P = E.Parent();
    if (!P || P != E.Container)
        return false;
    return P->Display() != dsFlex && P->Display() != dsInlineFlex;
}

// Page backgrounds, shadow, background, border and outline of a block in
// its own layer; OwnPaint: the box itself is in view.
void PaintBlockDecorations(TElement& E, TElementStyle& S, const THtDrawInfo& DI, bool OwnPaint)
{
    // Page backgrounds reach beyond the box itself, so they are painted even when the box is out
    // of view and OwnPaint is false.
    if (E.Flags.Has(efHasBackground))
        PaintPageBackgrounds(E, DI);
    if (!OwnPaint)
        return;
    // The order is the stacking order: blur what lies behind, then shadow and background, then the
    // border, then the outline on top.
    if (S.PropertySet[cspFilter])
        E.ApplyFilterBlur(DI);
    PaintShadowAndBackground(E, S, DI);
    E.DrawBorder(DI);
    if (OutlineDeclared(S))
        E.DrawOutline(DI);
}

// What Draw does for a phase block besides its decorations, without the
// records of printing progress that its own draw keeps.
void PaintBackgroundPhase(TElement& E, const THtDrawInfo& DI)
{
    TElementStyle* S = E.Style();
    THtDocument* Doc = E.GetDocument();
    THtCanvas* Surface = Doc ? Doc->Surface.get() : nullptr;
    if (!S || !Surface)
        return;
    // A hidden block with a visible descendant is still walked, but OnlyChildren keeps its own
    // decorations off the canvas.
    bool Paint = S->Visibility == cvVisible;
    bool OnlyChildren = false;
    if (E.HiddenByVisibility())
        Paint = OnlyChildren = E.HasVisibleDescendant();
    if (!Paint || (S->PropertySet[cspBackfaceVisibility] && S->BackfaceHidden()))
        return;
    const TElement* P = E.Parent();
    // This pass comes before the block's own draw, so the opacity is worked out here. It
    // multiplies down the tree: 0.5 inside a parent at 0.5 gives 0.25. The parent's value must
    // already be up to date.
    const float ParentOpacity = P && P->Style() ? P->Style()->CalculatedOpacity : Doc->Opacity;
    S->CalculatedOpacity = S->Opacity() * ParentOpacity;
    if (std::fabs(S->CalculatedOpacity) < 1e-4f)
        return;
    // StartPage is -1 until the block first meets a page; later pages leave it alone.
    if (Doc->Paged && E.StartPage == -1)
        E.StartPage = Doc->Page;
    // The layer test guards the decorations alone. Nested blocks are walked even if this one
    // belongs to another layer.
    if (!OnlyChildren && S->ZIndex == DI.ZIndex) {
        const bool OwnPaint = E.Flags.Has(efDesignerSelected) || E.VisibleInBand(DI.CX, DI.CY);
        PaintBlockDecorations(E, *S, DI, OwnPaint);
    }
    const TFlow* F = E.SelfFlow.get();
    if (!F || !F->FirstBlock)
        return;
    // Content out of view ends the walk here, unless the block holds out-of-flow elements, in
    // which case the content rectangle is not relied on.
    if (!E.Flags.Has(efHasOutOfFlowElements)
        && !E.RectInView(ShiftedRect(F->ContentRect, DI.CX + E.OuterRect.Left, DI.CY + E.OuterRect.Top)))
        return;
    // Stays empty unless a clip is set, and lives to the end of the function so that the clip
    // covers the nested blocks too.
    std::optional<TCanvasStateGuard> Saved;
    if (E.ClipsToPageArea()) {
        Saved.emplace(*Surface);
        Surface->IntersectClip(Doc->PageAreaRect);
    }
    // A copy is moved to this block's origin, since the caller goes on using DI for the siblings.
    THtDrawInfo ChildDI = DI;
    E.LocalToDocument(ChildDI.CX, ChildDI.CY);
    PaintBlockBackgrounds(E, ChildDI);
}

}  // namespace

bool BackgroundsPaintedBefore(const TElement& E, const THtDrawInfo& DI)
{
    // The null test comes first because a block without a container would otherwise match draw
    // information that names none.
    return DI.BackgroundsPaintedIn && DI.BackgroundsPaintedIn == E.Container && PaintsInBackgroundPhase(E);
}

bool PaintBlockBackgrounds(TElement& Owner, const THtDrawInfo& DI)
{
    TFlow* F = Owner.SelfFlow.get();
    THtDocument* Doc = Owner.GetDocument();
    // Once a paged flow has ended there is nothing to walk, and the caller learns that no phase
    // ran.
    if (!F || !Doc || (Doc->Paged && Doc->FlowEnded))
        return false;
    // In-flow blocks stand on block lines of their own: a flow of words
    // alone (most of a document's flows) is not walked.
    const auto BlockLine = [](const THtLineInfo& L) { return L.IsBlock; };
    // With no lines recorded the test proves nothing, so the blocks are walked after all. A flow
    // of words returns true: its phase is complete, though it painted nothing.
    if (F->LineCount() > 0 && std::none_of(F->FLines.begin(), F->FLines.end(), BlockLine))
        return true;
    // On a page the range is half open: LastBlocktoPrint itself is left out. A null end, as in
    // unpaged output, means the whole chain.
    THtLineBlock* First = Doc->Paged ? F->FirstBlocktoPrint : F->FirstBlock;
    const THtLineBlock* Stop = Doc->Paged ? F->LastBlocktoPrint : nullptr;
    int Steps = 0;
    // Steps bounds the loop should the chain of blocks ever fail to end.
    for (THtLineBlock* B = First; B && B != Stop && Steps < LineBlockWalkLimit; B = B->NextBlock(), ++Steps) {
        if (!B->E || !B->Flags.Has(trfBlock) || B->Flags.Has(trfHidden) || B->Flags.Has(trfOutofFlow) || B->IsText())
            continue;
        if (!Doc->Paged && !B->E->Flags.Has(efVisible))
            continue;
        if (PaintsInBackgroundPhase(*B->E))
            PaintBackgroundPhase(*B->E, DI);
    }
    return true;
}

void TElement::DrawBlock(TFlow* Flow, const THtDrawInfo& DI)
{
    TElementStyle* S = Style();
    THtCanvas* Surface = Document ? Document->Surface.get() : nullptr;
    if (!S || !Surface)
        return;
    // DrawBlock may run for a layer that is not the block's own. A stacking context then paints
    // nothing, while another block still passes the call on to its content.
    const bool OwnLayer = S->ZIndex == DI.ZIndex;
    if (Flags.Has(efStackingContext) && !OwnLayer)
        return;
    // An invisible block has nothing left to print, so it is marked as drawn before leaving.
    if (std::fabs(S->CalculatedOpacity) < 1e-4f) {
        Flags.Include(efCompletelyDrawn);
        return;
    }
    // Table rows skip the visibility test and always count as in view in their own layer.
    const bool OwnPaint =
        OwnLayer && (Flags.Has(efDesignerSelected) || Display() == dsTableRow || VisibleInBand(DI.CX, DI.CY));
    TElementOverflow OX = S->OverflowX();
    TElementOverflow OY = S->OverflowY();
    if (IsPositionedRoot(this))
        OX = OY = eoVisible;
    if (PagedSplitUnclipped())
        OY = eoVisible;
    const TRectF Border = BorderRect();
    // In unpaged output a clipping block of zero height shows neither decorations nor content.
    const bool Collapsed =
        !Document->Paged && (ClipsOverflow(OX) || ClipsOverflow(OY)) && Border.Bottom - Border.Top == 0;

    if (OwnLayer && !Collapsed && !PaintChildrenOnly() && !BackgroundsPaintedBefore(*this, DI))
        PaintBlockDecorations(*this, *S, DI, OwnPaint);

    {
        // The scope ends before the editor's marks are drawn, so they are not cut by the clips set
        // within it.
        std::optional<TCanvasStateGuard> Saved;
        if (ClipsToPageArea() && !Collapsed) {
            Saved.emplace(*Surface);
            Surface->IntersectClip(Document->PageAreaRect);
        }
        if (ClipsOverflow(OX) || ClipsOverflow(OY)) {
            const TRectF Padding = PaddingRect();
            TRectF C{Padding.Left + DI.CX, Padding.Top + DI.CY, Padding.Right + DI.CX, Padding.Bottom + DI.CY};
            // An axis that does not clip is opened to FarEdge: with only the horizontal axis
            // clipping, C keeps its left and right and has no effective top or bottom.
            if (!ClipsOverflow(OX)) {
                C.Left = -FarEdge;
                C.Right = FarEdge;
            }
            if (!ClipsOverflow(OY)) {
                C.Top = -FarEdge;
                C.Bottom = FarEdge;
            }
            // Leaving here also skips the editor's marks; a page area clip set above is undone as
            // Saved is destroyed.
            if (!RectInView(C)) {
                RecordOverflowCull(*this, C);
                return;
            }
            // A static box clips the boxes of higher layers too, unless one
            // of them may be absolute with a containing block outside it.
            if (!Collapsed && (Position() != epStatic || S->ZIndex >= DI.ZIndex || !Flags.Has(efHasAbsoluteBoxes))) {
                // One saved state serves both clips, which intersect.
                if (!Saved)
                    Saved.emplace(*Surface);
                // A block that began on an earlier page continues from the top of this one, so its
                // clip must not start at its padding edge.
                if (Document->Paged && !NotOnEarlierPage())
                    C.Top = 0;
                // Any rounded corner: "border-radius" reaches the style as
                // its four corner properties.
                const bool Rounded = (OX == eoHidden || OX == eoAuto) && (OY == eoHidden || OY == eoAuto)
                                     && !S->BorderOneRadius(1000, 0, 0);
                // A rounded clip needs hidden or auto on both axes; scroll, or one open axis, gets
                // the plain rectangle.
                std::unique_ptr<THtPath> Path = Rounded ? RoundedBoxPathXY(*this, C) : nullptr;
                if (Path)
                    Surface->IntersectClip(*Path);
                else
                    Surface->IntersectClip(C);
            }
        }
        if (!Collapsed)
            DrawInnerElements(Flow, DI);
    }

    // Follows the content, for a block in its own layer and in view.
    if (OwnLayer && OwnPaint)
        PaintEditorDecorations(*this, DI);
}

void TElement::DrawInline(TFlow* Flow, const THtDrawInfo& DI)
{
    TElementStyle* S = Style();
    if (!S)
        return;
    // An inline box paints its own decorations directly; the background phase takes block and list
    // item displays only. Content is drawn here just for replaced elements.
    if (Flags.Has(efHasBackground))
        FillBackground(DI);
    if (Flags.Has(efHasBorder))
        DrawBorder(DI);
    if (OutlineDeclared(*S))
        DrawOutline(DI);
    if (IsReplacedElement())
        DrawInnerElements(Flow, DI);
    if (Flags.Has(efDesignerSelected))
        DrawDesignerSelection(DI);
    if (StyleHasPseudo(S, pcLink))
        EmitLinkAreas();
}

void TElement::DrawTable(TFlow* Flow, const THtDrawInfo& DI)
{
    // Tables take the block path unchanged, clips and editor marks included.
    DrawBlock(Flow, DI);
}

void TElement::DrawRun(TFlow* Flow, THtLineBlock* Block, const THtDrawInfo& DI)
{
    // An inline element may stand in the flow as several runs but is drawn once, at the first. At
    // a later run, paged output merely ends the link that the element opened.
    if (Display() != dsInline || Block == FirstRun()) {
        Draw(Flow, DI);
        return;
    }
    TElementStyle* S = Style();
    if (Document && Document->Paged && Document->Surface && S && StyleHasPseudo(S, pcLink))
        Document->Surface->EndLink();
}
