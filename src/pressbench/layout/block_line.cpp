/*
 * Lays out a block box that stands alone on a line of a flow, in two phases. LayoutBlockLine
 * settles margin and clearance, fits a box with its own float context beside floats, gives the
 * line's blocks their top, runs the box's own layout and turns the result into the line's height,
 * width and bottom margin. PlaceBlockLineBox comes after that, once the alignment offset is known,
 * and moves the box across. The flow's current y, the line record and the element's first line
 * block carry the state between the steps, so later steps depend on what earlier ones wrote.
 */
#include "pressbench/layout/block_line.h"

#include "pressbench/css/float_map.h"
#include "pressbench/css/measure.h"
#include "pressbench/layout/document.h"
#include "pressbench/layout/element_style.h"
#include "pressbench/layout/flow.h"
#include "pressbench/layout/flow_rules.h"
#include "pressbench/layout/layout_round.h"
#include "pressbench/layout/line_block.h"
#include "pressbench/layout/line_placement.h"

#include <algorithm>
#include <cmath>

namespace {

bool ClearsLeft(const TElement* E)
{
    // Clear is read as a bit set: 1 for the left side, 2 for the right, so 3 clears both.
    return E->Style() && (E->Style()->Clear & 1) != 0;
}

bool ClearsRight(const TElement* E)
{
    return E->Style() && (E->Style()->Clear & 2) != 0;
}

// Declared with a percentage or an unresolved calc.
bool IsRelativeLength(const TMeasure& M)
{
    return !M.GetAuto() && (M.FMUnit == muPercent || M.Calc);
}

bool RelativeWidth(TElement* E)
{
    TElementStyle* S = E->Style();
    if (!S)
        return false;
    TMeasure W;
    TMeasure Max;
    S->Width(W);
    S->MaxWidth(Max);
    return IsRelativeLength(W) || (S->PropertySet[cspMaxWidth] && IsRelativeLength(Max));
}

// The first y from Y on where E fits Width x Height beside the owner's
// floats.
float FreeSpaceFrom(TFlow& Flow, TElement* E, float Y, float Height, float Width)
{
    float LeftWidth = 0;
    float RightWidth = 0;
    return Flow.Owner->FloatMap()->GetFreeSpaceFor(E, LeftWidth, ClearsRight(E), ClearsLeft(E), RightWidth, Height, Y,
                                                   Width);
}

float FreeSpaceFor(TFlow& Flow, TElement* E, float Height, float Width)
{
    return FreeSpaceFrom(Flow, E, Flow.FCurY, Height, Width);
}

// A new formatting context beside floats is narrowed to the room there or
// moved below them.
void FitBesideFloats(TFlow& Flow, THtLineInfo& L, THtLineBlock* Box, TElement* E, float LineSpace)
{
    // CalcHeight is read before the box is laid out, so the band of floats is tested with the
    // height known so far, not the final one.
    const float H = std::max(E->CalcHeight(), L.Height);
    ReadLineOffsets(Flow.Owner, L, Flow.FCurY + H, Flow.FCurY);
    if (L.LeftOffset + L.RightOffset <= 0)
        return;
    const float Need = NeededWidthBesideFloats(E, LineSpace);
    // The half unit absorbs rounding. With LineSpace 500 and offsets of 200 in total, a Need of
    // 300.4 stays beside the floats, while 301 looks for a lower place.
    if (LineSpace + 0.5f < float(L.LeftOffset + L.RightOffset) + Need) {
        const float Y2 = FreeSpaceFor(Flow, E, H, Need);
        if (Y2 > Flow.FCurY) {
            Flow.FCurY = Y2;
            ReadLineOffsets(Flow.Owner, L, Flow.FCurY + H, Flow.FCurY);
            L.Y = std::max(Flow.FCurY, L.Y);
        }
    }
    // The offsets may have become zero after the move; otherwise only a pen position that does not
    // fit between the floats calls for the narrowing below.
    if (L.LeftOffset + L.RightOffset <= 0 || LineSpace > float(L.LeftOffset + L.RightOffset) + Flow.FPenX)
        return;
    // With LineSpace 500 and offsets 120 and 80 the room is 300. A box whose minimum width is
    // below that becomes exactly 300 wide; one with a minimum of 300 or more goes below the floats
    // instead.
    const float Room = LineSpace - float(L.LeftOffset + L.RightOffset);
    if (E->MinWidth() < Room) {
        Box->LogicalWidth = Room;
        Flow.FPenX = Room;
        E->OuterRect.Right = E->OuterRect.Left + Room;
        E->CalcRects();
    } else {
        Flow.FCurY = FreeSpaceFor(Flow, E, 0, float(L.Width));
        ReadLineOffsets(Flow.Owner, L, Flow.FCurY + L.Height, Flow.FCurY);
        L.Y = std::max(Flow.FCurY, L.Y);
    }
}

// Auto margins, a centred table or an owner that passes its alignment on
// to block children.
THAlign BlockAlign(const TElement* Owner, TElement* E)
{
    TElementStyle* S = E->Style();
    if (S) {
        const bool LeftDeclared = S->PropertySet[cspMarginLeft] || S->PropertySet[cspMargin];
        // MarginAuto alone is not enough on the left: it counts only when margin or margin-left
        // was declared. An auto right margin by itself decides nothing and falls through to the
        // owner's alignment.
        const bool LeftAuto = LeftDeclared && MarginAuto(S, true);
        const bool RightAuto = MarginAuto(S, false);
        if (LeftAuto && RightAuto)
            return thCenter;
        if (LeftAuto)
            return thRight;
        if (E->Display() == dsTable
            && (E->GetAttribute(u"align").compare(u"center", Qt::CaseInsensitive) == 0 || S->TextAlign() == thXCenter))
            return thCenter;
    }
    // Cells, owners with an align attribute and center elements hand their text alignment to a
    // block child; text-align on another owner leaves the block at the left.
    const bool Cell = Owner->Display() == dsTableCell || Owner->Flags.Has(efTableCell);
    if (!Cell && Owner->GetAttribute(u"align").isEmpty() && Owner->Tag().compare(u"center", Qt::CaseInsensitive) != 0)
        return thLeft;
    return Owner->Style() ? Owner->Style()->TextAlign() : thLeft;
}

// Margin, clearance and the line's top before the box is laid out.
void SettleTop(TFlow& Flow, THtLineInfo& L, TElement* E)
{
    // Runs first because the page break, collapsing and clearance steps below all work from
    // MarginTop.
    E->ReadContainerMargins();
    THtDocument* Doc = E->GetDocument();
    const bool Paged = Doc && Doc->Paged;
    if (Paged && E->Rare().FMarginBreakPage == Doc->Page + 2 && E->MarginTop > 0
        && (E->StartPage < 0 || E->StartPage >= Doc->Page)) {
        // The margin falls at the page break: the block starts the page.
        Doc->NoteMarginUndo(E);
        // Zeroed only after NoteMarginUndo, which is called while the margin still has its old
        // value; CalcRects then brings the rectangles into line.
        E->MarginTop = 0;
        E->CalcRects();
    }
    const TElementPosition P = E->Position();
    // A block continued from an earlier page shows no top margin again. Taking the whole margin
    // off FCurY puts the border edge at the old y: from 0 with a margin of 20, FCurY becomes -20
    // and the border starts at 0.
    const bool Continuation =
        Paged && E->SelfFlow && !E->NotOnEarlierPage() && (P == epStatic || P == epRelative) && !E->IsFloated();
    if (Continuation)
        Flow.FCurY -= E->MarginTop;
    else if (E->MarginTop > 0)
        Flow.FCurY -= float(E->CollapseTopMargin(&Flow, LayoutRound(E->MarginTop)));
    if (E->Style() && E->Style()->Clear != 0 && Flow.Owner->HasFloatMap()) {
        // Clearance brings the border edge, not the margin edge, below the
        // floats; a margin that already reaches past them needs none.
        const float BorderTop = Flow.FCurY + E->MarginTop;
        // With FCurY 100, a margin of 20 and floats that end at 150, the border edge moves from
        // 120 to 150 and FCurY becomes 130.
        const float Cleared = FreeSpaceFrom(Flow, E, BorderTop, 0, 0);
        if (Cleared > BorderTop)
            Flow.FCurY = Cleared - E->MarginTop;
    }
    L.Y = Flow.FCurY;
}

}  // namespace

