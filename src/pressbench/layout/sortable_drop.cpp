// The drop of a dragged element into a sortable container: the element moves
// to the place under the pointer, and the siblings of its kind slide from
// their old places to the new ones through transitions on left and top.

#include "pressbench/css/element_style.h"
#include "pressbench/layout/document.h"
#include "pressbench/layout/drag_sizing.h"
#include "pressbench/layout/element.h"
#include "pressbench/layout/element_style.h"
#include "pressbench/layout/flow.h"
#include "pressbench/layout/layout_round.h"
#include "pressbench/layout/overflow_scroll.h"

#include <cmath>

namespace {

TPointF DocumentPosition(const TElement& E)
{
    return E.ClienttoDocument(TPointF{0, 0});
}

// The children of C that carry the dragged element's tag.
template <class F>
void ForSortableSiblings(TElement& C, const TElement& Dragged, F Visit)
{
    for (int i = 0; i < C.Count(); ++i)
        if (TElement* K = C.ChildElement(i); K && K->Tag() == Dragged.Tag() && K->Style())
            Visit(*K);
}

// The element with the class "sortable" under the document point.
TElement* SortableAt(THtDocument& D, int X, int Y)
{
    const TPointF V = D.DocumenttoViewport(TPointF{float(X), float(Y)});
    return D.GetElementAt(LayoutRound(V.X), LayoutRound(V.Y), QStringLiteral("sortable"), QString());
}

// The line of the target's flow whose top is nearest to Y.
int NearestLine(TFlow& F, float Y)
{
    int Best = 0;
    for (int i = 1; i < F.LineCount(); ++i) {
        const THtLineInfo& L = *F.GetLine(i);
        if (L.Height > 0 && std::fabs(L.Y - Y) < std::fabs(F.GetLine(Best)->Y - Y))
            Best = i;
    }
    return Best;
}

}  // namespace

void TElement::SortableRecordStart(TElement& Container)
{
    // Runs before the tree changes, since afterwards the old places can no longer be measured. The
    // document position of each sibling goes into its last properties, where SortableAnimateToNew
    // picks it up.
    const THtDocument* D = Document;
    ForSortableSiblings(Container, *this, [&](TElement& K) {
        TElementStyle& S = *K.Style();
        if (!S.PropertySet[cspLeft]) {
            K.AddCSS(QStringLiteral("left:0px;top:0px"), false, 0);
            K.RecalcOwnStyle();
        }
        TPointF P = DocumentPosition(K);
        // The dragged element starts its slide from where it was let go, so the drag distance is
        // added to its laid-out place.
        if (&K == this && D)
            P = {P.X + float(D->DragX), P.Y + float(D->DragY)};
        S.SaveLastProps();
        S.SetLastPropValue(QStringLiteral("left"), P.X);
        S.SetLastPropValue(QStringLiteral("top"), P.Y);
    });
}

void TElement::SortableAnimateToNew(TElement& Container)
{
    // Needs the layout that follows the move. A sibling recorded at left 300 that now lies at 120
    // gets 180 as its last left and 0 as its new one, so it slides 180 back to its place.
    ForSortableSiblings(Container, *this, [](TElement& K) {
        TElementStyle& S = *K.Style();
        const TPointF P = DocumentPosition(K);
        float Left = 0;
        float Top = 0;
        S.GetLastNumberProp(cspLeft, Left, false);
        S.GetLastNumberProp(cspTop, Top, false);
        S.SetLastPropValue(QStringLiteral("left"), Left - P.X);
        S.SetLastPropValue(QStringLiteral("top"), Top - P.Y);
        K.AddCSS(QStringLiteral("left: 0;top: 0"), false, 0);
    });
}

void TElement::DropDraggedElement(int X, int Y)
{
    THtDocument* D = Document;
    TElement* C = AsElement(Container);
    TElementStyle* S = Style();
    if (!D || !C || C == this || !S)
        return;
    SortableRecordStart(*C);
    Flags.Exclude(efDrag);
    TElement* Target = SortableAt(*D, X, Y);
    // Moving the element into itself or its own descendant would make a cycle in the tree, so such
    // a drop leaves the tree as it is.
    if (Target && (Target == this || Target->HasAsParent(this)))
        return;
    if (Target && Target != C)
        SortableRecordStart(*Target);
    else
        Target = C;

    const float* WidthBase = C->InnerWidthRef();
    const float* HeightBase = C->InnerHeightRef();
    // The left edge of the dragged box relative to the target's box: a whole offset of 0, RealLeft
    // 40, OuterRect.Left 10 and DragX 25 against a target at 5 + 10 give 60.
    float NX = float(DragWholeOffset(*S, true, WidthBase)) + RealLeft() + OuterRect.Left + float(D->DragX)
               - Target->RealLeft() - Target->OuterRect.Left;
    float NY = float(DragWholeOffset(*S, false, HeightBase)) + RealTop() + OuterRect.Top + float(D->DragY)
               - Target->RealTop() - Target->OuterRect.Top;
    if (const TOverflowData* O = Target->OverflowData.get()) {
        NX += float(O->HOffset());
        NY += float(O->VOffset());
    }

    TElement* Reference = nullptr;
    int Line = 0;
    if (Target->SelfFlow) {
        Line = NearestLine(*Target->SelfFlow, NY);
        Reference = Target->SelfFlow->GetLineElement(Line, NX);
    }
    if (Reference && Reference != this && Reference->Parent()) {
        TElement* Parent = Reference->Parent();
        if (Reference->Container == Container) {
            const TRectF R = Reference->Rects(Line - Reference->StartLine());
            // The middle of the dragged box decides: with R.Right at 80 and a width of 40, NX 50
            // goes before the reference (70 < 80) and NX 70 goes after it (90).
            if (NX + CalcWidth() / 2 < R.Right)
                Parent->InsertBefore(Reference, this);
            else
                Parent->InsertAfter(Reference, this);
        } else {
            Parent->InsertBefore(Reference, this);
        }
    } else if (!HasAsParent(Target)) {
        Target->AppendChild(this);
    }

    D->Changed = false;
    D->Recalc();
    SortableAnimateToNew(*C);
    if (Target != C)
        SortableAnimateToNew(*Target);
    // CalcStyle saves last properties just when none are held, so the offsets written above
    // survive into this pass as the old values.
    D->RecalcStyles();
    D->Recalc();
}
