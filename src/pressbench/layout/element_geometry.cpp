/*
 * Works out where an element's boxes lie: document positions, the line fragments of inline
 * elements, and scaled pixel positions. GetRealLeft and GetRealTop climb the Container chain by
 * recursion, GetSurfaceLeft and GetSurfaceTop replace their answer for fixed and running boxes,
 * and the other methods add one of these pairs to rectangles local to the element. For inline
 * elements a walk over the blocks fills one TLineScan per line, and LineFragment turns each scan
 * into a rectangle. That path reads the lines of the container's flow, so the flow must be laid
 * out first. Scale factors are applied last, just before rounding.
 */
#include "pressbench/canvas/canvas.h"
#include "pressbench/layout/document.h"
#include "pressbench/layout/draw_info.h"
#include "pressbench/layout/element.h"
#include "pressbench/layout/element_style.h"
#include "pressbench/layout/element_walk.h"
#include "pressbench/layout/flow.h"
#include "pressbench/layout/flow_rules.h"
#include "pressbench/layout/layout_round.h"
#include "pressbench/layout/line_block.h"
#include "pressbench/layout/overflow_scroll.h"
#include "pressbench/layout/paged_boxes.h"
#include "pressbench/layout/style_computation.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {

// The joint matrix of E or of the nearest ancestor that has one.
const THtCustomMatrix* NearestJointMatrix(const TElement* E)
{
    // The search begins with E itself, so an element's own matrix wins over those of its
    // ancestors.
    for (; E; E = E->Parent())
        if (E->MJoint)
            return E->MJoint.get();
    return nullptr;
}

// Bound of the ancestor walk that folds paged x coordinates.
constexpr int OffsetFoldDepth = 4096;

bool IsDragged(const TElement* E)
{
    // Both flags are needed: an element that has efDrag but has not moved yet keeps its laid-out
    // position.
    return E->Flags.Has(efDrag) && E->Flags.Has(efDragMoved);
}

// Document coordinates of the origin an absolute box placed by its offsets
// counts from: the padding box of its containing element (for a plain
// root on screen too, since ContainingBlockOf moves the offsets into the
// viewport), or 0 for a plain root on pages.
float ContainingBlockLeft(const TElement* E)
{
    const TElement* A = AbsoluteContainingElement(E);
    return IsPlainRoot(A) && E->GetDocument()->Paged ? 0 : A->GetRealLeft() + A->PaddingRect().Left;
}

float ContainingBlockTop(const TElement* E)
{
    const TElement* A = AbsoluteContainingElement(E);
    if (IsPlainRoot(A))
        return E->GetDocument()->Paged ? 0 : A->GetRealTop() + A->PaddingRect().Top;
    // The vertical origin also takes the VDelta of the positioned ancestor; a plain root has
    // returned before this step.
    const TStyledHTMLNode* P = E->PositionedAncestor();
    return A->GetRealTop() + A->PaddingRect().Top + (P ? P->VDelta : 0);
}

bool IsHeadingBand(const TElement* E)
{
    return E->Style() && E->Style()->RunningBlock() == u"heading";
}

TRectF BlockRect(const THtLineBlock* B)
{
    return B->LogicalR();
}

// The chain of the element's own blocks: from its first to its last block.
const THtLineBlock* LastOwnBlock(const TElement* E)
{
    // Null for an empty list. LineBlocks itself is dereferenced here, so it must exist.
    return E->LineBlocks->Count() > 0 ? E->LineBlocks->GetBlock(E->LineBlocks->Count() - 1) : nullptr;
}

bool IsRTL(const TElement* E)
{
    return E->Style() && E->Style()->CalculatedDirection == cdRTL;
}

TRectF Shifted(const TRectF& R, float DX, float DY)
{
    return {R.Left + DX, R.Top + DY, R.Right + DX, R.Bottom + DY};
}

TRectF Widened(const TRectF& R, float DX, float DY)
{
    // Each side moves by the full amount: a rectangle from 10 to 30 widened by 5 runs from 5 to
    // 35.
    return {R.Left - DX, R.Top - DY, R.Right + DX, R.Bottom + DY};
}

// The larger absolute shadow offset plus the blur; 0 without a shadow.
float ShadowExtent(const TElement* E)
{
    TElementStyle* S = E->Style();
    if (!S || S->NoShadow())
        return 0;
    TElementShadow Shadow;
    S->BoxShadow(Shadow);
    // Offsets of -4 and 2 with a blur of 3 give 4 + 3 = 7, a single margin that covers the shadow
    // on whichever side it falls.
    return std::max(std::fabs(Shadow.X.GetValue()), std::fabs(Shadow.Y.GetValue())) + Shadow.Blur.GetValue();
}

// One axis of a transform origin: a keyword edge or centre, else a length
// or percentage of the border box from its start.
float OriginAxis(TMeasure M, float Start, float Size, TMeasureFlag StartKeyword, TMeasureFlag EndKeyword)
{
    if (M.Flags.Has(StartKeyword))
        return Start;
    if (M.Flags.Has(EndKeyword))
        return Start + Size;
    if (M.Flags.Has(mfCenter))
        return Start + Size / 2;
    // Percentages resolve against the size through this pointer. M is a by-value copy, so the
    // address of the local Size is not kept past the call. With Start 10 and Size 200, an origin
    // of 25% gives 10 + 50 = 60.
    M.Parent = &Size;
    return Start + M.GetValue();
}

