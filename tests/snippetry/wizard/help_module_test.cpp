/*
 * Checks the help menu module and the about box against a program folder set up by the fixture,
 * with shell calls and messages recorded. A test first puts files, catalogues or environment
 * values in place, then builds TDataModuleHelp and compares its menu entries or the recorded
 * calls. The program name, message bus and application version are process-wide, so whatever a
 * test changes there has to be put back.
 */
#include "snippetry/wizard/help_module.h"

#include "code_wizard_fixture.h"
#include "common/scoped_env.h"
#include "platform/widgets/glass_button.h"
#include "snippetry/foundation/language_lists.h"
#include "snippetry/foundation/message_bus.h"
#include "snippetry/options/converter_command_keys.h"
#include "snippetry/options/project_globals.h"
#include "snippetry/wizard/about_box.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTimer>

namespace {

class HelpModule : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The name decides which help files count and how the product link ends, so it is fixed
        // before the test body runs.
        FOldName = ProgramName;
        ProgramName = QStringLiteral("axSnippetry");
    }
    void TearDown() override
    {
        ProgramName = FOldName;
        // the process-wide list goes back to the real program folder
        GetLanguageList().LoadLanguages();
    }

    // A catalogue of the program for Code.
    void InstallLanguage(const QString& Code)
    {
        // The content is no real catalogue; what counts is the path, such as
        // locale/fr/LC_MESSAGES/default.mo. LoadLanguages has to run afterwards for the list to
        // pick it up.
        Folder.Write(QStringLiteral("locale/") + Code + QStringLiteral("/LC_MESSAGES/default.mo"), "catalogue");
    }

    // Gives the object names in menu order with a star behind a checked entry, so one comparison
    // covers presence, order and check mark: English beside German in use gives mien, mide*.
    QStringList LanguageEntries(const TDataModuleHelp& Help)
    {
        QStringList Names;
        for (const QAction* Entry : Help.miLang()->actions())
            Names << Entry->objectName() + (Entry->isChecked() ? QStringLiteral("*") : QString());
        return Names;
    }

    TProgramFolder Folder;
    TScopedShellRecorder Shell;
    TScopedMessageRecorder Messages;

private:
    QString FOldName;
};

// Counts the language changes published on the bus.
struct TLanguageChanges
{
    void Notify(IMessageBusEx*, const QString&, const QVariant&) { ++Count; }
    int Count = 0;
};

TEST_F(HelpModule, HelpFileChoice)
{
    struct TRow
    {
        QStringList Files;
        QString Opened;  // empty: the entry is hidden and opens nothing
    };
    const std::vector<TRow> Rows = {
        {{}, ""},
        {{"axSnippetry.chm"}, "axSnippetry.chm"},
        {{"axSnippetry.pdf"}, "axSnippetry.pdf"},
        {{"axSnippetry.chm", "axSnippetry.pdf"}, "axSnippetry.pdf"},
        {{"other.pdf", "axSnippetry.txt"}, ""},
    };
    for (const TRow& Row : Rows) {
        TProgramFolder Own;
        for (const QString& File : Row.Files)
            Own.Write(File, "help");
        // The recorder outlives the row, so the calls of the row before would be compared again.
        Shell->Calls.clear();
        TDataModuleHelp Help;
        EXPECT_EQ(Help.miHelp()->isVisible(), !Row.Opened.isEmpty()) << Row.Files.join(' ').toStdString();
        EXPECT_EQ(Help.miHelp()->isEnabled(), !Row.Opened.isEmpty());
        // The handler is called even where the entry is hidden, to show that it starts nothing
        // without a help file.
        Help.miHelpClick();
        const QStringList Expected =
            Row.Opened.isEmpty() ? QStringList() : QStringList{"start xdg-open " + Own.Path() + Row.Opened};
        EXPECT_EQ(Shell->Calls, Expected) << Row.Files.join(' ').toStdString();
    }
}

TEST_F(HelpModule, LanguageMenuHiddenWithOneLanguage)
{
    GetLanguageList().LoadLanguages();
    TDataModuleHelp Help;
    EXPECT_EQ(LanguageEntries(Help), QStringList{"mien*"});
    EXPECT_FALSE(Help.miLang()->menuAction()->isVisible());
}

