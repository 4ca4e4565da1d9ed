// The whole program through its start-up routine: a program folder with
// only the batch template, a printer of our own, the wizard driven through
// its controls as a user would, and the code file and settings it leaves.

#include "common/scoped_env.h"
#include "platform/core/app_path.h"
#include "platform/core/shell_service.h"
#include "platform/printing/fake_printer_backend.h"
#include "platform/ui/dialog_recorder.h"
#include "platform/ui/message_recorder.h"
#include "snippetry/app/option_classes.h"
#include "snippetry/app/startup.h"
#include "snippetry/foundation/xml_ini.h"
#include "snippetry/foundation/xml_tree.h"
#include "snippetry/options/project_data.h"
#include "snippetry/wizard/code_wizard_form.h"
#include "snippetry/wizard/common_wizard_frame.h"
#include "snippetry/wizard/termination.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// A shell that starts nothing and records what it was asked to do.
class TShellCalls : public IShellLauncher
{
public:
    // The list is borrowed, not copied: calls go straight into the fixture's FShellCalls, which
    // must outlive this launcher and stays readable once the launcher is gone.
    explicit TShellCalls(QStringList& Calls) : FCalls(Calls) {}

    bool OpenUrl(const QUrl& Url) override
    {
        FCalls << QStringLiteral("open ") + Url.toString();
        return true;
    }
    bool StartDetached(const QString& Program, const QStringList& Arguments, const QString&) override
    {
        // One call becomes one entry, joined by single spaces: program "a" with arguments "b" and
        // "c" gives "start a b c". The third argument is not recorded.
        FCalls << (QStringList{QStringLiteral("start"), Program} + Arguments).join(u' ');
        return true;
    }
    bool ShowItem(const QString& FileName) override
    {
        FCalls << QStringLiteral("show ") + FileName;
        return true;
    }

private:
    QStringList& FCalls;
};

// Presses one key a time, as typing does.
void TypeText(QWidget* Widget, const QString& Text)
{
    // The events carry key code 0 and only the text, which is what a line edit inserts. sendEvent
    // delivers them directly, so no focus is needed and the widget has handled each key before the
    // next one is made.
    for (const QChar C : Text) {
        QKeyEvent Press(QEvent::KeyPress, 0, Qt::NoModifier, QString(C));
        QApplication::sendEvent(Widget, &Press);
        QKeyEvent Release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(C));
        QApplication::sendEvent(Widget, &Release);
    }
}

// The control Name of the form; raises when there is none, which ends the
// script.
template <class T>
T* Control(QWidget& Form, const char* Name)
{
    // The search covers nested children and matches the class as well as the object name, so a
    // control that exists under Name with another type also raises.
    if (T* Found = Form.findChild<T*>(QString::fromLatin1(Name)))
        return Found;
    throw std::runtime_error(std::string("no control ") + Name);
}

// The caption of the page the wizard shows, as the scheme gives it.
QString CurrentCaption(const TCodeWizardForm& Form)
{
    // Without a frame or a node behind it the caption is a null string, which the walk records as
    // an empty entry.
    const TCommonWizardFrame* Frame = Form.CurrentFrame();
    return Frame && Frame->WizardNode() ? Frame->WizardNode()->GetValues("caption") : QString();
}

QByteArray ReadAll(const QString& FileName)
{
    // A file that can't be opened gives the same empty array as an empty one, so a caller that
    // needs content has to check for emptiness first.
    QFile File(FileName);
    return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
}

// Shows page after page with Next. Visit acts on the page shown and
// answers false once it has ended the wizard. Answers the captions of the
// pages shown, in order.
QStringList WalkPages(TCodeWizardForm& Form, const std::function<bool(const QString& Caption)>& Visit)
{
    QStringList Captions;
    // The bound ends a walk whose Visit never answers false. The form is then still open, and
    // RunProgram closes it.
    for (int Step = 0; Step < 40; ++Step) {
        // The caption is taken and stored before Visit runs, because Visit may close the wizard;
        // this way the page that ended it is in the list too.
        const QString Caption = CurrentCaption(Form);
        Captions << Caption;
        if (!Visit(Caption))
            return Captions;
        // click() on a disabled button does nothing, so without this check the walk would visit
        // the same page again until the steps run out.
        if (!Form.bnNext->isEnabled()) {
            ADD_FAILURE() << "Next is disabled on " << Caption.toStdString();
            return Captions;
        }
        Form.bnNext->click();
        // Lets events posted by the page change arrive before the next caption is read.
        QCoreApplication::processEvents();
    }
    ADD_FAILURE() << "the wizard was not ended";
    return Captions;
}