// Side points to one of the style's getters, such as Top or Left; the side counts as declared when
// the measure it fills in is not auto.
bool Declared(TElementStyle* S, void (TBaseElementStyle::*Side)(TMeasure&))
{
    TMeasure M;
    (S->*Side)(M);
    return !M.GetAuto();
}

// The scroll offsets of a scrolling container (0, 0 for others).
TPointF ScrollOffset(const TStyledHTMLNode* C)
{
    if (!C->Flags.Has(efHasOverflow))
        return {0, 0};
    const auto* E = dynamic_cast<const TElement*>(C);
    if (!E || !E->OverflowData)
        return {0, 0};
    return {float(E->OverflowData->HOffset()), float(E->OverflowData->VOffset())};
}

}  // namespace

TPoint TElement::ClientToDestCanvas(const TPoint& P) const
{
    const float DX = Document ? Document->FDocOffsetX : 0;
    const float DY = Document ? Document->FDocOffsetY : 0;
    const float Scale = Document && Document->Surface ? Document->Surface->ScaleFactor() : 1.0f;
    // Offsets are added before scaling and the sum is rounded once: left 10.4, P.X 3, no offset
    // and scale 2 hand 26.8 to LayoutRound, so no rounding error is multiplied by the scale.
    return TPoint{LayoutRound((GetRealLeft() + float(P.X) + DX) * Scale),
                  LayoutRound((GetRealTop() + float(P.Y) + DY) * Scale)};
}

TPointF TElement::ClienttoDocument(const TPointF& P) const
{
    // P counts from the element's outer rectangle here, while ClientToDestCanvas leaves OuterRect
    // out.
    TPointF R{GetRealLeft() + P.X + OuterRect.Left, GetRealTop() + P.Y + OuterRect.Top};
    // The nearest container with a transform; the root ends the walk.
    for (const TStyledHTMLNode* C = Container; C; C = C->Container) {
        // The walk starts at the container, so the element's own matrix is not applied. One matrix
        // is enough, because InheritJointMatrix starts each joint matrix from that of the nearest
        // ancestor that has one.
        if (const TElement* E = dynamic_cast<const TElement*>(C); E && E->MJoint)
            return E->MJoint->TransformPoint(R);
        if (C == C->Container)
            break;
    }
    return R;
}

void TElement::ApplyUserSize()
{
    TElementStyle* S = Style();
    const TBoxSizing Sizing = S ? S->BoxSizing() : bsContentbox;
    // With border-box or padding-box sizing the written size has to include the inner deltas: a
    // user width of 200 with an InnerDeltaX of 12 becomes width:212px, while content-box writes
    // 200px. A size of 0 or less writes nothing for its axis.
    const bool AddInner = Sizing == bsBorderbox || Sizing == bsPaddingbox;
    QString Declarations;
    if (const qint32 W = GetUserWidth(); W > 0)
        Declarations += QStringLiteral("width:%1px;").arg(W + (AddInner ? LayoutRound(InnerDeltaX()) : 0));
    if (const qint32 H = GetUserHeight(); H > 0)
        Declarations += QStringLiteral("height:%1px;").arg(H + (AddInner ? LayoutRound(InnerDeltaY()) : 0));
    if (!Declarations.isEmpty())
        AddCSS(Declarations, true, 0);
    // The parent is notified after the declarations are in place, and also when neither size was
    // written.
    NotifyParent(this, 1, 0);
    // The sizing ends with the size written.
    Flags.Exclude(efHSizeTracking);
    Flags.Exclude(efVSizeTracking);
    // Cleared only while it still names this element, so the sizing of another element goes on.
    if (Document && Document->SizingElement == this)
        Document->SizingElement = nullptr;
}

float TElement::GetRealLeft() const
{
    float X = 0;
    const TStyledHTMLNode* C = Container;
    if (C && C != this)
        X = C->GetRealLeft() + C->OuterRect.Left + C->LeftDelta() - ScrollOffset(C).X;
    switch (Position()) {
    case epRelative: break;
    case epRunning: return Document ? -float(Document->PageMargins.Left) : 0;
    // The document offset is added back on the way to the surface, as in AbsolutePosition, so its
    // negative keeps a fixed box in place whatever the offset.
    case epFixed: X = Document ? -Document->FDocOffsetX : 0; break;
    case epAbsolute:
        if (C && C != this) {
            TMeasure L;
            TMeasure R;
            Style()->Left(L);
            Style()->Right(R);
            // The static position holds only while both sides are auto; one declared side is
            // enough to count from the containing block instead.
            if (L.GetAuto() && R.GetAuto()) {
                // the static position lies in the ancestor's content box
                const TStyledHTMLNode* A = StaticPositionAncestor(this);
                X = A->GetRealLeft() + A->PaddingRect().Left + A->PaddingLeft();
            } else
                X = ContainingBlockLeft(this);
        }
        break;
    default: return X;
    }
    if (IsDragged(this) && Document)
        X += float(Document->DragX);
    return X;
}

