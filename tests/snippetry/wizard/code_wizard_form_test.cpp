/*
 * Plays the user through the code wizard with scripted clicks and checks what ends up in the
 * editor, on disk, in the recorders and in the options. A project is made before the form or page
 * under test, which is not handed the scheme and so finds it through shared state. RunMainWizard
 * takes a lambda that acts while the wizard is open; the checks after the call look at what the
 * closed wizard left behind. The termination request and UserDataFolder are process-wide, so the
 * fixture sets them up and resets them around each test. The later tests build single pages
 * directly, without a form around them.
 */
#include "snippetry/wizard/code_wizard_form.h"

#include "code_wizard_fixture.h"
#include "platform/ui/dialog_recorder.h"
#include "platform/widgets/button_edit.h"
#include "platform/widgets/radio_group.h"
#include "snippetry/foundation/xml_ini.h"
#include "snippetry/foundation/xml_tree.h"
#include "snippetry/options/project_globals.h"
#include "snippetry/wizard/pages/cmd_page.h"
#include "snippetry/wizard/pages/convert_type_page.h"
#include "snippetry/wizard/pages/generate_page.h"
#include "snippetry/wizard/snippetry_properties.h"
#include "snippetry/wizard/termination.h"
#include "snippetry/wizard/wizard_box.h"

#include <gtest/gtest.h>

#include <Qsci/qsciscintilla.h>

#include <QCoreApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// The class attribute picks the page and the caption is what PageCaptions returns. JPEG picture
// carries the option noconv and is still offered as a target. The cmd key ties the Title property
// to the command-line switch -title.
const QByteArray FormScheme = R"(<wizard caption="Code wizard">
  <page class="ConvertType" caption="Convert to"/>
  <page class="Cmd" caption="Command line"/>
  <page class="axSelectLanguage" caption="Language"/>
  <page class="axGenerateScript" caption="Generate"/>
</wizard>
<converters>
  <convert name="PDF document" value="PDF"/>
  <convert name="TIFF image" value="TIFF"/>
  <convert name="JPEG picture" value="JPG" options="noconv"/>
</converters>
<cmd>
  <key name="title" property="Title" desc="Title"/>
</cmd>)";

// Captions come in page order, so joining them with a comma lets one string comparison check both
// the set of pages and their sequence.
QStringList PageCaptions(const TCustomWizard& Form)
{
    QStringList Captions;
    for (int I = 0; I < Form.PageBox()->Count(); ++I)
        Captions << Form.PageBox()->Caption(I);
    return Captions;
}

class CodeWizardForm : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A request left by an earlier test in the same process would make TerminationRequested()
        // true before the wizard has done anything.
        ClearTerminationRequest();
        // The first line of a template is a JSON head with the shown name and the file extension;
        // the rest is the code. With TIFF chosen, "[app]" [cmd] turns into "PlatenX.exe" -logmode
        // o -c TIFF.
        Folder.WriteTemplate(QStringLiteral("MSCMD"),
                             "{\"name\":\"Windows batch\",\"ext\":\"bat\"}\n\"[app]\" [cmd]\n");
        Folder.WriteTemplate(QStringLiteral("Python"), "{\"name\":\"Python\",\"ext\":\"py\"}\nrun('[app]')\n");
        // The old value has to be taken before the next line overwrites it, because TearDown puts
        // it back. The user/ folder is not created here.
        FOldUserDataFolder = UserDataFolder;
        UserDataFolder = Folder.Path() + QStringLiteral("user/");
    }
    void TearDown() override
    {
        // a quit queued by the end of a wizard must not end the next one
        QCoreApplication::processEvents();
        ClearTerminationRequest();
        UserDataFolder = FOldUserDataFolder;
    }

    // A project over FormScheme with options of class T and settings in the
    // program folder.
    template <class T>
    std::unique_ptr<TCodeTestProject> MakeProject(const QByteArray& Text = FormScheme)
    {
        // The project receives a class and not an object, so a test reaches the options in use
        // through Form.Prop().
        auto Project = std::make_unique<TCodeTestProject>(Text, PropertiesClassOf<T>());
        // Projects made one after the other in a test open the same file, which is how a second
        // run sees what the first one stored.
        Project->OpenSettings(SettingsFile());
        return Project;
    }

    QString SettingsFile() const { return Folder.Path() + QStringLiteral("desktop.xml"); }

    // Templates, settings and saved code all go below this folder. The two recorders take the
    // shell calls and messages, so a test can count them afterwards.
    TProgramFolder Folder;
    TScopedShellRecorder Shell;
    TScopedMessageRecorder Messages;

