/*
 * Measures the element tree before layout: the walk sets starting sizes, creates or refreshes line
 * blocks, hands them to flows and derives minimum and maximum content widths. CalcBoxes chooses
 * between the inline path, which puts marks and children into the flow it was given, and the block
 * path, which fills a flow of its own and adds a single block to the outer one. Children come
 * before the widths, because a block's widths are derived from the runs its flow has gathered.
 * Size flags travel the other way, from container to child, so they are settled before the
 * descent.
 */
#include "pressbench/layout/box_computation.h"

#include "pressbench/css/float_map.h"
#include "pressbench/dom/ht_text.h"
#include "pressbench/layout/bidi_scope.h"
#include "pressbench/layout/document.h"
#include "pressbench/layout/element_style.h"
#include "pressbench/layout/flow.h"
#include "pressbench/layout/flow_rules.h"
#include "pressbench/layout/line_block.h"
#include "pressbench/layout/table_queries.h"
#include "pressbench/layout/text_element.h"

#include <algorithm>

namespace {

// Table cells are in this list too, so their block gets a length of one, break flags and a
// baseline like that of an inline block.
bool IsInlineLevelBox(TDisplayStyle D)
{
    return D == dsInlineBlock || D == dsTableCell || D == dsInlineFlex || D == dsInlineTable;
}

bool IsPositionedOrFloated(const TElement* E)
{
    const TElementPosition P = E->Position();
    return P == epAbsolute || P == epFixed || P == epRunning || E->IsFloated();
}

bool IsFlexContainer(const TStyledHTMLNode* N)
{
    return N && (N->Display() == dsFlex || N->Display() == dsInlineFlex);
}

bool WidthIsRelative(const TElement* E)
{
    TMeasure W;
    if (E->Style())
        E->Style()->Width(W);
    return W.Relative();
}

// Block 0 of the element: reused with its flags refreshed, else created.
THtLineBlock* BoxBlock(TElement* E)
{
    // A reused block may still hold sizes, ascent and bidi class from the pass before, so callers
    // have to write every value they rely on.
    if (E->LineBlocks->Count() > 0) {
        THtLineBlock* B = E->LineBlocks->GetBlock(0);
        B->UpdateFlags();
        return B;
    }
    return E->LineBlocks->CreateBlock(E);
}

// The flow a pseudo element's box joins: its container's own flow.
TFlow* PseudoFlow(const TElement* P)
{
    // Nil when the container is not a TElement; the pseudo element is then measured without
    // joining a flow.
    auto* C = dynamic_cast<TElement*>(P->Container);
    return C ? C->EnsureSelfFlow() : nullptr;
}

THtFont* InlineFont(TElement* E)
{
    // The font of a leading text child wins over the style's, so that the marks share its line
    // height and ascent.
    if (auto* T = dynamic_cast<TTextElement*>(E->ChildElement(0)); T && T->Font)
        return T->Font;
    return E->Style() ? E->Style()->GetFont() : nullptr;
}

}  // namespace

bool IsFlexItem(const THtNode* Node)
{
    const TStyledHTMLNode* E = AsStyledNode(Node);
    // Only a dsFlex container makes items here; children of an inline flex container answer false.
    if (!E || E->Display() == dsNone || !E->Container || E->Container->Display() != dsFlex)
        return false;
    if (E->Position() == epAbsolute || E->Position() == epFixed)
        return false;
    // Only collapsible white space is left out: a text of no-break spaces
    // is content and makes a flex item of its own.
    return !(E->Flags.Has(efText) && IsBlankStr(E->Content()));
}

void TElement::CalcBoxes(TFlow* Flow)
{
    if (Flags.Has(efDestroying))
        return;
    // Has to come first: the steps below test these flags, and the children read them through
    // their container.
    CalcSizeFlags(true);
    // In a table of one column no other column shares the width, so a definite width of the cell's
    // container makes the cell's definite as well.
    if (TableQueries().IsTableCell(this) && Container && Container->SizeFlags.Has(sfDefiniteWidth)
        && TableQueries().ColumnCount(TableQueries().CellTable(this)) == 1)
        SizeFlags.Include(sfDefiniteWidth);
    ContentWidth = 0;
    ContentHeight = 0;
    switch (Display()) {
    case dsInline: CalcInlineBoxes(Flow); break;
    case dsNone: break;
    default: CalcBlockBoxes(Flow); break;
    }
    Flags.Exclude(efSpellChecked);
}

