/*
 * Lets the user choose an output file or an output folder and writes the choice to the option set.
 * A shared base creates the error label, buttons and format panel, while the two derived pages
 * arrange them and check the path. A change of the path text runs a check that stores FValid,
 * shows the reason and switches the buttons; CanNext answers from that stored result. Save runs
 * the check again and throws EAbort before it writes anything. Prepare has to come before Load,
 * because it fetches the sub-frame that Load and Save pass the call on to.
 */
#include "snippetry/wizard/pages/destination_pages.h"

#include "platform/core/errors.h"
#include "platform/ui/dialog_service.h"
#include "platform/widgets/button_edit.h"
#include "snippetry/foundation/file_list.h"
#include "snippetry/foundation/file_names.h"
#include "snippetry/options/command_keys.h"
#include "snippetry/options/custom_properties.h"
#include "snippetry/options/project_data.h"
#include "snippetry/wizard/app_exceptions.h"
#include "snippetry/wizard/pages/format_frame_manager.h"
#include "snippetry/wizard/pages/page_registrations.h"
#include "snippetry/wizard/pages/wizard_file_helper.h"
#include "snippetry/wizard/wizard_manager.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>

namespace {

constexpr int Left = 16;
constexpr int RowHeight = 24;
constexpr int ControlWidth = 440;
constexpr int ButtonWidth = 200;
constexpr int SubTypeHeight = 60;
// A proposal is renamed at most this often while files of its name exist.
constexpr int MaxFreeNameRenames = 100;
const QColor ErrorColor(Qt::red);

// Gives a control its object name, the common left edge and the common row height; callers that
// need another position or height move or resize the result. Returning the concrete type lets one
// expression create, place and assign a control.
template <class T>
T* Place(T* Control, const char* Name, int Top, int Width = ControlWidth)
{
    Control->setObjectName(QString::fromLatin1(Name));
    Control->setGeometry(Left, Top, Width, RowHeight);
    return Control;
}

bool HasFileDestination(const TCustomProperties* Options)
{
    return Options && Options->PropertyOptions().testFlag(potFiles)
           && Options->PropertyOptions().testFlag(potFileDestination);
}

// The extension may come with or without its dot: "pdf" and ".pdf" both append ".pdf". An empty
// file name stays empty instead of turning into a bare extension.
QString WithExt(const QString& FileName, const QString& Ext)
{
    if (Ext.isEmpty() || FileName.isEmpty())
        return FileName;
    return ExtractFileBaseName(FileName, true) + (Ext.startsWith(u'.') ? Ext : u'.' + Ext);
}

}  // namespace

// ------------------------------------------------------------ shared

TWizardDestinationFrame::TWizardDestinationFrame(QWidget* AOwner) : TCommonWizardFrame(AOwner)
{
    // The shared controls are only created here. The derived constructors name and place them,
    // since the two pages put them at different heights.
    QWidget* Page = Client();
    lbError = new QLabel(Page);
    QPalette Red = lbError->palette();
    Red.setColor(QPalette::WindowText, ErrorColor);
    lbError->setPalette(Red);
    btnUseSource = new QPushButton(QStringLiteral("Use source folder"), Page);
    bnSetDefault = new QPushButton(QStringLiteral("Set this path as default"), Page);
    cbCopyDateStamps = new QCheckBox(QStringLiteral("Copy original timestamps"), Page);
    pnSubType = new QWidget(Page);
}

void TWizardDestinationFrame::Prepare()
{
    TCommonWizardFrame::Prepare();
    cbCopyDateStamps->setVisible(HasFileDestination(Properties()));
    FSubFrame = TFileFormatFrameManager::SetFrame(Properties(), pnSubType);
}

void TWizardDestinationFrame::resizeEvent(QResizeEvent* Event)
{
    TCommonWizardFrame::resizeEvent(Event);
    // A page 600 wide gives 600 - 2 * 16 = 568; at 472 or less the controls stay at 440. Heights
    // are kept, so the sub-frame panel does not shrink to a single row.
    const int Width = std::max(ControlWidth, Event->size().width() - 2 * Left);
    for (QWidget* Control : FWideControls)
        Control->resize(Width, Control->height());
}

void TWizardDestinationFrame::LoadSubFrame()
{
    // The pointer is null until Prepare has run, and the call then does nothing.
    if (FSubFrame)
        FSubFrame->Load();
}

