/*
 * Works out the content width and height of an element from its style, its container and its
 * content. ApplyNaturalSize drives it: CalcInnerWidth runs first, then CalcInnerHeight, because a
 * height taken from an aspect ratio reads the width just found. Both return whether the size was
 * settled without the content, and that answer decides which side a natural size may fill in. The
 * results end up in FInnerWidth and FInnerHeight, then in OuterRect and the first run. The
 * remaining functions give column widths, float avoidance and static offsets.
 */
#include "pressbench/layout/inner_size.h"

#include "pressbench/css/float_map.h"
#include "pressbench/layout/box_computation.h"
#include "pressbench/layout/document.h"
#include "pressbench/layout/element_style.h"
#include "pressbench/layout/flow.h"
#include "pressbench/layout/flow_rules.h"
#include "pressbench/layout/layout_round.h"
#include "pressbench/layout/line_block.h"
#include "pressbench/layout/table_queries.h"

#include <algorithm>

namespace {

// Largest height an aspect ratio may give.
constexpr float AspectHeightLimit = 100000;
// Parents walked for the static offset.
constexpr int StaticOffsetDepth = 32;

bool IsAbsoluteOrFixed(TElementPosition P)
{
    return P == epAbsolute || P == epFixed;
}

float Pixels(TMeasure M)
{
    return M.GetValue();
}

// A percentage width or height of an absolutely positioned or fixed box is
// of its containing block (a padding box, or the viewport); Base holds the
// size M then points to.
void BaseOnContainingBlock(TElement* E, TMeasure& M, bool Height, float& Base)
{
    if (!IsAbsoluteOrFixed(E->Position()) || M.FMUnit != muPercent || !E->GetDocument())
        return;
    const TContainingBlock CB = ContainingBlockOf(E);
    Base = Height ? CB.Height : CB.Width;
    // M keeps the address of Base, so Base has to live as long as M is read. Both callers hold the
    // two as locals of the same function.
    M.Parent = &Base;
}

// Boxes whose undeclared width comes from their content, between MinContentWidth and
// MaxContentWidth, instead of filling the container. CalcInnerWidth looks at aspect ratios, tables
// in a definite container and flex items before it asks this.
bool IsShrinkToFit(const TElement* E)
{
    const TDisplayStyle D = E->Display();
    return D == dsInlineBlock || D == dsTableCell || D == dsInlineFlex || D == dsInlineTable
           || IsOutOfFlowPosition(E->Position()) || E->IsFloated() || StandsForTableBox(E);
}

bool InTableContainer(const TStyledHTMLNode* Container)
{
    return Container && (Container->Display() == dsTable || Container->Display() == dsTableRow);
}

// The width available to E and whether its container counts as definite.
struct TAvailable
{
    float S = 0;
    float Q = 0;
    bool Definite = false;
};

// The widths (A) and heights (C) that box-sizing puts between the box the
// aspect ratio holds for and the content box.
struct TAspectExtras
{
    float A = 0;
    float C = 0;
};

// A is added to the content width before the ratio is applied and taken off a width the ratio
// gives; C is taken off a height it gives. For content-box both are 0, since the ratio then holds
// for the content box itself.
TAspectExtras AspectExtras(const TElement* E, TBoxSizing Sizing)
{
    switch (Sizing) {
    case bsBorderbox:
        return {E->InnerDeltaX() + E->BorderLeft + E->BorderRight, E->InnerDeltaY() + E->BorderTop + E->BorderBottom};
    case bsPaddingbox: return {E->PaddingLeft() + E->PaddingRight(), E->PaddingTop + E->PaddingBottom};
    case bsContentbox: break;
    }
    return {};
}

// The declared aspect ratio of a box it applies to, else 0.
float UsableAspectRatio(TElement* E)
{
    TElementStyle* St = E->Style();
    if (!St || !St->PropertySet[cspAspectRatio] || E->IsReplacedElement() || E->Flags.Has(efText))
        return 0;
    const TDisplayStyle D = E->Display();
    if (D != dsBlock && D != dsInlineBlock && D != dsListItem && D != dsFlex && D != dsInlineFlex)
        return 0;
    const float Ratio = St->AspectRatio();
    // Written as a negation so that a NaN ratio is refused along with zero and negative ones.
    if (!(Ratio > 0))
        return 0;
    if (THtDocument* Doc = E->GetDocument(); Doc && Doc->IgnoreAspectRatio) {
        // Reached once the ratio has passed every other test, so AspectSeen means that a ratio
        // would have applied here, not merely that one was declared.
        Doc->AspectSeen = true;
        return 0;
    }
    return Ratio;
}

// The content width an auto-width box takes from its declared height
// through its aspect ratio; 0 when that does not apply.
float AspectRatioWidth(TElement* E, bool DefiniteHeight)
{
    TElementStyle* St = E->Style();
    TMeasure Height;
    if (St)
        St->Height(Height);
    // A percentage height gives no width unless the height it refers to is definite.
    if (!St || Height.GetAuto() || (Height.FMUnit == muPercent && !DefiniteHeight))
        return 0;
    const float Ratio = UsableAspectRatio(E);
    if (!(Ratio > 0))
        return 0;
    const TAspectExtras X = AspectExtras(E, St->BoxSizing());
    const float H = std::max(E->MinHeight(), std::min(E->MaxHeight(), Pixels(Height)));
    // H is already in the terms of box-sizing, so only the horizontal extras come off. A
    // border-box height of 100 with ratio 2 and 30 of paddings and borders gives 200 - 30 = 170.
    // The height limit caps this width too.
    return std::clamp(H * Ratio - X.A, 0.0f, AspectHeightLimit);
}

// What a height in the terms of E's box-sizing holds beyond the content:
// borders and paddings for border-box, paddings for padding-box.
float HeightSizingExtras(const TElement& E, const TElementStyle& St)
{
    float Extra = 0;
    if (St.BoxSizing() == bsBorderbox && St.GeneralProps.Has(cgBorder))
        Extra += E.BorderTop + E.BorderBottom;
    // For border-box the paddings count when the style has the padding group, for padding-box in
    // any case. Borders of 1 and paddings of 10 on both sides make 22 for border-box and 20 for
    // padding-box.
    if ((St.BoxSizing() == bsBorderbox && St.GeneralProps.Has(cgPadding)) || St.BoxSizing() == bsPaddingbox)
        Extra += E.PaddingTop + E.PaddingBottom;
    return Extra;
}

}  // namespace

