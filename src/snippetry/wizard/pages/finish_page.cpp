/*
 * Shows the last wizard page, with a summary of the chosen options, and can write a command file
 * that repeats the conversion. The summary is generated by the project's command keys and then has
 * its password values masked before the label gets it. A click on a box runs Save and then Load,
 * which rebuilds the summary from the stored options. For the command file the page collects
 * source and parameters in a request, publishes it so that subscribers can change them, and only
 * then builds the line. The command keys can be absent, so the code that uses them checks for
 * null.
 */
#include "snippetry/wizard/pages/finish_page.h"

#include "platform/ui/dialog_service.h"
#include "platform/widgets/html_label.h"
#include "platform/widgets/qt_colors.h"
#include "snippetry/foundation/file_list.h"
#include "snippetry/foundation/file_names.h"
#include "snippetry/foundation/message_bus.h"
#include "snippetry/options/command_keys.h"
#include "snippetry/options/converter_command_keys.h"
#include "snippetry/options/custom_properties.h"
#include "snippetry/options/project_data.h"
#include "snippetry/wizard/app_exceptions.h"
#include "snippetry/wizard/code_generator.h"
#include "snippetry/wizard/pages/page_registrations.h"
#include "snippetry/wizard/pages/pdf_print_finish_page.h"
#include "snippetry/wizard/wizard_manager.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QVBoxLayout>

#include <memory>

namespace {

// Options whose values the summary never shows.
const QStringList PasswordOptions = {QStringLiteral("OwnerPassword"), QStringLiteral("UserPassword"),
                                     QStringLiteral("PFXPassword"), QStringLiteral("SitePass")};
// One fixed text for any password, so the length of the value does not show either.
const QString PasswordMask = QStringLiteral("********");

QString Quoted(const QString& Text)
{
    return u'"' + Text + u'"';
}

// Null without a project or when its command keys are of another class. The callers differ:
// DescribeOptions returns an empty text, the constructor hides a box and btnSaveBatClick raises an
// error.
TConverterCommandKeys* ProductKeys()
{
    if (!ProjectData)
        return nullptr;
    // Has to come before CommandKeys is read in the next statement.
    ProjectData->CheckCommandKeys();
    return dynamic_cast<TConverterCommandKeys*>(ProjectData->CommandKeys.get());
}

// Replaces the value of every list item that begins with Caption.
void MaskItems(QString& Html, const QString& Caption)
{
    const QString Start = QStringLiteral("<li>") + Caption;
    // With the caption "Password: " an item "Password: abc" becomes "Password: ********". The
    // search goes on one character after the last match, so repeated items are masked too and the
    // same item is not found twice.
    for (qsizetype At = Html.indexOf(Start); At >= 0; At = Html.indexOf(Start, At + 1)) {
        const qsizetype ValueAt = At + Start.size();
        const qsizetype End = Html.indexOf(QStringLiteral("</li>"), ValueAt);
        if (End < 0)
            return;
        Html.replace(ValueAt, End - ValueAt, PasswordMask);
    }
}

// The command file the user names, ".bat" added to a name without
// extension; empty when the dialog is cancelled.
QString AskCommandFileName()
{
    TFileDialogData Data;
    Data.FileName = QStringLiteral("Convert.bat");
    // Pairs of label and mask, separated by bars.
    Data.Filter = TranslateText(QStringLiteral("Command files")) + QStringLiteral(" (*.bat)|*.bat|")
                  + TranslateText(QStringLiteral("Any files")) + QStringLiteral(" (*.*)|*.*");
    if (!DialogService().SaveFile(Data))
        return {};
    // "Convert" becomes "Convert.bat", while "Convert.cmd" keeps its own extension.
    return ExtractFileExt(Data.FileName).isEmpty() ? Data.FileName + QStringLiteral(".bat") : Data.FileName;
}

QCheckBox* MakeCheck(const QString& Caption, const char* Name, QWidget* Parent)
{
    auto* Box = new QCheckBox(Caption, Parent);
    Box->setObjectName(QString::fromLatin1(Name));
    return Box;
}

}  // namespace

TCmdRequest::TCmdRequest(TCustomProperties* AProperties) : FProperties(AProperties)
{
    const TFileList& List = AProperties->List();
    // An empty list is treated like several files. With the base folder C:\Mail the result is
    // "C:\Mail\*.*", quotes included. btnSaveBatClick replaces this value with the page's
    // GetCommandSource before it publishes the request.
    Source = List.Count() == 1 ? Quoted(List.Paths(0))
                               : Quoted(IncludeTrailingPathSeparator(List.BasePath()) + QStringLiteral("*.*"));
}

