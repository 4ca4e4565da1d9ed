/*
 * Places the blocks of one finished line: TFlow::CalcCurrentLine builds a TLinePlacer for the
 * range it is given, and Run takes it through fixed stages. Direction and justified widths are
 * settled first, then a pen pass gives provisional positions, trailing blanks are taken off the
 * width, and the height, float band and alignment offset follow before blocks get their final Left
 * and Top. Each stage reads what earlier ones left in the flow's pen (FPenX), the current line
 * record and the caller's line size, so their order matters. The free functions at the end
 * classify blanks and empty blocks for trimming and fit tests.
 */
#include "pressbench/layout/line_placement.h"

#include "pressbench/css/float_map.h"
#include "pressbench/css/measure.h"
#include "pressbench/layout/bidi_reorder.h"
#include "pressbench/layout/bidi_resolve.h"
#include "pressbench/layout/block_line.h"
#include "pressbench/layout/document.h"
#include "pressbench/layout/element_style.h"
#include "pressbench/layout/flow.h"
#include "pressbench/layout/flow_rules.h"
#include "pressbench/layout/layout_round.h"
#include "pressbench/layout/line_block.h"
#include "pressbench/layout/line_metrics.h"
#include "pressbench/layout/tab_stops.h"
#include "pressbench/layout/text_element.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

bool IsRTLOwner(const TElement* Owner)
{
    return Owner && Owner->Style() && Owner->Style()->CalculatedDirection == cdRTL;
}

// A left-to-right block container with a bidi override (the text of a PDF
// source's page, its glyphs in the order they stand): its lines keep the
// order of their characters.
bool KeepsLogicalOrder(const TElement* Owner)
{
    // The override alone is not enough: an rtl owner fails this test and goes through the normal
    // bidi path.
    const TBaseElementStyle* S = Owner ? Owner->BaseStyle() : nullptr;
    return S && (S->UnicodeBidi() == ubBidiOverride || S->UnicodeBidi() == ubIsolateOverride) && !IsRTLOwner(Owner);
}

// The owner or an ancestor declares direction: ltr itself.
bool DeclaresLtr(const TElement* Owner)
{
    const TBaseElementStyle* S = Owner ? Owner->Style() : nullptr;
    // The nearest style that sets direction decides, so an rtl declared closer to the owner hides
    // an ltr further out. If the chain sets none, the answer is false and the first strong text
    // may choose the line's direction.
    for (int Steps = 0; S && Steps < LineBlockWalkLimit; S = S->ParentStyle(), ++Steps)
        if (S->PropertySet[cspDirection])
            return S->CalculatedDirection == cdLTR;
    return false;
}

bool CollapsingWhiteSpace(const THtLineBlock* B)
{
    const TWhiteSpace W = B->WhiteSpace();
    // pre-line counts as collapsing because its spaces collapse even though its breaks are kept;
    // callers therefore test IsLineBreak separately.
    return W == wsNormal || W == wsNowrap || W == wsPreLine;
}

bool KeepsPreSpaces(const THtLineBlock* B)
{
    const TWhiteSpace W = B->WhiteSpace();
    return W == wsPre || W == wsPreWrap;
}

bool IsTabBlock(const THtLineBlock* B)
{
    return B->Flags.Has(trfTab);
}

bool IsInlineBoxDisplay(TDisplayStyle D)
{
    return D == dsInlineBlock || D == dsInlineFlex || D == dsInlineTable;
}

// A replaced element, or a non-text inline-block, inline flex box or inline
// table.
bool IsAtomicBlock(const THtLineBlock* B)
{
    return !B->IsText() && B->E && (B->E->IsReplacedElement() || IsInlineBoxDisplay(B->E->Display()));
}

bool IsTableCell(const TElement* E)
{
    return E->Display() == dsTableCell || E->Flags.Has(efTableCell);
}

// The next block of the line up to and including Last; nil after it.
THtLineBlock* NextOnLine(THtLineBlock* B, const THtLineBlock* Last, int& Steps)
{
    // Last is tested before stepping, so it is still visited and the chain beyond it is not. The
    // step count ends the walk on a chain that never meets Last; each loop needs its own counter
    // starting at 0.
    if (B == Last || ++Steps > LineBlockWalkLimit)
        return nullptr;
    return B->NextBlock();
}

// The placement of one line: the state lives for one CalcCurrentLine call.
class TLinePlacer
{
public:
    TLinePlacer(TFlow& AFlow, THtLineBlock* AFirst, THtLineBlock* ALast, bool AHasRTL, bool AIsLastLine, qint32 AStartX,
                float ALineSpace, THtLineSize& ALineSize)
        : F(AFlow), L(*AFlow.GetCurrentLine()), First(AFirst), Last(ALast), InOrder(KeepsLogicalOrder(AFlow.Owner)),
          HasRTL(AHasRTL && !InOrder), IsLastLine(AIsLastLine), StartX(float(AStartX)), LineSpace(ALineSpace),
          Size(ALineSize), Owner(AFlow.Owner), OwnerRTL(IsRTLOwner(AFlow.Owner)),
          IndentLine(AFlow.Line == AFlow.IndentLine)
    {}

    bool Run();

private:
    void Start();
    void PenPass();
    void PlaceInPen(THtLineBlock* B);
    void ExpandTab(THtLineBlock* B);
    void CloseRun(THtLineBlock* Closer);
    void Justify(THtLineBlock* From, float StartPen);
    THtLineBlock* TrailingEnd(bool KeepMarks) const;
    THtLineBlock* TrailingStart(THtLineBlock* End) const;
    void TrimTrailingSpace();
    bool OwnerKeepsSpacesBeforeBreak() const;
    void UndoAdvance(const THtLineBlock* B);
    void FinishHeight();
    void InlineBand();
    float AlignmentOffset() const;
    void FitInlineBlockLineToPage();
    void PlaceInlineBlocks(float X0);
    void PlaceStaticInline(THtLineBlock* B, float X0) const;
    void PlaceVertically(THtLineBlock* B) const;
    float TabStartPen() const;
    bool TabsExpand() const;
    float ReorderAvail() const;

