#include "pressbench/layout/line_pass.h"

#include "pressbench/canvas/canvas_font.h"
#include "pressbench/canvas/hyphenation.h"
#include "pressbench/css/float_map.h"
#include "pressbench/layout/bidi_line_scopes.h"
#include "pressbench/layout/document.h"
#include "pressbench/layout/element_style.h"
#include "pressbench/layout/flow.h"
#include "pressbench/layout/flow_rules.h"
#include "pressbench/layout/footnotes.h"
#include "pressbench/layout/layout_pass.h"
#include "pressbench/layout/layout_round.h"
#include "pressbench/layout/layout_services.h"
#include "pressbench/layout/line_block.h"
#include "pressbench/layout/line_break_tests.h"
#include "pressbench/layout/line_clamp.h"
#include "pressbench/layout/paged_lines.h"
#include "pressbench/layout/tab_stops.h"
#include "pressbench/layout/text_element.h"

#include <algorithm>
#include <cmath>

namespace {

// ContentRect starts as this rectangle turned inside out, so that the first
// union takes the placed content as it is.
constexpr float EmptyContentEdge = 400000;
// A line that keeps moving down below floats gives up after this many moves.
constexpr int FloatMoveLimit = 4096;
constexpr float JustifyTabWidth = 24;
// The blocks the hanging-space retest beside floats looks ahead over.
constexpr int HangRetestLimit = 64;
constexpr char16_t SoftHyphen = 0x00AD;

bool IsAtomicInline(TDisplayStyle D)
{
    return D == dsInlineBlock || D == dsTableCell || D == dsInlineFlex || D == dsInlineTable;
}

bool BreaksInsideWords(TCSSWordBreak W)
{
    return W == wbBreakWord || W == wbBreakAll || W == wbHyphens;
}

bool CollapsesSpaces(TWhiteSpace W)
{
    return W == wsNormal || W == wsNowrap || W == wsPreLine;
}

bool IsBlank(const THtLineBlock* B)
{
    return B->Flags.Has(trfSpace) && B->Flags.Has(trfBlank);
}

// A collapsible space hangs at the line end instead of wrapping.
bool IsCollapsibleBlank(const THtLineBlock* B)
{
    return IsBlank(B) && !B->Flags.Has(trfLineBreak) && !B->Flags.Has(trfTab) && CollapsesSpaces(B->WhiteSpace());
}

bool IsInlineMark(const THtLineBlock* B)
{
    return !B->Flags.Has(trfText) && (B->Flags.Has(trfInlineStart) || B->Flags.Has(trfInlineEnd));
}

bool IsLeftOrRightFloat(const TElement* E)
{
    if (!E->IsFloated() || !E->Style())
        return false;
    const TFloat F = E->Style()->Float();
    return F == fLeft || F == fRight;
}

bool IsWhiteSpaceChar(QChar C)
{
    const char16_t U = C.unicode();
    return U == u'\t' || U == u'\n' || U == u'\r' || U == u' ' || U == 0x00A0 || U == SoftHyphen;
}

// Markup scopes nest: below an outer embedding or override there may still
// be an isolate.
bool InsideIsolate(const THtLineBlock* B, const TElement* Owner)
{
    const TElement* UpTo = Owner;
    for (int Depth = 0; Depth < LineBlockWalkLimit; ++Depth) {
        const TElement* Scope = nullptr;
        THtTextRunBidi Dir = bdNeutral;
        const THtBidiScopeKind Kind = MarkupScopeOf(B, UpTo, Scope, Dir);
        if (Kind == bskNone || !Scope)
            return false;
        if (Kind == bskIsolate)
            return true;
        UpTo = Scope;
    }
    return false;
}

bool AllowsBreakBetween(const THtLineBlock* Prev, const THtLineBlock* B)
{
    const bool AfterPrev = (Prev->Flags.Has(trfBreakAfter) && Prev->WhiteSpace() != wsNowrap) || IsZeroWidthWbr(Prev);
    const bool BeforeThis = B->Flags.Has(trfBreakBefore) && B->WhiteSpace() != wsNowrap;
    return (AfterPrev || BeforeThis) && !Prev->Flags.Has(trfProhibitRightBreak) && !B->Flags.Has(trfProhibitLeftBreak);
}

// Boxes that size themselves to their content or sit outside the flow:
// content beyond the line there would spill out of the box.
bool BoundsTabEnd(const TElement* E)
{
    const TDisplayStyle D = E->Display();
    return D == dsInlineBlock || D == dsTableCell || D == dsFlex || D == dsInlineFlex || E->IsFloated()
           || E->Position() == epAbsolute || E->Position() == epFixed || E->ColumnCount() > 1;
}

bool IsDivStart(const THtLineBlock* B)
{
    return B->Flags.Has(trfInlineStart) && B->E && B->E->Tag() == u"div";
}

float ZoomedPixels(TMeasure M, float PercentBase)
{
    if (M.FMUnit == muPercent)
        return M.FValue * PercentBase / 100;
    return float(M.GetZoomedValue());
}

// The line pass of one flow for one call of CalcLines.
class TLinePass
{
public:
    explicit TLinePass(TFlow& AFlow);
    bool Run();

private:
    enum class TStep
    {
        Accept,      // the block stays on the line, the scan goes on
        EndAfter,    // the line ends after the block
        EndBefore,   // the line ends before the block
        EndAtBreak,  // the line ends at the break candidate
        Overflow     // the block overflows; the line end is chosen later
    };

    void Prepare();
    void PrepareJustify();
    void NoteJustifiedStretch();
    void OpenLine();
    void UpdateAvailable(bool Intrude);
    // The width left beside the floats for a line of Height at FCurY.
    float AvailableFor(float Height, float& Left, float& Right) const;
    // Only hanging trailing space overflows, also for the taller line the
    // block and the inline marks after it would make beside floats.
    bool OverflowOnlyHangs(THtLineBlock* B) const;
    bool HasFloatsBeside() const { return LeftFloat + RightFloat > 0; }
    bool OwnerWraps() const { return OwnerWS != wsNowrap && OwnerWS != wsPre; }
    bool BreakAllowed() const { return OwnerWraps() || (Candidate && IsZeroWidthWbr(Candidate)); }
    bool Overflows(const THtLineBlock* B) const { return F.FPenX + B->LogicalWidth - 0.5f > Avail; }

