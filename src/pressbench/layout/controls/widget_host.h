#pragma once
// THtWidgetHost: the Qt widget that shows a layout document. It paints the
// document, gives scrolling elements real QScrollBars, repaints on request
// from any thread and lets "form." scripts reach its owner's invokable
// methods.

#include "pressbench/layout/element.h"
#include "pressbench/layout/host_control.h"

#include <QPointer>
#include <QWidget>

class THtDocument;

// The Qt shape of a cursor of the mouse walk.
Qt::CursorShape CursorShapeOf(TCursor Value);
// Qt buttons and modifiers as the engine's shift state.
TShiftState ShiftStateOf(Qt::MouseButtons Buttons, Qt::KeyboardModifiers Modifiers, bool DoubleClick = false);

class THtWidgetHost : public QWidget, public THtHostControl
{
    Q_OBJECT

public:
    // The owner whose methods "form." scripts call is Owner, else the
    // widget's window.
    explicit THtWidgetHost(QWidget* Parent = nullptr, QObject* Owner = nullptr);
    ~THtWidgetHost() override;

    // Shows Doc (not owned; null: nothing) and makes this its host.
    void SetDocument(THtDocument* Doc);
    THtDocument* Document() const { return FDocument; }
    void SetDesigning(bool Value) { FDesigning = Value; }

    std::unique_ptr<THtHostScrollBar> CreateScrollBar(bool Vertical) override;
    // Only a method the owner declares invokable (Q_INVOKABLE or a slot)
    // with exactly one TElement* parameter runs: document text never picks
    // any other method.
    bool CallOwnerMethod(const QString& Name, TElement* Sender) override;
    void QueueRepaint() override;
    bool Designing() const override { return FDesigning; }
    void ForgetDocument(THtDocument* Doc) override;
    // Puts the cursor's shape on the widget when it differs.
    void SetCursor(TCursor Value) override;
    void TakeFocus() override { setFocus(); }

protected:
    void paintEvent(QPaintEvent* Event) override;
    // Mouse input goes to the document's handlers (widget_host_mouse.cpp).
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void mouseDoubleClickEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void wheelEvent(QWheelEvent* Event) override;

private:
    QObject* Owner() const;

    THtDocument* FDocument = nullptr;
    QPointer<QObject> FOwner;
    bool FDesigning = false;
    // The press being released was a double click.
    bool FDoubleClicked = false;
};
