/*
 * Shared helpers for the wizard tests: a page with one control of each bound kind, temporary page
 * registrations, scheme parsing and a way to run the modal wizard from a script. The page counts
 * its Init, Load and Save calls, and otherwise leaves the work to TCommonWizardFrame.
 */
#include "wizard_test_support.h"

#include "platform/widgets/button_edit.h"
#include "platform/widgets/radio_group.h"
#include "platform/widgets/spin_edit.h"
#include "snippetry/foundation/xml_file.h"
#include "snippetry/wizard/custom_wizard.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QCheckBox>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

TWizardTestProperties::TWizardTestProperties(TPropertiesCreateMode Mode)
    : TCustomProperties(Mode), FPDF(std::make_unique<TWizardTestPDF>())
{}

// Shared by all test pages; set it before a page is made.
QStringList TWizardTestPage::InitBindings;

TWizardTestPage::TWizardTestPage(QWidget* AOwner) : TCommonWizardFrame(AOwner)
{
    auto* Layout = new QVBoxLayout(Client());
    // Returns the control with its own type. The object name is what bindings such as "Flag=cbA"
    // refer to.
    const auto Named = [Layout](auto* Control, const char* Name) {
        Control->setObjectName(QString::fromLatin1(Name));
        Layout->addWidget(Control);
        return Control;
    };
    rgMode = Named(new TRadioGroup(QStringLiteral("Mode")), "rgMode");
    rgMode->SetItems({QStringLiteral("First"), QStringLiteral("Second"), QStringLiteral("Third")});
    cbA = Named(new QCheckBox(QStringLiteral("A")), "cbA");
    cbB = Named(new QCheckBox(QStringLiteral("B")), "cbB");
    cbC = Named(new QCheckBox(QStringLiteral("C")), "cbC");
    edTitle = Named(new QLineEdit, "edTitle");
    edSep = Named(new QLineEdit, "edSep");
    edFile = Named(new TButtonEdit, "edFile");
    seCount = Named(new TSpinEdit, "seCount");
    // toggled also fires when a test calls setChecked, so tests block signals to leave an edit
    // unsaved.
    for (QCheckBox* Box : {cbA, cbB, cbC})
        connect(Box, &QCheckBox::toggled, this, [this] { Changed(); });
}

void TWizardTestPage::Init()
{
    ++Inits;
    SetBindings(InitBindings);
}

void TWizardTestPage::Load()
{
    ++Loads;
    TCommonWizardFrame::Load();
}

void TWizardTestPage::Save()
{
    ++Saves;
    TCommonWizardFrame::Save();
}

TScopedPages::~TScopedPages()
{
    // Goes backwards so that a name registered twice ends in its first state: with nothing before,
    // then X, then Y, it restores X and then unregisters. Forwards, X would remain.
    for (auto It = FPrevious.crbegin(); It != FPrevious.crend(); ++It) {
        if (It->second)
            WizardManager().RegisterClass(It->second, It->first);
        else
            WizardManager().UnregisterClass(It->first);
    }
}

void TScopedPages::Register(const QString& Name, TWizardFrameClass FrameClass)
{
    // Has to read the earlier class before the next line replaces it.
    FPrevious.append({Name, WizardManager().GetFrameClass(Name)});
    WizardManager().RegisterClass(FrameClass, Name);
}

std::unique_ptr<TxmlNode> ParseScheme(const QByteArray& Text)
{
    // QBuffer needs an array it may modify, and one that lives as long as the buffer.
    QByteArray Data = Text;
    QBuffer Buffer(&Data);
    Buffer.open(QIODevice::ReadOnly);
    return LoadXmlStream(&Buffer);
}

bool RunWizard(TCustomWizard& Wizard, TCustomProperties* Properties, const std::function<void()>& Script)
{
    // Fires only once an event loop runs, which is inside Execute, so the script finds the wizard
    // open.
    QTimer::singleShot(0, &Wizard, Script);
    QTimer Watchdog;
    Watchdog.setSingleShot(true);
    QObject::connect(&Watchdog, &QTimer::timeout, &Wizard, [&Wizard] {
        ADD_FAILURE() << "the wizard was still open";
        Wizard.done(QDialog::Rejected);
    });
    // If the script hasn't closed the wizard after ten seconds, the test fails and the dialog is
    // closed, instead of blocking the whole run.
    Watchdog.start(10000);
    return Wizard.Execute(Properties);
}