void TWizardDestinationFrame::SaveSubFrame()
{
    if (FSubFrame)
        FSubFrame->Save();
}

QString TWizardDestinationFrame::SourceFolder() const
{
    const TFileList& List = Properties()->List();
    if (!List.BasePath().isEmpty())
        return List.BasePath();
    // The result is empty when there is neither a base folder nor a source. The file page then
    // takes the default folder, while the folder page leaves the decision to its folder check.
    return List.Count() > 0 ? ExtractFolderPart(List.Paths(0)) : QString();
}

void TWizardDestinationFrame::SetDefaultFolder(const QString& Folder)
{
    // The folder belongs to the project while one exists; DefaultFolder takes it only when there
    // is none.
    if (ProjectData)
        ProjectData->SetDefaultFolder(Folder);
    else
        DefaultFolder = Folder;
}

// ------------------------------------------------------------ SelectFile

TWizardFileFrame::TWizardFileFrame(QWidget* AOwner) : TWizardDestinationFrame(AOwner)
{
    Label1->setText(QStringLiteral("Select the destination folder for your output file."));
    QWidget* Page = Client();
    Place(new QLabel(QStringLiteral("File name:"), Page), "lbFileName", 12);
    edFileName = Place(new TButtonEdit(Page), "edFileName", 36);
    Place(lbError, "lbError", 62);
    Place(btnUseSource, "btnUseSource", 90, ButtonWidth);
    Place(bnSetDefault, "bnSetDefault", 90, ButtonWidth)->move(Left + ButtonWidth + 8, 90);
    Place(cbCopyDateStamps, "cbCopyDateStamps", 124);
    Place(pnSubType, "pnSubType", 156)->resize(ControlWidth, SubTypeHeight);
    // Only these controls follow the page width in resizeEvent; the buttons and the time-stamp box
    // keep theirs.
    FWideControls = {edFileName, lbError, pnSubType};
    TWizardFileHelper::AddCurrentFolderButton(edFileName);

    // textChanged also fires when code puts in a different text, so proposals are checked like
    // typing. Setting an equal text emits nothing, and the explicit checks after setText cover
    // that case.
    connect(edFileName, &QLineEdit::textChanged, this, [this] { CheckDestination(); });
    connect(edFileName, &QLineEdit::returnPressed, this, [this] { CheckDestination(); });
    connect(edFileName, &TButtonEdit::ButtonClick, this, [this] { RunGuarded([this] { edFileNameButtonClick(); }); });
    connect(btnUseSource, &QPushButton::clicked, this, [this] { RunGuarded([this] { btnUseSourceClick(); }); });
    connect(bnSetDefault, &QPushButton::clicked, this, [this] { RunGuarded([this] { bnSetDefaultClick(); }); });
}

void TWizardFileFrame::Load()
{
    TWizardDestinationFrame::Load();
    TCustomProperties* Options = Properties();
    QString Name = Options->Destination();
    // A destination ending in a separator names only a folder, so a file name has to be added. It
    // comes from the first source, else from the folder itself: "/out/" without sources becomes
    // "/out/out" before the extension is applied.
    if (TWizardPathHelper::EndsWithSeparator(Name)) {
        const TFileList& List = Options->List();
        QString Own =
            List.Count() > 0 ? ExtractNamePart(List.Paths(0)) : ExtractNamePart(ExcludeTrailingPathSeparator(Name));
        // A root folder without sources yields no name at all; the fixed word keeps the proposal
        // from remaining a folder path.
        if (Own.isEmpty())
            Own = TranslateText(QStringLiteral("converted"));
        Name += Own;
    }
    ProposeFreeName(WithExt(Name, Options->DefaultExt));
    cbCopyDateStamps->setChecked(Options->CopyDateStamps());
    LoadSubFrame();
    edFileName->setFocus();
}

void TWizardFileFrame::Save()
{
    // This has to come first: a refused name leaves by the exception before the base class or this
    // page saves a value.
    if (!CheckDestination())
        throw EAbort(QStringLiteral("invalid file name"));
    TWizardDestinationFrame::Save();
    TCustomProperties* Options = Properties();
    Options->SetDestination(edFileName->text());
    Options->SetCopyDateStamps(cbCopyDateStamps->isChecked());
    // The flag is written on every save, so a combine setting left from a folder page is cleared
    // unless the option set always combines.
    Options->SetCombineFiles(Options->PropertyOptions().testFlag(potAlwaysCombine));
    SaveSubFrame();
}

