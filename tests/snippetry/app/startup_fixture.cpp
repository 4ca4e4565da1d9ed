/*
 * Builds and dismantles the surroundings of each start-up test, and turns schemes and the current
 * options class into text that tests can compare. SetUp points the program folder and the settings
 * home into a temporary folder, then replaces the global scheme check and the registered option
 * classes. The check it installs counts its calls in FChecks and throws once a test sets
 * FFailCheck. TearDown puts the saved hook and class back and drops the overrides.
 */
#include "startup_fixture.h"

#include "platform/core/app_path.h"
#include "snippetry/app/option_classes.h"
#include "snippetry/foundation/xml_tree.h"
#include "snippetry/options/project_globals.h"

#include <QDir>
#include <QFile>

void Startup::SetUp()
{
    ASSERT_TRUE(FDir.isValid());
    FApp = FDir.path() + QStringLiteral("/app/");
    ASSERT_TRUE(QDir().mkpath(FApp + QStringLiteral("XML")));
    SetAppPathOverride(FApp);
    FConfig.emplace("XDG_CONFIG_HOME", QFile::encodeName(FDir.path() + QStringLiteral("/config")));
    FMessages.emplace();
    ProgramName = QStringLiteral("axSnippetry");
    SchemeName.clear();
    InitProjectFolders();

    FSavedCheck = SchemeCheckHook();
    // The lambda holds this fixture's address, so the hook must be replaced before the fixture is
    // destroyed; TearDown does that.
    SchemeCheckHook() = [this](TProjectData&, TxmlNode*) {
        ++FChecks;
        if (FFailCheck)
            throw ECheckTasks(QStringLiteral("Can not find convert task for PDF"));
    };

    FSavedClass = PropertiesClass;
    OptionClasses().Clear();
    OptionClasses().Register(QStringLiteral("TPDFPrintProperties"), PropertiesClassOf<TStandInPrintProperties>());
    OptionClasses().Register(QStringLiteral("TCADConvertProperties"), PropertiesClassOf<TStandInCADProperties>());
}

void Startup::TearDown()
{
    OptionClasses().Clear();
    PropertiesClass = FSavedClass;
    SchemeCheckHook() = FSavedCheck;
    ProgramName.clear();
    SchemeName.clear();
    FMessages.reset();
    FConfig.reset();
    SetAppPathOverride({});
}

void Startup::WriteFile(const QString& Path, const QByteArray& Text)
{
    QFile File(Path);
    ASSERT_TRUE(File.open(QIODevice::WriteOnly)) << Path.toStdString();
    File.write(Text);
}

std::unique_ptr<TSnippetryProjectData> Startup::CreateModule(const QStringList& Arguments)
{
    auto Module = std::make_unique<TSnippetryProjectData>(Arguments);
    Module->DataModuleCreate();
    return Module;
}

QStringList Startup::Pages(const TxmlNode* Scheme)
{
    QStringList Result;
    // A null scheme and a scheme without a wizard node both give an empty list.
    const TxmlNode* Wizard = Scheme ? Scheme->FindNode("wizard") : nullptr;
    if (!Wizard)
        return Result;
    for (const TxmlNode* Page : *Wizard) {
        if (Page->IsName("page"))
            Result.append(Page->GetValues("class") + u'|' + Page->GetValues("caption"));
    }
    return Result;
}

QString Startup::CurrentClass()
{
    // Two class values count as the same when their Construct members are equal. An unset
    // PropertiesClass gives a null string, a foreign one "other".
    if (PropertiesClass.Construct == PropertiesClassOf<TStandInPrintProperties>().Construct)
        return QStringLiteral("TPDFPrintProperties");
    if (PropertiesClass.Construct == PropertiesClassOf<TStandInCADProperties>().Construct)
        return QStringLiteral("TCADConvertProperties");
    return PropertiesClass ? QStringLiteral("other") : QString();
}
