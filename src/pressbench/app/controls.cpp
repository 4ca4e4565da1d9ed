/*
 * Implements two small widgets. TFileNameEdit lays a line edit and a browse button side by side
 * and passes focus to the edit; TClickLabel turns left-button mouse events into signals after the
 * QLabel handling has run.
 */
#include "pressbench/app/controls.h"

#include "platform/ui/dialog_service.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QToolButton>

TFileNameEdit::TFileNameEdit(QWidget* Parent)
    : QWidget(Parent), FEdit(new QLineEdit(this)), FBrowse(new QToolButton(this))
{
    auto* Layout = new QHBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->setSpacing(0);
    Layout->addWidget(FEdit);
    Layout->addWidget(FBrowse);
    FBrowse->setText(QStringLiteral("..."));
    // The edit alone takes part in the form's tab order.
    FBrowse->setFocusPolicy(Qt::NoFocus);
    setFocusProxy(FEdit);
    connect(FBrowse, &QToolButton::clicked, this, &TFileNameEdit::Browse);
}

// The current text seeds the dialog; it is replaced only when OpenFile returns true.
void TFileNameEdit::Browse()
{
    TFileDialogData Data;
    Data.Filter = QStringLiteral("PDF files (*.pdf)|*.pdf|All files (*)|*");
    Data.FileName = FEdit->text();
    if (DialogService().OpenFile(Data))
        FEdit->setText(Data.FileName);
}

// Releasing outside the label cancels the click. Qt sends a release after each press of a double
// click, so one gives Clicked, DoubleClicked, Clicked.
void TClickLabel::mouseReleaseEvent(QMouseEvent* Event)
{
    QLabel::mouseReleaseEvent(Event);
    if (Event->button() == Qt::LeftButton && rect().contains(Event->position().toPoint()))
        emit Clicked();
}

void TClickLabel::mouseDoubleClickEvent(QMouseEvent* Event)
{
    QLabel::mouseDoubleClickEvent(Event);
    if (Event->button() == Qt::LeftButton)
        emit DoubleClicked();
}
