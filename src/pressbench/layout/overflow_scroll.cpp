/*
 * Gives scrolling elements their host scroll bars and keeps ranges, offsets and bar places in
 * step. UpdateOverflowBars creates the TOverflowData when first needed, decides which bars show
 * and sets their ranges; Updatepos later places the bars by those flags. Offsets change from code
 * through SetHOffset and SetVOffset, or from a bar through Change, which also runs the element's
 * scroll event.
 */
#include "pressbench/layout/overflow_scroll.h"

#include "pressbench/layout/document.h"
#include "pressbench/layout/element_style.h"
#include "pressbench/layout/element_walk.h"
#include "pressbench/layout/layout_round.h"
#include "pressbench/layout/text_element.h"

#include <algorithm>

// Either both bars exist or neither does, so later code can treat one missing bar as no scrolling.
// The callbacks capture this, so the object must stay at the address where it was built.
TOverflowData::TOverflowData(TElement* E) : Element(E)
{
    THtHostControl* Host = E && E->Document ? E->Document->Control : nullptr;
    if (!Host)
        return;
    HBar = Host->CreateScrollBar(false);
    VBar = Host->CreateScrollBar(true);
    if (!HBar || !VBar) {
        // A host without bars scrolls nothing.
        HBar.reset();
        VBar.reset();
        return;
    }
    HBar->SetVisible(false);
    HBar->OnChange = [this] { Change(); };
    // The thickness of the vertical bar serves for both bars.
    FBarSize = VBar->Thickness();
    VBar->SetVisible(false);
    VBar->OnChange = [this] { Change(); };
}

TOverflowData::~TOverflowData() = default;

bool TOverflowData::MoveBar(THtHostScrollBar* Bar, int Value, int& Offset)
{
    if (!Bar)
        return false;
    // The last offset is the range less the page: with Max 500 and a page of 200, a Value of 450
    // becomes 300. A page larger than the range gives 0. An unchanged offset answers false, which
    // spares the callers a repaint.
    const int Clamped = std::max(0, std::min(Value, Bar->Max() - Bar->PageSize()));
    if (Clamped == Offset)
        return false;
    Bar->SetPositionSilently(Clamped);
    Offset = Clamped;
    return true;
}

void TOverflowData::SetHOffset(int Value)
{
    if (MoveBar(HBar.get(), Value, FHOffset) && Element->Document)
        Element->Document->Repaint();
}

void TOverflowData::SetVOffset(int Value)
{
    if (MoveBar(VBar.get(), Value, FVOffset) && Element->Document)
        Element->Document->Repaint();
}

void TOverflowData::Change()
{
    // Both bars report here without saying which one moved, so both positions are read. They are
    // stored before the event runs, so its handlers see the new offsets.
    if (VBar)
        FVOffset = VBar->Position();
    if (HBar)
        FHOffset = HBar->Position();
    if (Element->Document)
        Element->Document->NeedRepaint = true;
    Element->RunImmediateEvent(QStringLiteral("scroll"));
}

namespace {

bool Scrolls(TElementOverflow Overflow)
{
    return Overflow == eoScroll || Overflow == eoAuto;
}

// Clears the thumb and steps a page of V pixels (at least 1); the range
// and the thumb follow.
void SetPage(THtHostScrollBar& Bar, int V)
{
    Bar.SetPageSize(0);
    Bar.SetLargeChange(V > 0 ? V : 1);
}

int RoundSize(float Value)
{
    return std::max(LayoutRound(Value), 0);
}

// Moves Bar only when its place differs; true when it moved.
bool Place(THtHostScrollBar& Bar, const TRect& R)
{
    if (Bar.Bounds() == R)
        return false;
    Bar.SetBounds(R);
    return true;
}

// Pages show no bars, so there the bars take no room.
bool BarsTakeRoom(const TElement& E)
{
    return E.OverflowData && !(E.Document && E.Document->Paged);
}

}  // namespace

