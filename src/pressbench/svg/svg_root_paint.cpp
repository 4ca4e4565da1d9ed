/*
 * Builds the content of an svg element on demand and paints it through one matrix. Draw filters by
 * z pass and visibility, prepares the content once and renews the pattern budgets;
 * DrawInnerElements then pushes the viewBox map and draws the children at zero offsets.
 * ContentPrepared is the gate shared by all passes: until it is set, styling and boxing skip the
 * children, except in a paged document with a foreign object. HTML boxes in the content need their
 * own layout and placement, which CalcLayout repeats once the content exists.
 */
#include "pressbench/svg/svg_root.h"

#include "pressbench/canvas/canvas.h"
#include "pressbench/layout/document.h"
#include "pressbench/layout/draw_info.h"
#include "pressbench/layout/element_style.h"
#include "pressbench/layout/flow.h"
#include "pressbench/svg/svg_id_cache.h"
#include "pressbench/svg/svg_pattern_fill.h"
#include "pressbench/svg/svg_values.h"

#include <QScopeGuard>

namespace {

bool IsForeignObject(const THtNode* N)
{
    const auto* E = AsElement(N);
    return E && E->ClassType() == TSVGForeignObject::StaticClass();
}

// An HTML element placed in SVG content: a foreign object, or an element
// the SVG tags do not know (a form field or note the PDF reader writes).
// Its boxes are laid out by the root, as no flow pass reaches them.
bool IsHtmlBox(const THtNode* N)
{
    const auto* E = AsElement(N);
    return E && !E->Tag().isEmpty() && !dynamic_cast<const TSVGBaseElement*>(E) && !dynamic_cast<const TSVGElement*>(E);
}

// Depth first, not entering the nodes that Match.
template <class M, class F>
void ForEachOutermost(THtNode* Node, M&& Match, F&& Visit, int Depth = 0)
{
    // Nodes nested deeper than the limit are left unvisited, which bounds the recursion.
    if (Depth > SvgMaxDepth)
        return;
    for (THtNode* N = Node->Count() > 0 ? Node->GetNode(0) : nullptr; N; N = N->NextSibling()) {
        if (Match(N)) {
            // Match must accept nothing but TElement nodes, as the cast is unchecked. A False from
            // Visit ends this list of siblings only; the levels above carry on, so Visit may be
            // called again.
            if (!Visit(static_cast<TElement*>(AsElement(N))))
                return;
        } else
            ForEachOutermost(N, Match, Visit, Depth + 1);
    }
}

// Whether some node below Node Matches; State caches the answer as 0
// unknown, 1 none, 2 present.
template <class M>
bool HasOutermost(THtNode* Node, quint8& State, M&& Match)
{
    if (State == 0) {
        // The answer is kept for good, so the first call has to come when the children are already
        // in place.
        State = 1;
        ForEachOutermost(Node, Match, [&](TElement*) {
            State = 2;
            return false;
        });
    }
    return State == 2;
}

THtNode* Topmost(THtNode* N)
{
    while (N->Parent())
        N = N->Parent();
    return N;
}

// Moves E, laid out, to its left and top (the x and y the SVG attributes
// gave it) in its container's box: SVG content is not placed by the line
// pass of a flow.
void PlaceInUserSpace(TElement& E)
{
    TElementStyle* S = E.Style();
    const auto* Box = dynamic_cast<const TElement*>(E.Container);
    if (!S || !Box)
        return;
    TMeasure L;
    TMeasure T;
    S->Left(L);
    S->Top(T);
    if (L.Flags.Has(mfNotAuto)) {
        const float W = E.OuterRect.Right - E.OuterRect.Left;
        // Percentages refer to the container's inner size, here and for the top.
        E.OuterRect.Left = SvgPercentOf(L, Box->InnerWidth());
        E.OuterRect.Right = E.OuterRect.Left + W;
    }
    if (T.Flags.Has(mfNotAuto)) {
        const float H = E.OuterRect.Bottom - E.OuterRect.Top;
        E.OuterRect.Top = SvgPercentOf(T, Box->InnerHeight());
        E.OuterRect.Bottom = E.OuterRect.Top + H;
    }
    E.CalcRects();
}

// The before box paints in its container's z pass at the lowest, into the
// container's own flow.
void DrawBeforeBox(TElement& Box, const THtDrawInfo& DI)
{
    auto* Owner = dynamic_cast<TElement*>(Box.Container);
    TElementStyle* S = Box.Style();
    TElementStyle* OwnerStyle = Owner ? Owner->Style() : nullptr;
    if (!S || !OwnerStyle)
        return;
    // A before box with z-index -1 in an owner at 0 is raised to 0, as the owner's content is not
    // painted in a lower pass.
    S->ZIndex = std::max(S->ZIndex, OwnerStyle->ZIndex);
    if (S->ZIndex == DI.ZIndex)
        Box.Draw(Owner->EnsureSelfFlow(), DI);
}

}  // namespace