// Follows GetRealLeft on the vertical axis, with the VDelta shifts of containers and
// static-position ancestors added.
float TElement::GetRealTop() const
{
    float Y = 0;
    const TStyledHTMLNode* C = Container;
    if (C && C != this) {
        Y = C->GetRealTop() + C->OuterRect.Top + C->TopDelta();
        // A side float leaves out the container's VDelta unless that container is a table cell. A
        // float of the fFootNote kind is not a side float and takes the shift.
        const bool SideFloat = IsFloated() && Style()->Float() != fFootNote;
        if (!SideFloat || C->Display() == dsTableCell)
            Y += C->VDelta;
        Y -= ScrollOffset(C).Y;
    }
    const THtDocument* Doc = Document;
    switch (Position()) {
    case epRelative: break;
    case epAbsolute:
        if (C && C != this) {
            TMeasure T;
            TMeasure B;
            Style()->Top(T);
            Style()->Bottom(B);
            if (T.GetAuto() && B.GetAuto()) {
                const TStyledHTMLNode* A = StaticPositionAncestor(this);
                Y = A->GetRealTop() + A->PaddingRect().Top + A->PaddingTop + A->VDelta;
            } else
                Y = ContainingBlockTop(this);
        }
        break;
    case epFixed: Y = Doc ? -Doc->FDocOffsetY : 0; break;
    case epRunning:
        if (!Doc)
            return Y;
        // A heading starts above the content by the top margin. On pages any other band starts
        // below the content: page height 1000 with margins of 50 and 60 gives 890. Off pages it
        // keeps the container's position. The document offset comes off in each case.
        if (IsHeadingBand(this))
            Y = -float(Doc->PageMargins.Top);
        else if (Doc->Paged)
            Y = Doc->PageHeightPixels - float(Doc->PageMargins.Bottom) - float(Doc->PageMargins.Top);
        return Y - Doc->FDocOffsetY;
    default: return Y;
    }
    if (IsDragged(this) && Doc)
        Y += float(Doc->DragY);
    return Y;
}

// Differs from GetRealLeft for two positions: a fixed box gets no drag offset, and a running box
// also subtracts the document offset.
float TElement::GetSurfaceLeft() const
{
    if (!Document)
        return GetRealLeft();
    switch (Position()) {
    case epFixed: return -Document->FDocOffsetX;
    case epRunning: return -Document->FDocOffsetX - float(Document->PageMargins.Left);
    default: return GetRealLeft();
    }
}

// Differs from GetRealTop in that a fixed box gets no drag offset, and a running box other than a
// heading takes the bottom band whether or not the document is paged.
float TElement::GetSurfaceTop() const
{
    if (!Document)
        return GetRealTop();
    const THtPageMargins& PM = Document->PageMargins;
    switch (Position()) {
    case epFixed: return -Document->FDocOffsetY;
    case epRunning:
        if (IsHeadingBand(this))
            return -Document->FDocOffsetY - float(PM.Top);
        return Document->PageHeightPixels - float(PM.Bottom) - Document->FDocOffsetY - float(PM.Top);
    default: return GetRealTop();
    }
}