void TOverflowData::Updatepos()
{
    if (!HBar || !VBar)
        return;
    THtDocument* Doc = Element->Document;
    TElementStyle* S = Element->Style();
    if (!Doc || !S || !Element->Visible() || Doc->Paged) {
        HBar->SetVisible(false);
        VBar->SetVisible(false);
        return;
    }
    const TRectF Border = Element->BorderRect();
    const TPoint TopLeft = Element->ClientToDestCanvas(TPoint{LayoutRound(Border.Left), LayoutRound(Border.Top)});
    const TPoint BottomRight =
        Element->ClientToDestCanvas(TPoint{LayoutRound(Border.Right), LayoutRound(Border.Bottom)});
    const float Scale = Doc->Surface ? Doc->Surface->ScaleFactor() : 1.0f;

    // The layout decided which bars the box needs (UpdateOverflowBars).
    const bool ShowV = VVisible;
    const bool ShowH = HVisible;
    if (ShowH) {
        int Width = LayoutRound((Border.Right - Border.Left) * Scale);
        // The corner is left to the vertical bar: a box 300 wide with bars of 17 gets a horizontal
        // bar of 283.
        if (ShowV)
            Width -= FBarSize;
        const int Top = BottomRight.Y - FBarSize;
        Place(*HBar, TRect{TopLeft.X, Top, TopLeft.X + Width, Top + FBarSize});
    }
    if (ShowV) {
        const int Left = BottomRight.X - FBarSize;
        const int Height = LayoutRound((Element->InnerHeight() + Element->PaddingTop + Element->PaddingBottom) * Scale);
        if (Place(*VBar, TRect{Left, TopLeft.Y, Left + FBarSize, TopLeft.Y + Height}))
            Doc->NeedRepaint = true;
    }
    HBar->SetVisible(ShowH);
    VBar->SetVisible(ShowV);
}

void TElement::UpdateOverflowPositions()
{
    WalkElements(this, false, [this](TElement* E) {
        // An element with a walk of its own handles its subtree itself. Without the test against
        // this, such an element would call itself without end.
        if (E != this && E->OwnsOverflowWalk()) {
            E->UpdateOverflowPositions();
            return false;
        }
        if (E->OverflowData)
            E->OverflowData->Updatepos();
        // Text elements take their selection range in the same pass.
        if (auto* Text = dynamic_cast<TTextElement*>(E))
            Text->UpdateOverflowPositions();
        else if (E->HostsControl())
            E->UpdateOverflowPositions();
        return true;
    });
}

// The vertical bar is settled first because it narrows the width that decides on the horizontal
// one. A horizontal bar in turn shortens the vertical page, which is corrected at the end.
void TElement::UpdateOverflowBars()
{
    TElementStyle* S = Style();
    if (!S)
        return;
    const bool ScrollsY = Scrolls(S->OverflowY());
    const bool ScrollsX = Scrolls(S->OverflowX());
    if ((ScrollsY || ScrollsX) && !OverflowData && Document && Document->Control) {
        OverflowData = std::make_unique<TOverflowData>(this);
        // MouseWheel turns back at any element without this flag, so all ancestors need it for the
        // wheel to get down to this box.
        for (TElement* E = this; E; E = E->Parent())
            E->Flags.Include(efHasOverflow);
    }
    TOverflowData* O = OverflowData.get();
    if (!O || !O->HBar || !O->VBar)
        return;
    O->VVisible = false;
    O->HVisible = false;
    THtHostScrollBar& V = *O->VBar;
    THtHostScrollBar& H = *O->HBar;
    if (ScrollsY) {
        if (ContentHeight > InnerHeight()) {
            const int Page = RoundSize(InnerHeight());
            // SetPage clears the thumb, then the range is set and the thumb comes last, so the new
            // page never stands against the old range. Content of 500 in a height of 200 gives a
            // page of 200 and a last offset of 300.
            SetPage(V, Page);
            V.SetMax(RoundSize(std::max(ContentHeight, float(Page))));
            V.SetPageSize(Page);
            O->VVisible = true;
        } else {
            SetPage(V, RoundSize(InnerHeight()));
            // The content fits, so range and page are made equal, which holds the offset at 0.
            // Only eoScroll still shows the bar.
            V.SetMax(RoundSize(CalcHeight()));
            V.SetPageSize(RoundSize(CalcHeight()));
            O->VVisible = S->OverflowY() == eoScroll;
        }
    }
    float Avail = CalcWidth() - OuterDeltaX();
    if (O->VVisible && V.Max() > V.PageSize())
        Avail -= float(VScrollBarWidth());
    // Up to one pixel of excess is tolerated for eoAuto: with 283 available, content of 283.8 gets
    // no bar and content of 285 does.
    const bool NeedsH = S->OverflowX() == eoScroll || (S->OverflowX() == eoAuto && Avail < ContentWidth - 1);
    if (!NeedsH) {
        // An empty range makes the SetHOffset call below return the offset to 0.
        H.SetMax(H.PageSize());
    } else {
        H.SetPageSize(0);
        H.SetLargeChange(std::max(RoundSize(ContentWidth), 1));
        H.SetMax(RoundSize(ContentWidth));
        H.SetPageSize(std::max(std::min(RoundSize(CalcWidth()), RoundSize(ContentWidth)), 1));
        O->HVisible = true;
        if (O->VVisible) {
            // The horizontal bar covers part of the height. A page of 200 with a bar of 17 becomes
            // 183, so content of 500 can scroll to 317 and its end clears the bar.
            const int Page = RoundSize(InnerHeight() - float(O->FBarSize));
            SetPage(V, Page);
            V.SetPageSize(Page);
        }
    }
    // A smaller range may leave the offsets past the new end.
    O->SetHOffset(O->HOffset());
    O->SetVOffset(O->VOffset());
}