bool TSVGElement::HasForeignObject()
{
    return HasOutermost(this, FForeignObjectState, IsForeignObject);
}

bool TSVGElement::ContentActive()
{
    return ContentPrepared || (Document && Document->Paged && HasForeignObject());
}

void TSVGElement::LayOutHtmlBoxes()
{
    if (!HasOutermost(this, FHtmlBoxState, IsHtmlBox))
        return;
    ForEachOutermost(this, IsHtmlBox, [](TElement* E) {
        E->CalcLayout();
        // Placement comes after layout because it keeps the width and height the layout has just
        // found.
        PlaceInUserSpace(*E);
        return true;
    });
}

void TSVGElement::CalcChildBoxes(TFlow* Flow)
{
    if (!ContentActive())
        return;
    for (int I = 0; I < Count(); ++I)
        if (TElement* C = ChildElement(I); C && !C->Tag().isEmpty() && C->Display() != dsNone)
            C->CalcBoxes(Flow);
}

bool TSVGElement::CalcChildrenStyle(TCSSStyleSheet* Styles)
{
    return ContentActive() && TElement::CalcChildrenStyle(Styles);
}

void TSVGElement::NaturalSizeToBox()
{
    float W = 0;
    float H = 0;
    bool Keep = true;
    GetNaturalSize(W, H, Keep);
    SizeFlags.Include(sfDefiniteWidth);
    SizeFlags.Include(sfDefiniteHeight);
    // UserViewportSize divides by this same product, so the two have to stay in step.
    const float Scale = BaseStyle()->Zoom() * (Document ? Document->FontScale : 1);
    FInnerWidth = ContentWidth = SvgSafeLength(double(W) * Scale);
    FInnerHeight = ContentHeight = SvgSafeLength(double(H) * Scale);
    OuterRect.Right = OuterRect.Left + FInnerWidth + InnerDeltaX() + OuterDeltaX();
    OuterRect.Bottom = OuterRect.Top + FInnerHeight + InnerDeltaY() + OuterDeltaY();
}

// The order matters: boxes need styles, and HTML boxes need their preparation before they are laid
// out. Callers set ContentPrepared first, since the style and box passes called here do nothing
// while the content is inactive.
void TSVGElement::BuildContent()
{
    if (Count() == 0)
        return;
    if (Document)
        CalcChildrenStyle(Document->Styles.get());
    // Always the own flow: the flow the element is painted from is being
    // walked, and the content's blocks must not join it.
    CalcChildBoxes(EnsureSelfFlow());
    // Boxes built now missed the layout round's preparation (margins).
    if (HasOutermost(this, FHtmlBoxState, IsHtmlBox))
        ForEachOutermost(this, IsHtmlBox, [](TElement* E) {
            E->BeforeCalcLayout();
            return true;
        });
    LayOutHtmlBoxes();
}

void TSVGElement::PrepareContent(TFlow* /*Flow*/)
{
    if (ContentPrepared)
        return;
    // Percentages in the content refer to this element's size, so the size must exist before
    // anything is built.
    if (!NaturalSizeDone)
        NaturalSizeToBox();
    ContentPrepared = true;
    BuildContent();
}

void TSVGElement::LocalToDocument(float& X, float& Y) const
{
    TElement::LocalToDocument(X, Y);
    X = Y = 0;
}

float TSVGElement::GetSurfaceLeft() const
{
    // A nested element sits in its parent's user space, where the surface matrix already supplies
    // the position.
    return Nested ? 0 : TElement::GetSurfaceLeft();
}

float TSVGElement::GetSurfaceTop() const
{
    return Nested ? 0 : TElement::GetSurfaceTop();
}

