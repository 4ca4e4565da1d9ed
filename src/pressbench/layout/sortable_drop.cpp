// The drop of a dragged element into a sortable container: the element moves
// to the place under the pointer, and the siblings of its kind slide from
// their old places to the new ones through transitions on left and top.

#include "pressbench/css/element_style.h"
#include "pressbench/layout/document.h"
#include "pressbench/layout/element.h"
#include "pressbench/layout/element_style.h"
#include "pressbench/layout/element_walk.h"
#include "pressbench/layout/flow.h"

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

// Notes the places of the siblings before the move.
void RecordSiblingPositions(TElement& C, const TElement& Dragged, const THtDocument& D)
{
    ForSortableSiblings(C, Dragged, [&](TElement& K) {
        TElementStyle& S = *K.Style();
        if (!S.PropertySet[cspLeft]) {
            K.AddCSS(QStringLiteral("left:0px;top:0px"), false, 0);
            K.RecalcOwnStyle();
        }
        TPointF P = DocumentPosition(K);
        if (&K == &Dragged)
            P = {P.X + float(D.DragX), P.Y + float(D.DragY)};
        S.SaveLastProps();
        S.SetLastPropValue(QStringLiteral("left"), P.X);
        S.SetLastPropValue(QStringLiteral("top"), P.Y);
    });
}

// The moves become offsets from which left and top transition back to 0.
void ApplySiblingOffsets(TElement& C, const TElement& Dragged)
{
    ForSortableSiblings(C, Dragged, [](TElement& K) {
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

// The innermost visible element with the class "sortable" whose box holds
// the document point.
TElement* SortableAt(THtDocument& D, float X, float Y)
{
    TElement* Found = nullptr;
    WalkElements(&D, false, [&](TElement* E) {
        if (E->Display() == dsNone)
            return false;
        const float L = E->RealLeft();
        const float T = E->RealTop();
        if (E->HasClass(QStringLiteral("sortable")) && X >= L + E->OuterRect.Left && X <= L + E->OuterRect.Right
            && Y >= T + E->OuterRect.Top && Y <= T + E->OuterRect.Bottom)
            Found = E;
        return true;
    });
    return Found;
}

// A computed left or top in whole CSS pixels; percentages of Base.
float WholeOffset(TElementStyle& S, bool Horizontal, const float* Base)
{
    TMeasure M;
    if (Horizontal)
        S.Left(M);
    else
        S.Top(M);
    M.Parent = Base;
    return M.GetAuto() ? 0.0f : float(M.GetZoomedValue());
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

void TElement::DropDraggedElement(int X, int Y)
{
    THtDocument* D = Document;
    TElement* C = AsElement(Container);
    TElementStyle* S = Style();
    if (!D || !C || C == this || !S)
        return;
    RecordSiblingPositions(*C, *this, *D);
    Flags.Exclude(efDrag);
    TElement* Target = SortableAt(*D, float(X), float(Y));
    if (Target && (Target == this || Target->HasAsParent(this)))
        return;
    if (Target && Target != C)
        RecordSiblingPositions(*Target, *this, *D);
    else
        Target = C;

    const float* WidthBase = C->InnerWidthRef();
    const float* HeightBase = C->InnerHeightRef();
    float NX = WholeOffset(*S, true, WidthBase) + RealLeft() + OuterRect.Left + float(D->DragX) - Target->RealLeft()
               - Target->OuterRect.Left;
    float NY = WholeOffset(*S, false, HeightBase) + RealTop() + OuterRect.Top + float(D->DragY) - Target->RealTop()
               - Target->OuterRect.Top;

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
    ApplySiblingOffsets(*C, *this);
    if (Target != C)
        ApplySiblingOffsets(*Target, *this);
    D->RecalcStyles();
    D->Recalc();
}