private:
    QString FOldUserDataFolder;
};

// Full run over four pages: pick TIFF, look at the command line, pass the language page, then save
// the generated code.
TEST_F(CodeWizardForm, GeneratesAndSavesTheCode)
{
    const auto Project = MakeProject<TConvertTestProperties>();
    const QString Target = Folder.Path() + QStringLiteral("out/demo");
    QDir().mkpath(Folder.Path() + QStringLiteral("out"));
    QStringList Seen;
    // The form is returned so that its state can still be checked after the wizard has ended.
    auto Form = RunMainWizard<TCodeWizardForm>([&](TCodeWizardForm& Form) {
        Seen << PageCaptions(Form).join(u',');
        auto* Convert = qobject_cast<TConvertTypeWizardFrame*>(Form.CurrentFrame());
        ASSERT_NE(Convert, nullptr);
        EXPECT_EQ(Convert->rgConvert->Items(), QStringList({"PDF document", "TIFF image", "JPEG picture"}));
        EXPECT_EQ(Convert->rgConvert->ItemIndex(), 0);
        // Finish needs both the last page and a file name, so it is off here and still off on
        // arrival at the last page.
        EXPECT_FALSE(Form.bnFinish->isEnabled());
        Convert->rgConvert->SetItemIndex(1);
        Form.bnNext->click();

        auto* Cmd = qobject_cast<TWizardCmdFrame*>(Form.CurrentFrame());
        ASSERT_NE(Cmd, nullptr);
        Seen << Cmd->mmoCmd->toPlainText();
        // The first click leaves the command line for the language page, the second leads on to
        // the generated code.
        Form.bnNext->click();
        Form.bnNext->click();

        auto* Generate = qobject_cast<TCodeWizardGenerateFrame*>(Form.CurrentFrame());
        ASSERT_NE(Generate, nullptr);
        Seen << Generate->Editor()->text();
        EXPECT_FALSE(Form.bnFinish->isEnabled());
        // A name made of blanks counts as no name.
        Generate->edFileName->setText(QStringLiteral("  "));
        EXPECT_FALSE(Form.bnFinish->isEnabled());
        Generate->edFileName->setText(Target);
        EXPECT_TRUE(Form.bnFinish->isEnabled());
        Form.bnFinish->click();
    });
    // A failed ASSERT inside the lambda leaves only the lambda. This check stops the test before
    // it indexes entries that were never added.
    ASSERT_EQ(Seen.size(), 3);
    EXPECT_EQ(Seen[0], "Convert to,Command line,Language,Generate");
    // The command page shows the path of the running program, while the generated code below uses
    // the plain name PlatenX.exe.
    EXPECT_EQ(Seen[1], '"' + QCoreApplication::applicationFilePath() + "\" -logmode o -c TIFF");
    EXPECT_EQ(Seen[2], "\"PlatenX.exe\" -logmode o -c TIFF\r\n");
    // The target was typed without an extension; the one from the template head is added, so
    // out/demo becomes out/demo.bat. The line break in the file is CR LF although the template was
    // written with a bare LF.
    EXPECT_EQ(ReadTestFile(Target + ".bat"), "\"PlatenX.exe\" -logmode o -c TIFF\r\n");
    EXPECT_EQ(Shell->Calls, QStringList{"show " + Target + ".bat"});
    EXPECT_TRUE(TerminationRequested());
    EXPECT_FALSE(Form->isVisible());

    // The settings file is read only after the form is destroyed, so a save made as late as the
    // destructor counts too.
    Form.reset();
    EXPECT_TRUE(ReadTestFile(SettingsFile()).contains("<Properties"));
}

