#include "platform/desktop/trash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/stat.h>

bool MoveFileToTrash(const QString& FileName)
{
    const QFileInfo Info(FileName);
    if (!(Info.isFile() || Info.isSymLink()) || Info.isDir())
        return false;
    // Qt makes the home trash only inside an existing data folder, which a
    // fresh account may not have yet; without one it would move the file
    // into "files" below the current folder instead.
    const QString DataFolder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (DataFolder.isEmpty() || !QDir().mkpath(DataFolder) || !QFileInfo(DataFolder).isWritable())
        return false;
    return QFile::moveToTrash(FileName);
}

bool MoveFilesToTrash(const QStringList& FileNames)
{
    bool All = true;
    for (const QString& FileName : FileNames)
        All = MoveFileToTrash(FileName) && All;
    return All;
}

bool CopyFileTimes(const QString& Source, const QString& Dest)
{
    struct stat Info
    {};
    if (::stat(QFile::encodeName(Source).constData(), &Info) != 0)
        return false;
    const timespec Times[2] = {Info.st_atim, Info.st_mtim};
    return ::utimensat(AT_FDCWD, QFile::encodeName(Dest).constData(), Times, 0) == 0;
}