TEST_F(HelpModule, LanguageMenuWithSeveralLanguages)
{
    InstallLanguage(QStringLiteral("fr"));
    InstallLanguage(QStringLiteral("de"));
    GetLanguageList().LoadLanguages();
    // The value is a priority list. Its first item, de_AT, has no entry of its own and selects de
    // by its language part. The module is built after the variable is set, so that the check mark
    // follows it.
    const TScopedEnv Language("LANGUAGE", "de_AT:en");
    TDataModuleHelp Help;
    // English first, then by name: French (France) before German (Germany)
    EXPECT_EQ(LanguageEntries(Help), QStringList({"mien", "mifr", "mide*"}));
    EXPECT_TRUE(Help.miLang()->menuAction()->isVisible());
    EXPECT_EQ(Help.miLang()->actions().at(2)->text(), GetLanguageList().Name("de") + " / de");
}

TEST_F(HelpModule, UnknownCurrentLanguageChecksTheFirst)
{
    InstallLanguage(QStringLiteral("de"));
    GetLanguageList().LoadLanguages();
    const TScopedEnv Language("LANGUAGE", "ja");
    TDataModuleHelp Help;
    EXPECT_EQ(LanguageEntries(Help), QStringList({"mien*", "mide"}));
}

TEST_F(HelpModule, SameLanguagePublishesNothing)
{
    InstallLanguage(QStringLiteral("de"));
    GetLanguageList().LoadLanguages();
    const TScopedEnv Language("LANGUAGE", "de");
    TMessageBus Bus;
    // The test's own bus stands in for the global one, so that Changes sees what the module
    // publishes. The old pointer must come back at the end, because Bus is a local object and the
    // global pointer would dangle.
    IMessageBusEx* OldBus = GlobalMessageBus;
    GlobalMessageBus = &Bus;
    TLanguageChanges Changes;
    Bus.Subscribe(QStringLiteral("language.change"), TMessageBusClientEvent(&Changes, &TLanguageChanges::Notify));
    {
        TDataModuleHelp Help;
        // Codes are compared without regard to case: DE is the de already in use.
        Help.SwitchLanguage(QStringLiteral("DE"));
        EXPECT_EQ(Changes.Count, 0);
        // the menu entry of the language in use does the same
        Help.miLang()->actions().at(1)->trigger();
        EXPECT_EQ(Changes.Count, 0);

        Help.miLang()->actions().at(0)->trigger();
        EXPECT_EQ(Changes.Count, 1);
        EXPECT_EQ(TDataModuleHelp::CurrentLanguage(), "en");
        EXPECT_EQ(LanguageEntries(Help), QStringList({"mien*", "mide"}));
    }
    GlobalMessageBus = OldBus;
}

TEST_F(HelpModule, ProductPageCarriesTheEncodedId)
{
    // Without the file c the link ends in the lower-case program name. A file with just a line
    // break gives the same link, not an empty ID.
    EXPECT_EQ(TDataModuleHelp::ProductPageLink(), QString::fromLatin1(ProductPagesURL) + "axsnippetry/");
    Folder.Write(QStringLiteral("c"), "\n");
    EXPECT_EQ(TDataModuleHelp::ProductPageLink(), QString::fromLatin1(ProductPagesURL) + "axsnippetry/");
    // The line end is dropped and the rest percent-encoded, so that characters with a meaning in a
    // link stay part of the value: & becomes %26 and # becomes %23.
    Folder.Write(QStringLiteral("c"), "a b&c=d#\n");
    EXPECT_EQ(TDataModuleHelp::ProductPageLink(),
              QString::fromLatin1(ProductPagesURL) + "axsnippetry/?ID=a%20b%26c%3Dd%23");

    TDataModuleHelp Help;
    Help.miWebSiteClick();
    Help.miWriteUsClick();
    EXPECT_EQ(Shell->Calls, QStringList({"open " + TDataModuleHelp::ProductPageLink(),
                                         "open " + QString::fromLatin1(ContactPageURL)}));
}

