#include "snippetry/wizard/pages/mail_filter_pages.h"

#include "platform/core/message_service.h"
#include "snippetry/options/command_keys.h"
#include "snippetry/wizard/pages/option_page_support.h"
#include "snippetry/wizard/pages/page_registrations.h"
#include "snippetry/wizard/wizard_manager.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMetaEnum>
#include <QVBoxLayout>

namespace {

QVBoxLayout* PageLayout(TCommonWizardFrame& Page, const QString& Header)
{
    Page.Label1->setText(Header);
    return new QVBoxLayout(Page.Client());
}

QLineEdit* NewEdit(const char* Name, QWidget* Parent)
{
    auto* Edit = new QLineEdit(Parent);
    Edit->setObjectName(QLatin1String(Name));
    return Edit;
}

QComboBox* NewList(const char* Name, QWidget* Parent)
{
    auto* List = new QComboBox(Parent);
    List->setObjectName(QLatin1String(Name));
    return List;
}

}  // namespace

// ------------------------------------------------------------ checked date

TCheckedDateEdit::TCheckedDateEdit(QWidget* Parent) : QWidget(Parent)
{
    auto* Layout = new QHBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Check = new QCheckBox(this);
    Edit = new QDateEdit(QDate::currentDate(), this);
    Edit->setCalendarPopup(true);
    Layout->addWidget(Check);
    Layout->addWidget(Edit, 1);
    connect(Check, &QCheckBox::toggled, Edit, &QWidget::setEnabled);
    Edit->setEnabled(false);
}

bool TCheckedDateEdit::Checked() const
{
    return Check->isChecked();
}

void TCheckedDateEdit::SetChecked(bool Value)
{
    Check->setChecked(Value);
    Edit->setEnabled(Value);
}

QDate TCheckedDateEdit::Date() const
{
    return Edit->date();
}

void TCheckedDateEdit::SetDate(const QDate& Value)
{
    Edit->setDate(Value);
}

// ------------------------------------------------------------ MailFilter

TMailWizardFilterFrame::TMailWizardFilterFrame(QWidget* AOwner) : TMailWizardCommonFrame(AOwner)
{
    QVBoxLayout* Layout = PageLayout(*this, QStringLiteral("Convert only emails that contain your key words"));
    cbEnabled = MakeCheckBox(QStringLiteral("Enable search by keyword option"), "cbEnabled", Client());
    Layout->addWidget(cbEnabled);
    auto* Separator = new QFrame(Client());
    Separator->setFrameShape(QFrame::HLine);
    Layout->addWidget(Separator);

    FFilterPanel = new QWidget(Client());
    auto* Form = new QFormLayout(FFilterPanel);
    Form->setContentsMargins(0, 0, 0, 0);
    edtSender = NewEdit("edtSender", FFilterPanel);
    edtRecipient = NewEdit("edtRecipient", FFilterPanel);
    edtSubject = NewEdit("edtSubject", FFilterPanel);
    edtBody = NewEdit("edtBody", FFilterPanel);
    cbAttach = NewList("cbAttach", FFilterPanel);
    cbAttach->addItems({QStringLiteral("All"), QStringLiteral("Only mails with attachments"),
                        QStringLiteral("Only mails without attachments")});
    Form->addRow(QStringLiteral("Sender contains:"), edtSender);
    Form->addRow(QStringLiteral("Recipient contains:"), edtRecipient);
    Form->addRow(QStringLiteral("Subject contains:"), edtSubject);
    Form->addRow(QStringLiteral("Body contains:"), edtBody);
    Form->addRow(QStringLiteral("Attachments:"), cbAttach);
    gbDates = new QGroupBox(QStringLiteral("Dates"), FFilterPanel);
    gbDates->setObjectName(QStringLiteral("gbDates"));
    auto* Dates = new QFormLayout(gbDates);
    edFromdate = new TCheckedDateEdit(gbDates);
    edFromdate->setObjectName(QStringLiteral("edFromdate"));
    edToDate = new TCheckedDateEdit(gbDates);
    edToDate->setObjectName(QStringLiteral("edToDate"));
    Dates->addRow(QStringLiteral("From:"), edFromdate);
    Dates->addRow(QStringLiteral("To:"), edToDate);
    cbQuickDates = NewList("cbQuickDates", gbDates);
    Dates->addRow(cbQuickDates);
    Form->addRow(gbDates);
    Layout->addWidget(FFilterPanel);
    Layout->addStretch();

    connect(cbEnabled, &QCheckBox::clicked, this, [this] { UpdateEnabled(); });
    for (QLineEdit* Edit : {edtSender, edtRecipient, edtSubject, edtBody})
        connect(Edit, &QLineEdit::textChanged, this, [this](const QString& Text) {
            if (!InUpdate() && !Text.isEmpty()) {
                cbEnabled->setChecked(true);
                UpdateEnabled();
            }
        });
}

