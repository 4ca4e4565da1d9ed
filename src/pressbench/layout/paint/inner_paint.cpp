#include "pressbench/layout/paint/inner_paint.h"

#include "pressbench/canvas/canvas.h"
#include "pressbench/layout/document.h"
#include "pressbench/layout/element.h"
#include "pressbench/layout/element_style.h"
#include "pressbench/layout/flow.h"
#include "pressbench/layout/flow_rules.h"
#include "pressbench/layout/footnotes.h"
#include "pressbench/layout/layout_services.h"
#include "pressbench/layout/line_block.h"
#include "pressbench/layout/paint/block_paint.h"
#include "pressbench/layout/paint/canvas_state_guard.h"
#include "pressbench/layout/paint/line_text_painter.h"
#include "pressbench/layout/paint/offset_box_paging.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

bool StyleHasPseudo(const TBaseElementStyle* S, TCSSPseudoClass C)
{
    return S && S->CurrentPC.Intersects(TCSSPseudo{C});
}

TRectF ShiftedRect(const TRectF& R, float DX, float DY)
{
    return {R.Left + DX, R.Top + DY, R.Right + DX, R.Bottom + DY};
}

qint32 BlockZIndex(const TElement& Container, const THtLineBlock& B)
{
    if (!B.E || !B.E->Style())
        return 0;
    if (B.IsText() && B.E->Container == &Container && Container.Flags.Has(efStackingContext))
        return 0;
    return B.E->Style()->ZIndex;
}

void TrackBoxForEllipsis(TInnerPaintPass& Pass, const THtLineBlock& B)
{
    const TElementStyle* S = Pass.Container->Style();
    if (!S || S->TextOverflow() != toEllipsis)
        return;
    for (THtTextRunFlag F : {trfLineBreak, trfHidden, trfBlock, trfOutofFlow, trfInlineStart, trfInlineEnd, trfText})
        if (B.Flags.Has(F))
            return;
    const TRectF R = B.LogicalR();
    if (!(R.Left < R.Right))
        return;
    if (B.Line != Pass.Line.Line) {
        Pass.Line.Line = B.Line;
        Pass.Line.EllipsisDrawn = false;
    }
    Pass.Line.ContentDrawn = true;
}

float RelativeRunShift(const THtLineBlock& B, TElement*& Shifted)
{
    Shifted = nullptr;
    const bool Kind = B.IsText() || B.Flags.Has(trfInlineStart) || B.Flags.Has(trfInlineEnd);
    if (!Kind || B.Flags.Has(trfHidden) || !B.E)
        return 0;
    TElement* E = B.IsText() ? B.E->Parent() : B.E;
    if (!E || !E->Style() || E->Position() != epRelative || E->Display() != dsInline)
        return 0;
    TMeasure Top;
    E->Style()->Top(Top);
    if (Top.GetAuto())
        return 0;
    const float Base = E->Container ? E->Container->InnerHeight() : 0;
    const float Value = Top.FMUnit == muPercent ? Top.FValue * Base / 100 : float(Top.GetValue());
    if (!std::isfinite(Value))
        return 0;
    Shifted = E;
    return Value;
}

bool HasWordSpacing(const TElement* E)
{
    if (!E || !E->Style())
        return false;
    TMeasure M;
    E->Style()->WordSpacing(M);
    return !M.GetAuto() && M.GetValue() != 0;
}

namespace {

bool SurfaceHas(const THtCanvas& Surface, THtCanvasFlag Flag)
{
    return Surface.ClassType() && Surface.ClassType()->GetFlags().Has(Flag);
}

// The origin of the flow's blocks on the surface.
TPointF FlowOrigin(const TElement& E, const THtDrawInfo& DI)
{
    const TRectF Inner = E.InnerRect();
    return {Inner.Left + DI.CX, Inner.Top + DI.CY + E.VDelta};
}

// One layer of the flow's blocks, with the printing progress of paged
// output.
class TLayerWalk
{
public:
    TLayerWalk(TElement& AOwner, TInnerPaintPass& APass) : Owner(AOwner), Pass(APass), Flow(*APass.Flow) {}

