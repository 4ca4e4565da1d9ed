/*
 * Decides how boxes behave when a document is cut into pages: which may continue on the next page,
 * how much of a declared height earlier pages have used up, and which are clipped to or placed by
 * the page area. The height bookkeeping lives in each element's rare state and is keyed by the
 * document's page mark, so RecordPagedHeightSlice on one page feeds PagedHeightUsed on a later
 * one. The pending and own marks condense printing state into hashes that can be compared. The
 * free functions match page selectors, pick the next orientation and keep x coordinates within
 * limits.
 */
#include "pressbench/layout/paged_boxes.h"

#include "pressbench/layout/document.h"
#include "pressbench/layout/element_style.h"
#include "pressbench/layout/flow.h"
#include "pressbench/layout/flow_rules.h"
#include "pressbench/layout/layout_round.h"
#include "pressbench/layout/line_block.h"

#include <algorithm>

namespace {

// Wrap-around step of the progress hashes.
quint32 MixMark(quint32 H, quint32 V)
{
    // Unsigned arithmetic makes the overflow well defined. The order of the values matters:
    // starting from 0, mixing 1 then 2 gives 33, and 2 then 1 gives 63.
    return V + 31u * H;
}

quint32 BlockIdentity(const THtLineBlock* Block)
{
    return Block ? Block->Serial : 0;
}

bool ClipsVertically(const TElement* E)
{
    return E->Style() && E->Style()->OverflowY() != eoVisible;
}

bool IsFlexDisplay(TDisplayStyle D)
{
    return D == dsFlex || D == dsInlineFlex;
}

// An ancestor that keeps declared heights from being spread over pages.
bool AncestorBlocksHeightRest(const TElement* E)
{
    // The walk starts at the parent and stops before the document, so neither the element itself
    // nor the document can block.
    for (const TElement* A = E->Parent(); A && A != A->GetDocument(); A = A->Parent()) {
        if (A->ColumnCount() > 1 || A->Tag() == u"svg" || IsOutOfFlowPosition(A->Position()) || A->IsFloated()
            || A->InAbsoluteContext())
            return true;
    }
    return false;
}

// A block of the flow that a page may cut and the next one continue.
bool ContinuesOverPages(const TElement& E)
{
    const TDisplayStyle D = E.Display();
    if (D != dsBlock && D != dsInlineBlock && D != dsTableCell && D != dsListItem)
        return false;
    // A clipping box is cut only while PagedSplitUnclipped lifts its clip. Sticky boxes are left
    // out here, although that method accepts them.
    if ((ClipsVertically(&E) && !E.PagedSplitUnclipped()) || (E.Position() != epStatic && E.Position() != epRelative)
        || E.IsFloated() || !E.SelfFlow)
        return false;
    if (E.IsReplacedElement() || E.InAbsoluteContext() || E.Flags.Has(efVertical) || E.Flags.Has(efTableCell)
        || E.ColumnCount() > 1 || &E == E.GetDocument()->BodyElement || E.Tag() == u"html")
        return false;
    // Without a container element, or as a direct item of a flex container, a box is not
    // continued.
    const TElement* C = dynamic_cast<const TElement*>(E.Container);
    if (!C || C == &E || IsFlexDisplay(C->Display()))
        return false;
    return !AncestorBlocksHeightRest(&E);
}

}  // namespace

// Reduces a page mark to 0 for none, 1 for this page, 2 for the previous one and 3 for any other.
int THtDocument::MarkAge(qint32 AMark) const
{
    if (AMark == 0)
        return 0;
    if (MarkIsThisPage(AMark))
        return 1;
    return MarkIsPreviousPage(AMark) ? 2 : 3;
}

float THtDocument::PageBottom() const
{
    if (!Paged)
        return InnerRect().Bottom - FDocOffsetY;
    // A page height of 1000 with margins of 40 and 60, no offset and 10 between the outer and
    // inner bottom gives 890. A positive MarginBottom of 20 then raises it to 910; a negative one
    // is ignored.
    float Bottom = PageHeightPixels - FDocOffsetY - float(PageMargins.Bottom) - float(PageMargins.Top)
                   - (OuterRect.Bottom - InnerRect().Bottom);
    if (MarginBottom > 0)
        Bottom += MarginBottom;
    return Bottom + PageBottomShift;
}

bool TElement::NotOnEarlierPage() const
{
    // Also true outside paged documents and while StartPage is negative.
    return !(Document && Document->Paged && StartPage >= 0 && StartPage < Document->Page);
}

bool TElement::PagedHeightRestApplies() const
{
    TElementStyle* S = Style();
    if (!Document || !Document->Paged || !S)
        return false;
    if (!SizeFlags.Has(sfDefiniteHeight) && !(S->PropertySet[cspMinHeight] && MinHeight() > 0))
        return false;
    return ContinuesOverPages(*this);
}

