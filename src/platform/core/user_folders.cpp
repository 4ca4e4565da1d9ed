#include "platform/core/user_folders.h"

#include <QDir>
#include <QStandardPaths>

QString AppDataFolder()
{
    QString Folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    while (Folder.size() > 1 && Folder.endsWith(u'/'))
        Folder.chop(1);
    return Folder;
}

QString TempFolder()
{
    QString Folder = QDir::tempPath();
    // Qt answers nothing for a $TMPDIR that does not exist; keep naming it so
    // that creating files there fails instead of landing in "/".
    if (Folder.isEmpty())
        Folder = QDir::cleanPath(qEnvironmentVariable("TMPDIR"));
    if (Folder.isEmpty())
        Folder = QStringLiteral("/tmp");
    return Folder.endsWith(u'/') ? Folder : Folder + u'/';
}