    void Screen(qint32 Z)
    {
        StartLayer(Z);
        int Steps = 0;
        for (THtLineBlock* B = Flow.FirstBlock; B && Steps < LineBlockWalkLimit; B = B->NextBlock(), ++Steps) {
            if (B->Flags.Has(trfHidden) || B->Flags.Has(trfInlineEnd) || !B->E)
                continue;
            if (!B->IsText()) {
                TrackBoxForEllipsis(Pass, *B);
                if (B->E->Flags.Has(efVisible))
                    B->E->DrawRun(&Flow, B, Pass.ChildDI);
                continue;
            }
            if (BlockZIndex(Owner, *B) != Z)
                continue;
            if (TextPainterTakes(*B)) {
                const THtLineBlock* Next = B->NextBlock();
                if (B->Flags.Has(trfSpace) && Next && Next->Line != B->Line)
                    continue;
                B = PaintLineText(Pass, B);
            } else
                B->E->DrawRun(&Flow, B, Pass.ChildDI);
        }
    }

    // False when the page has nothing to print.
    bool Paged(qint32 Z)
    {
        StartLayer(Z);
        if (Flow.FirstBlocktoPrint == Flow.LastBlocktoPrint)
            return false;
        Pending = false;
        if (StyleHasPseudo(Owner.Style(), pcLink) && !Owner.PaintChildrenOnly())
            Owner.EmitLinkAreas();
        DrawContinuedInlines();
        // After the flow's end a page prints the boxes below it and the way
        // down to them, nothing else.
        if (Owner.GetDocument()->FlowEnded && !InsideOffsetBoxOnPage(Owner)) {
            PaintWaysToOffsetBoxes();
            PaintBoxesBelowBlocks(Z);
            return true;
        }
        std::vector<const TElement*> OffsetBoxesSeen;
        int Steps = 0;
        for (THtLineBlock* B = Flow.FirstBlocktoPrint; B && B != Flow.LastBlocktoPrint && Steps < LineBlockWalkLimit;
             B = B->NextBlock(), ++Steps) {
            if (!B->E || (B->IsText() && BlockZIndex(Owner, *B) != Z))
                continue;
            if (B->Flags.Has(trfOutofFlow) && IsFootNote(B->E))
                Owner.GetDocument()->NotePrintedFootNote(B->E);
            if (B->Flags.Has(trfOutofFlow) && OffsetPaged(*B->E)) {
                if (OnThisPageByOffset(*B->E)) {
                    OffsetBoxesSeen.push_back(B->E);
                    DrawOffsetBox(*B->E, *B);
                }
                continue;
            }
            if (!B->Flags.Has(trfHidden) && (B->IsText() || B->E->Position() != epRunning)) {
                if (B->IsText() && SurfaceCanLayOut())
                    B = PaintLineText(Pass, B);
                else if (!RunsBelowItsBlock(*B->E, *B)) {
                    TrackBoxForEllipsis(Pass, *B);
                    B->E->DrawRun(&Flow, B, Pass.ChildDI);
                }
            }
            NoteProgress(*B);
        }
        PaintOffsetBoxes(OffsetBoxesSeen);
        PaintBoxesBelowBlocks(Z);
        return true;
    }

    bool Pending = false;
    bool OwnBackgrounds = false;

private:
    // Inline elements that began on an earlier page paint their
    // backgrounds, borders and link areas on this page's lines as well: the
    // first run, which paints them, is not on the page. Outer ones first, so
    // that inner backgrounds lie above.
    void DrawContinuedInlines()
    {
        THtLineBlock* First = Flow.FirstBlocktoPrint;
        std::vector<TElement*> Continued;
        for (TElement* E = First ? First->E : nullptr; E && E != &Owner; E = E->Parent())
            if (E->Display() == dsInline && !E->IsText() && E->FirstRun() != First)
                Continued.push_back(E);
        for (auto It = Continued.rbegin(); It != Continued.rend(); ++It)
            (*It)->Draw(&Flow, Pass.ChildDI);
    }

    // The flow's layer of a context that paints its blocks' backgrounds
    // itself starts with them; unpositioned blocks lie in layer 0, and the
    // others keep painting their own.
    void StartLayer(qint32 Z)
    {
        Pass.ChildDI.ZIndex = Z;
        Pass.Line.Reset();
        if (OwnBackgrounds)
            Pass.ChildDI.BackgroundsPaintedIn = Z == 0 && PaintBlockBackgrounds(Owner, Pass.ChildDI) ? &Owner : nullptr;
    }

    bool SurfaceCanLayOut() const
    {
        const THtCanvas& Surface = *Owner.GetDocument()->Surface;
        return SurfaceHas(Surface, hcfSupportsTextLayouts) || SurfaceHas(Surface, hcfSupportsSimpleLayouts);
    }