bool TSVGElement::VisibleInBand(float CX, float CY) const
{
    const THtCanvas* Surface = Document ? Document->Surface.get() : nullptr;
    // Without a surface there is no view to test against, so the element counts as visible.
    if (!Surface)
        return true;
    const TRectF& R = OuterRect;
    return Surface->DocumentRectInView(TRectF{R.Left + CX, R.Top + CY, R.Right + CX, R.Bottom + CY});
}

bool TSVGElement::CalcLayout()
{
    // The box is the replaced box the natural size gave.
    const TRectF Outer = OuterRect;
    const float InnerW = FInnerWidth;
    const float InnerH = FInnerHeight;
    // The base layout may write new sizes, so the replaced size saved above is put back
    // afterwards, and CalcRects derives the remaining rectangles from it.
    const bool Result = TElement::CalcLayout();
    OuterRect = Outer;
    FInnerWidth = InnerW;
    FInnerHeight = InnerH;
    CalcRects();
    if (SelfFlow)
        SelfFlow->ContentRect = TRectF{0, 0, Outer.Right - Outer.Left, Outer.Bottom - Outer.Top};
    // Children are laid out again because their percentages and containers follow this box.
    if (ContentPrepared)
        LayOutHtmlBoxes();
    return Result;
}

void TSVGElement::CacheBoxMetrics()
{
    const float DeltaX = InnerDeltaX() + OuterDeltaX();
    ApplyNaturalSize(MaxWidth(), MinWidth(), InnerDeltaY() + OuterDeltaY(), DeltaX);
    OuterRect.Right = OuterRect.Left + FInnerWidth + DeltaX;
}

void TSVGElement::NestedPlacement()
{
    PlaceInUserSpace(*this);
}

void TSVGElement::Draw(TFlow* Flow, const THtDrawInfo& DI)
{
    TElementStyle* S = Style();
    if (!Document || !S || DI.ZIndex != S->ZIndex)
        return;
    // Reached when the element is drawn without a flow and was never sized by a layout.
    if (!ContentPrepared && !NaturalSizeDone && !Flow && !SelfFlow)
        NaturalSizeToBox();
    THtDrawInfo D = DI;
    // The copy serves the visibility test alone; TElement::Draw below receives the unchanged DI.
    ContainingBlockRect(D);
    // A nested box is in user units and cannot be compared with the document's view. An element
    // skipped here keeps its content unbuilt until it scrolls into view.
    if (!Document->Paged && !Nested && !VisibleInBand(D.CX, D.CY))
        return;
    if (!ContentPrepared) {
        // Must precede BuildContent, whose passes test this flag.
        ContentPrepared = true;
        BuildContent();
    }
    if (Nested) {
        bool Place = !S->HasTransform();
        if (!Place) {
            const THtMatrixData Saved = M;
            // Built at origin 0, 0 only to learn the kind of transform, after which M is restored.
            // With anything beyond a translation, placement waits for DrawInnerElements.
            BuildTransformMatrix(0, 0);
            Place = M.Flags == mfIdentity || M.Flags == mfTranslation;
            M = Saved;
        }
        if (Place)
            NestedPlacement();
    }
    // Each outermost root starts with fresh pattern budgets.
    const int SavedWork = SvgPatternWork;
    SvgPatternWork = 0;
    // Painting may happen inside the painting of another svg, so its work count is handed back on
    // every way out.
    const auto Restore = qScopeGuard([&] { SvgPatternWork = SavedWork; });
    if (IsOutermost())
        ResetSvgPatternBudget(Topmost(this));
    TElement::Draw(Flow, DI);
}

