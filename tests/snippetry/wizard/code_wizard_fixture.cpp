/*
 * Puts the tests' own program folder, properties class, project module and shell launcher in the
 * process-wide places where the program looks for them. The properties class and the launcher are
 * saved first and put back by the destructors, so objects that replace the same one must be
 * destroyed in reverse order of their making.
 */
#include "code_wizard_fixture.h"

#include "platform/core/app_path.h"
#include "snippetry/foundation/xml_file.h"
#include "snippetry/foundation/xml_ini.h"
#include "snippetry/foundation/xml_tree.h"
#include "snippetry/options/project_globals.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

TProgramFolder::TProgramFolder()
{
    SetAppPathOverride(FDir.path());
}

TProgramFolder::~TProgramFolder()
{
    SetAppPathOverride(QString());
}

void TProgramFolder::Write(const QString& Name, const QByteArray& Bytes) const
{
    const QString FileName = Path() + Name;
    QDir().mkpath(QFileInfo(FileName).path());
    QFile File(FileName);
    if (File.open(QIODevice::WriteOnly | QIODevice::Truncate))
        File.write(Bytes);
}

void TProgramFolder::WriteTemplate(const QString& Id, const QByteArray& Bytes) const
{
    Write(QStringLiteral("Template/") + Id + QStringLiteral(".txt"), Bytes);
}

TCodeTestProject::TCodeTestProject(const QByteArray& Scheme, const TCustomPropertiesClass& Class)
    : FOldClass(PropertiesClass)
{
    // The old class is already saved by the initializer list.
    PropertiesClass = Class;
    TxmlParser Parser;
    Parser.LoadFromBytes(Scheme);
    // The parser ends with this constructor, so the tree is taken out of it.
    FSchemeXML = Parser.ReleaseRoot();
    // A module already in place stays the global one.
    if (!ProjectData)
        ProjectData = this;
}

TCodeTestProject::~TCodeTestProject()
{
    PropertiesClass = FOldClass;
}

void TCodeTestProject::OpenSettings(const QString& FileName)
{
    FDesktopIni = std::make_shared<TXMLIni>(FileName);
}

bool TShellRecorder::OpenUrl(const QUrl& Url)
{
    Calls << QStringLiteral("open ") + Url.toString(QUrl::FullyEncoded);
    return Accept;
}

bool TShellRecorder::StartDetached(const QString& Program, const QStringList& Arguments, const QString&)
{
    // Joined by single spaces, so an argument with a space looks like two.
    Calls << (QStringList{QStringLiteral("start"), Program} + Arguments).join(u' ');
    return Accept;
}

bool TShellRecorder::ShowItem(const QString& FileName)
{
    Calls << QStringLiteral("show ") + FileName;
    return Accept;
}

TScopedShellRecorder::TScopedShellRecorder()
{
    auto Recorder = std::make_unique<TShellRecorder>();
    // Taken before the move, which leaves Recorder null.
    FRecorder = Recorder.get();
    FPrevious = SetShellLauncher(std::move(Recorder));
}

TScopedShellRecorder::~TScopedShellRecorder()
{
    SetShellLauncher(std::move(FPrevious));
}