// True for a box that stands beside floats as a whole instead of letting its lines run around
// them. CalcInnerWidth takes the floats' widths off the room of such a box, and the layout pass
// neither lets it inherit the container's floats nor shifts it like a plain block.
bool AvoidsFloats(const TElement* E)
{
    switch (E->Display()) {
    case dsInlineBlock:
    case dsTable:
    case dsTableRow:
    case dsTableCell:
    case dsFlex:
    case dsInlineFlex:
    case dsInlineTable: return true;
    default: break;
    }
    // A flex item lays its content out apart from its siblings: a float of
    // one item leaves the others' lines alone.
    if (!E->Parent() || IsOutOfFlowPosition(E->Position()) || E->IsFloated() || StandsForTableBox(E) || IsFlexItem(E))
        return true;
    TElementStyle* S = E->Style();
    // An element without a style counts as having visible overflow; a clipped or scrolled axis is
    // enough to make the box avoid floats.
    const bool VisibleOverflow = !S || (S->OverflowX() == eoVisible && S->OverflowY() == eoVisible);
    return !VisibleOverflow || E->Tag() == u"body";
}

float AutoWidthFloor(float Available, float Width)
{
    // With 200 available a width of 40 becomes 60; with 50 available a width of 30 becomes 50. A
    // width above what is available is not cut down here.
    return Width >= 60 ? Width : std::max(std::min(Available, 60.0f), Width);
}

