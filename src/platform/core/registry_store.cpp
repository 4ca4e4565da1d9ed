/*
 * Keeps the current key as plain text and turns key and value names into full QSettings paths on
 * each call. QSettings itself stays at its root between calls; listings and existence checks of
 * keys enter a group through TGroupScope and leave it on return. Writes and deletions end in Sync,
 * which turns a QSettings error into ERegistryError.
 */
#include "platform/core/registry_store.h"

#include "platform/core/user_folders.h"

#include <QSettings>

namespace {

// Settings opened at the group Path for reading (restored on leaving).
class TGroupScope
{
public:
    TGroupScope(QSettings& Settings, const QString& Path) : FSettings(Settings)
    {
        // An endGroup must pair with a beginGroup, so an empty path enters no group and FOpened
        // tells the destructor whether there is one to leave.
        if (!Path.isEmpty())
            FSettings.beginGroup(Path);
        FOpened = !Path.isEmpty();
    }
    ~TGroupScope()
    {
        if (FOpened)
            FSettings.endGroup();
    }
    TGroupScope(const TGroupScope&) = delete;
    TGroupScope& operator=(const TGroupScope&) = delete;

private:
    QSettings& FSettings;
    bool FOpened;
};

}  // namespace

QString RegistryFileName()
{
    return AppDataFolder() + QStringLiteral("/Brevanta/registry.ini");
}

TRegistry::TRegistry(const QString& FileName) : FSettings(std::make_unique<QSettings>(FileName, QSettings::IniFormat))
{}

// Defined here because the header only forward-declares QSettings, and unique_ptr needs the
// complete type to delete it.
TRegistry::~TRegistry() = default;

QString TRegistry::Resolve(const QString& Key) const
{
    QString Path = Key;
    Path.replace(u'\\', u'/');
    const bool Absolute = Path.startsWith(u'/');
    // With Software/A current, B\C gives Software/A/B/C and \B gives B; an empty key gives the
    // current one.
    QStringList Segments = Absolute || FCurrent.isEmpty() ? QStringList() : FCurrent.split(u'/');
    Segments += Path.split(u'/', Qt::SkipEmptyParts);
    return Segments.join(u'/');
}

QString TRegistry::ValueKey(const QString& Name) const
{
    return FCurrent.isEmpty() ? Name : FCurrent + u'/' + Name;
}

bool TRegistry::KeyExists(const QString& Key) const
{
    const QString Path = Resolve(Key);
    if (Path.isEmpty())
        return true;
    const TGroupScope Group(*FSettings, Path);
    return !FSettings->childKeys().isEmpty() || !FSettings->childGroups().isEmpty();
}

bool TRegistry::OpenKey(const QString& Key, bool CanCreate)
{
    // A failed open leaves the current key as it was.
    if (!CanCreate && !KeyExists(Key))
        return false;
    FCurrent = Resolve(Key);
    return true;
}

void TRegistry::CloseKey()
{
    FCurrent.clear();
}

bool TRegistry::ValueExists(const QString& Name) const
{
    return FSettings->contains(ValueKey(Name));
}

QStringList TRegistry::GetValueNames() const
{
    const TGroupScope Group(*FSettings, FCurrent);
    QStringList Names = FSettings->childKeys();
    // A hand-edited file may hold names no value answers to: an empty one,
    // or one with a separator, which reads as a path of keys.
    Names.removeIf([](const QString& Name) { return Name.isEmpty() || Name.contains(u'/') || Name.contains(u'\\'); });
    return Names;
}

QStringList TRegistry::GetKeyNames() const
{
    const TGroupScope Group(*FSettings, FCurrent);
    return FSettings->childGroups();
}

void TRegistry::Sync(const QString& Name)
{
    FSettings->sync();
    if (FSettings->status() != QSettings::NoError)
        throw ERegistryError(QStringLiteral("Failed to set data for '%1'").arg(Name));
}

void TRegistry::WriteString(const QString& Name, const QString& Value)
{
    FSettings->setValue(ValueKey(Name), Value);
    Sync(Name);
}

void TRegistry::WriteInteger(const QString& Name, int Value)
{
    WriteString(Name, QString::number(Value));
}

QString TRegistry::ReadString(const QString& Name) const
{
    return FSettings->value(ValueKey(Name)).toString();
}

int TRegistry::ReadInteger(const QString& Name) const
{
    bool Ok = false;
    // A missing value reads as an empty string, which toInt rejects, so it raises like any other
    // non-number.
    const int Value = ReadString(Name).trimmed().toInt(&Ok);
    if (!Ok)
        throw ERegistryError(QStringLiteral("Invalid data type for '%1'").arg(Name));
    return Value;
}

bool TRegistry::DeleteValue(const QString& Name)
{
    if (!ValueExists(Name))
        return false;
    FSettings->remove(ValueKey(Name));
    Sync(Name);
    return true;
}

bool TRegistry::DeleteKey(const QString& Key)
{
    const QString Path = Resolve(Key);
    // Path is already full, so the leading separator stops KeyExists from resolving it against the
    // current key again: with A current, B would be looked up as A/A/B. The root is refused, since
    // QSettings::remove with an empty key there would clear every setting.
    if (Path.isEmpty() || !KeyExists(QStringLiteral("/") + Path))
        return false;
    FSettings->remove(Path);
    Sync(Path);
    return true;
}