    bool TextPainterTakes(const THtLineBlock& B) const
    {
        TElementStyle* S = B.E->Style();
        return SurfaceCanLayOut() && (!S || S->NoTextShadow());
    }

    static bool OnThisPageByOffset(const TElement& E) { return E.GetDocument()->MarkIsThisPage(E.Rare().FOffsetPage); }

    static bool InsideOffsetBoxOnPage(const TElement& E)
    {
        for (const TElement* A = &E; A && A != A->GetDocument(); A = A->Parent())
            if (OffsetPaged(*A) && OnThisPageByOffset(*A))
                return true;
        return false;
    }

    // The boxes of this flow that the page shows by their offset while it
    // prints other lines than their static ones.
    void PaintOffsetBoxes(const std::vector<const TElement*>& Seen)
    {
        if (!Owner.Flags.Has(efHasOutOfFlowElements))
            return;
        for (TElement* E : Owner.GetDocument()->OffsetBoxesOnPage) {
            THtLineBlock* B = E->FirstRun();
            if (E->Container == &Owner && B && std::find(Seen.begin(), Seen.end(), E) == Seen.end())
                DrawOffsetBox(*E, *B);
        }
    }

    // The children of Owner that hold boxes this page shows by offset.
    void PaintWaysToOffsetBoxes()
    {
        std::vector<const TElement*> Done;
        for (TElement* Box : Owner.GetDocument()->OffsetBoxesOnPage) {
            TElement* C = Box;
            while (C && C->Container != &Owner && C != C->GetDocument())
                C = dynamic_cast<TElement*>(C->Container);
            THtLineBlock* B = C ? C->FirstRun() : nullptr;
            if (!B || C->Container != &Owner || std::find(Done.begin(), Done.end(), C) != Done.end())
                continue;
            Done.push_back(C);
            if (C == Box)
                DrawOffsetBox(*C, *B);
            else
                C->DrawRun(&Flow, B, Pass.ChildDI);
        }
    }

    // A box that runs over the page's top or bottom shows the part the page
    // area holds, as a fragment of it.
    void DrawOffsetBox(TElement& E, THtLineBlock& B)
    {
        if (RunsBelowItsBlock(E, B))
            return;
        const float Top = OffsetTopOnPage(E);
        DrawClippedToPage(E, B, Flow, Pass.ChildDI, Top, Pass.ChildDI.CY + E.OuterRect.Top - Top);
    }

    // Top is the box's top on the page area, AreaTop the area's top on the
    // surface.
    void DrawClippedToPage(TElement& E, THtLineBlock& B, TFlow& BoxFlow, const THtDrawInfo& DI, float Top,
                           float AreaTop)
    {
        TrackBoxForEllipsis(Pass, B);
        THtDocument* Doc = E.GetDocument();
        const float PageHeight = float(Doc->ClientHeight);
        bool GoesOn = false;
        const float Room = OffsetBoxRoom(E, GoesOn);
        std::optional<TCanvasStateGuard> Clip;
        if (Top < 0 || Top + E.CalcHeight() > Room) {
            float Bottom = Room;
            // A box that pages carry on by its offset ends the page above a
            // line the page bottom (or the end of its block's part on this
            // page) would cut, and the next page starts with that line.
            if (Top + E.CalcHeight() > Room && GoesOn) {
                const float ContentTop = Top + E.InnerRect().Top - E.OuterRect.Top;
                int Budget = LineBlockWalkLimit;
                Bottom = ContentTop + LineCut(E, Room - ContentTop, PageHeight, Budget);
                // Only a cut below the page top moves on.
                if (Bottom > 0 && Bottom < Room) {
                    TElementRareState& R = E.EditRare();
                    R.FLineCutPage = Doc->PageMark();
                    R.FLineCutShift = Room - Bottom;
                } else
                    Bottom = Room;
            }
            THtCanvas& Surface = *Doc->Surface;
            Clip.emplace(Surface);
            Surface.IntersectClip(TRectF{-FarEdge, AreaTop, FarEdge, AreaTop + Bottom});
        }
        E.DrawRun(&BoxFlow, &B, DI);
    }

