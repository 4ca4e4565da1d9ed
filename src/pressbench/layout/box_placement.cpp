#include "pressbench/css/float_map.h"
#include "pressbench/layout/document.h"
#include "pressbench/layout/element_style.h"
#include "pressbench/layout/flow.h"
#include "pressbench/layout/flow_rules.h"
#include "pressbench/layout/layout_round.h"
#include "pressbench/layout/layout_services.h"
#include "pressbench/layout/line_block.h"

#include <algorithm>

namespace {

bool IsPlacedDisplay(TDisplayStyle D)
{
    switch (D) {
    case dsBlock:
    case dsInlineBlock:
    case dsTable:
    case dsListItem:
    case dsFlex:
    case dsInlineFlex:
    case dsInlineTable: return true;
    default: return false;
    }
}

bool IsInlineBox(TDisplayStyle D)
{
    return D == dsInlineBlock || D == dsInlineFlex || D == dsInlineTable;
}

// Pixels of M with percentages of Base.
float Resolve(const TMeasure& M, float Base)
{
    TMeasure V = M;
    if (V.FMUnit == muPercent)
        return V.FValue * Base / 100;
    return V.GetValue();
}

// The shift of a relatively positioned box along one axis: the start offset
// wins; without it the end offset moves the box back.
float RelativeShift(const TMeasure& Start, const TMeasure& End, float Base)
{
    if (!Start.GetAuto())
        return Resolve(Start, Base);
    return End.GetAuto() ? 0 : -Resolve(End, Base);
}

TRectF Shifted(const TRectF& R, float DX, float DY)
{
    return {R.Left + DX, R.Top + DY, R.Right + DX, R.Bottom + DY};
}

void MoveTo(TElement* E, float X, float Y)
{
    E->OuterRect = {X, Y, X + E->CalcWidth(), Y + E->CalcHeight()};
}

float CurrentLineBottom(TFlow* Flow)
{
    const THtLineInfo* L = Flow->GetCurrentLine();
    return L->Y + L->Height;
}

// A containing element of absolute boxes.
bool ContainsAbsolutes(const TElement* A)
{
    const TElementPosition P = A->Position();
    return A->Container == A || P == epRelative || IsOutOfFlowPosition(P) || A->IsFloated()
           || (A->Style() && A->Style()->HasTransform());
}

void PlaceFloat(TElement* E, TFlow* Flow)
{
    TStyledHTMLNode* C = E->Container;
    if (!C || C == E)
        return;
    TBlockFloats* Map = C->FloatMap();
    TElementStyle* S = E->Style();
    const bool Right = S->Float() == fRight;
    const bool ClearLeft = (S->Clear & 1) != 0;
    const bool ClearRight = (S->Clear & 2) != 0;
    const bool AtX = FloatAtX(E);
    float L = 0;
    float R = 0;
    float T = E->OuterRect.Top;
    if (AtX) {
        const auto ClearSide = [&](const TBlockSide& Side) {
            if (Side.Overlaps(T, E->CalcHeight()))
                T = std::max(Side.LastBottom(), T);
        };
        if (ClearLeft)
            ClearSide(Map->Left);
        if (ClearRight) {
            ClearSide(Map->Right);
            if (ClearLeft)
                ClearSide(Map->Left);
        }
        if (Right && Flow && Flow->FPenX > C->InnerWidth() - E->CalcWidth())
            T = std::max(CurrentLineBottom(Flow), T);
    } else {
        const auto Search = [&] {
            return Map->GetFreeSpaceFor(E, L, ClearRight, ClearLeft, R, E->CalcHeight(), E->OuterRect.Top,
                                        E->CalcWidth());
        };
        T = Search();
        float Widest = 0;
        float Bottom = 0;
        (Right ? Map->Right : Map->Left).WidestFloat(Widest, Bottom);
        const bool Below = Right ? Bottom > T && Widest > R && Bottom < T + E->CalcHeight() : T < Bottom && Widest > L;
        if (Below) {
            E->OffsetRects(0, std::max(Bottom - E->OuterRect.Top, 0.0f));
            T = Search();
        }
        if (Right && Flow && Flow->FPenX > C->InnerWidth() - R - E->CalcWidth())
            T = std::max(CurrentLineBottom(Flow), T);
        // A left float that does not fit beside what the line already holds
        // goes below the line rather than over it.
        if (!Right && Flow && Flow->FPenX > 0 && Flow->FPenX > C->InnerWidth() - L - R - E->CalcWidth()
            && CurrentLineBottom(Flow) > T) {
            E->OffsetRects(0, CurrentLineBottom(Flow) - E->OuterRect.Top);
            T = Search();
        }
    }
    const float X = Right ? C->InnerWidth() - R - E->CalcWidth() : L;
    if (X != E->OuterRect.Left || T != E->OuterRect.Top)
        E->OffsetRects(X - E->OuterRect.Left, T - E->OuterRect.Top);
    const THtDocument* Doc = E->GetDocument();
    Map->Add(E, Doc && Doc->Paged, AtX);
    if (THtLineBlock* B = E->FirstRun())
        B->Top = T;
}

// The height of the absolute box E's containing element that earlier pages
// printed: offsets in a box continued from them start that much higher.
float PrintedHeightOf(const TElement* E)
{
    if (E->Position() != epAbsolute || !E->GetDocument()->Paged)
        return 0;
    if (InitialBlockRelative(E)) {
        const THtDocument* Doc = E->GetDocument();
        const TElementRareState& R = E->Rare();
        return Doc->PrintedFlowHeight - (R.FOffsetRun == Doc->PagingRun ? R.FOffsetShift : 0);
    }
    TElement* A = AbsoluteContainingElement(E);
    if (A->NotOnEarlierPage())
        return 0;
    const TElementRareState& R = A->Rare();
    if (R.FPagedSlicePage == 0 && R.FPagedHeightUsed <= 0)
        return 0;
    const TElementRareState& Own = E->Rare();
    return A->PagedHeightUsed() - (Own.FOffsetRun == E->GetDocument()->PagingRun ? Own.FOffsetShift : 0);
}

float VerticalBase(const THtDocument& Doc, const TContainingBlock& CB)
{
    if (CB.ViewportRelative && Doc.Paged)
        return CB.Height - float(Doc.PageMargins.Top) - float(Doc.PageMargins.Bottom);
    return CB.Height;
}

// Both offsets and the width given (a picture's is its own when none is
// declared): auto margins or one offset give way.
bool IsOverConstrained(TElement* E, const TMeasure& Left, const TMeasure& Right)
{
    TMeasure Width;
    E->Style()->Width(Width);
    return !Left.GetAuto() && !Right.GetAuto() && (!Width.GetAuto() || E->IsReplacedElement());
}

// In a right-to-left containing block the left offset is the one ignored.
bool RightToLeftContainer(const TElement* E)
{
    const TElement* A = AbsoluteContainingElement(E);
    return A && A->Style() && A->Style()->CalculatedDirection == cdRTL;
}

// The left edge of E between the offsets Left and Right of a containing
// block Width wide when its width is given too: auto margins share the room
// (in a right-to-left block the left one takes a negative share); with no
// auto margin the end side's offset is ignored.
float ConstrainedLeft(TElement* E, float Left, float Right, float Width)
{
    TElementStyle* S = E->Style();
    const float Room = Width - Left - Right - E->CalcWidth();
    const bool AutoLeft = MarginAuto(S, true);
    const bool AutoRight = MarginAuto(S, false);
    const bool RightToLeft = RightToLeftContainer(E);
    if (AutoLeft && AutoRight)
        return Left + (Room >= 0 ? Room / 2 : RightToLeft ? Room : 0);
    return AutoLeft || (!AutoRight && RightToLeft) ? Left + Room : Left;
}

bool AutoMeasure(TElementStyle* S, void (TBaseElementStyle::*Getter)(TMeasure&))
{
    TMeasure M;
    (S->*Getter)(M);
    return M.GetAuto();
}

// The top edge of an absolute E between the offsets Top and Bottom of a
// containing block Height high when its height is given too: auto margins
// take the room, both alike when both are auto, even when it is negative;
// with no auto top margin the bottom offset is ignored.
float ConstrainedTop(TElement* E, float Top, float Bottom, float Height)
{
    TElementStyle* S = E->Style();
    const float Room = Height - Top - Bottom - E->CalcHeight();
    if (!AutoMeasure(S, &TBaseElementStyle::MarginTop))
        return Top;
    return Top + (AutoMeasure(S, &TBaseElementStyle::MarginBottom) ? Room / 2 : Room);
}

namespace {

bool IsStaticPositionAncestor(const TElement* A)
{
    if (A->Flags.Has(efText))
        return false;
    switch (A->Display()) {
    case dsBlock:
    case dsInlineBlock:
    case dsTable:
    case dsTableRow:
    case dsTableRowGroup:
    case dsTableCell:
    case dsListItem:
    case dsFlex:
    case dsInlineTable: return true;
    default: return false;
    }
}

// A fixed box is placed on the viewport, its static position in the flow of
// the block that holds it: the offset from the one to the other, so that a
// fixed box without offsets stands where the flow puts it (absolute boxes
// measure from that block already).
TPointF FixedStaticOrigin(const TElement* E)
{
    const auto* C = dynamic_cast<const TElement*>(E->Container);
    if (E->Position() != epFixed || !C || C == E)
        return {};
    return {C->GetRealLeft() + C->OuterRect.Left + C->LeftDelta(),
            C->GetRealTop() + C->OuterRect.Top + C->TopDelta() + C->VDelta};
}

// An absolute box without horizontal offsets in a right-to-left block
// stands at that block's right edge, as the flow would put it.
float RightToLeftStaticShift(const TElement* E)
{
    const auto* A = dynamic_cast<const TElement*>(StaticPositionAncestor(E));
    const TBaseElementStyle* S = A ? A->BaseStyle() : nullptr;
    if (E->Position() != epAbsolute || !S || S->CalculatedDirection != cdRTL)
        return 0;
    return A->InnerWidth() - E->CalcWidth();
}

}  // namespace

void PlacePositioned(TElement* E)
{
    THtDocument* Doc = E->GetDocument();
    TElementStyle* S = E->Style();
    if (!Doc || !S)
        return;
    const TContainingBlock CB = ContainingBlockOf(E);
    if (S->GeneralProps.Has(cgMargin) && E->IsPageFixed())
        E->ReadAreaMargins();
    E->ApplyNaturalSize(E->MaxWidth(), E->MinWidth(), E->InnerDeltaY() + E->OuterDeltaY(),
                        E->InnerDeltaX() + E->OuterDeltaX());

    TMeasure Left;
    TMeasure Right;
    TMeasure Top;
    TMeasure Bottom;
    S->Left(Left);
    S->Right(Right);
    S->Top(Top);
    S->Bottom(Bottom);
    const float RightBase = E->IsSheetEdgeFixed() ? Doc->PageWidthPixels : CB.Width;
    if (IsOverConstrained(E, Left, Right))
        MoveTo(E, ConstrainedLeft(E, Resolve(Left, CB.Width), Resolve(Right, RightBase), CB.Width), E->OuterRect.Top);
    else if (!Left.GetAuto())
        MoveTo(E, Resolve(Left, CB.Width), E->OuterRect.Top);
    else if (!Right.GetAuto()) {
        const float V = Resolve(Right, RightBase);
        MoveTo(E, CB.Width - V - E->CalcWidth(), E->OuterRect.Top);
        TMeasure Width;
        S->Width(Width);
        if (E->OuterRect.Left < 0 && Width.GetAuto() && E->IsReplacedElement()) {
            E->OuterRect.Right = CB.Width - V;
            E->OuterRect.Left = std::min(E->OuterRect.Right - E->MinWidth(), 0.0f);
            E->CalcRects();
        }
    } else if (const THtLineBlock* B = E->FirstRun())
        MoveTo(E, B->Left + FixedStaticOrigin(E).X + RightToLeftStaticShift(E), E->OuterRect.Top);

    const float Base = VerticalBase(*Doc, CB);
    TMeasure Height;
    S->Height(Height);
    // A picture's height is its own when none is declared, and an auto
    // height that max-height keeps below the room between the offsets is
    // its limit: auto margins share the room as a declared height's do.
    const bool BothOffsets = !Top.GetAuto() && !Bottom.GetAuto() && E->Position() == epAbsolute;
    const bool Sized = !Height.GetAuto() || E->IsReplacedElement()
                       || (BothOffsets && E->CalcHeight() < Base - Resolve(Top, Base) - Resolve(Bottom, Base) - 0.5f);
    // A fixed box on a page counts from the page area's top, as one placed
    // by bottom counts from its bottom; so does its static position.
    const float PageOrigin = E->Position() == epFixed && Doc->Paged ? CB.R.Top - Doc->FDocOffsetY : 0;
    if (BothOffsets && Sized)
        MoveTo(E, E->OuterRect.Left,
               ConstrainedTop(E, Resolve(Top, Base), Resolve(Bottom, Base), Base) - PrintedHeightOf(E));
    else if (!Top.GetAuto())
        MoveTo(E, E->OuterRect.Left, PageOrigin + Resolve(Top, Base) - PrintedHeightOf(E));
    else if (!Bottom.GetAuto()) {
        const float V = float(LayoutRound(Resolve(Bottom, Base) * S->Zoom()));
        const float Y = E->Position() == epFixed ? CB.R.Bottom - V - E->CalcHeight() - Doc->FDocOffsetY
                                                 : CB.Height - V - E->CalcHeight();
        MoveTo(E, E->OuterRect.Left, Y);
    } else if (const THtLineBlock* B = E->FirstRun(); B && E->Position() == epFixed)
        MoveTo(E, E->OuterRect.Left, PageOrigin + B->Top + FixedStaticOrigin(E).Y);
    // Offsets count from the block's origin; static positions stay put.
    E->OffsetRects(Left.GetAuto() && Right.GetAuto() ? 0 : CB.OriginX,
                   Top.GetAuto() && Bottom.GetAuto() ? 0 : CB.OriginY);
}

void KeepOnSheet(TElement* E)
{
    const THtDocument* Doc = E->GetDocument();
    const float Y = E->GetRealTop() + float(Doc->PageMargins.Top) + E->OuterRect.Top;
    const float X = E->GetRealLeft() + float(Doc->PageMargins.Left) + E->OuterRect.Left;
    const auto Shift = [](float Start, float Size, float Page) {
        float D = Start + Size > Page ? Page - (Start + Size) : 0;
        if (Start + D < 0)
            D = -Start;
        return D;
    };
    const float DY = Shift(Y, E->CalcHeight(), Doc->PageHeightPixels);
    const float DX = Shift(X, E->CalcWidth(), Doc->PageWidthPixels);
    if (DX != 0 || DY != 0)
        E->OffsetRects(DX, DY);
}

// A child whose box sits on a line of Owner's flow that this page does not
// print: the page paints only the flow's stretch to print, and the page that
// prints the child places its boxes again, so each page re-places only what
// it holds. Fixed boxes and floats are placed on every page as before.
bool OffThisPage(const TElement& Owner, const TElement& C)
{
    const THtDocument* Doc = Owner.GetDocument();
    const TFlow* F = Owner.SelfFlow.get();
    if (!Doc || !Doc->Paged || !F || !F->FirstBlocktoPrint || C.Container != &Owner)
        return false;
    const TDisplayStyle OwnerDisplay = Owner.Display();
    if (&Owner != Doc && OwnerDisplay != dsBlock && OwnerDisplay != dsListItem)
        return false;
    const TDisplayStyle D = C.Display();
    if (C.Position() == epFixed || C.IsFloated() || (D != dsBlock && D != dsListItem && D != dsTable))
        return false;
    const THtLineBlock* B = C.FirstRun();
    if (!B)
        return false;
    const THtLineBlock* Last = F->LastBlocktoPrint;
    return B->Line < F->FirstBlocktoPrint->Line || (Last && B->Line > Last->Line);
}

// An absolute box of a block that pages cut (A, which records what each page
// prints of it) belongs to the page that prints the part of A its top offset
// reaches; the page that prints A's end shows the rest.
bool PagedInBlock(TElement& C, const TElement& A, bool& Skip)
{
    THtDocument* Doc = C.GetDocument();
    if (RunsBelowBlock(C)) {
        Skip = true;
        return true;
    }
    const TElementRareState& AR = A.Rare();
    TElementRareState& R = C.EditRare();
    const bool CutHere = AR.FPagedSlicePage != 0 && Doc->MarkIsThisPage(AR.FPagedSlicePage);
    // Past the flow's end the pages keep the last page's layout: no block
    // ends on them again.
    const bool Ends = A.Flags.Has(efCompletelyDrawn) && !Doc->FlowEnded;
    if (!CutHere && !(Ends && AR.FPagedHeightUsed > 0 && !A.NotOnEarlierPage())) {
        R.FOffsetPage = 0;
        return false;
    }
    if (R.FOffsetRun != Doc->PagingRun)
        StartOffsetRun(R, *Doc);
    else
        TakeLineCut(C);
    float Top = 0;
    if (!PositionedTop(&C, Top)) {
        R.FOffsetPage = 0;
        return false;
    }
    const float Slice = CutHere ? AR.FPagedHeightSlice : 0;
    // The line pass lays a box out where it reaches the box's static place;
    // one this page shows before that place is laid out here.
    THtLineBlock* Run = C.FirstRun();
    if ((!CutHere || Top < Slice) && Run && !Run->Flags.Has(trfProcessed))
        C.CalcLayout();
    const float Height = C.CalcHeight();
    if (CutHere && Top > 0 && Top < Slice && Top + Height > Slice && Height <= float(Doc->ClientHeight)) {
        R.FOffsetShift += Slice - Top;
        Top = Slice;
    }
    const bool OnPage = Top + Height > 0 && (!CutHere || Top < Slice);
    // Kept against the page area, as for the boxes of the initial block.
    R.FOffsetTop = BlockTopOnPage(A) + Top + Doc->PrintedFlowHeight - R.FOffsetShift;
    R.FOffsetPage = OnPage ? Doc->PageMark() : -1;
    if (OnPage)
        Doc->OffsetBoxesOnPage.push_back(&C);
    Skip = !OnPage;
    return true;
}

// An absolute box placed by its top offset against the initial containing
// block belongs to the page that offset reaches, whatever line holds its
// static position: the page that shows it places it and paints it. Sets
// Skip when this page does not show it.
bool PagedByOffset(TElement& C, bool& Skip)
{
    THtDocument* Doc = C.GetDocument();
    if (!Doc || !Doc->Paged || Doc->Page < 0 || C.Position() != epAbsolute)
        return false;
    if (!InitialBlockRelative(&C))
        return PagedInBlock(C, *AbsoluteContainingElement(&C), Skip);
    TElementRareState& R = C.EditRare();
    if (R.FOffsetRun != Doc->PagingRun) {
        float Top = 0;
        if (!PositionedTop(&C, Top)) {
            R.FOffsetPage = 0;
            return false;
        }
        StartOffsetRun(R, *Doc);
        R.FOffsetTop = Top + Doc->PrintedFlowHeight;
    } else if (R.FOffsetPage == 0)
        return false;
    const float PageHeight = float(Doc->ClientHeight);
    const float Height = C.CalcHeight();
    float Top = OffsetTopOnPage(C);
    // A box that the next page holds whole moves on to it rather than print
    // in two parts, as boxes of the flow do.
    if (Top > 0 && Top < PageHeight && Top + Height > PageHeight && Height <= PageHeight) {
        R.FOffsetShift += PageHeight - Top;
        Top = PageHeight;
    }
    const bool OnPage = Top + Height > 0 && Top < PageHeight;
    R.FOffsetPage = OnPage ? Doc->PageMark() : -1;
    if (OnPage)
        Doc->OffsetBoxesOnPage.push_back(&C);
    if (Top + Height > PageHeight)
        Doc->OffsetBoxBelowPage = true;
    Skip = !OnPage;
    return true;
}

}  // namespace