    TFlow& F;
    THtLineInfo& L;
    THtLineBlock* First;
    THtLineBlock* Last;
    const bool InOrder;
    const bool HasRTL;
    const bool IsLastLine;
    const float StartX;
    const float LineSpace;
    // The caller's object, not a copy: FinishHeight passes it on and FitInlineBlockLineToPage may
    // raise its Descent.
    THtLineSize& Size;
    TElement* Owner;
    const bool OwnerRTL;
    const bool IndentLine;

    bool LineRTL = false;
    bool EdgesFixed = false;
    bool TrailCondition = false;
    bool TrailKeepMarks = false;
    // First block of the blanks that will be trimmed at the line end, or null. CloseRun needs it
    // during the pen pass, before TrimTrailingSpace has run.
    THtLineBlock* TrailStart = nullptr;
    bool IndentAtEnd = false;
    THAlign Align = thLeft;
    bool Justifying = false;
    bool JustifyAfterTab = false;
    bool IsolatePass = false;

    bool HasContent = false;
    bool HasVisibleText = false;
    bool HasAtomic = false;
    bool HasInlineFlowBox = false;
    bool TabSeen = false;
    bool BlockLine = false;
    bool OutResult = false;
    // First block of the open run whose direction is opposite to the line's; null while no run is
    // open.
    THtLineBlock* RunStart = nullptr;
    THtLineBlock* LastTab = nullptr;
    // Where the last tab ended, as a distance from the line start that grows in reading direction
    // on rtl lines too. -1 means no tab has been expanded in this pass.
    float LastTabStop = -1;
    // Ascent of the line before FinishLineSize, kept only when there is leading to give up; -1
    // switches FitInlineBlockLineToPage off.
    float FontAscent = -1;
    float FontHeight = 0;
};

bool TLinePlacer::Run()
{
    Start();
    PenPass();
    // With tabs, the room left to justify is known only once the last tab has reached its stop.
    // The first pass finds that stop, the blocks after it are stretched, and a second pass places
    // the line again with the new widths. When the tab is the last block there is nothing to
    // stretch.
    if (JustifyAfterTab && LastTab && LastTab != Last) {
        Justify(LastTab->NextBlock(), std::fabs(LastTabStop));
        PenPass();
    }
    TrimTrailingSpace();
    FinishHeight();
    if (!BlockLine && ((First != Last && (HasRTL || OwnerRTL)) || IsolatePass))
        ReorderBidiScopes(Owner, First, Last, ReorderAvail(), LineRTL);
    bool BlockResult = false;
    if (BlockLine)
        BlockResult = LayoutBlockLine(F, L, L.FirstBox, First, Last, LineSpace);
    else
        InlineBand();
    // The offset must come after the band or block layout, which set the line's offsets, and
    // before LeftOffset is overwritten with the rounded result below. Whole-number rounding
    // applies only at scale 1 or without a document; at other scales the fraction stays in the
    // block positions.
    float X0 = AlignmentOffset();
    const THtDocument* Doc = Owner ? Owner->GetDocument() : nullptr;
    if (!Doc || SameFloat(Doc->Scene.Scale, 1.0f))
        X0 = float(LayoutRound(X0));
    if (BlockLine)
        PlaceBlockLineBox(F, L, LineSpace, X0, LineRTL);
    else
        PlaceInlineBlocks(X0);
    L.LeftOffset = LayoutRound(X0);
    // A line of nothing but blanks and closing marks does not extend the content bottom.
    if (HasContent)
        F.FContentBottom = std::max(L.Y + L.Height + L.BottomMargin, F.FContentBottom);
    F.FCurY = L.Y;
    // An inline line reports true in every case. A block line reports whether its block layout, or
    // the layout of an out-of-flow box met in the pen pass, returned true.
    return BlockLine ? BlockResult || OutResult : true;
}

