/*
 * Adapts one QWidget to a uniform control interface for bounds, font, colours, text, items and
 * named properties. The constructor hooks up an event filter and signal connections, which pass
 * the widget's activity on to the On... callbacks; the destructor takes them down before it
 * deletes a widget it owns. Text and item methods find the widget's kind with qobject_cast, so a
 * derived class must be tested before its base. Without a widget, setters do nothing and getters
 * return a neutral value.
 */
#include "pressbench/layout/controls/widget_control.h"

#include "platform/graphics/gfx_target.h"
#include "pressbench/layout/controls/control_properties.h"
#include "pressbench/layout/controls/vcl_controls.h"
#include "pressbench/layout/element.h"
#include "pressbench/layout/host_control.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include <cmath>

namespace {

// Combines modifiers and buttons as bit flags: Shift held with the left button gives ssShift |
// ssLeft. Key events pass no buttons.
int ShiftOf(Qt::KeyboardModifiers M, Qt::MouseButtons B)
{
    int S = 0;
    if (M & Qt::ShiftModifier)
        S |= ssShift;
    if (M & Qt::AltModifier)
        S |= ssAlt;
    if (M & Qt::ControlModifier)
        S |= ssCtrl;
    if (B & Qt::LeftButton)
        S |= ssLeft;
    if (B & Qt::RightButton)
        S |= ssRight;
    if (B & Qt::MiddleButton)
        S |= ssMiddle;
    return S;
}

QColor FromArgb(quint32 Argb)
{
    // Keeps the alpha byte, which QColor's constructor from a plain QRgb ignores: 0x80FF0000 stays
    // a half-transparent red.
    return QColor::fromRgba(Argb);
}

}  // namespace

// Owned decides the widget's fate in the destructor: true deletes it, false merely detaches from
// it.
TWidgetControl::TWidgetControl(QWidget* Widget, bool Owned) : FWidget(Widget), FOwned(Owned)
{
    if (!FWidget)
        return;
    FWidget->installEventFilter(this);
    // Without tracking, Qt reports mouse moves only while a button is held, and OnMouseMove would
    // miss plain hovering.
    FWidget->setMouseTracking(true);
    ConnectSignals();
}

TWidgetControl::~TWidgetControl()
{
    if (!FWidget)
        return;
    // Nothing the widget does from here on reaches the callbacks' owner,
    // which is going.
    FWidget->removeEventFilter(this);
    // Cuts only the connections that lead to this object; others listening to the widget keep
    // theirs.
    FWidget->disconnect(this);
    if (auto* List = qobject_cast<TInternalListBox*>(FWidget.data())) {
        // These functions capture this object. A list that is not owned lives on, and its next
        // repaint or layout would otherwise call into a destroyed adapter.
        List->OnDrawItem = nullptr;
        List->OnMeasureItem = nullptr;
    }
    if (FOwned)
        delete FWidget.data();
}

void TWidgetControl::Fire(const std::function<void()>& Handler) const
{
    if (Handler)
        Handler();
}

// The lambdas look up OnChange and OnClick when the signal arrives, so a handler can be assigned
// or replaced after construction without connecting again.
void TWidgetControl::ConnectSignals()
{
    QWidget* W = FWidget.data();
    // The kinds differ in what raises OnChange: textChanged, dateTimeChanged and valueChanged also
    // fire when code changes the value, for instance through SetText, while a combo box's
    // activated fires when the user chooses an item, so SetItemIndex on it stays silent.
    if (auto* Edit = qobject_cast<QLineEdit*>(W))
        connect(Edit, &QLineEdit::textChanged, this, [this] { Fire(OnChange); });
    else if (auto* Picker = qobject_cast<QDateTimeEdit*>(W))
        connect(Picker, &QDateTimeEdit::dateTimeChanged, this, [this] { Fire(OnChange); });
    else if (auto* Spin = qobject_cast<QDoubleSpinBox*>(W))
        connect(Spin, &QDoubleSpinBox::valueChanged, this, [this] { Fire(OnChange); });
    else if (auto* Combo = qobject_cast<QComboBox*>(W))
        connect(Combo, &QComboBox::activated, this, [this] { Fire(OnChange); });
    else if (auto* Memo = qobject_cast<QPlainTextEdit*>(W))
        connect(Memo, &QPlainTextEdit::textChanged, this, [this] { Fire(OnChange); });
    else if (auto* Button = qobject_cast<QAbstractButton*>(W))
        connect(Button, &QAbstractButton::clicked, this, [this] { Fire(OnClick); });
    if (auto* List = qobject_cast<TInternalListBox*>(W)) {
        connect(List, &QListWidget::itemClicked, this, [this] { Fire(OnClick); });
        List->OnDrawItem = [this](int Index, QPainter& Painter, const QRect& R, bool Selected) {
            if (!OnDrawItem)
                return;
            TGfxPainterTarget Target(Painter);
            // The right and bottom edges are exclusive here, while QRect::right() is left + width
            // - 1. A row at 0 that is 100 wide must give 100, not 99, hence the additions.
            OnDrawItem(Index, &Target, TRect{R.left(), R.top(), R.left() + R.width(), R.top() + R.height()}, Selected);
        };
        // -1 tells the delegate to keep its default height.
        List->OnMeasureItem = [this](int Index, int Width) { return OnMeasureItem ? OnMeasureItem(Index, Width) : -1; };
    }
}

