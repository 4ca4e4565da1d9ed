// The document's mouse handling: presses, moves and wheel turns from the
// host in viewport pixels drive hover, dragging, sizing and the selection,
// and queue element events that run once the call has walked the tree.

#include "pressbench/layout/mouse_events.h"

#include "pressbench/css/element_style.h"
#include "pressbench/layout/document.h"
#include "pressbench/layout/document_queries.h"
#include "pressbench/layout/element_style.h"
#include "pressbench/layout/layout_round.h"
#include "pressbench/layout/line_block.h"
#include "pressbench/layout/table_queries.h"
#include "pressbench/layout/text_element.h"

#include <QScopeGuard>

#include <cstdlib>

namespace {

// The button an event reports for the shift state it was queued with.
int ButtonOf(int Shift)
{
    // The tests run in a fixed order, so with several buttons held the left one wins, then the
    // right: left and right together report 1. An event queued with no button bit, such as a plain
    // hover, reports 0.
    if (Shift & ssLeft)
        return 1;
    if (Shift & ssRight)
        return 3;
    if (Shift & ssMiddle)
        return 2;
    return 0;
}

// The selection start under the document point: the text position inside
// the target, else the nearest element of the document.
TElement* SelectionStartAt(THtDocument& D, int X, int Y, int& Pos)
{
    // Event.Target must already be that of the current press, which OnMouseDown ensures by running
    // OnMouseMove first.
    if (TElement* Text = TextPointIn(D.Event.Target, X, Y, Pos))
        return Text;
    TElement* E = nullptr;
    GetNearestElement(D, X, Y, Pos, E);
    return E;
}

}  // namespace

// X and Y are document coordinates and are turned into the target's own before the lookup. Pos is
// 0 whenever the result is null: no target, no block at the point, or a block that is not text.
TElement* TextPointIn(TElement* Target, int X, int Y, int& Pos)
{
    Pos = 0;
    if (!Target)
        return nullptr;
    THtLineBlock* Block = nullptr;
    const TPointF P = Target->DocumenttoClient(TPointF{float(X), float(Y)});
    Target->GetLineBlockAt(QString(), QString(), false, Block, P.Y, P.X);
    auto* Text = Block && Block->IsText() ? dynamic_cast<TTextElement*>(Block->E) : nullptr;
    if (Text)
        Pos = Text->NearestSpace(Block, P.Y, P.X);
    return Text;
}

// Undoes the scale before the offset. With scale 2 and offset -100, viewport Y 50 gives 50 / 2 +
// 100 = 125. A missing surface or a scale that is not positive counts as 1, which also keeps the
// division valid.
TPointF THtDocument::ViewporttoDocument(const TPointF& P) const
{
    const float S = Surface && Surface->Scene.Scale > 0 ? Surface->Scene.Scale : 1.0f;
    return {P.X / S - FDocOffsetX, P.Y / S - FDocOffsetY};
}

// The inverse of ViewporttoDocument, so the offset is added before scaling: with scale 2 and
// offset -100, document Y 125 gives (125 - 100) * 2 = 50.
TPointF THtDocument::DocumenttoViewport(const TPointF& P) const
{
    const float S = Surface && Surface->Scene.Scale > 0 ? Surface->Scene.Scale : 1.0f;
    return {(P.X + FDocOffsetX) * S, (P.Y + FDocOffsetY) * S};
}

TElement* THtDocument::GetElementAt(int X, int Y, const QString& AStyleClass, const QString& ATag)
{
    const TPointF P = ViewporttoDocument(TPointF{float(X), float(Y)});
    THtLineBlock* Block = nullptr;
    ::GetLineBlockAt(*this, ATag, AStyleClass, Block, P.Y, P.X);
    return Block ? Block->E : nullptr;
}

// The host's callback runs at once, while the script event waits in the queue for
// ProcessElementEvents.
void THtDocument::DoElementEnter(TElement* Sender)
{
    if (OnElementEnter)
        OnElementEnter(Sender);
    AddElementEvent(Sender, QStringLiteral("mouseover"), Event.Shift);
}

void THtDocument::DoElementExit(TElement* Sender)
{
    if (OnElementExit)
        OnElementExit(Sender);
    AddElementEvent(Sender, QStringLiteral("mouseout"), Event.Shift);
}

