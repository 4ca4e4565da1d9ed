/*
 * Builds the wizard pages for paper margins, PDF output settings and combined documents, and
 * copies their values to and from the option groups "Paper", "PDF" and "Doc". Three base frames
 * find the group in Prepare and keep it in FProps; the pages derived from them read it in Load and
 * write it in Save, so Prepare has to run first. The encryption and signature pages also take a
 * nested object from FProps in their own Prepare. Most values are copied straight across, but the
 * encryption page can stop its Save with EAbort when a password and its confirmation differ.
 */
#include "snippetry/wizard/pages/pdf_paper_doc_pages.h"

#include "platform/core/message_service.h"
#include "platform/ui/dialog_service.h"
#include "platform/widgets/button_edit.h"
#include "platform/widgets/radio_group.h"
#include "platform/widgets/spin_edit.h"
#include "snippetry/options/command_keys.h"
#include "snippetry/options/doc_file_properties.h"
#include "snippetry/options/formats/pdf/pdf_file_properties.h"
#include "snippetry/options/paper_properties.h"
#include "snippetry/wizard/app_exceptions.h"
#include "snippetry/wizard/pages/page_registrations.h"
#include "snippetry/wizard/wizard_manager.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace {

// The PDF options' feature bit of PDF/A output.
constexpr int PDFAFeature = 0x1;
// Room the drop-down lists keep before the page's right edge.
constexpr int ListRightGap = 8;

// The position of a text is the numeric value of its TPDFPageLayout, because Load and Save cast
// between the list index and the enum. Inserting or sorting entries would change the meaning of
// stored settings.
QStringList PageLayouts()
{
    return {QStringLiteral("Single page"),
            QStringLiteral("One column"),
            QStringLiteral("Two columns, odd-numbered pages on left"),
            QStringLiteral("Two columns, odd-numbered pages on right"),
            QStringLiteral("Two pages, odd-numbered pages on left"),
            QStringLiteral("Two pages, odd-numbered pages on right"),
            QStringLiteral("No preference")};
}

// Follows the numeric order of TPDFPageMode in the same way: choosing "Show the thumbnails pane",
// index 2, stores TPDFPageMode(2).
QStringList PageModes()
{
    return {QStringLiteral("Normal view"),
            QStringLiteral("Show the outlines pane"),
            QStringLiteral("Show the thumbnails pane"),
            QStringLiteral("Show the document in full screen mode"),
            QStringLiteral("Optional content group panel visible"),
            QStringLiteral("Attachments panel visible")};
}

// The index is the TPDFZoomMode value and not a percentage: "100%" is the eighth entry, so it is
// stored as TPDFZoomMode(7).
QStringList Zooms()
{
    return {QStringLiteral("Default"),      QStringLiteral("Fit in windows"),
            QStringLiteral("Fit to width"), QStringLiteral("10%"),
            QStringLiteral("25%"),          QStringLiteral("50%"),
            QStringLiteral("75%"),          QStringLiteral("100%"),
            QStringLiteral("150%"),         QStringLiteral("200%"),
            QStringLiteral("400%")};
}

// Returns the edit it was given, so that it can be wrapped around AddLabeledEdit in a single
// assignment.
QLineEdit* PasswordEdit(QLineEdit* Edit)
{
    Edit->setEchoMode(QLineEdit::Password);
    return Edit;
}

QComboBox* AddList(QGridLayout* Grid, const QString& Caption, const char* Name, QWidget* Parent)
{
    auto* List = new QComboBox(Parent);
    List->setObjectName(QString::fromLatin1(Name));
    // The row is read once, before anything is added, because adding the label makes the grid
    // grow; a second call to rowCount() would put the list one row below its caption. On the
    // document information page row 0 is taken by "Initial view:", so the three lists get rows 1,
    // 2 and 3.
    const int Row = Grid->rowCount();
    Grid->addWidget(new QLabel(Caption, Parent), Row, 0);
    Grid->addWidget(List, Row, 1);
    return List;
}

