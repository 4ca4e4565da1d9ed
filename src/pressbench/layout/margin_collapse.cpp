#include "pressbench/css/element_style.h"
#include "pressbench/layout/document.h"
#include "pressbench/layout/flow.h"
#include "pressbench/layout/flow_rules.h"
#include "pressbench/layout/layout_round.h"
#include "pressbench/layout/line_block.h"

#include <algorithm>
#include <cstdlib>

namespace {

// An in-flow block whose vertical margins take part in collapsing.
bool CollapsesMargins(const TElement* E)
{
    if ((E->GetDocument() && E == E->GetDocument()->BodyElement) || E->Flags.Has(efText) || E->IsFloated())
        return false;
    if (E->Position() != epStatic && E->Position() != epRelative)
        return false;
    switch (E->Display()) {
    case dsBlock:
    case dsTable:
    case dsTableRow:
    case dsTableRowGroup:
    case dsListItem:
    case dsFlex: return true;
    default: return false;
    }
}

TElement* FirstBoxElement(const THtLineInfo& Line)
{
    return Line.FirstBox ? Line.FirstBox->E : nullptr;
}

// A line of no height that starts with an absolutely positioned box: it
// holds nothing else, and margins collapse across it as if it were not
// there.
bool OutOfFlowLine(const THtLineInfo& Line)
{
    const TElement* E = FirstBoxElement(Line);
    return E && IsOutOfFlowPosition(E->Position()) && Line.Height == 0;
}

// The line before Line of Flow whose box margins collapse with, passing over
// out-of-flow lines; -1 when there is none before it.
int CollapsingLineBefore(const TFlow* Flow, int Line)
{
    int k = std::min(Line, Flow->LineCount()) - 1;
    while (k >= 0 && OutOfFlowLine(Flow->FLines[std::size_t(k)]))
        --k;
    return k;
}

void AddMarginGroup(TStyledHTMLNode* E)
{
    if (TBaseElementStyle* S = E->BaseStyle())
        S->GeneralProps.Include(cgMargin);
}

// The bottom margin a previous sibling hands on: its own, or when it is 0
// and the sibling's height follows its content, that of its last block.
int PreviousBottomMargin(const TElement* C)
{
    int Prev = LayoutRound(C->MarginBottom);
    if (Prev != 0 || !C->SelfFlow || C->SizeFlags.Has(sfFixedHeight) || C->SizeFlags.Has(sfDefiniteHeight))
        return Prev;
    TFlow* F = C->SelfFlow.get();
    if (F->LineCount() == 0)
        return Prev;
    const THtLineInfo& Last = F->FLines.back();
    const TElement* LastBox = Last.IsBlock ? FirstBoxElement(Last) : nullptr;
    if (LastBox && LastBox->MarginNotAuto(bsBottom))
        return LayoutRound(LastBox->MarginBottom);
    return Prev;
}

TCSSGeneralProperties WithoutMarginGroup(TCSSGeneralProperties P)
{
    TCSSGeneralProperties R;
    for (TCSSGeneralProperty G : {cgBorder, cgPadding, cgBackground})
        if (P.Has(G))
            R.Include(G);
    return R;
}

// The flow that places E: its container's own flow.
TFlow* ContainerFlow(const TElement* E)
{
    auto* P = dynamic_cast<TElement*>(E->Container);
    return P && P != E ? P->SelfFlow.get() : nullptr;
}

// The bottom margin of the block before E in its container's flow when E's
// top margin collapses with it (a sibling with content); 0 otherwise.
int SiblingMarginBefore(const TElement* E)
{
    const TFlow* F = ContainerFlow(E);
    if (!F || F->Line > F->LineCount())
        return 0;
    const int k = CollapsingLineBefore(F, F->Line);
    if (k < 0)
        return 0;
    const THtLineInfo& Before = F->FLines[std::size_t(k)];
    const TElement* C = Before.IsBlock ? FirstBoxElement(Before) : nullptr;
    if (!C || !C->MarginNotAuto(bsBottom) || C->InnerHeight() == 0)
        return 0;
    return PreviousBottomMargin(C);
}

}  // namespace