float ReduceKeepingHalf(float Offset, float Value)
{
    // From a value of 100, an offset of 30 leaves 70 and an offset of 80 leaves 50. A zero or
    // negative offset changes nothing.
    return Offset > 0 ? Value - std::min(Value / 2, Offset) : Value;
}

// The answer for elements without a size of their own: ApplyNaturalSize then keeps what
// CalcInnerWidth and CalcInnerHeight found.
bool TElement::GetNaturalSize(float& /*Width*/, float& /*Height*/, bool& /*KeepRatio*/)
{
    return false;
}

float TElement::ColumnWidth() const
{
    const TStyledHTMLNode* C = Container;
    if (!C)
        return InnerWidth();
    const float Width = C->InnerWidth();
    const int Count = C->ColumnCount();
    // The container itself, an element that spans the columns and a container with a single column
    // get the full width.
    if (C == this || FSpansColumns || Count <= 1 || !C->BaseStyle())
        return Width;
    TMeasure Gap;
    C->BaseStyle()->ColumnGap(Gap);
    const float GapPx = Gap.GetAuto() ? C->BaseStyle()->IntFontSize() : Gap.GetValue();
    // Columns are whole pixels and the remainder is dropped: 610 wide with three columns and gaps
    // of 10 leaves 590, so each gets 196. Gaps wider than the container give 0.
    const int Result = LayoutRound(Width - GapPx * float(Count - 1)) / Count;
    return float(std::max(Result, 0));
}