// A silent abort when Password and Confirm differ: the message first.
void CheckConfirmed(const QLineEdit* Password, const QLineEdit* Confirm, const char* Message, const char* Abort)
{
    // The match is exact, including case. Two empty fields also match, so a password may be left
    // blank.
    if (Password->text() == Confirm->text())
        return;
    MessageService().ShowMessage(TranslateText(QString::fromLatin1(Message)));
    throw EAbort(QString::fromLatin1(Abort));
}

}  // namespace

// ------------------------------------------------------------ bases

void TCommonPDFFileWizardFrame::Prepare()
{
    TCommonWizardFrame::Prepare();
    // Derived pages use FProps without testing it, so an override of Prepare has to call this one
    // before it touches the pointer.
    FProps = FindSubOptions<TPDFFileProperties>(*this, "PDF");
}

TCommonPaperWizardFrame::TCommonPaperWizardFrame(QWidget* AOwner) : TCommonWizardFrame(AOwner)
{
    // The label is created here but put into no layout; a derived page has to place it in its own,
    // as the margins page does below its edits.
    lbComment = new QLabel(QStringLiteral("It works for MSG, HTML etc only. \nIf you works with PDF or DOC files, the "
                                          "original file's settings will be applied."),
                           Client());
    lbComment->setObjectName(QStringLiteral("lbComment"));
    lbComment->setWordWrap(true);
}

void TCommonPaperWizardFrame::Prepare()
{
    TCommonWizardFrame::Prepare();
    FProps = FindSubOptions<TPaperProperties>(*this, "Paper");
    // The note is shown only when the paper options carry pwoCommentFormats. This needs FProps, so
    // it cannot be decided in the constructor.
    lbComment->setVisible(FProps->WizardOptions().testFlag(pwoCommentFormats));
}

void TCommonDocFileWizardFrame::Prepare()
{
    TCommonWizardFrame::Prepare();
    // The "Doc" counterpart of the other two bases: FProps has a different type here, so a page's
    // base class decides which option group it edits.
    FProps = FindSubOptions<TDocFileProperties>(*this, "Doc");
}

// ------------------------------------------------------------ margins

TPaperMarginWizardFrame::TPaperMarginWizardFrame(QWidget* AOwner) : TCommonPaperWizardFrame(AOwner)
{
    Label1->setText(QStringLiteral("Specify the page margins (inches)"));
    auto* Layout = new QVBoxLayout(Client());
    auto* Grid = new QGridLayout;
    Margins = MakeMarginEdits(Grid, Client());
    Layout->addLayout(Grid);
    // The stretch takes up the spare height, keeping the edits at the top and the comment at the
    // bottom of the page.
    Layout->addStretch();
    Layout->addWidget(lbComment);
}

void TPaperMarginWizardFrame::Load()
{
    TCommonPaperWizardFrame::Load();
    // The numbers are shown as GetMarginIdx returns them and Save passes them back unchanged; the
    // page itself converts no units, although its heading speaks of inches.
    Margins.edLeft->SetValue(FProps->GetMarginIdx(pmLeft));
    Margins.edRight->SetValue(FProps->GetMarginIdx(pmRight));
    Margins.edTop->SetValue(FProps->GetMarginIdx(pmTop));
    Margins.edBottom->SetValue(FProps->GetMarginIdx(pmBottom));
}

void TPaperMarginWizardFrame::Save()
{
    TCommonPaperWizardFrame::Save();
    FProps->SetMarginIdx(pmLeft, Margins.edLeft->Value());
    FProps->SetMarginIdx(pmRight, Margins.edRight->Value());
    FProps->SetMarginIdx(pmTop, Margins.edTop->Value());
    FProps->SetMarginIdx(pmBottom, Margins.edBottom->Value());
}

// ------------------------------------------------------------ compression

TWizardPDFCompressionFrame::TWizardPDFCompressionFrame(QWidget* AOwner) : TCommonPDFFileWizardFrame(AOwner)
{
    Label1->setText(QStringLiteral("Select document compression level"));
    // The captions have to follow the numeric values of TPDFCompression: "Maximum", index 2, is
    // saved as TPDFCompression(2).
    rgCompression =
        MakeRadioGroup(QStringLiteral("Compression level"), "rgCompression",
                       {QStringLiteral("Fastest"), QStringLiteral("Normal"), QStringLiteral("Maximum")}, Client());
    auto* Layout = new QVBoxLayout(Client());
    Layout->addWidget(rgCompression);
    Layout->addStretch();
}

