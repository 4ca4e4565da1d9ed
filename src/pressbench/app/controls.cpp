#include "pressbench/app/controls.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QToolButton>

namespace {

QString PickPdfFile(QWidget* Parent, const QString& Current)
{
    return QFileDialog::getOpenFileName(Parent, QString(), Current,
                                        QStringLiteral("PDF files (*.pdf);;All files (*)"));
}

}  // namespace

TFileNameEdit::TFileNameEdit(QWidget* Parent)
    : QWidget(Parent), FEdit(new QLineEdit(this)), FBrowse(new QToolButton(this)), FPicker(PickPdfFile)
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

void TFileNameEdit::Browse()
{
    const QString FileName = FPicker(this, FEdit->text());
    if (!FileName.isEmpty())
        FEdit->setText(FileName);
}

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
