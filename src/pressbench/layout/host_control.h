#pragma once
// What the layout engine asks of the window that shows a document: scroll
// bars for scrolling elements, the owner's invokable methods for "form."
// scripts, a repaint queued to the GUI thread and the design-time state.
// The engine names no widget type; the Qt form is THtWidgetHost in the
// control library (layout/controls/).

#include "platform/core/graphics_types.h"
#include "pressbench/layout/mouse_walk.h"

#include <QString>

#include <functional>
#include <memory>

class TElement;
class THtDocument;

// A scroll bar on the host window. Its minimum is always 0.
class THtHostScrollBar
{
public:
    virtual ~THtHostScrollBar() = default;

    virtual int Max() const = 0;
    virtual void SetMax(int Value) = 0;
    virtual int PageSize() const = 0;
    virtual void SetPageSize(int Value) = 0;
    virtual void SetLargeChange(int Value) = 0;
    virtual int Position() const = 0;
    // Moves the thumb without running OnChange.
    virtual void SetPositionSilently(int Value) = 0;
    virtual bool Visible() const = 0;
    virtual void SetVisible(bool Value) = 0;
    // Position and size in host-window pixels.
    virtual TRect Bounds() const = 0;
    virtual void SetBounds(const TRect& Value) = 0;
    // The thickness a new bar has on this host.
    virtual int Thickness() const = 0;

    // The user moved the bar.
    std::function<void()> OnChange;
};

class THtHostControl
{
public:
    virtual ~THtHostControl() = default;

    // A new hidden bar on the host window, not a tab stop.
    virtual std::unique_ptr<THtHostScrollBar> CreateScrollBar(bool Vertical) = 0;
    // Calls the owner's method Name with Sender when the owner declares it
    // invokable with one element parameter; false when it does not.
    virtual bool CallOwnerMethod(const QString& Name, TElement* Sender) = 0;
    // Asks the GUI thread for a repaint of the document; callable from any
    // thread.
    virtual void QueueRepaint() = 0;
    // The host is being designed: no hosted controls, paint failures are
    // swallowed.
    virtual bool Designing() const = 0;
    // The document shown is being destroyed.
    virtual void ForgetDocument(THtDocument* Doc) = 0;
    // Shows the cursor the mouse walk chose; hosts without a pointer
    // ignore it.
    virtual void SetCursor(TCursor /*Value*/) {}
    // Takes the keyboard focus for the document (an input without a
    // control of its own was focused).
    virtual void TakeFocus() {}
};
