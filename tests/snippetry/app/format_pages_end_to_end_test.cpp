// The HTML converter product run through the whole program with a scheme of
// its own in the program folder: the target, destination, paper and
// encryption pages driven as a user would, and the code file they produce.

#include "common/scoped_app_path.h"
#include "common/scoped_env.h"
#include "common/shell_recorder.h"
#include "platform/ui/dialog_recorder.h"
#include "platform/ui/message_recorder.h"
#include "platform/widgets/radio_group.h"
#include "snippetry/app/startup.h"
#include "snippetry/foundation/xml_tree.h"
#include "snippetry/options/project_data.h"
#include "snippetry/wizard/code_wizard_form.h"
#include "snippetry/wizard/common_wizard_frame.h"
#include "snippetry/wizard/termination.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <map>
#include <optional>

namespace {

// Every target is exempt from the task check; the wizard lists the
// destination, paper, encryption and TIFF pages and a finish page that the
// code wizard drops.
const QByteArray WeftmarkScheme = R"(<?xml version="1.0"?>
<converters wizard="Weftmark">
  <convert name="PDF" value="PDF" options="noconv"/>
  <convert name="TIFF" value="TIFF" options="noconv"/>
</converters>
<filter>
  <item ext="htm;html"/>
</filter>
<wizard caption="Weftmark" width="520" height="480">
  <page class="SelectFile" caption="Destination"/>
  <page class="PaperSize" caption="Document\Page settings"/>
  <page class="PDFEncryption" caption="Document\Encryption"/>
  <include file="TIFF"/>
  <page class="finish" caption="Start conversion"/>
</wizard>
<cmd relative_paths="true">
  <include file="PaperCmd"/>
  <include file="PDFCmd"/>
  <include file="TIFFCmd"/>
</cmd>
)";

constexpr int A5Row = 5;
constexpr int LandscapeItem = 1;
const QString Password = QStringLiteral("Pa55word");

// The control Name of the page shown (several pages may have one).
template <class T>
T* Find(TCodeWizardForm& Form, const char* Name)
{
    TCommonWizardFrame* Page = Form.CurrentFrame();
    T* Found = Page ? Page->findChild<T*>(QString::fromLatin1(Name)) : nullptr;
    EXPECT_NE(Found, nullptr) << Name;
    return Found;
}

QString CaptionOf(const TCodeWizardForm& Form)
{
    const TCommonWizardFrame* Page = Form.CurrentFrame();
    return Page && Page->WizardNode() ? Page->WizardNode()->GetValues("caption") : QString();
}

class FormatPagesEndToEnd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        App = Dir.filePath(QStringLiteral("app/"));
        ASSERT_TRUE(QDir().mkpath(App + QStringLiteral("XML")));
        ASSERT_TRUE(QDir().mkpath(App + QStringLiteral("Template")));
        ASSERT_TRUE(QFile::copy(QStringLiteral(SNIPPETRY_TEMPLATE_FOLDER "MSCMD.txt"), App + "Template/MSCMD.txt"));
        QFile Scheme(App + QStringLiteral("XML/Weftmark.xml"));
        ASSERT_TRUE(Scheme.open(QIODevice::WriteOnly));
        Scheme.write(WeftmarkScheme);
        Scheme.close();
        AppPath.emplace(App);
        Config.emplace("XDG_CONFIG_HOME", QFile::encodeName(Dir.filePath(QStringLiteral("config"))));
        Messages.emplace();
        Dialogs.emplace();
        PreviousShell = SetShellLauncher(std::make_unique<TRecordingLauncher>(ShellLog, true, true, true));
    }

    void TearDown() override
    {
        SetShellLauncher(std::move(PreviousShell));
        Dialogs.reset();
        Messages.reset();
        Config.reset();
        AppPath.reset();
        ClearTerminationRequest();
    }

    // Runs the program; once its wizard is up, Act runs for every page shown
    // (with its caption) until it answers false, pressing Next in between.
    // A wizard still open afterwards or after half a minute is closed and
    // counted as a failure.
    void Run(const QStringList& Arguments, const std::function<bool(TCodeWizardForm&, const QString&)>& Act)
    {
        const auto CloseLeftOver = [](const std::string& Why) {
            if (auto* Open = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                ADD_FAILURE() << Why;
                Open->reject();
            }
        };
        QTimer Poll;
        QObject::connect(&Poll, &QTimer::timeout, [&] {
            auto* Form = qobject_cast<TCodeWizardForm*>(QApplication::activeModalWidget());
            if (!Form)
                return;
            Poll.stop();
            for (int Step = 0; Step < 30; ++Step) {
                const QString Caption = CaptionOf(*Form);
                Shown << Caption;
                if (!Act(*Form, Caption))
                    break;
                Form->bnNext->click();
                QCoreApplication::processEvents();
            }
            CloseLeftOver("the wizard was left open on " + Shown.last().toStdString());
        });
        QObject Guard;
        QTimer::singleShot(30000, &Guard, [&] { CloseLeftOver("the program was still running"); });
        Poll.start(10);
        EXPECT_EQ(RunSnippetry(Arguments), 0);
        EXPECT_EQ(ProjectData, nullptr);
    }

    QTemporaryDir Dir;
    QString App;
    std::optional<TScopedAppPath> AppPath;
    std::optional<TScopedEnv> Config;
    std::optional<TScopedMessageRecorder> Messages;
    std::optional<TScopedDialogRecorder> Dialogs;
    QStringList ShellLog;
    std::unique_ptr<IShellLauncher> PreviousShell;
    QStringList Shown;
};

