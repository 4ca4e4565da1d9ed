/*
 * Specialises the shared comment page once for the page header and once for the footer. The
 * constructors only reword labels; the link to the options is made in Prepare, which takes the
 * matching half of the mail options' title settings through MailTitleOf and then lets the
 * inherited code run. Registration makes both classes available to the wizard by name.
 */
#include "snippetry/tasks/ui/mail_header_footer_pages.h"

#include "snippetry/options/formats/pdf/html_convert_properties.h"
#include "snippetry/tasks/ui/tasks_ui_units.h"
#include "snippetry/wizard/pages/mail_attach_pages_common.h"
#include "snippetry/wizard/wizard_manager.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

namespace {

TPageTitle* MailTitleOf(const TCommonWizardFrame& Page)
{
    return MailPropertiesOf(Page)->HTMLProperties()->Title();
}

}  // namespace

TMailWizardHeaderFrame::TMailWizardHeaderFrame(QWidget* AOwner) : TWizardCommonCommentFrame(AOwner)
{
    Label1->setText(
        QStringLiteral("Add page counters, date, bates numbers or any text to the header of the output files"));
    lblMarginY->setText(QStringLiteral("Top:"));
}

void TMailWizardHeaderFrame::Prepare()
{
    // FProp is set before the inherited Prepare runs, so the shared page code finds the header
    // settings already bound.
    FProp = MailTitleOf(*this)->Header();
    TWizardCommonCommentFrame::Prepare();
}

TMailWizardFooterFrame::TMailWizardFooterFrame(QWidget* AOwner) : TWizardCommonCommentFrame(AOwner)
{
    Label1->setText(QStringLiteral("Tune the page footer"));
    cbComment->setText(QStringLiteral("Footer:"));
    edComment->setEditText(QStringLiteral("[Current Date]"));
}

void TMailWizardFooterFrame::Prepare()
{
    FProp = MailTitleOf(*this)->Footer();
    TWizardCommonCommentFrame::Prepare();
}

void RegisterMailHeaderFooterPages()
{
    RegisterWizardFrame(FrameClassOf<TMailWizardHeaderFrame>(), QStringLiteral("MailHeader"));
    RegisterWizardFrame(FrameClassOf<TMailWizardFooterFrame>(), QStringLiteral("MailFooter"));
}