void TLinePlacer::Start()
{
    F.FDecimalTabPending = false;
    // Hidden blocks at the end leave the range, so later stages neither measure nor place them.
    // First stays even when hidden, which keeps the range from becoming empty.
    for (int Steps = 0;
         Last != First && Last->Flags.Has(trfHidden) && Last->PreviousBlock() && Steps < LineBlockWalkLimit; ++Steps)
        Last = Last->PreviousBlock();
    // This has to come before any class is read, since the isolate pass at the end of Start saves
    // classes around its own resolve.
    RestoreIsolateBidi(First, Last);
    if (InOrder) {
        int Steps = 0;
        for (THtLineBlock* B = First; B; B = NextOnLine(B, Last, Steps))
            if (B->IsText())
                B->Bidi = bdLTR;
    }
    const bool Bidi = First != Last && (HasRTL || OwnerRTL);
    if (Bidi)
        ResolveLineBidi(&F, First, Last);
    L.FirstBox = First;
    L.IsBlock = false;
    L.Y = F.FCurY;

    THtTextRunBidi FirstStrong = bdNeutral;
    int Steps = 0;
    for (THtLineBlock* B = First; B; B = NextOnLine(B, Last, Steps))
        if (B->IsText() && (B->Bidi == bdLTR || B->Bidi == bdRTL)) {
            FirstStrong = B->Bidi;
            break;
        }
    const bool OwnerDeclaresLtr = DeclaresLtr(Owner);
    // An rtl owner settles it. Otherwise the first strong text decides, unless ltr was declared: a
    // line opening with rtl text under an undeclared owner runs right to left, while under a
    // declared ltr owner it stays left to right.
    LineRTL = OwnerRTL || (FirstStrong == bdRTL && !OwnerDeclaresLtr);

    EdgesFixed = Bidi && !HasSameDirScopeRun(Owner, First, Last, LineRTL);
    if (EdgesFixed) {
        if (OwnerRTL || OwnerDeclaresLtr)
            FixLeadingEdgeClasses(First, Last, Owner, LineRTL);
        RedistributeEdgeWidths(First, Last, LineRTL);
    }

    const TElementStyle* S = Owner ? Owner->Style() : nullptr;
    const THAlign OwnerAlign = S ? S->TextAlign() : thLeft;
    TrailCondition = Bidi && OwnerRTL == LineRTL;
    TrailKeepMarks = EdgesFixed && (OwnerRTL || OwnerAlign == thJustify);
    if (TrailCondition)
        TrailStart = TrailingStart(TrailingEnd(TrailKeepMarks));

    IndentAtEnd = IndentLine && OwnerRTL;
    Align = OwnerAlign;
    // A last line is not stretched and falls back to the line's start side. In tab origin mode the
    // same holds for a line that ends just before a tab continuation.
    if (Align == thJustify && (IsLastLine || (F.FTabOriginMode && EndsBeforeTabContinuation(Last))))
        Align = LineRTL ? thRight : thLeft;
    L.Align = Align;

    F.FPenX = StartX;
    Justifying = Align == thJustify;
    JustifyAfterTab = Justifying && F.FTabOriginMode && LineHasTab(F, First, Last);
    // The stretch rewrites the widths of the space blocks, so it must happen before the pen pass
    // adds them up.
    if (Justifying && !JustifyAfterTab)
        Justify(First, TabStartPen());

    // An ltr line with an rtl-dir element at its edges resolves again with
    // that element as an isolate.
    if (First != Last && !HasRTL && !OwnerRTL && LtrLineHasRtlScope(Owner, First, Last)) {
        SaveIsolateBidi(First, Last, false);
        ResolveLineBidi(&F, First, Last);
        SaveIsolateBidi(First, Last, true);
        IsolatePass = true;
    }
}

// The pen at the line start: the cell decimal shift moves the first line.
float TLinePlacer::TabStartPen() const
{
    return IndentLine && F.FCellDecimalShift > 0 ? StartX + F.FCellDecimalShift : StartX;
}

bool TLinePlacer::TabsExpand() const
{
    const TElementStyle* S = Owner ? Owner->Style() : nullptr;
    return F.FTabStops || (S && S->FindProp(cspTabInterval, false));
}

void TLinePlacer::PenPass()
{
    // All state of the pass is reset here because Run may call it twice; a leftover open run or
    // tab stop would shift the second placement.
    F.FPenX = TabStartPen();
    RunStart = nullptr;
    LastTabStop = -1;
    TabSeen = false;
    F.FDecimalTabPending = false;
    LastTab = nullptr;
    int Steps = 0;
    for (THtLineBlock* B = First; B; B = NextOnLine(B, Last, Steps))
        PlaceInPen(B);
    if (RunStart)
        CloseRun(nullptr);
}

void TLinePlacer::PlaceInPen(THtLineBlock* B)
{
    // Left holds the pen before the block is added. On an rtl line the pen runs negative: from 0,
    // widths 40 and 30 give Left 0 and -40 and leave the pen at -70. PlaceInlineBlocks turns these
    // into real positions.
    B->Left = F.FPenX;
    B->Line = F.Line;
    B->NestLvl = 0;
    if (B->Flags.Has(trfInlineStart) && B->E && B->E->LineBlocks && B->E->LineBlocks->Count() > 1)
        B->E->LineBlocks->GetBlock(1)->Line = F.Line;
    if (B->Flags.Has(trfOutofFlow)) {
        // Out-of-flow boxes take no room, so the pen stays put. The processed flag is checked
        // because the pass can run a second time over the same blocks.
        if (!B->Flags.Has(trfProcessed)) {
            if (B->E && B->E->CalcLayout())
                OutResult = true;
            F.MarkProcessed(B);
        }
        return;
    }
    if (B->Flags.Has(trfBlock)) {
        BlockLine = true;
        L.FirstBox = B;
        L.IsBlock = true;
        HasContent = true;
    } else {
        const auto& Fl = B->Flags;
        if ((!Fl.Has(trfInlineEnd) && !Fl.Has(trfBlank)) || Fl.Has(trfLineBreak))
            HasContent = true;
        if (IsAtomicBlock(B)) {
            HasAtomic = true;
            if (!B->E->IsReplacedElement() && B->E->SelfFlow)
                HasInlineFlowBox = true;
        }
        if (B->IsText() && (!IsBlankBlock(B) || KeepsPreSpaces(B)))
            HasVisibleText = true;
        const THtTextRunBidi Opposite = LineRTL ? bdLTR : bdRTL;
        const THtTextRunBidi Own = LineRTL ? bdRTL : bdLTR;
        // A run of one block needs no reversal, so Last does not open one. If a run is already
        // open when Last is reached with the opposite class, it stays open and PenPass closes it
        // after the loop.
        if (B->Bidi == Opposite && B != Last) {
            if (!RunStart)
                RunStart = B;
        } else if (B->Bidi == Own && RunStart)
            CloseRun(B);
    }
    F.FPenX += LineRTL ? -B->LogicalWidth : B->LogicalWidth;
    if (IsTabBlock(B) && TabsExpand())
        ExpandTab(B);
    else if (F.FDecimalTabPending && B->IsText()) {
        // Only the text's position moves back by the decimal shift; the pen keeps its full
        // advance. Clearing the flag limits the shift to the first text after the tab.
        B->Left -= DecimalShiftOfBlock(B);
        F.FDecimalTabPending = false;
    }
}

