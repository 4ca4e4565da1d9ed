/*
 * Finds the element under the mouse by walking the element tree from the last painted element to
 * the first, and picks the sizing cursor on the same way. MouseMove goes into the children before
 * it tests its own element, so a descendant claims Event.Target ahead of its ancestors. Results
 * travel through the document's Event.Target, Cursor and SizingElement; the return value is false
 * on every path. MouseEnter and MouseLeave switch the hover pseudo-class and then tell the
 * document's callbacks.
 */
#include "pressbench/layout/mouse_walk.h"

#include "pressbench/css/element_style.h"
#include "pressbench/dom/ht_text.h"
#include "pressbench/layout/document.h"
#include "pressbench/layout/draw_info.h"
#include "pressbench/layout/element_style.h"
#include "pressbench/layout/flow.h"
#include "pressbench/layout/layout_round.h"
#include "pressbench/layout/line_block.h"
#include "pressbench/layout/table_queries.h"
#include "pressbench/layout/text_element.h"

#include <cmath>

namespace {

bool IsTableOrRow(const TElement* E)
{
    return TableQueries().IsTable(E) || TableQueries().IsTableRow(E);
}

// An element without a style counts as layer 0.
int ZIndexOf(const TElement& E)
{
    return E.Style() ? E.Style()->ZIndex : 0;
}

bool OverflowVisible(TElementOverflow O)
{
    return O == eoVisible;
}

// The elements the walk visits below E, last painted first: the elements
// of the own flow's blocks (one call per run of blocks of one element), or
// the non-text children.
std::vector<TElement*> WalkChildren(TElement& E)
{
    std::vector<TElement*> Result;
    if (!E.IsReplacedElement() && E.SelfFlow && E.Tag() != u"g") {
        const TElement* Previous = nullptr;
        int Steps = 0;
        for (THtLineBlock* B = E.SelfFlow->LastBlock; B && Steps < LineBlockWalkLimit;
             B = B->PreviousBlock(), ++Steps) {
            // Skipped blocks leave Previous alone, so two blocks of one element with only text
            // between them still count as one run. The runs A, B, A give three entries, with A
            // visited twice.
            if (B->Flags.Has(trfHidden) || B->Flags.Has(trfInlineEnd) || B->Flags.Has(trfText) || !B->E)
                continue;
            if (B->E != Previous && B->E != &E)
                Result.push_back(B->E);
            Previous = B->E;
            if (B == E.SelfFlow->FirstBlock)
                break;
        }
        return Result;
    }
    for (int I = E.Count() - 1; I >= 0; --I)
        if (TElement* C = E.ChildElement(I); C && C->ClassType() != TTextElement::StaticClass())
            Result.push_back(C);
    return Result;
}

}  // namespace

// The callbacks run only when ApplyPseudoClass answers true, so a refused change announces
// nothing.
void TElement::MouseEnter()
{
    TElementStyle* S = Style();
    if (!S || !Document || !S->ApplyPseudoClass(pcHover, true))
        return;
    Document->DoElementEnter(this);
    if (S->CurrentPC.Contains(pcLink) && Document->OnURLEnter)
        Document->OnURLEnter(this);
}

// Checking pcHover first keeps an element that is not hovered from being announced as left.
void TElement::MouseLeave()
{
    TElementStyle* S = Style();
    if (!S || !Document || !S->CurrentPC.Contains(pcHover) || !S->ApplyPseudoClass(pcHover, false))
        return;
    Document->DoElementExit(this);
    if (S->CurrentPC.Contains(pcLink) && Document->OnURLExit)
        Document->OnURLExit(this);
}

