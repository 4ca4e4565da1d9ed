#include "pressbench/layout/overflow_scroll.h"

#include "pressbench/layout/document.h"
#include "pressbench/layout/element_style.h"
#include "pressbench/layout/element_walk.h"
#include "pressbench/layout/layout_round.h"
#include "pressbench/layout/text_element.h"

#include <algorithm>

TOverflowData::TOverflowData(TElement* E) : Element(E)
{
    THtHostControl* Host = E && E->Document ? E->Document->Control : nullptr;
    if (!Host)
        return;
    HBar = Host->CreateScrollBar(false);
    HBar->SetVisible(false);
    HBar->OnChange = [this] { Change(); };
    VBar = Host->CreateScrollBar(true);
    FBarSize = VBar->Thickness();
    VBar->SetVisible(false);
    VBar->OnChange = [this] { Change(); };
}

TOverflowData::~TOverflowData() = default;

bool TOverflowData::MoveBar(THtHostScrollBar* Bar, int Value, int& Offset)
{
    if (!Bar)
        return false;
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
    if (VBar)
        FVOffset = VBar->Position();
    if (HBar)
        FHOffset = HBar->Position();
    if (Element->Document)
        Element->Document->NeedRepaint = true;
    Element->RunImmediateEvent(QStringLiteral("scroll"));
}

namespace {

bool ShowsBar(TElementOverflow Overflow, const THtHostScrollBar& Bar)
{
    return Overflow == eoScroll || (Overflow == eoAuto && Bar.PageSize() < Bar.Max());
}

// Moves Bar only when its place differs; true when it moved.
bool Place(THtHostScrollBar& Bar, const TRect& R)
{
    if (Bar.Bounds() == R)
        return false;
    Bar.SetBounds(R);
    return true;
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

    const bool ShowV = ShowsBar(S->OverflowY(), *VBar);
    const bool ShowH = ShowsBar(S->OverflowX(), *HBar);
    if (ShowH) {
        int Width = LayoutRound((Border.Right - Border.Left) * Scale);
        if (ShowV)
            Width -= VBar->Bounds().Right - VBar->Bounds().Left;
        const int Top = BottomRight.Y - (HBar->Bounds().Bottom - HBar->Bounds().Top);
        Place(*HBar, TRect{TopLeft.X, Top, TopLeft.X + Width, Top + FBarSize});
    }
    if (ShowV) {
        const int Left = BottomRight.X - (VBar->Bounds().Right - VBar->Bounds().Left);
        const int Height = LayoutRound((Element->InnerHeight() + Element->PaddingTop + Element->PaddingBottom) * Scale);
        if (Place(*VBar, TRect{Left, TopLeft.Y, Left + FBarSize, TopLeft.Y + Height}))
            Doc->NeedRepaint = true;
    }
    HBar->SetVisible(ShowH);
    VBar->SetVisible(ShowV);
    HVisible = ShowH;
    VVisible = ShowV;
}

void TElement::UpdateOverflowPositions()
{
    WalkElements(this, false, [](TElement* E) {
        if (E->OverflowData)
            E->OverflowData->Updatepos();
        // Text elements take their selection range in the same pass.
        if (auto* Text = dynamic_cast<TTextElement*>(E))
            Text->UpdateOverflowPositions();
        return true;
    });
}
