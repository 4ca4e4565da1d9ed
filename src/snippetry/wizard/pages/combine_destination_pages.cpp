/*
 * Lets the user send converted documents into one file or into a folder, on three wizard pages
 * that share one helper part. TCombiDestination holds the radio buttons, the edits and the error
 * label; a page hands it the checks to use, loads it from the options and then calls rbClick to
 * settle the enabled states. A change of text or mode runs the check of the chosen mode, whose
 * result goes to the label, to the Next button and to the flag that the pages' CanNext reads. Save
 * writes the chosen path and mode back to the options.
 */
#include "snippetry/wizard/pages/combine_destination_pages.h"

#include "platform/core/csidl_folders.h"
#include "platform/ui/dialog_service.h"
#include "platform/widgets/button_edit.h"
#include "snippetry/foundation/file_list.h"
#include "snippetry/foundation/file_names.h"
#include "snippetry/foundation/file_routines.h"
#include "snippetry/foundation/shell_folders.h"
#include "snippetry/options/command_keys.h"
#include "snippetry/options/project_data.h"
#include "snippetry/wizard/app_exceptions.h"
#include "snippetry/wizard/pages/option_page_support.h"
#include "snippetry/wizard/pages/page_registrations.h"
#include "snippetry/wizard/pages/wizard_file_helper.h"
#include "snippetry/wizard/wizard_manager.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// A proposal is renamed at most this often while it names a source file.
constexpr int MaxRenames = 100;

// Accepts an extension with or without its dot: "pdf" and ".pdf" both give ".pdf". An empty one
// stays empty instead of becoming a lone dot, and callers test for that to see that there is no
// extension.
QString DottedExt(const QString& Ext)
{
    return Ext.isEmpty() || Ext.startsWith(u'.') ? Ext : u'.' + Ext;
}

TButtonEdit* MakePathEdit(const char* Name, QWidget* Parent)
{
    auto* Edit = new TButtonEdit(Parent);
    Edit->setObjectName(QString::fromLatin1(Name));
    return Edit;
}

QLabel* MakeCaption(const QString& Caption, const char* Name, QWidget* Parent)
{
    auto* Label = new QLabel(Caption, Parent);
    Label->setObjectName(QString::fromLatin1(Name));
    return Label;
}

QPushButton* MakeSetDefaultButton(const char* Name, QWidget* Parent)
{
    auto* Button = new QPushButton(QStringLiteral("Set this path as default"), Parent);
    Button->setObjectName(QString::fromLatin1(Name));
    return Button;
}

// The user's Documents folder, else the home folder.
QString DocumentsFolder()
{
    QString Folder;
    if (GetShellFolderPath(CSIDL_PERSONAL, Folder) && !Folder.isEmpty())
        return Folder;
    return QDir::homePath();
}

// An empty folder is ignored, so that a combined file name without a folder part, such as a.pdf,
// cannot wipe the stored default. With a project the value goes through its setter, without one
// into the global variable.
void StoreDefaultFolder(const QString& Folder)
{
    if (Folder.isEmpty())
        return;
    if (ProjectData)
        ProjectData->SetDefaultFolder(Folder);
    else
        DefaultFolder = Folder;
}

// The result is read off Error, so a new failing branch must put a non-empty message there. Null
// Options skip the comparison with the source files but not the test for an empty name.
bool CheckXLSFileName(const TCustomProperties* Options, const QLineEdit* Edit, QString& Error)
{
    if (Edit->text().trimmed().isEmpty())
        Error = TranslateText(QStringLiteral("File name can not be empty"));
    else if (Options && IsSourceFileName(*Options, Edit->text()))
        Error = TranslateText(QStringLiteral("Can not convert file to itself"));
    else
        Error.clear();
    return Error.isEmpty();
}