bool TElement::MouseMove(int X, int Y, const THtDrawInfo& DI, bool Outside, TShiftState State)
{
    TElementStyle* S = Style();
    THtDocument* Doc = Document;
    // A stacking context belongs to one layer, so in another layer's pass its whole subtree is
    // skipped. Any other element of a different z-index still passes the walk on to its children
    // and drops out later, before its own hit test.
    if (!S || !Doc || (Flags.Has(efStackingContext) && ZIndexOf(*this) != DI.ZIndex) || !Flags.Has(efVisible))
        return false;
    const bool TableLike = IsTableOrRow(this);
    const bool WalksChildren = SelfFlow || IsReplacedElement() || Tag() == u"g";
    if (WalksChildren && Count() > 0) {
        THtDrawInfo D = DI;
        ContainingBlockRect(D);
        TPointF P{float(X), float(Y)};
        TransformPoint(P);
        const float LX = float(X) - D.CX - OuterRect.Left;
        const float LY = float(Y) - D.CY - OuterRect.Top;
        // Without out-of-flow elements a point above or below the flow's content can meet no
        // child, so the walk below is spared. With content from 0 to 200, a point at 250 skips the
        // children. Rows and row groups are exempt.
        const bool InFlowOnly = !Flags.Has(efHasOutOfFlowElements) && !TableQueries().IsTableRow(this)
                                && Display() != dsTableRow && Display() != dsTableRowGroup;
        if (!InFlowOnly || !SelfFlow || FloatInRange(LY, SelfFlow->ContentRect.Top, SelfFlow->ContentRect.Bottom)) {
            // Only an axis whose overflow is not visible clips. With width 300 and margins of 10,
            // a point at 295 lies outside the clip. Children are then still walked, but with
            // Outside set, which also keeps them from offering resize edges.
            bool NotClipped =
                !((!OverflowVisible(S->OverflowX()) && Display() != dsTableRowGroup
                   && !FloatInRange(LX, MarginLeft, CalcWidth() - MarginRight))
                  || (!OverflowVisible(S->OverflowY()) && !FloatInRange(LY, MarginTop, CalcHeight() - MarginBottom)));
            const int CX = LayoutRound(P.X);
            const int CY = LayoutRound(P.Y);
            THtDrawInfo ChildDI = D;
            LocalToDocument(ChildDI.CX, ChildDI.CY);
            const auto Dispatch = [&](const THtDrawInfo& Layer) {
                for (TElement* C : WalkChildren(*this)) {
                    C->MouseMove(CX, CY, Layer, Outside || !NotClipped, State);
                    // The first hit ends the walk, except in tables and rows, where the remaining
                    // children still run their sizing checks. Event.Target keeps the first hit
                    // there, since it is only set while null.
                    if (Doc->Event.Target && !TableLike)
                        return;
                }
            };
            if (Flags.Has(efStackingContext)) {
                // Layers are taken from the back. With ZLayers holding 0 and then 5, the children
                // are walked for 5 first, and for 0 only when that found no target.
                for (auto Z = ZLayers.rbegin(); Z != ZLayers.rend(); ++Z) {
                    ChildDI.ZIndex = *Z;
                    Dispatch(ChildDI);
                    if (Doc->Event.Target && !TableLike)
                        break;
                }
            } else {
                if (OverflowVisible(S->OverflowX()) && OverflowVisible(S->OverflowY()))
                    NotClipped = NotClipped || ZIndexOf(*this) < DI.ZIndex;
                Dispatch(ChildDI);
            }
        }
    }
    if (ZIndexOf(*this) != DI.ZIndex)
        return false;
    THtDrawInfo D = DI;
    ContainingBlockRect(D);
    TPointF P{float(X), float(Y)};
    TransformPoint(P);

    if (!Doc->Event.Target && S->PointerEvents() != peNone && Display() != dsTable && Display() != dsTableRowGroup
        && ContainsPoint(true, Outside, D.CY, D.CX, P.Y, P.X))
        Doc->Event.Target = this;

    const TElementResize Resize = S->Resize();
    const float Left = D.CX + OuterRect.Left;
    const float Right = D.CX + OuterRect.Right;
    const float Top = D.CY + OuterRect.Top;
    const float Bottom = D.CY + OuterRect.Bottom;
    // While the left button is down, the SizingElement chosen before the press must survive, so no
    // new one is picked. The edge test is strict: with Right at 200, 203 hits and 204 does not.
    // Near the corner of an erBoth element the vertical check runs last and wins.
    if (!Outside && Doc->EnableResize && !(State & ssLeft)) {
        if ((Resize == erBoth || Resize == erHorizontal) && std::fabs(P.X - Right) < 4
            && FloatInRange(P.Y, Top, Bottom)) {
            Doc->Cursor = crHSplit;
            Doc->SizingElement = this;
        }
        if ((Resize == erBoth || Resize == erVertical) && std::fabs(P.Y - Bottom) < 4
            && FloatInRange(P.X, Left, Right)) {
            Doc->Cursor = crVSplit;
            Doc->SizingElement = this;
        }
    }
    if (Flags.Has(efDesignerSelected) && !Flags.Has(efTableCell) && !TableQueries().IsTableCell(this)
        && Resize != erNone) {
        const TCursor Handle =
            HandleCursor(SizingHandleAt(TRectF{Left, Top, Right, Bottom}, LayoutRound(P.X), LayoutRound(P.Y)));
        if (Handle != crDefault) {
            Doc->Cursor = Handle;
            Doc->SizingElement = this;
        }
    }
    return false;
}

TCursor TElement::CssCursorToCursor(TCSSCursor C)
{
    switch (C) {
    case ecCrossHair: return crCross;
    case ecPointer: return crHandPoint;
    case ecText: return crIBeam;
    case ecHelp: return crHelp;
    case ecWResize:
    case ecEResize: return crSizeWE;
    case ecNResize:
    case ecSResize: return crSizeNS;
    default: return crDefault;
    }
}

int TElement::SizingHandleAt(const TRectF& R, int X, int Y)
{
    return ResizeHandleAt(R, float(X), float(Y));
}

// Opposite handles add up to 9 and share a cursor, for example 3 and 6. Any other number gives
// crDefault, which MouseMove takes as no handle hit.
TCursor TElement::HandleCursor(int Handle)
{
    switch (Handle) {
    case 1:
    case 8: return crSizeNWSE;
    case 2:
    case 7: return crSizeNS;
    case 3:
    case 6: return crSizeNESW;
    case 4:
    case 5: return crSizeWE;
    default: return crDefault;
    }
}