bool TWidgetControl::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched != FWidget.data())
        return false;
    // The filter runs before the widget handles the event, so OnKeyDown still sees the text as it
    // was before the key.
    switch (Event->type()) {
    case QEvent::FocusIn: Fire(OnEnter); break;
    case QEvent::FocusOut: Fire(OnExit); break;
    case QEvent::KeyPress:
        if (OnKeyDown) {
            const auto* K = static_cast<QKeyEvent*>(Event);
            OnKeyDown(K->key(), ShiftOf(K->modifiers(), Qt::NoButton));
        }
        break;
    case QEvent::MouseMove:
        if (OnMouseMove) {
            const auto* M = static_cast<QMouseEvent*>(Event);
            // The position is relative to the widget and may be fractional, so it is rounded to
            // whole pixels.
            OnMouseMove(qRound(M->position().x()), qRound(M->position().y()), ShiftOf(M->modifiers(), M->buttons()));
        }
        break;
    default: break;
    }
    // False lets the event go on to the widget; the callbacks observe input but cannot swallow it.
    return false;
}

QString TWidgetControl::ClassName() const
{
    // Gives the most derived class that has its own meta-object, such as TMaskEdit, not its Qt
    // base.
    return FWidget ? QString::fromLatin1(FWidget->metaObject()->className()) : QString();
}

QString TWidgetControl::Name() const
{
    return FWidget ? FWidget->objectName() : QString();
}

TRect TWidgetControl::Bounds() const
{
    if (!FWidget)
        return TRect{};
    // Relative to the parent widget, with exclusive right and bottom edges as SetBounds expects
    // them.
    const QRect R = FWidget->geometry();
    return TRect{R.left(), R.top(), R.left() + R.width(), R.top() + R.height()};
}

void TWidgetControl::SetBounds(const TRect& Value)
{
    // Reversed edges collapse to an empty size: Left 10 with Right 4 gives width 0, not -6.
    if (FWidget)
        FWidget->setGeometry(Value.Left, Value.Top, std::max(Value.Right - Value.Left, 0),
                             std::max(Value.Bottom - Value.Top, 0));
}

bool TWidgetControl::Visible() const
{
    // Asks for the widget's own hidden flag. isVisible would also be false while a parent is
    // hidden or not yet shown.
    return FWidget && !FWidget->isHidden();
}

void TWidgetControl::SetVisible(bool Value)
{
    if (FWidget)
        FWidget->setVisible(Value);
}

bool TWidgetControl::HasParent() const
{
    return FWidget && FWidget->parentWidget();
}

void TWidgetControl::SetParentHost(THtHostControl* Host)
{
    // A null host, or one that is not a QWidget, gives null here, and the widget is then left
    // without a parent.
    auto* HostWidget = dynamic_cast<QWidget*>(Host);
    if (!FWidget || FWidget->parentWidget() == HostWidget)
        return;
    // Qt hides a widget when its parent changes, so the flag is read before setParent and put back
    // after it.
    const bool WasVisible = !FWidget->isHidden();
    FWidget->setParent(HostWidget);
    FWidget->setVisible(WasVisible);
}

int TWidgetControl::FontSize() const
{
    if (!FWidget)
        return 0;
    const QFont F = FWidget->font();
    // pointSize is -1 for a font sized in pixels, as SetFontHeight leaves it. The resolved font
    // then supplies the size: 16 pixels at 96 dpi are 12 points.
    return F.pointSize() > 0 ? F.pointSize() : int(std::lround(QFontInfo(F).pointSizeF()));
}