void TWizardPDFCompressionFrame::Load()
{
    TCommonPDFFileWizardFrame::Load();
    rgCompression->SetItemIndex(FProps->Compression());
}

void TWizardPDFCompressionFrame::Save()
{
    TCommonPDFFileWizardFrame::Save();
    // With nothing selected the index is below 0, and the stored level is kept.
    if (rgCompression->ItemIndex() >= 0)
        FProps->SetCompression(TPDFCompression(rgCompression->ItemIndex()));
}

// ------------------------------------------------------------ encryption

TWizardPDFEncyptionFrame::TWizardPDFEncyptionFrame(QWidget* AOwner) : TCommonPDFFileWizardFrame(AOwner)
{
    Label1->setText(QStringLiteral("You can protect PDF document"));
    QWidget* Page = Client();
    cbEncrypt = MakeCheckBox(QStringLiteral("Encrypt document"), "cbEncrypt", Page);
    gbEncryption = new QGroupBox(Page);
    gbEncryption->setObjectName(QStringLiteral("gbEncryption"));
    auto* Passwords = new QGridLayout(gbEncryption);
    edOwnerPassword =
        PasswordEdit(AddLabeledEdit(Passwords, QStringLiteral("Owner password:"), "edOwnerPassword", gbEncryption));
    edOwnerConfirm =
        PasswordEdit(AddLabeledEdit(Passwords, QStringLiteral("Confirm:"), "edOwnerConfirm", gbEncryption));
    edUserPassword =
        PasswordEdit(AddLabeledEdit(Passwords, QStringLiteral("User password:"), "edUserPassword", gbEncryption));
    edUserConfirm = PasswordEdit(AddLabeledEdit(Passwords, QStringLiteral("Confirm:"), "edUserConfirm", gbEncryption));
    // The permissions box is a child of gbEncryption, so disabling the outer group disables the
    // permissions along with the password fields.
    gbPermissions = new QGroupBox(QStringLiteral("Permissions"), gbEncryption);
    gbPermissions->setObjectName(QStringLiteral("gbPermissions"));
    auto* Boxes = new QGridLayout(gbPermissions);
    // A caption's position is the number of its permission bit, so this order must follow the
    // TPDFUserPermission flags. There must be at least as many captions as there are boxes in
    // cbPermissions, since the loop reads one for each box.
    const QStringList Captions = {QStringLiteral("Copy"),
                                  QStringLiteral("Modify"),
                                  QStringLiteral("Print"),
                                  QStringLiteral("Form Fill"),
                                  QStringLiteral("Annotation"),
                                  QStringLiteral("Accessibility"),
                                  QStringLiteral("Document Assembly"),
                                  QStringLiteral("High Resolution Print")};
    for (int I = 0; I < int(cbPermissions.size()); ++I) {
        cbPermissions[I] = new QCheckBox(Captions[I], gbPermissions);
        cbPermissions[I]->setObjectName(QStringLiteral("cbPermission%1").arg(I));
        // Fills two columns row by row: box 5, "Accessibility", goes to row 2, column 1.
        Boxes->addWidget(cbPermissions[I], I / 2, I % 2);
    }
    // Placed in the first row after the password edits and stretched over both the caption and the
    // edit column.
    Passwords->addWidget(gbPermissions, Passwords->rowCount(), 0, 1, 2);
    auto* Layout = new QVBoxLayout(Page);
    Layout->addWidget(cbEncrypt);
    Layout->addWidget(gbEncryption);
    Layout->addStretch();
    connect(cbEncrypt, &QCheckBox::toggled, this, &TWizardPDFEncyptionFrame::cbEncryptClick);
}

