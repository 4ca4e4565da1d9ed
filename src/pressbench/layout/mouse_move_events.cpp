// The document's mouse moves: the drag of an element over others
// (dragenter/dragleave), interactive sizing, the hover walk with its enter
// and leave events and cursor, and the end of a selection being dragged.

#include "pressbench/css/element_style.h"
#include "pressbench/layout/document.h"
#include "pressbench/layout/document_queries.h"
#include "pressbench/layout/draw_info.h"
#include "pressbench/layout/element_style.h"
#include "pressbench/layout/host_control.h"

#include <algorithm>

namespace {

void QueueBubbling(THtDocument& D, TElement* E, const QString& Event, int Shift)
{
    for (; E; E = E->Parent())
        D.AddElementEvent(E, Event, Shift);
}

// The element itself, or its parent when it has no tag (text).
TElement* Restylable(TElement* E)
{
    return E && E->Tag().isEmpty() ? E->Parent() : E;
}

// Hover changed E's pseudo-classes: E and its next sibling that is not
// text (sibling selectors) compute their own styles again.
void RestyleAround(TElement* E)
{
    E = Restylable(E);
    if (!E)
        return;
    E->RecalcOwnStyle();
    for (TElement* N = E->Next(); N; N = N->Next())
        if (!N->Tag().isEmpty()) {
            N->RecalcOwnStyle();
            break;
        }
}

// The first element at the viewport point that is neither the dragged
// element nor inside it.
TElement* DragOverElement(THtDocument& D, TElement* Dragged)
{
    const IHtNodeListPtr List = D.ElementsFromPoint(float(D.Event.ClientX), float(D.Event.ClientY));
    for (int i = 0; List && i < List->GetCount(); ++i) {
        TElement* E = AsElement(List->GetNode(i));
        if (E && E != Dragged && !E->HasAsParent(Dragged))
            return E;
    }
    return nullptr;
}

void DragOver(THtDocument& D, int State)
{
    TElement* Dragged = D.DragElement;
    Dragged->DragMove(D.Event.PageX, D.Event.PageY, State);
    if (!Dragged->Flags.Has(efDragMoved) || !D.ScriptAdapterObject())
        return;
    TElement* Over = DragOverElement(D, Dragged);
    if (!Over)
        return;
    std::vector<TElement*>& List = D.FDragOverList;
    for (TElement* E = Over; E; E = E->Parent()) {
        if (const auto It = std::find(List.begin(), List.end(), E); It != List.end()) {
            List.erase(It);
        } else {
            D.Event.Target = E;
            QueueBubbling(D, E, QStringLiteral("dragenter"), State);
        }
    }
    if (!List.empty()) {
        D.Event.Target = List.front();
        QueueBubbling(D, List.front(), QStringLiteral("dragleave"), State);
    }
    List.clear();
    for (TElement* E = Over; E; E = E->Parent())
        List.push_back(E);
}

// Leaves the old hover element and its ancestors up to the new target or
// one of its ancestors; answers the last element left.
TElement* LeaveHover(THtDocument& D, TElement* Target)
{
    TElement* Last = nullptr;
    for (TElement* E = D.HoverElement; E && E != Target && !(Target && Target->HasAsParent(E)); E = E->Parent()) {
        E->MouseLeave();
        Last = E;
    }
    return Last;
}

// Enters the target and its ancestors; takes the first CSS cursor while the
// walk chose none; answers the last element entered.
TElement* EnterHover(THtDocument& D, TElement* Target, int State)
{
    TElement* Last = nullptr;
    for (TElement* E = Target; E; E = E->Parent()) {
        D.AddElementEvent(E, QStringLiteral("mousemove"), State);
        TElementStyle* S = E->Style();
        if (S && !S->CurrentPC.Contains(pcHover)) {
            E->MouseEnter();
            Last = E;
        }
        if (S && (D.Cursor == crDefault || D.Cursor == D.DefaultCursor) && S->Cursor() != ecAuto)
            D.Cursor = TElement::CssCursorToCursor(S->Cursor());
    }
    return Last;
}

// The selection end under the pointer; nil with Pos 0 when there is none.
TElement* SelectionEndAt(THtDocument& D, int& Pos)
{
    Pos = 0;
    TElement* Target = D.Event.Target;
    const bool LowInPage = float(D.Event.PageY) >= 0.9f * D.InnerHeight();
    if (TElement* Text = TextPointIn(Target, D.Event.PageX, D.Event.PageY, Pos))
        return Text;
    TElement* E = nullptr;
    GetNearestElement(D, D.Event.PageX, D.Event.PageY, Pos, E);
    if (!E && LowInPage)
        E = AsElement(D.LastChild());
    // Within a target the end stays off the page's root elements.
    if (Target && E && (E->Tag() == u"html" || E->Tag() == u"body"))
        E = nullptr;
    return E;
}

}  // namespace

void THtDocument::OnMouseMove(int X, int Y, int State)
{
    if (PaintCount == 0)
        return;
    try {
        if (Changed)
            RecalcStyles();
        if (FViewportRecalcPending)
            Recalc();
        else if (NeedRecalc)
            RecalcLayout();

        const bool Left = State & ssLeft;
        if (!Left) {
            SizingElement = nullptr;
            DragElement = nullptr;
        }
        Cursor = X < 0 || Y < 0 ? crDefault : DefaultCursor;

        Event.Begin(X, Y, ViewporttoDocument(TPointF{float(X), float(Y)}));
        const bool Follows = !((State & ssTouch) && TouchMarkerTracking == 0);
        TElement* const OldEnd = Selection.EndElement;
        const int OldEndPos = Selection.EndPos;
        if (Follows && EnableSelection && Left)
            Selection.SetEndElement(nullptr);

        if (DragElement) {
            DragOver(*this, State);
        } else if (TElement* Sizing = SizingElement) {
            Sizing->SizeTrack(Event.PageX, Event.PageY);
            if (!Sizing->IsReplacedElement()) {
                RecalcLayout();
                NeedRecalc = false;
            }
            Sizing->RunImmediateEvent(QStringLiteral("resize"));
            Repaint();
            return;
        } else {
            MouseMove(Event.PageX, Event.PageY, THtDrawInfo{}, false, State);
            TElement* Target = Event.Target;
            if (HoverElement && HoverElement != Target) {
                TElement* LastLeft = LeaveHover(*this, Target);
                if (LastLeft && Changed) {
                    RestyleAround(LastLeft);
                    Changed = false;
                }
            }
            TElement* LastEntered = EnterHover(*this, Target, State);
            if (LastEntered && Changed) {
                RestyleAround(LastEntered);
                Changed = false;
            }
            HoverElement = Target;
        }

        if (Follows && EnableSelection && Left && !Selection.EndElement) {
            int Pos = 0;
            TElement* E = SelectionEndAt(*this, Pos);
            Selection.SetEndElement(E);
            Selection.EndPos = Pos;
            if (E != OldEnd || Pos != OldEndPos)
                NeedRepaint = true;
        }

        if (!SizingElement)
            Changed = false;
        ProcessElementEvents();
        if (!Changed) {
            if (FViewportRecalcPending)
                Recalc();
            else if (NeedRecalc)
                RecalcLayout();
            if (NeedRepaint) {
                ResetCache();
                Repaint();
            }
        } else if (CalcStyle(Styles.get())) {
            if (NeedRecalc)
                Recalc();
            Repaint();
        }
        if (NeedRepaint)
            Repaint();
        if (Control)
            Control->SetCursor(Cursor);
    } catch (...) {
        // A move never fails its host: what went wrong waits for the next
        // call.
    }
}
