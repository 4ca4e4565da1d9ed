// Settings-file text through the three INI readers: the script hosts' INI
// file (read into sections and keys; writing the model out and reading it
// again must give the same text), the registry stand-in over the file (every
// key walked, every value read) and the test dialog's axPressbench.ini (the
// keys the registry saw, asked again by section and name).

#include "fuzz_support.h"

#include "platform/core/app_path.h"
#include "platform/core/registry_store.h"
#include "platform/rtl/ini_file.h"
#include "pressbench/app/settings.h"

#include <utility>
#include <vector>

namespace {

// The registry's keys breadth first within a budget; each key's values are
// read, and a few are asked of the dialog's settings reader too.
void WalkRegistry(const QString& FileName)
{
    TRegistry Registry(FileName);
    std::vector<QString> Pending{QString()};
    int Asked = 0;
    for (std::size_t Next = 0; Next < Pending.size() && Next < 200; ++Next) {
        const QString Key = Pending[Next];
        if (!Registry.OpenKey(u'/' + Key, false))
            continue;
        for (const QString& Name : Registry.GetValueNames()) {
            fuzz::Check(Registry.ValueExists(Name), "a listed value does not exist");
            (void)Registry.ReadString(Name);
            try {
                (void)Registry.ReadInteger(Name);
            } catch (const ERegistryError&) {
            }
            if (!Key.contains(u'/') && Asked++ < 20)
                (void)ReadPressbenchSetting(Key.isEmpty() ? QStringLiteral("General") : Key, Name);
        }
        for (const QString& Sub : Registry.GetKeyNames())
            Pending.push_back(Key.isEmpty() ? Sub : Key + u'/' + Sub);
        Registry.CloseKey();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    fuzz::EnsureApp();
    TIniFile Ini(QString{});
    Ini.LoadFromText(fuzz::Text(Data, Size));
    for (const QString& Section : Ini.ReadSections())
        for (const QString& Key : Ini.ReadSection(Section))
            (void)Ini.ReadInteger(Section, Key, 0);
    const QString Once = Ini.ToText();
    Ini.LoadFromText(Once);
    fuzz::Check(Ini.ToText() == Once, "settings text changed on a second round trip");

    // The same bytes as the registry file and as the dialog's settings file.
    const QString Folder = fuzz::ScratchFolder("ini");
    SetAppPathOverride(Folder);
    fuzz::WriteFile(Folder + QStringLiteral("/axPressbench.ini"), fuzz::Bytes(Data, Size));
    WalkRegistry(Folder + QStringLiteral("/axPressbench.ini"));
    fuzz::EmptyFolder(Folder);
    return 0;
}