namespace {

// What the walk over an element's own blocks finds on one of its lines.
struct TLineScan
{
    // The first text block whose element is a direct child of the scanned one; its Top places the
    // fragment vertically.
    const THtLineBlock* OwnText = nullptr;
    // The latest block that counts towards the extent; LineFragment looks at it for a trailing
    // space.
    const THtLineBlock* Last = nullptr;
    // The first counted block that is neither hidden nor the start or end of an inline; it decides
    // whether a trailing space may hang.
    const THtLineBlock* FirstInk = nullptr;
    // Left and Right mean something only once Any is true; the initial 0 is not a measured edge.
    float Left = 0;
    float Right = 0;
    bool Any = false;
};

void ScanLineBlock(const TElement& E, const THtLineBlock* B, TLineScan& Scan)
{
    // Tested before the trfBlock check, so a text block with that flag can still set the
    // fragment's top although it does not widen the extent.
    if (!Scan.OwnText && B->IsText() && B->E && B->E->Parent() == &E)
        Scan.OwnText = B;
    if (B->Flags.Has(trfBlock))
        return;
    // The first counted block sets both edges. Comparing it with the initial 0 would pull Left to
    // 0 on a line that starts at 40.
    Scan.Left = Scan.Any ? std::min(Scan.Left, B->X()) : B->X();
    Scan.Right = Scan.Any ? std::max(Scan.Right, B->X() + B->XSize()) : B->X() + B->XSize();
    Scan.Any = true;
    Scan.Last = B;
    if (!Scan.FirstInk && !B->Flags.Has(trfHidden) && !B->Flags.Has(trfInlineStart) && !B->Flags.Has(trfInlineEnd))
        Scan.FirstInk = B;
}

// The element's blocks from its first on, each handed to AOnBlock, as far
// as its last own block or the last block the flow prints.
template <class TOnBlock>
void WalkOwnBlocks(const TElement& E, const TFlow& F, TOnBlock AOnBlock)
{
    const THtLineBlock* LastOwn = LastOwnBlock(&E);
    int Steps = 0;
    for (const THtLineBlock* B = E.LineBlocks->GetBlock(0); B && Steps < LineBlockWalkLimit;
         B = B->NextBlock(), ++Steps) {
        // The block is handed over before the end test, so both possible end blocks are included.
        // The step limit bounds the walk when neither of them is reached.
        AOnBlock(B);
        if (B == LastOwn || B == F.LastBlocktoPrint)
            break;
    }
}

// The fragment of an inline element on its line Line, from what the walk
// found there; LastLine is the flow's line of the element's end. AHang gets
// the width of a hanging space. AFont caches the element's font over the
// lines: finding it climbs the ancestors.
TRectF LineFragment(const TElement& E, const TFlow& F, int Line, const TLineScan& Scan, int LastLine, float& AHang,
                    std::optional<const THtFont*>& AFont)
{
    AHang = 0;
    const THtLineBlock* First = E.LineBlocks->GetBlock(0);
    const int S = First->Line;
    const int L = S + std::max(Line, 0);
    TRectF R = BlockRect(First);
    const THtLineInfo& LS = F.FLines[std::size_t(S)];
    const THtLineInfo& LL = F.FLines[std::size_t(L)];
    // Serves a later line on which the scan counted no block; a scanned extent overrides it just
    // below.
    if (Line > 0)
        R.Left = float(LL.LeftOffset);
    if (Scan.Any) {
        R.Left = Scan.Left;
        R.Right = Scan.Right;
    }
    const THtLineBlock* Last = Scan.Last;
    const THtLineBlock* FirstInk = Scan.FirstInk;
    // A trailing space is cut only on lines before the element's last: a right edge of 120 with a
    // space 4 wide becomes 116. A space without width has nothing to cut, and Right is only kept
    // from falling left of Left.
    if (Last && Last->Flags.Has(trfSpace) && L < LastLine) {
        if (Last->XSize() > 0)
            R.Right -= Last->XSize();
        else
            R.Right = std::max(R.Left, R.Right);
    }
    const auto IsBlankSpace = [](const THtLineBlock* B) { return B->Flags.Has(trfSpace) && B->Flags.Has(trfBlank); };
    // The space cut above is reported as hanging only for left-to-right pre-wrap text with no
    // break flagged after it, on a line whose first visible block is real text. A line made up of
    // blanks alone reports 0.
    if (Last && L < LastLine && Last->XSize() > 0 && IsBlankSpace(Last) && !Last->Flags.Has(trfBreakAfter) && Last->E
        && Last->E->Style() && Last->E->Style()->WhiteSpace == wsPreWrap && !Last->Flags.Has(trfRTL) && !IsRTL(Last->E)
        && FirstInk && !IsBlankSpace(FirstInk) && FirstInk->Flags.Has(trfText) && FirstInk->LogicalWidth > 0)
        AHang = Last->XSize();
    // Every line fragment is the font's ascent-plus-descent box: that of the
    // element's own text on the line, else the one about the baseline, which
    // keeps its offset from the line's baseline.
    if (Scan.OwnText)
        R.Top = Scan.OwnText->Top;
    else {
        // The optional tells "not looked up yet" from "looked up and null", so a missing font is
        // searched for only once too.
        if (!AFont)
            AFont = E.Style() ? E.Style()->GetFont() : nullptr;
        const THtFont* Font = *AFont;
        // Carries the first block's distance from its line's baseline over to line L. Top 12 and
        // Ascent 10 on a line with Y 10 and Ascent 14 give 22 - 24 = -2; on a line with Y 30 and
        // Ascent 14 the baseline becomes 42, and a font ascent of 10 puts the top at 32.
        R.Top = First->Top + First->Ascent - (LS.Y + LS.Ascent) + LL.Y + LL.Ascent
                - (Font ? Font->Ascent : E.InnerHeight());
    }
    R.Bottom = R.Top + E.InnerHeight();
    // The margins come off only at the element's two ends, the left one on its first line and the
    // right one on its last, while vertical padding and border are added on each line.
    if (Line == 0)
        R.Left += E.MarginLeft;
    if (L == LastLine)
        R.Right -= E.MarginRight;
    R.Top -= E.PaddingTop + E.BorderTop;
    R.Bottom += E.PaddingBottom + E.BorderBottom;
    return R;
}

int LastOwnLine(const TElement& E)
{
    const THtLineBlock* LastOwn = LastOwnBlock(&E);
    return LastOwn ? LastOwn->Line : E.LineBlocks->GetBlock(0)->Line;
}

// The flow that holds the lines of an inline element's fragments; null
// when its first block names no line of it, and the fragments are that
// block's rectangle.
const TFlow* FragmentFlow(const TElement& E)
{
    const auto* C = dynamic_cast<const TElement*>(E.Container);
    const TFlow* F = C ? C->SelfFlow.get() : nullptr;
    const int S = E.LineBlocks->GetBlock(0)->Line;
    // The range test keeps LineFragment from indexing FLines with a line number the flow does not
    // have.
    return F && S >= 0 && S < F->LineCount() ? F : nullptr;
}

}  // namespace

// The fragment on the given line, counted from the element's first; a negative Line counts as 0.
// Boxes that are not inline or have fewer than two blocks give their border rectangle, and a line
// outside the container's flow gives the first block's rectangle. HangWidth is a second result,
// valid until the next call.
TRectF TElement::Rects(int Line) const
{
    // Reset first, so that the early returns leave 0 and not the width found by an earlier call.
    HangWidth = 0;
    if (Display() != dsInline || LineBlocks->Count() < 2)
        return BorderRect();
    const THtLineBlock* First = LineBlocks->GetBlock(0);
    const TFlow* F = FragmentFlow(*this);
    const int L = First->Line + std::max(Line, 0);
    if (!F || L >= F->LineCount())
        return BlockRect(First);
    TLineScan Scan;
    WalkOwnBlocks(*this, *F, [&](const THtLineBlock* B) {
        if (B->Line == L)
            ScanLineBlock(*this, B, Scan);
    });
    std::optional<const THtFont*> Font;
    return LineFragment(*this, *F, Line, Scan, LastOwnLine(*this), HangWidth, Font);
}