bool TElement::KeepsPrintedHeight() const
{
    if (PagedHeightRestApplies())
        return true;
    // A relative box holding out-of-flow elements qualifies even without a declared height.
    return Document && Document->Paged && Style() && Position() == epRelative && Flags.Has(efHasOutOfFlowElements)
           && ContinuesOverPages(*this);
}

float TElement::PagedHeightUsed()
{
    const qint32 Token = Document ? Document->PageMark() : 0;
    // The update runs once per page mark; further calls on the same page change nothing. Slices of
    // 300 on the first page and 200 on the second make the used height 300 on the second page and
    // 500 on the third.
    if (Token != Rare().FPagedHeightPage) {
        TElementRareState& R = EditRare();
        if (!NotOnEarlierPage()) {
            // Only a slice recorded under an earlier mark is added, which relies on page marks
            // growing from page to page.
            if (R.FPagedSlicePage > 0 && R.FPagedSlicePage < Token)
                R.FPagedHeightUsed += R.FPagedHeightSlice;
        } else
            R.FPagedHeightUsed = 0;
        // Clearing the mark keeps a slice from being added twice.
        R.FPagedSlicePage = 0;
        R.FPagedHeightPage = Token;
    }
    return NotOnEarlierPage() ? 0 : Rare().FPagedHeightUsed;
}

void TElement::RecordPagedHeightSlice()
{
    if (!Document)
        return;
    const float Rest = Document->PageBottom() - (GetSurfaceTop() + InnerRect().Top);
    // With half a pixel or less left, or once the box is completely drawn, a recorded slice is
    // dropped so that the next page does not add it. The FRare test avoids creating rare state
    // just to clear it.
    if (Rest <= 0.5f || Flags.Has(efCompletelyDrawn)) {
        if (FRare)
            EditRare().FPagedSlicePage = 0;
        return;
    }
    TElementRareState& R = EditRare();
    // A box 800 high with 300 left on the page records 300; one that fits records its whole inner
    // height.
    R.FPagedHeightSlice = std::min(InnerHeight(), Rest);
    R.FPagedSlicePage = Document->PageMark();
}

bool TElement::PagedSplitUnclipped() const
{
    if (!Document || !Document->Paged || !SelfFlow || !ClipsVertically(this))
        return false;
    const TElementPosition P = Position();
    if (P != epStatic && P != epRelative && P != epSticky)
        return false;
    // A page header or footer is laid out whole on every page: its boxes
    // are never split, so they keep their clip.
    for (const TElement* A = Parent(); A; A = A->Parent())
        if (A->Position() == epRunning)
            return false;
    // A box finished on the page where it began keeps its clip. One begun on an earlier page stays
    // unclipped, even on its last page.
    return !Flags.Has(efCompletelyDrawn) || !NotOnEarlierPage();
}

bool IsPositionedRoot(const TStyledHTMLNode* Node)
{
    const TElement* E = AsElement(Node);
    if (!E || !E->GetDocument() || !E->GetDocument()->Paged)
        return false;
    const bool Root =
        E == E->GetDocument() || (E->Tag() == QLatin1StringView("html") && E->Parent() == E->GetDocument());
    return Root && (E->Position() == epAbsolute || E->Position() == epFixed);
}

bool TElement::ClipsToPageArea() const
{
    if (!Document || !IsPositionedRoot(this))
        return false;
    const TRectF& A = Document->PageAreaRect;
    // A page area under 16 in either direction is treated as if there were none.
    if (A.Right - A.Left < 16 || A.Bottom - A.Top < 16)
        return false;
    TElementStyle* S = Style();
    // A zoom of 0 is accepted like 1, as no zoom.
    return S && !S->HasTransform() && (S->Zoom() == 1 || S->Zoom() == 0);
}

bool TElement::InPageAreaClip() const
{
    // The document itself is still tested before the loop ends.
    for (const TElement* E = this; E; E = E == Document ? nullptr : E->Parent())
        if (E->ClipsToPageArea())
            return true;
    return false;
}

bool TElement::IsPageFixed() const
{
    if (!Document || !Style() || !Document->Paged || Position() != epFixed)
        return false;
    const TRectF& A = Document->PageAreaRect;
    if (A.Right - A.Left < 16 || A.Bottom - A.Top < 16 || !GetAttribute(u"data-dud-sheet-fixed").isEmpty())
        return false;
    // Inside a positioned root the element already belongs to the page area clip, so it is not
    // page-fixed as well.
    for (const TElement* E = this; E; E = E == Document ? nullptr : E->Parent())
        if (IsPositionedRoot(E))
            return false;
    return true;
}

bool TElement::UsesPageArea() const
{
    return InPageAreaClip() || IsPageFixed();
}