QString DescribeOptions(TCustomProperties* Properties)
{
    TConverterCommandKeys* Keys = ProductKeys();
    if (!Keys)
        return {};
    QString Html = Keys->GenerateDescription(Properties);
    for (int I = 0; I < Keys->CommandCount(); ++I) {
        const TCommandRecord* Record = Keys->GetCommands(I);
        // Compares the part after the last dot, so "PDF.UserPassword" matches "UserPassword"; a
        // name without a dot is compared whole. Upper and lower case make no difference.
        if (PasswordOptions.contains(Record->LongName.section(u'.', -1), Qt::CaseInsensitive))
            MaskItems(Html, Keys->GetKeyCaption(*Record) + QStringLiteral(": "));
    }
    return Html;
}

TFinishWizardFrame::TFinishWizardFrame(QWidget* AOwner) : TCommonWizardFrame(AOwner)
{
    Label1->setText(QStringLiteral("All the information the wizard needs to convert has been gathered"));
    QWidget* Page = Client();
    lb1 = new QLabel(QStringLiteral("You are ready to convert with following options:"), Page);
    lb1->setObjectName(QStringLiteral("lb1"));
    pnOptions = new QWidget(Page);
    pnOptions->setObjectName(QStringLiteral("pnOptions"));
    View = new THtmlLabel(pnOptions);
    View->setObjectName(QStringLiteral("View"));
    View->setTextFormat(Qt::RichText);
    View->setWordWrap(true);
    View->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* Options = new QVBoxLayout(pnOptions);
    Options->setContentsMargins(0, 0, 0, 0);
    Options->addWidget(View);
    Options->addStretch();
    pnCheck = new QWidget(Page);
    pnCheck->setObjectName(QStringLiteral("pnCheck"));
    cbDeleteOriginals = MakeCheck(QStringLiteral("Delete originals"), "cbDeleteOriginals", pnCheck);
    cbOpenDestination =
        MakeCheck(QStringLiteral("Open destination folder when conversion is done"), "cbOpenDestination", pnCheck);
    btnSaveBat = new QPushButton(QStringLiteral("Create command (bat) file with current settings"), pnCheck);
    btnSaveBat->setObjectName(QStringLiteral("btnSaveBat"));
    auto* Checks = new QVBoxLayout(pnCheck);
    Checks->addWidget(cbDeleteOriginals);
    Checks->addWidget(cbOpenDestination);
    Checks->addWidget(btnSaveBat, 0, Qt::AlignLeft);
    auto* Layout = new QVBoxLayout(Page);
    Layout->addWidget(lb1);
    // The stretch factor gives the options panel the spare height of the page, and FitView
    // measures the summary against that height.
    Layout->addWidget(pnOptions, 1);
    Layout->addWidget(pnCheck);

    const TConverterCommandKeys* Keys = ProductKeys();
    cbDeleteOriginals->setVisible(Keys && Keys->FindCommand(QStringLiteral("-do")));
    // Uses clicked, not toggled: cbClick runs Load, whose setChecked calls would otherwise set off
    // cbClick again.
    for (QCheckBox* Box : {cbDeleteOriginals, cbOpenDestination})
        connect(Box, &QCheckBox::clicked, this, [this] { RunGuarded([this] { cbClick(); }); });
    connect(btnSaveBat, &QPushButton::clicked, this, [this] { RunGuarded([this] { btnSaveBatClick(); }); });
}

void TFinishWizardFrame::Load()
{
    TCommonWizardFrame::Load();
    TCustomProperties* Options = Properties();
    View->setText(DescribeOptions(Options));
    // Must follow setText, since it measures the new summary.
    FitView();
    const bool CanDelete = Options->CanDeleteOriginals();
    cbDeleteOriginals->setEnabled(CanDelete);
    // When the originals cannot be deleted the box is cleared as well as disabled, and the next
    // Save therefore stores false.
    cbDeleteOriginals->setChecked(CanDelete && Options->DeleteOriginals());
    cbOpenDestination->setChecked(Options->OpenDestination());
}

void TFinishWizardFrame::Save()
{
    TCommonWizardFrame::Save();
    TCustomProperties* Options = Properties();
    Options->SetDeleteOriginals(cbDeleteOriginals->isChecked());
    Options->SetOpenDestination(cbOpenDestination->isChecked());
}

void TFinishWizardFrame::cbClick()
{
    // Save has to come first, as Load sets the boxes from the options and would undo the click.
    Save();
    Load();
}

