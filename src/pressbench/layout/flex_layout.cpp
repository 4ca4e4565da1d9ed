/*
 * Lays out the children of a flex container as lines of a TFlow. CalcFlexLines resets the flow and
 * runs a TFlexLayout, which lays out and measures each item, gathers items into a line, flexes
 * their main sizes, places them and aligns them across the line. The flow's current line and pen
 * carry the position from one row to the next, while columns keep theirs in the layout object.
 * Stretching rows to the container, mirroring for right-to-left text and collecting the content
 * rectangle wait until all lines are placed, since they need the final sizes.
 */
#include "pressbench/layout/flex_layout.h"

#include "pressbench/layout/box_computation.h"
#include "pressbench/layout/document.h"
#include "pressbench/layout/element_style.h"
#include "pressbench/layout/flow.h"
#include "pressbench/layout/layout_round.h"
#include "pressbench/layout/line_block.h"
#include "pressbench/layout/text_element.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace {

// A wrapping line takes an item while it overflows by no more than this.
constexpr float WrapTolerance = 0.1f;
// Clamping that moves an item by no more than this counts as none in Resolve; float sums seldom
// come out at exactly 0.
constexpr float FreezeTolerance = 0.0001f;

bool IsRowDirection(TCSSFlexDirection D)
{
    return D == fdRow || D == fdRowReverse;
}

// The pixels of M with percentages of Base.
float Resolved(TMeasure M, float Base)
{
    // M is a copy, so it may point at the local Base; the pointer is good only until this function
    // returns.
    M.Parent = &Base;
    return M.GetValue() * (M.Style ? M.Style->Zoom() : 1.0f);
}

// M holds the declared, non-auto value of P.
bool DeclaredLength(TElementStyle* S, TCSSProperty P, void (TBaseElementStyle::*Getter)(TMeasure&), TMeasure& M)
{
    if (!S || !S->PropertySet[P])
        return false;
    (S->*Getter)(M);
    return !M.GetAuto();
}

bool IsText(const TElement* E)
{
    return E->Flags.Has(efText);
}

// The line blocks of a text item, in order.
std::vector<THtLineBlock*> TextRuns(const TElement* E)
{
    std::vector<THtLineBlock*> Runs;
    if (E->LineBlocks)
        for (int i = 0; i < E->LineBlocks->Count(); ++i)
            Runs.push_back(E->LineBlocks->GetBlock(i));
    return Runs;
}

// A text item is the anonymous block of its text, whose lines start and
// end without collapsible white space: those blanks take no room.
void TrimTextItemEdges(const TElement* E)
{
    const auto* T = AsTextElement(E);
    const TWhiteSpace WS = T ? T->WhiteSpace() : wsNormal;
    if (WS == wsPre || WS == wsPreWrap)
        return;
    // Each loop stops at the first run that is not blank, so blanks between words keep their
    // width. The runs stay in the list with width 0 and are still placed. An item of nothing but
    // blanks ends up 0 wide. Measure calls this before it adds up the widths.
    const std::vector<THtLineBlock*> Runs = TextRuns(E);
    for (auto It = Runs.begin(); It != Runs.end() && (*It)->Flags.Has(trfBlank); ++It)
        (*It)->LogicalWidth = 0;
    for (auto It = Runs.rbegin(); It != Runs.rend() && (*It)->Flags.Has(trfBlank); ++It)
        (*It)->LogicalWidth = 0;
}

// The runs of a text item stand side by side on one line, so widths add up here while TextHeight
// takes the tallest.
float TextWidth(const TElement* E)
{
    float W = 0;
    for (const THtLineBlock* B : TextRuns(E))
        W += B->LogicalWidth;
    return W;
}

float TextHeight(const TElement* E)
{
    float H = 0;
    for (const THtLineBlock* B : TextRuns(E))
        H = std::max(H, B->LogicalHeight);
    return H;
}

// Paddings, borders and margins along the main axis.
float MainDeltas(const TElement* E, bool Row)
{
    return Row ? E->InnerDeltaX() + E->OuterDeltaX() : E->InnerDeltaY() + E->OuterDeltaY();
}

// Whether the item's margin on Side (0 top, 1 right, 2 bottom, 3 left) is
// auto; text items have no margins.
bool AutoMargin(TElement* E, int Side)
{
    TElementStyle* St = E->Style();
    if (IsText(E) || !St)
        return false;
    TMeasure M;
    switch (Side) {
    case 0: St->MarginTop(M); break;
    case 1: St->MarginRight(M); break;
    case 2: St->MarginBottom(M); break;
    default: St->MarginLeft(M); break;
    }
    return M.GetAuto();
}

// The share of Free that auto margins on the sides Start and End give
// before the box: all of it with only Start auto, half with both, none
// without Start; a negative Free leaves the box at the start.
float AutoMarginLead(TElement* E, int Start, int End, float Free)
{
    if (Free <= 0 || !AutoMargin(E, Start))
        return 0;
    return AutoMargin(E, End) ? Free / 2 : Free;
}

// A definite cross size: a non-negative length (a percentage only of a
// container of definite height); a bare number only for replaced items.
bool HasDefiniteHeight(const TElement* E)
{
    TMeasure H;
    if (!DeclaredLength(E->Style(), cspHeight, &TBaseElementStyle::Height, H) || H.FValue < 0)
        return false;
    if (H.FMUnit == muPercent)
        return E->Container && E->Container->SizeFlags.Has(sfDefiniteHeight);
    if (H.FMUnit == muNone && !H.Calc)
        return H.FValue == 0 || E->IsReplacedElement();
    return H.FMUnit != muVH && H.FMUnit != muVMIN && H.FMUnit != muVMAX && H.FMUnit != muCQH;
}