// Empties only the waiting queue; a batch already moved to RunningEvents goes on.
void THtDocument::ClearElementsEvents()
{
    const QMutexLocker Lock(&EventsLock);
    ElementEvents.clear();
}

// Takes the whole queue as one batch and runs it without holding the lock, so handlers can queue
// further events. Those wait for a later call, since a nested call returns at once. Without a
// script adapter the queue is left as it is.
void THtDocument::ProcessElementEvents()
{
    if (FProcessingEvents)
        return;
    {
        const QMutexLocker Lock(&EventsLock);
        if (ElementEvents.empty())
            return;
    }
    THtScriptAdapter* Adapter = ScriptAdapterObject();
    if (!Adapter)
        return;
    FProcessingEvents = true;
    {
        const QMutexLocker Lock(&EventsLock);
        RunningEvents = std::move(ElementEvents);
        ElementEvents.clear();
    }
    // Runs on every way out, exceptions included; a flag left set would make all later calls
    // return at once.
    const auto Done = qScopeGuard([this] {
        RunningEvents.clear();
        FProcessingEvents = false;
    });
    // Handlers may destroy elements: every step reads the entry again
    // (ForgetElement clears it).
    for (std::size_t i = 0; i < RunningEvents.size() && !Event.FStopped; ++i) {
        TElement* E = RunningEvents[i].E;
        if (!E)
            continue;
        // Setting FStopped for a link's click takes effect at the loop test, so this event still
        // runs to its end and the rest of the batch is dropped.
        const QString Name = RunningEvents[i].Event;
        // A link's click runs, and ends the batch.
        if (Name == u"click" && E->Tag() == u"a")
            Event.FStopped = true;
        // The rule of form controls: a "disabled" attribute disables.
        if (E->HasAttribute(u"disabled"))
            continue;
        // The handler must see the state its event was queued with, not that of the input being
        // handled now.
        Event.Button = ButtonOf(RunningEvents[i].Shift);
        Event.Shift = RunningEvents[i].Shift;
        Event.Target = RunningEvents[i].Target;
        const QString Handler = E->GetAttribute(QString(QStringLiteral("on") + Name));
        if (!Handler.isEmpty())
            Adapter->Run(E, Name, Handler);
        if (!(E = RunningEvents[i].E))
            continue;
        // Only the first listener for the name runs. Leaving the loop straight after the call also
        // matters because the handler may destroy E, and the list with it.
        for (const THtEventListener& L : E->Rare().EventListeners)
            if (L.Event == Name) {
                Adapter->RunFunction(E, L.Handler, {});
                break;
            }
        if (!(E = RunningEvents[i].E))
            continue;
        if ((Name == u"click" || Name == u"dblclick") && OnClick)
            OnClick(E);
    }
}