void TWizardFileFrame::PrepareSaveDialog(TFileDialogData&)
{}

bool TWizardFileFrame::CheckDestination()
{
    QString Error;
    const bool Valid = TWizardFileHelper::CheckFileName(edFileName, Properties(), Error);
    // An override runs while FValid and the label still hold the previous result.
    if (!Valid)
        DestinationRejected();
    FValid = Valid;
    ShowPathCheck(lbError, Valid, Error);
    EnableOK(Valid);
    return Valid;
}

void TWizardFileFrame::ProposeFreeName(const QString& FileName)
{
    edFileName->setText(FileName);
    CheckDestination();
    // Each round takes the next name from PrepareName until nothing of that name exists.
    // QFileInfo::exists is also true for a folder, so a folder of that name causes a rename too.
    // The limit ends the loop after 100 renames, and the last name then stays in the edit even if
    // it is taken.
    for (int Renames = 0; Renames < MaxFreeNameRenames && QFileInfo::exists(edFileName->text()); ++Renames)
        edFileName->setText(TWizardFileHelper::PrepareName(edFileName->text()));
    CheckDestination();
}

void TWizardFileFrame::btnUseSourceClick()
{
    QString Folder = SourceFolder();
    if (Folder.isEmpty())
        Folder = Properties()->GetDefaultFolder();
    // Only the folder is exchanged: the name part of the current text is kept, and the search for
    // a free name starts again in the new folder.
    ProposeFreeName(IncludeTrailingPathSeparator(Folder) + ExtractNamePart(edFileName->text()));
}

void TWizardFileFrame::bnSetDefaultClick()
{
    SetDefaultFolder(ExtractFolderPart(edFileName->text()));
}

void TWizardFileFrame::edFileNameButtonClick()
{
    // The callback leads to the virtual PrepareSaveDialog, so a derived page can adjust the dialog
    // without replacing this handler.
    TWizardFileHelper::ExecuteFileDialog(edFileName, Properties(),
                                         [this](TFileDialogData& Data) { PrepareSaveDialog(Data); });
    CheckDestination();
}

// ------------------------------------------------------------ SelectFolder

TWizardFolderFrame::TWizardFolderFrame(QWidget* AOwner) : TWizardDestinationFrame(AOwner)
{
    // several folder pages may live in one wizard
    setObjectName(QString());
    Label1->setText(QStringLiteral("Select the destination folder for your output files."));
    QWidget* Page = Client();
    Place(new QLabel(QStringLiteral("Folder name:"), Page), "lbFolder", 12);
    edFolder = Place(new TButtonEdit(Page), "edFolder", 36);
    Place(lbError, "lbError", 62);
    cbKeepStructure = Place(new QCheckBox(QStringLiteral("Keep folder structure"), Page), "cbKeepStructure", 86);
    Place(btnUseSource, "btnUseSource", 116, ButtonWidth);
    Place(bnSetDefault, "bnSetDefault", 116, ButtonWidth)->move(Left + ButtonWidth + 8, 116);
    Place(cbCopyDateStamps, "cbCopyDateStamps", 150);
    Place(new QLabel(QStringLiteral("Default extension:"), Page), "lbDefaultExt", 182, ButtonWidth);
    edDefaultExt = Place(new QLineEdit(Page), "edDefaultExt", 182, ButtonWidth / 2);
    // The edit shares its row with the label: it starts at 16 + 200 = 216 and is 100 wide.
    edDefaultExt->move(Left + ButtonWidth, 182);
    Place(pnSubType, "pnSubType", 214)->resize(ControlWidth, SubTypeHeight);
    FWideControls = {edFolder, lbError, pnSubType};
    TWizardFolderHelper::AddCurrentFolderButton(edFolder);

    connect(edFolder, &QLineEdit::textChanged, this, [this] { CheckFolder(); });
    connect(edFolder, &QLineEdit::returnPressed, this, [this] { CheckFolder(); });
    connect(edFolder, &TButtonEdit::ButtonClick, this, [this] { RunGuarded([this] { edFolderButtonClick(); }); });
    connect(btnUseSource, &QPushButton::clicked, this, [this] { RunGuarded([this] { btnUseSourceClick(); }); });
    connect(bnSetDefault, &QPushButton::clicked, this, [this] { RunGuarded([this] { bnSetDefaultClick(); }); });
}