// Finds the room S and the part Q of it that the box's own edges and offsets take, picks a width W
// by the kind of box, limits it and converts it to a content width. False means that the width is
// auto, or relative to a container of indefinite width, so a natural size may still replace it.
bool TElement::CalcInnerWidth(float MaxW, float MinW, float DeltaX)
{
    // A size set by the user wins over the style and is not held to MinW and MaxW. Replaced
    // elements do not take it here.
    if (GetUserWidth() > 0 && !IsReplacedElement()) {
        FInnerWidth = float(GetUserWidth());
        return true;
    }
    TElementStyle* St = Style();
    if (!St)
        return false;
    TMeasure Width;
    St->Width(Width);
    float PercentBase = 0;
    BaseOnContainingBlock(this, Width, false, PercentBase);
    const bool Declared = !Width.GetAuto();
    const TBoxSizing Sizing = St->BoxSizing();
    const TElementPosition Pos = Position();
    TMeasure Left;
    TMeasure Right;
    St->Left(Left);
    St->Right(Right);

    // A declared border-box width already holds borders and paddings, so just the margins count
    // against the room, and a negative sum of them counts as 0. An auto width takes the whole of
    // DeltaX.
    float Q = DeltaX;
    if (Declared && Sizing == bsBorderbox)
        Q = std::max(MarginLeft + MarginRight, 0.0f);
    else if (Declared && Sizing == bsPaddingbox)
        Q = BorderLeft + BorderRight + PaddingLeft() + PaddingRight();
    bool Definite = Container && (Container->SizeFlags.Has(sfDefiniteWidth) || IsFlexItem(Container));

    float S = 0;
    if (Pos == epRunning) {
        S = Document ? Document->PageWidthPixels : 0;
        if (IsFloated() && Style()->Float() == fFootNote && Document)
            S = std::max(S - float(Document->PageMargins.Right) - float(Document->PageMargins.Left), 0.0f);
    } else if (IsAbsoluteOrFixed(Pos))
        // an out-of-flow box is sized in its containing block: the padding
        // box of its nearest positioned ancestor, or the viewport
        S = Document ? ContainingBlockOf(this).Width : 0;
    else
        S = ColumnWidth();
    const bool PageFixed = IsPageFixed();
    if (PageFixed) {
        S = Document->PageAreaRect.Right - Document->PageAreaRect.Left;
        Definite = true;
    }
    // An out-of-flow box of auto width shrinks into the room its offsets leave.
    if (!Declared && IsAbsoluteOrFixed(Pos)) {
        if (!Left.GetAuto())
            Q += Pixels(Left);
        if (!Right.GetAuto())
            Q += Pixels(Right);
    }
    if (Container && Container != this && Container->HasFloatMap() && !Flags.Has(efText) && AvoidsFloats(this)
        && !IsFloated() && !IsAbsoluteOrFixed(Pos)) {
        const float Y1 = OuterRect.Top;
        // The band is at least one pixel high, so a box whose OuterRect is still empty can meet
        // the floats beside its top edge.
        const float Y2 = std::max(OuterRect.Bottom, OuterRect.Top + 1);
        S -= Container->GetLeft(Y1, Y2) + Container->GetRight(Y1, Y2);
    }

    const bool IsCell = TableQueries().IsTableCell(this);
    // Tells AspectRatioWidth whether a percentage height can be resolved. Absolute and fixed boxes
    // qualify because they have a containing block.
    const bool HeightBase = (Container && Container->SizeFlags.Has(sfDefiniteHeight)) || IsAbsoluteOrFixed(Pos);
    bool Result = true;
    float W = 0;
    if (!Declared || (Width.Relative() && !Definite)) {
        Result = false;
        const TStyledHTMLNode* C = Container;
        if (Definite && IsAbsoluteOrFixed(Pos) && !Left.GetAuto() && !Right.GetAuto()) {
            // the offsets leave the margin box; the content box is what remains
            W = S - Pixels(Left) - Pixels(Right) - float(VScrollBarWidth()) - DeltaX;
            // Added back because the padding-box case at the end takes the paddings off an auto
            // width again.
            if (Sizing == bsPaddingbox)
                W += PaddingLeft() + PaddingRight();
        } else if (const float AspectW = Container == this || IsFlexItem(this) ? 0 : AspectRatioWidth(this, HeightBase);
                   AspectW > 0)
            W = AspectW;
        else if (Display() == dsTable && Definite)
            W = S - Q - float(C ? C->VScrollBarWidth() : 0);
        else if (IsFlexItem(this)) {
            const TCSSFlexDirection Dir = C && C->BaseStyle() ? C->BaseStyle()->FlexDirection() : fdRow;
            if (Declared)
                W = Pixels(Width);
            else if (Dir == fdRow || Dir == fdRowReverse) {
                // A width the item already has is kept; a zero one starts from the widest the
                // content wants to be.
                W = InnerWidth() == 0 && SelfFlow ? SelfFlow->MaxContentWidth : InnerWidth();
                // Paging lays a row container out as lines, with no flex
                // step to shrink its items: each keeps within the container.
                if (Document && Document->Paged)
                    W = std::min(W, std::max(S - Q, 0.0f));
            } else
                W = S - DeltaX;
        } else if (IsShrinkToFit(this)) {
            if (Definite) {
                // With 300 available, a minimum of 100 and a maximum of 500 this gives 300. With
                // 50 available it gives 100: the box sticks out rather than going below its
                // minimum content.
                W = std::max(std::min(S - Q, MaxContentWidth()), MinContentWidth());
                // The cell of a one-column table has no other column to share with, so it takes
                // all the room even when its content needs less.
                if (IsCell && TableQueries().ColumnCount(TableQueries().CellTable(this)) == 1)
                    W = std::max(S - Q, MinContentWidth());
                else if (Flags.Has(efTableCell) && InTableContainer(C))
                    W = std::max(S - Q, W);
            } else {
                if ((IsOutOfFlowPosition(Pos) || IsFloated()) && Declared)
                    W = Pixels(Width);
                else
                    W = std::min(std::max(S - Q, MinContentWidth()), MaxContentWidth());
                if (!IsCell && Display() == dsTableCell && Declared)
                    W = std::max(float(Width.GetZoomedValue()), W);
            }
            // Replaces the width found just above: a running block fills the page width instead of
            // shrinking. The offsets come off here because Q holds them for absolute and fixed
            // boxes only.
            if (Pos == epRunning && (Display() == dsBlock || Display() == dsListItem))
                W = S - Q - (Left.GetAuto() ? 0 : Pixels(Left)) - (Right.GetAuto() ? 0 : Pixels(Right));
        } else if (Container == this)
            W = S;
        else if (Flags.Has(efVertical))
            W = 0;
        else
            W = AutoWidthFloor(S, S - Q);
    } else {
        W = Pixels(Width) - float(VScrollBarWidth());
        // This and the next test work together: a cell in a table or row of definite width is
        // first cut to the room and then raised to it, so it ends at exactly S - Q.
        if (Display() == dsTableCell && Definite)
            W = std::min(W, S - Q);
        if (Flags.Has(efTableCell) && InTableContainer(Container))
            W = std::max(S - Q, W);
        if (Display() == dsTable && !TableQueries().IsTable(this))
            W = std::max(MinContentWidth(), W);
    }
    // The minimum is applied last and wins over a smaller maximum: limits of 200 and 100 give 200.
    W = std::max(MinW, std::min(MaxW, W));
    // An element that is its own container keeps the FInnerWidth it had; CalcInnerHeight leaves
    // its height alone in the same way.
    if (Container == this)
        return Result;
    // A border or padding box smaller than its borders and paddings leaves
    // an empty content box, never a negative one.
    const float Sides = BorderLeft + BorderRight + PaddingLeft() + PaddingRight();
    switch (Sizing) {
    case bsContentbox:
        // A cell's percentage is of its column, which holds its paddings and
        // borders: its content, and the percentages inside it, get the rest.
        FInnerWidth = IsCell && Declared && Width.Relative() ? std::max(W - Sides, 0.0f) : W;
        break;
    // A declared 200 with paddings of 10 and borders of 1 on both sides leaves 178 for the
    // content. An auto width is a content width already.
    case bsBorderbox: FInnerWidth = Declared ? std::max(W - Sides, 0.0f) : W; break;
    case bsPaddingbox: FInnerWidth = std::max(Declared ? W - Sides : W - PaddingLeft() - PaddingRight(), 0.0f); break;
    }
    return Result;
}

