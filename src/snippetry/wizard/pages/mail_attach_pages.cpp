/*
 * Three wizard pages that edit the attachment settings of the mail options. In each, Load turns
 * option flags into radio buttons and check boxes, and Save reads the flags afresh, changes those
 * the page is in charge of and writes the set back. The pages share that one flag set, so a Save
 * that started from an empty set would wipe the choices of the other pages. Prepare, where a page
 * has it, fits the choices to the target format. File-local helpers build the parts that the pages
 * have in common.
 */
#include "snippetry/wizard/pages/mail_attach_pages.h"

#include "platform/widgets/button_edit.h"
#include "snippetry/wizard/app_exceptions.h"
#include "snippetry/wizard/pages/mail_attach_pages_dialog.h"
#include "snippetry/wizard/pages/mail_attach_pages_help.h"
#include "snippetry/wizard/pages/option_page_support.h"
#include "snippetry/wizard/pages/page_registrations.h"
#include "snippetry/wizard/wizard_manager.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// A choice with its explanation in a smaller line below.
QRadioButton* AddChoice(QVBoxLayout* Layout, const QString& Caption, const char* Name, const QString& Note)
{
    // The parent comes from the layout, so the layout must already be installed on a widget. Radio
    // buttons under one parent exclude each other, which makes the choices added to one layout a
    // single group.
    QRadioButton* Button = MakeRadioButton(Caption, Name, Layout->parentWidget());
    Layout->addWidget(Button);
    auto* Explanation = new QLabel(Note, Layout->parentWidget());
    Explanation->setIndent(20);
    Layout->addWidget(Explanation);
    return Button;
}

// "Attachment file name template:" with its edit; "?" opens the help.
TButtonEdit* AddTemplateEdit(QVBoxLayout* Layout, QLabel*& Label)
{
    QWidget* Parent = Layout->parentWidget();
    // The label goes back through the reference so that the page can enable and disable it
    // together with the edit.
    Label = new QLabel(QStringLiteral("Attachment file name template:"), Parent);
    Label->setObjectName(QStringLiteral("lbAttachTemplate"));
    auto* Edit = new TButtonEdit(Parent);
    Edit->setObjectName(QStringLiteral("edAttachTemplate"));
    Edit->SetButtonCaption(QStringLiteral("?"));
    // The edit is also the context object, so the connection ends when the edit is destroyed. The
    // help runs inside RunGuarded, as does the advanced dialog further down.
    QObject::connect(Edit, &TButtonEdit::ButtonClick, Edit, [] { RunGuarded(ShowAttachTemplateHelp); });
    Layout->addWidget(Label);
    Layout->addWidget(Edit);
    return Edit;
}

// Cuts blanks at the end only, tabs included: "  a b \t" becomes "  a b". A text of blanks alone
// becomes empty, which the loop tests before it looks at the last character.
QString WithoutTrailingBlanks(QString Text)
{
    while (!Text.isEmpty() && Text.back().isSpace())
        Text.chop(1);
    return Text;
}

// Installs the layout on the page's client area, so call it once per page and before the helpers
// that ask the layout for its parent.
QVBoxLayout* PageLayout(TCommonWizardFrame& Page, const QString& Header)
{
    Page.Label1->setText(Header);
    return new QVBoxLayout(Page.Client());
}

}  // namespace

// ------------------------------------------------------------ MailAttachOptions