void TWizardFolderFrame::Prepare()
{
    TWizardDestinationFrame::Prepare();
    // isVisibleTo tells whether the box itself was hidden. isVisible would also be false while the
    // page has not been shown yet, and the rows would then move for a box that is going to appear.
    // The shift is the box's height, 24, so the extension row goes from 182 to 158.
    if (!cbCopyDateStamps->isVisibleTo(this))
        MoveControlsBelow(cbCopyDateStamps, -cbCopyDateStamps->height());
}

void TWizardFolderFrame::Load()
{
    TWizardDestinationFrame::Load();
    const TCustomProperties* Options = Properties();
    SetFolderOrDefault(Options->Destination());
    edDefaultExt->setText(Options->DefaultExt);
    cbKeepStructure->setChecked(Options->KeepFolderStructure());
    cbCopyDateStamps->setChecked(Options->CopyDateStamps());
    LoadSubFrame();
}

void TWizardFolderFrame::Save()
{
    // CheckFolder has just refreshed FError, so the abort carries the reason for the present text.
    if (!CheckFolder())
        throw EAbort(FError);
    TWizardDestinationFrame::Save();
    TCustomProperties* Options = Properties();
    // The trailing separator marks the destination as a folder; TWizardFileFrame::Load tests for
    // it before it adds a file name.
    Options->SetDestination(IncludeTrailingPathSeparator(edFolder->text()));
    Options->SetKeepFolderStructure(cbKeepStructure->isChecked());
    Options->SetCombineFiles(false);
    Options->SetCopyDateStamps(cbCopyDateStamps->isChecked());
    Options->DefaultExt = edDefaultExt->text();
    SaveSubFrame();
}

void TWizardFolderFrame::SaveFolderOrCombined(bool Combine, const QString& FileName)
{
    TCustomProperties* Options = Properties();
    // This branch runs neither the folder check nor the base class's Save, so the calling page
    // answers for FileName. Folder structure, time stamps and default extension keep their stored
    // values.
    if (Combine) {
        Options->SetDestination(FileName);
        Options->SetCombineFiles(true);
        SaveSubFrame();
        return;
    }
    Options->SetCombineFiles(false);
    // The qualified call avoids virtual dispatch; a derived Save that calls this function would
    // otherwise call itself without end.
    TWizardFolderFrame::Save();
    Options->SetKeepFolderStructure(cbKeepStructure->isChecked());
}

void TWizardFolderFrame::EnableNext(bool Value)
{
    // CheckFolder reports through this virtual function, so an override takes part in each check.
    // FValid and the buttons have to change together, because CanNext reads only FValid.
    FValid = Value;
    EnableOK(Value);
}

bool TWizardFolderFrame::CheckFolder()
{
    const bool Valid = TWizardFolderHelper::CheckFolder(edFolder, Properties(), FError);
    ShowPathCheck(lbError, Valid, FError);
    EnableNext(Valid);
    return Valid;
}

void TWizardFolderFrame::SetFolderOrDefault(const QString& Folder)
{
    edFolder->setText(Folder);
    // The second check replaces the first reason and button state with those of the default
    // folder. There is no further fallback: if that folder fails too, it stays in the edit with
    // its own reason.
    if (!CheckFolder()) {
        edFolder->setText(Properties()->GetDefaultFolder());
        CheckFolder();
    }
}

void TWizardFolderFrame::btnUseSourceClick()
{
    SetFolderOrDefault(SourceFolder());
}

void TWizardFolderFrame::bnSetDefaultClick()
{
    SetDefaultFolder(IncludeTrailingPathSeparator(edFolder->text()));
}

void TWizardFolderFrame::edFolderButtonClick()
{
    // The current text goes in with the call and the chosen folder comes back in the same
    // variable; the edit changes only when the dialog reports success.
    QString Folder = edFolder->text();
    if (DialogService().SelectFolder(TranslateText(QStringLiteral("Destination folder")), Folder))
        edFolder->setText(Folder);
    CheckFolder();
}

void RegisterDestinationPages()
{
    RegisterWizardFrame(FrameClassOf<TWizardFileFrame>(), QStringLiteral("SelectFile"));
    RegisterWizardFrame(FrameClassOf<TWizardFolderFrame>(), QStringLiteral("SelectFolder"));
}