void TElement::CalcChildBoxes(TFlow* Flow)
{
    for (int i = 0; i < Count(); ++i) {
        // Tested before each child, so nested calls stop as well. The remaining children stay
        // unmeasured and the flow keeps the blocks gathered so far.
        if (Document && Document->LayoutBudgetArmed() && Document->LayoutBudgetSpent())
            return;
        TElement* C = ChildElement(i);
        if (!C)
            continue;
        if (C->Display() == dsNone)
            C->SkipHiddenBoxes();
        else
            C->CalcBoxes(Flow);
    }
}

void TElement::SkipHiddenBoxes()
{
    for (int i = 0; i < Count(); ++i)
        if (TElement* C = ChildElement(i))
            C->SkipHiddenBoxes();
}

void TElement::CalcBlockBoxes(TFlow* Flow)
{
    // Floats entered by an earlier layout would otherwise still take up room.
    if (HasFloatMap())
        FloatMap()->Clear();
    TElement* BeforeBox = Pseudo(psBefore);
    TElement* AfterBox = Pseudo(psAfter);
    // Generated content is reason enough for a flow even without children, except in a replaced
    // element.
    const bool Generated = (BeforeBox || AfterBox) && !IsReplacedElement();
    // A new flow is reset too, so its first layout has the text indent.
    if (!SelfFlow && (Count() > 0 || Generated))
        EnsureSelfFlow();
    if (SelfFlow)
        SelfFlow->Reset();
    // Em margins are known now and count in the widths measured below;
    // percentage ones wait for the container's width.
    if (const TElementStyle* S = Style(); S && S->RelativeProps.Has(cgMargin) && !S->MarginOfContainer)
        ReadAreaMargins();

    // Read after the margins above and used down to the end of the method; a margin changed in
    // between would leave these sums stale.
    const float DX = OuterDeltaX() + InnerDeltaX();
    const float DY = OuterDeltaY() + InnerDeltaY();
    const float MinW = MinWidth();
    const float MaxW = MaxWidth();
    // A flex item is measured from zero, not from the width an earlier pass gave it.
    if (IsFlexItem(this))
        FInnerWidth = 0;
    ApplyNaturalSize(MaxW, MinW, DY, DX);

    const TDisplayStyle D = Display();
    // In a container of fixed width a block in normal flow fills it, so its own width is fixed and
    // definite too; flex items, floats and positioned boxes are left out. This must precede the
    // children, which test the flags of this element in turn.
    if (Container && Container->SizeFlags.Has(sfFixedWidth)) {
        if (SizeFlags.Has(sfDefiniteWidth) && !TableQueries().IsTableCell(this))
            SizeFlags.Include(sfFixedWidth);
        if ((D == dsBlock || D == dsListItem) && !IsFlexContainer(Container) && !IsPositionedOrFloated(this)) {
            SizeFlags.Include(sfFixedWidth);
            SizeFlags.Include(sfDefiniteWidth);
        }
    }

    // Blocks enter the flow in the order of these calls, so before box, children and after box
    // must keep this sequence.
    if (BeforeBox)
        BeforeBox->CalcBoxes(PseudoFlow(BeforeBox));
    if (Count() > 0)
        CalcChildBoxes(SelfFlow.get());
    // Without an outer flow the after box is measured only when this element is its container.
    if (AfterBox && (Flow || AfterBox->Container == this))
        AfterBox->CalcBoxes(PseudoFlow(AfterBox));

    // Needs the children's blocks in the flow, and gives the shrink-to-fit width below its maximum
    // content width.
    CalcMinMaxWidths(MinW, MaxW);
    if ((D == dsInlineBlock || D == dsInlineFlex) && !SizeFlags.Has(sfDefiniteWidth)) {
        // An inline block without a definite width shrinks to its content: with content 120 wide
        // and a DX of 14 the outer rectangle becomes 134 wide.
        FInnerWidth = MaxContentWidth();
        OuterRect.Right = OuterRect.Left + FInnerWidth + DX;
    }

    THtLineBlock* B = BoxBlock(this);
    B->Flags.Exclude(trfProcessed);
    // Makes the scope be worked out again, as the ancestors' settings may have changed. Bidi is
    // written only for an object inside a scope.
    B->BidiScope = 0;
    if (IsAtomicInlineObject(B) && ObjectBidiScope(B))
        B->Bidi = ObjectBidiClass(B);
    B->SetXSize(CalcWidth());
    TElementStyle* S = Style();
    B->VAlign = S ? S->VerticalAlign() : vaBaseLine;
    if (IsFloated())
        B->SetXSize(std::max(B->XSize(), MinContentWidth()));
    if (SizeFlags.Has(sfFixedHeight)) {
        if (D == dsInlineBlock || D == dsInlineFlex || D == dsInlineTable)
            B->SetYSize(InnerDeltaY() + InnerHeight() + BorderTop + BorderBottom);
        else
            B->SetYSize(InnerDeltaY() + InnerHeight() + OuterDeltaY());
    }
    if (IsInlineLevelBox(D)) {
        // The box acts as a run of length one. A line may break on both sides of it unless its
        // white-space value forbids wrapping.
        B->Start = 1;
        B->Count = 1;
        const TWhiteSpace WS = S ? S->WhiteSpace : wsNormal;
        if (WS == wsNormal || WS == wsPreLine || WS == wsPreWrap) {
            B->Flags.Include(trfBreakBefore);
            B->Flags.Include(trfBreakAfter);
        }
        // These boxes have no text baseline to offer, so only the top margin and border come off
        // the height. A box with content stands on its last line instead: with height 50, top
        // margin 4 and bottom padding 6, border 1 and margin 3 the ascent is 36. The limit of 0
        // covers a height still smaller than these edges.
        if (IsReplacedElement() || D == dsInlineTable || Count() == 0) {
            B->Ascent = std::max(B->LogicalHeight - BorderTop - MarginTop, 0.0f);
            if (B->VAlign == vaMiddle)
                B->Ascent /= 2;
        } else
            B->Ascent = std::max(B->LogicalHeight - PaddingBottom - MarginBottom - BorderBottom - MarginTop, 0.0f);
    } else
        B->Ascent = B->LogicalHeight;
    // Added only now, when width, ascent and break flags are set, because the flow's widths are
    // derived from its blocks.
    if (Flow)
        Flow->AddBlock(B);

    // A float still has to fit into its block container, so its minimum raises that of the
    // container's flow. With an uncapped minimum content of 80 and a DX of 20, a flow minimum of
    // 60 becomes 100.
    if (IsFloated()) {
        auto* BC = dynamic_cast<TElement*>(BlockContainer());
        if (TFlow* F = BC ? BC->SelfFlow.get() : nullptr) {
            F->MinWidth = std::max(F->MinWidth, DX + CappedContentWidth(this, MinContentWidth()));
            if (SizeFlags.Has(sfFixedWidth))
                F->MinWidth = std::max(F->MinWidth, DX + InnerWidth());
        }
    }
}