TMailWizardAttachOptionsFrame::TMailWizardAttachOptionsFrame(QWidget* AOwner) : TMailWizardCommonFrame(AOwner)
{
    QVBoxLayout* Layout = PageLayout(*this, QStringLiteral("You can save attached files in an unchanged form or "
                                                           "convert to the target file type together with emails."));
    cbAttachDetails = MakeCheckBox(QStringLiteral("Add attachment details"), "cbAttachDetails", Client());
    Layout->addWidget(cbAttachDetails);
    Layout->addWidget(new QLabel(
        QStringLiteral("Include a reference to the attachment in the email summary that appears in the header"),
        Client()));
    auto* Group = new QGroupBox(QStringLiteral("Attachments"), Client());
    // These choices live in the group box, so they form a group apart from anything placed
    // directly on the page.
    auto* Choices = new QVBoxLayout(Group);
    rbSave = AddChoice(Choices, QStringLiteral("Save attachments"), "rbSave", QStringLiteral("In original file types"));
    rbConvert = AddChoice(Choices, QStringLiteral("Convert attachments"), "rbConvert",
                          QStringLiteral("Together with email bodies"));
    rbIgnore = AddChoice(Choices, QStringLiteral("Ignore attachments"), "rbIgnore",
                         QStringLiteral("Process only emails, get rid of attached files"));
    Layout->addWidget(Group);
    Layout->addStretch();
    // clicked comes from the user and not from setChecked, so filling the page in Load does not
    // call Changed().
    for (QRadioButton* Button : {rbSave, rbConvert, rbIgnore})
        connect(Button, &QRadioButton::clicked, this, [this] { Changed(); });
}

void TMailWizardAttachOptionsFrame::Load()
{
    TMailWizardCommonFrame::Load();
    const TMailProperties* Options = Properties();
    const TAttachOptions Attach = Options->Attach();
    cbAttachDetails->setChecked(Attach.testFlag(aotInfo));
    // The flag alone is not enough: if wizardCanAttachConvert() says no, Convert is false even
    // with aotConvertDocuments set.
    const bool Convert = Attach.testFlag(aotConvertDocuments) && Options->wizardCanAttachConvert();
    rbSave->setChecked(Attach.testFlag(aotSave));
    rbConvert->setChecked(!rbSave->isChecked() && Convert);
    rbIgnore->setChecked(!rbSave->isChecked() && !Convert);
}

void TMailWizardAttachOptionsFrame::Save()
{
    TMailWizardCommonFrame::Save();
    TMailProperties* Options = Properties();
    TAttachOptions Attach = Options->Attach();
    Attach.setFlag(aotInfo, cbAttachDetails->isChecked());
    // Clears all three modes first, so that at most one is set afterwards. With aotInfo and
    // aotSave stored and "Convert attachments" picked, the result is aotInfo and
    // aotConvertDocuments. "Ignore attachments" has no flag of its own; it is the absence of these
    // three. aotConvertMsg is only ever cleared here.
    Attach &= ~TAttachOptions(aotSave | aotConvertMsg | aotConvertDocuments);
    if (rbSave->isChecked())
        Attach |= aotSave;
    else if (rbConvert->isChecked())
        Attach |= aotConvertDocuments;
    Options->SetAttach(Attach);
}

// ------------------------------------------------------------ MailAttachSave

TMailWizardAttachSaveFrame::TMailWizardAttachSaveFrame(QWidget* AOwner) : TMailWizardCommonFrame(AOwner)
{
    QVBoxLayout* Layout = PageLayout(
        *this, QStringLiteral("By default, attachments will be placed into the same folder with converted emails."));
    rbSeparateAttach = MakeRadioButton(QStringLiteral("Save as a separate file"), "rbSeparateAttach", Client());
    rbAttachToPDF = MakeRadioButton(QStringLiteral("Attach to target PDF"), "rbAttachToPDF", Client());
    Layout->addWidget(rbSeparateAttach);
    Layout->addWidget(rbAttachToPDF);
    edAttachTemplate = AddTemplateEdit(Layout, lbAttachTemplate);
    cbAttachUnpack = MakeCheckBox(QStringLiteral("Unpack zipped attachments"), "cbAttachUnpack", Client());
    Layout->addWidget(cbAttachUnpack);
    Layout->addStretch();
    // Clicks by the user update the template edit through this connection; Load has to call
    // UpdateTemplate itself, because setChecked does not emit clicked.
    for (QRadioButton* Button : {rbSeparateAttach, rbAttachToPDF})
        connect(Button, &QRadioButton::clicked, this, [this] { UpdateTemplate(); });
}

