#pragma once
// The desktop's trash and file time stamps.

#include <QString>
#include <QStringList>

// Moves the file FileName to the user's trash (freedesktop.org trash under
// XDG_DATA_HOME, or the trash of the file's own mount), without any dialog.
// False for a folder, a missing file or a failed move.
bool MoveFileToTrash(const QString& FileName);

// Moves every file of FileNames; true when all of them were moved.
bool MoveFilesToTrash(const QStringList& FileNames);

// Gives Dest the last-access and last-write times of Source, to the
// nanosecond. The creation time cannot be set on Linux and stays.
// False when Source cannot be read or Dest cannot be changed.
bool CopyFileTimes(const QString& Source, const QString& Dest);