float NeededWidthBesideFloats(TElement* E, float LineSpace)
{
    float Need = E->MinWidth();
    TElementStyle* S = E->Style();
    if (!S)
        return Need;
    TMeasure W;
    S->Width(W);
    if (!W.GetAuto()) {
        // Percentages resolve against the whole LineSpace, not the room beside the floats. Parent
        // points at the parameter, so the measure must not outlive this call.
        W.Parent = &LineSpace;
        float Declared = W.GetValue();
        TMeasure Max;
        S->MaxWidth(Max);
        if (S->PropertySet[cspMaxWidth] && !Max.GetAuto()) {
            Max.Parent = &LineSpace;
            // A width of 80% of 500 is 400, and a max-width of 350 limits it to 350; a minimum
            // width of 380 would still raise the result to 380.
            Declared = std::min(Declared, Max.GetValue());
        }
        Need = std::max(Need, Declared);
    }
    if (E->Display() == dsTable)
        Need = std::max(Need, E->MinContentWidth() + E->InnerDeltaX() + E->OuterDeltaX());
    return Need;
}

bool LayoutBlockLine(TFlow& Flow, THtLineInfo& L, THtLineBlock* Box, THtLineBlock* First, THtLineBlock* Last,
                     float LineSpace)
{
    TElement* E = Box ? Box->E : nullptr;
    if (!E || !Flow.Owner)
        return false;
    SettleTop(Flow, L, E);
    // A pinned table whose band is on this page sits in the band and takes
    // no room in the flow; the lines beside it wrap round the band.
    THtDocument* PinDoc = E->GetDocument();
    // Needs the L.Y that SettleTop has just written. A negative answer means no pin; a pinned box
    // skips the float fitting.
    const int Pin = PinDoc ? PinDoc->ApplyWrapPins(&Flow, E, L.Y) : -1;
    const bool NewContext = StartsFloatContext(E) && Pin < 0;
    if (NewContext && Flow.Owner->HasFloatMap())
        FitBesideFloats(Flow, L, Box, E, LineSpace);
    else {
        // The box spans the whole line, so no offset may remain in the line record to shift it in
        // PlaceBlockLineBox.
        L.LeftOffset = 0;
        L.RightOffset = 0;
    }

    const bool Vertical = E->Flags.Has(efVertical);
    const float D = E->InnerDeltaX() + E->OuterDeltaX();
    // For a vertical box the content height is the extent across the flow.
    if (Vertical)
        Flow.ContentWidth = std::max(Flow.ContentWidth, LayoutRound(std::ceil(E->ContentHeight)));
    else if (!(E->IsReplacedElement() && RelativeWidth(E)))
        Flow.ContentWidth = std::max(Flow.ContentWidth, LayoutRound(std::ceil(E->ContentWidth + D)));
    L.Align = BlockAlign(Flow.Owner, E);

    const float Top = Pin >= 0 ? PinDoc->WrapPins[std::size_t(Pin)].BandTop - WrapPinLift(E) : Flow.FCurY;
    int Steps = 0;
    // The walk ends at Last; the step limit stops it on a chain that does not lead there.
    for (THtLineBlock* B = First; B; B = B == Last || ++Steps > LineBlockWalkLimit ? nullptr : B->NextBlock())
        B->Top = Top;
    // PlaceBlockLineBox chooses its block in the same way. The two must agree, or the box would be
    // moved through another block than the one it was laid out from.
    THtLineBlock* B0 = E->LineBlocks && E->LineBlocks->Count() > 0 ? E->LineBlocks->GetBlock(0) : Box;
    E->OuterRect = {B0->Left, Top, B0->Left + E->CalcWidth(), Top + E->CalcHeight()};
    const bool Result = E->CalcLayout();
    if (PinDoc && PinDoc->MeasuringWrapPins)
        PinDoc->RecordWrapPin(&Flow, E);

    // Taken again because the layout may have changed the content size; a new float context also
    // counts the offsets it stands between.
    if (Vertical)
        Flow.ContentWidth = std::max(Flow.ContentWidth, LayoutRound(std::ceil(E->ContentHeight)));
    else if (NewContext)
        Flow.ContentWidth =
            std::max(Flow.ContentWidth,
                     LayoutRound(std::ceil(D + E->ContentWidth + float(L.LeftOffset) + float(L.RightOffset))));
    else
        Flow.ContentWidth = std::max(Flow.ContentWidth, LayoutRound(std::ceil(E->ContentWidth + D)));

    const TRectF Border = E->BorderRect();
    // A vertical box's width comes from its columns of lines, laid out only
    // now: its outer rectangle still has the width it had before.
    const float BorderH = Vertical ? std::max(Border.Right - Border.Left,
                                              E->InnerWidth() + E->InnerDeltaX() + E->BorderLeft + E->BorderRight)
                                   : Border.Bottom - Border.Top;
    // With margins 10 and -4 and a border box 50 high the line becomes 60 high, and the -4 goes
    // into BottomMargin.
    L.Height = std::max(std::max(E->MarginTop, 0.0f) + BorderH + std::max(E->MarginBottom, 0.0f), L.Height);
    Box->SetXSize(E->CalcWidth());
    Box->SetYSize(E->CalcHeight());
    L.Width = LayoutRound(std::ceil(Box->LogicalWidth));
    // Negative margins pull what follows up; the line's height keeps only
    // the positive ones.
    L.BottomMargin = std::min(E->MarginTop, 0.0f) + std::min(E->MarginBottom, 0.0f);
    // Overrides the values just computed, so that the flow does not advance past a box sitting in
    // its band.
    if (Pin >= 0) {
        L.Height = 0;
        L.BottomMargin = 0;
    }
    return Result;
}