void TWizardPDFEncyptionFrame::Prepare()
{
    TCommonPDFFileWizardFrame::Prepare();
    // The encryption object is reached through FProps, which is set only once the base Prepare has
    // run. Load and Save work on this pointer.
    FEncrypt = FProps->Encrypt();
}

void TWizardPDFEncyptionFrame::Load()
{
    TCommonPDFFileWizardFrame::Load();
    cbEncrypt->setChecked(FEncrypt->IsEncrypt());
    // The toggled signal is emitted only when the state changes. If encryption is off and the box
    // was already unchecked, setChecked triggers nothing, so the group's enabled state is set here
    // explicitly.
    cbEncryptClick();
    edOwnerPassword->setText(FEncrypt->OwnerPassword());
    edUserPassword->setText(FEncrypt->UserPassword());
    for (int I = 0; I < int(cbPermissions.size()); ++I)
        cbPermissions[I]->setChecked(FEncrypt->UserPermissions().testFlag(TPDFUserPermission(1 << I)));
}

void TWizardPDFEncyptionFrame::Save()
{
    TCommonPDFFileWizardFrame::Save();
    const bool Encrypt = cbEncrypt->isChecked();
    // Both confirmations are checked before the first write to FEncrypt, so an EAbort leaves the
    // stored encryption settings as they were. With encryption off the passwords are not compared
    // at all.
    if (Encrypt) {
        CheckConfirmed(edOwnerPassword, edOwnerConfirm, "Owner password not successfully confirmed!",
                       "owner password not confirmed");
        CheckConfirmed(edUserPassword, edUserConfirm, "User password not successfully confirmed!",
                       "user password not confirmed");
    }
    // writing a password sets IsEncrypt, so the flag follows the passwords
    FEncrypt->SetUserPermissions({});
    // With encryption off both passwords are overwritten with empty strings, so unchecking the box
    // and saving also discards the stored passwords.
    FEncrypt->SetOwnerPassword(Encrypt ? edOwnerPassword->text() : QString());
    FEncrypt->SetUserPassword(Encrypt ? edUserPassword->text() : QString());
    FEncrypt->SetIsEncrypt(Encrypt);
    // The permissions were already cleared above, so an unencrypted document ends up with none,
    // whatever the disabled boxes show.
    if (!Encrypt)
        return;
    // Rebuilt from the boxes alone: "Copy" and "Print" checked give bits 0 and 2, that is 1 + 4 =
    // 5.
    TPDFUserPermissions Permissions;
    for (int I = 0; I < int(cbPermissions.size()); ++I)
        Permissions.setFlag(TPDFUserPermission(1 << I), cbPermissions[I]->isChecked());
    FEncrypt->SetUserPermissions(Permissions);
}

void TWizardPDFEncyptionFrame::cbEncryptClick()
{
    // Called by the toggled signal and directly by Load. Disabling the group leaves its contents
    // alone, so text typed earlier is still there when the box is checked again.
    gbEncryption->setEnabled(cbEncrypt->isChecked());
}

// ------------------------------------------------------------ document information