// The rectangles follow a changed OuterRect; the first run follows them.
void SyncRun(TElement* E)
{
    // The inner sizes are saved before the rectangles are recalculated and written back at the
    // end, so a call that only moves or resizes the box leaves the inner size as the last layout
    // set it.
    const float KeptWidth = E->InnerWidth();
    const float KeptHeight = E->InnerHeight();
    E->CalcRects();
    if (THtLineBlock* B = E->FirstRun()) {
        B->Left = E->OuterRect.Left;
        B->Top = E->OuterRect.Top;
        B->LogicalWidth = E->CalcWidth();
        B->LogicalHeight = E->CalcHeight();
    }
    E->FInnerWidth = KeptWidth;
    E->FInnerHeight = KeptHeight;
}

// The sizes are outer ones along the main axis, with padding, border and margin included. Deltas
// is that included part: a box with 100 of content and 10 of padding on both sides has Size 120
// and Deltas 20. Text items have Deltas 0.
struct TFlexItem
{
    TElement* E = nullptr;
    float Hypo = 0;  // becomes the target main size
    float Basis = 0;
    float Size = 0;  // the measured outer size
    float Min = 0;
    float Max = FlexNoMaxSize;
    float Deltas = 0;
    float Factor = 0;
    bool Frozen = false;
    bool DeclaredMain = false;
};

// Nested blocks followed down to a first line of text.
constexpr int BaselineDepthLimit = 64;

// How far an item's first baseline lies below the top of its margin box:
// that of its first line of text, through blocks that start it; false when
// it has none.
bool FirstBaseline(const TElement* E, float& Baseline, int Depth = 0)
{
    const TFlow* Flow = E->SelfFlow.get();
    if (!Flow || Flow->LineCount() == 0 || Depth > BaselineDepthLimit)
        return false;
    // The flow's lines are measured from the content box, so the edges above it are added. With
    // margin 5, no border, padding 10 and a first line at 0 with ascent 12, the baseline lies at
    // 27.
    const float Lift = E->MarginTop + E->BorderTop + E->PaddingTop;
    const THtLineInfo& First = Flow->FLines.front();
    const THtLineBlock* B = First.FirstBox;
    // A block as first box passes the question on to its own flow, whose answer is counted from
    // the top of that block's margin box. If it has no baseline, later lines are not tried.
    if (B && B->Flags.Has(trfBlock) && B->E) {
        float Inner = 0;
        if (!FirstBaseline(B->E, Inner, Depth + 1))
            return false;
        Baseline = Lift + B->E->OuterRect.Top + Inner;
        return true;
    }
    if (!B)
        return false;
    Baseline = Lift + First.Y + First.Ascent;
    return true;
}

// An item without a baseline of its own is aligned by the bottom of its
// border box.
float ItemBaseline(const TElement* E)
{
    float Baseline = 0;
    // For example, an item 60 high including a bottom margin of 10 gets its baseline at 50.
    return FirstBaseline(E, Baseline) ? Baseline : E->CalcHeight() - E->MarginBottom;
}

// Auto margins on the cross axis align an item in place of its alignment.
bool AlignsByBaseline(TElement* E)
{
    return !IsText(E) && FlexItemAlignment(E) == aiBaseLine && !AutoMargin(E, 0) && !AutoMargin(E, 2);
}

// One layout run over one container. It writes lines into the flow and rectangles into the
// elements, and is thrown away afterwards; only its own fields carry state from line to line.
class TFlexLayout
{
public:
    explicit TFlexLayout(TFlow& AFlow);
    bool Run();

private:
    // The flex items and positioned boxes of the owner in document order.
    std::vector<TElement*> Children() const;
    // Collects the next line from Next on; False when no item was left.
    bool CollectLine(std::size_t& Next, std::vector<TFlexItem>& Items);
    TFlexItem Measure(TElement* E) const;
    float AutomaticMinimum(const TFlexItem& I, bool HasMain) const;
    bool FlexBasis(TElement* E, float& Basis) const;
    void Resolve(std::vector<TFlexItem>& Items, float Avail) const;
    void PlaceLine(std::vector<TFlexItem>& Items, float Avail, float ShrinkSum);
    void PlaceRowItem(const TFlexItem& I, float Pen);
    void PlaceColumnItem(const TFlexItem& I, float Pen);
    // Baseline: where the line's baseline lies below its top.
    void AlignRowItem(TElement* E, const THtLineInfo& L, float Baseline) const;
    // The baseline of a row line's items aligned by it; grows the line to
    // hold them.
    float AlignLineBaselines(const std::vector<TElement*>& Items, THtLineInfo& L) const;
    void AlignColumnItem(TElement* E, float ColumnCross) const;
    // The container's cross size for stretching its lines.
    float CrossSize();
    void StretchLines(float Cross);
    float BaseAvail() const;
    // The cross gap before a line that follows another.
    void OpenLineGap();
    void MirrorRightToLeft(float Width);

    TFlow& F;
    TElement* Owner;
    TElementStyle* S;
    bool Row = true;
    bool Reverse = false;
    bool Wrap = false;
    TCSSJustifyContent Justify = jcFlexStart;
    // Also true inside a trial layout, when the document's FlexTrialDepth is above 0, so that
    // trials place items as the paged layout would.
    bool PagedLayout = false;
    float MainGap = 0;   // between the items of a line
    float CrossGap = 0;  // between lines
    // CollectLine leaves here the hypothetical sizes of the line with its gaps; PlaceLine
    // overwrites it with the flexed sizes without gaps. Run therefore reads it before it calls
    // PlaceLine.
    float Used = 0;
    // Left edge of the column being placed; rows leave it at 0.
    float CrossPos = 0;
    float ColumnCross = 0;
    // The lowest end reached by any column, which becomes the content bottom of a column
    // container.
    float ColumnPen = 0;
    std::vector<TElement*> All;        // Children()
    std::optional<TFlexItem> Pending;  // measured, starts the next line
    // Entry k belongs to line k of the flow and to entry k of RowBaselines; StretchLines relies on
    // the three running in step. Columns leave it empty.
    std::vector<std::vector<TElement*>> RowLines;
    std::vector<float> RowBaselines;  // of RowLines
};