void TLinePlacer::ExpandTab(THtLineBlock* B)
{
    float H = 0;
    qint32 Count = 1;
    if (F.FTabOriginMode) {
        // Stops are measured from the tab origin while the pen is measured from the line start, so
        // H is added before the lookup and taken off after it. With H 20 and the pen at 50, the
        // jump is asked from 70; a stop at 96 puts the pen at 76.
        H = F.FTabOrigin + (IndentLine ? float(F.TextIndent) : 0);
        Count = std::max(std::max(B->Count, 1) - B->TabSkip, 1);
    }
    if (!LineRTL) {
        // The pen already includes the tab's old width, so subtracting it gives the tab's start.
        // That makes the result independent of the old width, and a second pass over an already
        // widened tab starts from the same point.
        if (F.FTabOriginMode)
            F.FPenX = F.TabJump(B, Last, Count, F.FPenX - B->LogicalWidth + H) - H;
        else {
            // Two tabs in a row: the second reaches the next stop.
            if (LastTabStop == F.FPenX - B->LogicalWidth + H)
                F.FPenX += 2;
            F.FPenX = F.CustomTabStop(B, Last, F.FPenX - B->LogicalWidth + H) - H;
        }
        LastTabStop = F.FPenX;
        B->LogicalWidth = F.FPenX - B->X();
    } else {
        // The rtl pen is negated into a positive distance so that the same stop lookup serves both
        // directions, then negated back.
        float P = -F.FPenX - B->LogicalWidth;
        if (F.FTabOriginMode)
            P = F.TabJump(B, Last, Count, P + H) - H;
        else {
            if (LastTabStop == P)
                P += 2;
            P = F.CustomTabStop(B, Last, P + H) - H;
        }
        LastTabStop = P;
        F.FPenX = -P;
        B->LogicalWidth = B->X() - F.FPenX;
    }
    TabSeen = true;
    LastTab = B;
}

// Lays an opposite-direction run out from its far end back, so that it
// reads in its own direction inside the line.
void TLinePlacer::CloseRun(THtLineBlock* Closer)
{
    // A closing block of the run's own class would join it; the pen pass
    // closes at a block of the line's class, so the run ends before it.
    THtLineBlock* RunEnd = Closer ? Closer->PreviousBlock() : Last;
    // The pen stands just past the run, since PlaceInPen calls this before adding the closer. On
    // an ltr line, blocks of width 10 and 20 starting at 100 leave it at 130; walking forward
    // while moving back gives them Left 120 and 100, so the first one stands rightmost.
    float X = F.FPenX;
    // Trailing blanks in the run will not count in the line's width, so the run is shifted by
    // their width to keep its content inside. On an ltr line, text of 50 and a blank of 5 starting
    // at 100 end at 155; the shift puts the text at 100 and the blank at 95, ahead of it. A run
    // with nothing before its blanks is not shifted.
    if (TrailStart) {
        float W = 0;
        bool InTrail = false;
        bool OtherContent = false;
        int Steps = 0;
        for (THtLineBlock* R = RunStart; R; R = NextOnLine(R, RunEnd, Steps)) {
            InTrail = InTrail || R == TrailStart;
            if (InTrail && (IsBlankBlock(R) || IsZeroWidthWbr(R)))
                W += R->LogicalWidth;
            else if (!InTrail && !IsEmptyLineBlock(R))
                OtherContent = true;
        }
        if (OtherContent)
            X += LineRTL ? W : -W;
    }
    int Steps = 0;
    for (THtLineBlock* R = RunStart; R; R = NextOnLine(R, RunEnd, Steps)) {
        if (!R->InFlow())
            continue;
        X += LineRTL ? R->LogicalWidth : -R->LogicalWidth;
        R->Left = X;
    }
    RunStart = nullptr;
}

