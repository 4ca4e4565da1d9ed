/*
 * Feeds small XML schemes to the page check, the convert task check and CheckScheme, and compares
 * the outcome with expected messages. The fixture points the globals XmlFolder, SchemeName and
 * PropertiesClass at test values, and leaves the converter manager with a single known conversion.
 * The page check reports through a message and a termination request, while the task check throws
 * ECheckTasks. CheckScheme turns that exception into a log line, so start-up can go on. TearDown
 * puts the globals back, since later tests in the same process read them too.
 */
#include "snippetry/wizard/scheme_check.h"

#include "snippetry/foundation/text_log.h"
#include "snippetry/options/converter_manager.h"
#include "snippetry/options/project_data.h"
#include "snippetry/options/project_globals.h"
#include "snippetry/wizard/termination.h"
#include "wizard_test_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <optional>
#include <vector>

// An option class without ConvertType, as the PDF printer product's.
class TNoTargetProperties : public TCustomProperties
{
    Q_OBJECT

public:
    using TCustomProperties::TCustomProperties;
};

namespace {

// Lives at namespace scope because the converter manager is handed its address.
const TTaskClassInfo FakeTask{QStringLiteral("TFakeTask"), nullptr};

class SchemeCheck : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here ends SetUp and skips the test body, but TearDown still runs.
        ASSERT_TRUE(Temp.isValid());
        // The closing slash matters: file names are appended to XmlFolder without a separator.
        XmlFolder = Temp.path() + QStringLiteral("/XML/");
        QDir().mkpath(XmlFolder);
        SchemeName = QStringLiteral("Probe");
        PropertiesClass = PropertiesClassOf<TWizardTestProperties>();
        ClearTerminationRequest();
        Pages.Register(QStringLiteral("CheckPage"), FrameClassOf<TWizardTestPage>());
        // Starts from an empty manager, so that a TIFF conversion is certain to have no task.
        ConverterManager().Clear();
        ConverterManager().RegisterTaskForce({0}, &FakeTask);  // ctPDF only
        SetSchemeCheckLog(&Log);
    }

    void TearDown() override
    {
        // Log is a member of the fixture, so the pointer has to be withdrawn before the fixture is
        // destroyed.
        SetSchemeCheckLog(nullptr);
        ConverterManager().Clear();
        ClearTerminationRequest();
        XmlFolder = SavedXmlFolder;
        SchemeName = SavedSchemeName;
        PropertiesClass = SavedClass;
    }

    // Truncate lets a later case replace the W.xml of an earlier one. The assertion leaves this
    // helper only, not the calling test.
    void WriteXml(const QString& Name, const QByteArray& Text)
    {
        QFile File(XmlFolder + Name);
        ASSERT_TRUE(File.open(QIODevice::WriteOnly | QIODevice::Truncate));
        File.write(Text);
    }

    // Gives an empty string when the log can't be opened, so a missing file shows up as a failed
    // text comparison.
    QString LogText() const
    {
        QFile File(LogName);
        return File.open(QIODevice::ReadOnly) ? QString::fromUtf8(File.readAll()) : QString();
    }

    // The three saved values are taken while the fixture is constructed, before SetUp overwrites
    // the globals.
    const QString SavedXmlFolder = XmlFolder;
    const QString SavedSchemeName = SchemeName;
    const TCustomPropertiesClass SavedClass = PropertiesClass;
    QTemporaryDir Temp;
    // Members are initialised in order of declaration: the folder must exist before this path is
    // built, and the path before Log opens it.
    QString LogName = Temp.path() + QStringLiteral("/check.log");
    TxLogFile Log{LogName};
    TScopedPages Pages;
};

TEST_F(SchemeCheck, PageCheckTable)
{
    struct TCase
    {
        const char* Scheme;
        const char* WizardFile;  // W.xml, or null for none
        QString Expected;        // the message; empty when the check passes
    };
    // Probe.xml is never written: the scheme is passed in as a parsed tree, and the path is
    // expected only in the message text.
    const QString Own = XmlFolder + QStringLiteral("Probe.xml");
    const QString Separate = XmlFolder + QStringLiteral("W.xml");
    // The first row passes with "checkpage" for CheckPage, so case is ignored. The second hides
    // its unknown page two categories deep, so the search must go down through nested categories.
    // With wizard="W" the pages come from W.xml, and the message names that file instead.
    const std::vector<TCase> Cases = {
        {"<wizard><page class=\"CheckPage\"/><category><page class=\"checkpage\"/></category></wizard>", nullptr, {}},
        {"<wizard><page class=\"CheckPage\"/><category><category><page class=\"Nope\"/></category></category></wizard>",
         nullptr, QStringLiteral("Page Nope not exists\rXML: ") + Own},
        {"<cmd/>", nullptr, QStringLiteral("No wizard found\rXML: ") + Own},
        {"<converters/>", nullptr, QStringLiteral("No wizard found\rXML: ") + Own},
        {"<converters wizard=\"W\"/>", "<wizard><page class=\"CheckPage\"/></wizard>", {}},
        {"<converters wizard=\"W\"/>", "<other/>", QStringLiteral("No wizard found: ") + Separate},
        {"<converters wizard=\"W\"/>", "<wizard><page class=\"Nope2\"/></wizard>",
         QStringLiteral("Page Nope2 not exists\rXML: ") + Separate},
    };
    for (const TCase& Case : Cases) {
        // Removes the W.xml of the preceding case, so that a null WizardFile really means no file.
        QFile::remove(Separate);
        if (Case.WizardFile)
            WriteXml(QStringLiteral("W.xml"), Case.WizardFile);
        // Without this, a request made by the preceding case would count for the present one.
        ClearTerminationRequest();
        TScopedMessageRecorder Recorder;
        const auto Scheme = ParseScheme(Case.Scheme);
        CheckSchemeTasks(Scheme.get());
        const QStringList Expected = Case.Expected.isEmpty() ? QStringList() : QStringList{Case.Expected};
        EXPECT_EQ(Recorder->Texts(), Expected) << Case.Scheme;
        // Termination must be requested exactly when a message is expected.
        EXPECT_EQ(TerminationRequested(), !Case.Expected.isEmpty()) << Case.Scheme;
    }
}