TPointF RelativeOffset(const TElement& E)
{
    const auto* Container = E.Container;
    if (!Container || !E.Style())
        return {0, 0};
    TMeasure Left;
    TMeasure Right;
    TMeasure Top;
    TMeasure Bottom;
    E.Style()->Left(Left);
    E.Style()->Right(Right);
    E.Style()->Top(Top);
    E.Style()->Bottom(Bottom);
    // Both offsets given: the start side of the containing block wins.
    const TBaseElementStyle* CS = Container->BaseStyle();
    const bool RightToLeft = CS && CS->CalculatedDirection == cdRTL;
    const float DX = RightToLeft ? -RelativeShift(Right, Left, Container->InnerWidth())
                                 : RelativeShift(Left, Right, Container->InnerWidth());
    return {DX, RelativeShift(Top, Bottom, Container->InnerHeight())};
}

bool InitialBlockRelative(const TElement* E)
{
    const THtDocument* Doc = E->GetDocument();
    const TElement* A = AbsoluteContainingElement(E);
    return A == Doc || IsPlainRoot(A) || (A == Doc->BodyElement && A->Position() == epStatic);
}

bool RunsBelowBlock(const TElement& E)
{
    const THtDocument* Doc = E.GetDocument();
    const quint32 Run = E.Rare().FBelowBlockRun;
    return Doc && Doc->Paged && Run != 0 && Run == Doc->PagingRun;
}