void TLinePlacer::Justify(THtLineBlock* From, float StartPen)
{
    if (!From)
        return;
    ReadLineOffsets(Owner, L, F.FCurY + L.Height, F.FCurY);
    float Spaces = 0;
    float Pen = StartPen;
    int Steps = 0;
    for (THtLineBlock* B = From; B; B = NextOnLine(B, Last, Steps)) {
        if (B->Flags.Has(trfSpace) && B->InFlow())
            Spaces += B->LogicalWidth;
        if (!B->Flags.Has(trfBlock) && B->InFlow())
            Pen += B->LogicalWidth;
    }
    const float Avail = LineSpace - float(L.LeftOffset) - float(L.RightOffset) - (IndentLine ? float(F.TextIndent) : 0);
    float Scale = 1;
    THtLineBlock* StretchEnd = Last;
    float TrimmedPen = Pen;
    // The trailing blocks are peeled off first, so that the last visible content reaches the edge.
    // The second round, which also peels spaces not marked blank, runs only when the first gives a
    // negative scale: the line is over by no more than 1 and its spaces are narrower than that
    // overrun.
    for (bool BlankOnly : {true, false}) {
        float S = Spaces;
        TrimmedPen = Pen;
        bool EdgesHang = false;
        THtLineBlock* B = Last;
        for (int Back = 0; B && B != From && Back < LineBlockWalkLimit; ++Back) {
            const bool Space = B->Flags.Has(trfSpace) && (B->Flags.Has(trfBlank) || !BlankOnly);
            if (!Space && !B->Flags.Has(trfInlineEnd) && !IsZeroWidthWbr(B))
                break;
            if (Space)
                S -= B->LogicalWidth;
            // Once edge widths are fixed, a closing mark with width still counts as content, so
            // its width stays in the pen.
            if (!(EdgesFixed && B->Flags.Has(trfInlineEnd) && B->LogicalWidth != 0))
                TrimmedPen -= B->LogicalWidth;
            else
                EdgesHang = true;
            B = B->PreviousBlock();
        }
        StretchEnd = B;
        const float Diff = Avail - TrimmedPen;
        // With 300 available, content of 280 and spaces of 40 in it, Diff is 20 and Scale 1.5, so
        // a space of 10 becomes 15. Without any space width the scale stays 1, which avoids
        // dividing by zero. A line over by more than 1 is not squeezed.
        Scale = S > 0 ? (S + Diff) / S : 1;
        if (Diff < -1 || (EdgesHang && Diff < 0))
            Scale = 1;
        if (Scale >= 0)
            break;
    }

    qint32 Chars = 0;
    float Sum = 0;
    float MinPerChar = std::numeric_limits<float>::max();
    float MaxPerChar = std::numeric_limits<float>::lowest();
    bool AnyTab = false;
    bool WordSpacing = false;
    Steps = 0;
    for (THtLineBlock* B = From; B; B = NextOnLine(B, StretchEnd, Steps)) {
        if (!B->Flags.Has(trfSpace) || !B->InFlow())
            continue;
        Chars += B->Count;
        Sum += B->LogicalWidth;
        if (B->Count > 0) {
            const float PerChar = B->LogicalWidth / float(B->Count);
            MinPerChar = std::min(MinPerChar, PerChar);
            MaxPerChar = std::max(MaxPerChar, PerChar);
        }
        AnyTab = AnyTab || IsTabBlock(B);
        if (const auto* T = AsTextElement(B->E))
            WordSpacing = WordSpacing || T->TextStyle.WordSpacing != 0;
    }
    // Spaces of different fonts or with word spacing share the room by
    // characters; equal spaces scale by one factor.
    const bool PerChar = WordSpacing || (Chars > 0 && !AnyTab && (Sum <= 0 || MaxPerChar - MinPerChar > 0.01f));
    const float Extra = PerChar && Chars > 0 ? Avail - TrimmedPen : 0;
    Steps = 0;
    for (THtLineBlock* B = From; B; B = NextOnLine(B, StretchEnd, Steps)) {
        if (!B->Flags.Has(trfSpace) || !B->InFlow())
            continue;
        if (PerChar && Extra > 0)
            B->LogicalWidth += Extra * float(B->Count) / float(Chars);
        else if (!PerChar || !WordSpacing)
            B->LogicalWidth *= Scale;
    }
}

THtLineBlock* TLinePlacer::TrailingEnd(bool KeepMarks) const
{
    THtLineBlock* B = Last;
    // Steps back over empty blocks, and over inline marks too when KeepMarks is set or when a mark
    // no longer has the width its element reports. Returning Last instead, for a tab or for kept
    // spaces, makes trimming start at the real end.
    for (int Steps = 0; B != First && Steps < TrailingWalkLimit; ++Steps) {
        bool Skip = IsEmptyLineBlock(B);
        if (!Skip && IsInlineMarkBlock(B) && B->E) {
            const float Own = B->E->InlineMarkWidth(B->Flags.Has(trfInlineEnd));
            Skip = KeepMarks || std::fabs(B->LogicalWidth - Own) > 0.01f;
        }
        if (!Skip || !B->PreviousBlock())
            break;
        B = B->PreviousBlock();
    }
    if (IsTabBlock(B))
        return Last;
    // Spaces kept by pre or pre-wrap stay on the last line.
    if (IsLastLine && IsBlankBlock(B) && !B->IsLineBreak() && B->LogicalWidth > 0
        && (B->Flags.Has(trfHidden) || KeepsPreSpaces(B)))
        return Last;
    return B;
}

THtLineBlock* TLinePlacer::TrailingStart(THtLineBlock* End) const
{
    THtLineBlock* Found = nullptr;
    THtLineBlock* C = End;
    for (int Steps = 0; C && C != First && !IsTabBlock(C) && Steps < LineBlockWalkLimit; ++Steps) {
        // Once a blank has been found, an empty block may be crossed if another collapsible blank
        // lies behind it. Such empty blocks are never returned as the start. First is not
        // examined, so null means no trailing blank after it.
        if (!IsBlankBlock(C) && !IsZeroWidthWbr(C) && !(Found && CollapsibleSpaceContinuesAt(C, First)))
            break;
        if (!IsEmptyLineBlock(C))
            Found = C;
        C = C->PreviousBlock();
    }
    return Found;
}

void TLinePlacer::UndoAdvance(const THtLineBlock* B)
{
    if (B->InFlow())
        F.FPenX -= LineRTL ? -B->LogicalWidth : B->LogicalWidth;
}

void TLinePlacer::TrimTrailingSpace()
{
    THtLineBlock* C = Last;
    bool TrimMore = false;
    if (TrailCondition) {
        C = TrailingEnd(TrailKeepMarks);
        TrimMore = true;
    }
    // This replaces the end found above: on a plain ltr line, marks that still have their own
    // width stop the search.
    if (First != Last && !LineRTL && !HasRTL && !IsolatePass) {
        C = TrailingEnd(false);
        TrimMore = true;
    }
    const auto UndoBlanks = [&] {
        bool Moved = false;
        for (int Steps = 0;
             C != First && (IsBlankBlock(C) || IsZeroWidthWbr(C)) && C->PreviousBlock() && Steps < LineBlockWalkLimit;
             ++Steps) {
            UndoAdvance(C);
            C = C->PreviousBlock();
            Moved = true;
        }
        return Moved;
    };
    // Further blanks are reached only if some were undone already and only empty blocks separate
    // them, as in a space, a zero-width closing mark and a space. The marks are stepped over
    // without touching the pen.
    if (UndoBlanks() && TrimMore && CollapsibleSpaceContinuesAt(C, First) && !OwnerKeepsSpacesBeforeBreak()) {
        for (int Round = 0; Round < LineBlockWalkLimit && CollapsibleSpaceContinuesAt(C, First); ++Round) {
            for (int Steps = 0; C != First && IsEmptyLineBlock(C) && C->PreviousBlock() && Steps < TrailingWalkLimit;
                 ++Steps)
                C = C->PreviousBlock();
            if (!UndoBlanks())
                break;
        }
    }
    // From here on FPenX is the line's width and no longer a signed position. An ltr pen pulled
    // below zero, for instance by negative widths, counts as 0. L.Width is rounded up so that it
    // does not fall short of the content.
    F.FPenX = LineRTL || F.FPenX >= 0 ? std::fabs(F.FPenX) : 0;
    L.Width = LayoutRound(std::ceil(F.FPenX));
}

