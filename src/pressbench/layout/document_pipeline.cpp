/*
 * Turns a viewport into a styled, sized document and decides how often that work repeats. CalcSize
 * runs LayoutDriver, which restyles if media results or pending changes call for it, lays out
 * under FLayoutLock and then notifies the host. While recorded container sizes disagree with the
 * result, it restyles and lays out again, within a fixed number of rounds. Refresh renews indexes,
 * styles, layout and picture in that order, since each step builds on the one before. The flags
 * Calculating, Painting and GeneratingContent are shared by these steps and hold off re-entry,
 * while the budget methods let a long layout learn that it must stop.
 */
#include "pressbench/layout/document.h"
#include "pressbench/layout/layout_round.h"

#include "platform/core/process_memory.h"
#include "pressbench/css/climb_memo.h"
#include "pressbench/css/css_style_sheet.h"
#include "pressbench/css/selector_matching.h"
#include "pressbench/layout/element_style.h"
#include "pressbench/layout/element_walk.h"
#include "pressbench/layout/flex_memo.h"
#include "pressbench/layout/flow.h"
#include "pressbench/layout/host_control.h"
#include "pressbench/layout/line_block.h"

#include <cmath>

namespace {

// Sets a flag for a scope and clears it on every exit.
class TFlagRestore
{
public:
    explicit TFlagRestore(bool& AFlag) : FFlag(AFlag) { FFlag = true; }
    // Writes false and not the earlier value, so when two guards on one flag are nested, the end
    // of the inner one clears it for the outer scope too.
    ~TFlagRestore() { FFlag = false; }
    TFlagRestore(const TFlagRestore&) = delete;
    TFlagRestore& operator=(const TFlagRestore&) = delete;

private:
    bool& FFlag;
};

// Whole pixels round half to even.
int RoundPx(float Value)
{
    return LayoutRoundEven(Value);
}

// A recorded container-size read that the container's size now contradicts.
bool ReadContradicted(float Now, float Recorded)
{
    // A size of half a pixel or less contradicts nothing, so a collapsed container starts no new
    // round. Otherwise the sizes must differ by more than 0.51: 300 against a recorded 300.4 still
    // agrees, 301 does not.
    return Now > 0.5f && std::fabs(Now - Recorded) > 0.51f;
}

// At most this many extra rounds follow the first layout while container
// queries keep changing.
constexpr int MaxContainerQueryRounds = 3;

}  // namespace

bool THtDocument::CalcStyle(TCSSStyleSheet* AStyles)
{
    // No restyle during painting. Changed stays as it is, so a later layout can still pick the
    // work up.
    if (Painting || !AStyles)
        return false;
    if (TElementStyle* S = Style())
        S->FDisplay = dsBlock;
    bool Result = false;
    {
        // The inner scope frees the lock and clears GeneratingContent before Changed is reset.
        const std::lock_guard Lock(FLayoutLock);
        const TFlagRestore Regenerate(GeneratingContent);
        AStyles->TestMediaSets(Media, GetMediaWidth(), GetMediaDeviceWidth(), GetMediaHeight(), GetMediaDeviceHeight());
        const TSelectorMatchPass Pass;
        Result = TElement::CalcStyle(AStyles);
        // Runs after the whole tree is styled, because the quote depth depends on which elements
        // are displayed.
        if (HasQuotes)
            ResolveQuotes();
    }
    Changed = false;
    return Result;
}

bool THtDocument::RecalcStyles()
{
    if (IndexesDirty)
        RecalcIndexes();
    SetStyleCalculated(false);
    // Reads from the previous styles must go first, or ContainerSizesChanged would compare the
    // next layout with sizes that the new styles may not have asked for.
    if (FContainerQueryRead)
        ClearContainerReads();
    return CalcStyle(Styles.get());
}