    // An absolute box of a block that ends on this page while the box runs
    // on below the page area: from here on it is placed by its offset, as
    // boxes of the initial block are, and pages follow until it is printed.
    // Paints this page's part; false for any other box.
    bool RunsBelowItsBlock(TElement& E, THtLineBlock& B)
    {
        THtDocument* Doc = E.GetDocument();
        if (!Doc->Paged || Doc->Page < 0 || E.Position() != epAbsolute || InitialBlockRelative(&E))
            return false;
        // Where the box paints on this page's area.
        THtDrawInfo Placed = Pass.ChildDI;
        E.ContainingBlockRect(Placed);
        const float Top = Placed.CY + E.OuterRect.Top;
        if (!RunsBelowBlock(E)) {
            // What runs below is content, not the empty room of a box drawn
            // a little taller than its page or the sliver of a picture.
            if (E.IsReplacedElement() || ContentBottom(E, Top) <= float(Doc->ClientHeight)
                || !AbsoluteContainingElement(&E)->Flags.Has(efCompletelyDrawn) || InsideBoxPagedByOffset(E)
                || !InBreakableAbsoluteContext(&E) || KeptOnItsSheet(E))
                return false;
            TElementRareState& R = E.EditRare();
            StartOffsetRun(R, *Doc);
            R.FOffsetTop = Top + Doc->PrintedFlowHeight;
            R.FBelowBlockRun = Doc->PagingRun;
            R.FBelowBlockPage = Doc->PageMark();
            Doc->BoxesBelowBlocks.push_back({&E, &Flow, Placed.CX + E.OuterRect.Left});
        }
        // Later pages paint it from the document's pass.
        if (Doc->MarkIsThisPage(E.Rare().FBelowBlockPage)) {
            Doc->OffsetBoxBelowPage = true;
            DrawClippedToPage(E, B, Flow, Pass.ChildDI, Top, 0);
        }
        return true;
    }

    // The document paints the boxes that ran on below their ended blocks,
    // once a page: in its last layer (Z).
    void PaintBoxesBelowBlocks(qint32 Z)
    {
        THtDocument* Doc = Owner.GetDocument();
        const THtZLayers& OwnLayers = Owner.ZLayers;
        if (&Owner != Doc || (Owner.Flags.Has(efStackingContext) && !OwnLayers.empty() && Z != *OwnLayers.rbegin()))
            return;
        const float PageHeight = float(Doc->ClientHeight);
        for (const THtDocument::TBoxBelowBlock& Entry : Doc->BoxesBelowBlocks) {
            TElement& E = *Entry.Box;
            THtLineBlock* B = E.FirstRun();
            const float Top = OffsetTopOnPage(E);
            if (ContentBottom(E, Top) > PageHeight)
                Doc->OffsetBoxBelowPage = true;
            if (Doc->MarkIsThisPage(E.Rare().FBelowBlockPage) || !B || Top >= PageHeight || Top + E.CalcHeight() <= 0)
                continue;
            // Marked as shown by offset, so that its own flow paints even
            // after the document's flow ended.
            E.EditRare().FOffsetPage = Doc->PageMark();
            THtDrawInfo DI = Pass.ChildDI;
            DI.CX = DI.ACX = Entry.Left - E.OuterRect.Left;
            DI.CY = DI.ACY = Top - E.OuterRect.Top;
            // The layers of the stacking context the box paints in, as that
            // context's own pass would.
            const TElement* Context = E.Parent();
            while (Context && Context != Doc && !Context->Flags.Has(efStackingContext))
                Context = Context->Parent();
            const THtZLayers& Layers = (Context ? Context : Doc)->ZLayers;
            std::vector<qint32> Order(Layers.begin(), Layers.end());
            if (Order.empty())
                Order.push_back(0);
            for (qint32 Layer : Order) {
                DI.ZIndex = Layer;
                DrawClippedToPage(E, *B, *Entry.Flow, DI, Top, 0);
            }
        }
    }

    void NoteProgress(const THtLineBlock& B)
    {
        const TElement* E = B.E;
        if (Pending || B.Flags.Has(trfInlineEnd) || !E->Flags.Has(efCompletelyDrawn)) {
            const TElementPosition P = E->Position();
            const TElementStyle* S = Owner.Style();
            const bool Visible = S && std::fabs(S->CalculatedOpacity) >= 1e-4f;
            if (!E->Flags.Has(efCompletelyDrawn) && E->SelfFlow && P != epAbsolute && P != epRunning && Visible)
                Pending = true;
            return;
        }
        Flow.SetFirstNonPrintedBlock(B.NextBlock());
    }