// Spaces before a forced break at the line end stay when the owner has no
// definite width (or is a cell whose content hangs).
bool TLinePlacer::OwnerKeepsSpacesBeforeBreak() const
{
    if (!Owner)
        return false;
    bool Keeps = false;
    if (!Owner->SizeFlags.Has(sfDefiniteWidth))
        Keeps = true;
    else if (!Owner->SizeFlags.Has(sfFixedWidth)) {
        TElement* E = Owner;
        // Climbs through ordinary in-flow inline, block and list-item ancestors and stops at the
        // first box of another kind. Only a table cell there can keep the spaces.
        for (int Steps = 0; E && Steps < TrailingWalkLimit; ++Steps) {
            const TDisplayStyle D = E->Display();
            const TElementPosition P = E->Position();
            if ((D != dsInline && D != dsBlock && D != dsListItem) || E->IsFloated()
                || (P != epStatic && P != epRelative))
                break;
            E = E->Parent();
        }
        Keeps = E && IsTableCell(E) && E->HangContentTable();
    }
    if (!Keeps)
        return false;
    const THtLineBlock* B = Last;
    for (int Steps = 0; B && IsEmptyLineBlock(B) && Steps < TrailingWalkLimit; ++Steps)
        B = B->PreviousBlock();
    if (!B || !B->IsLineBreak())
        return false;
    // Even then, collapsible blanks right before the break are trimmed. The spaces stay when the
    // break is in pre or pre-wrap text, opens the chain, or has no collapsible width before it.
    return KeepsPreSpaces(B) || !B->PreviousBlock() || CollapsibleBlankWidthBefore(B->PreviousBlock()) == 0;
}

// The width the reordered line may fill: a justified line any.
float TLinePlacer::ReorderAvail() const
{
    if (Justifying)
        return 1e9f;
    float Avail = LineSpace;
    if (Owner)
        Avail -= Owner->GetLeft(F.FCurY, F.FCurY + L.Height - 0.1f) + Owner->GetRight(F.FCurY, F.FCurY + L.Height);
    return IndentLine ? Avail - float(F.TextIndent) : Avail;
}

void TLinePlacer::FinishHeight()
{
    // Ascent and height must be read before FinishLineSize, which is given Size and may change it.
    const float Ascent = Size.Ascent;
    FontHeight = Size.Ascent + Size.Descent;
    F.FinishLineSize(&L, Size, First, Last, HasVisibleText, HasAtomic);
    const float Leading = Size.Inner - FontHeight;
    FontAscent = Leading > 0 && Ascent > 0 ? Ascent : -1;
}

void TLinePlacer::InlineBand()
{
    L.LeftOffset = Owner ? LayoutRound(Owner->GetLeft(F.FCurY, F.FCurY + L.Height - 0.1f)) : 0;
    // A positive offset implies an owner, so Owner needs no further check here. With a LineSpace
    // of 300 and an offset of 120, a pen of 200 moves the line down (300 < 319.5), while 180.4
    // stays (300 > 299.9): half a unit of overrun is tolerated.
    if (L.LeftOffset > 0 && LineSpace < float(L.LeftOffset) + F.FPenX - 0.5f && Owner->HasFloatMap()) {
        // The line does not fit beside the left floats: move it down.
        float LeftWidth = 0;
        float RightWidth = 0;
        F.FCurY = Owner->FloatMap()->GetFreeSpaceFor(nullptr, LeftWidth, false, false, RightWidth, L.Height, F.FCurY,
                                                     float(L.Width));
        // The floats differ at the new height, so both offsets are read again before the indent is
        // added.
        ReadLineOffsets(Owner, L, F.FCurY + L.Height, F.FCurY);
        L.Y = std::max(F.FCurY, L.Y);
    }
    if (IndentLine && !IndentAtEnd)
        L.LeftOffset += F.TextIndent;
    L.RightOffset = Owner ? LayoutRound(Owner->GetRight(F.FCurY, F.FCurY + L.Height)) : 0;
    F.ContentWidth = std::max(F.ContentWidth, L.Width);
    if (IndentLine)
        F.ContentWidth = std::max(F.ContentWidth, L.Width + F.TextIndent);
}

float TLinePlacer::AlignmentOffset() const
{
    // For an rtl owner the indent belongs to the right edge, so it is taken from the room here;
    // InlineBand adds it to the left offset in the other case.
    const float Indent = IndentAtEnd && !BlockLine ? float(F.TextIndent) : 0;
    const float Left = float(L.LeftOffset);
    const float Right = float(L.RightOffset);
    const float Width = float(L.Width);
    float X0 = Left;
    switch (L.Align) {
    case thRight:
        X0 = LineSpace - Right - Indent - Width;
        // An overfull ltr line keeps its start visible and runs over on the right.
        if (!LineRTL && X0 < Left)
            X0 = Left;
        break;
    case thCenter:
    case thXCenter: X0 = std::max((LineSpace - Left - Right - Indent - Width) / 2, 0.0f) + Left; break;
    default: break;
    }
    if (BlockLine || !LineRTL || !OwnerRTL || TabSeen || LineSpace <= 0)
        return X0;
    const float Room = LineSpace - Left - Right - Indent;
    // An overfull rtl line keeps its right edge; a justified one too.
    if (Width - 1 > Room)
        return LineSpace - Right - Indent - Width;
    if (Justifying && Width < Room && !UsesAutoDirection(Owner)) {
        const TElementStyle* S = Owner->Style();
        const bool InsideMarker = IndentLine && S && S->Display() == dsListItem && S->ListStylePosition() == lspInside
                                  && S->ListStyleType() != lstNone;
        if (!InsideMarker)
            return LineSpace - Right - Indent - Width;
    }
    return X0;
}

