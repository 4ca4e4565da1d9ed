/*
 * Links a layout document to a Qt widget in both directions. SetDocument sets the host's pointer
 * and the document's Control together, and either side clears the link when it is destroyed. A
 * scroll bar moved by the user runs OnChange and asks for a repaint, which ends in paintEvent
 * drawing the document; range and position changes made by the engine stay silent. The free
 * functions translate cursors and input state between Qt and the engine.
 */
#include "pressbench/layout/controls/widget_host.h"

#include "platform/graphics/gfx_target.h"
#include "pressbench/layout/document.h"

#include <QMetaMethod>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>

namespace {

// A QScrollBar on the host widget; the widget owns it as its child until
// the engine's owner frees it. Max is the whole range with the page in it,
// so the Qt maximum (the last position) is Max - PageSize.
class TWidgetScrollBar final : public THtHostScrollBar
{
public:
    TWidgetScrollBar(QWidget* Host, bool Vertical)
        : FBar(new QScrollBar(Vertical ? Qt::Vertical : Qt::Horizontal, Host))
    {
        FBar->setMinimum(0);
        FBar->setFocusPolicy(Qt::NoFocus);
        FThickness = Vertical ? FBar->sizeHint().width() : FBar->sizeHint().height();
        // The connection ends with the bar, and the destructor deletes the bar, so the captured
        // this is not used after the wrapper is gone.
        QObject::connect(FBar, &QScrollBar::valueChanged, [this, Host] {
            if (OnChange)
                OnChange();
            Host->update();
        });
    }
    // If the host has already deleted its child bar, the pointer is null and the delete does
    // nothing.
    ~TWidgetScrollBar() override { delete FBar.data(); }

    int Max() const override { return FMax; }
    void SetMax(int Value) override
    {
        FMax = std::max(Value, 0);
        UpdateRange();
    }
    int PageSize() const override { return FPageSize; }
    void SetPageSize(int Value) override
    {
        FPageSize = std::max(Value, 0);
        UpdateRange();
    }
    void SetLargeChange(int Value) override { FBar->setPageStep(std::max(Value, 1)); }
    int Position() const override { return FBar->value(); }
    void SetPositionSilently(int Value) override
    {
        // OnChange and the host repaint both hang on valueChanged, so blocking it holds back both.
        // Qt clamps the value to the current range, so a larger range must be set before a
        // position that needs it.
        const QSignalBlocker Silent(FBar);
        FBar->setValue(Value);
    }
    // isVisible would also be false while the host itself is not shown; isHidden tells only
    // whether this bar was hidden.
    bool Visible() const override { return !FBar->isHidden(); }
    void SetVisible(bool Value) override { FBar->setVisible(Value); }
    TRect Bounds() const override
    {
        const QRect R = FBar->geometry();
        // QRect::right() is one less than left plus width, so the edges are summed: left 10 and
        // width 5 give 15, not 14.
        return TRect{R.left(), R.top(), R.left() + R.width(), R.top() + R.height()};
    }
    void SetBounds(const TRect& R) override { FBar->setGeometry(R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top); }
    int Thickness() const override { return FThickness; }

private:
    // The thumb shows the page; moving the range never runs OnChange.
    void UpdateRange()
    {
        const QSignalBlocker Silent(FBar);
        // A positive page size replaces the step given to SetLargeChange; a zero one leaves that
        // step alone.
        if (FPageSize > 0)
            FBar->setPageStep(FPageSize);
        // With FMax 1000 and a page of 200 the last position is 800. Content shorter than the page
        // gives 0, and Qt pulls a position beyond the new maximum back to it.
        FBar->setMaximum(std::max(FMax - FPageSize, 0));
    }

    QPointer<QScrollBar> FBar;
    int FThickness = 0;
    int FMax = 0;
    int FPageSize = 0;
};

}  // namespace

Qt::CursorShape CursorShapeOf(TCursor Value)
{
    switch (Value) {
    case crCross: return Qt::CrossCursor;
    case crIBeam: return Qt::IBeamCursor;
    case crSizeNESW: return Qt::SizeBDiagCursor;
    case crSizeNS: return Qt::SizeVerCursor;
    case crSizeNWSE: return Qt::SizeFDiagCursor;
    case crSizeWE: return Qt::SizeHorCursor;
    case crHSplit: return Qt::SplitHCursor;
    case crVSplit: return Qt::SplitVCursor;
    case crHelp: return Qt::WhatsThisCursor;
    case crHandPoint: return Qt::PointingHandCursor;
    // A cursor value not listed above shows the arrow.
    default: return Qt::ArrowCursor;
    }
}

