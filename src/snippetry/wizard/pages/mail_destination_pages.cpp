#include "snippetry/wizard/pages/mail_destination_pages.h"

#include "platform/ui/dialog_service.h"
#include "platform/widgets/button_edit.h"
#include "snippetry/foundation/file_list.h"
#include "snippetry/foundation/file_names.h"
#include "snippetry/options/command_keys.h"
#include "snippetry/wizard/app_exceptions.h"
#include "snippetry/wizard/pages/format_frame_manager.h"
#include "snippetry/wizard/pages/mail_attach_pages_common.h"
#include "snippetry/wizard/pages/page_registrations.h"
#include "snippetry/wizard/pages/wizard_file_helper.h"
#include "snippetry/wizard/wizard_manager.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {

constexpr int Left = 16;
constexpr int RowHeight = 24;
constexpr int RowStep = 26;
constexpr int ControlWidth = 440;
constexpr int ButtonWidth = 200;
constexpr int ErrorGap = 8;
constexpr int RightGap = 16;
// A combined name is made different from the sources at most this often.
constexpr int MaxConvertedMarks = 3;

// Names Control and lays it out as a row of the page at Top.
void PutRow(QWidget* Control, const char* Name, int Top, int Width = ControlWidth)
{
    Control->setObjectName(QLatin1String(Name));
    Control->setGeometry(Left, Top, Width, RowHeight);
}

// Replaces the base page's handler of a button.
template <class F>
void Rewire(QPushButton* Button, QObject* Page, F&& Handler)
{
    QObject::disconnect(Button, &QPushButton::clicked, Page, nullptr);
    QObject::connect(Button, &QPushButton::clicked, Page, [Handler] { RunGuarded(Handler); });
}

}  // namespace

// ------------------------------------------------------------ MailSelectFile

TMailWizardFileFrame::TMailWizardFileFrame(QWidget* AOwner) : TWizardFileFrame(AOwner)
{
    btnUseSource->hide();
}

void TMailWizardFileFrame::Save()
{
    TWizardFileFrame::Save();
    MailPropertiesOf(*this)->SetUseFileNameTemplate(false);
}

// ------------------------------------------------------------ MailSelectSingleFile

TMailWizardSingleFileFrame::TMailWizardSingleFileFrame(QWidget* AOwner) : TMailWizardFileFrame(AOwner)
{
    QWidget* Page = Client();
    if (auto* Caption = Page->findChild<QLabel*>(QStringLiteral("lbFileName")))
        Caption->hide();
    rbFileName = new QRadioButton(QStringLiteral("File name:"), Page);
    PutRow(rbFileName, "rbFileName", edFileName->y() - RowStep);
    // room for the template mode's rows under the file name
    MoveControlsBelow(edFileName, 4 * RowStep + ErrorGap);
    const int Top = edFileName->y() + RowStep;
    rbTemplate = new QRadioButton(QStringLiteral("Use file name template"), Page);
    PutRow(rbTemplate, "rbTemplate", Top);
    lbFolder = new QLabel(QStringLiteral("Folder:"), Page);
    PutRow(lbFolder, "lbFolder", Top + RowStep);
    edFolder = new TButtonEdit(Page);
    PutRow(edFolder, "edFolder", Top + 2 * RowStep);
    edFolder->SetButtonCaption(QStringLiteral("..."));
    SpTBXButton1 = new QPushButton(QStringLiteral("Set this path as default"), Page);
    PutRow(SpTBXButton1, "SpTBXButton1", Top + 3 * RowStep, ButtonWidth);
    TWizardFolderHelper::AddCurrentFolderButton(edFolder);

    for (QRadioButton* Button : {rbFileName, rbTemplate})
        connect(Button, &QRadioButton::clicked, this, [this] { ApplyMode(); });
    connect(edFolder, &QLineEdit::textChanged, this, [this] { CheckDestination(); });
    connect(edFolder, &TButtonEdit::ButtonClick, this, [this] { RunGuarded([this] { BrowseFolder(); }); });
    Rewire(bnSetDefault, this, [this] { SetPathAsDefault(); });
    Rewire(SpTBXButton1, this, [this] { SetPathAsDefault(); });
}

bool TMailWizardSingleFileFrame::TemplateMode() const
{
    return rbTemplate->isChecked();
}

void TMailWizardSingleFileFrame::Prepare()
{
    TMailWizardFileFrame::Prepare();
    edFolder->resize(std::max(Client()->width() - edFolder->x() - RightGap, RowHeight), edFolder->height());
}

void TMailWizardSingleFileFrame::Load()
{
    TMailWizardFileFrame::Load();
    const bool Template = MailPropertiesOf(*this)->UseTemplateForSingleItem();
    rbFileName->setChecked(!Template);
    rbTemplate->setChecked(Template);
    edFolder->setText(ExtractFolderPart(edFileName->text()));
    ApplyMode();
}

void TMailWizardSingleFileFrame::ApplyMode()
{
    const bool Template = TemplateMode();
    edFileName->setEnabled(!Template);
    lbFolder->setEnabled(Template);
    edFolder->setEnabled(Template);
    Changed();
    CheckDestination();
}

