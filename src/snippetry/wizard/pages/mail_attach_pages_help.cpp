#include "snippetry/wizard/pages/mail_attach_pages_help.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

constexpr int ViewMargin = 4;

}  // namespace

TCommonHelpDialog::TCommonHelpDialog(QWidget* Parent) : TCommonDialog(Parent)
{
    setWindowTitle(QStringLiteral("File name template"));
    auto* Layout = new QVBoxLayout(this);
    pnView = new QWidget(this);
    pnView->setObjectName(QStringLiteral("pnView"));
    auto* ViewLayout = new QVBoxLayout(pnView);
    ViewLayout->setContentsMargins(ViewMargin, ViewMargin, ViewMargin, ViewMargin);
    View = new QTextBrowser(pnView);
    View->setLineWrapMode(QTextEdit::WidgetWidth);
    View->setFrameShape(QFrame::NoFrame);
    View->setAutoFillBackground(true);
    ViewLayout->addWidget(View);
    Layout->addWidget(pnView, 1);
    bnOk = new QPushButton(QStringLiteral("&Close"), this);
    bnOk->setObjectName(QStringLiteral("bnOk"));
    bnOk->setDefault(true);
    connect(bnOk, &QPushButton::clicked, this, &QDialog::reject);
    Layout->addWidget(bnOk, 0, Qt::AlignRight);
}

void TCommonHelpDialog::ShowHelp()
{
    View->setHtml(GetHelpText());
}

TAttachTemplateHelpDialog::TAttachTemplateHelpDialog(QWidget* Parent) : TCommonHelpDialog(Parent)
{
    setWindowTitle(QStringLiteral("Attachment's file name template"));
}

QString TAttachTemplateHelpDialog::GetHelpText() const
{
    return QStringLiteral(
        "Give attachments new descriptive names. Type any text and/or use the macros.<BR>The following macros are "
        "available:<BR><UL><li><b>[mail]</b> - add the name of the email<li><b>[mail_index]</b> - add the counter "
        "of the corresponding email<li><b>[attach:&lt;chars to use&gt;]</b> - add the name of the attachment. If it "
        "is long you can limit it to any number of chars<li><b>[attach_index]</b> - add a counter to the attachment "
        "(if there are 2+ attachments)</UL><br>Example: [mail]_[attach] - add email's file name before the "
        "attachment's name");
}

void ShowAttachTemplateHelp()
{
    TCommonHelpDialog::Open<TAttachTemplateHelpDialog>();
}