void TWidgetControl::SetFontSize(int Points)
{
    if (!FWidget || Points == 0)
        return;
    QFont F = FWidget->font();
    // The sign is dropped and the size is limited: -12 sets 12 and 5000 sets 1000. A size of 0 has
    // already been turned away, leaving the font alone.
    F.setPointSize(std::clamp(std::abs(Points), 1, 1000));
    FWidget->setFont(F);
}

int TWidgetControl::FontHeight() const
{
    // Asks the resolved font, so it gives pixels even when the size was set in points.
    return FWidget ? QFontInfo(FWidget->font()).pixelSize() : 0;
}

void TWidgetControl::SetFontHeight(int Pixels)
{
    if (!FWidget || Pixels == 0)
        return;
    QFont F = FWidget->font();
    // A pixel size replaces a point size and the other way round, so the later of SetFontHeight
    // and SetFontSize wins.
    F.setPixelSize(std::clamp(std::abs(Pixels), 1, 1000));
    FWidget->setFont(F);
}

QString TWidgetControl::FontName() const
{
    return FWidget ? FWidget->font().family() : QString();
}

void TWidgetControl::SetFontName(const QString& Value)
{
    if (!FWidget || Value.isEmpty())
        return;
    QFont F = FWidget->font();
    F.setFamily(Value);
    FWidget->setFont(F);
}

int TWidgetControl::FontPixelsPerInch() const
{
    // At least 1, so that callers can divide by it.
    return FWidget ? std::max(FWidget->logicalDpiY(), 1) : 96;
}

void TWidgetControl::SetFontColor(quint32 Argb)
{
    if (!FWidget)
        return;
    QPalette P = FWidget->palette();
    // Widgets draw their text with different palette roles: edits and lists use Text, labels
    // WindowText and buttons ButtonText. Setting all three covers them without asking for the
    // class.
    P.setColor(QPalette::Text, FromArgb(Argb));
    P.setColor(QPalette::WindowText, FromArgb(Argb));
    P.setColor(QPalette::ButtonText, FromArgb(Argb));
    FWidget->setPalette(P);
}

quint32 TWidgetControl::Color() const
{
    // Reads one of the two roles that SetColor writes together. Without a widget the result is 0,
    // fully transparent black.
    return FWidget ? FWidget->palette().color(QPalette::Base).rgba() : 0;
}

void TWidgetControl::SetColor(quint32 Argb)
{
    if (!FWidget)
        return;
    QPalette P = FWidget->palette();
    P.setColor(QPalette::Base, FromArgb(Argb));
    P.setColor(QPalette::Window, FromArgb(Argb));
    FWidget->setPalette(P);
}

QString TWidgetControl::Text() const
{
    QWidget* W = FWidget.data();
    // Has to come before the QAbstractSpinBox test, which a picker would pass too; ValueText
    // formats the value by the picker's kind.
    if (auto* Picker = qobject_cast<TDateTimePicker*>(W))
        return Picker->ValueText();
    if (auto* Edit = qobject_cast<QLineEdit*>(W))
        return Edit->text();
    if (auto* Spin = qobject_cast<QAbstractSpinBox*>(W))
        return Spin->text();
    if (auto* Memo = qobject_cast<QPlainTextEdit*>(W))
        return Memo->toPlainText();
    if (auto* Combo = qobject_cast<QComboBox*>(W))
        return Combo->currentText();
    // A list box's text is that of its current item, and empty when there is none.
    if (auto* List = qobject_cast<QListWidget*>(W))
        return List->currentItem() ? List->currentItem()->text() : QString();
    if (auto* Button = qobject_cast<QAbstractButton*>(W))
        return Button->text();
    if (auto* Label = qobject_cast<QLabel*>(W))
        return Label->text();
    if (auto* Panel = qobject_cast<TPanel*>(W))
        return Panel->Caption();
    return QString();
}

void TWidgetControl::SetText(const QString& Value)
{
    // Text that is no number in the default locale converts to 0, so a number box then receives 0,
    // clamped to its range. A picker raises EConvertError instead. Widgets without a branch here,
    // such as list boxes, ignore the call.
    QWidget* W = FWidget.data();
    if (auto* Picker = qobject_cast<TDateTimePicker*>(W))
        Picker->SetValueText(Value);
    else if (auto* Edit = qobject_cast<QLineEdit*>(W)) {
        // Setting equal text again would still move the cursor to the end and drop the undo
        // history, so it is skipped; the memo below does the same.
        if (Edit->text() != Value)
            Edit->setText(Value);
    } else if (auto* Number = qobject_cast<QDoubleSpinBox*>(W))
        Number->setValue(QLocale().toDouble(Value));
    else if (auto* Memo = qobject_cast<QPlainTextEdit*>(W)) {
        if (Memo->toPlainText() != Value)
            Memo->setPlainText(Value);
    } else if (auto* Combo = qobject_cast<QComboBox*>(W))
        Combo->setCurrentText(Value);
    else if (auto* Button = qobject_cast<QAbstractButton*>(W))
        Button->setText(Value);
    else if (auto* Label = qobject_cast<QLabel*>(W))
        Label->setText(Value);
    else if (auto* Panel = qobject_cast<TPanel*>(W))
        Panel->SetCaption(Value);
}