void TElement::CalcInlineBoxes(TFlow* Flow)
{
    // Inline content joins the surrounding flow; one kept from a pass in which the element was not
    // inline would be stale.
    SelfFlow.reset();
    TElementStyle* S = Style();
    if (IsReplacedElement()) {
        const float MinW = MinWidth();
        const float MaxW = MaxWidth();
        float NW = 0;
        float NH = 0;
        bool KeepRatio = false;
        float Ratio = 1;
        const float Scale = (S ? S->Zoom() : 1) * (Document ? Document->FontScale : 1);
        if (GetNaturalSize(NW, NH, KeepRatio)) {
            // std::clamp requires a lower bound that does not exceed the upper one. Raising the
            // maximum to the minimum ensures that and lets the minimum win.
            FInnerWidth = std::clamp(NW * Scale, MinW, std::max(MinW, MaxW));
            FInnerHeight = std::clamp(NH * Scale, MinHeight(), std::max(MinHeight(), MaxHeight()));
            // Taken from the natural size before clamping: 200 by 100 gives 2, so a declared width
            // of 50 leads to a height of 25. A height near zero falls back to 1 instead of
            // dividing by it.
            Ratio = NH > 0.01f ? NW / NH : 1;
        } else {
            FInnerWidth = 0;
            FInnerHeight = 0;
        }
        TMeasure W;
        TMeasure H;
        if (S) {
            S->Width(W);
            S->Height(H);
        }
        const auto ClampW = [&](float V) { return std::max(MinW, std::min(MaxW, V)); };
        const auto ClampH = [&](float V) { return std::max(MinHeight(), std::min(MaxHeight(), V)); };
        // With both sizes declared the natural ratio plays no part; a size whose flag is not
        // definite keeps its natural value.
        if (!W.GetAuto() && !H.GetAuto()) {
            float WV = W.GetValue();
            float HV = H.GetValue();
            if (S->BoxSizing() == bsBorderbox) {
                WV -= InnerDeltaX();
                HV -= InnerDeltaY();
            }
            if (SizeFlags.Has(sfDefiniteWidth))
                FInnerWidth = ClampW(WV);
            if (SizeFlags.Has(sfDefiniteHeight))
                FInnerHeight = ClampH(HV);
        } else if (!W.GetAuto()) {
            if (SizeFlags.Has(sfDefiniteWidth))
                FInnerWidth = ClampW(W.GetValue() * (S ? S->Zoom() : 1));
            if (KeepRatio && Ratio != 0)
                FInnerHeight = ClampH(FInnerWidth / Ratio);
        } else if (!H.GetAuto()) {
            if (SizeFlags.Has(sfDefiniteHeight))
                FInnerHeight = ClampH(H.GetValue() * (S ? S->Zoom() : 1));
            if (KeepRatio)
                FInnerWidth = FInnerHeight * Ratio;
        }
        ContentWidth = FInnerWidth;
        ContentHeight = FInnerHeight;
        THtLineBlock* B = BoxBlock(this);
        B->Start = 1;
        B->Count = 1;
        B->SetXSize(InnerDeltaX() + FInnerWidth + OuterDeltaX());
        B->SetYSize(InnerDeltaY() + FInnerHeight + OuterDeltaY());
        B->Ascent = B->LogicalHeight;
        B->VAlign = S ? S->VerticalAlign() : vaBaseLine;
        B->Bidi = bdNeutral;
        if (Flow)
            Flow->AddBlock(B);
    } else {
        // Em and percentage margins are otherwise first read by the layout
        // pass, after the marks below have taken their widths.
        if (S && S->RelativeProps.Has(cgMargin))
            ReadAreaMargins();
        THtFont* Font = InlineFont(this);
        FInnerHeight = Font ? Font->LineHeight : 0;
        // Marks of an empty element get no height or ascent, so they cannot raise the line, but
        // their margins, borders and paddings still take width.
        const bool Empty = Count() == 0;
        THtLineBlock* Start = BoxBlock(this);
        Start->Bidi = bdNeutral;
        Start->VAlign = S ? S->VerticalAlign() : vaBaseLine;
        Start->SetXSize(InlineMarkWidth(false));
        Start->SetYSize(Empty ? 0 : InnerHeight());
        float Ascent = (Font ? Font->Ascent : 0) + BorderTop;
        if (SizeFlags.Has(sfFixedHeight) && S) {
            TMeasure H;
            S->Height(H);
            Ascent = H.GetValue();
        }
        Start->Ascent = Empty ? 0 : Ascent;
        // Keeps the start mark on the same line as the content that follows it.
        Start->Flags.Include(trfProhibitRightBreak);
        Start->Flags.Include(trfInlineStart);
        if (Flow)
            Flow->AddBlock(Start);

        // A container that is not inline must have its flow before the box is computed, although
        // the box is handed the flow given here.
        if (TElement* BeforeBox = Pseudo(psBefore)) {
            auto* C = dynamic_cast<TElement*>(BeforeBox->Container);
            if (C && C->Display() != dsInline)
                C->EnsureSelfFlow();
            BeforeBox->CalcBoxes(Flow);
        }
        CalcChildBoxes(Flow);

        // Block 0 is the start mark and block 1 the end mark. The flags of a reused end block are
        // wiped by hand, since this path does not go through BoxBlock, and its height and ascent
        // are copied so that both marks agree.
        THtLineBlock* End = LineBlocks->Count() > 1 ? LineBlocks->GetBlock(1) : LineBlocks->CreateBlock(this);
        End->Flags = {};
        End->SetXSize(InlineMarkWidth(true));
        End->SetYSize(Start->YSize());
        End->Ascent = Start->Ascent;
        End->VAlign = Start->VAlign;
        End->Flags.Include(trfInlineEnd);
        End->Bidi = bdNeutral;
        if (Flow)
            Flow->AddBlock(End);
    }
    // Serves replaced and other inline elements alike; for the latter the blocks of the after box
    // follow the end mark.
    if (TElement* AfterBox = Pseudo(psAfter))
        AfterBox->CalcBoxes(Flow);
}