// Chooses landscape and pages 1-3 on the way and presses START on
// "Generate" with Target typed in.
bool ChooseAndGenerate(TCodeWizardForm& Form, const QString& Caption, const QString& Target)
{
    if (Caption == QStringLiteral("Orientation")) {
        // "rbSet" has to come first: the test expects it to enable "rbLandscape", and a click on a
        // disabled button would be lost.
        Control<QAbstractButton>(Form, "rbSet")->click();
        QAbstractButton* Landscape = Control<QAbstractButton>(Form, "rbLandscape");
        EXPECT_TRUE(Landscape->isEnabled()) << "\"Set orientation\" enables the orientations";
        Landscape->click();
    } else if (Caption == QStringLiteral("Pages to print")) {
        Control<QAbstractButton>(Form, "rbPages")->click();
        auto* Pages = Control<QLineEdit>(Form, "edPages");
        // Typed characters are added to the text already there, so a range left in the field would
        // otherwise mix with "1-3".
        Pages->clear();
        TypeText(Pages, QStringLiteral("1-3"));
    } else if (Caption == QStringLiteral("Generate")) {
        EXPECT_FALSE(Form.bnFinish->isEnabled()) << "START waits for a file name";
        TypeText(Control<QLineEdit>(Form, "edFileName"), Target);
        EXPECT_TRUE(Form.bnFinish->isEnabled());
        Form.bnFinish->click();
        // The answer is false whether or not the click closed the form; if it didn't, the driver
        // in RunProgram reports the wizard as left open.
        return false;
    }
    return true;
}

// The orientation and page range the pages show, up to "Pages to print";
// then Close.
bool ReadChoices(TCodeWizardForm& Form, const QString& Caption, QStringList& Shown)
{
    if (Caption == QStringLiteral("Orientation")) {
        // The checked buttons are added in the order of this list, the mode before the
        // orientation, so the choice made by ChooseAndGenerate reads back as "rbSet|rbLandscape".
        for (const char* Name : {"rbAuto", "rbSet", "rbPortrait", "rbLandscape"}) {
            if (Control<QAbstractButton>(Form, Name)->isChecked())
                Shown << QString::fromLatin1(Name);
        }
    } else if (Caption == QStringLiteral("Pages to print")) {
        for (const char* Name : {"rbAllPages", "rbPages"}) {
            if (Control<QAbstractButton>(Form, Name)->isChecked())
                Shown << QString::fromLatin1(Name);
        }
        // The range is added even when it is empty. That is why the joined defaults end in a bar:
        // "rbAuto|rbPortrait|rbAllPages|".
        Shown << Control<QLineEdit>(Form, "edPages")->text();
        Form.bnCancel->click();
        return false;
    }
    return true;
}