bool MarginAuto(TElementStyle* S, bool Left)
{
    return AutoMeasure(S, Left ? &TBaseElementStyle::MarginLeft : &TBaseElementStyle::MarginRight);
}

const TStyledHTMLNode* StaticPositionAncestor(const TElement* E)
{
    for (const TElement* A = E->Parent(); A; A = A->Parent())
        if (IsStaticPositionAncestor(A))
            return A;
    return E->Container;
}

TContainingBlock ContainingBlockOf(TElement* E)
{
    THtDocument* Doc = E->GetDocument();
    const THtPageMargins& PM = Doc->PageMargins;
    TContainingBlock CB;
    const TElementPosition Pos = E->Position();
    if (Pos == epRunning) {
        const float Left = -float(PM.Left);
        const float Right = Doc->PageWidthPixels - float(PM.Left);
        if (E->Style()->RunningBlock() == u"heading")
            CB.R = {Left, 0, Right, float(PM.Top)};
        else
            CB.R = {Left, Doc->FootnoteAreaHeight, Right, float(PM.Bottom)};
        if (THtLineBlock* B = E->FirstRun())
            B->Top = 0;
    } else if (Pos == epFixed) {
        CB.R = Doc->ViewportRect;
        if (Doc->Paged)
            CB.R = Shifted(CB.R, float(PM.Left), float(PM.Top));
        if (Doc->Paged && E->UsesPageArea())
            CB.R = Doc->PageAreaRect;
        else if (E->IsSheetEdgeFixed())
            CB.R = {0, 0, Doc->PageWidthPixels - float(PM.Left), Doc->PageHeightPixels};
        CB.R = Shifted(CB.R, Doc->FDocOffsetX, Doc->FDocOffsetY);
        CB.ViewportRelative = true;
    } else {
        const TElement* A = AbsoluteContainingElement(E);
        CB.R = A->PaddingRect();
        if (IsPlainRoot(A)) {
            // The initial containing block is the viewport (the page area
            // on pages), wherever the root's margin, border and padding put
            // its padding box. Pages keep their top offsets page-relative:
            // the pager cuts offset boxes to the page area from there.
            CB.R = Doc->ViewportRect;
            if (Doc->Paged) {
                CB.R.Bottom -= A->MarginTop;
                CB.R.Right -= A->MarginLeft;
                CB.OriginX = -A->PaddingRect().Left;
                CB.OriginY = -A->PaddingRect().Top;
            } else {
                CB.OriginX = -(A->GetRealLeft() + A->PaddingRect().Left);
                CB.OriginY = -(A->GetRealTop() + A->PaddingRect().Top);
            }
            CB.ViewportRelative = true;
        }
        if (A == Doc->BodyElement) {
            CB.Width = float(Doc->ScaledClientWidth);
            CB.Height = float(Doc->ScaledClientHeight);
            return CB;
        }
    }
    CB.Width = CB.R.Right - CB.R.Left;
    CB.Height = CB.R.Bottom - CB.R.Top;
    return CB;
}