// PaddingLeft and PaddingRight are the start and end paddings already.
float TElement::InlineMarkWidth(bool AtEnd) const
{
    if (AtEnd)
        return MarginRight + BorderRight + PaddingRight();
    return MarginLeft + BorderLeft + PaddingLeft();
}

void TElement::CalcMinMaxWidths(float MinLimit, float MaxLimit)
{
    const TDisplayStyle D = Display();
    if (D == dsTable || D == dsTableRow || D == dsInlineTable)
        return;
    TFlow* F = SelfFlow.get();
    if (F) {
        // The runs after the last break opportunity count too.
        F->UpdateMinMax();
        // Kept before the limits below are applied, so it stays the minimum of the gathered runs
        // alone.
        F->FlexPureMin = F->MinWidth;
    }
    // Cells and flex items come here even with a fixed width, so their content can still ask for
    // more. A flow minimum of 90, a limit of 120 and a minimum content of 100 give 120, and the
    // maximum becomes at least 100.
    if (!SizeFlags.Has(sfFixedWidth) || TableQueries().IsTableCell(this) || IsFlexItem(this)) {
        if (F) {
            const float MinContent = MinContentWidth();
            F->MinWidth = std::max({F->MinWidth, MinLimit, MinContent});
            F->MaxContentWidth = std::max(F->MaxContentWidth, MinContent);
        }
    } else if (!WidthIsRelative(this)) {
        if (F) {
            F->MaxContentWidth = std::max(F->MaxContentWidth, MinContentWidth());
            // A fixed width is a floor for the flow's minimum; wider content still keeps its own.
            F->MinWidth = std::max(F->MinWidth, InnerWidth());
        } else if (TElementStyle* S = Style()) {
            TMeasure W;
            S->Width(W);
            ContentWidth = float(W.GetZoomedValue());
        }
    }
    if (F && Style()) {
        TMeasure MaxW;
        Style()->MaxWidth(MaxW);
        // A relative max-width has to wait for the container's width. The cap comes last so that
        // it also holds for a maximum raised above; the minimum is not capped.
        if (!MaxW.GetAuto() && !MaxW.Relative())
            F->MaxContentWidth = std::min(F->MaxContentWidth, MaxLimit);
    }
}