TEST_F(SchemeCheck, SeparateWizardFileMustExistOnDisk)
{
    TScopedMessageRecorder Recorder;
    const auto Scheme = ParseScheme("<converters wizard=\"Absent\"/>");
    CheckSchemeTasks(Scheme.get());
    ASSERT_EQ(Recorder->Texts().size(), 1);
    // Matches just the path, which leaves the rest of the wording free.
    EXPECT_TRUE(Recorder->Texts()[0].contains(XmlFolder + QStringLiteral("Absent.xml")))
        << Recorder->Texts()[0].toStdString();
    EXPECT_TRUE(TerminationRequested());
}

TEST_F(SchemeCheck, TaskCheckTable)
{
    // Left without its closing tag so that cases can append further converts. DOC has no
    // registered task either, yet the first case passes, because its options hold noconv.
    const QByteArray Known = "<converters><convert value=\"PDF\"/><convert value=\"DOC\" options=\"nox,noconv\"/>";
    struct TCase
    {
        QByteArray Scheme;
        // Three states: nullopt stands for the usual test class, a filled value for that class,
        // and an empty TCustomPropertiesClass for no class at all. The last two make the unknown
        // tiff pass.
        std::optional<TCustomPropertiesClass> Class;
        QString Expected;  // the error; empty when the check passes
    };
    const std::vector<TCase> Cases = {
        {Known + "</converters>", std::nullopt, {}},
        {Known + "<convert value=\"tiff\"/></converters>", std::nullopt,
         QStringLiteral("Can not find convert task for tiff")},
        {Known + "<convert value=\"tiff\"/></converters>", PropertiesClassOf<TNoTargetProperties>(), {}},
        {Known + "<convert value=\"tiff\"/></converters>", TCustomPropertiesClass{}, {}},
        {"<wizard/>", std::nullopt, {}},
    };
    for (const TCase& Case : Cases) {
        PropertiesClass = Case.Class.value_or(PropertiesClassOf<TWizardTestProperties>());
        const auto Scheme = ParseScheme(Case.Scheme);
        QString Error;
        try {
            CheckConvertTasks(Scheme.get());
        } catch (const ECheckTasks& E) {
            Error = E.Message();
        }
        EXPECT_EQ(Error, Case.Expected) << Case.Scheme.constData();
    }
}

TEST_F(SchemeCheck, FailedTaskCheckIsLoggedAndStartUpGoesOn)
{
    TScopedMessageRecorder Recorder;
    // The page is registered, so the page check passes and only the missing TIFF task is left to
    // report.
    const auto Scheme = ParseScheme("<wizard><page class=\"CheckPage\"/></wizard>"
                                    "<converters><convert value=\"PDF\"/><convert value=\"TIFF\"/></converters>");
    TProjectData Module;
    EXPECT_NO_THROW(CheckScheme(Module, Scheme.get()));
    EXPECT_TRUE(Recorder->Texts().isEmpty());
    EXPECT_FALSE(TerminationRequested());
    EXPECT_TRUE(LogText().contains(QStringLiteral("Can not find convert task for TIFF"))) << LogText().toStdString();
}

TEST_F(SchemeCheck, InstalledAtStartUp)
{
    using THook = void (*)(TProjectData&, TxmlNode*);
    // target gives null when the hook is empty or holds a callable of another type, so the pointer
    // is asserted before it is read.
    const THook* Installed = SchemeCheckHook().target<THook>();
    ASSERT_NE(Installed, nullptr);
    EXPECT_EQ(*Installed, &CheckScheme);
    const auto* Terminate = TerminateHook().target<void (*)()>();
    ASSERT_NE(Terminate, nullptr);
    EXPECT_EQ(*Terminate, &RequestTermination);
}

}  // namespace

#include "scheme_check_test.moc"
