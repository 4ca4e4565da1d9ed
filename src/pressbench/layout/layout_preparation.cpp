/*
 * Prepares a tree of elements for a layout run and passes sizes back up from it. BeforeCalcLayout
 * goes down the tree and resets page marks, margins and flows, while ExtendDocumentExtent lets one
 * element's box widen the document's content size and its container's flow. NoteContainerRead
 * stores which container size was read, and CheckContainerReads holds that value against the
 * present size. CalcSizeForPrint runs the size calculation at page width, with the host's handler
 * taken off meanwhile.
 */
#include "pressbench/layout/document.h"
#include "pressbench/layout/element_style.h"
#include "pressbench/layout/flow.h"
#include "pressbench/layout/layout_round.h"
#include "pressbench/layout/line_block.h"
#include "pressbench/layout/paged_boxes.h"

#include <algorithm>

namespace {

bool HasMarginGroup(const TElement* E)
{
    return E->Style() && E->Style()->GeneralProps.Has(cgMargin);
}

// Hidden blocks a line clamp left at the end of the chain go.
void DropHiddenTail(TFlow* F)
{
    // Only the trailing run of hidden blocks goes; a hidden block with a visible one after it
    // stays. The step limit ends the walk even on a chain that loops.
    for (int Steps = 0; F->LastBlock && F->LastBlock->Flags.Has(trfHidden) && Steps < LineBlockWalkLimit; ++Steps) {
        THtLineBlock* Previous = F->LastBlock->PreviousBlock();
        if (Previous)
            Previous->SetNextBlock(nullptr);
        else
            F->FirstBlock = nullptr;
        F->LastBlock = Previous;
    }
}

void ResetFlow(TElement* E, TFlow* F)
{
    F->ClampRestore();
    DropHiddenTail(F);
    F->RelPassPage = 0;
    // Must follow DropHiddenTail, which may change FirstBlock, down to null when every block was
    // hidden.
    F->SetFirstNonPrintedBlock(F->FirstBlock);
    F->MarkLogs.reset();
    F->Line = 0;
    F->FLines.assign(1, THtLineInfo{});
    THtLineInfo& L = F->FLines[0];
    if (TElementStyle* S = E->Style()) {
        TMeasure LH;
        S->LineHeight(LH);
        L.Height = LH.GetValue();
    }
    F->FPenX = float(F->TextIndent);
    // The band is at least 1 high, so GetLeft and GetRight never get an empty one when the line
    // height is zero or there is no style.
    const float Band = std::max(L.Height, 1.0f);
    L.LeftOffset = LayoutRound(float(F->TextIndent) + E->GetLeft(Band, 0));
    L.RightOffset = LayoutRound(E->GetRight(Band, 0));
    F->FContentBottom = 0;
    F->StartY = 0;
    F->FCurY = E->VDelta + F->StartY;
}

bool IsVisibleOverflow(TElementOverflow O)
{
    return O == eoVisible;
}

}  // namespace

void TElement::ReadAreaMargins()
{
    TElementStyle* S = Style();
    if (!S || !HasMarginGroup(this) || !TakesMargins())
        return;
    if (Display() != dsInline) {
        MarginTop = S->MarginTopPx();
        MarginBottom = S->MarginBottomPx();
    }
    MarginRight = S->MarginRightPx();
    MarginLeft = S->MarginLeftPx();
    // A vertical element keeps its margins turned: a style with top 10 and left 4 ends as
    // MarginTop 4 and MarginLeft 10.
    if (Flags.Has(efVertical)) {
        std::swap(MarginTop, MarginLeft);
        std::swap(MarginBottom, MarginRight);
    }
}

// Reads the margins again once the width they are based on has moved by more than 0.01 since the
// last read; smaller differences count as float noise.
void TElement::ReadContainerMargins()
{
    TElementStyle* S = Style();
    if (!S || !S->MarginOfContainer || !HasMarginGroup(this) || !TakesMargins() || Container == this || IsPageFixed())
        return;
    const float Base = S->MarginBaseWidth();
    if (std::fabs(Base - Rare().FMarginBase) > 0.01f) {
        EditRare().FMarginBase = Base;
        ReadAreaMargins();
    }
}

void TElement::BeforeCalcLayout()
{
    StartPage = -1;
    if (FRare && FRare->HasPageMarks())
        EditRare().ResetPageMarks();
    FSpansColumns = false;
    Flags.Exclude(efPBBeforeProcessed);
    Flags.Exclude(efPBAfterProcessed);

    if (HasMarginGroup(this) && TakesMargins()) {
        ReadAreaMargins();
        if (Style()->MarginOfContainer) {
            const float Base = Style()->MarginBaseWidth();
            // A base of 0 is stored only if FRare exists, where it has to replace an older base.
            // ReadContainerMargins compares against this value.
            if (FRare || Base != 0)
                EditRare().FMarginBase = Base;
        }
    } else {
        // ReadAreaMargins leaves the fields alone in this case, so margins from an earlier run
        // must be cleared here.
        MarginTop = MarginRight = MarginBottom = MarginLeft = 0;
    }
    if (SelfFlow)
        ResetFlow(this, SelfFlow.get());
    if (THtLineBlock* B = FirstRun())
        B->Flags.Exclude(trfProcessed);

    if (TElement* P = Pseudo(psBefore))
        P->BeforeCalcLayout();
    // Children with dsNone are passed over with their whole subtree and keep the state they had.
    for (int i = 0; i < Count(); ++i)
        if (TElement* C = ChildElement(i); C && C->Display() != dsNone)
            C->BeforeCalcLayout();
    if (TElement* P = Pseudo(psAfter))
        P->BeforeCalcLayout();
}