namespace {

// An empty rectangle is not neutral here: joining one at 0, 0 stretches the result to the origin.
// Callers therefore start from a real first rectangle.
TRectF Union(const TRectF& A, const TRectF& B)
{
    return {std::min(A.Left, B.Left), std::min(A.Top, B.Top), std::max(A.Right, B.Right), std::max(A.Bottom, B.Bottom)};
}

// The union of the line fragments of an inline element that is no text
// element, as its Rects gives them line by line.
TRectF FragmentsBounds(const TElement& E)
{
    // At least one line is taken, even when the end line lies before the start line.
    const int Lines = std::max(E.EndLine() - E.StartLine() + 1, 1);
    const TFlow* F = FragmentFlow(E);
    const THtLineBlock* First = E.LineBlocks->GetBlock(0);
    // One walk for all lines: a line at a time would walk the blocks once
    // per line.
    std::vector<TLineScan> Scans(std::size_t(std::max(Lines, 1)));
    if (F)
        WalkOwnBlocks(E, *F, [&](const THtLineBlock* B) {
            const int Line = B->Line - First->Line;
            if (Line >= 0 && Line < Lines)
                ScanLineBlock(E, B, Scans[std::size_t(Line)]);
        });
    TRectF R;
    std::optional<const THtFont*> Font;
    for (int Line = 0; Line < Lines; ++Line) {
        E.HangWidth = 0;
        const TRectF Next = F && First->Line + Line < F->LineCount()
                                ? LineFragment(E, *F, Line, Scans[std::size_t(Line)], LastOwnLine(E), E.HangWidth, Font)
                                : BlockRect(First);
        R = Line == 0 ? Next : Union(R, Next);
    }
    return R;
}

}  // namespace

// Gives one fragment per line to be shown, from a single walk over the blocks. On pages only the
// lines printed on the current page are covered, and the result can be empty.
std::vector<TLineFragment> TElement::VisibleLineFragments() const
{
    const TFlow* F = Display() == dsInline && LineBlocks && LineBlocks->Count() >= 2 ? FragmentFlow(*this) : nullptr;
    if (!F) {
        // Rects has to run before HangWidth is read, since it sets it. The single piece is both
        // first and last.
        const TRectF R = Rects(0);
        return {TLineFragment{R, HangWidth, true, true}};
    }
    const THtLineBlock* First = LineBlocks->GetBlock(0);
    const THtLineBlock* LastOwn = LastOwnBlock(this);
    const bool Paged = Document && Document->Paged;
    // A page shows the lines it prints: an element that began on an earlier
    // page is walked from the page's first block, and no block of a later
    // page (their lines are not laid out yet) is looked at.
    const THtLineBlock* Start = First;
    if (Paged && F->FirstBlocktoPrint && F->FirstBlocktoPrint->Line > First->Line)
        Start = F->FirstBlocktoPrint;
    std::vector<TLineScan> Scans;
    int FirstLine = Start->Line;
    // Off pages the element's end counts as known from the start. On pages it is known only once
    // the walk meets LastOwn; until then the element may go on past this page.
    bool Ended = !Paged;
    int Steps = 0;
    for (const THtLineBlock* B = Start; B && Steps < LineBlockWalkLimit; B = B->NextBlock(), ++Steps) {
        // On pages the last block to print is left out, while off pages it is scanned before the
        // walk stops. When it is also the start block it is still scanned, so the page gets at
        // least that one.
        if (Paged && B == F->LastBlocktoPrint && B != Start)
            break;
        if (B->Line >= FirstLine && B->Line < F->LineCount()) {
            // Grows up to the block's line; lines passed over get empty scans, for which
            // LineFragment falls back on line offsets and the baseline.
            Scans.resize(std::max(Scans.size(), std::size_t(B->Line - FirstLine + 1)));
            ScanLineBlock(*this, B, Scans[std::size_t(B->Line - FirstLine)]);
        }
        if (B == LastOwn) {
            Ended = true;
            break;
        }
        if (!Paged && B == F->LastBlocktoPrint)
            break;
    }
    // Lines run to the element's end line, as Rects counts them.
    const int EndLine = Ended ? this->EndLine() : std::numeric_limits<int>::max();
    if (Ended) {
        const int Count = EndLine - FirstLine + 1;
        if (Paged && Count <= 0)
            return {};
        Scans.resize(std::size_t(std::max(Count, 1)));
    }
    // With the end not reached, the maximum makes each line an inner one: no right margin comes
    // off, and no fragment is marked as last.
    const int LastLine = Ended ? LastOwnLine(*this) : std::numeric_limits<int>::max();
    std::vector<TLineFragment> Result;
    std::optional<const THtFont*> Font;
    for (std::size_t I = 0; I < Scans.size(); ++I) {
        const int L = FirstLine + int(I);
        TLineFragment Fragment;
        Fragment.R = L < F->LineCount()
                         ? LineFragment(*this, *F, L - First->Line, Scans[I], LastLine, Fragment.Hang, Font)
                         : BlockRect(First);
        Fragment.First = L == First->Line;
        Fragment.Last = L == EndLine;
        Result.push_back(Fragment);
    }
    return Result;
}

// Collects the block-level boxes nested in an inline element, in surface coordinates. The walk
// goes down only through inline children that are not replaced; text, undisplayed, out-of-flow and
// inline-level boxes are passed over, and a block that is found is not searched further.
std::vector<TRectF> TElement::HeldBlockRects() const
{
    std::vector<TRectF> Result;
    if (Display() != dsInline || IsReplacedElement())
        return Result;
    WalkElements(const_cast<TElement*>(this), false, [&](TElement* E) {
        if (E == this)
            return true;
        const TDisplayStyle D = E->Display();
        if (E->Flags.Has(efText) || D == dsNone || IsOutOfFlowPosition(E->Position()))
            return false;
        if (D == dsInline)
            return !E->IsReplacedElement();
        if (!IsInlineLevel(D)) {
            const TRectF B = E->BorderRect();
            const float X = E->GetSurfaceLeft();
            const float Y = E->GetSurfaceTop();
            Result.push_back({B.Left + X, B.Top + Y, B.Right + X, B.Bottom + Y});
        }
        return false;
    });
    return Result;
}