TEST_F(HelpModule, LinkThatCannotBeOpenedIsShown)
{
    // While the recorder refuses the calls, OpenLink works through its fallbacks: the plain open,
    // then xdg-open as a program, and last a message that contains the link.
    Shell->Accept = false;
    TDataModuleHelp::OpenLink(QStringLiteral("https://example.com/x"));
    EXPECT_EQ(Shell->Calls, QStringList({"open https://example.com/x", "start xdg-open https://example.com/x"}));
    EXPECT_EQ(Messages->Texts(), QStringList{"Please, open link \rhttps://example.com/x\rfor more details"});
}

TEST_F(HelpModule, SocialEntryOnlyForItsProduct)
{
    EXPECT_FALSE(TDataModuleHelp().miSocial()->isVisible());
    ProgramName = QStringLiteral("plenarsonance");
    EXPECT_TRUE(TDataModuleHelp().miSocial()->isVisible());
}

TEST_F(HelpModule, VersionWithoutVersionIsADash)
{
    struct TRow
    {
        QString Version;
        QString Shown;
    };
    // Missing parts are filled up with zeros to four and leading zeros go away, so 01.2.3 gives
    // 1.2.3.0.
    const std::vector<TRow> Rows = {
        {"", "-"}, {"  ", "-"}, {"3", "3.0.0.0"}, {"1.2", "1.2.0.0"}, {"1.2.3.4", "1.2.3.4"}, {"01.2.3", "1.2.3.0"},
    };
    for (const TRow& Row : Rows)
        EXPECT_EQ(FormatProgramVersion(Row.Version), Row.Shown) << Row.Version.toStdString();
    for (const char* Bad : {"1.x", "1..2", "1.2.3.4.5", "-1"})
        EXPECT_THROW(FormatProgramVersion(QString::fromLatin1(Bad)), EConvertError) << Bad;

    // The version belongs to the whole process. A failed EXPECT does not leave the function, so
    // the restoring line at the end still runs.
    const QString Old = QCoreApplication::applicationVersion();
    QCoreApplication::setApplicationVersion(QString());
    EXPECT_EQ(TUniAboutDlg().Version(), "-");
    QCoreApplication::setApplicationVersion(QStringLiteral("2.5.1"));
    EXPECT_EQ(TUniAboutDlg().Version(), "2.5.1.0");
    QCoreApplication::setApplicationVersion(Old);
}

TEST_F(HelpModule, AboutBoxContact)
{
    RegisterAboutBox();
    ASSERT_NE(ConverterKeyHooks().ShowAbout, nullptr);
    // presses a button of the about box once it is shown
    auto Press = [](bool Contact) {
        // Execute blocks while the modal box is open, so the click is queued beforehand and runs
        // in the event loop of the box. An ASSERT in here ends the lambda, not the test.
        QTimer::singleShot(0, [Contact] {
            auto* Box = qobject_cast<TUniAboutDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(Box, nullptr);
            (Contact ? Box->ContactButton() : Box->CloseButton())->click();
        });
    };

    int Contacted = 0;
    Press(true);
    TUniAboutDlg::Execute([&Contacted] { ++Contacted; });
    EXPECT_EQ(Contacted, 1);
    Press(false);
    TUniAboutDlg::Execute([&Contacted] { ++Contacted; });
    EXPECT_EQ(Contacted, 1) << "Close calls nothing";

    // without a callback the button writes to the maker
    QTimer::singleShot(0, [] {
        auto* Box = qobject_cast<TUniAboutDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(Box, nullptr);
        Box->ContactButton()->click();
        // The test closes the box itself here, so that ShowAbout returns.
        Box->reject();
    });
    ConverterKeyHooks().ShowAbout();
    EXPECT_EQ(Shell->Calls, QStringList{"open mailto:" + QString::fromLatin1(SupportEMail)});
}

TEST_F(HelpModule, AboutBoxLayout)
{
    const TUniAboutDlg Box;
    EXPECT_EQ(Box.size(), QSize(458, 324));
    EXPECT_TRUE(Box.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(Box.CloseButton()->geometry(), QRect(340, 255, 80, 28));
    // The button is centred: 149 pixels lie to its left, and 458 - (149 + 160) = 149 to its right.
    EXPECT_EQ(Box.ContactButton()->geometry(), QRect(149, 210, 160, 24));
    EXPECT_EQ(Box.CloseButton()->font().pointSize(), 14);
    EXPECT_EQ(Box.ContactButton()->font().pointSize(), 12);
}

}  // namespace