bool TWidgetControl::Enabled() const
{
    // Unlike Visible, this takes the parents into account: under a disabled parent it stays false
    // even after SetEnabled(true).
    return FWidget && FWidget->isEnabled();
}

void TWidgetControl::SetEnabled(bool Value)
{
    if (FWidget)
        FWidget->setEnabled(Value);
}

bool TWidgetControl::Focused() const
{
    return FWidget && FWidget->hasFocus();
}

void TWidgetControl::SetFocus()
{
    // Qt grants the focus once the window is active, so Focused may still be false right after
    // this call.
    if (FWidget)
        FWidget->setFocus(Qt::OtherFocusReason);
}

void TWidgetControl::SetItems(const QStringList& Items)
{
    // Needs this library's own classes, whose SetItems replaces the whole list; AddItem also works
    // on plain Qt combo boxes and lists.
    if (auto* Combo = qobject_cast<TComboBox*>(FWidget.data()))
        Combo->SetItems(Items);
    else if (auto* List = qobject_cast<TInternalListBox*>(FWidget.data()))
        List->SetItems(Items);
}

void TWidgetControl::AddItem(const QString& Item)
{
    if (auto* Combo = qobject_cast<QComboBox*>(FWidget.data()))
        Combo->addItem(Item);
    else if (auto* List = qobject_cast<QListWidget*>(FWidget.data()))
        List->addItem(Item);
}

int TWidgetControl::ItemCount() const
{
    if (auto* Combo = qobject_cast<QComboBox*>(FWidget.data()))
        return Combo->count();
    if (auto* List = qobject_cast<QListWidget*>(FWidget.data()))
        return List->count();
    return 0;
}

int TWidgetControl::ItemIndex() const
{
    if (auto* Combo = qobject_cast<QComboBox*>(FWidget.data()))
        return Combo->currentIndex();
    if (auto* List = qobject_cast<QListWidget*>(FWidget.data()))
        return List->currentRow();
    // The same value that Qt gives for no current item, so a control without items looks like one
    // with nothing chosen.
    return -1;
}

void TWidgetControl::SetItemIndex(int Value)
{
    // -1 leaves the control without a current item.
    if (auto* Combo = qobject_cast<QComboBox*>(FWidget.data()))
        Combo->setCurrentIndex(Value);
    else if (auto* List = qobject_cast<QListWidget*>(FWidget.data()))
        List->setCurrentRow(Value);
}

bool TWidgetControl::Selected(int Index) const
{
    auto* List = qobject_cast<QListWidget*>(FWidget.data());
    // The range is checked first because item() returns null for an index outside it.
    return List && Index >= 0 && Index < List->count() && List->item(Index)->isSelected();
}

void TWidgetControl::SetSelected(int Index, bool Value)
{
    auto* List = qobject_cast<QListWidget*>(FWidget.data());
    if (List && Index >= 0 && Index < List->count())
        List->item(Index)->setSelected(Value);
}

void TWidgetControl::RefreshItems()
{
    // Needed when the owner's measured heights change while the items themselves stay the same.
    if (auto* List = qobject_cast<TInternalListBox*>(FWidget.data()))
        List->RefreshItems();
}

THtControlPropertyKind TWidgetControl::PropertyKind(const QString& Name) const
{
    return FWidget ? ControlPropertyKind(FWidget.data(), Name) : cpkNone;
}

void TWidgetControl::SetPropertyText(const QString& Name, const QString& Value)
{
    // The errors for an unknown name or unreadable text pass through to the caller. Without a
    // widget nothing is checked and the call has no effect.
    if (FWidget)
        SetControlPropertyText(FWidget.data(), Name, Value);
}

QString TWidgetControl::PropertyText(const QString& Name) const
{
    return FWidget ? ControlPropertyText(FWidget.data(), Name) : QString();
}