// Paged documents: an inline-block line that would cross the page bottom
// gives up the leading above its text.
void TLinePlacer::FitInlineBlockLineToPage()
{
    const THtDocument* Doc = Owner->GetDocument();
    if (!HasInlineFlowBox || FontAscent <= 0 || FontAscent >= L.Ascent || !Doc || !Doc->Paged || Doc->Page < 0
        || Owner->ColumnCount() > 1 || Owner->InFixedContext() || Owner->IsReplacedElement()
        || Owner->InAbsoluteContext())
        return;
    if ((IsOutOfFlowPosition(Owner->Position()) || Owner->IsFloated()) && !Owner->Rare().FFloatSplitArmed)
        return;
    const float Room = Doc->PageBottom() - Owner->GetSurfaceTop() - Owner->InnerRect().Top;
    const float Raised = L.Y + L.Ascent - FontAscent;
    // The line must begin above the page bottom while its text would end below it, even once
    // raised. With L.Y 980, no top margin, Ascent 40, FontAscent 12, FontHeight 16 and Room 1010,
    // the text would span 1008 to 1024, so Ascent drops to 12 and the other 28 go to Descent.
    if (Room > L.Y - L.TopMargin && (Room <= Raised || Room < Raised + FontHeight)) {
        Size.Descent += L.Ascent - FontAscent;
        L.Ascent = FontAscent;
    }
}

void TLinePlacer::PlaceVertically(THtLineBlock* B) const
{
    const float Y = L.Y;
    const float H = B->LogicalHeight;
    switch (B->VAlign) {
    case vaBaseLine:
        B->Top = Y + L.Ascent - B->Ascent;
        // PlaceInlineBlocks adds MarginTop to every inline box after this, so it is taken off
        // here. The border box then ends up with its Ascent on the line's baseline.
        if (!B->IsText() && B->E && IsInlineBoxDisplay(B->E->Display()))
            B->Top -= B->E->MarginTop;
        break;
    // L.Y already includes the top margin by now, so subtracting it returns to the top of the
    // whole line.
    case vaTop: B->Top = Y - L.TopMargin; break;
    case vaBottom: B->Top = Y + std::max(L.Height + L.BottomMargin - H, -L.TopMargin); break;
    case vaMiddle: {
        const float FontSize = Owner && Owner->Style() ? Owner->Style()->IntFontSize() : 0;
        B->Top = Y + std::max(L.Ascent - FontSize / 3.5f - H / 2, 0.0f);
        if (Y + L.Height < B->Top + H)
            B->Top = Y + L.Height - H;
        break;
    }
    case vaSub:
    case vaSuper: B->Top = Y + L.Ascent - B->Ascent - BaselineRaise(B); break;
    case vaTextTop: B->Top = Y + std::max(L.Ascent - H, -L.TopMargin); break;
    case vaTextBottom: B->Top = Y + L.Ascent + Size.Descent - H; break;
    }
}

// An absolute box that was inline-level keeps its static position on a
// left-to-right line, at its pen position; the line pass placed it below
// the line, where a block would go. Right-to-left lines put it at the
// block's right edge.
void TLinePlacer::PlaceStaticInline(THtLineBlock* B, float X0) const
{
    TElement* E = B->E;
    const float Pen = B->Left + X0;
    B->Left = Pen;
    TElementStyle* S = E->Style();
    if (!S)
        return;
    TMeasure Left, Right, Top, Bottom;
    S->Left(Left);
    S->Right(Right);
    S->Top(Top);
    S->Bottom(Bottom);
    // An axis moves only when both of its offsets are auto; a single set offset means the box is
    // already positioned on that axis.
    E->OffsetRects(Left.GetAuto() && Right.GetAuto() ? Pen - E->OuterRect.Left : 0,
                   Top.GetAuto() && Bottom.GetAuto() ? L.Y - E->OuterRect.Top : 0);
}

void TLinePlacer::PlaceInlineBlocks(float X0)
{
    // Both the page fit and the vertical placement expect L.Y to be past the top margin. Run
    // copies the moved value back to FCurY.
    L.Y += L.TopMargin;
    // This may change the line's Ascent and Descent, so it has to precede the first
    // PlaceVertically.
    if (Owner)
        FitInlineBlockLineToPage();
    int Steps = 0;
    for (THtLineBlock* B = First; B; B = NextOnLine(B, Last, Steps)) {
        TElement* E = B->E;
        if (!B->InFlow()) {
            B->Top = L.Y;
            if (E && !B->IsText() && E->Position() == epAbsolute) {
                const TDisplayStyle D = E->Display();
                if (E->Flags.Has(efStaticInline) && !LineRTL)
                    PlaceStaticInline(B, X0);
                else if (D == dsBlock || D == dsTable || D == dsTableRow || D == dsTableRowGroup || D == dsListItem
                         || D == dsFlex)
                    B->Left = 0;  // a block starts at the content edge, over any float
            }
            continue;
        }
        PlaceVertically(B);
        // Turns pen positions into line positions. On an rtl line with a pen width of 70, blocks
        // of 40 and 30 at Left 0 and -40 land at X0 + 30 and X0, so the first is rightmost. A
        // trimmed blank of 5 at -70 lands at X0 - 5, outside the line's width.
        if (B->IsText() || !E || (!E->IsFloated() && E->Display() != dsBlock))
            B->Left = LineRTL ? X0 + B->Left + F.FPenX - B->LogicalWidth : B->Left + X0;
        const bool Edge = B->IsText() || B->Flags.Has(trfInlineStart) || B->Flags.Has(trfInlineEnd);
        // A relatively positioned inline box moves with its text.
        TElement* R = B->IsText() && E ? E->Parent() : E;
        if (Edge && R && R->Position() == epRelative && R->Display() == dsInline) {
            const TPointF D = RelativeOffset(*R);
            B->Left += D.X;
            B->Top += D.Y;
        }
        const bool Vertical = E && E->Flags.Has(efVertical);
        F.UpdateContentRect(Vertical ? TRectF{B->Top, B->Left, B->Left + B->LogicalHeight, B->Top + B->LogicalWidth}
                                     : TRectF{B->Left, B->Top, B->Left + B->LogicalWidth, B->Top + B->LogicalHeight});
        if (E && IsAtomicBlock(B)) {
            // The block's top is the margin box's; the box placement takes
            // an inline box's block at its border box.
            if (IsInlineBoxDisplay(E->Display()))
                B->Top += E->MarginTop;
            E->PlaceBox(&F);
        }
    }
}

}  // namespace