// The order of steps matters: the local rectangle is shifted to surface coordinates, then joined
// with the held blocks, which are already in them, then taken through the nearest joint matrix and
// last through the surface's root matrix. A union after a transform would mix two coordinate
// systems.
TRectF TElement::GetBoundingClientRect() const
{
    // An inline box is the union of its line fragments.
    const bool Fragments = Display() == dsInline && !IsReplacedElement() && LineBlocks && LineBlocks->Count() >= 2;
    TRectF R = BorderRect();
    // A row group that holds the flow of its rows keeps a box at the
    // table's origin; its rows' extent is in the flow.
    if (Display() == dsTableRowGroup && SelfFlow && OuterRect.Right <= OuterRect.Left)
        R = SelfFlow->ContentRect;
    if (Fragments && !Flags.Has(efText)) {
        R = FragmentsBounds(*this);
    } else if (Fragments) {
        R = Rects(0);
        for (int Line = 1; Line <= EndLine() - StartLine(); ++Line)
            R = Union(R, Rects(Line));
    }
    const float X = GetSurfaceLeft();
    const float Y = GetSurfaceTop();
    R = TRectF{R.Left + X, R.Top + Y, R.Right + X, R.Bottom + Y};
    if (Fragments) {
        // Fragments left empty by the blocks held have no extent of their own.
        const std::vector<TRectF> Held = HeldBlockRects();
        // An empty rectangle is replaced, not joined, because Union would stretch the result to
        // the spot where it lies.
        if (!Held.empty() && R.Right <= R.Left)
            R = Held.front();
        for (const TRectF& B : Held)
            R = Union(R, B);
    }
    if (const THtCustomMatrix* Joint = NearestJointMatrix(this))
        R = Joint->TransformRect(R);
    if (Document && Document->Surface)
        R = Document->Surface->RootMatrix.TransformRect(R);
    return R;
}

TRectF TElement::RectsEx(int Line, bool KeepHang, float& HangW) const
{
    TRectF R = Rects(Line);
    // HangWidth must be read straight after Rects. HangW reports it in either case, but only
    // KeepHang puts it back into the rectangle: a right edge of 116 with a hang of 4 becomes 120.
    HangW = HangWidth;
    if (KeepHang && HangW > 0)
        R.Right += HangW;
    return R;
}

void TElement::LocalToDocument(float& X, float& Y) const
{
    X += OuterRect.Left + LeftDelta();
    if (Document && Document->Paged) {
        const float Limit = PagedRightLimit(float(Document->PageMargins.Left), float(Document->PageMargins.Right),
                                            Document->PageWidthPixels);
        // Past the page's right limit, x is handed to ClampRunawayX together with the sum of
        // OuterRect.Left over the element and its parents.
        if (X > Limit) {
            float Sum = 0;
            int Depth = 0;
            for (const TElement* E = this; E && Depth < OffsetFoldDepth; E = E->Parent(), ++Depth)
                Sum += E->OuterRect.Left;
            X = ClampRunawayX(Sum, Limit, X);
        }
    }
    Y += OuterRect.Top + TopDelta() + VDelta;
    // Scrolling comes off after the clamp, so the page limit is tested against the unscrolled x.
    if (OverflowData) {
        X -= float(OverflowData->HOffset());
        Y -= float(OverflowData->VOffset());
    }
}

void TElement::MapPoint(TPointF& P) const
{
    if (M.Flags == mfIdentity)
        return;
    // Inverted on a copy, which leaves M as it is. A matrix without an inverse, such as a scale by
    // 0, leaves P unchanged.
    THtMatrixData Inverse = M;
    if (!Inverse.Inverse())
        return;
    P = Inverse.TransformPoint(P);
}

// Undoes only the nearest joint matrix, the element's own included; the element's position is not
// subtracted.
TPointF TElement::DocumenttoClient(const TPointF& P) const
{
    const THtCustomMatrix* Joint = NearestJointMatrix(this);
    if (!Joint)
        return P;
    THtCustomMatrix Inverse = *Joint;
    if (!Inverse.Inverse())
        return P;
    return Inverse.TransformPoint(P);
}

int TElement::ControlClientLeft() const
{
    const float Scale = Document && Document->Surface ? Document->Surface->ScaleFactor() : 1.0f;
    const float OffsetX = Document ? Document->FDocOffsetX : 0;
    const float ViewLeft = Document ? float(Document->Scene.ViewPort.Left) : 0;
    float Left = InnerRect().Left;
    // Inline-level boxes start from what Rects gives for their first line, plus the left padding;
    // other boxes start from their inner rectangle.
    switch (Display()) {
    case dsInline:
    case dsInlineBlock:
    case dsInlineFlex:
    case dsInlineTable: Left = Rects(0).Left + PaddingLeft(); break;
    default: break;
    }
    // The viewport's left edge is added after scaling, so it must already be in scaled pixels:
    // (100 + 20) * 1.5 + 10 = 190.
    return LayoutRound((GetRealLeft() + OffsetX + Left) * Scale + ViewLeft);
}

int TElement::ControlClientTop() const
{
    const float Scale = Document && Document->Surface ? Document->Surface->ScaleFactor() : 1.0f;
    const float OffsetY = Document ? Document->FDocOffsetY : 0;
    const float ViewTop = Document ? float(Document->Scene.ViewPort.Top) : 0;
    return LayoutRound((GetRealTop() + OffsetY + InnerRect().Top) * Scale + ViewTop);
}