void TMailWizardAttachSaveFrame::Prepare()
{
    TMailWizardCommonFrame::Prepare();
    rbAttachToPDF->setEnabled(Properties()->ConvertType() == mctPDF);
}

void TMailWizardAttachSaveFrame::Load()
{
    TMailWizardCommonFrame::Load();
    const TMailProperties* Options = Properties();
    edAttachTemplate->setText(Options->AttachNameTemplate());
    // Attaching to the target needs a PDF target that also holds the mails, so it is off when only
    // attachments are processed.
    rbAttachToPDF->setEnabled(Options->ConvertType() == mctPDF && !Options->OnlyAttachments());
    rbAttachToPDF->setChecked(rbAttachToPDF->isEnabled() && Options->Attach().testFlag(aotAttachPDF));
    rbSeparateAttach->setChecked(!rbAttachToPDF->isChecked());
    cbAttachUnpack->setChecked(Options->Attach().testFlag(aotUnpack));
    UpdateTemplate();
}

void TMailWizardAttachSaveFrame::Save()
{
    TMailWizardCommonFrame::Save();
    TMailProperties* Options = Properties();
    // Blanks at the end of the template are dropped before it is stored; blanks at the start are
    // kept.
    Options->SetAttachNameTemplate(WithoutTrailingBlanks(edAttachTemplate->text()));
    TAttachOptions Attach = Options->Attach();
    // A disabled button says nothing about the user's wish, so aotAttachPDF then keeps its stored
    // value and is still there when the target is PDF again.
    if (rbAttachToPDF->isEnabled())
        Attach.setFlag(aotAttachPDF, rbAttachToPDF->isChecked());
    Attach.setFlag(aotUnpack, cbAttachUnpack->isChecked());
    Options->SetAttach(Attach);
}

void TMailWizardAttachSaveFrame::UpdateTemplate()
{
    lbAttachTemplate->setEnabled(rbSeparateAttach->isChecked());
    edAttachTemplate->setEnabled(rbSeparateAttach->isChecked());
}

// ------------------------------------------------------------ MailAttachConvert

TMailWizardAttachConvertFrame::TMailWizardAttachConvertFrame(QWidget* AOwner) : TMailWizardCommonFrame(AOwner)
{
    QVBoxLayout* Layout = PageLayout(
        *this, QStringLiteral("By default, you will get one file with email body and all the attachments inside."));
    rbSeparate = MakeRadioButton(QStringLiteral("Save as a separate file"), "rbSeparate", Client());
    rbInsert = MakeRadioButton(QStringLiteral("Insert into final document"), "rbInsert", Client());
    rbAttach = MakeRadioButton(QStringLiteral("Attach to final PDF"), "rbAttach", Client());
    for (QRadioButton* Button : {rbSeparate, rbInsert, rbAttach}) {
        Layout->addWidget(Button);
        // The choice decides which of the other controls apply, so each click runs UpdateEnabled.
        connect(Button, &QRadioButton::clicked, this, [this] { UpdateEnabled(); });
    }
    edAttachTemplate = AddTemplateEdit(Layout, lbAttachTemplate);
    cbSeparateFileEachAttach =
        MakeCheckBox(QStringLiteral("Add mail body to each attachment"), "cbSeparateFileEachAttach", Client());
    cbAttachesFirst = MakeCheckBox(QStringLiteral("Insert before mail"), "cbAttachesFirst", Client());
    cbUnpack = MakeCheckBox(QStringLiteral("Unpack zipped attachments"), "cbUnpack", Client());
    btnAdvanced = new QPushButton(QStringLiteral("Advanced options..."), Client());
    btnAdvanced->setObjectName(QStringLiteral("btnAdvanced"));
    for (QWidget* Control : std::initializer_list<QWidget*>{cbSeparateFileEachAttach, cbAttachesFirst, cbUnpack})
        Layout->addWidget(Control);
    Layout->addWidget(btnAdvanced, 0, Qt::AlignLeft);
    Layout->addStretch();
    connect(btnAdvanced, &QPushButton::clicked, this,
            [this] { RunGuarded([this] { TMailAttachAdvancedDialog::Execute(Properties()); }); });
}