TFlexLayout::TFlexLayout(TFlow& AFlow) : F(AFlow), Owner(AFlow.Owner), S(AFlow.Owner ? AFlow.Owner->Style() : nullptr)
{
    const TCSSFlexDirection Dir = S ? S->FlexDirection() : fdRow;
    Row = IsRowDirection(Dir);
    Reverse = Dir == fdRowReverse || Dir == fdColumnReverse;
    Wrap = S && (S->FlexWrap() == fwWrap || S->FlexWrap() == fwReverse);
    Justify = S ? S->JustifyContent() : jcFlexStart;
    const THtDocument* Doc = Owner ? Owner->Document : nullptr;
    PagedLayout = Doc && (Doc->Paged || Doc->FlexTrialDepth > 0);
    if (Owner) {
        // The gap between the items of a row is the column gap, and the gap between its lines the
        // row gap; for a column the two change places.
        MainGap = FlexGap(Owner, Row);
        CrossGap = FlexGap(Owner, !Row);
    }
}

std::vector<TElement*> TFlexLayout::Children() const
{
    std::vector<TElement*> Result;
    const auto Take = [&](TElement* E) {
        if (E && E->Display() != dsNone)
            Result.push_back(E);
    };
    Take(Owner->Pseudo(psBefore));
    for (int i = 0; i < Owner->Count(); ++i)
        Take(AsElement(Owner->GetNode(i)));
    Take(Owner->Pseudo(psAfter));
    return Result;
}

// The room a line is filled against. A row that is itself a flex item is never taken as narrower
// than its minimum content. A column without a definite height has only its maximum height to wrap
// at.
float TFlexLayout::BaseAvail() const
{
    if (Row)
        return IsFlexItem(Owner) ? std::max(Owner->MinContentWidth(), Owner->InnerWidth()) : Owner->InnerWidth();
    return Owner->SizeFlags.Has(sfDefiniteHeight) ? Owner->InnerHeight() : Owner->MaxHeight();
}

// Answers false when the declared basis cannot be used, and Measure then falls back on the
// measured size. That covers auto, a bare number other than 0, and a percentage whose container
// has no definite size to take it from.
bool TFlexLayout::FlexBasis(TElement* E, float& Basis) const
{
    TElementStyle* ES = E->Style();
    if (!ES || IsText(E) || !ES->PropertySet[cspFlexBasis])
        return false;
    TMeasure M;
    ES->FlexBasis(M);
    if (M.GetAuto() || M.Flags.Has(mfInherit) || M.Flags.Has(mfInitial))
        return false;
    if (M.FMUnit == muNone && !M.Calc && M.FValue != 0)
        return false;
    float Base = 0;
    if (M.FMUnit == muPercent) {
        if (Row) {
            Base = Owner->InnerWidth();
            if (Base <= 0)
                return false;
        } else if (Owner->SizeFlags.Has(sfDefiniteHeight))
            Base = Owner->InnerHeight();
        else
            return false;
    }
    Basis = FlexOuterSize(E, Row, Resolved(M, Base));
    return true;
}

// The smallest content size an item without a usable min size may shrink to. The result leaves out
// Deltas, which the caller adds; text has none.
float TFlexLayout::AutomaticMinimum(const TFlexItem& I, bool HasMain) const
{
    TElement* E = I.E;
    float T = 0;
    if (IsText(E)) {
        T = I.Size;
        const TWhiteSpace WS = S ? S->WhiteSpace : wsNormal;
        // Where lines may break, text can shrink to its widest run: runs of 40, 70 and 30 give 70
        // instead of 140. With other white space settings the whole width is kept.
        if (Row && (WS == wsNormal || WS == wsPreLine || WS == wsPreWrap)) {
            float Widest = 0;
            for (const THtLineBlock* B : TextRuns(E))
                if (!B->Flags.Has(trfBlank))
                    Widest = std::max(Widest, B->LogicalWidth);
            T = Widest > 0 ? Widest : I.Size;
        }
        return T;
    }
    if (E->IsReplacedElement()) {
        float NW = 0;
        float NH = 0;
        bool KeepRatio = false;
        if (!E->GetNaturalSize(NW, NH, KeepRatio))
            return std::max(0.0f, I.Size - I.Deltas);
        T = Row ? NW : NH;
        const bool OtherDefinite = E->SizeFlags.Has(Row ? sfDefiniteHeight : sfDefiniteWidth);
        // The natural size follows the definite side when the ratio is kept: an image of 200 by
        // 100 with a height of 50 suggests a width of 200 * 50 / 100 = 100.
        if (KeepRatio && OtherDefinite && NW > 0 && NH > 0)
            T = Row ? NW * E->InnerHeight() / NH : NH * E->InnerWidth() / NW;
        else {
            const TElementStyle* ES = E->Style();
            T *= (ES ? ES->Zoom() : 1.0f) * (E->Document ? E->Document->FontScale : 1.0f);
        }
    } else if (Row) {
        // A box without content suggests no width of its own: its declared
        // width is the specified size suggestion, which only caps T below.
        T = E->SelfFlow ? E->MinContentWidth() : 0;
        if (E->SelfFlow && !E->Flags.Has(efVertical) && E->SelfFlow->FlexPureMin >= 0)
            T = E->SelfFlow->FlexPureMin;
    } else
        T = E->ContentHeight;
    // A declared size caps the content's suggestion. With Size 150 and Deltas 20, a content
    // minimum of 200 drops to 130.
    if (HasMain && E->SizeFlags.Has(Row ? sfDefiniteWidth : sfDefiniteHeight))
        T = std::min(T, std::max(0.0f, I.Size - I.Deltas));
    return T;
}