    // Fills the line from Cur on; True when the line's end is known.
    bool Scan();
    TStep Examine(THtLineBlock* B);
    void NoteBreakCandidate(THtLineBlock* B);
    bool PlaceFloatBlock(THtLineBlock* B);
    void PlaceOutOfFlowBlock(THtLineBlock* B);
    void LayOutAtomic(THtLineBlock* B);
    void JumpTab(THtLineBlock* B, TCSSWordBreak WB);
    // A right or centre tab segment that ends beyond the line may still fit
    // the room up to the document's edge.
    void NotePendingTabEnd();
    bool WithinPendingTabEnd(float Used) const
    {
        return PendingTabEnd >= 0 && !HasFloatsBeside() && Used <= PendingTabEnd + 0.5f;
    }
    // Nowrap text kept whole by the document option; notes an overflow.
    bool KeepsNoWrapRunWhole(const THtLineBlock* B, TCSSWordBreak WB) const;
    // Tab wrap: a tab placed after a word may take that word's line end
    // when the text after it fits a fresh line.
    void ArmTab(THtLineBlock* Tab, TCSSWordBreak WB, float PenBefore, qint32 Count);
    bool ReachesArmedTab(const THtLineBlock* B) const;
    void TallyAfterArmedTab(const THtLineBlock* B);
    bool FitsOnFreshLine(const THtLineBlock* Over);
    float UnbreakableWidthFrom(const THtLineBlock* B) const;
    void FinishTabWrap();
    TStep Accept(THtLineBlock* B);
    bool HangingPreWrapSpace(const THtLineBlock* B) const;
    // The line content needs more room than the floats leave: the line
    // moves down to where it fits; True when it moved.
    bool MoveBelowFloats();
    void EndAtOverflow();
    bool SplitHyphenated(THtLineBlock* T, TTextElement* Text, float Pen);
    void SplitAtWidth(THtLineBlock* T, TTextElement* Text, float Pen);
    void EndBefore(THtLineBlock* B);
    void HangTrailingSpaces();
    void MarkSoftHyphen();
    bool CloseLine();
    void SwapVerticalAxes();
    void TakeOffLastBottomMargin();

    TFlow& F;
    TElement* Owner;
    TElementStyle* S;
    TPagedLines Paged;
    TLineClamp Clamp;
    // The page (or the clamp) ended the pass before the line was placed.
    bool PassCut = false;
    // The block the pass began at and the last block of the last line it
    // closed.
    THtLineBlock* PassStart = nullptr;
    THtLineBlock* Reach = nullptr;
    bool Justifies = false;
    // Where the pass before left stretched spaces.
    TJustifiedStretch Earlier;
    bool JustifyWalked = false;
    float JustifyWS = 0;
    float JustifyLS = 0;
    TWhiteSpace OwnerWS = wsNormal;
    bool Vertical = false;
    bool Intrusion = false;
    bool HasTabStops = false;
    bool TabWrap = false;
    // A tab that went to the next line after a tab-wrapped break and keeps
    // the stops it passed on the line before.
    THtLineBlock* CarriedTab = nullptr;
    // Kept tabs reach the default stops; justified text keeps its fixed
    // tab width.
    bool DefaultTabs = false;
    bool Result = false;
    qint32 Columns = 1;
    float ColumnGap = 0;
    THtLanguage* Language = nullptr;
    float HighestFloatTop = 0;