bool TMailWizardSingleFileFrame::CheckDestination()
{
    if (!TemplateMode())
        return TMailWizardFileFrame::CheckDestination();
    QString Error;
    FValid = TWizardFolderHelper::CheckFolder(edFolder, Properties(), Error);
    if (!FValid)
        DestinationRejected();
    ShowPathCheck(lbError, FValid, Error);
    EnableOK(FValid);
    return FValid;
}

void TMailWizardSingleFileFrame::DestinationRejected()
{
    const QWidget* Active = TemplateMode() ? static_cast<QWidget*>(edFolder) : edFileName;
    lbError->move(lbError->x(), Active->y() + Active->height() + ErrorGap);
}

void TMailWizardSingleFileFrame::SetPathAsDefault()
{
    SetDefaultFolder(TemplateMode() ? edFolder->text() : ExtractFolderPart(edFileName->text()));
}

void TMailWizardSingleFileFrame::BrowseFolder()
{
    QString Folder = edFolder->text();
    if (DialogService().SelectFolder(TranslateText(QStringLiteral("Destination folder")), Folder))
        edFolder->setText(Folder);
}

void TMailWizardSingleFileFrame::Save()
{
    TMailWizardFileFrame::Save();
    TMailProperties* Options = MailPropertiesOf(*this);
    const bool Template = TemplateMode();
    Options->SetUseFileNameTemplate(Template);
    Options->SetCombineFiles(false);
    Options->SetUseTemplateForSingleItem(Template);
    if (Template)
        Options->SetDestination(IncludeTrailingPathSeparator(edFolder->text()));
}

TEMLWizardFileFrame::TEMLWizardFileFrame(QWidget* AOwner) : TMailWizardSingleFileFrame(AOwner)
{
    btnUseSource->show();
}

// ------------------------------------------------------------ MailSelectFolder