void THtDocument::ResolveQuotes()
{
    // One counter serves the whole walk, so every quote sees the depth at its place in document
    // order.
    int Depth = 0;
    const auto Apply = [&Depth](TElement* P) {
        if (!P || !P->Rare().QuoteData)
            return;
        THtQuoteData& Q = *P->EditRare().QuoteData;
        Q.Depth = Depth;
        const QString Text = Q.Render(Depth);
        // Text that is already applied is left alone, which spares the SetContent calls on
        // repeated style passes.
        if (Text == Q.Applied)
            return;
        Q.Applied = Text;
        P->SetContent(Text);
        // The generated text is also held by a text child, which has to change along with its
        // pseudo-element.
        if (TElement* Child = P->ChildElement(0); Child && Child->Flags.Has(efText))
            Child->SetContent(Text);
    };
    const auto Shown = [](THtNode* N) {
        TElement* E = AsElement(N);
        return E && E->Display() != dsNone ? E : nullptr;
    };
    struct TNoFrame
    {};
    // The before part is handled on entering an element and the after part on leaving it, so a
    // nested quotation opens and closes inside the outer one. Elements with display none take no
    // part in either step.
    HtWalkSubtree<TNoFrame>(
        this,
        [&](THtNode* N, TNoFrame*, TNoFrame&) {
            TElement* E = Shown(N);
            if (E)
                Apply(E->Pseudo(psBefore));
            return E != nullptr;
        },
        [&](THtNode* N, TNoFrame&) {
            if (TElement* E = Shown(N))
                Apply(E->Pseudo(psAfter));
        });
}

void THtDocument::RecalcIndexes()
{
    // Numbering restarts from zero before Reindex hands out indexes again.
    FNextIndex = 0;
    Reindex();
    IndexesDirty = false;
}

// ---------------------------------------------------------------------------
// Media sizes and container queries

int THtDocument::GetMediaWidth() const
{
    if (PageMediaActive)
        return RoundPx(PageViewPortF.Right - PageViewPortF.Left);
    // Page media comes first, then a positive MediaViewportWidth, then the laid-out client width.
    // The height has no such override.
    return MediaViewportWidth > 0 ? MediaViewportWidth : ClientWidth;
}

int THtDocument::GetMediaHeight() const
{
    return PageMediaActive ? RoundPx(PageViewPortF.Bottom - PageViewPortF.Top) : ClientHeight;
}

int THtDocument::GetMediaDeviceWidth() const
{
    // A DeviceWidth of zero means none was set, and only then does page media supply its own.
    return PageMediaActive && DeviceWidth == 0 ? PageDeviceWidth : DeviceWidth;
}

int THtDocument::GetMediaDeviceHeight() const
{
    return PageMediaActive ? PageDeviceHeight : 0;
}

bool THtDocument::ContainerSizesChanged() const
{
    bool Changed = false;
    // Bit 1 of CQReadMask marks a recorded width and bit 2 a recorded height; sizes without their
    // bit are not compared. The cast serves the walker's signature, and the callback only reads.
    WalkElements(const_cast<THtDocument*>(this), false, [&Changed](TElement* E) {
        if ((E->CQReadMask & 1) && ReadContradicted(E->InnerWidth(), E->CQReadW))
            Changed = true;
        if ((E->CQReadMask & 2) && ReadContradicted(E->InnerHeight(), E->CQReadH))
            Changed = true;
        return !Changed;
    });
    return Changed;
}

void THtDocument::ClearContainerReads()
{
    WalkElements(this, false, [](TElement* E) {
        E->CQReadMask = 0;
        return true;
    });
}

// ---------------------------------------------------------------------------
// Layout