void StartOffsetRun(TElementRareState& R, const THtDocument& Doc)
{
    R.FOffsetShift = 0;
    R.FLineCutPage = 0;
    R.FLineCutShift = 0;
    R.FOffsetRun = Doc.PagingRun;
}

void TakeLineCut(TElement& E)
{
    const THtDocument* Doc = E.GetDocument();
    if (E.Rare().FLineCutPage != 0 && !Doc->MarkIsThisPage(E.Rare().FLineCutPage)) {
        TElementRareState& R = E.EditRare();
        R.FOffsetShift += R.FLineCutShift;
        R.FLineCutPage = 0;
        R.FLineCutShift = 0;
    }
}

float OffsetTopOnPage(TElement& E)
{
    TakeLineCut(E);
    const TElementRareState& R = E.Rare();
    return R.FOffsetTop + R.FOffsetShift - E.GetDocument()->PrintedFlowHeight;
}

float BlockTopOnPage(const TElement& A)
{
    const THtDocument* Doc = A.GetDocument();
    return float(Doc->ClientHeight) - (Doc->PageBottom() - (A.GetSurfaceTop() + A.InnerRect().Top));
}

float OffsetBoxRoom(const TElement& E, bool& GoesOn)
{
    const THtDocument* Doc = E.GetDocument();
    const float PageHeight = float(Doc->ClientHeight);
    GoesOn = true;
    if (InitialBlockRelative(&E) || RunsBelowBlock(E))
        return PageHeight;
    const TElement& A = *AbsoluteContainingElement(&E);
    const TElementRareState& AR = A.Rare();
    GoesOn = AR.FPagedSlicePage != 0 && Doc->MarkIsThisPage(AR.FPagedSlicePage);
    if (!GoesOn)
        return PageHeight;
    return std::min(PageHeight, BlockTopOnPage(A) + AR.FPagedHeightSlice);
}