bool TElement::RectInView(const TRectF& R) const
{
    // Without a surface there is no view to test against, and the element counts as visible.
    return !Document || !Document->Surface || Document->Surface->DocumentRectInView(R);
}

// Passes positions down the tree through DI: an absolute element copies ACX and ACY into CX and
// CY, and an element that establishes a containing block writes new ACX and ACY for its
// descendants. Ancestors must therefore be handled before their descendants.
void TElement::ContainingBlockRect(THtDrawInfo& DI) const
{
    TElementStyle* S = Style();
    if (!S || !Document)
        return;
    const THtPageMargins& PM = Document->PageMargins;
    switch (Position()) {
    case epAbsolute: {
        const TElement* P = Parent();
        const TElement* C = P && P->Position() == epRelative ? P : dynamic_cast<const TElement*>(Container);
        // An inline container is worked out first, so that ACX and ACY hold its values when they
        // are read below. The test against this stops a root that is its own container from
        // recursing without end.
        if (C && C != this && C->Display() == dsInline)
            C->ContainingBlockRect(DI);
        // Each axis is decided by itself: with top declared but left and right auto, only CY moves
        // to the containing block.
        if (Declared(S, &TBaseElementStyle::Top) || Declared(S, &TBaseElementStyle::Bottom))
            DI.CY = DI.ACY;
        if (Declared(S, &TBaseElementStyle::Left) || Declared(S, &TBaseElementStyle::Right))
            DI.CX = DI.ACX;
        break;
    }
    case epFixed:
        DI.CX = -Document->FDocOffsetX;
        DI.CY = -Document->FDocOffsetY;
        // This replaces the document offset set just above; it does not add to it.
        if (Document->Paged && !UsesPageArea())
            DI.CY = -float(PM.Top);
        break;
    case epRunning: {
        const QString Band = S->RunningBlock();
        DI.CX = -float(PM.Left);
        if (Band == u"heading")
            DI.CY = -float(PM.Top);
        else if (Band == u"footer") {
            const float Height = CalcHeight();
            const float Bottom = float(PM.Bottom);
            const float Room = Bottom - Document->FootnoteAreaHeight;
            // Page height 1000, margins of 60 below and 50 above and a footnote area of 20 give
            // 1000 - 60 - 50 + 20 = 910.
            DI.CY = Document->PageHeightPixels - Bottom - float(PM.Top) + Document->FootnoteAreaHeight;
            if (!Document->HFRunawayFooter) {
                // A footer taller than the bottom margin moves up by the excess: height 75 against
                // a margin of 60 moves it up by 15.
                if (Height > Bottom)
                    DI.CY -= Height - Bottom;
            } else {
                // Here the room is the margin less the footnotes, 60 - 20 = 40, and a footer
                // anchored by bottom alone is not moved up.
                const bool BottomAnchored =
                    !Declared(S, &TBaseElementStyle::Top) && Declared(S, &TBaseElementStyle::Bottom);
                if (!BottomAnchored && Height > Room)
                    DI.CY -= Height - Room;
            }
        } else if (Document->Paged)
            DI.CY = Document->PageHeightPixels - float(PM.Bottom) - float(PM.Top);
        DI.CY -= Document->FDocOffsetY;
        DI.CX -= Document->FDocOffsetX;
        break;
    }
    default: break;
    }
    // Done before ACX and ACY are derived, so absolute descendants move along with a dragged
    // element.
    if (Flags.Has(efDragMoved)) {
        DI.CX += float(Document->DragX);
        DI.CY += float(Document->DragY);
    }
    const TElementPosition Pos = Position();
    const bool Establishes = !Parent() || Pos == epRelative || Pos == epAbsolute || Pos == epFixed || Pos == epRunning
                             || IsFloated() || S->HasTransform();
    if (Establishes && !Flags.Has(efText)) {
        // Leads to the corner of the padding box: CX 10, OuterRect.Left 20, a margin of 5 and a
        // border of 2 give 37.
        DI.ACX = DI.CX + OuterRect.Left + MarginLeft + BorderLeft;
        DI.ACY = DI.CY + OuterRect.Top + MarginTop + BorderTop;
    }
}

// Starts the joint matrix from that of the nearest ancestor, or from a reset one when there is
// none. The ancestor's matrix must be up to date before this call.
void TElement::InheritJointMatrix()
{
    const TElement* A = Parent();
    while (A && !A->MJoint)
        A = A->Parent();
    if (!MJoint)
        MJoint = std::make_unique<THtCustomMatrix>();
    if (A)
        MJoint->Assign(*A->MJoint);
    else
        MJoint->Reset();
}

float TElement::ContentScale() const
{
    if (!Document || !Document->Surface)
        return 1;
    const float DPI = float(Document->Surface->DPI());
    // Takes the resolution back out of the scale: a factor of 2 at 192 DPI gives 1. A DPI of 0 or
    // less counts as 96.
    return Document->Surface->ScaleFactor() * 96.0f / (DPI > 0 ? DPI : 96.0f);
}

TPoint TElement::AbsolutePosition() const
{
    const float Scale = Document && Document->Surface ? Document->Surface->ScaleFactor() : 1.0f;
    const TRectF R = Rects(0);
    const float OffsetX = Document ? Document->FDocOffsetX : 0;
    const float OffsetY = Document ? Document->FDocOffsetY : 0;
    // Built on surface positions, so for a fixed box the document offset cancels out:
    // GetSurfaceLeft returns its negative and it is added back here.
    return TPoint{LayoutRound((GetSurfaceLeft() + R.Left + OffsetX) * Scale),
                  LayoutRound((GetSurfaceTop() + R.Top + OffsetY) * Scale)};
}