// Gives each test its own program folder, settings folder, printer, shell and recorders. Most of
// these replace process-wide state, so whatever SetUp swaps in has to be undone in TearDown.
class CodeWizardEndToEnd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FDir.isValid());
        // The slash at the end matters, since the paths below are made by appending to FApp
        // directly.
        FApp = FDir.filePath(QStringLiteral("app")) + u'/';
        ASSERT_TRUE(QDir().mkpath(FApp + QStringLiteral("Template")));
        ASSERT_TRUE(QFile::copy(QStringLiteral(SNIPPETRY_TEMPLATE_FOLDER "MSCMD.txt"),
                                FApp + QStringLiteral("Template/MSCMD.txt")));
        SetAppPathOverride(FApp);
        // Settings go below the temporary folder. They last from one RunProgram to the next within
        // a test, which the second start relies on, but not from test to test.
        FConfig.emplace("XDG_CONFIG_HOME", QFile::encodeName(FDir.filePath(QStringLiteral("config"))));
        FMessages.emplace();
        FDialogs.emplace();
        // The setter hands back the launcher it replaces; the fixture owns it until TearDown puts
        // it back.
        FPreviousShell = SetShellLauncher(std::make_unique<TShellCalls>(FShellCalls));
        SetPrinterBackend(MakePrinters());
        FOldStyle = qApp->styleSheet();
    }

    void TearDown() override
    {
        // The style sheet belongs to the application object, which outlives the test, so a change
        // made by the program would show in later tests.
        qApp->setStyleSheet(FOldStyle);
        SetPrinterBackend(nullptr);
        // Puts the earlier launcher back while FShellCalls still exists, as the recording one
        // holds a reference to it.
        SetShellLauncher(std::move(FPreviousShell));
        FDialogs.reset();
        FMessages.reset();
        FConfig.reset();
        SetAppPathOverride({});
        ClearTerminationRequest();
    }

    // One colour printer that can print landscape, with two trays.
    std::unique_ptr<TFakePrinterBackend> MakePrinters() const
    {
        auto Backend = std::make_unique<TFakePrinterBackend>(FDir.filePath(QStringLiteral("printed.pdf")));
        TPrinterDeviceCaps Caps;
        Caps.Papers = {TFakePrinterBackend::Paper(1), TFakePrinterBackend::Paper(9)};
        Caps.Bins = {TFakePrinterBackend::Bin(QStringLiteral("Upper Tray"), 1),
                     TFakePrinterBackend::Bin(QStringLiteral("Lower Tray"), 2)};
        Caps.Landscape = true;
        // The Platen test counts on this mode for its "Color" page.
        Caps.DefaultMode.dmColor = DMCOLOR_COLOR;
        Backend->AddPrinter(QStringLiteral("Desk Laser"), Caps);
        return Backend;
    }

    // Runs the program with Arguments; Script runs inside the wizard's
    // modal loop. A wizard the script leaves open, one that comes up without
    // a script, or one still open after half a minute is closed and counted
    // as a failure, so a run never hangs.
    int RunProgram(const QStringList& Arguments, const std::function<void(TCodeWizardForm&)>& Script = {})
    {
        // Stays false when no wizard came up. Compared with Script at the end, it makes a missing
        // wizard a failure for a run with a script.
        bool Driven = false;
        QTimer Driver;  // waits for the wizard's modal loop
        // RunSnippetry blocks while the wizard is open, so the script can't simply follow the
        // call. The timer ticks inside the modal loop and does nothing until a modal window
        // exists.
        QObject::connect(&Driver, &QTimer::timeout, [&] {
            QWidget* Modal = QApplication::activeModalWidget();
            if (!Modal)
                return;
            // Stopped before the script runs: WalkPages processes events, and another tick would
            // start the script a second time inside the first.
            Driver.stop();
            auto* Form = qobject_cast<TCodeWizardForm*>(Modal);
            if (Form && Script) {
                Driven = true;
                // A missing control raises in Control. The exception is turned into a test failure
                // here because it must not pass through Qt's event handling.
                try {
                    Script(*Form);
                } catch (const std::exception& E) {
                    ADD_FAILURE() << E.what();
                }
            } else {
                ADD_FAILURE() << "unexpected window " << Modal->metaObject()->className();
            }
            // Looks again after the script, since a window that is still modal would keep
            // RunSnippetry from returning.
            if (QWidget* Open = QApplication::activeModalWidget()) {
                ADD_FAILURE() << "the wizard was left open";
                qobject_cast<QDialog*>(Open)->reject();
            }
        });
        // Covers what the driver doesn't, such as a window opened after it stopped. Both timers
        // are locals, so they end with the run and can't fire into the next one.
        QTimer Watchdog;
        Watchdog.setSingleShot(true);
        QObject::connect(&Watchdog, &QTimer::timeout, [] {
            ADD_FAILURE() << "the program was still running";
            if (auto* Open = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                Open->reject();
        });
        Driver.start(10);
        Watchdog.start(30000);
        // each run starts with the product classes as start-up registers them
        RegisterOptionClasses();
        const int Result = RunSnippetry(Arguments);
        EXPECT_EQ(Driven, bool(Script)) << "the wizard ran as the script expects";
        EXPECT_EQ(ProjectData, nullptr) << "the modules go with the run";
        // The list also holds hidden windows, so the check is for visibility and not for an empty
        // list.
        for (const QWidget* Window : QApplication::topLevelWidgets())
            EXPECT_FALSE(Window->isVisible()) << Window->metaObject()->className();
        return Result;
    }

    // Lies below the XDG_CONFIG_HOME set in SetUp. The tests use it both to read what the program
    // saved and to plant a broken file.
    QString DesktopFile() const { return FDir.filePath(QStringLiteral("config/Brevanta/axSnippetry/desktop.xml")); }

    // Declared first and so destroyed last; the folder is removed after the other members are
    // gone.
    QTemporaryDir FDir;
    QString FApp;
    std::optional<TScopedEnv> FConfig;
    std::optional<TScopedMessageRecorder> FMessages;
    std::optional<TScopedDialogRecorder> FDialogs;
    // Grows over all runs of a test and is not cleared between them.
    QStringList FShellCalls;
    std::unique_ptr<IShellLauncher> FPreviousShell;
    QString FOldStyle;
};