void TMailWizardFilterFrame::Prepare()
{
    TMailWizardCommonFrame::Prepare();
    // No date presets are offered.
    cbQuickDates->clear();
}

void TMailWizardFilterFrame::Load()
{
    TMailWizardCommonFrame::Load();
    const TMsgFilterProperties* Filter = Properties()->Filter();
    edtSender->setText(Filter->Sender());
    edtRecipient->setText(Filter->Recipient());
    edtSubject->setText(Filter->Subject());
    edtBody->setText(Filter->Body());
    cbAttach->setCurrentIndex(int(Filter->Attachments()));
    for (const auto& [Edit, Value] :
         {std::pair{edFromdate, Filter->FromDate()}, std::pair{edToDate, Filter->ToDate()}}) {
        Edit->SetChecked(Value != 0);
        if (Value != 0)
            Edit->SetDate(DateTimeToQDateTime(Value).date());
    }
    cbEnabled->setChecked(Filter->Enabled());
    UpdateEnabled();
}

void TMailWizardFilterFrame::Save()
{
    TMailWizardCommonFrame::Save();
    TMsgFilterProperties* Filter = Properties()->Filter();
    Filter->SetSender(edtSender->text());
    Filter->SetRecipient(edtRecipient->text());
    Filter->SetSubject(edtSubject->text());
    Filter->SetBody(edtBody->text());
    Filter->SetAttachments(TMsgFilterAttachments(std::max(cbAttach->currentIndex(), 0)));
    const auto DateOf = [](const TCheckedDateEdit* Edit) {
        return Edit->Checked() ? QDateTimeToDateTime(Edit->Date().startOfDay()) : TDateTime(0);
    };
    Filter->SetFromDate(DateOf(edFromdate));
    Filter->SetToDate(DateOf(edToDate));
    Filter->SetEnabled(cbEnabled->isChecked());
}

void TMailWizardFilterFrame::UpdateEnabled()
{
    FFilterPanel->setEnabled(cbEnabled->isChecked());
}

// ------------------------------------------------------------ MailFields

TMailWizardItemsFrame::TMailWizardItemsFrame(QWidget* AOwner) : TMailWizardCommonFrame(AOwner)
{
    QVBoxLayout* Layout = PageLayout(*this, QStringLiteral("Select fields you want to export"));
    cgItems = new QGroupBox(QStringLiteral("The fields to export"), Client());
    cgItems->setObjectName(QStringLiteral("cgItems"));
    auto* Items = new QVBoxLayout(cgItems);
    const auto Add = [&](const char* Caption, const char* Name) {
        QCheckBox* Box = MakeCheckBox(QLatin1String(Caption), Name, cgItems);
        Items->addWidget(Box);
        return Box;
    };
    cbSender = Add("Sender", "cbSender");
    cbRecipient = Add("Recipient", "cbRecipient");
    cbCC = Add("CC (Copy to)", "cbCC");
    cbDate = Add("Date && Time", "cbDate");
    cbSubject = Add("Subject", "cbSubject");
    cbBody = Add("Body", "cbBody");
    cbDateUTC = Add("Show time in UTC", "cbDateUTC");
    cbBCC = Add("BCC (Blind carbon copy)", "cbBCC");
    cbSenderIP = Add("Sender IP", "cbSenderIP");
    Layout->addWidget(cgItems);
    cbDisableInet = MakeCheckBox(QStringLiteral("Do not load images from the Internet"), "cbDisableInet", Client());
    cbRFCHeaders = MakeCheckBox(QStringLiteral("Include RFC-822 headers"), "cbRFCHeaders", Client());
    Layout->addWidget(cbDisableInet);
    Layout->addWidget(cbRFCHeaders);
    Layout->addStretch();
    for (QCheckBox* Box : {cbDate, cbSender})
        connect(Box, &QCheckBox::clicked, this, [this] { UpdateEnabled(); });
}

QList<QCheckBox*> TMailWizardItemsFrame::FieldBoxes() const
{
    return cgItems->findChildren<QCheckBox*>(QString(), Qt::FindDirectChildrenOnly);
}

TMailFieldType TMailWizardItemsFrame::FieldOf(const QCheckBox* Box)
{
    const QMetaEnum Fields = QMetaEnum::fromType<TMailFields>();
    bool Found = false;
    const QByteArray Key = "mit" + Box->objectName().mid(2).toLatin1();
    const int Value = Fields.keyToValue(Key.constData(), &Found);
    if (!Found)
        throw EMailFieldError(QStringLiteral("Can not determine mail field for control ") + Box->objectName());
    return TMailFieldType(Value);
}

void TMailWizardItemsFrame::Load()
{
    TMailWizardCommonFrame::Load();
    const TMailProperties* Options = Properties();
    for (QCheckBox* Box : FieldBoxes())
        Box->setChecked(Options->Fields().testFlag(FieldOf(Box)));
    cbDisableInet->setChecked(Options->HTMLProperties()->DisableINet());
    cbRFCHeaders->setChecked(Options->Fields().testFlag(mitRFCHeaders));
    UpdateEnabled();
}