    // The current line.
    float Avail = 0;
    float LeftFloat = 0;
    float RightFloat = 0;
    THtLineSize Size;
    THtLineBlock* LineStart = nullptr;
    THtLineBlock* FirstBox = nullptr;
    THtLineBlock* Cur = nullptr;
    THtLineBlock* Prev = nullptr;
    THtLineBlock* LastBox = nullptr;
    THtLineBlock* Candidate = nullptr;
    THtLineBlock* SetAside = nullptr;
    THtLineBlock* SplitCandidate = nullptr;
    THtLineBlock* Over = nullptr;
    float SplitPen = 0;
    float FirstBreakPen = -1;
    float TabEnd = -1;
    float PendingTabEnd = -1;
    bool Forced = false;
    bool HasContent = false;
    bool HasOutOfFlow = false;
    bool HasRTL = false;
    int FloatMoves = 0;
    THtLineBlock* ArmedTab = nullptr;
    THtLineBlock* ArmedWord = nullptr;  // the line may end after it instead
    qint32 ArmedCount = 0;
    float ArmedPen = 0;  // the pen before the armed tab
    float ArmedSum = 0;  // the widths placed after it
    bool ArmedTextOnly = false;
    bool TabWrapped = false;
};

TLinePass::TLinePass(TFlow& AFlow)
    : F(AFlow), Owner(AFlow.Owner), S(AFlow.Owner ? AFlow.Owner->Style() : nullptr), Paged(AFlow), Clamp(AFlow)
{}

bool TLinePass::Run()
{
    if (!Owner || !F.FirstBlock)
        return false;
    // The owner's lines are placed again: its pinned tables wait for their
    // anchors once more.
    if (Owner->Document)
        Owner->Document->ForgetWrapPins(Owner);
    // Whatever this pass does to the spaces is unknown until it ends.
    if (F.MarkLogs) {
        Earlier = F.MarkLogs->Justified;
        F.MarkLogs->Justified.Forget();
    }
    PassStart = F.FirstNonPrintedBlock() ? F.FirstNonPrintedBlock() : F.FirstBlock;
    Prepare();
    if (!LineStart)
        return false;
    if (bool Routed = false; F.RouteFlexLines(Routed))
        return Routed;
    F.FContentBottom = 0;
    if (Columns > 1) {
        TMeasure Gap;
        S->ColumnGap(Gap);
        ColumnGap = S->PropertySet[cspColumnGap] ? std::round(ZoomedPixels(Gap, Owner->InnerWidth()))
                                                 : std::round(S->Zoom() * S->IntFontSize());
    }
    F.ContentRect = {EmptyContentEdge, EmptyContentEdge, -EmptyContentEdge, -EmptyContentEdge};
    F.ContentRect.Left = std::min(F.FPenX, EmptyContentEdge);
    OpenLine();
    if (S && S->EffectiveWordBreak() == wbHyphens)
        Language = THtLanguage::GetLanguage(Owner->Lang());
    Justifies = S && S->TextAlign() == thJustify;
    if (Justifies)
        PrepareJustify();
    Paged.Start(Columns);
    if (Clamp.Prepare(LineStart)) {
        Clamp.HideAll(LineStart);
        PassCut = true;
    }

    while (!PassCut) {
        if (Owner->Document && Owner->Document->LayoutBudgetArmed() && Owner->Document->LayoutBudgetSpent())
            break;
        const bool EndKnown = Scan();
        if (PassCut)
            break;
        if (MoveBelowFloats())
            continue;
        if (!EndKnown)
            EndAtOverflow();
        if (CloseLine())
            break;
    }
    Paged.Finish();
    if (Justifies)
        NoteJustifiedStretch();
    if (Columns > 1)
        F.DistributeColumns();
    if (Vertical)
        SwapVerticalAxes();
    TakeOffLastBottomMargin();
    return Result;
}

void TLinePass::Prepare()
{
    F.ClampRestore();
    F.FPenX = float(F.TextIndent);
    F.FCurY = F.StartY;
    F.FTabStops = S ? S->TabStops() : nullptr;
    F.FTabOriginMode = S && S->FindProp(cspTabOrigin, false);
    F.FTabOrigin = 0;
    F.FTabSegmentEnd = -1;
    const bool RTL = S && S->Direction() == cdRTL;
    TabWrap = F.FTabOriginMode && S->FindProp(cspTabWrap, false) && !RTL;
    if (F.FTabOriginMode) {
        TMeasure Origin;
        S->TabOrigin(Origin);
        F.FTabOrigin = -float(Origin.GetZoomedValue());
        if (Owner->Display() != dsTableCell)
            F.FTabOrigin += RTL ? Owner->RightDelta() : Owner->LeftDelta();
    }
    HasTabStops = F.FTabStops || (S && S->FindProp(cspTabInterval, false));
    DefaultTabs = !HasTabStops && !(S && S->TextAlign() == thJustify);
    OwnerWS = S ? S->WhiteSpace : wsNormal;
    Vertical = S && S->WritingMode() != wmHorizontalTB;
    Intrusion = Owner->HasFloatMap();
    Columns = std::max(1, Owner->ColumnCount());

    THtLineBlock* B = F.FirstNonPrintedBlock() ? F.FirstNonPrintedBlock() : F.FirstBlock;
    for (int Steps = 0; B && B->Flags.Has(trfHidden) && B != F.LastBlock && Steps < LineBlockWalkLimit; ++Steps)
        B = B->NextBlock();
    F.FirstBlocktoPrint = B;
    F.LastBlocktoPrint = nullptr;
    // The spaces this pass hangs lie from B on; an earlier pass with hangs
    // still out may have started elsewhere.
    if (TBlockMarkLog* Hang = F.MarkLogs ? &F.MarkLogs->Hang : nullptr; Hang && Hang->Empty())
        Hang->SetAnchor(B);
    else if (Hang && (!B || Hang->Anchor() != B->Serial))
        Hang->Forget();
    F.RelPassPage = 0;
    LineStart = B;
    Cur = B;

    THtLineBlock* FirstVisible = F.FirstBlock;
    for (int Steps = 0; FirstVisible && FirstVisible->Flags.Has(trfHidden) && Steps < LineBlockWalkLimit; ++Steps)
        FirstVisible = FirstVisible->NextBlock();
    F.IndentLine = B == FirstVisible || F.Line == 0 ? F.Line : -1;
    if (F.IndentLine != F.Line)
        F.FPenX = 0;
    F.FCellDecimalShift = 0;
    if (F.IndentLine == F.Line && F.FTabStops && B) {
        F.FCellDecimalShift = F.CellDecimalShift(B, F.LastBlock);
        F.FPenX += F.FCellDecimalShift;
    }
}

// A space block of justified text at its natural width.
void ResetSpace(THtLineBlock* B, float WS, float LS)
{
    B->HangMark = false;
    if (B->Flags.Has(trfTab)) {
        B->LogicalWidth = JustifyTabWidth * float(std::max(B->Count, 1));
        return;
    }
    const auto* T = AsTextElement(B->E);
    const float Space = T && T->Font ? T->Font->SpaceWidth : 0;
    const bool Collapsing = (B->E && B->E->IsLineBreak()) || CollapsesSpaces(B->WhiteSpace());
    if (Collapsing)
        B->LogicalWidth = WS + Space + float(B->Count) * LS;
    else
        B->LogicalWidth = float(B->Count) * (WS + Space + LS);
}

// Space blocks get their natural widths back before justification
// stretches them again, so a second pass gives the same result. Where the
// last pass is known to have left the chain, only its stretch is walked.
void TLinePass::PrepareJustify()
{
    TMeasure WordSpacing;
    TMeasure LetterSpacing;
    S->WordSpacing(WordSpacing);
    S->LetterSpacing(LetterSpacing);
    JustifyWS = WordSpacing.GetAuto() ? 0 : float(WordSpacing.GetZoomedValue());
    JustifyLS = LetterSpacing.GetAuto() ? 0 : float(LetterSpacing.GetZoomedValue());
    THtLineBlock* B = F.FirstBlock;
    THtLineBlock* From = nullptr;
    // Tab blocks take widths while lines are scanned, beyond the lines placed.
    if (Earlier.Known(JustifyWS, JustifyLS) && !TabBlocksMade())
        From = F.FindBackFromUnprinted(Earlier.First());
    const quint32 Until = Earlier.Last();
    if (From)
        B = From;
    const THtLineBlock* End = F.LastBlock ? F.LastBlock->NextBlock() : nullptr;
    int Steps = 0;
    for (; B && B != End && Steps < LineBlockWalkLimit; B = B->NextBlock(), ++Steps) {
        if (B->Flags.Has(trfSpace))
            ResetSpace(B, JustifyWS, JustifyLS);
        if (From && B->Serial == Until)
            break;
    }
    JustifyWalked = Steps < LineBlockWalkLimit;
    if (!F.MarkLogs && Steps >= MarkLogChainLength)
        F.MarkLogs = std::make_unique<TFlowMarkLogs>();
}

// The spaces this pass may have stretched or hung lie from where it began
// to the block after the last line it closed (a word split there left its
// tail after it).
void TLinePass::NoteJustifiedStretch()
{
    if (!JustifyWalked || !F.MarkLogs)
        return;
    const THtLineBlock* Last = Reach ? Reach : PassStart;
    if (Last && Last != F.LastBlock && Last->NextBlock())
        Last = Last->NextBlock();
    F.MarkLogs->Justified.Set(PassStart, Last, JustifyWS, JustifyLS);
}

void TLinePass::OpenLine()
{
    *F.GetCurrentLine() = THtLineInfo{};
    Size = THtLineSize{};
    FirstBox = LineStart;
    Prev = nullptr;
    LastBox = nullptr;
    Candidate = nullptr;
    SetAside = nullptr;
    SplitCandidate = nullptr;
    Over = nullptr;
    FirstBreakPen = -1;
    TabEnd = -1;
    PendingTabEnd = -1;
    Forced = false;
    HasContent = false;
    HasOutOfFlow = false;
    HasRTL = false;
    ArmedTab = nullptr;
    ArmedWord = nullptr;
    TabWrapped = false;
    UpdateAvailable(true);
}

void TLinePass::UpdateAvailable(bool Intrude)
{
    LeftFloat = 0;
    RightFloat = 0;
    if (Intrusion && Intrude)
        Avail = AvailableFor(Size.InnerHeight(), LeftFloat, RightFloat);
    else {
        float L = 0;
        float R = 0;
        const bool Kept = Intrusion;
        Intrusion = false;
        Avail = AvailableFor(0, L, R);
        Intrusion = Kept;
    }
}

float TLinePass::AvailableFor(float Height, float& Left, float& Right) const
{
    float W = float(LayoutRound(Vertical ? Owner->InnerHeight() : Owner->InnerWidth()));
    if (Columns > 1)
        W = float(LayoutTrunc((W - float(Columns - 1) * ColumnGap) / float(Columns)));
    float Intruded = 0;
    if (Intrusion) {
        const float Free = Owner->FloatMap()->GetFreeSpace(Left, Right, Height, F.FCurY);
        Intruded = float(LayoutRound(Owner->InnerWidth() - Free));
    }
    return std::max(W - Intruded, 0.0f);
}

bool TLinePass::OverflowOnlyHangs(THtLineBlock* B) const
{
    const float Used = F.FPenX + B->LogicalWidth;
    if (!TFlow::FitsWithHangingSpaces(B, Avail, Used))
        return false;
    if (!HasFloatsBeside())
        return true;
    THtLineSize Taller = Size;
    THtLineInfo Probe = *F.GetCurrentLine();
    THtLineBlock* N = B;
    for (int Steps = 0; N && Steps < HangRetestLimit; ++Steps) {
        F.AddBlockToLineSize(&Probe, N, Taller);
        if (N == F.LastBlock || N->Flags.Has(trfLineBreak))
            break;
        N = N->NextBlock();
        if (!N || !IsInlineMark(N))
            break;
    }
    if (std::fabs(Taller.InnerHeight() - Size.InnerHeight()) <= 1)
        return true;
    float L = 0;
    float R = 0;
    return TFlow::FitsWithHangingSpaces(B, AvailableFor(Taller.InnerHeight(), L, R), Used);
}

bool TLinePass::Scan()
{
    int Steps = 0;
    while (Cur && Steps++ < LineBlockWalkLimit) {
        THtLineBlock* B = Cur;
        const TStep Step = B->Flags.Has(trfHidden) ? TStep::Accept : Examine(B);
        switch (Step) {
        case TStep::EndAfter: LastBox = B; return true;
        case TStep::EndBefore: EndBefore(B); return true;
        case TStep::EndAtBreak: LastBox = Candidate; return true;
        case TStep::Overflow: Over = B; return false;
        case TStep::Accept: break;
        }
        if (B == F.LastBlock || !B->NextBlock()) {
            LastBox = B;
            return true;
        }
        Prev = B;
        Cur = B->NextBlock();
    }
    LastBox = Prev ? Prev : LineStart;
    return true;
}

TLinePass::TStep TLinePass::Examine(THtLineBlock* B)
{
    const TElementStyle* BS = B->E ? B->E->Style() : nullptr;
    TCSSWordBreak WB = BS ? BS->EffectiveWordBreak() : wbNormal;
    bool Cuts = BS && BS->OverflowWrapCuts();
    if (KeepsNoWrapRunWhole(B, WB)) {
        WB = wbNormal;
        Cuts = false;
        if (Overflows(B))
            Owner->Document->NoWrapRunKept = true;
    }

    switch (Paged.BlockOfScan(B, B == LineStart)) {
    case TPageStep::BreakBefore: PassCut = true; return TStep::EndBefore;
    case TPageStep::EndLineBefore: return TStep::EndBefore;
    case TPageStep::EndLineAfter: return TStep::EndAfter;
    default: break;
    }
    if (B->Flags.Has(trfBlock) && !B->Flags.Has(trfOutofFlow)) {
        // Positioned boxes before the block keep a line of their own, so
        // that their placement lays them out.
        if (B != LineStart && (HasContent || HasOutOfFlow)) {
            Forced = true;
            return TStep::EndBefore;
        }
        FirstBox = B;
        F.GetCurrentLine()->FirstBox = B;
        F.GetCurrentLine()->IsBlock = true;
        Forced = true;
        return TStep::EndAfter;
    }
    if (B->Flags.Has(trfOutofFlow) && B->E) {
        if (!IsLeftOrRightFloat(B->E)) {
            HasOutOfFlow = true;
            PlaceOutOfFlowBlock(B);
            if (IsFootNote(B->E))
                Paged.NoteFootNote(B->E);
            return TStep::Accept;
        }
        if (B->Flags.Has(trfProcessed))
            return TStep::Accept;
        Paged.BeforeFloat();
        const bool AtBreak = PlaceFloatBlock(B);
        switch (Paged.AfterFloat(B, B == LineStart, Result)) {
        case TPageStep::BreakBefore: PassCut = true; return TStep::EndBefore;
        case TPageStep::EndLineBefore: return TStep::EndBefore;
        case TPageStep::EndLineAfter: return TStep::EndAfter;
        default: break;
        }
        return AtBreak ? TStep::EndAtBreak : TStep::Accept;
    }
    if (B->Flags.Has(trfLineBreak)) {
        F.AddBlockToLineSize(F.GetCurrentLine(), B, Size);
        Forced = true;
        return TStep::EndAfter;
    }

    if (Prev)
        NoteBreakCandidate(B);
    const bool IsText = B->Flags.Has(trfText);
    if (IsText && (WB == wbBreakAll || (WB == wbHyphens && B->Count > 3))) {
        if (Candidate)
            SetAside = Candidate;
        Candidate = nullptr;
        SplitCandidate = B;
        SplitPen = F.FPenX;
    }
    if (B->E && IsAtomicInline(B->E->Display()) && !B->Flags.Has(trfProcessed)) {
        LayOutAtomic(B);
        if (Overflows(B) && BreakAllowed() && Candidate) {
            B->Flags.Exclude(trfProcessed);
            return TStep::EndAtBreak;
        }
        if (Paged.CutInlineBoxEndsLine(B, B == LineStart)) {
            Accept(B);
            return TStep::EndAfter;
        }
    }
    if (B->Flags.Has(trfTab) && HasTabStops)
        JumpTab(B, WB);
    else if (B->Flags.Has(trfTab) && DefaultTabs)
        if (const float W = DefaultTabWidth(B, F.FPenX); W >= 0)
            B->LogicalWidth = W;

    const bool WordsBreak = WB == wbBreakWord || (WB == wbHyphens && Cuts);
    if (Overflows(B) && BreakAllowed() && (Candidate || SplitCandidate || WordsBreak)) {
        const bool Keep = IsZeroWidthWbr(B) || IsCollapsibleBlank(B)
                          || (F.FTabOriginMode && IsTrailingBlanksAfterTab(B)) || HangingPreWrapSpace(B)
                          || OverflowOnlyHangs(B) || WithinPendingTabEnd(F.FPenX + B->LogicalWidth);
        if (!Keep) {
            if (ArmedTab && ArmedTextOnly && IsText && !IsBlank(B) && B->LogicalWidth > 0 && FitsOnFreshLine(B)) {
                Candidate = ArmedWord;
                TabWrapped = true;
                return TStep::EndAtBreak;
            }
            if (Candidate)
                return TStep::EndAtBreak;
            if (!BreaksInsideWords(WB) && !SplitCandidate)
                return TStep::EndBefore;
            F.AddBlockToLineSize(F.GetCurrentLine(), B, Size);
            return TStep::Overflow;
        }
    }
    return Accept(B);
}

void TLinePass::NoteBreakCandidate(THtLineBlock* B)
{
    if (!AllowsBreakBetween(Prev, B))
        return;
    if (IsZeroWidthWbr(Prev) && WbrHasNoInkSince(Prev, LineStart->PreviousBlock()))
        return;
    Candidate = Prev;
    if (ArmedTab && !ReachesArmedTab(Candidate))
        ArmedTab = nullptr;
    if (FirstBreakPen < 0)
        FirstBreakPen = IsBlank(Prev) ? F.FPenX - std::max(Prev->LogicalWidth, 0.0f) : F.FPenX;
}

// True when the line must end at the break candidate.
bool TLinePass::PlaceFloatBlock(THtLineBlock* B)
{
    TElement* E = B->E;
    // A float never rises above an earlier one.
    B->Top = std::max(HighestFloatTop, F.FCurY);
    B->Left = F.FPenX;
    E->OuterRect = {B->Left, B->Top, B->Left + E->CalcWidth(), B->Top + E->CalcHeight()};
    if (E->CalcLayout())
        Result = true;
    F.MarkProcessed(B);
    if (FloatAtX(E)) {
        const bool Right = E->Style()->Float() == fRight;
        if (Avail - F.FPenX < E->CalcWidth() - (Right ? RightFloat : LeftFloat))
            B->Top = std::max(B->Top, F.FCurY + Size.InnerHeight());
    }
    E->PlaceBox(&F);
    // The map holds the float as placed, before any relative offset.
    if (TBlockFloats* Map = Owner->HasFloatMap() ? Owner->FloatMap() : nullptr) {
        HighestFloatTop = std::max({HighestFloatTop, Map->Left.MaxTop, Map->Right.MaxTop});
        Intrusion = true;
    }
    // A formatting context's height holds its floats; the body's does not,
    // as in browsers, though it keeps its own float map.
    if (AvoidsFloats(Owner) && Owner->Tag() != u"body") {
        Owner->ContentHeight = std::max(Owner->ContentHeight, E->OuterRect.Bottom);
        Owner->ContentWidth = std::max(Owner->ContentWidth, E->OuterRect.Right);
    }
    // The owner is never narrower than its floats.
    F.MinWidth = std::max(F.MinWidth, std::ceil(MinContentContribution(E) + E->OuterDeltaX() + E->InnerDeltaX()));
    UpdateAvailable(true);
    return F.FPenX > Avail && Candidate;
}

void TLinePass::PlaceOutOfFlowBlock(THtLineBlock* B)
{
    TElement* E = B->E;
    if (E->Position() == epAbsolute) {
        // The static position, in the flow of the block that holds it: the
        // box's document position is measured from that block's content box.
        B->Top = F.GetCurrentLine()->Height + F.FCurY;
        B->Left = 0;
        return;
    }
    B->Left = F.FPenX;
    B->Top = F.FCurY;
}

void TLinePass::LayOutAtomic(THtLineBlock* B)
{
    TElement* E = B->E;
    if (Avail < 1 && Intrusion) {
        float L = 0;
        float R = 0;
        F.FCurY = Owner->FloatMap()->GetFreeSpaceFor(nullptr, L, false, false, R, Size.InnerHeight(), F.FCurY,
                                                     E->MinContentWidth());
        UpdateAvailable(true);
    }
    B->Left = F.FPenX;
    B->Top = F.FCurY;
    E->OuterRect = {B->Left, B->Top, B->Left + E->CalcWidth(), B->Top + E->CalcHeight()};
    Paged.BeforeAtomic();
    if (E->CalcLayout())
        Result = true;
    F.MarkProcessed(B);
}

void TLinePass::JumpTab(THtLineBlock* B, TCSSWordBreak WB)
{
    if (F.FTabOriginMode) {
        const qint32 Chars = std::max(B->Count, 1);
        // Only the stops left over from the line before are jumped again.
        const bool Carried = TabWrap && B == CarriedTab && B->TabSkip > 0;
        const qint32 Count = Carried ? std::max(Chars - B->TabSkip, 1) : Chars;
        B->TabSkip = Chars - Count;
        const float PenBefore = F.FPenX;
        const float Stop = F.TabJump(B, F.LastBlock, Count, F.FPenX + F.FTabOrigin);
        F.FPenX = Stop - B->LogicalWidth - F.FTabOrigin;
        NotePendingTabEnd();
        if (TabWrap)
            ArmTab(B, WB, PenBefore, Count);
    } else {
        if (TabEnd >= 0 && F.FPenX == TabEnd)
            F.FPenX += 2;
        const bool Indented = F.IndentLine == F.Line;
        const float Indent = Indented ? float(F.TextIndent) : 0;
        F.FPenX = F.CustomTabStop(B, F.LastBlock, F.FPenX - Indent) + Indent - B->LogicalWidth;
    }
    TabEnd = F.FPenX + B->LogicalWidth;
}

void TLinePass::NotePendingTabEnd()
{
    PendingTabEnd = -1;
    const float End = F.FTabSegmentEnd - F.FTabOrigin;
    if (F.FTabSegmentEnd < 0 || Avail <= 0 || End - Avail <= 0.5f || Vertical || !Owner->Document)
        return;
    for (const TElement* A = Owner; A && A != Owner->Document; A = A == A->Parent() ? nullptr : A->Parent())
        if (BoundsTabEnd(A))
            return;
    const THtDocument* Doc = Owner->Document;
    const float ContentLeft = Owner->GetRealLeft() + Owner->LeftDelta();
    const float Room = S->Direction() == cdRTL ? ContentLeft + Owner->InnerWidth() + float(Doc->PageMargins.Left)
                                               : Doc->InnerWidth() + float(Doc->PageMargins.Right) - ContentLeft;
    if (End <= Room + 0.5f)
        PendingTabEnd = End;
}

bool TLinePass::KeepsNoWrapRunWhole(const THtLineBlock* B, TCSSWordBreak WB) const
{
    return Owner->Document && Owner->Document->NoWrapRunsWhole && B->Flags.Has(trfText) && BreaksInsideWords(WB)
           && B->WhiteSpace() == wsNowrap;
}

void TLinePass::ArmTab(THtLineBlock* Tab, TCSSWordBreak WB, float PenBefore, qint32 Count)
{
    ArmedTab = nullptr;
    if (WB == wbBreakAll || WB == wbHyphens || Tab == LineStart)
        return;
    THtLineBlock* W = Tab->PreviousBlock();
    for (int Steps = 0; W && W != LineStart && IsInlineMark(W) && Steps < LineBlockWalkLimit; ++Steps)
        W = W->PreviousBlock();
    if (!W)
        return;
    for (THtTextRunFlag Flag :
         {trfLineBreak, trfHidden, trfBlock, trfOutofFlow, trfInlineStart, trfInlineEnd, trfTab, trfCollapsible})
        if (W->Flags.Has(Flag))
            return;
    if (Tab->Flags.Has(trfProhibitLeftBreak) || W->WhiteSpace() == wsNowrap)
        return;
    ArmedTab = Tab;
    ArmedWord = W;
    ArmedCount = Count;
    ArmedPen = PenBefore;
    ArmedSum = 0;
    ArmedTextOnly = true;
}

bool TLinePass::ReachesArmedTab(const THtLineBlock* B) const
{
    for (int Steps = 0; B && Steps < LineBlockWalkLimit; ++Steps) {
        if (B == ArmedTab)
            return true;
        if (!IsInlineMark(B) && !(B->Flags.Has(trfText) && B->Count <= 0))
            return false;
        B = B->PreviousBlock();
    }
    return false;
}

void TLinePass::TallyAfterArmedTab(const THtLineBlock* B)
{
    if (!ArmedTab || B == ArmedTab)
        return;
    ArmedSum += B->LogicalWidth;
    if ((!B->Flags.Has(trfText) && !IsInlineMark(B)) || IsDivStart(B))
        ArmedTextOnly = false;
}

// The stops the tab still reaches on this line stay here; the rest, the
// text after the tab and the overflowing word must fit a fresh line.
bool TLinePass::FitsOnFreshLine(const THtLineBlock* Over)
{
    const bool DecimalPending = F.FDecimalTabPending;
    const float SegmentEnd = F.FTabSegmentEnd;
    qint32 Here = 0;
    while (Here < ArmedCount
           && F.TabJump(ArmedTab, F.LastBlock, Here + 1, ArmedPen + F.FTabOrigin) - F.FTabOrigin <= Avail + 0.5f)
        ++Here;
    const qint32 Rest = std::max(ArmedCount - Here, 1);
    const float Fresh = F.TabJump(ArmedTab, F.LastBlock, Rest, F.FTabOrigin) - F.FTabOrigin;
    F.FDecimalTabPending = DecimalPending;
    F.FTabSegmentEnd = SegmentEnd;
    if (Fresh + ArmedSum + UnbreakableWidthFrom(Over) > Avail + 0.5f)
        return false;
    ArmedTab->TabSkip = ArmedCount - Rest;
    return true;
}

float TLinePass::UnbreakableWidthFrom(const THtLineBlock* B) const
{
    float Width = 0;
    const THtLineBlock* Before = nullptr;
    for (int Steps = 0; B && Steps < HangScanLimit; ++Steps) {
        if (Before && AllowsBreakBetween(Before, B))
            break;
        if (!IsInlineMark(B)) {
            if (!B->Flags.Has(trfText) || IsBlank(B))
                break;
            Width += B->LogicalWidth;
        }
        if (B == F.LastBlock)
            break;
        Before = B;
        B = B->NextBlock();
    }
    return Width;
}

// The line ends after the tab-wrapped word: the stops the tab passed here
// stay on this line unless the line is aligned to its end or centre.
void TLinePass::FinishTabWrap()
{
    CarriedTab = nullptr;
    if (!TabWrap)
        return;
    // A tab-wrapped scan always ends at the word; only inline ends may
    // have joined it since.
    if (!TabWrapped) {
        ClearNextTabSkip(LastBox);
        return;
    }
    if (ArmedTab->TabSkip <= 0)
        return;
    const THAlign Align = S->TextAlign();
    const bool KeepsWhole = Align == thEnd || Align == thRight || Align == thCenter || Align == thXCenter;
    THtLineBlock* Twin = KeepsWhole ? nullptr : SplitTabBlock(ArmedTab, ArmedTab->TabSkip);
    if (!Twin) {
        CarriedTab = ArmedTab;
        return;
    }
    if (ArmedTab == F.LastBlock)
        F.LastBlock = Twin;
    LastBox = ArmedTab;
}

TLinePass::TStep TLinePass::Accept(THtLineBlock* B)
{
    const THtLineSize Before = Size;
    TallyAfterArmedTab(B);
    F.FPenX += B->LogicalWidth;
    if (!IsInlineMark(B) && !B->Flags.Has(trfOutofFlow))
        HasContent = true;
    F.AddBlockToLineSize(F.GetCurrentLine(), B, Size);
    if (Intrusion)
        UpdateAvailable(true);
    if (B->Bidi == bdRTL && !HasRTL && !InsideIsolate(B, Owner))
        HasRTL = true;
    if (F.FPenX > Avail + 0.5f && BreakAllowed() && Candidate) {
        if (HangingPreWrapSpace(B) && Avail >= F.FPenX - B->LogicalWidth - 0.02f) {
            Candidate = B;
            return TStep::Accept;
        }
        if (IsCollapsibleBlank(B) || TFlow::FitsWithHangingSpaces(B, Avail, F.FPenX) || WithinPendingTabEnd(F.FPenX)
            || (F.FTabOriginMode && IsTrailingBlanksAfterTab(B)))
            return TStep::Accept;
        F.FPenX -= B->LogicalWidth;
        Size = Before;
        if (Intrusion)
            UpdateAvailable(true);
        return TStep::EndBefore;
    }
    return TStep::Accept;
}

// Preserved trailing spaces of a pre-wrap run hang past the line end.
bool TLinePass::HangingPreWrapSpace(const THtLineBlock* B) const
{
    return B->WhiteSpace() == wsPreWrap && IsBlank(B) && HangsAtLineEnd(B, nullptr);
}

bool TLinePass::MoveBelowFloats()
{
    if (Forced || !Intrusion || !HasFloatsBeside() || FloatMoves >= FloatMoveLimit)
        return false;
    float Need = FirstBreakPen >= 0 ? FirstBreakPen : F.FPenX;
    if (Over)
        Need = FirstBreakPen >= 0
                   ? FirstBreakPen
                   : (HangingPreWrapSpace(Over) ? WidthWithoutHangingSpaces(Over, LineStart, nullptr, false, F.FPenX)
                                                : F.FPenX + Over->LogicalWidth);
    if (Need <= Avail + 0.5f)
        return false;
    float L = 0;
    float R = 0;
    const float Y = Owner->FloatMap()->GetFreeSpaceFor(nullptr, L, false, false, R, Size.InnerHeight(), F.FCurY, Need);
    if (Y <= F.FCurY)
        return false;
    ++FloatMoves;
    if (TabWrapped)
        ArmedTab->TabSkip = 0;
    // The line starts again lower down, beside narrower floats or none.
    F.FCurY = Y;
    F.FPenX = F.IndentLine == F.Line ? float(F.TextIndent) + F.FCellDecimalShift : 0;
    Cur = LineStart;
    OpenLine();
    return true;
}

void TLinePass::EndAtOverflow()
{
    if (Candidate) {
        LastBox = Candidate;
        return;
    }
    THtLineBlock* T = SplitCandidate ? SplitCandidate : Over;
    const float Pen = SplitCandidate ? SplitPen : F.FPenX;
    auto* Text = AsTextElement(T->E);
    if (!T->Flags.Has(trfText) || !Text) {
        EndBefore(T);
        return;
    }
    const TElementStyle* TS = T->E->Style();
    const bool Cuts = TS && TS->OverflowWrapCuts();
    if (TS && TS->EffectiveWordBreak() == wbHyphens && Language) {
        if (SplitHyphenated(T, Text, Pen))
            return;
        if (Cuts) {
            if (SetAside && T != LineStart)
                LastBox = SetAside;
            else
                SplitAtWidth(T, Text, Pen);
        } else
            EndBefore(T);
        return;
    }
    SplitAtWidth(T, Text, Pen);
}

bool TLinePass::SplitHyphenated(THtLineBlock* T, TTextElement* Text, float Pen)
{
    const QString Word = Text->Text().mid(T->Start - 1, T->Count);
    const float Space = Text->Font ? Text->Font->SpaceWidth : 0;
    const TCardinalArray Positions = Language->GetHyphenationPositions(Word);
    for (auto It = Positions.rbegin(); It != Positions.rend(); ++It) {
        const qint32 Chars = qint32(*It) - 1;
        if (Chars <= 0 || Chars >= T->Count)
            continue;
        if (Text->TextWidth(Text->Text(), T->Start, Chars) + Pen > Avail - Space)
            continue;
        THtLineBlock* Tail = Text->SplitBlockAtChar(T, Chars);
        if (T == F.LastBlock)
            F.LastBlock = Tail;
        T->Flags.Include(trfHyphen);
        LastBox = T;
        return true;
    }
    return false;
}

void TLinePass::SplitAtWidth(THtLineBlock* T, TTextElement* Text, float Pen)
{
    if (Pen + T->LogicalWidth <= Avail + 0.5f) {
        LastBox = T;
        return;
    }
    THtLineBlock* Tail = T->Count > 1 ? Text->SplitBlock(T, Avail - Pen) : T;
    if (Tail == T) {
        EndBefore(T);
        return;
    }
    if (T == F.LastBlock)
        F.LastBlock = Tail;
    LastBox = T;
}

// A block that cannot start the next line stays, overlong, on this one.
void TLinePass::EndBefore(THtLineBlock* B)
{
    if (B == LineStart || B == FirstBox) {
        LastBox = B;
        return;
    }
    LastBox = B->PreviousBlock();
}

void TLinePass::HangTrailingSpaces()
{
    if (!CollapsesSpaces(OwnerWS)) {
        if (LastBox->Flags.Has(trfLineBreak))
            F.MarkHung(LastBox);
        return;
    }
    const auto HangFrom = [this] {
        if (!IsBlank(LastBox))
            return;
        F.MarkHung(LastBox);
        LastBox->Line = F.Line;
        int Steps = 0;
        while (LastBox != F.LastBlock && LastBox->NextBlock() && Steps++ < LineBlockWalkLimit) {
            THtLineBlock* N = LastBox->NextBlock();
            if ((!IsBlank(N) && !IsZeroWidthWbr(N)) || (IsZeroWidthWbr(N) && ArmedTab)
                || (TabWrap && N->Flags.Has(trfTab)))
                break;
            F.MarkHung(N);
            N->Line = F.Line;
            LastBox = N;
        }
    };
    HangFrom();
    int Steps = 0;
    while (LastBox != F.LastBlock && LastBox->NextBlock() && LastBox->NextBlock()->Flags.Has(trfInlineEnd)
           && Steps++ < LineBlockWalkLimit)
        LastBox = LastBox->NextBlock();
    HangFrom();
}

void TLinePass::MarkSoftHyphen()
{
    auto* Text = AsTextElement(LastBox->E);
    if (!Text || !LastBox->Flags.Has(trfText) || LastBox->Count < 1)
        return;
    const QString& T = Text->Text();
    const qsizetype At = LastBox->LastChar() - 1;
    if (At <= 0 || At >= T.size() || T[At].unicode() != SoftHyphen)
        return;
    const bool AfterIsSpace = At + 1 < T.size() && IsWhiteSpaceChar(T[At + 1]);
    if (!IsWhiteSpaceChar(T[At - 1]) && !AfterIsSpace)
        LastBox->Flags.Include(trfHyphen);
}

// True when the pass is over.
bool TLinePass::CloseLine()
{
    if (!Forced)
        HangTrailingSpaces();
    Reach = LastBox;
    FinishTabWrap();
    UpdateAvailable(false);
    MarkSoftHyphen();
    const bool IsLastLine = LastBox == F.LastBlock || Forced;
    const float ContentBottom = F.FContentBottom;
    THtLineInfo& L = *F.GetCurrentLine();
    const THtLineInfo Scanned = L;
    if (L.IsBlock)
        Clamp.BeforeBlockLine(L);
    const float Width = Paged.BeforePlace(L, Avail);
    if (F.CalcCurrentLine(FirstBox, LastBox, HasRTL, IsLastLine, 0, Width, Size))
        Result = true;
    F.LastBlocktoPrint = LastBox->NextBlock();
    // Places the line again after a box on it changed its size or the line
    // moved to another column band.
    const auto PlaceAt = [&](float Top, float AWidth) {
        F.FCurY = Top;
        F.FContentBottom = ContentBottom;
        *F.GetCurrentLine() = Scanned;
        Size = THtLineSize{};
        int Steps = 0;
        for (THtLineBlock* B = FirstBox; B && Steps < LineBlockWalkLimit; B = B->NextBlock(), ++Steps) {
            if (B->E && !B->IsText() && B->E->IsReplacedElement()) {
                TElement* E = B->E;
                E->OuterRect.Right = E->OuterRect.Left + E->InnerWidth() + E->InnerDeltaX() + E->OuterDeltaX();
                E->OuterRect.Bottom = E->OuterRect.Top + E->InnerHeight() + E->InnerDeltaY() + E->OuterDeltaY();
                B->SetXSize(E->CalcWidth());
                B->SetYSize(E->CalcHeight());
                B->Ascent = B->VAlign == vaMiddle ? B->LogicalHeight / 2 : B->LogicalHeight;
            }
            if (!B->Flags.Has(trfHidden) && !B->Flags.Has(trfOutofFlow))
                F.AddBlockToLineSize(F.GetCurrentLine(), B, Size);
            if (B == LastBox)
                break;
        }
        F.CalcCurrentLine(FirstBox, LastBox, HasRTL, IsLastLine, 0, AWidth, Size);
    };
    const TPageStep Step = Paged.AfterPlace(*F.GetCurrentLine(), FirstBox, LastBox, ContentBottom, HasRTL, PlaceAt);
    if (Step == TPageStep::BreakBefore || Step == TPageStep::EndPass)
        return true;
    if (Clamp.AfterLine(*F.GetCurrentLine(), FirstBox, LastBox))
        return true;
    if (LastBox == F.LastBlock || !LastBox->NextBlock())
        return true;
    LineStart = LastBox->NextBlock();
    Cur = LineStart;
    F.NextLine();
    F.FPenX = 0;
    OpenLine();
    return false;
}

void TLinePass::SwapVerticalAxes()
{
    const bool RL = S->WritingMode() == wmVerticalRL;
    const float LastY = F.FLines[std::size_t(F.Line)].Y;
    int Steps = 0;
    for (THtLineBlock* B = F.FirstBlocktoPrint; B && Steps < LineBlockWalkLimit; B = B->NextBlock(), ++Steps) {
        const float OldLeft = B->Left;
        const float OldTop = B->Top;
        B->Top = OldLeft;
        B->Left = RL ? LastY - OldTop : OldTop;
        TElement* E = B->E;
        if (E && !B->Flags.Has(trfText) && !IsInlineMark(B) && !E->Flags.Has(efVertical)) {
            const TRectF R = E->OuterRect;
            E->OuterRect = {B->Left, R.Left, B->Left + (R.Bottom - R.Top), R.Left + (R.Right - R.Left)};
            E->Flags.Include(efVertical);
        }
        if (B == F.LastBlock)
            break;
    }
    const float OldContentWidth = float(F.ContentWidth);
    Owner->FInnerHeight = OldContentWidth;
    Owner->FInnerWidth = F.FContentBottom;
    F.ContentWidth = LayoutRound(F.FContentBottom);
    F.FContentBottom = OldContentWidth;
    F.MinWidth = float(F.ContentWidth);
    F.MaxContentWidth = float(F.ContentWidth);
}

// The bottom margin of a last block child collapses through an owner of
// auto height: it leaves the owner's content and joins the owner's own
// bottom margin, so it is counted once.
void TLinePass::TakeOffLastBottomMargin()
{
    // Lines that hold only out-of-flow boxes have no height and do not
    // separate the margin from the owner's.
    qint32 Last = F.Line;
    while (Last > 0 && !F.FLines[std::size_t(Last)].IsBlock && F.FLines[std::size_t(Last)].Height <= 0)
        --Last;
    THtLineInfo& L = F.FLines[std::size_t(Last)];
    if (!L.IsBlock || !L.FirstBox || !L.FirstBox->E || Owner->Container == Owner)
        return;
    if (Owner->SizeFlags.Has(sfFixedHeight) || Owner->SizeFlags.Has(sfDefiniteHeight))
        return;
    const TElement* E = L.FirstBox->E;
    if ((Owner->Document && E == Owner->Document->BodyElement) || E->IsFloated() || IsOutOfFlowPosition(E->Position())
        || (AvoidsFloats(Owner) && Owner->Tag() != u"body") || !Owner->MarginCollapsible(bsBottom))
        return;
    const float Margin = std::max(E->MarginBottom, 0.0f);
    if (Margin <= 0)
        return;
    if (Owner->MarginBottom < Margin) {
        Owner->MarginBottom = Margin;
        // Box deltas count margins only of elements in the margin group.
        if (TBaseElementStyle* OS = Owner->BaseStyle())
            OS->GeneralProps.Include(cgMargin);
    }
    L.Height -= Margin;
    F.FContentBottom -= Margin;
}

}  // namespace

bool TFlow::CalcLines()
{
    TLinePass Pass(*this);
    return Pass.Run();
}

void InstallLineLayoutPass()
{
    // Breaking does not depend on whether heights are settled afterwards.
    SetLinePass([](TFlow& Flow, bool) { return Flow.CalcLines(); });
}
