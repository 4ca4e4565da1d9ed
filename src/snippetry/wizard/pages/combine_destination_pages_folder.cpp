// "SelectFolderCombine": the folder page with one combined file as the
// other choice, placed above the folder page's own controls.

#include "platform/widgets/button_edit.h"
#include "snippetry/foundation/file_names.h"
#include "snippetry/wizard/app_exceptions.h"
#include "snippetry/wizard/pages/combine_destination_pages.h"
#include "snippetry/wizard/pages/option_page_support.h"
#include "snippetry/wizard/pages/page_registrations.h"
#include "snippetry/wizard/pages/wizard_file_helper.h"
#include "snippetry/wizard/wizard_manager.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Vertical distance in pixels between the added rows, which start at FirstRow: their tops lie at
// 12, 38, 64 and 90.
constexpr int RowStep = 26;
constexpr int FirstRow = 12;

}  // namespace

TWizardFolderCombineFrame::TWizardFolderCombineFrame(QWidget* AOwner) : TWizardFolderFrame(AOwner)
{
    QWidget* Page = Client();
    const QRect Row = edFolder->geometry();
    constexpr int Rows = 4;
    // Makes room by moving the folder page's controls down by 4 * 26 = 104 pixels. This has to
    // come before the new controls are made, or they would be moved as well. Direct children
    // suffice, because nested widgets move along with their parent.
    for (QWidget* Control : Page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        Control->move(Control->x(), Control->y() + Rows * RowStep);
    auto Place = [&Row](QWidget* Control, int Index) {
        Control->setGeometry(Row.x(), FirstRow + Index * RowStep, Row.width(), Row.height());
    };
    rbCombine = MakeRadioButton(QStringLiteral("Combine all documents into one file"), "rbCombine", Page);
    lbFileName = new QLabel(QStringLiteral("File name:"), Page);
    lbFileName->setObjectName(QStringLiteral("lbFileName"));
    edFileName = new TButtonEdit(Page);
    edFileName->setObjectName(QStringLiteral("edFileName"));
    rbSeparate = MakeRadioButton(QStringLiteral("Each document into a separate file"), "rbSeparate", Page);
    Place(rbCombine, 0);
    Place(lbFileName, 1);
    Place(edFileName, 2);
    Place(rbSeparate, 3);
    FWideControls << edFileName;

    for (QRadioButton* Button : {rbCombine, rbSeparate})
        connect(Button, &QRadioButton::clicked, this, [this] { RunGuarded([this] { UpdateControls(); }); });
    // The argument does not matter in combine mode, where EnableNext runs the name check instead.
    // The enabled test keeps a change of the unused edit from enabling Next in separate mode.
    connect(edFileName, &QLineEdit::textChanged, this, [this] {
        if (edFileName->isEnabled())
            EnableNext(true);
    });
    connect(edFileName, &TButtonEdit::ButtonClick, this,
            [this] { RunGuarded([this] { TWizardFileHelper::ExecuteFileDialog(edFileName, Properties()); }); });
    // both buttons get handlers that know the combined file
    disconnect(btnUseSource, &QPushButton::clicked, this, nullptr);
    // A null slot drops the connections from this signal to the page whatever their handler, so
    // both calls must stay ahead of the new connects. Without them a click would run the folder
    // page's handler as well.
    disconnect(bnSetDefault, &QPushButton::clicked, this, nullptr);
    connect(btnUseSource, &QPushButton::clicked, this, [this] { RunGuarded([this] { btnUseSourceCombineClick(); }); });
    connect(bnSetDefault, &QPushButton::clicked, this, [this] { RunGuarded([this] { bnSetDefaultCombineClick(); }); });
}

void TWizardFolderCombineFrame::Prepare()
{
    TWizardFolderFrame::Prepare();
    // Comes after the base class's Prepare, so that the box ends up hidden whatever was decided
    // there.
    cbCopyDateStamps->hide();
}

void TWizardFolderCombineFrame::Load()
{
    TWizardFolderFrame::Load();
    const TCustomProperties* Options = Properties();
    (Options->CombineFiles() ? rbCombine : rbSeparate)->setChecked(true);
    cbKeepStructure->setChecked(Options->KeepFolderStructure());
    if (rbCombine->isChecked() && edFileName->isEnabled())
        edFileName->setFocus();
    else
        edFolder->setFocus();
    // setChecked sends no clicked signal, so the enabled states and the check of the loaded mode
    // are settled here, once the radio buttons and edits have their values.
    UpdateControls();
}

void TWizardFolderCombineFrame::Save()
{
    if (rbCombine->isChecked())
        TWizardDestinationFrame::Save();
    // Runs in both modes, with the mode as its first argument. The file name is passed along even
    // when its edit is disabled.
    SaveFolderOrCombined(rbCombine->isChecked(), edFileName->text());
}

void TWizardFolderCombineFrame::EnableNext(bool Value)
{
    // in combine mode the file name decides, whatever the folder edit holds
    TWizardFolderFrame::EnableNext(rbCombine && rbCombine->isChecked() ? CheckFileName() : Value);
}

// Shows the message but does not touch Next; EnableNext passes the result on. Calling EnableNext
// from here would recurse in combine mode.
bool TWizardFolderCombineFrame::CheckFileName()
{
    QString Error;
    const bool Valid = TWizardFileHelper::CheckFileName(edFileName, Properties(), Error);
    ShowPathCheck(lbError, Valid, Error);
    return Valid;
}

void TWizardFolderCombineFrame::UpdateControls()
{
    const bool Separate = rbSeparate->isChecked();
    // The label is looked up by its object name, and a lookup without a match gives null, hence
    // the test in the loop.
    for (QWidget* Control : {static_cast<QWidget*>(findChild<QLabel*>(QStringLiteral("lbFolder"))),
                             static_cast<QWidget*>(edFolder), static_cast<QWidget*>(cbKeepStructure)})
        if (Control)
            Control->setEnabled(Separate);
    if (Separate) {
        if (edFolder->text().isEmpty())
            edFolder->setText(ExtractFolderPart(edFileName->text()));
        CheckFolder();
    }
    const bool Combine = rbCombine->isChecked();
    lbFileName->setEnabled(Combine);
    edFileName->setEnabled(Combine);
    if (Combine) {
        // The name is settled before EnableNext judges it. The folder edit keeps its text while
        // disabled, so it can still be handed over here.
        TWizardFileHelper::ValidateFileName(edFileName, Properties(), edFolder->text());
        EnableNext(true);
    }
    Changed();
}

void TWizardFolderCombineFrame::btnUseSourceCombineClick()
{
    // Runs first because the folder edit is read afterwards. The combined file then keeps its name
    // and takes that folder: with C:\in, D:\out\a.pdf becomes C:\in\a.pdf. An empty name stays
    // empty instead of turning into a bare folder.
    btnUseSourceClick();
    if (!edFileName->text().isEmpty())
        edFileName->setText(IncludeTrailingPathSeparator(edFolder->text()) + ExtractNamePart(edFileName->text()));
}

void TWizardFolderCombineFrame::bnSetDefaultCombineClick()
{
    // UpdateControls enables the folder edit in separate mode only, so its state stands for the
    // mode. In combine mode the folder comes from the file name: D:\out\a.pdf stores D:\out\.
    if (edFolder->isEnabled())
        bnSetDefaultClick();
    else
        SetDefaultFolder(IncludeTrailingPathSeparator(ExtractFolderPart(edFileName->text())));
}

void RegisterCombineDestinationPagesFolder()
{
    RegisterWizardFrame(FrameClassOf<TWizardFolderCombineFrame>(), QStringLiteral("SelectFolderCombine"));
}
