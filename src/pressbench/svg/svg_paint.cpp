/*
 * Turns computed transforms into matrices and paints groups with their transform, opacity, clip,
 * mask and drag offset. Painting a group applies its matrix, computes its opacity, then clips,
 * masks and shifts the canvas before drawing the children, which repeat the same steps inside it.
 * Opacity flows from parent to child, so a parent's value must be set before its children paint.
 * Canvas states saved on the way in are undone in reverse: those for clip, mask and drag when the
 * inline drawing ends, the transform after it.
 */
#include "pressbench/svg/svg_paint.h"

#include "pressbench/canvas/canvas.h"
#include "pressbench/css/background_transform_shadow.h"
#include "pressbench/layout/document.h"
#include "pressbench/layout/draw_info.h"
#include "pressbench/layout/element_style.h"
#include "pressbench/layout/flow.h"
#include "pressbench/svg/svg_clip_mask.h"
#include "pressbench/svg/svg_element_base.h"
#include "pressbench/svg/svg_values.h"

#include <QScopeGuard>

#include <cmath>

namespace {

// The tolerance lets a factor such as 1.00005 count as 1.
bool Near(float A, float B)
{
    return std::fabs(A - B) <= 1e-4f;
}

// A missing argument reads as 0, so a translate with one argument moves only along x. Angle
// selects the plain number and also serves scale factors and the first four matrix terms; the
// other arguments are measured in pixels.
float Arg(TTransformItem& Item, std::size_t I, bool Angle)
{
    if (I >= Item.Args.size())
        return 0;
    TMeasure& M = Item.Args[I];
    return Angle ? SvgSafeLength(M.FValue) : SvgMeasurePx(M);
}

// The element's matrix from its computed transform; identity without one.
THtMatrixData ElementMatrix(TElement& E)
{
    THtMatrixData M;
    TBaseElementStyle* S = E.BaseStyle();
    if (S && S->HasTransform()) {
        TTransform T;
        S->GetTransform(T, false);
        SvgMatrixFromTransform(T, M);
    }
    return M;
}

}  // namespace

// The list is read from last to first, and each step acts after those already in M, so the last
// item reaches a point first. For translate(10) scale(2), x = 1 is scaled to 2 and then moved to
// 12. Legacy ignores a rotation's centre, and a matrix item then replaces what was gathered so far
// instead of combining with it.
void SvgMatrixFromTransform(TTransform& Transform, THtMatrixData& M, bool Legacy)
{
    M.Reset();
    for (auto It = Transform.Items.rbegin(); It != Transform.Items.rend(); ++It) {
        TTransformItem& F = *It;
        switch (F.Type) {
        case ttTranslate:
        case ttTranslate3d: M.Translate(Arg(F, 0, false), Arg(F, 1, false)); break;
        case ttTranslateX: M.Translate(Arg(F, 0, false), 0); break;
        case ttTranslateY: M.Translate(0, Arg(F, 0, false)); break;
        case ttRotate: {
            const float A = Arg(F, 0, true);
            if (F.Args.size() >= 3 && !Legacy) {
                const float BX = Arg(F, 1, false);
                const float BY = Arg(F, 2, false);
                // Moves the centre to the origin, rotates, and moves it back. For a tiny angle the
                // two moves cancel out.
                M.Translate(-BX, -BY);
                if (std::fabs(A) > 1e-4f)
                    M.Rotate(A);
                M.Translate(BX, BY);
            } else if (std::fabs(A) > 1e-4f)
                M.Rotate(A);
            break;
        }
        case ttScale: {
            const float A = Arg(F, 0, true);
            // A single factor scales both axes.
            const float B = F.Args.size() > 1 ? Arg(F, 1, true) : A;
            if (!(Near(A, 1) && Near(B, 1)))
                M.Scale(A, B);
            break;
        }
        case ttScaleX:
            if (!Near(Arg(F, 0, true), 1))
                M.Scale(Arg(F, 0, true), 1);
            break;
        case ttScaleY:
            if (!Near(Arg(F, 0, true), 1))
                M.Scale(1, Arg(F, 0, true));
            break;
        case ttMatrix: {
            THtMatrixData X;
            X.Init(Arg(F, 0, true), Arg(F, 1, true), Arg(F, 2, true), Arg(F, 3, true), Arg(F, 4, false),
                   Arg(F, 5, false));
            // M holds the items written after this one, which have to act before X.
            if (!Legacy)
                X.Multiply(M);
            M = X;
            break;
        }
        default: break;
        }
    }
    // SvgMatrixCollapsed and ApplyTransform test Flags for identity, so they must match the
    // finished terms.
    M.UpdateFlags();
}

// Collapsed means that the terms of one row are all nearly zero. For scale(0, 3) the first sum is
// 0, so nothing would have any width.
bool SvgMatrixCollapsed(const THtMatrixData& M)
{
    if (M.Flags == mfIdentity)
        return false;
    const float A = std::fabs(M.M11()) + std::fabs(M.M12());
    const float B = std::fabs(M.M21()) + std::fabs(M.M22());
    // NaN terms collapse the element as well.
    return !(A > 1e-4f) || !(B > 1e-4f);
}