void PlaceBlockLineBox(TFlow& Flow, THtLineInfo& L, float LineSpace, float X0, bool LineRTL)
{
    THtLineBlock* Box = L.FirstBox;
    TElement* E = Box ? Box->E : nullptr;
    if (!E)
        return;
    THtLineBlock* B0 = E->LineBlocks && E->LineBlocks->Count() > 0 ? E->LineBlocks->GetBlock(0) : Box;
    float X = X0;
    if (LineRTL) {
        TElementStyle* S = E->Style();
        const bool LeftAuto = S && MarginAuto(S, true);
        const bool RightAuto = S && MarginAuto(S, false);
        // Far sets the box against the right edge of the room; Free turns negative when the box is
        // too wide. With LineSpace 400, no offsets and a box 500 wide, Far is -100, so the excess
        // sticks out on the left.
        const float Far = LineSpace - float(L.RightOffset) - B0->LogicalWidth;
        const float Free = LineSpace - float(L.LeftOffset + L.RightOffset + L.Width);
        if (LeftAuto && RightAuto)
            X = Free > 0 ? X0 : Far;
        else if (RightAuto)
            X = Free > 0 ? float(L.LeftOffset) : Far;
        else if (LeftAuto)
            X = X0;
        else if (L.Align == thRight)
            X = X0;
        else if (L.Align == thCenter || L.Align == thXCenter)
            X = Free > 0 ? X0 : Far;
        else
            X = Far;
    }
    // Added to Left, not assigned, so a second call for the same layout would move the box twice.
    B0->Left += X;
    // A block inside relatively positioned inline boxes moves with them.
    TPointF Shift;
    for (TElement* P = E->Parent(); P && P != Flow.Owner; P = P->Parent())
        if (P->Position() == epRelative && P->Display() == dsInline) {
            const TPointF D = RelativeOffset(*P);
            Shift.X += D.X;
            Shift.Y += D.Y;
        }
    B0->Left += Shift.X;
    B0->Top += Shift.Y;
    // Comes last, since the element is placed at the block moved above.
    E->PlaceBox(&Flow);
}