    TElement& Owner;
    TInnerPaintPass& Pass;
    TFlow& Flow;
};

}  // namespace

void TElement::DrawInnerElements(TFlow* /*Flow*/, const THtDrawInfo& DI)
{
    TFlow* F = SelfFlow.get();
    TElementStyle* S = Style();
    if (!F || !F->FirstBlock || !S || !Document || !Document->Surface)
        return;
    const bool Paged = Document->Paged;
    if (Paged && Document->Page > 0)
        FixRaisedRuns(DI);
    if (Paged && Document->Page >= 0)
        FixLoweredRuns(DI);
    if (Display() == dsListItem && DI.ZIndex == S->ZIndex && MarkerOnThisPage() && !PaintChildrenOnly())
        DrawListMarker(DI);

    const TDisplayStyle D = Display();
    if (!Flags.Has(efHasOutOfFlowElements) && D != dsTableRow && D != dsTableRowGroup) {
        if (!RectInView(ShiftedRect(F->ContentRect, DI.CX + OuterRect.Left, DI.CY + OuterRect.Top))) {
            if (!Paged)
                return;
            if (!Flags.Has(efCompletelyDrawn)
                && (F->CullSkippedPage() == 0 || Document->MarkIsThisPage(F->CullSkippedPage()))) {
                F->SetCullSkippedPage(Document->Page < 0 ? 0 : Document->PageMark());
                return;
            }
            F->SetFirstNonPrintedBlock(F->LastBlocktoPrint);
            F->SetCullSkippedPage(0);
            return;
        }
        F->SetCullSkippedPage(0);
    }
    if (!Flags.Has(efSpellChecked))
        ProcessSpellcheck();

    TInnerPaintPass Pass;
    Pass.Container = this;
    Pass.Flow = F;
    const TPointF Origin = FlowOrigin(*this, DI);
    Pass.PaintOriginX = Origin.X;
    Pass.PaintOriginY = Origin.Y;
    Pass.ChildDI = DI;
    LocalToDocument(Pass.ChildDI.CX, Pass.ChildDI.CY);
    Pass.TextLayouts = SurfaceHas(*Document->Surface, hcfSupportsTextLayouts);
    Pass.MergeMask = {trfText};
    if (S->TextAlign() == thJustify || HasWordSpacing(F->FirstBlock->E))
        Pass.MergeMask = {trfText, trfSpace, trfBlank};

    std::vector<qint32> Layers{DI.ZIndex};
    if (Flags.Has(efStackingContext))
        Layers = ZLayers;
    TLayerWalk Walk(*this, Pass);
    // A block whose backgrounds phase its context ran passes that on.
    Walk.OwnBackgrounds = !BackgroundsPaintedBefore(*this, DI);
    if (!Walk.OwnBackgrounds)
        Pass.ChildDI.BackgroundsPaintedIn = this;
    if (!Paged) {
        for (qint32 Z : Layers)
            Walk.Screen(Z);
        return;
    }
    // A stacking context repeats the fixed boxes of its layers on every
    // page, above what the layer printed.
    const bool Repeats = Flags.Has(efStackingContext) && !Document->PageFixedLayers.isEmpty();
    const auto Repeat = [&](qint32 Z) {
        const auto It = Repeats ? Document->PageFixedLayers.constFind({this, Z}) : Document->PageFixedLayers.cend();
        if (It != Document->PageFixedLayers.cend())
            Document->DrawPageFixedBoxes(It.value());
    };
    for (std::size_t i = 0; i < Layers.size(); ++i) {
        if (!Walk.Paged(Layers[i])) {
            // Nothing of the flow is left for this page; its repeats are.
            for (std::size_t j = i; j < Layers.size(); ++j)
                Repeat(Layers[j]);
            return;
        }
        Repeat(Layers[i]);
    }
    if (StyleHasPseudo(S, pcLink))
        Document->Surface->EndLink();
    if (!Walk.Pending)
        F->SetFirstNonPrintedBlock(F->LastBlocktoPrint);
}

bool TElement::MarkerOnThisPage() const
{
    if (!Document || !Document->Paged || !SelfFlow)
        return true;
    int Steps = 0;
    for (const THtLineBlock* B = SelfFlow->FirstBlock; B && Steps < LineBlockWalkLimit; B = B->NextBlock(), ++Steps)
        if (!B->Flags.Has(trfHidden))
            return B == SelfFlow->FirstBlocktoPrint;
    return true;
}

