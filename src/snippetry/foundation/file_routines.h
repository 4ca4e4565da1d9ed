#pragma once
// File-system routines: existence, sizes and free names, temporary names,
// small file reads and writes, searching and deleting folders, a few shell
// calls, and a stream on an anonymous temporary file. The text routines over
// paths and names are in file_names.h, included here.

#include "snippetry/foundation/file_names.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

// A file or folder of that name exists (a folder also when written with a
// trailing delimiter; a symlink counts when its target exists).
bool PathExists(const QString& Path);
// Device and inode of an existing folder (links followed): a folder reached
// under another spelling or through a link has the same identity.
using TFolderId = std::pair<quint64, quint64>;
std::optional<TFolderId> FolderIdentity(const QString& Folder);
// Creates Folder and its missing parents; false for an empty name or a failure.
bool ForceFolder(const QString& Folder);

// FileName when no entry of that name exists, else base + N + extension for
// the first free N = 0, 1, 2, ...
QString UniqueFileName(const QString& FileName);

// A free name in the temporary folder: N + "_" + tick count.
QString GetUniqueTempName();
// A free name Folder/<random>_<tick count>_<000..>.<Ext> (not created).
QString GetTempFileNameIn(const QString& Folder, const QString& Ext);
// The per-user configuration folder without a trailing delimiter, else the
// temporary folder (which has one).
QString GetAppDataFolder();
// True when a probe file cannot be created and written in Folder.
bool IsFolderReadOnly(const QString& Folder);

// S = the bytes of the file, at most MaxSize of them when MaxSize > 0; empty
// when the file is missing, is not a regular file or cannot be read.
void LoadFileToAnsi(const QString& FileName, QByteArray& S, qint64 MaxSize = 0);

// Adds to List the full paths of the entries of Folder whose names begin with
// Prefix. Folders are added when bAddFolders (first level only) and searched
// when bRecursive (a folder reached twice through links is searched once).
// With Extensions (";"-separated, without dots) only files with one of them
// are added.
void SearchFiles(const QString& Folder, QStringList& List, bool bRecursive, bool bAddFolders,
                 const QString& Extensions = QString(), const QString& Prefix = QString());

// The absolute target of the symlink LinkFile; empty when it is not a symlink.
QString ResolveShellLink(const QString& LinkFile);

// Opens URL in the browser, else through "xdg-open", else shows Message (or
// a text asking the user to open the link).
void OpenWebLink(const QString& URL, const QString& Message);
// Shows the file selected in the file manager; false when that is impossible.
bool SelectInExplorer(const QString& FileName);
// The system's text for the last error code (errno), at most 255 characters.
QString LastErrorText();

// A read-write stream on a new, empty file in the temporary folder that has
// no name in the file system, so nothing is left behind when the stream is
// closed or the program dies. Raises EFCreateError when no such file can be
// made.
class TTemporaryFileStream : public QFile
{
public:
    TTemporaryFileStream();
    // Sets the size to 0 and the position to the start.
    void Clear();
};

// axPressbench defines helpers of these names with rules of its own; ours
// live in a namespace so that the two never meet at link time.
namespace snippetry {

// The size of the file (of a symlink's target; 0 for a folder), or -1 when
// there is no such entry.
qint64 GetFileSize64(const QString& FileName);

// The first free name made from Mask: its "?" signs together are one number,
// zero-padded to their count, counted from 0. A mask without "?" is returned
// as it is. Names only: nothing is created.
QString UniqueFileNameByMask(const QString& Mask);

// The system's temporary folder with a trailing "/".
QString GetTempFolder();

// GetTempFileNameIn on the system's temporary folder.
QString GetTempFileNameExt(const QString& Ext);

// Creates the folder of FileName with its parents and writes Text to the
// file, in UTF-8 (with bUTF8, after the byte-order mark EF BB BF). No line
// end is added. Raises EInOutError on failure.
void SaveStringToFile(const QString& Text, const QString& FileName, bool bUTF8);

// Deletes the files of Folder, with bRecursive its sub-folders by the same
// rule, and with bDeleteSelf the folder itself. Symlinks are deleted, never
// followed; the root folder is never touched. False when Folder does not
// exist or at the first failing deletion (what was deleted stays deleted).
bool DeleteFolder(const QString& Folder, bool bDeleteSelf, bool bRecursive);

// Opens File with its default action (see ShellOpenDocument); the result is
// above 32 on success. ShowCmd is left to the desktop.
int ShellOpen(const QString& File, const QString& Params, const QString& Folder, int ShowCmd);

}  // namespace snippetry

using snippetry::GetFileSize64;
using snippetry::UniqueFileNameByMask;
using snippetry::GetTempFolder;
using snippetry::GetTempFileNameExt;
using snippetry::SaveStringToFile;
using snippetry::DeleteFolder;
using snippetry::ShellOpen;