// Takes the height from the user, the style, the two vertical offsets or the content, in that
// order, and limits it. False means that the content gave it, so a natural height may replace it.
bool TElement::CalcInnerHeight()
{
    if (Container == this)
        return true;
    if (GetUserHeight() > 0 && !IsReplacedElement()) {
        FInnerHeight = float(GetUserHeight());
        return true;
    }
    TElementStyle* St = Style();
    if (!St)
        return false;
    const TElementPosition Pos = Position();
    const bool Definite = (Container && Container->SizeFlags.Has(sfDefiniteHeight)) || Pos == epFixed;
    TMeasure Height;
    St->Height(Height);
    float PercentBase = 0;
    BaseOnContainingBlock(this, Height, true, PercentBase);
    TMeasure Top;
    TMeasure Bottom;
    St->Top(Top);
    St->Bottom(Bottom);
    const bool Declared = !Height.GetAuto();
    const bool Percent = Height.FMUnit == muPercent;
    bool Result = true;
    float H = 0;
    // A percentage of an indefinite height is treated as auto and falls through to the later
    // cases.
    if (Declared && (!Percent || Definite || IsAbsoluteOrFixed(Pos)))
        H = Pixels(Height);
    else if (IsAbsoluteOrFixed(Pos) && !Top.GetAuto() && !Bottom.GetAuto() && !IsReplacedElement()) {
        if (IsPageFixed()) {
            const TRectF& A = Document->PageAreaRect;
            H = (A.Bottom - A.Top) - Pixels(Top) - Pixels(Bottom) - MarginTop - MarginBottom;
            // The common end of this function takes off what box-sizing includes, so only the rest
            // goes here: borders and paddings for content-box, borders for padding-box, nothing
            // for border-box.
            if (St->BoxSizing() != bsBorderbox) {
                if (St->GeneralProps.Has(cgBorder))
                    H -= BorderTop + BorderBottom;
                if (St->BoxSizing() == bsContentbox && St->GeneralProps.Has(cgPadding))
                    H -= PaddingTop + PaddingBottom;
            }
        } else {
            H = (Document ? ContainingBlockOf(this).Height : 0) - Pixels(Top) - Pixels(Bottom);
        }
    } else if (Document && this == Document->BodyElement && Parent()) {
        const TElement* P = Parent();
        // The body fills its parent less the parent's own edges. It returns at once, so its
        // minimum and maximum height are not applied.
        FInnerHeight = P->InnerHeight() - P->InnerDeltaY() - P->OuterDeltaY();
        return true;
    } else {
        // An out-of-flow box keeps this height: its content's height in the
        // terms of box-sizing, so that the padding and border taken off
        // below are the box's own. (Running headers and footers keep the
        // band heights the page geometry of the document readers expects.)
        H = ContentHeight + (IsAbsoluteOrFixed(Pos) ? HeightSizingExtras(*this, *St) : 0);
        Result = false;
    }
    H = std::max(MinHeight(), std::min(MaxHeight(), H));
    if (St->BoxSizing() == bsContentbox)
        FInnerHeight = H;
    else
        FInnerHeight = std::max(H - HeightSizingExtras(*this, *St), 0.0f);
    // A floor and not a replacement: content taller than the ratio allows keeps its height.
    if (!Declared && St->PropertySet[cspAspectRatio])
        FInnerHeight = std::max(FInnerHeight, AspectRatioHeight());
    return Result;
}