// Works on the box as CalcLayout left it, so the item must have been laid out just before. The
// steps build on each other: the size gives the basis, and the size and Deltas give the automatic
// minimum.
TFlexItem TFlexLayout::Measure(TElement* E) const
{
    TFlexItem I;
    I.E = E;
    const bool Text = IsText(E);
    TElementStyle* ES = Text ? nullptr : E->Style();
    I.Deltas = Text ? 0 : MainDeltas(E, Row);
    if (Text) {
        TrimTextItemEdges(E);
        I.Size = Row ? TextWidth(E) : TextHeight(E);
    } else {
        I.Size = Row ? E->CalcWidth() : E->CalcHeight();
    }

    const auto Getter = [&](TCSSProperty Width, TCSSProperty Height) { return Row ? Width : Height; };
    TMeasure Main;
    TMeasure MinM;
    TMeasure MaxM;
    I.DeclaredMain = DeclaredLength(ES, Getter(cspWidth, cspHeight),
                                    Row ? &TBaseElementStyle::Width : &TBaseElementStyle::Height, Main);
    const bool HasMin = DeclaredLength(ES, Getter(cspMinWidth, cspMinHeight),
                                       Row ? &TBaseElementStyle::MinWidth : &TBaseElementStyle::MinHeight, MinM);
    const bool HasMax = DeclaredLength(ES, Getter(cspMaxWidth, cspMaxHeight),
                                       Row ? &TBaseElementStyle::MaxWidth : &TBaseElementStyle::MaxHeight, MaxM);
    const bool ItemDefinite = E->SizeFlags.Has(Row ? sfDefiniteWidth : sfDefiniteHeight);
    const bool ContainerDefinite = Owner->SizeFlags.Has(Row ? sfDefiniteWidth : sfDefiniteHeight);
    const float Base = Row ? Owner->InnerWidth() : Owner->InnerHeight();
    // With a min or max declared, the size is worked out from the declared length, so the limits
    // act through I.Min and I.Max alone. Width 300 with max-width 200 and no edges gives a basis
    // of 300 and a hypothetical size of 200.
    if (I.DeclaredMain && (HasMin || HasMax) && (Main.FMUnit != muPercent || ItemDefinite))
        I.Size = FlexOuterSize(E, Row, Resolved(Main, Base));

    if (!FlexBasis(E, I.Basis))
        I.Basis = I.Size;

    bool ExplicitMin = false;
    // A percentage minimum height counts only in a container of definite height; otherwise the
    // item is treated as having none. An item whose overflow is not visible may then shrink to its
    // bare edges.
    if (HasMin && (MinM.FMUnit != muPercent || Row || ContainerDefinite)) {
        I.Min = FlexOuterSize(E, Row, Resolved(MinM, Base));
        ExplicitMin = true;
    } else if (!Text && ES && (Row ? ES->OverflowX() : ES->OverflowY()) != eoVisible)
        I.Min = I.Deltas;
    else
        I.Min = AutomaticMinimum(I, I.DeclaredMain) + I.Deltas;

    if (HasMax && (MaxM.FMUnit != muPercent || ContainerDefinite))
        I.Max = FlexOuterSize(E, Row, Resolved(MaxM, Base));
    // An automatic minimum yields to the maximum, while a declared one does not.
    if (!ExplicitMin)
        I.Min = std::min(I.Min, I.Max);
    // The minimum is applied last and so wins: basis 100, max 80 and min 90 give 90.
    I.Hypo = std::max(std::min(I.Basis, I.Max), I.Min);
    return I;
}

bool TFlexLayout::CollectLine(std::size_t& Next, std::vector<TFlexItem>& Items)
{
    const float Avail = BaseAvail();
    Used = 0;
    // The item that did not fit on the previous line was already laid out and measured, so its
    // record is taken over as it is. If it was the last child, it makes up a line by itself.
    if (Pending) {
        Items.push_back(*Pending);
        Used += Pending->Hypo;
        Pending.reset();
    }
    for (; Next < All.size(); ++Next) {
        TElement* E = All[Next];
        const TElementPosition P = E->Position();
        // Positioned boxes are laid out here but take no room and join no line.
        if (P == epAbsolute || P == epFixed) {
            E->CalcLayout();
            continue;
        }
        if (!IsFlexItem(E))
            continue;
        // An earlier placement may have left its flexed width on the item. Clearing it lets the
        // item be measured at its own size, not at the result of the last pass.
        E->FInnerWidth = 0;
        E->SizeFlags.Exclude(sfFixedWidth);
        E->CalcLayout();
        E->SizeFlags.Exclude(sfFixedWidth);
        TFlexItem I = Measure(E);
        const float Gap = Items.empty() ? 0 : MainGap;
        // The first item of a line is accepted whatever its size, so an item wider than the
        // container still gets a line and the loop moves on. With 300 of room and a gap of 20, two
        // items of 140 fill a line exactly; 140 and 150 need 310 and are split.
        if (!Items.empty() && Wrap && Used + Gap + I.Hypo > Avail + WrapTolerance) {
            Pending = I;
            // The item now lives in Pending, so the next call must start after it.
            ++Next;
            break;
        }
        Used += Gap + I.Hypo;
        Items.push_back(I);
    }
    return !Items.empty();
}