bool TElement::IsSheetEdgeFixed() const
{
    return Document && Document->Paged && Position() == epFixed && Document->PageWidthPixels >= 1
           && Document->PageHeightPixels >= 1 && HasAttribute(u"data-dud-sheet-fixed")
           && GetAttribute(u"data-dud-sheet-edge") == u"1" && !UsesPageArea();
}

bool PageSelectorMatches(const TElement* Element, int PageIndex)
{
    const THtDocument* Doc = Element->GetDocument();
    // Without a style the value is 0, which matches every page.
    const int Value = Element->Style() ? Element->Style()->Page() : 0;
    if (Value == 0 || !Doc)
        return true;
    if (Value == 1)
        return PageIndex == Doc->Page;
    if (Value == Doc->ForcedPage + 1)
        return true;
    const bool DocumentDone = Doc->Flags.Has(efCompletelyDrawn);
    switch (Value) {
    case -9991: return DocumentDone;
    case -9992:
    case -9993: {
        // Counts pages from PageIndex, starting at 1: page 4 with index 2 is the third, hence odd.
        // Comparing with 0 also handles a remainder of -1.
        const bool Odd = ((Doc->Page - PageIndex + 1) % 2) != 0;
        return Value == -9992 ? Odd : !Odd;
    }
    case -9994: return !DocumentDone;
    default: break;
    }
    // Other negative values mean "from this page on": -3 matches once ForcedPage is 2 or more.
    // Other positive values do not match.
    return Value < 0 && Doc->ForcedPage + 1 >= -Value;
}

void PageOrientationFromAttributes(const TElement* Element)
{
    THtDocument* Doc = Element->GetDocument();
    if (!Doc)
        return;
    QString Value = Element->GetAttribute(u"orientation");
    // "data-orientation" counts only when "orientation" is empty. Any other value leaves
    // NextPageOrientation as it is.
    if (Value.isEmpty())
        Value = Element->GetAttribute(u"data-orientation");
    if (Value == u"portrait")
        Doc->NextPageOrientation = coPortrait;
    else if (Value == u"landscape")
        Doc->NextPageOrientation = coLandscape;
}

float PagedRightLimit(float LeftMargin, float RightMargin, float PageWidth)
{
    // A width of 794 with margins of 40 each gives 654; narrow pages never go below 300.
    return std::max(300.0f, PageWidth - RightMargin - LeftMargin - 60);
}

float ClampRunawayX(float OffsetSum, float Limit, float X)
{
    // Both conditions must hold: with a limit of 654, an X of 900 becomes 300 for an offset sum of
    // 350 but stays 900 for 200.
    return X > Limit && OffsetSum > 300 ? 300 : X;
}

float PositionedOffset(TElementPosition Position, float Offset, float Value)
{
    return Offset > 0 && IsOutOfFlowPosition(Position) ? Value - Offset : Value;
}

float FloatAwareOffset(TElementPosition Position, TFloat Float, float Offset, float Value)
{
    const float V = PositionedOffset(Position, Offset, Value);
    const bool InFlowPosition = Position == epStatic || Position == epRelative || Position == epSticky;
    // The offset is taken from the original Value, so it is never subtracted twice.
    if (InFlowPosition && (Float == fLeft || Float == fRight) && Offset > 0)
        return Value - Offset;
    return V;
}

// Hashes the first unprinted block of the element and its whole subtree, so the mark normally
// changes as soon as printing advances anywhere below.
quint32 TElement::PagedPendingMark() const
{
    quint32 H = SelfFlow ? BlockIdentity(SelfFlow->FirstNonPrintedBlock()) : 0;
    for (int i = 0; i < Count(); ++i)
        if (const TElement* C = ChildElement(i))
            H = MixMark(H, C->PagedPendingMark());
    return H;
}

quint32 TElement::PagerOwnMark() const
{
    const auto Age = [this](qint32 Mark) { return quint32(Document ? Document->MarkAge(Mark) : 0); };
    quint32 H = 0;
    if (SelfFlow)
        H = MixMark(BlockIdentity(SelfFlow->FirstNonPrintedBlock()), Age(SelfFlow->CullSkippedPage()));
    const TElementRareState& R = Rare();
    // The order of this list is part of the hash. Marks go in as ages, so those older than the
    // previous page all look alike, and the used height is rounded to hide changes below a pixel.
    for (quint32 V : {Age(R.FFloatPageMark), R.FFloatProgressMark, Age(R.FFloatDeferPage), Age(R.FFloatSplitPage),
                      Age(R.FFloatMovedPage), Age(R.FMarginBreakPage), Age(R.FPagedHeightPage), Age(R.FPagedSlicePage),
                      quint32(LayoutRound(R.FPagedHeightUsed))})
        H = MixMark(H, V);
    return H;
}