void THtDocument::CalcSize(const TRect& AViewPort)
{
    if (!Paged)
        LastMeasureViewPort = AViewPort;
    LayoutRounds = 0;
    // Each layout round remembers its inherited climbs; the restyles
    // between rounds do not.
    const auto Round = [this, &AViewPort] {
        const TCSSClimbWindow Window;
        return LayoutDriver(AViewPort);
    };
    // A refused re-entrant round ends here, as does a document whose styles read no container
    // size.
    if (!Round() || !FContainerQueryRead)
        return;
    // With three extra rounds, one call lays out four times at most, so container queries that
    // keep flipping each other's sizes still come to an end.
    for (int i = 0; i < MaxContainerQueryRounds && ContainerSizesChanged(); ++i) {
        RecalcStyles();
        Round();
    }
}

float THtDocument::AvailableWidth() const
{
    TMeasure Width;
    if (TElementStyle* S = Style()) {
        S->Width(Width);
        // An explicit width is scaled by the zoom: 500 at zoom 1.5 gives 750. An auto width falls
        // through to the client width.
        if (!Width.GetAuto())
            return Width.GetValue() * S->Zoom();
    }
    return float(ClientWidth);
}

bool THtDocument::LayoutDriver(const TRect& AViewPort)
{
    // Calculating stays set through OnSizeChanged and OnLoad below, so a handler that asks for
    // layout gets false here instead of recursing.
    if (Calculating)
        return false;
    const TFlagRestore Running(Calculating);
    const TFlagRestore Regenerate(GeneratingContent);
    ++LayoutRounds;
    Flags.Include(efNeedRecalc);
    const float OldWidth = ContentWidth;
    const float OldHeight = ContentHeight;
    Scene.ViewPort = AViewPort;
    // The client size must be known before the media tests, since GetMediaWidth and GetMediaHeight
    // fall back on it.
    ViewportRect = CssViewport(AViewPort);
    ClientWidth = RoundPx(ViewportRect.Right - ViewportRect.Left);
    ClientHeight = RoundPx(ViewportRect.Bottom - ViewportRect.Top);
    FInnerHeight = float(ClientHeight);
    ScaledClientWidth = ClientWidth;
    ScaledClientHeight = ClientHeight;

    // A changed media result or a viewport dependency discards all computed styles; a mere Changed
    // runs CalcStyle without that reset.
    if (Styles->TestMediaSets(Media, GetMediaWidth(), GetMediaDeviceWidth(), GetMediaHeight(), GetMediaDeviceHeight())
        || DependOnViewport)
        RecalcStyles();
    else if (Changed)
        CalcStyle(Styles.get());
    // The style pass above ran under the flag; layout keeps it set.
    GeneratingContent = true;
    Calculating = true;

    // Cleared before the layout and not after it, so a request raised during layout survives for
    // Refresh to see.
    NeedRecalc = false;
    FViewportRecalcPending = false;
    NeedRepaint = true;
    if (Surface && Surface->Paged())
        GetPageBounds(coDefault, QString(), 4);
    if (FLayoutFlow)
        FLayoutFlow->Reset();
    else
        FLayoutFlow = std::make_unique<TFlow>(this);
    ContentWidth = 0;
    ContentHeight = 0;
    {
        // CalcStyle takes this same lock, so restyling is finished before the scope opens. The
        // host callbacks run after it closes.
        const std::lock_guard Lock(FLayoutLock);
        if (!Paged) {
            PageWidthPixels = float(ClientWidth);
            PageHeightPixels = float(ClientHeight);
        }
        const float Available = AvailableWidth();
        FInnerWidth = Available - OuterDeltaX() - InnerDeltaX();
        const float SurfaceScale = Surface ? Surface->ScaleFactor() : 1.0f;
        const float SurfaceDPI = Surface ? float(Surface->DPI()) : 96.0f;
        // With adaptive zoom at scale 1.25 and 120 DPI, an available width of 800 becomes
        // ceil(640) * 120 / 96 = 800, and a client height of 600 becomes 480.
        OuterRect = AdaptiveZoom ? TRectF{0, 0, std::ceil(Available / SurfaceScale) * SurfaceDPI / 96.0f,
                                          std::ceil(float(ClientHeight) / SurfaceScale)}
                                 : TRectF{0, 0, Available, float(ClientHeight)};
        CalcRects();
        CalcBoxes(FLayoutFlow.get());
        LayoutContent();
        FixedRects.clear();
        ReplaceOutOfFlow();
        FinishRootSize(SurfaceScale);
    }
    // Added before the comparison below, because OldHeight already holds these deltas from the
    // previous round.
    ContentHeight += InnerDeltaY() + OuterDeltaY();
    ResetCache();
    if ((std::fabs(ContentHeight - OldHeight) > 1.0f || std::fabs(ContentWidth - OldWidth) > 1.0f) && !Painting
        && OnSizeChanged)
        OnSizeChanged(this);
    if (ScriptAdapter && !FScriptLoaded) {
        // Set before the call, so OnLoad is delivered once even if it leads back here.
        FScriptLoaded = true;
        ScriptAdapter->OnLoad(this);
    }
    return true;
}