void TElement::ExtendDocumentExtent()
{
    const TElementPosition Pos = Position();
    const TDisplayStyle D = Display();
    if (!Document || Pos == epFixed || Pos == epRunning || D == dsInline || D == dsInlineBlock || D == dsTableCell)
        return;
    bool GrowX = true;
    bool GrowY = true;
    // Each axis is dropped on its own: under a container that clips only in x, the element can
    // still add to ContentHeight. Once both are gone, the container's flow is not updated either.
    for (const TStyledHTMLNode* C = Container; C && C != Document; C = C->Container) {
        if (Document->Paged && IsPositionedRoot(C))
            break;
        if (const TBaseElementStyle* S = C->BaseStyle()) {
            GrowX = GrowX && IsVisibleOverflow(S->OverflowX());
            GrowY = GrowY && IsVisibleOverflow(S->OverflowY());
        }
        if (C->Position() == epFixed || (!GrowX && !GrowY))
            return;
        // A node that is its own container would keep the walk going forever.
        if (C == C->Container)
            break;
    }
    TRectF R = BorderRect();
    TElementStyle* S = Style();
    // Flow content may stick out of the border box. With a border box ending at 100 and content at
    // 140, the right edge becomes 140 if overflow in x is visible and stays 100 otherwise.
    if (SelfFlow && D != dsTable) {
        const TRectF& F = SelfFlow->ContentRect;
        R.Left = std::min(F.Left, R.Left);
        R.Top = std::min(F.Top, R.Top);
        if (!S || IsVisibleOverflow(S->OverflowX()))
            R.Right = std::max(F.Right, R.Right);
        if (!S || IsVisibleOverflow(S->OverflowY()))
            R.Bottom = std::max(F.Bottom, R.Bottom);
    }
    const float X = GetRealLeft();
    const float Y = GetRealTop();
    TRectF Real{R.Left + X, R.Top + Y, R.Right + X, R.Bottom + Y};
    if (S && S->HasTransform())
        Real = M.TransformRect(Real);
    if (GrowX)
        Document->ContentWidth = std::max(Real.Right - Document->LeftDelta(), Document->ContentWidth);
    if (GrowY)
        Document->ContentHeight = std::max(Real.Bottom - Document->TopDelta(), Document->ContentHeight);
    auto* C = dynamic_cast<TElement*>(Container);
    if (C && C != this && C->SelfFlow)
        C->SelfFlow->UpdateContentRect({Real.Left - X, Real.Top - Y, Real.Right - X, Real.Bottom - Y});
}

void TElement::NoteContainerRead(IMeasureElement* AContainer, bool IsWidth, float Value)
{
    if (Document)
        Document->FContainerQueryRead = true;
    auto* C = dynamic_cast<TStyledHTMLNode*>(AContainer);
    if (!C)
        return;
    const quint8 Bit = IsWidth ? 1 : 2;
    // The first value read for an axis stands until CheckContainerReads clears the mask; later
    // reads do not replace it.
    if (C->CQReadMask & Bit)
        return;
    C->CQReadMask |= Bit;
    (IsWidth ? C->CQReadW : C->CQReadH) = Value;
}

void TElement::CheckContainerReads(bool Reset, bool& Changed)
{
    // A read of 300 is contradicted by a present size of 301 but not by 300.4. A present size of
    // 0.5 or less contradicts nothing.
    const auto Contradicted = [](float Now, float Read) { return Now > 0.5f && std::fabs(Now - Read) > 0.51f; };
    if (Reset)
        CQReadMask = 0;
    else if (((CQReadMask & 1) && Contradicted(InnerWidth(), CQReadW))
             || ((CQReadMask & 2) && Contradicted(InnerHeight(), CQReadH))) {
        Changed = true;
        return;
    }
    // The loop stops as soon as Changed is true, so callers must pass it in as false, for a reset
    // too, or no child is visited.
    for (int i = 0; i < Count() && !Changed; ++i)
        if (TElement* C = ChildElement(i))
            C->CheckContainerReads(Reset, Changed);
}

void THtDocument::CalcSizeForPrint()
{
    // Restores the footnote state and the host's handler on every exit.
    struct TPrintStateGuard
    {
        THtDocument& D;
        qint32 SavedForcedPageMark;
        THtDocumentEvent SavedHandler;
        ~TPrintStateGuard()
        {
            D.PageFootnotes.clear();
            D.FootnoteWindows.clear();
            D.FootnoteHeight = 0;
            D.FootnoteReserve = 0;
            D.ForcedPageMark = SavedForcedPageMark;
            D.OnSizeChanged = std::move(SavedHandler);
        }
    } Guard{*this, ForcedPageMark, std::move(OnSizeChanged)};
    // Moving from a handler need not empty it, so it is cleared explicitly before CalcSize runs.
    OnSizeChanged = nullptr;
    ClientWidth = LayoutRound(PageWidthPixels - float(PageMargins.Right) - float(PageMargins.Left));
    // Client sizes are in units of 1/96 inch and CalcSize gets device pixels: at 192 DPI the scale
    // is 2, and a ClientWidth of 700 becomes 1400.
    const float Scale = float(DPI) / 96.0f;
    CalcSize(TRect{0, 0, LayoutRound(Scale * float(ClientWidth)), LayoutRound(Scale * float(ClientHeight))});
}