void TFinishWizardFrame::FitView()
{
    // The move into the scroll box happens once. Later summaries stay in it, even short ones.
    if (FScrollBox)
        return;
    // measured before the page is first shown too
    layout()->activate();
    // Activated from the outside in, because the panel gets its final width and height from the
    // layouts around it.
    Client()->layout()->activate();
    pnOptions->layout()->activate();
    const int Width = std::max(pnOptions->width(), 1);
    // The label wraps its words, so its height depends on the width it gets. The width is kept at
    // 1 or more for a panel that has none yet.
    const int Needed = View->hasHeightForWidth() ? View->heightForWidth(Width) : View->sizeHint().height();
    // In a panel 200 high a summary of 180 stays where it is, and one of 260 moves into the scroll
    // box.
    if (pnOptions->contentsRect().height() >= Needed)
        return;
    FScrollBox = new QScrollArea(pnOptions);
    FScrollBox->setObjectName(QStringLiteral("sbOptions"));
    FScrollBox->setFrameShape(QFrame::NoFrame);
    FScrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FScrollBox->setWidgetResizable(true);
    // Created without a parent; setWidget below hands it over to the scroll box.
    FViewPanel = new QWidget;
    FViewPanel->setObjectName(QStringLiteral("pnView"));
    FViewPanel->setAutoFillBackground(true);
    QPalette Background = FViewPanel->palette();
    Background.setColor(QPalette::Window, ToQColor(WizardColors[1]));
    FViewPanel->setPalette(Background);
    auto* Inner = new QVBoxLayout(FViewPanel);
    Inner->setContentsMargins(0, 0, 0, 0);
    // Adding View here also takes it out of the layout of pnOptions and makes it a child of the
    // new panel.
    Inner->addWidget(View);
    Inner->addStretch();
    FScrollBox->setWidget(FViewPanel);
    auto* Options = static_cast<QVBoxLayout*>(pnOptions->layout());
    // The constructor gave pnOptions a QVBoxLayout, so the cast holds. Index 0 puts the scroll box
    // above the stretch that is still in the layout.
    Options->insertWidget(0, FScrollBox, 1);
    View->installEventFilter(this);
}

bool TFinishWizardFrame::eventFilter(QObject* Watched, QEvent* Event)
{
    // The scroll box resizes its panel to fit the visible area, but not below the minimum height.
    // Tying that minimum to the label's height makes a long summary scroll instead of being
    // squeezed.
    if (Watched == View && Event->type() == QEvent::Resize && FViewPanel)
        FViewPanel->setMinimumHeight(View->height());
    return TCommonWizardFrame::eventFilter(Watched, Event);
}

QString TFinishWizardFrame::GetCommandSource()
{
    return PrintCommandSource(Properties()->List());
}

QString TFinishWizardFrame::GetCommandParams()
{
    const TCustomProperties* Options = Properties();
    const QString& Destination = Options->Destination();
    if (Destination.isEmpty())
        return {};
    // isDir is true only for a folder that exists; a trailing separator marks one that does not
    // exist yet.
    bool Recurse = QFileInfo(Destination).isDir() || Destination.endsWith(u'\\') || Destination.endsWith(u'/');
    const TFileList& List = Options->List();
    // Looks for a list entry with a path separator, such as "sub\a.eml", and stops at the first
    // one. Entries are not examined when the list has no base folder.
    for (int I = 0; !Recurse && !List.BasePath().isEmpty() && I < List.Count(); ++I)
        Recurse = List.Files(I).contains(u'\\') || List.Files(I).contains(u'/');
    return Recurse ? QStringLiteral("-r") : QString();
}

void TFinishWizardFrame::btnSaveBatClick()
{
    const QString FileName = AskCommandFileName();
    // Cancelling ends here, before the keys or the request are touched.
    if (FileName.isEmpty())
        return;
    TConverterCommandKeys* Keys = ProductKeys();
    if (!Keys)
        throw EAssertionFailed(QStringLiteral("The command keys of the product are not loaded"));
    TCustomProperties* Options = Properties();
    // outside wizard mode the keys work on the page's option set while the
    // line is made; their own one is given back on every way out
    TCustomProperties* KeysOwn = Keys->Properties();
    const bool Lend = !Keys->ShowWizard();
    // GenerateCommandLine below works from the option set the keys hold, so the page's set must be
    // in place by then.
    if (Lend)
        Keys->SetProperties(Options);
    // Set up right after the swap, so the keys get their own set back even when publishing or
    // writing the file throws.
    const auto GiveBack = qScopeGuard([&] {
        if (Lend)
            Keys->SetProperties(KeysOwn);
    });
    const auto Request = std::make_unique<TCmdRequest>(Options);
    Request->Source = GetCommandSource();
    Request->Params = GetCommandParams();
    if (GlobalMessageBus)
        GlobalMessageBus->Publish(QString::fromLatin1(CmdParamsRequestSubject), Request.get(), false);
    // Built after Publish, so changes that subscribers made to Source and Params end up in the
    // line. The order is program, source, options, then the extra parameters if there are some.
    QString Line =
        Quoted(QCoreApplication::applicationFilePath()) + u' ' + Request->Source + u' ' + Keys->GenerateCommandLine();
    if (!Request->Params.isEmpty())
        Line += u' ' + Request->Params;
    // The first command switches the console to UTF-8 before the converter's line runs, which
    // matters for paths with non-ASCII letters.
    WriteCodeFile(FileName, QStringLiteral("chcp 65001\n") + Line);
}

void RegisterFinishPage()
{
    RegisterWizardFrame(FrameClassOf<TFinishWizardFrame>(), QStringLiteral("finish"));
}