// The spreadsheet page's own rule: the folder must take a probe file.
bool CheckXLSFolder(const QLineEdit* Edit, QString& Error)
{
    // Blank text is ruled out first, so the probe is not tried without a folder name. A writable
    // folder may still leave a warning in Error although the check returns true; callers have to
    // judge by the return value, not by the text.
    const bool Writable = !Edit->text().trimmed().isEmpty() && !IsFolderReadOnly(Edit->text());
    Error = Writable ? TWizardPathHelper::DestinationWarning(Edit->text(), Edit->text())
                     : TranslateText(QStringLiteral("Can not create files in this folder"));
    return Writable;
}

}  // namespace

// Compares the names as text: C:\In\A.doc matches a listed c:\in\a.DOC. An empty list gives false.
bool IsSourceFileName(const TCustomProperties& Options, const QString& Name)
{
    const TFileList& List = Options.List();
    for (int I = 0; I < List.Count(); ++I)
        if (List.Paths(I).compare(Name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// ------------------------------------------------------------ shared part

TCombiDestination::TCombiDestination(TCommonWizardFrame& Page, const QString& CombineCaption,
                                     const QString& SeparateCaption)
    : FPage(Page)
{
    QWidget* Client = Page.Client();
    rbCombine = MakeRadioButton(CombineCaption, "rbCombine", Client);
    lbFileName = MakeCaption(QStringLiteral("File name:"), "lbFileName", Client);
    edFileName = MakePathEdit("edFileName", Client);
    rbSeparate = MakeRadioButton(SeparateCaption, "rbSeparate", Client);
    lbFolderName = MakeCaption(QStringLiteral("Folder name:"), "lbFolderName", Client);
    edFolder = MakePathEdit("edFolder", Client);
    lbError = MakeCaption(QString(), "lbError", Client);
    QPalette Red = lbError->palette();
    Red.setColor(QPalette::WindowText, Qt::red);
    lbError->setPalette(Red);
    // The error label is the last of the shared controls. What a page adds to Layout afterwards
    // therefore stands below it.
    Layout = new QVBoxLayout(Client);
    for (QWidget* Control : std::initializer_list<QWidget*>{rbCombine, lbFileName, edFileName, rbSeparate, lbFolderName,
                                                            edFolder, lbError})
        Layout->addWidget(Control);

    // The signal is clicked, which setChecked does not send. Choosing the mode from code, as Load
    // does, thus leaves the enabled states alone, and the page has to call rbClick itself.
    for (QRadioButton* Button : {rbCombine, rbSeparate})
        QObject::connect(Button, &QRadioButton::clicked, &Page, [this] { rbClick(); });
    // setText sends textChanged too, so a proposal made by code is checked like typed text. The
    // test for the enabled state keeps the edit of the other mode from overwriting the shared
    // label and flag: in separate mode a change of the file name must not decide about Next.
    QObject::connect(edFileName, &QLineEdit::textChanged, &Page, [this] {
        if (edFileName->isEnabled())
            CheckFileName();
    });
    QObject::connect(edFolder, &QLineEdit::textChanged, &Page, [this] {
        if (edFolder->isEnabled())
            CheckFolder();
    });
}

// Properties is asked at the time of a check and not captured here, so a page can call this in its
// constructor. A page that does not call it must set both functions itself before the first text
// change or Load, as calling an empty std::function throws.
void TCombiDestination::UseWizardChecks()
{
    FileNameCheck = [this](const QLineEdit* Edit, QString& Error) {
        return TWizardFileHelper::CheckFileName(Edit, FPage.Properties(), Error);
    };
    FolderCheck = [this](const QLineEdit* Edit, QString& Error) {
        return TWizardFolderHelper::CheckFolder(Edit, FPage.Properties(), Error);
    };
}

// Both modes report through here and share one flag, so the check that ran last decides. FValid is
// set before EnableOK, so that a CanNext asked from there already gives the new answer.
bool TCombiDestination::Show(bool Valid, const QString& Error)
{
    FValid = Valid;
    ShowPathCheck(lbError, Valid, Error);
    FPage.EnableOK(Valid);
    return Valid;
}

bool TCombiDestination::CheckFileName()
{
    QString Error;
    const bool Valid = FileNameCheck(edFileName, Error);
    return Show(Valid, Error);
}

bool TCombiDestination::CheckFolder()
{
    QString Error;
    const bool Valid = FolderCheck(edFolder, Error);
    return Show(Valid, Error);
}

// With DefaultExt "pdf", C:\in\a.doc is proposed as C:\in\a.pdf; without an extension or a path
// the text is taken as it is. Needs the page's option set, which is dereferenced untested.
void TCombiDestination::ProposeFileName(const QString& Path)
{
    const TCustomProperties* Options = FPage.Properties();
    const QString Ext = DottedExt(Options->DefaultExt);
    edFileName->setText(Ext.isEmpty() || Path.isEmpty() ? Path : ExtractFileBaseName(Path, true) + Ext);
    // Renaming helps only against a clash with a source file, so the loop also ends on a failure
    // of another kind and leaves its message standing. If C:\in\a.pdf is itself a source, the
    // first round makes it C:\in\a (converted).pdf and the next one checks that name. The limit
    // ends the loop should the new names keep clashing.
    for (int Renames = 0; Renames < MaxRenames && !CheckFileName() && IsSourceFileName(*Options, edFileName->text());
         ++Renames)
        edFileName->setText(TWizardFileHelper::PrepareName(edFileName->text()));
}

void TCombiDestination::Load(bool Combine)
{
    const TCustomProperties* Options = FPage.Properties();
    (Combine ? rbCombine : rbSeparate)->setChecked(true);
    if (Combine) {
        const QString Destination = Options->Destination();
        const QString Folder = ExtractFolderPart(Destination);
        QString Path = Destination;
        if (ExtractNamePart(Destination).isEmpty() && Options->List().Count() > 0) {
            // a destination folder takes the source's name, none its path
            const QString Source = Options->List().Paths(0);
            Path = Folder.isEmpty() ? Source : Folder + ExtractNamePart(Source);
        }
        ProposeFileName(Path);
        edFileName->setFocus();
    } else {
        edFolder->setText(Options->Destination());
        // A stored folder that fails its check is replaced by the Documents folder and checked
        // again, so the label and flag tell about the folder now shown. The calls are explicit
        // because textChanged does not come when the text stays the same, and its handler does
        // nothing while the edit is disabled.
        if (!CheckFolder()) {
            edFolder->setText(DocumentsFolder());
            CheckFolder();
        }
        edFolder->setFocus();
    }
}

// Each mode enables its controls before it fills its edit, so that the change handler takes part.
// An edit is filled only when empty, which keeps what the user typed when switching back and
// forth. The check is run even if no text changed, since the flag may still hold the other mode's
// result.
void TCombiDestination::rbClick()
{
    const bool Separate = rbSeparate->isChecked();
    lbFolderName->setEnabled(Separate);
    edFolder->setEnabled(Separate);
    if (Separate) {
        // Starts from the folder of the combined file: D:\out\a.pdf gives D:\out\.
        if (edFolder->text().isEmpty())
            edFolder->setText(ExtractFolderPart(edFileName->text()));
        CheckFolder();
    }
    const bool Combine = rbCombine->isChecked();
    lbFileName->setEnabled(Combine);
    edFileName->setEnabled(Combine);
    if (Combine) {
        const TFileList& List = FPage.Properties()->List();
        if (edFileName->text().isEmpty() && List.Count() > 0)
            ProposeFileName(List.Paths(0));
        CheckFileName();
    }
    if (OnModeChange)
        OnModeChange();
}

void TCombiDestination::BrowseFolder(const QString& Title)
{
    QString Folder = edFolder->text();
    if (DialogService().SelectFolder(Title, Folder))
        edFolder->setText(Folder);
    // Runs after a cancelled dialog as well, and after choosing the same folder again, where no
    // textChanged arrives.
    CheckFolder();
}

QString TCombiDestination::DefaultFolderChoice() const
{
    return rbSeparate->isChecked() ? IncludeTrailingPathSeparator(edFolder->text())
                                   : ExtractFolderPart(edFileName->text());
}

// ------------------------------------------------------------ SelectXLSCombi

TXLSWizardCombiDestinationFrame::TXLSWizardCombiDestinationFrame(QWidget* AOwner)
    : TCommonXLSWizardFrame(AOwner), FPart(*this, QStringLiteral("Combine all excel documents into one file"),
                                           QStringLiteral("Each excel document into a separate file"))
{
    Label1->setText(QStringLiteral("You can place the resulting files into one document or each excel file to a "
                                   "separate document."));
    btnSetDefault = MakeSetDefaultButton("btnSetDefault", Client());
    FPart.Layout->addWidget(btnSetDefault);
    FPart.Layout->addStretch();
    // This page brings its own two checks in place of UseWizardChecks. They must be in place
    // before Load puts text into the edits.
    FPart.FileNameCheck = [this](const QLineEdit* Edit, QString& Error) {
        return CheckXLSFileName(Properties(), Edit, Error);
    };
    FPart.FolderCheck = &CheckXLSFolder;
    connect(FPart.edFileName, &TButtonEdit::ButtonClick, this,
            [this] { RunGuarded([this] { edFileNameButtonClick(); }); });
    connect(FPart.edFolder, &TButtonEdit::ButtonClick, this,
            [this] { FPart.BrowseFolder(TranslateText(QStringLiteral("Destination folder"))); });
    connect(btnSetDefault, &QPushButton::clicked, this, &TXLSWizardCombiDestinationFrame::btnSetDefaultClick);
}

void TXLSWizardCombiDestinationFrame::Load()
{
    TCommonXLSWizardFrame::Load();
    FPart.Load(GetProperties()->CombineFiles());
    // Needed after Load, which checks a radio button without sending clicked; this call sets the
    // enabled states and repeats the check for the chosen mode.
    FPart.rbClick();
}

void TXLSWizardCombiDestinationFrame::Save()
{
    TCommonXLSWizardFrame::Save();
    TXLSConvertProperties* Props = GetProperties();
    // Destination holds a file path in one mode and a folder in the other, and the combine flag
    // tells Load how to read it. The two have to be saved together.
    const bool Combine = FPart.rbCombine->isChecked();
    Props->SetDestination(Combine ? FPart.edFileName->text() : FPart.edFolder->text());
    Props->SetCombineFiles(Combine);
}

void TXLSWizardCombiDestinationFrame::edFileNameButtonClick()
{
    const QString Ext = DottedExt(Properties()->DefaultExt);
    TWizardFileHelper::ExecuteFileDialog(FPart.edFileName, Properties(), [this, &Ext](TFileDialogData& Data) {
        Data.Title = TranslateText(QStringLiteral("Combine to..."));
        Data.Filter = TranslateText(QStringLiteral("Any file")) + QStringLiteral(" (*.*)|*.*");
        Data.InitialDir.clear();
        Data.FileName = FPart.edFileName->text();
        // Drops the dot, ".xls" becoming "xls"; an empty extension stays empty.
        Data.DefaultExt = Ext.mid(1);
        Data.OverwritePrompt = false;
    });
    const QString Name = FPart.edFileName->text();
    // A doubled extension is cut back to one: with ".xls", D:\out\a.xls.xls loses its last 4
    // characters and becomes D:\out\a.xls. The comparison ignores case, so a.XLS.xls is shortened
    // too.
    if (!Ext.isEmpty() && Name.endsWith(Ext + Ext, Qt::CaseInsensitive))
        FPart.edFileName->setText(Name.chopped(Ext.size()));
}

void TXLSWizardCombiDestinationFrame::btnSetDefaultClick()
{
    StoreDefaultFolder(FPart.DefaultFolderChoice());
}

// ------------------------------------------------------------ PDFSelectCombi

TPDFWizardCombiFrame::TPDFWizardCombiFrame(QWidget* AOwner)
    : TCommonPDFWizardFrame(AOwner), FPart(*this, QStringLiteral("Combine all pdf documents into one file"),
                                           QStringLiteral("Each pdf document into a separate file"))
{
    Label1->setText(
        QStringLiteral("Place the resulting files into one document or each pdf file to a separate document?"));
    QWidget* Page = Client();
    lblDefaultExt = MakeCaption(QStringLiteral("Default extension:"), "lblDefaultExt", Page);
    edDefaultExt = new QLineEdit(Page);
    edDefaultExt->setObjectName(QStringLiteral("edDefaultExt"));
    FPart.Layout->addWidget(lblDefaultExt);
    FPart.Layout->addWidget(edDefaultExt);
    FPart.Layout->addStretch();
    FPart.UseWizardChecks();
    // The default extension counts for separate files only, as Save ignores it in combine mode.
    // The function runs at the end of rbClick, so the two controls must exist before the page's
    // first Load.
    FPart.OnModeChange = [this] {
        lblDefaultExt->setEnabled(FPart.rbSeparate->isChecked());
        edDefaultExt->setEnabled(FPart.rbSeparate->isChecked());
    };
    connect(FPart.edFolder, &TButtonEdit::ButtonClick, this,
            [this] { FPart.BrowseFolder(QStringLiteral("Destination folder")); });
}

void TPDFWizardCombiFrame::Load()
{
    TCommonPDFWizardFrame::Load();
    // The mode is read from CombineImage, not from CombineFiles as on the other two pages; Save
    // gives both flags the same value.
    FPart.Load(GetProperties()->CombineImage());
    edDefaultExt->setText(Properties()->DefaultExt);
    FPart.rbClick();
}

void TPDFWizardCombiFrame::Save()
{
    TCommonPDFWizardFrame::Save();
    TPDFConvertProperties* Props = GetProperties();
    // Combine mode returns early and so leaves DefaultExt and the file-name template as they were,
    // whatever the disabled extension edit shows.
    if (FPart.rbCombine->isChecked()) {
        Props->SetDestination(FPart.edFileName->text());
        Props->SetCombineImage(true);
        Props->SetSingleImage(true);
        Props->SetCombineFiles(true);
        return;
    }
    Props->SetDestination(FPart.edFolder->text());
    Props->SetCombineImage(false);
    Props->SetCombineFiles(false);
    Props->DefaultExt = edDefaultExt->text();
    // Swaps the template's extension for the new default: page.tif with "png" becomes page.png.
    // DefaultExt must be stored first, as it is read back here.
    Props->SetFileNameTemplate(ExtractFileBaseName(Props->FileNameTemplate(), true) + DottedExt(Props->DefaultExt));
}

// ------------------------------------------------------------ SelectCombi

THTMWizardCombiDestinationFrame::THTMWizardCombiDestinationFrame(QWidget* AOwner)
    : TCommonHTMWizardFrame(AOwner), FPart(*this, QStringLiteral("Combine documents into one document"),
                                           QStringLiteral("Every document into separate file"))
{
    Label1->setText(QStringLiteral("This file format can support multi-page files. Select file to combine images "
                                   "into or folder to place converted documents"));
    QWidget* Page = Client();
    cbTiffSeparatePages = MakeCheckBox(QStringLiteral("Separate TIFF pages"), "cbTiffSeparatePages", Page);
    bnSetDefault = MakeSetDefaultButton("bnSetDefault", Page);
    FPart.Layout->addWidget(cbTiffSeparatePages);
    FPart.Layout->addWidget(bnSetDefault);
    FPart.Layout->addStretch();
    FPart.UseWizardChecks();
    FPart.OnModeChange = [this] {
        // One combined file leaves no pages to separate, so combine mode disables the box and also
        // clears its tick. Save relies on this when it derives the multipage setting from the box.
        cbTiffSeparatePages->setEnabled(FPart.rbSeparate->isChecked());
        if (!cbTiffSeparatePages->isEnabled())
            cbTiffSeparatePages->setChecked(false);
        Changed();
    };
    connect(FPart.edFileName, &TButtonEdit::ButtonClick, this,
            [this] { RunGuarded([this] { edFileNameButtonClick(); }); });
    connect(FPart.edFolder, &TButtonEdit::ButtonClick, this,
            [this] { FPart.BrowseFolder(TranslateText(QStringLiteral("Destination folder"))); });
    connect(bnSetDefault, &QPushButton::clicked, this, &THTMWizardCombiDestinationFrame::bnSetDefaultClick);
}

void THTMWizardCombiDestinationFrame::Prepare()
{
    TCommonHTMWizardFrame::Prepare();
    cbTiffSeparatePages->setVisible(GetProperties()->ConvertType() == THTMLConvertProperties::htTIFF);
}

void THTMWizardCombiDestinationFrame::Load()
{
    // Lives until the end of Load and so also spans the base class's loading and the Changed call
    // that rbClick reaches through OnModeChange.
    const TFrameUpdate Loading(*this);
    TCommonHTMWizardFrame::Load();
    const THTMLConvertProperties* Props = GetProperties();
    FPart.Load(Props->CombineFiles());
    // The box is the inverse of Multipage. isVisibleTo tells whether Prepare left it visible
    // within the page, even while the page itself is not on screen; isVisible would be false then.
    // It is set before rbClick, which clears it again in combine mode.
    if (cbTiffSeparatePages->isVisibleTo(this))
        cbTiffSeparatePages->setChecked(!Props->TIFF()->Multipage());
    FPart.rbClick();
}

void THTMWizardCombiDestinationFrame::Save()
{
    TCommonHTMWizardFrame::Save();
    THTMLConvertProperties* Props = GetProperties();
    if (FPart.rbCombine->isChecked()) {
        Props->SetDestination(FPart.edFileName->text());
        Props->SetCombineFiles(true);
        Props->TIFF()->SetMultipage(true);
    } else {
        Props->SetDestination(FPart.edFolder->text());
        Props->SetCombineFiles(false);
    }
    // A visible box has the last word: ticked in separate mode it turns Multipage off. In combine
    // mode it is unticked, so the value set above stays true. For a target other than TIFF the box
    // is hidden, and separate mode leaves Multipage untouched.
    if (cbTiffSeparatePages->isVisibleTo(this))
        Props->TIFF()->SetMultipage(!cbTiffSeparatePages->isChecked());
}

void THTMWizardCombiDestinationFrame::edFileNameButtonClick()
{
    TWizardFileHelper::ExecuteFileDialog(FPart.edFileName, Properties());
    // Covers a dialog that leaves the text unchanged, where textChanged does not start the check.
    FPart.CheckFileName();
}

void THTMWizardCombiDestinationFrame::bnSetDefaultClick()
{
    StoreDefaultFolder(FPart.DefaultFolderChoice());
}

void RegisterCombineDestinationPages()
{
    RegisterWizardFrame(FrameClassOf<TXLSWizardCombiDestinationFrame>(), QStringLiteral("SelectXLSCombi"));
    RegisterWizardFrame(FrameClassOf<TPDFWizardCombiFrame>(), QStringLiteral("PDFSelectCombi"));
    RegisterWizardFrame(FrameClassOf<THTMWizardCombiDestinationFrame>(), QStringLiteral("SelectCombi"));
}