void TMailWizardItemsFrame::Save()
{
    TMailWizardCommonFrame::Save();
    TMailProperties* Options = Properties();
    TMailFields Fields = Options->Fields();
    bool Any = false;
    for (const QCheckBox* Box : FieldBoxes()) {
        Fields.setFlag(FieldOf(Box), Box->isChecked());
        Any = Any || Box->isChecked();
    }
    if (!Any) {
        const TMessageButton Answer =
            MessageDlg(TranslateText(QStringLiteral(
                           "Please, confirm that you don't want to convert email bodies, attachments only")),
                       TMessageKind::Confirmation, {TMessageButton::OK, TMessageButton::Cancel});
        if (Answer != TMessageButton::OK)
            throw EAbort(QStringLiteral("No field defined"));
        Options->SetAttach(Options->Attach() & ~TAttachOptions(aotAttachPDF));
    }
    Options->HTMLProperties()->SetDisableINet(cbDisableInet->isChecked());
    Fields.setFlag(mitRFCHeaders, cbRFCHeaders->isChecked() && Any);
    Options->SetFields(Fields);
}

void TMailWizardItemsFrame::UpdateEnabled()
{
    cbDateUTC->setEnabled(cbDate->isChecked());
    cbSenderIP->setEnabled(cbSender->isChecked());
}

// ------------------------------------------------------------ MailHTMLOptions

TMailWizardHTMLOptionsFrame::TMailWizardHTMLOptionsFrame(QWidget* AOwner) : TMailWizardCommonFrame(AOwner)
{
    QVBoxLayout* Layout = PageLayout(*this, QStringLiteral("Fine HTML options"));
    cbBuiltInImages = MakeCheckBox(QStringLiteral("Built In Images"), "cbBuiltInImages", Client());
    Layout->addWidget(cbBuiltInImages);
    Layout->addStretch();
}

void TMailWizardHTMLOptionsFrame::Load()
{
    TMailWizardCommonFrame::Load();
    cbBuiltInImages->setChecked(Properties()->cmdHTMLEmbedImages());
}

void TMailWizardHTMLOptionsFrame::Save()
{
    TMailWizardCommonFrame::Save();
    Properties()->SetcmdHTMLEmbedImages(cbBuiltInImages->isChecked());
}

// ------------------------------------------------------------ MailTextOptions

TMailWizardTextOptionsFrame::TMailWizardTextOptionsFrame(QWidget* AOwner) : TMailWizardCommonFrame(AOwner)
{
    QVBoxLayout* Layout = PageLayout(*this, QStringLiteral("Text export options"));
    cbUseHTMLBody =
        MakeCheckBox(QStringLiteral("Use HTML Body to expand text wrap boundary"), "cbUseHTMLBody", Client());
    Layout->addWidget(cbUseHTMLBody);
    auto* Note = new QLabel(
        QStringLiteral("Enabling this option will use the HTML body as the boundary for text wrapping, rather than "
                       "the Outlook default boundary. This prevents longer lines from being wrapped after only 72 "
                       "characters."),
        Client());
    Note->setWordWrap(true);
    Layout->addWidget(Note);
    cbCodepage = NewList("cbCodepage", Client());
    auto* Row = new QFormLayout;
    Row->addRow(QStringLiteral("Codepage:"), cbCodepage);
    Layout->addLayout(Row);
    Layout->addStretch();
}

void TMailWizardTextOptionsFrame::Prepare()
{
    TMailWizardCommonFrame::Prepare();
    cbCodepage->clear();
    cbCodepage->addItems({QStringLiteral("ANSI"), QStringLiteral("Unicode"), QStringLiteral("UTF-8")});
}

void TMailWizardTextOptionsFrame::Load()
{
    TMailWizardCommonFrame::Load();
    cbUseHTMLBody->setChecked(Properties()->cmdTextUseHTMLBody());
    cbCodepage->setCurrentIndex(int(Properties()->Text()->CodePage()));
}

void TMailWizardTextOptionsFrame::Save()
{
    TMailWizardCommonFrame::Save();
    Properties()->SetcmdTextUseHTMLBody(cbUseHTMLBody->isChecked());
    Properties()->Text()->SetCodePage(TTXTFileProperties::TTextCodepage(std::max(cbCodepage->currentIndex(), 0)));
}

void RegisterMailFilterPages()
{
    RegisterWizardFrame(FrameClassOf<TMailWizardFilterFrame>(), QStringLiteral("MailFilter"));
    RegisterWizardFrame(FrameClassOf<TMailWizardItemsFrame>(), QStringLiteral("MailFields"));
    RegisterWizardFrame(FrameClassOf<TMailWizardHTMLOptionsFrame>(), QStringLiteral("MailHTMLOptions"));
    RegisterWizardFrame(FrameClassOf<TMailWizardTextOptionsFrame>(), QStringLiteral("MailTextOptions"));
}