// Serves both press (Down) and release, in viewport pixels. Gestures are settled first, then the
// event walks from the target up through its parents, then queued script events run, and only then
// are selection start, restyling and painting decided.
void THtDocument::OnMouseDown(int X, int Y, int Shift, bool Down)
{
    Changed = false;
    bool Handled = false;
    const bool Left = Shift & ssLeft;
    // A press ends the table's activity unless one of its columns is being
    // moved or resized.
    if (Down && ActiveTable && !TableQueries().ColumnGestureActive(ActiveTable))
        ActiveTable = nullptr;

    Event.Begin(X, Y, ViewporttoDocument(TPointF{float(X), float(Y)}));
    if (Down)
        TouchMarkerTracking = 0;

    const int OffsetX = LayoutRound(FDocOffsetX);
    const int OffsetY = LayoutRound(FDocOffsetY);
    bool Scrolled = false;
    if (Down) {
        FPressOffsetX = OffsetX;
        FPressOffsetY = OffsetY;
    } else {
        // Widened to 64 bits so the difference cannot overflow. A move of 5 on either axis still
        // counts as a tap, 6 as a scroll.
        Scrolled = std::llabs(qint64(OffsetX) - FPressOffsetX) > 5 || std::llabs(qint64(OffsetY) - FPressOffsetY) > 5;
    }

    bool LeftHandle = false;
    const bool OnHandle = TouchEnabled && Selection.AtPoint(float(Event.PageX), float(Event.PageY), LeftHandle);
    if (Down && Left) {
        if (OnHandle) {
            // Inverts for the left handle of a selection that is not inverted, or the right handle
            // of one that is; the other two cases leave it alone.
            if (LeftHandle != Selection.Inverted())
                Selection.Invert();
            TouchMarkerTracking = LeftHandle ? 1 : 2;
            return;
        }
        // A touch press keeps the selection, because it may begin a scroll; the release below
        // decides.
        if (!(Shift & ssShift) && !(Shift & ssTouch))
            Selection.Clear();
    }
    if (!Down && TouchEnabled) {
        // A release that ends a handle drag keeps the selection just adjusted.
        if (TouchMarkerTracking != 0) {
            TouchMarkerTracking = 0;
            NeedRepaint = true;
        } else if (!Scrolled && !(Shift & ssDouble) && !OnHandle) {
            Selection.Clear();
        }
    }

    if (!Down) {
        if (DragElement && DragElement->Flags.Has(efDragMoved)) {
            // EndDrag may free the element; ForgetElement then clears
            // DragElement and the drag-over list.
            DragElement->EndDrag(Event.PageX, Event.PageY);
            if (!FDragOverList.empty()) {
                Event.Target = FDragOverList.front();
                // The list is emptied before the events are queued, so no later release reports
                // these elements again.
                const std::vector<TElement*> Left = std::move(FDragOverList);
                FDragOverList.clear();
                for (TElement* E : Left)
                    AddElementEvent(E, QStringLiteral("dragleave"), Shift);
            }
            Handled = true;
        }
        DragElement = nullptr;
        if (TElement* E = SizingElement) {
            E->EndSizing();
            E->ApplyUserSize();
            if (OnElementResizeEnd)
                OnElementResizeEnd(E);
            E->RunImmediateEvent(QStringLiteral("resizeend"));
            SizingElement = nullptr;
            SizingUserWidth = 0;
            SizingUserHeight = 0;
            NeedRecalc = true;
            NeedRepaint = true;
        }
        // The release goes to the element that took the press, wherever the pointer is now.
        Event.Target = PressedElement;
        PressedElement = nullptr;
    } else {
        // Brings Event.Target up to date before it is remembered as pressed.
        OnMouseMove(X, Y, Shift);
        PressedElement = Event.Target;
        if (SizingElement) {
            const TPointF P = SizingElement->DocumenttoClient(TPointF{float(Event.PageX), float(Event.PageY)});
            SizingElement->DoMouseDown(P.X, P.Y, Shift, Handled, true);
        }
    }

    // A release may free the element it ends a drag of: the walk takes the
    // parent first.
    for (TElement* E = Event.Target; E;) {
        TElement* Parent = E->Parent();
        E->DoMouseDown(float(Event.PageX), float(Event.PageY), Shift, Handled, Down);
        E = Parent;
    }

    ProcessElementEvents();

    // Tested after the handlers ran, since they may have begun a selection, sizing or drag.
    if (Down && Left && !Selection.StartElement && EnableSelection && !SizingElement && !DragElement) {
        int Pos = 0;
        if (TElement* E = SelectionStartAt(*this, Event.PageX, Event.PageY, Pos); E && !Selection.StartElement) {
            Selection.SetStartElement(E);
            Selection.StartPos = Pos;
        }
    }
    if (!Down)
        SizingFreeAspect = false;

    if (Changed) {
        if (CalcStyle(Styles.get())) {
            fCacheReady = false;
            if (NeedRecalc)
                Recalc();
            Repaint();
        } else if (NeedRepaint) {
            Repaint();
        }
    } else if (NeedRepaint) {
        Repaint();
    }
}

void THtDocument::OnMouseWheel(int Shift, int WheelDelta, const TPoint& MousePos)
{
    const TPointF Page = ViewporttoDocument(TPointF{float(MousePos.X), float(MousePos.Y)});
    Event.PageX = LayoutRound(Page.X);
    Event.PageY = LayoutRound(Page.Y);
    // A link's click in an earlier batch may have left this set, and ProcessElementEvents would
    // then drop the new batch without running it.
    Event.FStopped = false;
    MouseWheel(Shift, WheelDelta, TPoint{Event.PageX, Event.PageY});
    ProcessElementEvents();
    if (NeedRepaint)
        Repaint();
}
