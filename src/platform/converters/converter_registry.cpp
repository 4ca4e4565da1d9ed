#include "platform/converters/converter_registry.h"

#include "platform/core/registry_store.h"

namespace {

// Names and values longer than this are not read.
constexpr qsizetype MaxRegistryText = 260;

bool ReadValue(TRegistry& Registry, const char* Name, QString& Value)
{
    const QString Key = QString::fromLatin1(Name);
    if (!Registry.ValueExists(Key))
        return false;
    Value = Registry.ReadString(Key);
    return Value.size() <= MaxRegistryText;
}

}  // namespace

QList<TConverterEntry> ReadConverterEntries(TRegistry& Registry, const QString& Key)
{
    QList<TConverterEntry> Result;
    try {
        Registry.CloseKey();  // Key is taken from the root
        if (!Registry.OpenKey(Key, false))
            return Result;
        const QStringList SubKeys = Registry.GetKeyNames();
        const QString Base = Registry.CurrentPath();
        for (const QString& SubKey : SubKeys) {
            Registry.CloseKey();
            if (SubKey.size() > MaxRegistryText || !Registry.OpenKey(u'/' + Base + u'/' + SubKey, false))
                continue;
            TConverterEntry Entry{SubKey, {}, {}, {}};
            if (ReadValue(Registry, "Name", Entry.Name) && ReadValue(Registry, "Path", Entry.Path)
                && ReadValue(Registry, "Extensions", Entry.Extensions))
                Result.append(Entry);
        }
        Registry.CloseKey();
    } catch (const ERegistryError&) {
        // A broken store gives the converters read so far.
    }
    return Result;
}