// Shares the free room by factor, clamps, freezes the items that hit a limit and shares again. Two
// items of basis 50 with grow factors 1 and 3 in 300 first get 100 and 200. If the second has a
// maximum of 150 it is frozen there, and the next round gives the first 150 too. Avail must
// already be without gaps.
void TFlexLayout::Resolve(std::vector<TFlexItem>& Items, float Avail) const
{
    float SumHypo = 0;
    for (const TFlexItem& I : Items)
        SumHypo += I.Hypo;
    const bool Grow = SumHypo < Avail;
    float Starting = 0;
    for (TFlexItem& I : Items) {
        const TElementStyle* ES = IsText(I.E) ? nullptr : I.E->Style();
        I.Factor = Grow ? (ES ? ES->FlexGrow() : 0) : (ES ? ES->FlexShrink() : 1);
        // Fixed from the start are items without a factor and items whose limits already pushed
        // them against the direction of flexing, such as one cut by its maximum in a line that
        // grows.
        I.Frozen = I.Factor <= 0 || (Grow && I.Hypo < I.Basis) || (!Grow && I.Basis < I.Hypo);
        if (!I.Frozen)
            I.Hypo = I.Basis;
        Starting += I.Hypo;
    }
    const float InitialFree = Avail - Starting;
    // The round limit ends the loop even if rounding keeps an item from freezing.
    for (std::size_t Round = 0; Round <= Items.size(); ++Round) {
        float Taken = 0;
        float Factors = 0;
        float Scaled = 0;
        bool AllFrozen = true;
        for (const TFlexItem& I : Items) {
            Taken += I.Frozen ? I.Hypo : I.Basis;
            if (!I.Frozen) {
                AllFrozen = false;
                Factors += I.Factor;
                Scaled += std::max(0.0f, I.Basis - I.Deltas) * I.Factor;
            }
        }
        if (AllFrozen)
            break;
        float Remaining = Avail - Taken;
        // Factors that add up to less than 1 take only that part of the initial free room: a
        // single item with grow factor 0.5 and 200 free grows by 100.
        if (Factors < 1 && std::fabs(Remaining) > std::fabs(Factors * InitialFree))
            Remaining = Factors * InitialFree;
        std::vector<float> Violation(Items.size(), 0);
        float Total = 0;
        for (std::size_t k = 0; k < Items.size(); ++k) {
            TFlexItem& I = Items[k];
            if (I.Frozen)
                continue;
            // Growing is shared by factor alone, shrinking by factor times the size without edges.
            // Contents of 300 and 100 without edges in a room of 300, both with factor 1, lose 75
            // and 25 and end at 225 and 75.
            if (Grow)
                I.Hypo = Factors > 0 ? I.Basis + Remaining * I.Factor / Factors : I.Basis;
            else
                I.Hypo =
                    Scaled > 0 ? I.Basis + std::max(0.0f, I.Basis - I.Deltas) * I.Factor * Remaining / Scaled : I.Basis;
            const float Clamped = std::max(std::min(I.Hypo, I.Max), I.Min);
            Violation[k] = Clamped - I.Hypo;
            Total += Violation[k];
            I.Hypo = Clamped;
        }
        for (std::size_t k = 0; k < Items.size(); ++k) {
            TFlexItem& I = Items[k];
            if (I.Frozen)
                continue;
            // A positive total means that minimums added more than maximums cut, so the items
            // raised to their minimum freeze; a negative total freezes those cut to their maximum.
            // With a total near 0 the sizes fit and all items freeze.
            if (std::fabs(Total) <= FreezeTolerance || (Total > 0 && Violation[k] > FreezeTolerance)
                || (Total < 0 && Violation[k] < -FreezeTolerance))
                I.Frozen = true;
        }
    }
}

void TFlexLayout::PlaceRowItem(const TFlexItem& I, float Pen)
{
    TElement* E = I.E;
    THtLineInfo& L = *F.GetCurrentLine();
    if (IsText(E)) {
        float X = Pen;
        float Bottom = F.FCurY;
        for (THtLineBlock* B : TextRuns(E)) {
            B->Line = F.Line;
            B->Left = X;
            B->Top = F.FCurY;
            X += B->LogicalWidth;
            Bottom = std::max(Bottom, B->Top + B->LogicalHeight);
        }
        E->OuterRect = {Pen, F.FCurY, Pen + I.Hypo, Bottom};
        L.Height = std::max(L.Height, Bottom - F.FCurY);
        return;
    }
    THtLineBlock* B = E->FirstRun();
    if (B) {
        B->Line = F.Line;
        B->Left = Pen;
        B->Top = F.FCurY;
    }
    E->OuterRect = {Pen, F.FCurY, Pen + I.Hypo, F.FCurY + E->CalcHeight()};
    // The flexed width is forced on the content pass through these flags and FInnerWidth. The
    // flags are put back afterwards, so the item does not pass for one of definite width later on.
    const TCSSSizeFlags Kept = E->SizeFlags;
    E->SizeFlags.Include(sfFixedWidth);
    E->SizeFlags.Include(sfDefiniteWidth);
    E->FInnerWidth = std::max(0.0f, I.Hypo - I.Deltas);
    E->Flags.Set(efKeepOuterRight, I.DeclaredMain && std::fabs(I.Hypo - I.Size) > 0.01f);
    E->CacheBoxMetrics();
    E->LayoutBlockContent(false, true);
    E->SizeFlags = Kept;
    // The height is read after the content pass, because text may wrap differently at the flexed
    // width.
    L.Height = std::max(L.Height, E->CalcHeight());
}

