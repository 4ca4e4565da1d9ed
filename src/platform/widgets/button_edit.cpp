#include "platform/widgets/button_edit.h"

#include <QKeyEvent>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolButton>

#include <algorithm>

TButtonEdit::TButtonEdit(QWidget* Parent) : QLineEdit(Parent), FButton(new QToolButton(this))
{
    FButton->setText(QStringLiteral("..."));
    FButton->setCursor(Qt::ArrowCursor);
    // The edit keeps the focus; Alt+Down presses the button from the keyboard.
    FButton->setFocusPolicy(Qt::NoFocus);
    connect(FButton, &QToolButton::clicked, this, &TButtonEdit::ButtonClick);
    connect(this, &QLineEdit::textChanged, this, &TButtonEdit::TextChanged);
    PlaceButton();
}

QString TButtonEdit::ButtonCaption() const
{
    return FButton->text();
}

void TButtonEdit::SetButtonCaption(const QString& Value)
{
    FButton->setText(Value);
    PlaceButton();
}

void TButtonEdit::SetLeftTextMargin(int Value)
{
    FLeftMargin = Value;
    PlaceButton();
}

void TButtonEdit::resizeEvent(QResizeEvent* Event)
{
    QLineEdit::resizeEvent(Event);
    PlaceButton();
}

void TButtonEdit::keyPressEvent(QKeyEvent* Event)
{
    if (Event->key() == Qt::Key_Down && Event->modifiers() == Qt::AltModifier && FButton->isEnabled()) {
        emit ButtonClick();
        return;
    }
    QLineEdit::keyPressEvent(Event);
}

void TButtonEdit::PlaceButton()
{
    QStyleOptionFrame Option;
    initStyleOption(&Option);
    const int Frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &Option, this);
    const int Height = std::max(height() - 2 * Frame, 1);
    const int Width = std::max(FButton->sizeHint().width(), Height);
    FButton->setGeometry(width() - Frame - Width, Frame, Width, Height);
    setTextMargins(FLeftMargin, 0, Width, 0);
}