// A save that fails must cost the user nothing: one message, the same page, the edited text intact
// and no termination request. The same wizard can then finish with a usable folder.
TEST_F(CodeWizardForm, UnwritableTargetKeepsTheWizardOnTheCode)
{
    const auto Project = MakeProject<TCodeTestProperties>();
    RunMainWizard<TCodeWizardForm>([&](TCodeWizardForm& Form) {
        // These options have no ConvertType, so the wizard starts at the command line and two
        // clicks reach the code page.
        Form.bnNext->click();
        Form.bnNext->click();
        auto* Generate = qobject_cast<TCodeWizardGenerateFrame*>(Form.CurrentFrame());
        ASSERT_NE(Generate, nullptr);
        Generate->Editor()->setText(QStringLiteral("edited code"));
        Generate->edFileName->setText(Folder.Path() + QStringLiteral("no/such/folder/demo"));
        Form.bnFinish->click();
        EXPECT_EQ(Messages->Texts().size(), 1);
        EXPECT_TRUE(Form.isVisible()) << "a failed save keeps the wizard";
        EXPECT_EQ(Form.CurrentFrame(), Generate);
        EXPECT_EQ(Generate->Editor()->text(), "edited code");
        EXPECT_FALSE(TerminationRequested());
        // a folder that exists takes the same code
        Generate->edFileName->setText(Folder.Path() + QStringLiteral("demo"));
        Form.bnFinish->click();
    });
    EXPECT_TRUE(TerminationRequested());
    EXPECT_EQ(Shell->Calls, QStringList{"show " + Folder.Path() + "demo.bat"});
    QFile Code(Folder.Path() + QStringLiteral("demo.bat"));
    ASSERT_TRUE(Code.open(QIODevice::ReadOnly));
    // The editor text had no final line break; saving ends the last line with CR LF.
    EXPECT_EQ(Code.readAll(), "edited code\r\n");
}

// The target page appears only if there is more than one target to choose from. With a single
// target, or options that have no ConvertType, the wizard opens on the command line.
TEST_F(CodeWizardForm, ConvertToOnlyWithAChoiceOfTargets)
{
    struct TRow
    {
        const char* Name;
        TCustomPropertiesClass Class;
        QString Pages;
    };
    const std::vector<TRow> Rows = {
        {"three targets", PropertiesClassOf<TConvertTestProperties>(), "Convert to,Command line,Language,Generate"},
        {"one target", PropertiesClassOf<TSingleTargetProperties>(), "Command line,Language,Generate"},
        {"no ConvertType", PropertiesClassOf<TCodeTestProperties>(), "Command line,Language,Generate"},
    };
    for (const TRow& Row : Rows) {
        TCodeTestProject Project(FormScheme, Row.Class);
        QString Pages;
        QString First;
        RunMainWizard<TCodeWizardForm>([&](TCodeWizardForm& Form) {
            // The lambda copies what it needs into outer variables and cancels at once; the
            // comparisons follow when the wizard is closed.
            Pages = PageCaptions(Form).join(u',');
            First = Form.CurrentFrame() ? Form.CurrentFrame()->FrameClass() : QString();
            Form.bnCancel->click();
        });
        EXPECT_EQ(Pages, Row.Pages) << Row.Name;
        EXPECT_EQ(First, Row.Pages.startsWith("Convert") ? "ConvertType" : "Cmd") << Row.Name;
        // Each row starts a wizard of its own, so the quit queued by this one has to be handled
        // before the next row, just as TearDown does between tests.
        QCoreApplication::processEvents();
        ClearTerminationRequest();
    }
}

TEST_F(CodeWizardForm, OptionsComeBackInTheNextRun)
{
    {
        // The inner block destroys the first project before the second one opens the same settings
        // file, so the title can travel only through that file.
        const auto Project = MakeProject<TCodeTestProperties>();
        auto Form = RunMainWizard<TCodeWizardForm>([](TCodeWizardForm& Form) {
            qobject_cast<TCodeTestProperties*>(Form.Prop())->Title = QStringLiteral("kept title");
            // Closing the window stores the options and requests termination, although Finish was
            // never pressed.
            Form.close();  // the title-bar close button
        });
        EXPECT_TRUE(TerminationRequested());
    }
    QCoreApplication::processEvents();
    ClearTerminationRequest();
    const auto Project = MakeProject<TCodeTestProperties>();
    QString Title;
    RunMainWizard<TCodeWizardForm>([&Title](TCodeWizardForm& Form) {
        Title = qobject_cast<TCodeTestProperties*>(Form.Prop())->Title;
        Form.bnCancel->click();
    });
    EXPECT_EQ(Title, "kept title");
    // The fixture only named this folder; by now the runs have created it.
    EXPECT_TRUE(QFileInfo(UserDataFolder).isDir());
}

