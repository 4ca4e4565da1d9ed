#pragma once
// File, path and temp-name routines shared by the test dialog, the PDF
// support units and the PDF export: sizes, reserved names and long-path
// prefixes (kept as rules over Windows-form text, inert on "/" paths), names
// from a "???" mask, temp names, folder deletion that never follows symlinks,
// whole-file reads that leave the access time alone, and a console log.

#include "platform/core/errors.h"
#include "shared/file_name_parts.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <memory>

// The settings file of the program: "axPressbench.ini" beside the executable.
QString GetSettingsFileName();

// FileName with its extension replaced by Ext (which carries its dot), or
// Ext appended when there is none.
QString ChangeFileExt(const QString& FileName, const QString& Ext);
// FileName without its extension; without KeepPath also without its folder.
QString ExtractFileBaseName(const QString& FileName, bool KeepPath);

// "" stays ""; a path ending in "\" or "/" stays; a single ASCII letter is a
// drive and gets ":\"; a path written with "\" only gets "\"; any other gets "/".
QString IncludeTrailingPathSeparator(const QString& Path);

// Creates the folders of FileName and replaces the file with Text: with UTF8
// after the byte-order mark EF BB BF, else in the ANSI code page. No line
// break is added. Failures: EFCreateError with UTF8, else EInOutError whose
// message ends in " [FileName]".
void SaveStringToFile(const QString& Text, const QString& FileName, bool UTF8);

// Opens FileName with its default program in Folder (see ShellOpenDocument);
// above 32 on success. ShowCmd is left to the desktop.
int ShellOpen(const QString& FileName, const QString& Params, const QString& Folder, int ShowCmd);

// Moves the current directory out of Folder (to its parent) when it lies
// inside, so that Folder can be removed; true when the directory changed.
bool LeaveFolder(const QString& Folder);

// Deletes the files of Folder and, with Recursive, empties its sub-folders
// by the same rule; with DeleteSelf the emptied folders are removed too.
// Symlinks are removed, never followed. Stops at the first failure and then
// answers false; a missing folder, a symlink given as Folder or a folder
// that cannot be listed also give false. A bare drive "X:" is never removed.
bool DeleteFolder(const QString& Folder, bool DeleteSelf, bool Recursive);
// Removes Folder with its contents down to Levels levels of folders (1 = its
// own files only); deeper folders make it fail. Symlinks are never followed.
bool DeleteFolderLevels(const QString& Folder, int Levels);

// The first name made from Mask that no entry takes: the first "?" holds a
// counter 0, 1, 2, ... zero-padded to the number of "?", the other "?" are
// dropped. A "\\?\" prefix is kept in front of every candidate. A mask
// without "?" comes back unchanged.
QString UniqueFileNameByMask(const QString& Mask);

// Size of the file or folder (0) named, following symlinks; -1 when nothing
// is found. Never raises.
qint64 GetFileSize64(const QString& FileName);

// The system temp folder with a trailing "/".
QString GetTempFolder();
// Temp folder + random + "_" + pid + "_" + tick count, a name no entry takes
// (after 65536 tries the last candidate). Creates nothing: callers create the
// folder exclusively and try again when that fails.
QString MakeTempFolderName();
// Folder/<random>_<tick count>_000<.Ext>, the first free counter; Ext may
// carry its dot; a blank Ext gives no extension. Creates nothing.
QString MakeTempFileName(const QString& Folder, const QString& Ext);
// MakeTempFileName in the system temp folder.
QString GetTempFileNameExt(const QString& Ext);

// Milliseconds since boot (suspended time included).
quint64 GetTickCount64();

// Every "\"-separated part equal to a device name (CON, PRN, AUX, NUL,
// COM1-9, LPT1-9; any case) becomes "_part_". Paths beginning with "/" are
// returned unchanged.
QString ProtectReservedNames(const QString& Path);
// Paths of 255 characters and more get "\\?\" ("\\?\UNC" for "\\" shares)
// unless already prefixed or an "http" address; the result then goes through
// ProtectReservedNames. Paths beginning with "/" are returned unchanged.
QString AddLongPathPrefix(const QString& Path);

// A read-only stream over a file opened without updating its access time
// where the system allows that.
class TNoAtimeFileStream : public QFile
{
public:
    // Takes ownership of the open descriptor Fd.
    explicit TNoAtimeFileStream(int Fd);
};

// Opens the existing FileName for reading, asking the system to leave its
// access time alone, else plainly. Raises EFOpenError "Cannot open file "%s".
// %s" with the full name and the system's text.
std::unique_ptr<TNoAtimeFileStream> OpenNoAtimeStream(const QString& FileName);

// The call OpenNoAtimeStream opens files with (::open by default); tests
// install one that refuses O_NOATIME. Returns the one installed before.
using TOpenCall = int (*)(const char* Path, int Flags);
TOpenCall SetNoAtimeOpenCall(TOpenCall Call);

// Bytes = the file's bytes, at most MaxSize of them unless MaxSize is
// negative. An empty name, a missing file or a folder gives no bytes; a file
// that cannot be opened raises EFOpenError.
void ReadFileBytes(const QString& FileName, QByteArray& Bytes, qint64 MaxSize = -1);
// Creates or replaces FileName with Bytes. Raises EFCreateError or EWriteError.
void WriteFileBytes(const QByteArray& Bytes, const QString& FileName);

// Writes Text and a line break to standard output (standard error when there
// is none) when Force is set; without Force only in verbose mode, which is
// off. The first failed write ends logging for the process.
void ConsoleLog(const QString& Text, bool Force = false);

// The system's text for an errno value.
QString SysErrorMessage(int ErrorCode);

// True when a command-line argument equals "-" + Name or "/" + Name, any case.
bool HasCmdSwitch(const QString& Name);
