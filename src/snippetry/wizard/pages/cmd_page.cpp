/*
 * Builds the command line that stands for the wizard's current options and offers it for copying
 * or for saving as a batch file. The constructor makes the controls and leaves the memo empty;
 * Load fills it from the scheme's nodes and the wizard's option set. The save button writes the
 * memo's text, so it depends on Load having run. RegisterCmdPage makes the page known under its
 * name.
 */
#include "snippetry/wizard/pages/cmd_page.h"

#include "platform/ui/dialog_service.h"
#include "snippetry/foundation/file_names.h"
#include "snippetry/foundation/xml_tree.h"
#include "snippetry/options/project_data.h"
#include "snippetry/options/xml_command_keys.h"
#include "snippetry/wizard/app_exceptions.h"
#include "snippetry/wizard/code_generator.h"
#include "snippetry/wizard/pages/page_registrations.h"
#include "snippetry/wizard/wizard_manager.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TWizardCmdFrame::TWizardCmdFrame(QWidget* AOwner) : TCommonWizardFrame(AOwner)
{
    Label1->setText(QStringLiteral("You can use converter with these settings form command line"));

    mmoCmd = new QPlainTextEdit(Client());
    mmoCmd->setObjectName(QStringLiteral("mmoCmd"));
    mmoCmd->setReadOnly(true);
    bnSave = new QPushButton(QStringLiteral("Create bat file"), Client());
    bnSave->setObjectName(QStringLiteral("bnSave"));
    bnCopy = new QPushButton(QStringLiteral("Copy to clipboard"), Client());
    bnCopy->setObjectName(QStringLiteral("bnCopy"));

    auto* Buttons = new QHBoxLayout;
    Buttons->addStretch();
    Buttons->addWidget(bnSave);
    Buttons->addWidget(bnCopy);
    auto* Layout = new QVBoxLayout(Client());
    Layout->addWidget(mmoCmd);
    Layout->addLayout(Buttons);

    connect(bnCopy, &QPushButton::clicked, this, &TWizardCmdFrame::bnCopyClick);
    connect(bnSave, &QPushButton::clicked, this, [this] { RunGuarded([this] { bnSaveClick(); }); });
}

void TWizardCmdFrame::Load()
{
    TCommonWizardFrame::Load();
    TxmlNode* Scheme = ProjectData ? ProjectData->SchemeXML() : nullptr;
    // A missing project, a missing scheme and a missing node all end in a null Cmd, so the single
    // test below covers the three cases, and Scheme is known to be set where the key table is
    // built.
    TxmlNode* Cmd = Scheme ? Scheme->FindNode("cmd") : nullptr;
    if (!Cmd)
        throw EAssertionFailed(
            QStringLiteral("Assertion failure (Converter\\Core\\Wizard\\frWizardCmdFrame, line 57)"));
    TXMLCommandKeys Keys(Cmd, Scheme->FindNode("filter"), Scheme->FindNode("converters"));
    // The table's own option set stays its own; it only borrows the wizard's.
    Keys.SetProperties(Properties());
    // The quotes keep a program path with spaces, such as C:\My Tools\x.exe, together as one
    // argument.
    mmoCmd->setPlainText(u'"' + QCoreApplication::applicationFilePath() + QStringLiteral("\" ")
                         + Keys.GenerateCommandLine());
}

void TWizardCmdFrame::bnCopyClick()
{
    mmoCmd->copy();
}

void TWizardCmdFrame::bnSaveClick()
{
    TFileDialogData Data;
    Data.Title = QStringLiteral("Save bat file as");
    Data.Filter = QStringLiteral("bat files (*.bat)|*.bat|Any files (*.*)|*.*");
    if (!DialogService().SaveFile(Data))
        return;
    // Writes the memo's text instead of generating it again, so the file holds the command line as
    // of the last Load.
    WriteCodeFile(ForceFileExt(Data.FileName, QStringLiteral(".bat")), mmoCmd->toPlainText());
}

void RegisterCmdPage()
{
    RegisterWizardFrame(FrameClassOf<TWizardCmdFrame>(), QStringLiteral("Cmd"));
}
