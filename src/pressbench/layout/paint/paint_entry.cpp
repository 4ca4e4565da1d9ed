/*
 * Decides whether an element paints in the current pass and prepares the canvas before the drawing
 * for its display type takes over. Draw registers link destinations, leaves out hidden and
 * out-of-view elements, then sets clip, transform and inherited opacity. Whatever it sets on the
 * canvas is undone when it returns. On pages, content left out may still have to be marked as
 * printed, which goes through the element's own flow. DrawZLayers repeats the whole walk for each
 * stacking layer of a root.
 */
#include "pressbench/layout/paint/paint_entry.h"

#include "pressbench/canvas/canvas.h"
#include "pressbench/canvas/svg_canvas.h"
#include "pressbench/layout/document.h"
#include "pressbench/layout/draw_info.h"
#include "pressbench/layout/element.h"
#include "pressbench/layout/element_style.h"
#include "pressbench/layout/flow.h"
#include "pressbench/layout/paged_boxes.h"
#include "pressbench/layout/paint/canvas_state_guard.h"

#include <QScopeGuard>

#include <optional>
#include <vector>

// Registers one rectangle per line the element spans, moved to surface coordinates. Draw calls it
// before efDrawn is set, so on pages it runs at the first Draw, even for an element that is then
// hidden or culled.
void TElement::DrawIdAnchors()
{
    THtCanvas* Surface = Document ? Document->Surface.get() : nullptr;
    if (!Surface)
        return;
    const QString Id = GetAttribute(u"id");
    const QString Name = GetAttribute(u"name");
    if (Id.isEmpty() && Name.isEmpty())
        return;
    // SVG output has no named destinations of its own.
    const bool Linkable = !dynamic_cast<THtSVGCanvas*>(Surface);
    const bool PlainInline = Display() == dsInline && !IsReplacedElement();
    const auto* Owner = dynamic_cast<const TElement*>(Container);
    const TFlow* OwnerFlow = Owner ? Owner->SelfFlow.get() : nullptr;
    const auto Register = [&](const QString& Name) {
        const int First = StartLine();
        for (int Line = First; Line <= EndLine(); ++Line) {
            TRectF R = Rects(Line - First);
            // A plain inline element without height takes the Y of its line in the containing
            // flow, so the destination points at the line.
            if (Linkable && PlainInline && R.Bottom == R.Top && OwnerFlow && Line >= 0 && Line < OwnerFlow->LineCount())
                R.Top = R.Bottom = OwnerFlow->FLines[std::size_t(Line)].Y;
            const float DX = GetSurfaceLeft();
            const float DY = GetSurfaceTop();
            Surface->DrawLink(TRectF{R.Left + DX, R.Top + DY, R.Right + DX, R.Bottom + DY}, Name, true);
        }
    };
    if (!Id.isEmpty())
        Register(Id);
    // A name equal to the id is skipped, as the same destination would be registered twice.
    if (Linkable && Tag() == u"a" && !Name.isEmpty() && Name != Id)
        Register(Name);
}

// The element itself counts, and so does the document, which is tested before the walk ends there.
bool TElement::InPositionedRoot() const
{
    for (const TElement* E = this; E; E = E == Document ? nullptr : E->Parent())
        if (IsPositionedRoot(E))
            return true;
    return false;
}

namespace {

// Marks the flow's content of this page as printed.
void GiveUpFlow(TFlow* F)
{
    // Callers pass SelfFlow unchecked, so an element without a flow is let through.
    if (F)
        F->SetFirstNonPrintedBlock(F->LastBlocktoPrint);
}

}  // namespace

