#include "platform/core/app_path.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QString& Override()
{
    static QString Folder;
    return Folder;
}

QString WithSlash(const QString& Folder)
{
    return Folder.endsWith(u'/') ? Folder : Folder + u'/';
}

}  // namespace

QString AppPath()
{
    if (!Override().isEmpty())
        return Override();
    // The link names the executable even when the program was started through
    // a relative path or a symlink of its own.
    const QString Exe = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    if (!Exe.isEmpty())
        return WithSlash(QFileInfo(Exe).absolutePath());
    if (QCoreApplication::instance())
        return WithSlash(QCoreApplication::applicationDirPath());
    return WithSlash(QDir::currentPath());
}

void SetAppPathOverride(const QString& Folder)
{
    Override() = Folder.isEmpty() ? QString() : WithSlash(Folder);
}