void THtDocument::LayoutContent()
{
    BeforeCalcLayout();
    if (THtLineBlock* B = FirstRun()) {
        B->Left = 0;
        B->Top = 0;
    }
    // Lives until the end of the method and so spans the whole CalcLayout.
    const TFlexLayoutRound FlexRound(*this);
    CalcLayout();
}

void THtDocument::FinishRootSize(float SurfaceScale)
{
    DocumentWidth = RoundPx(CalcWidth());
    DocumentHeight = RoundPx(CalcHeight());
    if (SelfFlow) {
        DocumentWidth = std::max(
            DocumentWidth, LayoutSaturate(std::ceil(double(OuterDeltaX()) + InnerDeltaX() + SelfFlow->ContentWidth)));
        DocumentHeight =
            std::max(DocumentHeight,
                     LayoutSaturate(std::ceil(double(OuterDeltaY()) + InnerDeltaY() + SelfFlow->FContentBottom)));
        // Undoes the division by the surface scale made for OuterRect: 480 at 1.25 is 600 again.
        if (AdaptiveZoom)
            DocumentHeight = RoundPx(float(DocumentHeight) * SurfaceScale);
    }
    DocumentWidth = std::max(DocumentWidth, RoundPx(ContentWidth));
    TMeasure BodyW;
    TMeasure BodyH;
    TElementStyle* BodyStyle = BodyElement && BodyElement != this ? BodyElement->Style() : nullptr;
    if (BodyStyle) {
        BodyStyle->Width(BodyW);
        BodyStyle->Height(BodyH);
    }
    // A body with an explicit height or width sets that side of the root box below, even where the
    // content is larger.
    const bool BodyHeight = BodyStyle && !BodyH.GetAuto();
    const bool BodyWidth = BodyStyle && !BodyW.GetAuto();
    float Right = OuterRect.Right;
    float Bottom = OuterRect.Bottom;
    if (CalcHeight() < ContentHeight && !BodyHeight) {
        Bottom = std::max(ContentHeight, Bottom);
        DocumentHeight = std::max(DocumentHeight, RoundPx(Bottom - OuterRect.Top));
    }
    if (BodyHeight)
        Bottom = BodyElement->CalcHeight();
    if (BodyWidth)
        Right = BodyElement->CalcWidth();
    // The root box is at least as tall as the viewport: a bottom of 400 with client height 600 and
    // scale 1.25 becomes 480. CalcRects must follow to pass the new box on.
    OuterRect = {0, 0, Right, std::max(float(ClientHeight) / SurfaceScale, Bottom)};
    CalcRects();
}

void THtDocument::RecalcLayout()
{
    // Lays out again from the ViewportRect of the last full layout, without restyling, media tests
    // or host callbacks.
    const std::lock_guard Lock(FLayoutLock);
    const TFlagRestore Regenerate(GeneratingContent);
    ClientWidth = RoundPx(ViewportRect.Right - ViewportRect.Left);
    const float Available = AvailableWidth();
    const float SurfaceScale = Surface ? Surface->ScaleFactor() : 1.0f;
    const float SurfaceDPI = Surface ? float(Surface->DPI()) : 96.0f;
    OuterRect = {0, 0, AdaptiveZoom ? std::ceil(Available / SurfaceScale) * SurfaceDPI / 96.0f : Available,
                 CalcHeight()};
    CalcRects();
    LayoutContent();
    FixedRects.clear();
    ReplaceOutOfFlow();
    FinishRootSize(SurfaceScale);
}