void TFlexLayout::PlaceColumnItem(const TFlexItem& I, float Pen)
{
    TElement* E = I.E;
    THtLineInfo& L = *F.GetCurrentLine();
    if (IsText(E)) {
        for (THtLineBlock* B : TextRuns(E)) {
            B->Line = F.Line;
            B->Left = CrossPos;
            B->Top = Pen;
        }
        E->OuterRect = {CrossPos, Pen, CrossPos + TextWidth(E), Pen + I.Hypo};
    } else {
        E->OuterRect = {CrossPos, Pen, CrossPos + E->CalcWidth(), Pen + I.Hypo};
        if (THtLineBlock* B = E->FirstRun())
            B->Line = F.Line;
        // SyncRun ends by restoring the old inner sizes, so the rectangles are calculated once
        // more before the content is laid out.
        SyncRun(E);
        E->CalcRects();
        E->LayoutBlockContent(false, false);
    }
    L.Height = std::max(L.Height, E->CalcHeight());
    ColumnCross = std::max(ColumnCross, E->CalcWidth());
}

// Items must not be empty: the gap count and the first box depend on it, and CollectLine answers
// true only with an item. All items are placed before any is aligned, since the line's height or
// the column's width is known only after the last one.
void TFlexLayout::PlaceLine(std::vector<TFlexItem>& Items, float Avail, float ShrinkSum)
{
    // The gaps are taken from the room before the items flex.
    Avail -= MainGap * float(Items.size() - 1);
    Resolve(Items, Avail);
    Used = 0;
    for (const TFlexItem& I : Items)
        Used += I.Hypo;
    const float Free = Avail - Used;
    const float Count = float(Items.size());
    float Offset = 0;
    float Gap = 0;
    switch (Justify) {
    case jcFlexEnd: Offset = Free; break;
    case jcCenter: Offset = std::max(Free / 2, 0.0f); break;
    case jcSpaceBetween: Gap = std::max(Free / (Items.size() > 1 ? Count - 1 : 1), 0.0f); break;
    case jcSpaceAround:
        Gap = std::max(Free / (Count + 1), 0.0f);
        Offset = Gap;
        break;
    default: break;
    }
    // Without free room the line starts at 0 and overflows at its end. Only flex-end with no
    // shrinkable item keeps the negative offset and overflows at its start.
    if (Free <= 0.01f) {
        Offset = 0;
        Gap = 0;
        if (Justify == jcFlexEnd && ShrinkSum <= 0 && Free < -0.01f)
            Offset = Free;
    }
    // In paged layouts an overflowing line keeps its alignment: at 40 too wide, centred items
    // start at -20.
    if (PagedLayout && Used > Avail + 0.01f) {
        if (Justify == jcFlexEnd)
            Offset = Free;
        else if (Justify == jcCenter)
            Offset = Free / 2;
    }

    // Auto margins on the main axis take the free room before
    // justify-content does.
    const int StartSide = Row ? 3 : 0;
    const int EndSide = Row ? 1 : 2;
    int AutoMargins = 0;
    for (const TFlexItem& I : Items)
        AutoMargins += int(AutoMargin(I.E, StartSide)) + int(AutoMargin(I.E, EndSide));
    // Free room is split evenly over the auto margins of the line: 90 left over with three such
    // margins gives 30 to each. An overflowing line gives them nothing.
    const float Share = AutoMargins > 0 && Free > 0.01f ? Free / float(AutoMargins) : 0;
    if (Share > 0) {
        Offset = 0;
        Gap = 0;
    }

    THtLineInfo& L = *F.GetCurrentLine();
    L.Align = thLeft;
    L.FirstBox = Items.front().E->FirstRun();
    if (Reverse) {
        // The items are turned round and then placed forwards, so the line's first box has to be
        // taken again.
        std::reverse(Items.begin(), Items.end());
        L.FirstBox = Items.front().E->FirstRun();
    }
    // A reversed line packed at its start begins at the far end: with 300 available and 200 used
    // the pen starts at 100.
    float Pen = Justify == jcFlexStart && Reverse && Share == 0 ? Avail - Used : Offset;
    ColumnCross = 0;
    std::vector<TElement*> Placed;
    for (const TFlexItem& I : Items) {
        Pen += Share * float(AutoMargin(I.E, StartSide));
        if (Row)
            PlaceRowItem(I, Pen);
        else
            PlaceColumnItem(I, Pen);
        Pen += I.Hypo + Share * float(AutoMargin(I.E, EndSide)) + Gap + MainGap;
        Placed.push_back(I.E);
    }
    // The pen has gone one gap past the last item, which is taken off again.
    ColumnPen = std::max(ColumnPen, Pen - Gap - MainGap);
    const float Baseline = Row ? AlignLineBaselines(Placed, L) : 0;
    for (TElement* E : Placed) {
        if (IsText(E))
            continue;
        if (Row)
            AlignRowItem(E, *F.GetCurrentLine(), Baseline);
        else
            AlignColumnItem(E, ColumnCross);
    }
    if (Row) {
        RowLines.push_back(std::move(Placed));
        RowBaselines.push_back(Baseline);
    }
}

// Must run after the items are placed, when their heights are final. Items with baselines at 30 of
// 40 and at 10 of 50 need 30 above and 40 below, so the line grows to 70 and the second item is
// set 20 lower. Without baseline items the result is 0.
float TFlexLayout::AlignLineBaselines(const std::vector<TElement*>& Items, THtLineInfo& L) const
{
    float Above = 0;
    float Below = 0;
    for (TElement* E : Items) {
        if (!AlignsByBaseline(E))
            continue;
        const float Baseline = ItemBaseline(E);
        Above = std::max(Above, Baseline);
        Below = std::max(Below, E->CalcHeight() - Baseline);
    }
    L.Height = std::max(L.Height, Above + Below);
    return Above;
}