void TElement::ApplyNaturalSize(float MaxW, float MinW, float DeltaY, float DeltaX)
{
    const bool FixedW = CalcInnerWidth(MaxW, MinW, DeltaX);
    const bool FixedH = CalcInnerHeight();
    float NW = 0;
    float NH = 0;
    bool KeepRatio = false;
    if (GetNaturalSize(NW, NH, KeepRatio)) {
        // With a definite height LayoutBlockContent does not replace the natural height by that of
        // the laid out content.
        SizeFlags.Include(sfDefiniteWidth);
        SizeFlags.Include(sfDefiniteHeight);
        TElementStyle* St = Style();
        const float Scale = (St ? St->Zoom() : 1) * (Document ? Document->FontScale : 1);
        if (!FixedW) {
            TMeasure Width;
            if (St)
                St->Width(Width);
            // A declared width that could not be resolved, or a flex item, takes the natural width
            // until sfFixedWidth is set; after that the width found earlier stays.
            if ((St && !Width.GetAuto()) || IsFlexItem(this)) {
                if (!SizeFlags.Has(sfFixedWidth))
                    FInnerWidth = NW * Scale;
            } else {
                FInnerWidth = NW * Scale;
                SizeFlags.Include(sfFixedWidth);
            }
        }
        if (!FixedH) {
            FInnerHeight = NH * Scale;
            TMeasure Height;
            if (St)
                St->Height(Height);
            if (Height.GetAuto())
                SizeFlags.Include(sfFixedHeight);
        }
        // A natural size of 400 by 200 with the width fixed at 100 gives a height of 50. The tests
        // for zero keep a missing natural side from being divided by.
        if (KeepRatio) {
            if (FixedW && !FixedH && NW != 0)
                FInnerHeight = NH / NW * FInnerWidth;
            else if (FixedH && !FixedW && NH != 0)
                FInnerWidth = NW / NH * FInnerHeight;
        }
        // The free side follows a side that is cut: 400 by 200 under a maximum width of 200
        // becomes 200 by 100, and a maximum height of 50 then makes it 100 by 50.
        if (MaxW <= FInnerWidth) {
            FInnerWidth = MaxW;
            if (KeepRatio && !FixedH && NW != 0)
                FInnerHeight = NH / NW * FInnerWidth;
        }
        if (MaxHeight() <= FInnerHeight) {
            FInnerHeight = MaxHeight();
            if (KeepRatio && !FixedW && NH != 0)
                FInnerWidth = NW / NH * FInnerHeight;
        }
        // The minimums come last, so they win over the maximums, and each side is raised on its
        // own without restoring the ratio.
        FInnerWidth = std::max(MinW, FInnerWidth);
        FInnerHeight = std::max(MinHeight(), FInnerHeight);
        ContentWidth = FInnerWidth;
        ContentHeight = FInnerHeight;
    }
    OuterRect.Right = OuterRect.Left + FInnerWidth + DeltaX;
    OuterRect.Bottom = OuterRect.Top + FInnerHeight + DeltaY;
    if (THtLineBlock* B = FirstRun()) {
        B->LogicalWidth = FInnerWidth;
        B->LogicalHeight = FInnerHeight;
    }
}