THtCanvas* SvgSurface(const TElement* E)
{
    return E->Document ? E->Document->Surface.get() : nullptr;
}

void UpdateSvgOpacity(TElement& E)
{
    TElementStyle* S = E.Style();
    if (!S)
        return;
    const TElement* P = E.Parent();
    // Without a styled parent the document's opacity is the base, or 1 when there is no document.
    // An element at 0.5 inside a parent calculated at 0.5 gets 0.25.
    const float ParentOpacity = P && P->Style() ? P->Style()->CalculatedOpacity : E.Document ? E.Document->Opacity : 1;
    S->CalculatedOpacity = Clamp01(S->Opacity()) * ParentOpacity;
}

// Each call reports whether it saved a canvas state. Adding that to Count makes the destructor of
// Saved restore exactly those. Saved.Canvas must not be null.
void ApplySvgClipAndMask(TSVGBaseElement* E, TSvgSavedStates& Saved, bool Clip)
{
    if (Clip)
        Saved.Count += ApplySvgClipPath(E, *Saved.Canvas);
    Saved.Count += ApplySvgMask(E, *Saved.Canvas);
}

TSvgSavedStates::~TSvgSavedStates()
{
    while (Canvas && Count-- > 0)
        Canvas->RestoreState();
}

// False means that the element must not be painted, and no canvas state has been saved then. An
// identity matrix succeeds without touching the canvas and drops the joint matrix.
bool TSVGBaseElement::ApplyTransform(float /*CX*/, float /*CY*/)
{
    M = ElementMatrix(*this);
    if (M.Flags == mfIdentity) {
        MJoint.reset();
        return true;
    }
    if (SvgMatrixCollapsed(M))
        return false;
    // This has to leave MJoint set, since it is dereferenced next.
    InheritJointMatrix();
    MJoint->MultiplyData(M);
    if (THtCanvas* Surface = SvgSurface(this)) {
        Surface->SaveState();
        Surface->MatrixTransform(M, true);
    }
    return true;
}

void TSVGBaseElement::DrawSvgChildren(TFlow* Flow, const THtDrawInfo& DI)
{
    // Trees deeper than the parser makes (built by code) stop painting.
    static thread_local int Depth = 0;
    if (Depth > SvgMaxDepth)
        return;
    ++Depth;
    // Depth is shared by all nested calls on this thread, so it has to be lowered on every way out
    // or later paints would stop too early.
    const auto Leave = qScopeGuard([] { --Depth; });
    for (int I = 0; I < Count(); ++I) {
        TElement* C = ChildElement(I);
        if (C && !C->Tag().isEmpty() && C->Display() != dsNone)
            C->Draw(Flow, DI);
    }
}

void TSVGBaseElement::DrawInline(TFlow* /*Flow*/, const THtDrawInfo& DI)
{
    THtCanvas* Surface = SvgSurface(this);
    if (!Surface)
        return;
    TSvgSavedStates Saved(Surface);
    ApplySvgClipAndMask(this, Saved);
    if (Flags.Has(efDrag)) {
        Surface->SaveState();
        // Counted with the clip and mask states, so that Saved undoes the shift as well.
        ++Saved.Count;
        Surface->TranslateTransform(float(Document->DragX), float(Document->DragY));
    }
    DrawSvgChildren(SelfFlow.get(), DI);
}

void TSVGGElement::Draw(TFlow* Flow, const THtDrawInfo& DI)
{
    TElementStyle* S = Style();
    if (!Document || !S)
        return;
    THtDrawInfo D = DI;
    ContainingBlockRect(D);
    // efDrawn is set just below, even for a hidden group, so the anchors are written only at the
    // first draw.
    if (Document->Paged && !Flags.Has(efDrawn))
        DrawIdAnchors();
    Flags.Include(efDrawn);
    // A hidden group is still entered when SvgRendersContent finds something in it to paint.
    const bool Shown = S->Visibility == cvVisible || SvgRendersContent(this);
    if (!Shown || (Position() == epRunning && !Document->Paged)) {
        if (SelfFlow)
            SelfFlow->SetFirstNonPrintedBlock(SelfFlow->LastBlocktoPrint);
        return;
    }
    const bool Transformed = S->HasTransform();
    // Returns before the guard below exists, so a collapsed transform is not restored.
    if (Transformed && !ApplyTransform(D.CX, D.CY))
        return;
    if (Document->Paged && StartPage == -1)
        StartPage = Document->Page;
    // Has to precede DrawInline, because child groups multiply their own opacity by this value.
    UpdateSvgOpacity(*this);
    const auto Done = qScopeGuard([&] {
        if (Transformed)
            RestoreTransform();
    });
    DrawInline(Flow, D);
}