// Runs when the line is placed and again when it is stretched, so each shift is worked out from
// where the item now stands and not from its original place.
void TFlexLayout::AlignRowItem(TElement* E, const THtLineInfo& L, float Baseline) const
{
    const float H = E->CalcHeight();
    // Auto margins on the cross axis align the item in place of align-self.
    if (AutoMargin(E, 0) || AutoMargin(E, 2)) {
        E->OffsetRects(0, L.Y + AutoMarginLead(E, 0, 2, L.Height - H) - E->OuterRect.Top);
        SyncRun(E);
        return;
    }
    TCSSAlignItems A = FlexItemAlignment(E);
    // Stretching must not override a definite height; such an item keeps it and sits at the line's
    // top.
    if ((A == aiNormal || A == aiStretch) && HasDefiniteHeight(E))
        A = aiFlexStart;
    switch (A) {
    case aiFlexStart: E->OffsetRects(0, L.Y - E->OuterRect.Top); break;
    case aiFlexEnd: E->OffsetRects(0, L.Y + L.Height - E->OuterRect.Bottom); break;
    case aiCenter: E->OffsetRects(0, L.Y + (L.Height - H) / 2 - E->OuterRect.Top); break;
    case aiBaseLine: E->OffsetRects(0, L.Y + Baseline - ItemBaseline(E) - E->OuterRect.Top); break;
    default:
        E->OuterRect.Top = L.Y;
        E->OuterRect.Bottom = L.Y + L.Height;
        SyncRun(E);
        E->CalcRects();
        E->LayoutBlockContent(false, false);
        // Set again after the content pass, so that the box ends at the line's bottom whatever
        // height the content came to.
        E->OuterRect.Bottom = L.Y + L.Height;
        break;
    }
    SyncRun(E);
}

// Settled: a column's items align within the column's widest item width;
// both edges move.
void TFlexLayout::AlignColumnItem(TElement* E, float Cross) const
{
    const TCSSAlignItems A = FlexItemAlignment(E);
    const float W = E->CalcWidth();
    const float Left = CrossPos;
    // A single column spans the container's width; the columns of a
    // wrapping container are as wide as their widest item.
    const float Room = Wrap || !Owner ? Cross : std::max(Cross, Owner->InnerWidth());
    if (AutoMargin(E, 3) || AutoMargin(E, 1)) {
        E->OffsetRects(Left + AutoMarginLead(E, 3, 1, Room - W) - E->OuterRect.Left, 0);
        SyncRun(E);
        return;
    }
    switch (A) {
    case aiFlexStart: E->OffsetRects(Left - E->OuterRect.Left, 0); break;
    case aiFlexEnd: E->OffsetRects(Left + Room - W - E->OuterRect.Left, 0); break;
    case aiCenter: E->OffsetRects(Left + (Room - W) / 2 - E->OuterRect.Left, 0); break;
    default:
        // An item with a set width keeps it; others are widened to the widest item of the column.
        if (!E->SizeFlags.Has(sfFixedWidth) && !E->SizeFlags.Has(sfDefiniteWidth))
            E->OuterRect.Right = E->OuterRect.Left + Cross;
        break;
    }
    SyncRun(E);
}

// Called only after a line was finished, so F.Line is at least 1 and F.Line - 1 is the line above
// the gap.
void TFlexLayout::OpenLineGap()
{
    if (CrossGap <= 0)
        return;
    if (!Row) {
        CrossPos += CrossGap;
        return;
    }
    // The gap is the previous line's bottom margin, so that stretching and
    // the next line's top keep it.
    F.FLines[std::size_t(F.Line) - 1].BottomMargin += CrossGap;
    F.FCurY += CrossGap;
    // The gap counts as content, so StretchLines does not hand the same room out again.
    F.FContentBottom = std::max(F.FContentBottom, F.FCurY);
    F.GetCurrentLine()->Y = F.FCurY;
}

// For rows in a container of open height, asks which height it would have with no content at all,
// so that the lines' own height does not count as room to stretch into. The two fields changed for
// the question are restored.
float TFlexLayout::CrossSize()
{
    if (!Row || RowLines.empty() || F.FFlexItemPass || Owner->SizeFlags.Has(sfDefiniteHeight))
        return Owner->InnerHeight();
    const float KeptContent = Owner->ContentHeight;
    const float KeptInner = Owner->FInnerHeight;
    Owner->ContentHeight = 0;
    Owner->CalcInnerHeight();
    const float Cross = Owner->FInnerHeight;
    Owner->ContentHeight = KeptContent;
    Owner->FInnerHeight = KeptInner;
    return Cross;
}

void TFlexLayout::StretchLines(float Cross)
{
    const float Grow = (Cross - F.FContentBottom) / float(RowLines.size());
    float Y = 0;
    for (std::size_t k = 0; k < RowLines.size(); ++k) {
        THtLineInfo& L = F.FLines[k];
        L.Y = Y;
        L.Height += Grow;
        // Lines are stacked afresh from 0; the bottom margin holds the gap set by OpenLineGap, so
        // it survives the stretch.
        Y += L.Height + L.BottomMargin;
        for (TElement* E : RowLines[k])
            if (!IsText(E))
                AlignRowItem(E, L, RowBaselines[k]);
    }
    F.FCurY = Y;
}

}  // namespace

float FlexGap(TElement* Owner, bool Columns)
{
    TElementStyle* S = Owner->Style();
    if (!S || !S->PropertySet[Columns ? cspColumnGap : cspRowGap])
        return 0;
    TMeasure M;
    S->Gap(Columns, M);
    if (M.GetAuto() || M.Flags.Has(mfInitial))
        return 0;
    // A percentage row gap has nothing to refer to while the container's height is open, and
    // counts as 0.
    if (!Columns && (M.FMUnit == muPercent || M.Calc) && !Owner->SizeFlags.Has(sfDefiniteHeight))
        return 0;
    return std::max(0.0f, Resolved(M, Columns ? Owner->InnerWidth() : Owner->InnerHeight()));
}