// DI stays as the caller gave it, while D collects the element's own shift and is what the drawing
// methods receive.
void TElement::Draw(TFlow* Flow, const THtDrawInfo& DI)
{
    TElementStyle* S = Style();
    if (!Document || !S)
        return;
    if (Document->BeforeElementDraw)
        Document->BeforeElementDraw(this);
    THtDrawInfo D = DI;
    if (Position() == epRelative) {
        float Drop = RelBlockDrop(DI);
        if (Drop == 0)
            Drop = RelBlockDownDrop(DI);
        D.CY += Drop;
    }
    // Taken before ContainingBlockRect gets D, so the culling tests see the caller's offset plus
    // the relative drop and nothing else.
    const float DroppedCY = D.CY;
    ContainingBlockRect(D);
    if (Document->Paged && !Flags.Has(efDrawn))
        DrawIdAnchors();
    Flags.Include(efDrawn);

    const bool PlainInline = Display() == dsInline && !IsReplacedElement();
    const bool Backface = S->PropertySet[cspBackfaceVisibility] && !PlainInline && S->BackfaceHidden();
    bool Paint = S->Visibility == cvVisible;
    bool OnlyChildren = false;
    if (HiddenByVisibility()) {
        // Only plain elements pass visibility on to visible children.
        Paint = OnlyChildren =
            HasVisibleDescendant() && Display() != dsInline && ClassType() == TElement::StaticClass();
    }
    // A running element paints on pages only. What is not painted gives up its flow's content for
    // this page.
    if (!Paint || (Position() == epRunning && !Document->Paged) || Backface) {
        GiveUpFlow(SelfFlow.get());
        SkipHiddenBoxes();
        return;
    }

    // Culling needs overflow hidden on both axes, because otherwise children could still show
    // outside the box.
    if (S->OverflowX() == eoHidden && S->OverflowY() == eoHidden && !VisibleInBand(DI.CX, DroppedCY)
        && !IsPositionedRoot(this)) {
        TFlow* F = SelfFlow.get();
        if (Document->Paged && Document->Page >= 0 && F && OutsideViewHorizontally(DI.CX, DroppedCY)) {
            // The first page that skips the box only records its mark. If the box is skipped again
            // under another mark, its content is given up; completely drawn boxes and table cells
            // give it up at once.
            const bool SkippedBefore = F->CullSkippedPage() != 0 && !Document->MarkIsThisPage(F->CullSkippedPage());
            if (Flags.Has(efCompletelyDrawn) || Flags.Has(efTableCell) || SkippedBefore)
                GiveUpFlow(F);
            F->SetCullSkippedPage(Document->PageMark());
        }
        return;
    }

    THtCanvas* Surface = Document->Surface.get();
    // Lives until Draw returns. The guard called Done is declared later and therefore runs first,
    // so the transform is undone before the page clip.
    std::optional<TCanvasStateGuard> PageClip;
    if (Surface && IsPageFixed()) {
        EditRare().FFixedPage = Document->PageMark();
        PageClip.emplace(*Surface);
        Surface->IntersectClip(Document->PageAreaRect);
    }
    const bool Plain = PlainInline && !S->HasTransform();
    // Leaving here skips RestoreTransform, since Done is not set up yet.
    if (!Plain && !ApplyTransform(D.CX, D.CY))
        return;
    if (Document->Paged && StartPage == -1)
        StartPage = Document->Page;
    const TElement* P = Parent();
    const float ParentOpacity = P && P->Style() ? P->Style()->CalculatedOpacity : Document->Opacity;
    // Relies on the parent having been drawn first: an opacity of 0.5 inside a parent at 0.5 gives
    // 0.25. Without a styled parent the document's opacity is the factor.
    S->CalculatedOpacity = S->Opacity() * ParentOpacity;
    Flags.Set(efPaintChildrenOnly, OnlyChildren);
    const auto Done = qScopeGuard([&] {
        Flags.Exclude(efPaintChildrenOnly);
        if (!Plain)
            RestoreTransform();
    });
    switch (Display()) {
    case dsInline:
        // Inline elements paint only in their own layer, whereas tables and blocks are entered in
        // every layer and get the layer number through D.
        if (DI.ZIndex == S->ZIndex)
            DrawInline(Flow, D);
        break;
    case dsTable:
    case dsInlineTable: DrawTable(Flow, D); break;
    default: DrawBlock(Flow, D); break;
    }
}

void DrawZLayers(TElement& Root, TFlow* Flow)
{
    // The loop runs over a copy, so changes to ZLayers during drawing do not affect it.
    const std::vector<int> Layers = Root.ZLayers.empty() ? std::vector<int>{0} : Root.ZLayers;
    for (int Z : Layers) {
        THtDrawInfo DI;
        DI.ZIndex = Z;
        Root.Draw(Flow, DI);
    }
}