// Numbers the tagged elements from 1 in the order of the walk. An untagged element gets the number
// of the last tagged one before it, and one the walk does not meet gets 0.
int TElement::AbsoluteTagIndex() const
{
    int Index = 0;
    bool Found = false;
    TElement* Top = Document ? static_cast<TElement*>(Document) : const_cast<TElement*>(this);
    WalkElements(Top, false, [&](TElement* E) {
        // Returning false only keeps the walk out of a node's children, so later siblings still
        // arrive and must not be counted.
        if (Found)
            return false;
        if (!E->Tag().isEmpty())
            ++Index;
        Found = E == this;
        return !Found;
    });
    return Found ? Index : 0;
}

bool TElement::VisibleInBand(float CX, float CY) const
{
    if ((Document && this == Document->BodyElement) || Position() == epRunning)
        return true;
    const bool Vertical = Flags.Has(efVertical);
    if (Display() != dsInline) {
        // A shadow is painted outside the border box; without the widening, a box just out of view
        // would be skipped while its shadow still shows.
        const float Extent = ShadowExtent(this);
        return RectInView(Widened(Shifted(BorderRect(), CX, CY), Extent, Extent));
    }
    const int Count = LineBlocks->Count();
    if (IsReplacedElement() || Count < 2) {
        for (int i = 0; i < Count; ++i) {
            const THtLineBlock* B = LineBlocks->GetBlock(i);
            TRectF R{B->Left, B->Top - PaddingTop - BorderTop, B->Left + B->LogicalWidth, 0};
            R.Bottom = R.Top + CalcHeight();
            if (Vertical)
                R = {R.Top, R.Left, R.Bottom, R.Right};
            if (RectInView(Shifted(R, CX, CY)))
                return true;
        }
        return false;
    }
    const TRectF A = LineBlocks->GetBlock(0)->LogicalR();
    const TRectF B = LineBlocks->GetBlock(1)->LogicalR();
    TRectF U{std::min(A.Left, B.Left), std::min(A.Top, B.Top), std::max(A.Right, B.Right),
             std::max(A.Bottom, B.Bottom)};
    // When the two blocks lie on different lines, text on those lines can reach further left or
    // right than either, so the container's whole width is tested.
    if (LineBlocks->GetBlock(0)->Line != LineBlocks->GetBlock(1)->Line) {
        U.Left = 0;
        U.Right = Container ? Container->InnerWidth() : U.Right;
    }
    return RectInView(Shifted(U, CX, CY));
}

bool TElement::OutsideViewHorizontally(float CX, float CY) const
{
    if (Display() == dsInline)
        return false;
    const float Extent = ShadowExtent(this);
    // The huge vertical margin makes the rectangle span the view at practically any y, so the
    // horizontal range alone decides.
    return !RectInView(Widened(Shifted(BorderRect(), CX, CY), Extent, Extent + 1000000.0f));
}

// Adds up the deltas of the elements that come before this one in the walk; its own is left out.
int TElement::AbsoluteLinePosition() const
{
    int Sum = 0;
    bool Found = false;
    TElement* Top = Document ? static_cast<TElement*>(Document) : const_cast<TElement*>(this);
    WalkElements(Top, false, [&](TElement* E) {
        Found = Found || E == this;
        if (!Found)
            Sum += E->AbsolutePositionDelta();
        return !Found;
    });
    return Sum;
}

void TElement::GetTransformOrigin(float& OX, float& OY, TTransform& T, float CX, float CY) const
{
    const TRectF B = BorderRect();
    // Percentages refer to the border box alone; CX and CY are added after they are resolved.
    OX = OriginAxis(T.OriginX, B.Left, B.Right - B.Left, mfLeft, mfRight) + CX;
    OY = OriginAxis(T.OriginY, B.Top, B.Bottom - B.Top, mfTop, mfBottom) + CY;
}

const float* TElement::ViewportWidthRef() const
{
    // Hands out the field's address, not its value, so a holder sees later changes of the page
    // width. It is valid only as long as the document.
    return Document ? &Document->PageWidthPixels : nullptr;
}

const float* TElement::ViewportHeightRef() const
{
    if (!Document)
        return nullptr;
    return Document->Paged && UsesPageArea() ? &Document->PageAreaHeight : &Document->PageHeightPixels;
}

const float* TElement::PageFixedSizeRef(bool IsHeight) const
{
    // Null tells the caller that the element has no page-fixed base.
    if (!IsPageFixed())
        return nullptr;
    return IsHeight ? &Document->PageAreaHeight : &Document->PageAreaWidth;
}

const THtSizeF* TElement::GetViewportSize() const
{
    const float* W = ViewportWidthRef();
    const float* H = ViewportHeightRef();
    // Measures keep the address, so it lives as long as the element.
    THtSizeF& Base = const_cast<TElement*>(this)->EditRare().FViewportBase;
    // Written anew on each call, so addresses handed out earlier show the new size too; an axis
    // without a reference is 0.
    Base = {W ? *W : 0, H ? *H : 0};
    return &Base;
}

const THtSizeF* TElement::GetPageAreaSize() const
{
    return GetViewportSize();
}

const float* TElement::GetFixedBase(bool Vertical) const
{
    return PageFixedSizeRef(Vertical);
}