// Maps a user point by removing the viewBox origin, scaling, then moving to the inner box. With
// origin 10, ratio 2, margin 50 and the inner box at 30, x 60 becomes 50, then 100, then 180.
// Content larger than the box is not centred and starts at its top left corner.
void TSVGElement::DrawInnerElements(TFlow* /*Flow*/, const THtDrawInfo& DI)
{
    THtCanvas* Surface = Document ? Document->Surface.get() : nullptr;
    if (!Surface)
        return;
    if (Nested)
        NestedPlacement();
    THtMatrixData Map;
    double OX = 0;
    double OY = 0;
    if (HasViewBox) {
        const double VbW = double(ViewBox.Right) - ViewBox.Left;
        const double VbH = double(ViewBox.Bottom) - ViewBox.Top;
        if (InnerWidth() > VbW * VXRatio)
            OX = (InnerWidth() - VbW * VXRatio) / 2;
        if (InnerHeight() > VbH * VYRatio)
            OY = (InnerHeight() - VbH * VYRatio) / 2;
        Map.Translate(-ViewBox.Left, -ViewBox.Top);
    }
    if (VXRatio != 1 || VYRatio != 1)
        Map.Scale(float(VXRatio), float(VYRatio));
    const TRectF Inner = InnerRect();
    Map.Translate(SvgSafeLength(Inner.Left + DI.CX + OX), SvgSafeLength(Inner.Top + DI.CY + OY));
    const bool Pushed = Map.Flags != mfIdentity;
    if (Pushed) {
        Surface->SaveState();
        Surface->MatrixTransform(Map, true);
        // The joint matrix has to exist before it can take on the map that was given to the
        // surface.
        if (!MJoint)
            InheritJointMatrix();
        MJoint->MultiplyData(Map);
    }
    // Keeps SaveState and RestoreState paired on the early return for an empty element too.
    const auto Restore = qScopeGuard([&] {
        if (Pushed)
            Surface->RestoreState();
    });
    THtDrawInfo Content = DI;
    // The map already contains the draw offsets; passing them on would shift the content twice.
    Content.CX = Content.CY = Content.ACX = Content.ACY = 0;
    // Comes ahead of the empty test, so an svg without children still shows its before box, and
    // uses the caller's z pass, which is replaced only afterwards.
    if (TElement* Before = Pseudo(psBefore))
        DrawBeforeBox(*Before, Content);
    if (Count() == 0)
        return;
    Content.ZIndex = 0;
    TFlow* Own = EnsureSelfFlow();
    for (int I = 0; I < Count(); ++I)
        if (TElement* C = ChildElement(I); C && !C->Tag().isEmpty() && C->Display() != dsNone) {
            // A positioned HTML element paints in its own layer, in order.
            Content.ZIndex = IsHtmlBox(C) && C->Style() ? C->Style()->ZIndex : 0;
            C->Draw(Own, Content);
        }
}

void TSVGElement::ApplyUserSize()
{
    // Only positive sizes are written, so a side the user left alone keeps its attribute.
    if (GetUserWidth() > 0)
        SetAttribute(QStringLiteral("width"), QString::number(GetUserWidth()));
    if (GetUserHeight() > 0)
        SetAttribute(QStringLiteral("height"), QString::number(GetUserHeight()));
    TElement::ApplyUserSize();
}

bool TSVGElement::ContainsPoint(bool SelfOnly, bool Outside, float RealTop, float RealLeft, float Y, float X)
{
    TRectF R{OuterRect.Left + RealLeft, OuterRect.Top + RealTop, OuterRect.Right + RealLeft,
             OuterRect.Bottom + RealTop};
    // The box is carried through the current matrix because X and Y are compared on the surface,
    // where a transform may have moved or scaled it.
    if (Document && Document->Surface)
        R = Document->Surface->CurrentMatrix()->TransformRect(R);
    if (X < R.Left || X > R.Right || Y < R.Top || Y > R.Bottom)
        return false;
    return TElement::ContainsPoint(SelfOnly, Outside, RealTop, RealLeft, Y, X);
}

void TSVGElement::UpdateOverflowPositions()
{
    if (Document && Document->EnableSelection && Document->Selection.EndElement)
        TElement::UpdateOverflowPositions();
}

// The box is tested in document coordinates before MapPoint changes the point to user units for
// the children. Only TSVGBaseElement children are asked, and the first hit is enough, as the
// answer does not say which one it was.
bool TSVGElement::HitTest(float X, float Y)
{
    const float Left = GetRealLeft() + OuterRect.Left;
    const float Top = GetRealTop() + OuterRect.Top;
    if (X < Left || Y < Top || X > Left + (OuterRect.Right - OuterRect.Left)
        || Y > Top + (OuterRect.Bottom - OuterRect.Top))
        return false;
    TPointF P{X, Y};
    MapPoint(P);
    for (THtNode* N = Count() > 0 ? GetNode(0) : nullptr; N; N = N->NextSibling())
        if (auto* C = dynamic_cast<TSVGBaseElement*>(N); C && C->HitTest(false, false, P.Y, P.X))
            return true;
    return false;
}
