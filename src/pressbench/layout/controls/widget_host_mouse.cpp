// Mouse input of the document widget: Qt's presses, releases, moves and
// wheel turns reach the document's handlers in viewport pixels with the
// engine's shift state.

#include "pressbench/layout/controls/widget_host.h"
#include "pressbench/layout/document.h"

#include <QMouseEvent>
#include <QWheelEvent>
#include <QtGlobal>

#include <cmath>
#include <exception>

namespace {

// The widget point in whole pixels; Qt's fractional positions round.
TPoint ViewportPoint(const QPointF& P)
{
    return {int(std::lround(P.x())), int(std::lround(P.y()))};
}

// A press or release reports the button that changed as held, as the
// engine expects of both.
TShiftState PressState(const QMouseEvent& Event, bool DoubleClick)
{
    return ShiftStateOf(Event.buttons() | Event.button(), Event.modifiers(), DoubleClick);
}

// A failing element handler reaches the host here; Qt's event dispatch must
// not see the exception, so it is reported and the event ends.
template <class F>
void Guarded(F Call)
{
    try {
        Call();
    } catch (const std::exception& E) {
        qWarning("Document mouse handler failed: %s", E.what());
    }
}

}  // namespace

void THtWidgetHost::mousePressEvent(QMouseEvent* Event)
{
    if (!FDocument)
        return QWidget::mousePressEvent(Event);
    const TPoint P = ViewportPoint(Event->position());
    FDoubleClicked = false;
    Guarded([&] { FDocument->OnMouseDown(P.X, P.Y, PressState(*Event, false), true); });
}

void THtWidgetHost::mouseDoubleClickEvent(QMouseEvent* Event)
{
    if (!FDocument)
        return QWidget::mouseDoubleClickEvent(Event);
    const TPoint P = ViewportPoint(Event->position());
    FDoubleClicked = true;
    Guarded([&] { FDocument->OnMouseDown(P.X, P.Y, PressState(*Event, true), true); });
}

void THtWidgetHost::mouseReleaseEvent(QMouseEvent* Event)
{
    if (!FDocument)
        return QWidget::mouseReleaseEvent(Event);
    const TPoint P = ViewportPoint(Event->position());
    // The release of a double click reports it (dblclick).
    const bool DoubleClick = FDoubleClicked;
    FDoubleClicked = false;
    Guarded([&] { FDocument->OnMouseDown(P.X, P.Y, PressState(*Event, DoubleClick), false); });
}

void THtWidgetHost::mouseMoveEvent(QMouseEvent* Event)
{
    if (!FDocument)
        return QWidget::mouseMoveEvent(Event);
    const TPoint P = ViewportPoint(Event->position());
    FDocument->OnMouseMove(P.X, P.Y, ShiftStateOf(Event->buttons(), Event->modifiers()));
}

void THtWidgetHost::wheelEvent(QWheelEvent* Event)
{
    if (!FDocument)
        return QWidget::wheelEvent(Event);
    const TPoint P = ViewportPoint(Event->position());
    Guarded([&] {
        FDocument->OnMouseWheel(ShiftStateOf(Event->buttons(), Event->modifiers()), Event->angleDelta().y(), P);
    });
}