void TMailWizardAttachConvertFrame::Prepare()
{
    TMailWizardCommonFrame::Prepare();
    // Must have run before Load and Save, which both take the visibility of this button as the
    // sign that the target is PDF.
    rbAttach->setVisible(Properties()->ConvertType() == mctPDF);
    cbSeparateFileEachAttach->setVisible(Properties()->ConvertType() == mctTIFF);
}

void TMailWizardAttachConvertFrame::Load()
{
    TMailWizardCommonFrame::Load();
    const TMailProperties* Options = Properties();
    const TAttachOptions Attach = Options->Attach();
    // When attachments cannot be combined with the mail, inserting is disabled and separate files
    // are the choice.
    const bool Combine = Options->CanCombineAttaches();
    rbInsert->setEnabled(Combine);
    // isVisibleTo asks whether the button would show if the page did. isVisible would be false as
    // long as the page itself is not on screen, and the stored flag would be ignored.
    rbAttach->setChecked(rbAttach->isVisibleTo(this) && Attach.testFlag(aotAttachPDF));
    // Without Combine this wins over an attach choice made one line above, since checking one
    // button unchecks its siblings. With Combine, aotAttachPDF goes before aotSeparateDocuments.
    rbSeparate->setChecked(!Combine || (!rbAttach->isChecked() && Attach.testFlag(aotSeparateDocuments)));
    // Inserting is what remains when neither other choice holds: with Combine true and neither
    // flag set, this button is checked.
    rbInsert->setChecked(!rbSeparate->isChecked() && !rbAttach->isChecked());
    edAttachTemplate->setText(Options->AttachNameTemplate());
    cbSeparateFileEachAttach->setChecked(Attach.testFlag(aotOneAttachPerMail));
    cbAttachesFirst->setChecked(Attach.testFlag(aotAttachesFirst));
    cbUnpack->setChecked(Attach.testFlag(aotUnpack));
    UpdateEnabled();
}

void TMailWizardAttachConvertFrame::Save()
{
    TMailWizardCommonFrame::Save();
    TMailProperties* Options = Properties();
    // Read at the time of saving and not kept from Load, because the advanced dialog may have
    // changed aotManualSelect in between.
    TAttachOptions Attach = Options->Attach();
    Attach.setFlag(aotSeparateDocuments, rbSeparate->isChecked());
    // For targets other than PDF the button is hidden, and the stored aotAttachPDF is left as it
    // is.
    if (rbAttach->isVisibleTo(this))
        Attach.setFlag(aotAttachPDF, rbAttach->isChecked());
    Attach.setFlag(aotOneAttachPerMail, cbSeparateFileEachAttach->isChecked());
    Attach.setFlag(aotAttachesFirst, cbAttachesFirst->isChecked());
    Attach.setFlag(aotUnpack, cbUnpack->isChecked());
    Options->SetAttach(Attach);
    Options->SetAttachNameTemplate(WithoutTrailingBlanks(edAttachTemplate->text()));
}

// The name template matters for separate files only, the two mail body options for insertion only.
// Disabled boxes keep their ticks, and Save still stores them.
void TMailWizardAttachConvertFrame::UpdateEnabled()
{
    lbAttachTemplate->setEnabled(rbSeparate->isChecked());
    edAttachTemplate->setEnabled(rbSeparate->isChecked());
    cbSeparateFileEachAttach->setEnabled(rbInsert->isChecked());
    cbAttachesFirst->setEnabled(rbInsert->isChecked());
}

// Binds each frame class to its page name; a new page of this group needs its line here.
void RegisterMailAttachPages()
{
    RegisterWizardFrame(FrameClassOf<TMailWizardAttachOptionsFrame>(), QStringLiteral("MailAttachOptions"));
    RegisterWizardFrame(FrameClassOf<TMailWizardAttachSaveFrame>(), QStringLiteral("MailAttachSave"));
    RegisterWizardFrame(FrameClassOf<TMailWizardAttachConvertFrame>(), QStringLiteral("MailAttachConvert"));
}