TEST_F(CodeWizardEndToEnd, StartUpFailuresAreShownAndTheProgramEnds)
{
    struct TCase
    {
        QStringList Arguments;
        QString Message;
    };
    const std::vector<TCase> Cases = {
        {{"axSnippetry", "Draftmere", "MSCMD"}, "Can not find include file CADCmd"},
        {{"axSnippetry", "Foo", "MSCMD"}, QCoreApplication::applicationFilePath() + ": Can not load XML FOOXML"},
        {{"axSnippetry"}, "Can not determine product"},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Arguments.join(u' ').toStdString());
        // The recorder keeps the messages of earlier cases. With one text recorded so far Before
        // is 1, and mid(1) leaves just what this case adds.
        const int Before = int((*FMessages)->Texts().size());
        EXPECT_EQ(RunProgram(Case.Arguments), StartupFailureExitCode);
        // contains() on a string list compares whole entries, so the message has to match exactly,
        // not as a part of a longer one.
        EXPECT_TRUE((*FMessages)->Texts().mid(Before).contains(Case.Message))
            << (*FMessages)->Texts().mid(Before).join(u'\n').toStdString();
        // The request would otherwise still be set when the next case starts.
        ClearTerminationRequest();
    }
    EXPECT_TRUE(FShellCalls.isEmpty()) << FShellCalls.join(u'\n').toStdString();
}