TMailWizardFolderFrame::TMailWizardFolderFrame(QWidget* AOwner) : TWizardFolderFrame(AOwner)
{
    QWidget* Page = Client();
    btnUseSource->hide();
    for (QWidget* Control : Page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        Control->move(Control->x(), Control->y() + RowStep);
    rbSeparate = new QRadioButton(QStringLiteral("Each email into a separate file"), Page);
    PutRow(rbSeparate, "rbSeparate", RowStep / 2);
    MoveControlsBelow(cbKeepStructure, 3 * RowStep + ErrorGap);
    const int Top = cbKeepStructure->y() + RowStep;
    rbCombine = new QRadioButton(QStringLiteral("Combine all emails into one document"), Page);
    PutRow(rbCombine, "rbCombine", Top);
    lbFileName = new QLabel(QStringLiteral("File name:"), Page);
    PutRow(lbFileName, "lbFileName", Top + RowStep);
    edFileName = new TButtonEdit(Page);
    PutRow(edFileName, "edFileName", Top + 2 * RowStep);
    edFileName->SetButtonCaption(QStringLiteral("..."));
    FWideControls.append(edFileName);
    TWizardFileHelper::AddCurrentFolderButton(edFileName);

    for (QRadioButton* Button : {rbSeparate, rbCombine})
        connect(Button, &QRadioButton::clicked, this, [this] { ApplyMode(); });
    connect(edFileName, &QLineEdit::returnPressed, this, [this] { CheckFolder(); });
    connect(edFileName, &TButtonEdit::ButtonClick, this,
            [this] { RunGuarded([this] { TWizardFileHelper::ExecuteFileDialog(edFileName, Properties()); }); });
    Rewire(bnSetDefault, this, [this] { SetPathAsDefault(); });
}

bool TMailWizardFolderFrame::CombineMode() const
{
    return rbCombine->isChecked();
}

void TMailWizardFolderFrame::Load()
{
    TWizardFolderFrame::Load();
    const TMailProperties* Options = MailPropertiesOf(*this);
    rbCombine->setChecked(Options->CombineFiles());
    rbSeparate->setChecked(!Options->CombineFiles());
    cbKeepStructure->setChecked(Options->KeepFolderStructure());
    QWidget* Focus = CombineMode() && edFileName->isEnabled() ? static_cast<QWidget*>(edFileName) : edFolder;
    Focus->setFocus();
    ApplyMode();
}

void TMailWizardFolderFrame::ApplyMode()
{
    const bool Combine = CombineMode();
    for (QWidget* Control : std::initializer_list<QWidget*>{edFolder, cbKeepStructure})
        Control->setEnabled(!Combine);
    if (auto* Caption = Client()->findChild<QLabel*>(QStringLiteral("lbFolder")))
        Caption->setEnabled(!Combine);
    lbFileName->setEnabled(Combine);
    edFileName->setEnabled(Combine);
    if (!Combine) {
        if (edFolder->text().isEmpty())
            edFolder->setText(ExtractFolderPart(edFileName->text()));
        CheckFolder();
    } else {
        if (edFileName->text().isEmpty())
            ProposeCombinedName();
        CheckCombinedName();
    }
    Changed();
}

void TMailWizardFolderFrame::ProposeCombinedName()
{
    const TCustomProperties* Options = Properties();
    const TFileList& List = Options->List();
    const QString First = List.Count() > 0 ? List.Paths(0) : QString();
    QString Name = ExtractNamePart(ExcludeTrailingPathSeparator(ExtractFolderPart(First)));
    if (Name.isEmpty())
        Name = ExtractNamePart(First);
    const QString Ext = Options->DefaultExt.startsWith(u'.') ? Options->DefaultExt : u'.' + Options->DefaultExt;
    Name = ExtractFileBaseName(Name, true) + Ext;
    const QString Folder = edFolder->text().isEmpty() ? DefaultFolder : edFolder->text();
    edFileName->setText(Folder.isEmpty() ? Name : IncludeTrailingPathSeparator(Folder) + Name);
    const QString Mark = QStringLiteral(" (") + TranslateText(QStringLiteral("converted")) + u')';
    for (int Marks = 0; Marks < MaxConvertedMarks && !CheckCombinedName(); ++Marks)
        edFileName->setText(ExtractFileBaseName(edFileName->text(), true) + Mark + Ext);
}

bool TMailWizardFolderFrame::CheckCombinedName()
{
    const QString Name = edFileName->text();
    QString Error;
    if (Name.trimmed().isEmpty())
        Error = QStringLiteral("File name can not be empty");
    else
        for (const QString& Source : Properties()->List().GetStringList(true))
            if (Source.compare(Name, Qt::CaseInsensitive) == 0)
                Error = QStringLiteral("Can not convert file to itself");
    lbError->setText(Error);
    EnableNext(Error.isEmpty());
    return Error.isEmpty();
}

void TMailWizardFolderFrame::SetPathAsDefault()
{
    SetDefaultFolder(CombineMode() ? ExtractFolderPart(edFileName->text())
                                   : IncludeTrailingPathSeparator(edFolder->text()));
}

void TMailWizardFolderFrame::Save()
{
    MailPropertiesOf(*this);  // refuses any other option set
    SaveFolderOrCombined(CombineMode(), edFileName->text());
}

TEMLWizardFolderFrame::TEMLWizardFolderFrame(QWidget* AOwner) : TMailWizardFolderFrame(AOwner)
{
    btnUseSource->show();
    Rewire(btnUseSource, this, [this] { UseSourceFolder(); });
}

void TEMLWizardFolderFrame::UseSourceFolder()
{
    btnUseSourceClick();
    if (CombineMode() && !edFolder->text().isEmpty() && !edFileName->text().isEmpty())
        edFileName->setText(IncludeTrailingPathSeparator(edFolder->text()) + ExtractNamePart(edFileName->text()));
}

// ------------------------------------------------------------ SelectPST and SelectMBox

TMailWizardPSTFileFrame::TMailWizardPSTFileFrame(QWidget* AOwner) : TMailWizardFileFrame(AOwner)
{
    Label1->setText(QStringLiteral("Select the destination"));
}

void TMailWizardPSTFileFrame::Prepare()
{
    TMailWizardFileFrame::Prepare();
    cbCopyDateStamps->hide();
}

void TMailWizardPSTFileFrame::Load()
{
    TWizardDestinationFrame::Load();
    edFileName->setText(Properties()->Destination());
    CheckDestination();
    edFileName->setFocus();
}

void TMailWizardPSTFileFrame::PrepareSaveDialog(TFileDialogData& Data)
{
    TMailWizardFileFrame::PrepareSaveDialog(Data);
    Data.OverwritePrompt = false;
}

TMailWizardMBoxFileFrame::TMailWizardMBoxFileFrame(QWidget* AOwner) : TMailWizardPSTFileFrame(AOwner)
{}

void TMailWizardMBoxFileFrame::Save()
{
    TMailWizardPSTFileFrame::Save();
    Properties()->SetCombineFiles(true);
}

void RegisterMailDestinationPages()
{
    RegisterWizardFrame(FrameClassOf<TMailWizardFileFrame>(), QStringLiteral("MailSelectFile"));
    RegisterWizardFrame(FrameClassOf<TMailWizardSingleFileFrame>(), QStringLiteral("MailSelectSingleFile"));
    RegisterWizardFrame(FrameClassOf<TEMLWizardFileFrame>(), QStringLiteral("EMLSelectFile"));
    RegisterWizardFrame(FrameClassOf<TMailWizardFolderFrame>(), QStringLiteral("MailSelectFolder"));
    RegisterWizardFrame(FrameClassOf<TEMLWizardFolderFrame>(), QStringLiteral("EMLSelectFolder"));
    RegisterWizardFrame(FrameClassOf<TMailWizardPSTFileFrame>(), QStringLiteral("SelectPST"));
    RegisterWizardFrame(FrameClassOf<TMailWizardMBoxFileFrame>(), QStringLiteral("SelectMBox"));
}