void ChoosePDF(TCodeWizardForm& Form)
{
    TRadioGroup* Targets = Find<TRadioGroup>(Form, "rgConvert");
    for (int I = 0; Targets && I < Targets->Count(); ++I)
        if (Targets->Button(I)->text() == QStringLiteral("PDF"))
            Targets->Button(I)->click();
}

void ChooseA5Landscape(TCodeWizardForm& Form)
{
    Find<QRadioButton>(Form, "rbCommon")->click();
    Find<QComboBox>(Form, "cbPapers")->setCurrentIndex(A5Row);
    Find<TRadioGroup>(Form, "rgOrientation")->Button(LandscapeItem)->click();
}

TEST_F(FormatPagesEndToEnd, WeftmarkPDFWithPaperAndEncryption)
{
    const QString Target = Dir.filePath(QStringLiteral("code"));
    const QString Output = Dir.filePath(QStringLiteral("page.pdf"));
    bool MismatchRefused = false;
    std::map<QString, std::function<bool(TCodeWizardForm&)>> Actions = {
        {"Convert to", [](TCodeWizardForm& Form) { return ChoosePDF(Form), true; }},
        {"Destination",
         [&](TCodeWizardForm& Form) {
             auto* Edit = Find<QLineEdit>(Form, "edFileName");
             Edit->setText(QStringLiteral("9invalid.pdf"));
             EXPECT_FALSE(Form.bnNext->isEnabled()) << "an invalid name keeps Next disabled";
             Edit->setText(Output);
             return true;
         }},
        {"Document\\Page settings", [](TCodeWizardForm& Form) { return ChooseA5Landscape(Form), true; }},
        {"Document\\Encryption",
         [&](TCodeWizardForm& Form) {
             Find<QCheckBox>(Form, "cbEncrypt")->click();
             Find<QLineEdit>(Form, "edOwnerPassword")->setText(Password);
             Find<QLineEdit>(Form, "edOwnerConfirm")->setText(Password + "!");
             Form.bnNext->click();
             MismatchRefused = CaptionOf(Form) == QStringLiteral("Document\\Encryption");
             Find<QLineEdit>(Form, "edOwnerConfirm")->setText(Password);
             return true;
         }},
        {"Language", [](TCodeWizardForm&) { return true; }},
        {"Generate",
         [&](TCodeWizardForm& Form) {
             Find<QLineEdit>(Form, "edFileName")->setText(Target);
             EXPECT_TRUE(Form.bnFinish->isEnabled());
             Form.bnFinish->click();
             return false;
         }},
    };
    Run({"axSnippetry", "Weftmark", "MSCMD"}, [&](TCodeWizardForm& Form, const QString& Caption) {
        const auto Action = Actions.find(Caption);
        if (Action == Actions.end()) {
            ADD_FAILURE() << "unexpected page " << Caption.toStdString();
            Form.bnCancel->click();
            return false;
        }
        return Action->second(Form);
    });

    EXPECT_EQ(Shown.join('|').toStdString(),
              "Convert to|Destination|Document\\Page settings|Document\\Encryption|Language|Generate")
        << "the TIFF pages are hidden for PDF, the finish page is dropped";
    EXPECT_TRUE(MismatchRefused) << "a wrong confirmation keeps the page";
    EXPECT_EQ((*Messages)->Texts(), QStringList{"Owner password not successfully confirmed!"});

    QFile Code(Target + QStringLiteral(".bat"));
    ASSERT_TRUE(Code.open(QIODevice::ReadOnly)) << Code.fileName().toStdString();
    const QString Text = QString::fromUtf8(Code.readAll());
    for (const QString& Part : {QStringLiteral("-ps A5"), QStringLiteral("-po"), QStringLiteral("-mp")})
        EXPECT_TRUE(Text.contains(Part)) << Part.toStdString() << " in\n" << Text.toStdString();
    EXPECT_TRUE(Text.contains(Password)) << Text.toStdString();
    EXPECT_TRUE(Text.contains(QStringLiteral("Landscape"), Qt::CaseInsensitive)) << Text.toStdString();
    EXPECT_EQ(ShellLog, QStringList{"show " + Code.fileName()});
}

}  // namespace
