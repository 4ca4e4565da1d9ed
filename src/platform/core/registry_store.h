#pragma once
// The per-user registry stand-in: an INI file under the XDG config folder.
// A key path ("Software/Brevanta/Converter/Snippetry"; "\" separators are
// taken too) names a group of the file; named values are text. Every write
// reaches the file at once.

#include "platform/core/errors.h"

#include <QString>
#include <QStringList>

#include <memory>

class QSettings;

DECLARE_EXCEPTION(ERegistryError, Exception)

// "<XDG config>/Brevanta/registry.ini".
QString RegistryFileName();

class TRegistry
{
public:
    explicit TRegistry(const QString& FileName = RegistryFileName());
    ~TRegistry();
    TRegistry(const TRegistry&) = delete;
    TRegistry& operator=(const TRegistry&) = delete;

    // Makes Key current. A key beginning with a separator starts at the
    // root, any other is relative to the current key. Without CanCreate a
    // key that holds no values and no subkeys does not open (false); with
    // it the key opens and comes into being with its first value.
    bool OpenKey(const QString& Key, bool CanCreate);
    void CloseKey();  // back to the root
    bool KeyExists(const QString& Key) const;
    QString CurrentPath() const { return FCurrent; }

    bool ValueExists(const QString& Name) const;
    QStringList GetValueNames() const;
    QStringList GetKeyNames() const;

    // Raise ERegistryError when the file cannot be written.
    void WriteString(const QString& Name, const QString& Value);
    void WriteInteger(const QString& Name, int Value);
    // Empty for a missing value.
    QString ReadString(const QString& Name) const;
    // Raises ERegistryError for a missing value or one that is not a number.
    int ReadInteger(const QString& Name) const;
    bool DeleteValue(const QString& Name);
    // Removes Key (relative as for OpenKey) with its values and subkeys.
    bool DeleteKey(const QString& Key);

private:
    QString Resolve(const QString& Key) const;
    QString ValueKey(const QString& Name) const;
    void Sync(const QString& Name);

    std::unique_ptr<QSettings> FSettings;
    QString FCurrent;  // "/"-separated, no leading or trailing separator
};