TWizardPdfDocInfoFrame::TWizardPdfDocInfoFrame(QWidget* AOwner) : TCommonPDFFileWizardFrame(AOwner)
{
    Label1->setText(QStringLiteral("Document information"));
    QWidget* Page = Client();
    auto* Texts = new QGridLayout;
    edAuthor = AddLabeledEdit(Texts, QStringLiteral("Author:"), "edAuthor", Page);
    edCreator = AddLabeledEdit(Texts, QStringLiteral("Creator:"), "edCreator", Page);
    edKeywords = AddLabeledEdit(Texts, QStringLiteral("Keywords:"), "edKeywords", Page);
    edSubject = AddLabeledEdit(Texts, QStringLiteral("Subject:"), "edSubject", Page);
    edTitle = AddLabeledEdit(Texts, QStringLiteral("Title:"), "edTitle", Page);
    auto* Checks = new QGridLayout;
    cbNonSearch = MakeCheckBox(QStringLiteral("Non-searchable document"), "cbNonSearch", Page);
    cbPDFA = MakeCheckBox(QStringLiteral("PDF/A"), "cbPDFA", Page);
    cbLinearized = MakeCheckBox(QStringLiteral("Fast Web view (liniarized)"), "cbLinearized", Page);
    cbFontEmbedding = MakeCheckBox(QStringLiteral("Font embedding"), "cbFontEmbedding", Page);
    Checks->addWidget(cbNonSearch, 0, 0);
    Checks->addWidget(cbPDFA, 0, 1);
    Checks->addWidget(cbLinearized, 1, 0);
    Checks->addWidget(cbFontEmbedding, 1, 1);
    bvLine = new QFrame(Page);
    bvLine->setObjectName(QStringLiteral("bvLine"));
    bvLine->setFrameShape(QFrame::HLine);
    auto* View = new QGridLayout;
    View->addWidget(new QLabel(QStringLiteral("Initial view:"), Page), 0, 0, 1, 2);
    cbPageLayout = AddList(View, QStringLiteral("Page layout:"), "cbPageLayout", Page);
    cbPageMode = AddList(View, QStringLiteral("Page mode:"), "cbPageMode", Page);
    cbDefaultZoom = AddList(View, QStringLiteral("Default zoom:"), "cbDefaultZoom", Page);
    View->setColumnStretch(1, 1);
    auto* Layout = new QVBoxLayout(Page);
    Layout->addLayout(Texts);
    Layout->addLayout(Checks);
    Layout->addWidget(bvLine);
    Layout->addLayout(View);
    Layout->addStretch();
    // Connected to clicked, so the user's clicks call Changed while the setChecked calls in Load
    // do not.
    for (QCheckBox* Box : {cbPDFA, cbLinearized, cbFontEmbedding})
        connect(Box, &QCheckBox::clicked, this, &TWizardPdfDocInfoFrame::Changed);
}

void TWizardPdfDocInfoFrame::Prepare()
{
    TCommonPDFFileWizardFrame::Prepare();
    // The lists are filled here and not in the constructor, so Load depends on this having run:
    // selecting an index in an empty combo box leaves it at -1. addItems appends, so a second run
    // would repeat the entries.
    cbPageLayout->addItems(PageLayouts());
    cbPageMode->addItems(PageModes());
    cbDefaultZoom->addItems(Zooms());
    // The box is only hidden when the feature bit is missing. Load still fills it and Save still
    // writes it, so the stored PDF/A setting passes through unchanged.
    cbPDFA->setVisible((FProps->Features() & PDFAFeature) != 0);
}

void TWizardPdfDocInfoFrame::Load()
{
    TCommonPDFFileWizardFrame::Load();
    // A named object that lives until Load returns, so it covers all the assignments below;
    // without a name it would be destroyed on this very line.
    const TFrameUpdate Loading(*this);
    const TPDFInfoProperties* Info = FProps->Info();
    edAuthor->setText(Info->Author);
    edCreator->setText(Info->Creator);
    edKeywords->setText(Info->Keywords);
    edSubject->setText(Info->Subject);
    edTitle->setText(Info->Title);
    cbPDFA->setChecked(FProps->PDFA());
    cbNonSearch->setChecked(FProps->Options().testFlag(poNoSearchable));
    cbLinearized->setChecked(FProps->Options().testFlag(poLinearized));
    // The box reduces the embedding mode to on or off: any mode except feNone appears checked, and
    // Save stores a checked box as feSubset.
    cbFontEmbedding->setChecked(FProps->FontEmbedding() != feNone);
    const TPDFViewProperties* View = FProps->View();
    // The enum values serve as list indexes. A value outside the list leaves the combo box without
    // a selection.
    cbPageLayout->setCurrentIndex(View->PageLayout());
    cbPageMode->setCurrentIndex(View->PageMode());
    cbDefaultZoom->setCurrentIndex(View->PageZoom());
}