// Turns a declared length into an outer size according to box-sizing. With X 100, padding 20,
// border 4 and margin 10 the result is 134 for the content box, 114 for the padding box and 110
// for the border box. A border box smaller than its own padding and border is raised to them.
float FlexOuterSize(const TElement* E, bool Row, float X)
{
    const TElementStyle* S = E->Style();
    const float P = Row ? E->PaddingLeft() + E->PaddingRight() : E->PaddingTop + E->PaddingBottom;
    const bool Borders = S && S->GeneralProps.Has(cgBorder);
    const float B = !Borders ? 0 : Row ? E->BorderLeft + E->BorderRight : E->BorderTop + E->BorderBottom;
    const bool Margins = S && S->GeneralProps.Has(cgMargin);
    const float M = !Margins ? 0 : Row ? E->MarginLeft + E->MarginRight : E->MarginTop + E->MarginBottom;
    switch (S ? S->BoxSizing() : bsContentbox) {
    case bsBorderbox: return std::max(P + B, X) + M;
    case bsPaddingbox: return std::max(P, X) + B + M;
    default: return std::max(0.0f, X) + P + B + M;
    }
}

// The item's own align-self goes first unless it is unset or inherit; then the container's
// align-items decides. A container that is no layout element or has no style gives normal.
TCSSAlignItems FlexItemAlignment(const TElement* E)
{
    const TElementStyle* S = E->Style();
    if (S && S->PropertySet[cspAlignSelf] && S->AlignSelf() != aiInherit)
        return S->AlignSelf();
    const auto* C = dynamic_cast<const TElement*>(E->Container);
    const TElementStyle* CS = C ? C->Style() : nullptr;
    return CS ? CS->AlignItems() : aiNormal;
}

bool TFlow::CalcFlexLines()
{
    // The layout writes into the current line from the first item on, so one empty line has to
    // exist. It is also what remains when there is no owner or no item in flow.
    FLines.assign(1, THtLineInfo{});
    Line = 0;
    FContentBottom = 0;
    FCurY = 0;
    FPenX = 0;
    if (!Owner)
        return true;
    TFlexLayout Layout(*this);
    return Layout.Run();
}

bool TFlexLayout::Run()
{
    All = Children();
    std::size_t Next = 0;
    std::vector<TFlexItem> Items;
    if (!CollectLine(Next, Items))
        return true;
    F.ContentRect = {0, 0, 0, 0};
    const float BaseMain = BaseAvail();
    bool FirstLine = true;
    do {
        if (!FirstLine)
            OpenLineGap();
        FirstLine = false;
        float Avail = BaseMain;
        // A column of open height gets at least the room its items ask for, so they are not
        // shrunk. Used still includes the gaps here, matching the gaps PlaceLine takes off.
        if (!Row && !Owner->SizeFlags.Has(sfDefiniteHeight))
            Avail = std::max(Owner->InnerHeight(), Used);
        float ShrinkSum = 0;
        for (const TFlexItem& I : Items)
            ShrinkSum += IsText(I.E) ? 1 : (I.E->Style() ? I.E->Style()->FlexShrink() : 0);
        PlaceLine(Items, Avail, ShrinkSum);
        F.NextLine();
        // A flex line is as high as its items; the owner's line-height
        // does not open it.
        F.GetCurrentLine()->Height = 0;
        if (!Row)
            CrossPos += ColumnCross;
        Items.clear();
    } while (CollectLine(Next, Items));

    // NextLine opened a line after the last one placed; it holds nothing and is removed, so that
    // the flow's lines match RowLines.
    F.FLines.pop_back();
    --F.Line;
    const float Cross = CrossSize();
    const bool StretchRows = Row && (Owner->SizeFlags.Has(sfDefiniteWidth) || (F.FFlexItemPass && PagedLayout));
    if (StretchRows && Cross > F.FContentBottom && !RowLines.empty())
        StretchLines(Cross);
    if (Row) {
        F.ContentWidth = LayoutRound(BaseMain);
        F.FContentBottom = F.FCurY;
    } else {
        // Columns stand side by side, so the content ends at the longest column and not at the
        // flow's running position.
        F.FContentBottom = ColumnPen;
        F.ContentWidth = LayoutRound(Owner->InnerWidth());
    }
    // Mirroring comes after all alignment, which works with left-to-right positions, and before
    // the content rectangle is gathered from the final places.
    if (S && S->CalculatedDirection == cdRTL)
        MirrorRightToLeft(Row ? BaseMain : Owner->InnerWidth());
    for (TElement* E : All)
        if (IsFlexItem(E))
            F.UpdateContentRect(E->OuterRect);
    return true;
}

// Right to left the inline axis starts at the right edge: the main axis of a
// row, the cross axis of a column. The items were placed left to right; each
// margin box takes the mirrored place within the content width.
void TFlexLayout::MirrorRightToLeft(float Width)
{
    for (TElement* E : All) {
        if (!IsFlexItem(E))
            continue;
        // In a width of 300, a box from 20 to 120 moves by 300 - 120 - 20 = 160 to 180..280, so
        // its distance from the left becomes its distance from the right.
        const float DX = Width - E->OuterRect.Right - E->OuterRect.Left;
        E->OffsetRects(DX, 0);
        if (IsText(E)) {
            for (THtLineBlock* B : TextRuns(E))
                B->Left += DX;
        } else if (THtLineBlock* B = E->FirstRun())
            B->Left += DX;
    }
}