void THtDocument::NoteMarginUndo(TStyledHTMLNode* E)
{
    if (FootnoteTrialDepth > 0)
        MarginUndoLog.push_back({E, E->MarginTop, E->MarginBottom, E->OuterRect.Bottom,
                                 E->BaseStyle() && E->BaseStyle()->GeneralProps.Has(cgMargin)});
}

void THtDocument::UndoMargins(std::size_t Keep)
{
    while (MarginUndoLog.size() > Keep) {
        const THtMarginUndo U = MarginUndoLog.back();
        MarginUndoLog.pop_back();
        U.E->MarginTop = U.MarginTop;
        U.E->MarginBottom = U.MarginBottom;
        U.E->OuterRect.Bottom = U.OuterBottom;
        if (TBaseElementStyle* S = U.E->BaseStyle(); S && !U.HadMargin)
            S->GeneralProps = WithoutMarginGroup(S->GeneralProps);
        U.E->CalcRects();
    }
}

int TElement::CollapseTopMargin(TFlow* Flow, int Margin)
{
    if (!CollapsesMargins(this) || !Flow)
        return 0;
    if (Document && Document->Paged && SelfFlow && !NotOnEarlierPage())
        return 0;
    if (Flow->Line > Flow->LineCount())
        return 0;
    const int Before = CollapsingLineBefore(Flow, Flow->Line);
    if (Before >= 0 && !Flow->FLines[std::size_t(Before)].IsBlock)
        return 0;
    TElement* C = Before >= 0 ? FirstBoxElement(Flow->FLines[std::size_t(Before)]) : dynamic_cast<TElement*>(Container);
    if (!C)
        return 0;
    if (C == Container) {
        if (Container == this || !C->MarginCollapsible(bsTop))
            return 0;
        if (C->MarginTop >= float(Margin))
            return Margin;
        const int R = C->CollapseTopMargin(ContainerFlow(C), Margin);
        if (R >= Margin)
            return R;
        // The space that already stands above C's border edge: its own
        // margin and what is left of the margin before it after the two
        // collapsed by R (all of it when C's own margin is 0). Summed as
        // floats: margins from documents reach the ends of int.
        const float Standing = float(LayoutRound(C->MarginTop)) + float(SiblingMarginBefore(C)) - float(R);
        const int Extra = LayoutRound(float(Margin) - Standing);
        if (Extra <= 0)
            return Margin;
        if (Document)
            Document->NoteMarginUndo(C);
        C->MarginTop += float(Extra);
        AddMarginGroup(C);
        C->CalcRects();
        return Margin;
    }
    if (!C->MarginNotAuto(bsBottom))
        return 0;
    if (C->InnerHeight() == 0)
        return LayoutRound(std::min(C->MarginBottom + C->MarginTop, MarginTop));
    const int Own = LayoutRound(MarginTop);
    const int Prev = PreviousBottomMargin(C);
    if (Prev < Own)
        return Prev;
    if (Own >= 0)
        return Own;
    return std::min(std::abs(Prev), std::abs(Own));
}

int TElement::CollapseBottomMargin(TFlow* Flow)
{
    if (!CollapsesMargins(this) || !Flow)
        return 0;
    TElement* C = nullptr;
    const int Line = Flow->Line;
    if (Line >= Flow->LineCount() - 1)
        C = dynamic_cast<TElement*>(Container);
    else if (Flow->FLines[std::size_t(Line + 1)].IsBlock)
        C = FirstBoxElement(Flow->FLines[std::size_t(Line + 1)]);
    if (!C || C != Container || !C->MarginCollapsible(bsBottom))
        return 0;
    const int Result = std::max(LayoutRound(MarginBottom - C->MarginBottom), 0);
    if (MarginBottom > C->MarginBottom) {
        if (Document)
            Document->NoteMarginUndo(C);
        C->OuterRect.Bottom += MarginBottom - C->MarginBottom;
        C->MarginBottom = MarginBottom;
        AddMarginGroup(C);
        C->CalcRects();
    }
    return Result;
}