void TWizardPdfDocInfoFrame::Save()
{
    TCommonPDFFileWizardFrame::Save();
    TPDFInfoProperties* Info = FProps->Info();
    Info->Author = edAuthor->text();
    Info->Creator = edCreator->text();
    Info->Keywords = edKeywords->text();
    Info->Subject = edSubject->text();
    Info->Title = edTitle->text();
    FProps->SetPDFA(cbPDFA->isChecked());
    // Starts from the current options and changes two flags, so the other options in the set
    // survive the page.
    TPDFOptions Options = FProps->Options();
    Options.setFlag(poNoSearchable, cbNonSearch->isChecked());
    Options.setFlag(poLinearized, cbLinearized->isChecked());
    FProps->SetOptions(Options);
    FProps->SetFontEmbedding(cbFontEmbedding->isChecked() ? feSubset : feNone);
    TPDFViewProperties* View = FProps->View();
    // An index of -1 means no selection. Skipping the write then keeps a stored value that the
    // list could not show.
    if (cbPageLayout->currentIndex() >= 0)
        View->SetPageLayout(TPDFPageLayout(cbPageLayout->currentIndex()));
    if (cbPageMode->currentIndex() >= 0)
        View->SetPageMode(TPDFPageMode(cbPageMode->currentIndex()));
    if (cbDefaultZoom->currentIndex() >= 0)
        View->SetPageZoom(TPDFZoomMode(cbDefaultZoom->currentIndex()));
}

void TWizardPdfDocInfoFrame::resizeEvent(QResizeEvent* Event)
{
    TCommonPDFFileWizardFrame::resizeEvent(Event);
    const int Width = Client()->width();
    // The line keeps the same gap on the right as on the left: with a width of 400 and the line at
    // x = 10 it may be 380 wide. The limit is held at 0 or more because a widget's maximum width
    // must not be negative.
    bvLine->setMaximumWidth(std::max(0, Width - 2 * bvLine->x()));
    // Each list may reach up to ListRightGap before the right edge, measured from its own left
    // side: a list at x = 100 on a page 400 wide gets at most 292.
    for (QComboBox* List : {cbPageLayout, cbPageMode, cbDefaultZoom})
        List->setMaximumWidth(std::max(0, Width - ListRightGap - List->x()));
}

// ------------------------------------------------------------ signature

TWizardPDFSignFrame::TWizardPDFSignFrame(QWidget* AOwner) : TCommonPDFFileWizardFrame(AOwner)
{
    Label1->setText(QStringLiteral("Sign pdf document"));
    QWidget* Page = Client();
    auto* Grid = new QGridLayout;
    edSertificate = new TButtonEdit(Page);
    edSertificate->setObjectName(QStringLiteral("edSertificate"));
    // The certificate field is a TButtonEdit, which AddLabeledEdit does not make, so it and its
    // caption are placed in row 0 by hand before the plain edits are added.
    Grid->addWidget(new QLabel(QStringLiteral("Certificate (pfx file)"), Page), 0, 0);
    Grid->addWidget(edSertificate, 0, 1);
    edPFXPassword = PasswordEdit(AddLabeledEdit(Grid, QStringLiteral("Certificate password:"), "edPFXPassword", Page));
    edLocation = AddLabeledEdit(Grid, QStringLiteral("Location:"), "edLocation", Page);
    edContact = AddLabeledEdit(Grid, QStringLiteral("Contact:"), "edContact", Page);
    edReason = AddLabeledEdit(Grid, QStringLiteral("Reason:"), "edReason", Page);
    edSignName = AddLabeledEdit(Grid, QStringLiteral("Sign Name:"), "edSignName", Page);
    auto* Layout = new QVBoxLayout(Page);
    Layout->addLayout(Grid);
    Layout->addStretch();
    connect(edSertificate, &TButtonEdit::ButtonClick, this,
            [this] { RunGuarded([this] { edSertificateButtonClick(); }); });
}

void TWizardPDFSignFrame::Prepare()
{
    TCommonPDFFileWizardFrame::Prepare();
    // Points at the signature settings inside the PDF options, so Save can assign to the fields
    // directly and has nothing to hand back to FProps.
    FSign = FProps->Sign();
}

void TWizardPDFSignFrame::Load()
{
    TCommonPDFFileWizardFrame::Load();
    edSertificate->setText(FSign->PFXFile);
    edPFXPassword->setText(FSign->PFXPassword);
    edLocation->setText(FSign->Location);
    edContact->setText(FSign->Contact);
    edReason->setText(FSign->Reason);
    edSignName->setText(FSign->SignName);
}