// A window is fixed in size when its minimum and maximum both equal its current size.
TEST_F(CodeWizardForm, WindowCannotBeResized)
{
    const auto Project = MakeProject<TCodeTestProperties>();
    QSize Minimum, Maximum, Size;
    RunMainWizard<TCodeWizardForm>([&](TCodeWizardForm& Form) {
        Minimum = Form.minimumSize();
        Maximum = Form.maximumSize();
        Size = Form.size();
        Form.bnCancel->click();
    });
    EXPECT_EQ(Minimum, Size);
    EXPECT_EQ(Maximum, Size);
}

// Each TCodeWizardForm() is a new temporary that reads the preference while it is constructed, so
// changing the project between the lines is enough. Without a preference the language is MSCMD.
// "Missing" has no template, and the constructor throws.
TEST_F(CodeWizardForm, PreferredLanguage)
{
    const auto Project = MakeProject<TCodeTestProperties>();
    EXPECT_EQ(TCodeWizardForm().CodeProps()->Language(), "MSCMD");
    EXPECT_EQ(TCodeWizardForm().bnCancel->text(), "&Close");
    Project->FPreferredLanguage = QStringLiteral("Python");
    EXPECT_EQ(TCodeWizardForm().CodeProps()->Options()->Caption(), "Python");
    Project->FPreferredLanguage = QStringLiteral("Missing");
    EXPECT_THROW(TCodeWizardForm(), EFOpenError);
}

// With an empty scheme Create returns a form that was never shown and asks for no termination, yet
// its options object exists.
TEST_F(CodeWizardForm, NoSchemeRunsNothing)
{
    TCodeTestProject Project("", PropertiesClassOf<TCodeTestProperties>());
    const auto Form = TMainWizardForm::Create<TCodeWizardForm>();
    EXPECT_FALSE(Form->isVisible());
    EXPECT_FALSE(TerminationRequested());
    ASSERT_NE(Form->Prop(), nullptr);
}

// Start is refused on page 1, which leaves the page as it is and disables the button. Once
// allowed, it jumps to index 3, the last of the four pages.
TEST_F(CodeWizardForm, MainFormStartMovesToTheLastPage)
{
    const auto Project = MakeProject<TWizardTestProperties>();
    // The start values differ from the expected ones, so the checks fail if the lambda never gets
    // that far.
    int Before = -1, AfterRefused = -1, AfterAllowed = -1;
    bool EnabledAfterRefused = true;
    RunMainWizard<TMainWizardForm>([&](TMainWizardForm& Form) {
        auto* Props = qobject_cast<TWizardTestProperties*>(Form.Prop());
        Form.bnNext->click();
        Before = Form.PageBox()->PageIndex();
        Props->StartAllowed = false;
        Form.bnFinishClick();
        AfterRefused = Form.PageBox()->PageIndex();
        EnabledAfterRefused = Form.bnFinish->isEnabled();
        Props->StartAllowed = true;
        // The handler is called directly because the refusal left the button disabled, and click()
        // on a disabled button does nothing.
        Form.bnFinishClick();
        AfterAllowed = Form.PageBox()->PageIndex();
        EXPECT_TRUE(Form.isVisible()) << "START keeps the form open";
        Form.bnCancel->click();
    });
    EXPECT_EQ(Before, 1);
    EXPECT_EQ(AfterRefused, 1);
    EXPECT_FALSE(EnabledAfterRefused);
    EXPECT_EQ(AfterAllowed, 3);
}

// ------------------------------------------------------------ the pages

class CodeWizardPages : public CodeWizardForm
{};

// Loading the command page under a scheme without a cmd section raises an assertion, and its whole
// message text is part of what is checked.
TEST_F(CodeWizardPages, CmdPageNeedsTheSchemesCmd)
{
    TCodeTestProject Project("<wizard/>", PropertiesClassOf<TCodeTestProperties>());
    TCodeTestProperties Props;
    TWizardCmdFrame Page;
    Page.SetProperties(&Props);
    try {
        Page.Load();
        FAIL() << "no exception";
    } catch (const EAssertionFailed& E) {
        EXPECT_EQ(E.Message(), "Assertion failure (Converter\\Core\\Wizard\\frWizardCmdFrame, line 57)");
    }
}