void TElement::CalcElementHeight()
{
    CalcInnerHeight();
}

float TElement::MinContentWidth()
{
    const TFlow* F = SelfFlow.get();
    const bool Vertical = Flags.Has(efVertical);
    // A cell reports what its content needs and leaves its declared width out; a vertical cell or
    // one without a flow reports 0.
    if (TableQueries().IsTableCell(this))
        return F && !Vertical ? F->MinWidth : 0;
    TElementStyle* S = Style();
    TMeasure W;
    if (S)
        S->Width(W);
    // A percentage is usable only against a container of definite width; until then it is treated
    // like auto and the content decides.
    const bool Unresolved = W.GetAuto() || (W.Relative() && !(Container && Container->SizeFlags.Has(sfDefiniteWidth)));
    if (Unresolved) {
        if (F)
            return F->MinWidth;
        if (SizeFlags.Has(sfFixedWidth))
            return IsReplacedElement() ? ContentWidth : InnerWidth();
        return 0;
    }
    // The declared width is reduced to the content box: a border-box width of 200 with an
    // InnerDeltaX of 20 and borders of 1 on each side leaves 178. A flow minimum of 190 then
    // raises the result to 190.
    float Value = W.GetValue();
    if (S->BoxSizing() == bsBorderbox)
        Value -= InnerDeltaX() + BorderLeft + BorderRight;
    else if (S->BoxSizing() == bsPaddingbox)
        Value -= InnerDeltaX();
    return F && !Vertical ? std::max(Value, F->MinWidth) : Value;
}

float TElement::MaxContentWidth()
{
    // A vertical flow gathers its widths along the other axis, so its maximum is not used as a
    // width here.
    if (!SelfFlow || Flags.Has(efVertical))
        return ContentWidth;
    return SelfFlow->MaxContentWidth;
}
