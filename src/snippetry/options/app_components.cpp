#include "snippetry/options/app_components.h"

#include "platform/components/component_download.h"
#include "platform/core/app_path.h"
#include "platform/core/registry_store.h"
#include "snippetry/foundation/xml_tree.h"
#include "snippetry/options/command_keys.h"
#include "snippetry/options/custom_task.h"
#include "snippetry/options/gui_events.h"
#include "snippetry/options/project_data.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QWidget>

namespace {

constexpr int PublicKeySize = 32;

std::unique_ptr<TAppComponentManager>& ManagerSlot()
{
    static std::unique_ptr<TAppComponentManager> Manager;
    return Manager;
}

int AskGUI(const QString& Text, TMsgDlgType Type)
{
    TGUIMessageData Data{Text, Type};
    return GUIObjectManager().ExecuteEvent(nullptr, geMessage, &Data);
}

// Disables the active window while a download runs.
class TActiveFormLock
{
public:
    TActiveFormLock() : FForm(QApplication::activeWindow())
    {
        if (FForm)
            FForm->setEnabled(false);
    }
    ~TActiveFormLock()
    {
        if (FForm)
            FForm->setEnabled(true);
    }
    TActiveFormLock(const TActiveFormLock&) = delete;
    TActiveFormLock& operator=(const TActiveFormLock&) = delete;

private:
    QPointer<QWidget> FForm;
};

}  // namespace

// ------------------------------------------------------------ TComponentSource

TComponentSource TComponentSource::FromSettings()
{
    TComponentSource Result;
    try {
        TRegistry Registry;
        if (Registry.OpenKey(QStringLiteral("/Software/Brevanta/Converter/Components"), false)) {
            Result.Endpoint = Registry.ReadString(QStringLiteral("DownloadURL")).trimmed();
            Result.PublicKey = QByteArray::fromBase64(Registry.ReadString(QStringLiteral("PublicKey")).toLatin1());
        }
    } catch (const ERegistryError&) {
        // An unreadable store configures nothing.
    }
    return Result;
}

bool TComponentSource::IsConfigured() const
{
    return Endpoint.startsWith(QLatin1String("https://"), Qt::CaseInsensitive) && PublicKey.size() == PublicKeySize;
}

// ------------------------------------------------------------ TAppComponentManager

TAppComponentManager::TAppComponentManager()
    : TAppComponentManager(ProjectData ? ProjectData->SchemeXML() : nullptr, AppPath())
{
    FSource = TComponentSource::FromSettings();
}

TAppComponentManager::TAppComponentManager(TxmlNode* Scheme, const QString& Folder)
    : FFolder(Folder), FFetcher([](const QString& Name, const TComponentSource& Source, const QString& Target) {
          return DownloadComponent(Name, Source.Endpoint, Source.PublicKey, Target);
      })
{
    ReadComponents(Scheme);
}

TAppComponentManager::~TAppComponentManager() = default;

void TAppComponentManager::ReadComponents(TxmlNode* Scheme)
{
    const TxmlNode* const Components = Scheme ? Scheme->FindNode("components") : nullptr;
    if (!Components)
        return;
    for (TxmlNode* Component : *Components) {
        if (!Component->IsName("component"))
            continue;
        const QString Name = Component->GetValues("name");
        // A name that is no plain file name never reaches the file system.
        const bool Available =
            IsValidName(Name) && QFileInfo(QDir(FFolder).filePath(Name + QStringLiteral(".cav"))).isFile();
        FList.Put(Name, new TEntry{Available, Component});
    }
}

bool TAppComponentManager::IsValidName(const QString& Name)
{
    return IsValidComponentName(Name);
}

bool TAppComponentManager::IsAvailable(const QString& Name) const
{
    const TEntry* const Entry = FList.Get(Name);
    return Entry && Entry->Available;
}

bool TAppComponentManager::Ensure(const QString& Name, TDownloadOptions Options)
{
    return IsAvailable(Name) || Download(Name, Options);
}

bool TAppComponentManager::Download(const QString& Name, TDownloadOptions Options)
{
    TEntry* const Entry = FList.Get(Name);
    if (!Entry || !IsValidName(Name))
        return false;
    if (Entry->Available)
        return true;
    const bool Ask = Options.testFlag(dotAskDownload);
    // Without a GUI the answer is 1 as well: nothing is fetched.
    if (Ask
        && AskGUI(TranslateText(QStringLiteral("The new application component should be downloaded"))
                      + QStringLiteral("\r\n") + Name,
                  mtConfirmation)
               == 1)
        return false;
    if (FSource.IsConfigured() && FFetcher) {
        const TActiveFormLock Lock;
        Entry->Available = FFetcher(Name, FSource, FFolder);
    }
    if (!Entry->Available && Ask)
        AskGUI(TranslateText(QStringLiteral("Can not download package")) + u' ' + Name, mtError);
    return Entry->Available;
}

void* TAppComponentManager::GetInterface(const QString&) const
{
    return nullptr;
}

TAppComponentManager& AppComponentManager()
{
    std::unique_ptr<TAppComponentManager>& Manager = ManagerSlot();
    if (!Manager)
        Manager = std::make_unique<TAppComponentManager>();
    return *Manager;
}

void ResetAppComponentManager(std::unique_ptr<TAppComponentManager> Manager)
{
    ManagerSlot() = std::move(Manager);
}