float TElement::GetScrollLeft() const
{
    return OverflowData ? float(OverflowData->HOffset()) : 0;
}

float TElement::GetScrollTop() const
{
    return OverflowData ? float(OverflowData->VOffset()) : 0;
}

void TElement::SetScrollLeft(float Value)
{
    if (OverflowData)
        OverflowData->SetHOffset(LayoutRound(Value));
}

void TElement::SetScrollTop(float Value)
{
    if (OverflowData)
        OverflowData->SetVOffset(LayoutRound(Value));
}

qint32 TElement::VScrollBarWidth() const
{
    return BarsTakeRoom(*this) && OverflowData->VVisible ? OverflowData->FBarSize : 0;
}

qint32 TElement::HScrollBarHeight() const
{
    return BarsTakeRoom(*this) && OverflowData->HVisible ? OverflowData->FBarSize : 0;
}

void TElement::ScrollIntoView(TElement* E)
{
    TElementStyle* S = Style();
    TOverflowData* O = OverflowData.get();
    if (!O || !S || !E || E == this || !Scrolls(S->OverflowY()) || !O->VVisible || !E->HasAsParent(this))
        return;
    // Top is relative to the visible part, so a negative value lies above it.
    const float Top = E->OuterRect.Top + E->GetRealTop() - GetRealTop() - InnerRect().Top;
    const float Bottom = Top + E->CalcHeight();
    const float Offset = float(O->VOffset());
    // Scrolls just far enough to show the bottom, but never past the element's top. In a box 200
    // high at offset 50, an element at 180 that is 40 high gives 70. One that is 300 high gives
    // 230, its own top, rather than 330.
    if (CalcHeight() < Bottom)
        O->SetVOffset(LayoutRound(std::min(Offset + Bottom - CalcHeight(), Top + Offset)));
    else if (Top < 0)
        O->SetVOffset(LayoutRound(Top + Offset));
}

void TElement::MouseWheel(TShiftState Shift, int WheelDelta, const TPoint& MousePos)
{
    if (!Flags.Has(efHasOverflow))
        return;
    const float X = float(MousePos.X);
    const float Y = float(MousePos.Y);
    if (!HitTest(false, false, Y, X))
        return;
    TElementStyle* S = Style();
    // A WheelDelta of 120 scrolls up by 12 pixels; the division drops fractions, so a delta below
    // 10 moves nothing. The subtraction is done in double so that it cannot overflow an int.
    if (OverflowData && S && Scrolls(S->OverflowY()) && HitTest(true, false, Y, X))
        OverflowData->SetVOffset(LayoutSaturate(double(OverflowData->VOffset()) - double(WheelDelta / 10)));
    for (int I = 0; I < Count(); ++I)
        if (TElement* C = ChildElement(I); C && C->Display() != dsNone)
            C->MouseWheel(Shift, WheelDelta, MousePos);
}