TEST_F(CodeWizardEndToEnd, PlatenCodeFileFromTheChosenOptions)
{
    const QString Out = FDir.filePath(QStringLiteral("out"));
    ASSERT_TRUE(QDir().mkpath(Out));
    QStringList Captions;
    // The target is given without an extension; the file is looked for below as "demo.bat".
    // Captions can be captured by reference because RunProgram returns after the script is done.
    EXPECT_EQ(RunProgram({"axSnippetry", "Platen", "MSCMD"},
                         [&](TCodeWizardForm& Form) {
                             Captions = WalkPages(Form, [&](const QString& Caption) {
                                 return ChooseAndGenerate(Form, Caption, Out + "/demo");
                             });
                         }),
              0);

    // no "Convert to" for a single target; "Scaling" with one page a sheet,
    // "Color" on a colour printer; the finish page replaced by the code pages
    const QStringList Expected = {"Printer",     "Header\\Text", "Header\\Image",  "Footer\\Text", "Footer\\Image",
                                  "Orientation", "Tray",         "Pages to print", "Multipage",    "Scaling",
                                  "Color",       "Quality",      "Separator",      "Language",     "Generate"};
    // Comparing joined strings checks number and order at once and prints both sequences in full
    // when they differ.
    EXPECT_EQ(Captions.join(u'|').toStdString(), Expected.join(u'|').toStdString());
    EXPECT_TRUE((*FMessages)->Texts().isEmpty()) << (*FMessages)->Texts().join(u'\n').toStdString();

    const QString Bat = Out + QStringLiteral("/demo.bat");
    const QByteArray Code = ReadAll(Bat);
    ASSERT_FALSE(Code.isEmpty()) << Bat.toStdString();
    EXPECT_TRUE(Code.endsWith("\r\n"));
    // A bare line feed would count on the left side only: "a\r\nb\n" gives 2 against 1.
    EXPECT_EQ(Code.count('\n'), Code.count("\r\n")) << "every line ends with CR LF";
    // The switches follow from the pages: "-o landscape" and "-ar:off" from "rbSet" with
    // "rbLandscape", and the range typed as 1-3 appears in quotes.
    for (const char* Part : {"PlatenX.exe", "-o landscape", "-ar:off", "-rn \"1-3\""})
        EXPECT_TRUE(Code.contains(Part)) << Part << " in\n" << Code.toStdString();
    EXPECT_FALSE(Code.contains('[')) << "every macro is filled:\n" << Code.toStdString();
    // The log must hold exactly this entry, and it is compared before the second run below could
    // add to it.
    EXPECT_EQ(FShellCalls.join(u'\n').toStdString(), ("show " + Bat).toStdString())
        << "the file is shown, nothing is started";

    TXMLIni Settings(DesktopFile());
    ASSERT_TRUE(Settings.OpenKey(QStringLiteral("Desktop\\Properties"), false)) << ReadAll(DesktopFile()).toStdString();
    EXPECT_EQ(Settings.ReadString("Orientation", {}), "potLandScape");
    // "Set orientation" is saved as two values: the orientation itself, and AutoRotate turned off.
    EXPECT_EQ(Settings.ReadString("AutoRotate", {}), "False");
    EXPECT_EQ(Settings.ReadString("Range", {}), "1-3");

    // the next start shows the saved choices
    QStringList Shown;
    // Runs on the settings folder the first run wrote to. The product is given as "PlatenX" and
    // without a template, and still has to show the choices saved under "Platen".
    EXPECT_EQ(RunProgram({"axSnippetry", "PlatenX"},
                         [&](TCodeWizardForm& Form) {
                             WalkPages(Form, [&](const QString& Caption) { return ReadChoices(Form, Caption, Shown); });
                         }),
              0);
    EXPECT_EQ(Shown.join(u'|').toStdString(), "rbSet|rbLandscape|rbPages|1-3");
}

TEST_F(CodeWizardEndToEnd, CorruptSettingsStartWithDefaults)
{
    // Starts with a zero byte, so the length is passed explicitly below; taken as a plain C string
    // it would be empty. The subtraction drops the terminator.
    static const char Binary[] = "\x00\xff\xfe<<\x01>>\x7f garbage";
    // The first case is not XML at all; the second is well formed but holds values such as
    // "sideways" that its options can't take.
    const std::vector<QByteArray> Cases = {
        QByteArray(Binary, sizeof Binary - 1),
        "<Desktop><Properties Orientation=\"sideways\" AutoRotate=\"maybe\" Multipage=\"x\"/></Desktop>",
    };
    // No run has created the settings folder yet, and QFile doesn't create folders.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(DesktopFile()).path()));
    for (const QByteArray& Text : Cases) {
        SCOPED_TRACE(Text.toStdString());
        QFile Corrupt(DesktopFile());
        // Truncating matters for the second case, where the file from the first one is still
        // there.
        ASSERT_TRUE(Corrupt.open(QIODevice::WriteOnly | QIODevice::Truncate));
        Corrupt.write(Text);
        // Closing writes out the buffer, so the program reads the complete text.
        Corrupt.close();

        QStringList Shown;
        EXPECT_EQ(RunProgram({"axSnippetry", "Platen"},
                             [&](TCodeWizardForm& Form) {
                                 WalkPages(Form,
                                           [&](const QString& Caption) { return ReadChoices(Form, Caption, Shown); });
                             }),
                  0);
        EXPECT_EQ(Shown.join(u'|').toStdString(), "rbAuto|rbPortrait|rbAllPages|");
        // Falling back to the defaults has to be silent, with no message in either case.
        EXPECT_TRUE((*FMessages)->Texts().isEmpty()) << (*FMessages)->Texts().join(u'\n').toStdString();
        ClearTerminationRequest();
    }
    EXPECT_TRUE(FShellCalls.isEmpty()) << FShellCalls.join(u'\n').toStdString();
}

}  // namespace