float TElement::AspectRatioHeight()
{
    const float Ratio = UsableAspectRatio(this);
    if (!(Ratio > 0))
        return 0;
    // Once part of the flow has been printed on an earlier page, the ratio no longer sets the
    // height of what is left.
    if (Document && Document->Paged && SelfFlow && SelfFlow->FirstNonPrintedBlock() != SelfFlow->FirstBlock)
        return 0;
    const TAspectExtras X = AspectExtras(this, Style()->BoxSizing());
    // The limits apply to the box the ratio holds for, before C comes off. A content width of 180
    // with A of 20, C of 10 and ratio 2 gives 200 / 2 - 10 = 90.
    const float H = std::clamp(std::max(MinHeight(), std::min(MaxHeight(), (InnerWidth() + X.A) / Ratio)) - X.C, 0.0f,
                               AspectHeightLimit);
    if (H > 0 && Document)
        Document->AspectApplied = true;
    return H;
}

float TElement::ApplyAspectHeight(float AContentHeight)
{
    const float A = AspectRatioHeight();
    if (!(A > 0))
        return AContentHeight;
    TElementStyle* St = Style();
    // A box that clips or scrolls keeps the exact ratio height; a visible one grows with its
    // content. For a ratio height of 100 and content of 140 the results are 100 and 140.
    if (St && (St->OverflowX() != eoVisible || St->OverflowY() != eoVisible))
        return A;
    return std::max(A, AContentHeight);
}

bool TElement::GetStaticFlowOffset(float& DX, float& DY) const
{
    DX = 0;
    DY = 0;
    const TElementPosition Pos = Position();
    if (IsOutOfFlowPosition(Pos) || Pos == epSticky)
        return false;
    DX = OuterDeltaX() + InnerDeltaX();
    DY = OuterDeltaY() + InnerDeltaY();
    int Depth = 0;
    // Adds the edges of each ancestor up to and including the nearest out-of-flow or sticky one.
    // The root, which has no parent, is left out, and an svg ancestor sets the offset back to
    // zero.
    for (const TElement* P = Parent(); P && P->Parent() && Depth < StaticOffsetDepth; P = P->Parent(), ++Depth) {
        if (P->Tag() == u"svg") {
            DX = 0;
            DY = 0;
            break;
        }
        DX += P->OuterDeltaX() + P->InnerDeltaX();
        DY += P->OuterDeltaY() + P->InnerDeltaY();
        const TElementPosition PP = P->Position();
        if (IsOutOfFlowPosition(PP) || PP == epSticky)
            break;
    }
    return true;
}