TRectF THtDocument::CssViewport(const TRect& AViewPort) const
{
    // Only the extents are scaled, the origin is kept: at 192 DPI a left of 10 and a right of 1930
    // give 10 + 1920 * 0.5 = 970. A DPI of zero or less counts as 96.
    const float Scale = 96.0f / float(DPI > 0 ? DPI : 96);
    // Page margins near the int range make the sides far apart.
    return {float(AViewPort.Left), float(AViewPort.Top),
            float(AViewPort.Left) + float(qint64(AViewPort.Right) - AViewPort.Left) * Scale,
            float(AViewPort.Top) + float(qint64(AViewPort.Bottom) - AViewPort.Top) * Scale};
}

void THtDocument::Recalc()
{
    CalcSize(Scene.ViewPort);
    fCacheReady = false;
}

void THtDocument::Refresh()
{
    RecalcIndexes();
    RecalcStyles();
    Recalc();
    // One repeat at most, for a request made during the first layout.
    if (NeedRecalc)
        Recalc();
    Repaint();
}

void THtDocument::ResetCache()
{
    if (Surface && Surface->Cached()) {
        fCacheReady = false;
        Surface->SetNeedCacheUpdate(true);
    }
}

void THtDocument::Repaint()
{
    // While painting, the request is only noted in NeedRepaint. Otherwise a host handler takes
    // precedence over the control's queue.
    if (Painting) {
        NeedRepaint = true;
        return;
    }
    if (OnRepaint)
        OnRepaint(this);
    else if (Control)
        Control->QueueRepaint();
    NeedRepaint = false;
}

bool THtDocument::NeedFullRepaint() const
{
    return HasFixedAttachment || ForceFullRepaint;
}

// ---------------------------------------------------------------------------
// Layout budget

void THtDocument::SetLayoutBudgetMS(quint32 Value)
{
    LayoutBudgetMS = Value;
    FLayoutBudgetStart = LayoutTick();
    LayoutTimedOut = false;
    LayoutOutOfMemory = false;
    FLayoutMemoryChecks = 0;
    // One tick before the start, so the first memory check is not mistaken for a second one in the
    // same millisecond.
    FLayoutMemoryTick = FLayoutBudgetStart - 1;
}

bool THtDocument::LayoutBudgetSpent()
{
    // Once spent, the budget stays spent until SetLayoutBudgetMS starts a new one.
    if (LayoutTimedOut || !LayoutBudgetArmed())
        return LayoutTimedOut;
    const bool Timed = LayoutBudgetMS != 0;
    const quint32 Now = Timed ? LayoutTick() : 0;
    // The unsigned difference survives a wrap of the tick counter: from 4294967290 to 10 is 16 ms.
    if (Timed && quint32(Now - FLayoutBudgetStart) > LayoutBudgetMS)
        LayoutTimedOut = true;
    // Reading the resident size costs a system call: every 64th check, and
    // under a time budget once a millisecond at most.
    if (LayoutMemoryLimitBytes > 0 && FLayoutMemoryChecks++ % 64 == 0 && !(Timed && Now == FLayoutMemoryTick)) {
        FLayoutMemoryTick = Now;
        if ((LayoutMemory ? LayoutMemory() : ProcessResidentBytes()) > LayoutMemoryLimitBytes) {
            LayoutOutOfMemory = true;
            // Running out of memory also counts as a timeout, so callers that test only the result
            // stop as well.
            LayoutTimedOut = true;
        }
    }
    return LayoutTimedOut;
}