void TElement::EmitLinkAreas()
{
    if (!Document || !Document->Paged || !Document->ExportHyperlinks || !Document->Surface)
        return;
    THtCanvas& Surface = *Document->Surface;
    const QString Href = GetAttribute(u"href");
    Surface.BeginLink(Href, GetAttribute(u"title"));
    // Blocks inside an inline link are clickable too, each page over the
    // slice it shows; the link's empty fragments beside them give nothing.
    const std::vector<TRectF> Held = HeldBlockRects();
    for (const TLineFragment& Fragment : VisibleLineFragments()) {
        const TRectF R = ShiftedRect(Fragment.R, GetSurfaceLeft(), GetSurfaceTop());
        if (!Held.empty() && R.Right <= R.Left && Fragment.Hang <= 0)
            continue;
        Surface.DrawLink(R, Href, false);
        if (Fragment.Hang > 0)
            Surface.DrawLink(TRectF{R.Right, R.Top, R.Right + Fragment.Hang, R.Bottom}, Href, false);
    }
    const bool Clipped = !InAbsoluteContext();
    const float PageTop = float(std::lround(Document->MarginTop + Document->PaddingTop));
    for (TRectF R : Held) {
        if (Clipped) {
            R.Top = std::max(R.Top, PageTop);
            R.Bottom = std::min(R.Bottom, Document->PageBottom());
        }
        if (R.Bottom > R.Top && R.Right > R.Left)
            Surface.DrawLink(R, Href, false);
    }
}

void TElement::FixRaisedRuns(const THtDrawInfo& DI)
{
    TFlow* F = SelfFlow.get();
    if (!F || !Document || Document->MarkIsThisPage(F->RelPassPage))
        return;
    F->RelPassPage = Document->PageMark();
    const TPointF O = FlowOrigin(*this, DI);
    int Steps = 0;
    for (THtLineBlock* B = F->FirstBlocktoPrint; B && B != F->LastBlocktoPrint && Steps < LineBlockWalkLimit;
         B = B->NextBlock(), ++Steps) {
        TElement* Shifted = nullptr;
        const float Shift = RelativeRunShift(*B, Shifted);
        if (Shift >= 0)
            continue;
        bool Repair = Document->MarkIsThisPage(Shifted->Rare().FRelDropPage);
        if (!Repair && B->IsText() && B->LogicalWidth > 0 && Document->PageBottom() >= -Shift) {
            const TRectF R = ShiftedRect(B->LogicalR(), O.X, O.Y);
            Repair = !RectInView(R) && RectInView(ShiftedRect(R, 0, -Shift));
        }
        if (Repair) {
            B->Top -= Shift;
            Shifted->EditRare().FRelDropPage = Document->PageMark();
        }
    }
}

void TElement::FixLoweredRuns(const THtDrawInfo& DI)
{
    TFlow* F = SelfFlow.get();
    if (!F || !Document)
        return;
    const TPointF O = FlowOrigin(*this, DI);
    std::vector<TElement*> Lowered;
    const auto Walk = [&](const auto& Visit) {
        int Steps = 0;
        for (THtLineBlock* B = F->FirstBlocktoPrint; B && B != F->LastBlocktoPrint && Steps < LineBlockWalkLimit;
             B = B->NextBlock(), ++Steps) {
            TElement* Shifted = nullptr;
            const float Shift = RelativeRunShift(*B, Shifted);
            if (Shift > 0)
                Visit(*B, Shifted, Shift);
        }
    };
    Walk([&](THtLineBlock& B, TElement* Shifted, float Shift) {
        if (!B.IsText() || B.LogicalWidth <= 0 || Shift > Document->PageBottom())
            return;
        if (std::find(Lowered.begin(), Lowered.end(), Shifted) != Lowered.end())
            return;
        const TRectF R = ShiftedRect(B.LogicalR(), O.X, O.Y);
        if (!RectInView(R) && RectInView(ShiftedRect(R, 0, -Shift)))
            Lowered.push_back(Shifted);
    });
    if (Lowered.empty())
        return;
    Walk([&](THtLineBlock& B, TElement* Shifted, float Shift) {
        if (std::find(Lowered.begin(), Lowered.end(), Shifted) != Lowered.end())
            B.Top -= Shift;
    });
}