void TWizardPDFSignFrame::Save()
{
    TCommonPDFFileWizardFrame::Save();
    FSign->PFXFile = edSertificate->text();
    FSign->PFXPassword = edPFXPassword->text();
    FSign->Location = edLocation->text();
    FSign->Contact = edContact->text();
    FSign->Reason = edReason->text();
    FSign->SignName = edSignName->text();
}

void TWizardPDFSignFrame::edSertificateButtonClick()
{
    TFileDialogData Data;
    Data.Title = TranslateText(QStringLiteral("Open sertificate file"));
    // The filter is a chain of caption and pattern pairs separated by "|". Only the captions are
    // translated; the patterns are added outside the translated text so that a translation cannot
    // alter them.
    Data.Filter = TranslateText(QStringLiteral("PFX files")) + QStringLiteral(" (*.pfx)|*.pfx|")
                  + TranslateText(QStringLiteral("Any files")) + QStringLiteral(" (*.*)|*.*");
    // FileName works in both directions: it passes in the current path and holds the chosen one
    // afterwards. It is read back only when the dialog reports success, so cancelling leaves the
    // edit unchanged.
    Data.FileName = edSertificate->text();
    // the dialog service's open dialog takes existing files only
    if (DialogService().OpenFile(Data))
        edSertificate->setText(Data.FileName);
}

// ------------------------------------------------------------ document combine

TDocFileCombineOptionsWizardFrame::TDocFileCombineOptionsWizardFrame(QWidget* AOwner)
    : TCommonDocFileWizardFrame(AOwner)
{
    Label1->setText(QStringLiteral("Combine docs"));
    cbTOC = MakeCheckBox(QStringLiteral("Add Table of Content"), "cbTOC", Client());
    cbEveryFileNewPage = MakeCheckBox(QStringLiteral("Start new file from new page"), "cbEveryFileNewPage", Client());
    auto* Layout = new QVBoxLayout(Client());
    Layout->addWidget(cbTOC);
    Layout->addWidget(cbEveryFileNewPage);
    Layout->addStretch();
}

void TDocFileCombineOptionsWizardFrame::Load()
{
    TCommonDocFileWizardFrame::Load();
    cbTOC->setChecked(FProps->CombineOptions().testFlag(cdoTOC));
    cbEveryFileNewPage->setChecked(FProps->CombineOptions().testFlag(cdoEveryFileNewPage));
}

void TDocFileCombineOptionsWizardFrame::Save()
{
    TCommonDocFileWizardFrame::Save();
    // Built from an empty set, unlike the PDF options of the document information page: the two
    // boxes define the whole value, and any other combine flag is cleared by Save.
    TCombineDocOptions Options;
    Options.setFlag(cdoTOC, cbTOC->isChecked());
    Options.setFlag(cdoEveryFileNewPage, cbEveryFileNewPage->isChecked());
    FProps->SetCombineOptions(Options);
}

// Ties each page class to the name it is registered under. The three TCommon bases are not listed,
// as they only supply FProps to the pages.
void RegisterPdfPaperDocPages()
{
    RegisterWizardFrame(FrameClassOf<TPaperMarginWizardFrame>(), QStringLiteral("PaperMargins"));
    RegisterWizardFrame(FrameClassOf<TWizardPDFCompressionFrame>(), QStringLiteral("PDFCompression"));
    RegisterWizardFrame(FrameClassOf<TWizardPDFEncyptionFrame>(), QStringLiteral("PDFEncryption"));
    RegisterWizardFrame(FrameClassOf<TWizardPdfDocInfoFrame>(), QStringLiteral("PDFDocInfo"));
    RegisterWizardFrame(FrameClassOf<TWizardPDFSignFrame>(), QStringLiteral("PDFSign"));
    RegisterWizardFrame(FrameClassOf<TDocFileCombineOptionsWizardFrame>(), QStringLiteral("DocCombineOptions"));
}