bool IsBlankBlock(const THtLineBlock* B)
{
    return B->Flags.Has(trfSpace) && B->Flags.Has(trfBlank);
}

bool IsInlineMarkBlock(const THtLineBlock* B)
{
    return !B->IsText() && (B->Flags.Has(trfInlineStart) || B->Flags.Has(trfInlineEnd));
}

bool IsEmptyLineBlock(const THtLineBlock* B)
{
    // Floats count as empty here, as out-of-flow blocks do in general; IsSkippableBlock is the
    // stricter test that stops at them.
    return B->Flags.Has(trfOutofFlow) || (IsInlineMarkBlock(B) && B->LogicalWidth == 0);
}

bool IsCollapsibleBlank(const THtLineBlock* B)
{
    return IsBlankBlock(B) && B->Flags.Has(trfCollapsible) && !B->IsLineBreak() && !IsTabBlock(B)
           && CollapsingWhiteSpace(B);
}

bool IsSkippableBlock(const THtLineBlock* B)
{
    if (IsZeroWidthWbr(B))
        return true;
    return IsEmptyLineBlock(B) && !(B->Flags.Has(trfOutofFlow) && B->E && B->E->IsFloated());
}

bool CollapsibleSpaceContinuesAt(const THtLineBlock* C, const THtLineBlock* First)
{
    // C itself must be empty, so a caller already standing on a blank gets false. The blank found
    // may be First, but the walk does not go past it.
    if (!C || !IsEmptyLineBlock(C))
        return false;
    const THtLineBlock* P = C;
    for (int Steps = 0;; ++Steps) {
        if (P == First || Steps >= TrailingWalkLimit)
            return false;
        P = P->PreviousBlock();
        if (!P)
            return false;
        if (!IsEmptyLineBlock(P))
            break;
    }
    return IsBlankBlock(P) && !P->IsLineBreak() && !IsTabBlock(P) && CollapsingWhiteSpace(P);
}

float CollapsibleBlankWidthBefore(const THtLineBlock* B)
{
    float Width = 0;
    // B itself is included. Nothing ties the walk to the line's first block: it ends at text, a
    // float, a forced break or any other block that cannot be skipped.
    for (int Steps = 0; B && Steps < TrailingWalkLimit; ++Steps, B = B->PreviousBlock()) {
        if (IsCollapsibleBlank(B))
            Width += B->LogicalWidth;
        else if (!IsSkippableBlock(B))
            break;
    }
    return Width;
}

void ReadLineOffsets(const TElement* Owner, THtLineInfo& L, float Bottom, float Top)
{
    L.LeftOffset = Owner ? LayoutRound(Owner->GetLeft(Top, Bottom)) : 0;
    L.RightOffset = Owner ? LayoutRound(Owner->GetRight(Top, Bottom)) : 0;
}

bool TFlow::FitsWithHangingSpaces(THtLineBlock* ABlock, float Avail, float Used)
{
    if (!ABlock)
        return false;
    const THtLineBlock* B = ABlock;
    // There must be a collapsible blank at or before ABlock with only skippable blocks between
    // them, or there is nothing to hang.
    for (int Steps = 0; B && !IsCollapsibleBlank(B); ++Steps) {
        if (Steps >= TrailingWalkLimit || !IsSkippableBlock(B))
            return false;
        B = B->PreviousBlock();
    }
    if (!B)
        return false;
    const THtLineBlock* N = ABlock->NextBlock();
    // Everything up to the next forced break has to be skippable or a collapsible blank. If the
    // chain ends without a break, the test fails.
    for (int Steps = 0; N && !N->IsLineBreak(); ++Steps, N = N->NextBlock())
        if (Steps >= TrailingWalkLimit || !(IsSkippableBlock(N) || IsCollapsibleBlank(N)))
            return false;
    if (!N)
        return false;
    // With 200 available, 204 used and 4.2 of blanks, 199.3 is needed and the line fits.
    return Avail >= Used - CollapsibleBlankWidthBefore(ABlock) - 0.5f;
}

bool TFlow::CalcCurrentLine(THtLineBlock* FirstBox, THtLineBlock* LastBox, bool HasRTL, bool IsLastLine, qint32 StartX,
                            float LineSpace, THtLineSize& LineSize)
{
    if (!FirstBox)
        return true;
    // A null LastBox means a line of one block. A null FirstBox has returned already, leaving the
    // line and the pen untouched.
    TLinePlacer Placer(*this, FirstBox, LastBox ? LastBox : FirstBox, HasRTL, IsLastLine, StartX, LineSpace, LineSize);
    return Placer.Run();
}