// The command line holds the program, then the destination, then the switches. The destination is
// quoted even though it contains no blank.
TEST_F(CodeWizardPages, CmdPageShowsDestinationThenOptions)
{
    const auto Project = MakeProject<TCodeTestProperties>();
    TCodeTestProperties Props;
    Props.SetDestination(QStringLiteral("/out/x.pdf"));
    Props.Title = QStringLiteral("My title");
    TWizardCmdFrame Page;
    Page.SetProperties(&Props);
    Page.Load();
    EXPECT_EQ(Page.mmoCmd->toPlainText(),
              '"' + QCoreApplication::applicationFilePath() + "\" \"/out/x.pdf\" -logmode o -title \"My title\"");
    EXPECT_EQ(Props.Destination(), "/out/x.pdf") << "the wizard's options stay as they are";
}

// Saving uses only the text in the memo, so the page gets no options here. A name without an
// extension gets .bat, a name with one is kept: run becomes run.bat, run.cmd stays.
TEST_F(CodeWizardPages, CmdPageSavesABatFile)
{
    const auto Project = MakeProject<TCodeTestProperties>();
    TScopedDialogRecorder Dialogs;
    TWizardCmdFrame Page;
    Page.mmoCmd->setPlainText(QStringLiteral("first\nsecond"));
    // The answer must be queued before the handler runs, since the handler asks for the file name
    // itself.
    Dialogs->AnswerFile(TDialogKind::Save, Folder.Path() + QStringLiteral("run"));
    Page.bnSaveClick();
    ASSERT_EQ(Dialogs->Calls().size(), 1);
    EXPECT_EQ(Dialogs->Calls().first().Title, "Save bat file as");
    EXPECT_EQ(Dialogs->Calls().first().Filter, "bat files (*.bat)|*.bat|Any files (*.*)|*.*");
    EXPECT_EQ(ReadTestFile(Folder.Path() + QStringLiteral("run.bat")), "first\r\nsecond\r\n");

    Dialogs->AnswerFile(TDialogKind::Save, Folder.Path() + QStringLiteral("run.cmd"));
    Page.bnSaveClick();
    EXPECT_EQ(ReadTestFile(Folder.Path() + QStringLiteral("run.cmd")), "first\r\nsecond\r\n");
}

TEST_F(CodeWizardPages, ConvertTypePage)
{
    const auto Project = MakeProject<TConvertTestProperties>();
    TConvertTestProperties Props;
    Props.ConvertType = TConvertTestProperties::ctJPG;
    TConvertTypeWizardFrame Page;
    Page.SetProperties(&Props);
    EXPECT_EQ(Page.rgConvert->Columns(), 1);
    Page.Load();
    // JPG is the third converter in the scheme, so its index is 2.
    EXPECT_EQ(Page.rgConvert->ItemIndex(), 2);
    Page.rgConvert->SetItemIndex(1);  // a click saves at once
    EXPECT_EQ(Props.ConvertType, TConvertTestProperties::ctTIFF);

    // a value no item holds leaves the selection alone
    TCodeTestProperties Plain;
    // These options have no ConvertType, so Load finds nothing to select and index 1 from the
    // click above stays.
    Page.SetProperties(&Plain);
    Page.Load();
    EXPECT_EQ(Page.rgConvert->ItemIndex(), 1);
}

// Eleven targets are laid out in two columns, while the three of FormScheme stay in one.
TEST_F(CodeWizardPages, ManyTargetsTakeTwoColumns)
{
    QByteArray Text = "<converters>";
    for (int I = 0; I < 11; ++I)
        Text += "<convert name=\"F" + QByteArray::number(I) + "\" value=\"F" + QByteArray::number(I) + "\"/>";
    Text += "</converters>";
    const auto Project = MakeProject<TConvertTestProperties>(Text);
    // The radio group is filled while the page is constructed: neither SetProperties nor Load is
    // called here.
    const TConvertTypeWizardFrame Page;
    EXPECT_EQ(Page.rgConvert->Count(), 11);
    EXPECT_EQ(Page.rgConvert->Columns(), 2);
}

}  // namespace