bool PositionedTop(TElement* E, float& Top)
{
    TMeasure T;
    if (E->Style())
        E->Style()->Top(T);
    if (!E->Style() || T.GetAuto() || !E->GetDocument())
        return false;
    const TContainingBlock CB = ContainingBlockOf(E);
    Top = Resolve(T, VerticalBase(*E->GetDocument(), CB)) - PrintedHeightOf(E);
    return true;
}

TElement* AbsoluteContainingElement(const TElement* E)
{
    for (TElement* P = dynamic_cast<TElement*>(E->Container); P; P = P == P->Parent() ? nullptr : P->Parent())
        if (!P->Flags.Has(efText) && ContainsAbsolutes(P))
            return P;
    if (TElement* C = dynamic_cast<TElement*>(E->Container))
        return C;
    return E->GetDocument();
}

bool IsPlainRoot(const TElement* A)
{
    return A->Container == A && A->Position() == epStatic && !A->IsFloated()
           && !(A->Style() && A->Style()->HasTransform());
}

void TElement::PlaceBox(TFlow* Flow)
{
    THtLineBlock* B = FirstRun();
    if (Flags.Has(efText) || !B || !Style())
        return;
    const TDisplayStyle D = Display();
    if (!IsPlacedDisplay(D) && !IsReplacedElement())
        return;
    if (Flow)
        MoveTo(this, B->Left, IsInlineBox(D) ? B->Top - MarginTop : B->Top);
    if (IsFloated() && Style()->Float() != fFootNote)
        PlaceFloat(this, Flow);
    const TElementPosition Pos = Position();
    if (Pos == epRelative) {
        const TPointF D = RelativeOffset(*this);
        MoveTo(this, OuterRect.Left + D.X, OuterRect.Top + D.Y);
    } else if (IsOutOfFlowPosition(Pos))
        PlacePositioned(this);
    OuterRect.Right = OuterRect.Left + InnerWidth() + InnerDeltaX() + OuterDeltaX();
    OuterRect.Bottom = OuterRect.Top + InnerHeight() + InnerDeltaY() + OuterDeltaY();
    if (Pos == epAbsolute && Document && Document->Paged && !GetAttribute(u"txbx-onsheet").isEmpty())
        KeepOnSheet(this);
    const float KeptWidth = InnerWidth();
    const float KeptHeight = InnerHeight();
    CalcRects();
    FInnerWidth = KeptWidth;
    FInnerHeight = KeptHeight;
    if (Flags.Has(efVisible) && Document) {
        ExtendDocumentExtent();
        if (Pos == epFixed)
            Document->FixedRects.emplace_back(true, OuterRect);
        if (Style()->Filter())
            Document->FixedRects.emplace_back(false, Shifted(OuterRect, GetRealLeft(), GetRealTop()));
    }
    B->Left = OuterRect.Left;
    B->Top = OuterRect.Top;
}

void TElement::ReplaceOutOfFlow()
{
    if (IsOutOfFlowPosition(Position()))
        PlaceBox(nullptr);
    if (TElement* P = Pseudo(psBefore))
        P->ReplaceOutOfFlow();
    if (Flags.Has(efHasOutOfFlowElements))
        for (int i = 0; i < Count(); ++i) {
            TElement* C = ChildElement(i);
            if (!C || C->Display() == dsNone || C->Flags.Has(efText))
                continue;
            if (!C->Flags.Has(efHasOutOfFlowElements) && !IsOutOfFlowPosition(C->Position()) && !C->IsFloated())
                continue;
            bool Skip = false;
            if (!PagedByOffset(*C, Skip))
                Skip = OffThisPage(*this, *C);
            if (!Skip)
                C->ReplaceOutOfFlow();
        }
    if (TElement* P = Pseudo(psAfter))
        P->ReplaceOutOfFlow();
}