TShiftState ShiftStateOf(Qt::MouseButtons Buttons, Qt::KeyboardModifiers Modifiers, bool DoubleClick)
{
    // Flags are combined, so a left press with Ctrl gives ssCtrl | ssLeft. The double click is
    // passed in because Qt's button state does not carry it.
    TShiftState State = 0;
    const std::pair<bool, THtShiftFlag> Flags[] = {{Modifiers.testFlag(Qt::ShiftModifier), ssShift},
                                                   {Modifiers.testFlag(Qt::AltModifier), ssAlt},
                                                   {Modifiers.testFlag(Qt::ControlModifier), ssCtrl},
                                                   {Buttons.testFlag(Qt::LeftButton), ssLeft},
                                                   {Buttons.testFlag(Qt::RightButton), ssRight},
                                                   {Buttons.testFlag(Qt::MiddleButton), ssMiddle},
                                                   {DoubleClick, ssDouble}};
    for (const auto& [On, Flag] : Flags)
        if (On)
            State |= Flag;
    return State;
}

void THtWidgetHost::SetCursor(TCursor Value)
{
    const Qt::CursorShape Shape = CursorShapeOf(Value);
    if (cursor().shape() != Shape)
        setCursor(Shape);
}

THtWidgetHost::THtWidgetHost(QWidget* Parent, QObject* Owner) : QWidget(Parent), FOwner(Owner)
{
    // Hover and cursors follow moves without a button too.
    setMouseTracking(true);
}

THtWidgetHost::~THtWidgetHost()
{
    SetDocument(nullptr);
}

void THtWidgetHost::SetDocument(THtDocument* Doc)
{
    // A document since handed to another host has that host in Control, and the link must stay.
    if (FDocument && FDocument->Control == this)
        FDocument->Control = nullptr;
    FDocument = Doc;
    if (FDocument)
        FDocument->Control = this;
    update();
}

void THtWidgetHost::ForgetDocument(THtDocument* Doc)
{
    // The document's destructor calls this. Dropping the pointer keeps later paint and mouse
    // events from reaching a destroyed document.
    if (FDocument != Doc)
        return;
    FDocument = nullptr;
    update();
}

std::unique_ptr<THtHostScrollBar> THtWidgetHost::CreateScrollBar(bool Vertical)
{
    auto Bar = std::make_unique<TWidgetScrollBar>(this, Vertical);
    // Without an explicit hide, a bar made before the host is first shown would appear together
    // with it.
    Bar->SetVisible(false);
    return Bar;
}

QObject* THtWidgetHost::Owner() const
{
    // FOwner turns null when the owner is destroyed, and the call then falls back to the window.
    if (FOwner)
        return FOwner.data();
    return window();
}

bool THtWidgetHost::CallOwnerMethod(const QString& Name, TElement* Sender)
{
    QObject* Target = Owner();
    if (!Target)
        return false;
    const QMetaObject* Meta = Target->metaObject();
    const QByteArray Wanted = Name.toUtf8();
    // The indexes cover inherited methods too, base classes first. An overload with other
    // parameters is passed over and the search goes on.
    for (int I = 0; I < Meta->methodCount(); ++I) {
        const QMetaMethod M = Meta->method(I);
        if (M.name() != Wanted || M.parameterCount() != 1 || M.parameterTypeName(0) != "TElement*")
            continue;
        if (M.methodType() != QMetaMethod::Method && M.methodType() != QMetaMethod::Slot)
            continue;
        // The direct call runs the method before returning. The result tells whether the call was
        // made, not what the method did.
        return M.invoke(Target, Qt::DirectConnection, Q_ARG(TElement*, Sender));
    }
    return false;
}

void THtWidgetHost::QueueRepaint()
{
    // The update is posted to the widget's own thread, since QWidget::update must not be called
    // from another one.
    QMetaObject::invokeMethod(
        this, [this] { update(); }, Qt::QueuedConnection);
}

void THtWidgetHost::paintEvent(QPaintEvent*)
{
    if (!FDocument)
        return;
    QPainter Painter(this);
    TGfxPainterTarget Target(Painter);
    // The rectangle is the whole widget in its own pixels, not just the region Qt asked to
    // repaint.
    FDocument->Draw(&Target, TRect{0, 0, width(), height()});
}
