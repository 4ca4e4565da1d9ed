/*
 * Does the program's file work through POSIX calls and Qt while keeping Windows-style rules for
 * paths that carry them. Folder deletion works on open descriptors: OpenFolderNoFollow opens the
 * top folder, EmptyFolderAt walks down and closes what it is given, and RemoveFolder takes the
 * emptied folder away. Reading goes through OpenNoAtimeStream, whose open call is shared by the
 * whole process and can be replaced. Failed opens and writes of files are raised as exceptions,
 * while the deletion functions answer false.
 */
#include "pressbench/support/file_util.h"

#include "platform/core/app_path.h"
#include "platform/core/code_page.h"
#include "platform/core/shell_service.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringList>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString LongPathPrefix = QStringLiteral("\\\\?\\");
constexpr int LongPathThreshold = 255;
constexpr int MaxTempFolderTries = 65536;

// Nothing in the program turns verbose logging on; forced lines still appear.
constexpr bool ConsoleVerbose = false;
// Set after the first failed write and not cleared again here, so later ConsoleLog calls return at
// once.
std::atomic_bool ConsoleBroken{false};

int DefaultOpen(const char* Path, int Flags)
{
    return ::open(Path, Flags);
}

std::atomic<TOpenCall>& OpenCall()
{
    static std::atomic<TOpenCall> Call{&DefaultOpen};
    return Call;
}

bool IsDelimiter(QChar C)
{
    return C == u'/' || C == u'\\';
}

bool IsAsciiLetter(QChar C)
{
    return (C >= u'a' && C <= u'z') || (C >= u'A' && C <= u'Z');
}

QByteArray NativeName(const QString& Name)
{
    return QFile::encodeName(Name);
}

// Any directory entry, a dangling symlink included, takes a name.
bool EntryExists(const QString& Name)
{
    struct stat Info;
    return !Name.isEmpty() && ::lstat(NativeName(Name).constData(), &Info) == 0;
}

// "/x/y/" and "/x/y" name the same folder; the last part must not be resolved
// through a symlink, so the trailing separators go.
QString WithoutTrailingSlashes(const QString& Folder)
{
    QString Result = Folder;
    while (Result.size() > 1 && Result.endsWith(u'/'))
        Result.chop(1);
    return Result;
}

bool IsReservedName(const QString& Part)
{
    static const QStringList Names = [] {
        QStringList List{QStringLiteral("CON"), QStringLiteral("PRN"), QStringLiteral("AUX"), QStringLiteral("NUL")};
        for (int N = 1; N <= 9; ++N) {
            List << QStringLiteral("COM%1").arg(N) << QStringLiteral("LPT%1").arg(N);
        }
        return List;
    }();
    return Names.contains(Part, Qt::CaseInsensitive);
}

bool HasDrivePart(const QString& Path)
{
    return Path.size() >= 2 && IsAsciiLetter(Path[0]) && Path[1] == u':';
}

// Removes the entries of the folder open as Fd (which it closes). Folders
// below are entered while LevelsLeft lasts, when Recursive; with
// RemoveFolders they are removed once emptied. Symlinks are unlinked.
bool EmptyFolderAt(int Fd, bool RemoveFolders, bool Recursive, int LevelsLeft)
{
    // Once fdopendir succeeds the stream owns Fd and closedir closes it; the failure path has to
    // close it directly.
    DIR* Dir = ::fdopendir(Fd);
    if (!Dir) {
        ::close(Fd);
        return false;
    }
    const int DirFd = ::dirfd(Dir);
    bool Ok = true;
    while (Ok) {
        // readdir returns null both at the end and on an error; errno, cleared beforehand, tells
        // them apart.
        errno = 0;
        const dirent* Entry = ::readdir(Dir);
        if (!Entry) {
            Ok = errno == 0;
            break;
        }
        const char* Name = Entry->d_name;
        if (std::strcmp(Name, ".") == 0 || std::strcmp(Name, "..") == 0)
            continue;
        struct stat Info;
        if (::fstatat(DirFd, Name, &Info, AT_SYMLINK_NOFOLLOW) != 0) {
            // ENOENT means the entry vanished after it was listed, which suits a deletion. Another
            // error clears Ok and so ends the loop; what was removed before stays removed.
            Ok = errno == ENOENT;
            continue;
        }
        if (!S_ISDIR(Info.st_mode)) {
            Ok = ::unlinkat(DirFd, Name, 0) == 0 || errno == ENOENT;
            continue;
        }
        // Subfolders are left in place without an error, so DeleteFolder with DeleteSelf then
        // fails at its final rmdir if there were any.
        if (!Recursive)
            continue;
        if (LevelsLeft <= 0) {
            Ok = false;
            continue;
        }
        // O_NOFOLLOW makes the open fail if a symlink has taken the folder's place since fstatat.
        // The recursive call closes Sub itself.
        const int Sub = ::openat(DirFd, Name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        Ok = Sub >= 0 && EmptyFolderAt(Sub, RemoveFolders, true, LevelsLeft - 1);
        if (Ok && RemoveFolders)
            Ok = ::unlinkat(DirFd, Name, AT_REMOVEDIR) == 0;
    }
    ::closedir(Dir);
    return Ok;
}

int OpenFolderNoFollow(const QString& Folder)
{
    return ::open(NativeName(WithoutTrailingSlashes(Folder)).constData(),
                  O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

bool RemoveFolder(const QString& Folder)
{
    const QByteArray Name = NativeName(WithoutTrailingSlashes(Folder));
    if (::rmdir(Name.constData()) == 0)
        return true;
    // The second rmdir runs only if LeaveFolder moved the current directory out of the folder;
    // when that directory lies elsewhere, the first failure stands.
    return LeaveFolder(Folder) && ::rmdir(Name.constData()) == 0;
}

}  // namespace

QString SysErrorMessage(int ErrorCode)
{
    char Buffer[256];
    return QString::fromLocal8Bit(::strerror_r(ErrorCode, Buffer, sizeof Buffer));
}

QString GetSettingsFileName()
{
    return AppPath() + QStringLiteral("axPressbench.ini");
}

QString ChangeFileExt(const QString& FileName, const QString& Ext)
{
    return FileName.left(FileName.size() - ExtractFileExt(FileName).size()) + Ext;
}

QString ExtractFileBaseName(const QString& FileName, bool KeepPath)
{
    const QString Name = KeepPath ? FileName : ExtractNamePart(FileName);
    return Name.left(Name.size() - ExtractFileExt(Name).size());
}

// The separator follows the path's own style: "C:\a" gets a backslash, "/a" or a bare name a
// slash. A single letter is taken as a drive, so "c" becomes "c:\". An empty path stays empty.
QString IncludeTrailingPathSeparator(const QString& Path)
{
    if (Path.isEmpty() || IsDelimiter(Path.back()))
        return Path;
    if (Path.size() == 1 && IsAsciiLetter(Path[0]))
        return Path + QStringLiteral(":\\");
    if (Path.contains(u'\\') && !Path.contains(u'/'))
        return Path + u'\\';
    return Path + u'/';
}

void SaveStringToFile(const QString& Text, const QString& FileName, bool UTF8)
{
    const QString Folder = QFileInfo(FileName).absolutePath();
    QDir().mkpath(Folder);
    if (UTF8) {
        WriteFileBytes(QByteArrayLiteral("\xEF\xBB\xBF") + Text.toUtf8(), FileName);
        return;
    }
    // An EStreamError becomes an EInOutError that also names the file. The UTF-8 branch has
    // returned by now, so its exceptions pass unchanged.
    try {
        WriteFileBytes(UnicodeToAnsi(Text), FileName);
    } catch (const EStreamError& E) {
        throw EInOutError(E.Message() + QStringLiteral(" [") + FileName + u']');
    }
}

int ShellOpen(const QString& FileName, const QString& Params, const QString& Folder, int /*ShowCmd*/)
{
    return ShellOpenDocument(FileName, Params, Folder);
}

bool LeaveFolder(const QString& Folder)
{
    if (Folder.isEmpty())
        return false;
    // Both paths end in a separator before they are compared; otherwise "/a/b" would count as
    // holding "/a/bc".
    const QString Full = IncludeTrailingPathSeparator(QDir::cleanPath(QFileInfo(Folder).absoluteFilePath()));
    const QString Current = IncludeTrailingPathSeparator(QDir::currentPath());
    if (!Current.startsWith(Full, Qt::CaseInsensitive))
        return false;
    QDir Parent(Full);
    if (!Parent.cdUp() || IncludeTrailingPathSeparator(Parent.absolutePath()) == Full)
        return false;
    return QDir::setCurrent(Parent.absolutePath());
}

bool DeleteFolder(const QString& Folder, bool DeleteSelf, bool Recursive)
{
    if (Folder.trimmed().isEmpty())
        return false;
    const int Fd = OpenFolderNoFollow(Folder);
    if (Fd < 0)
        return false;
    // INT_MAX leaves the depth practically unlimited. With Recursive but without DeleteSelf the
    // subfolders are emptied and stay.
    const bool Emptied = EmptyFolderAt(Fd, DeleteSelf, Recursive, INT_MAX);
    if (!Emptied || !DeleteSelf)
        return Emptied;
    // A bare drive such as "D:" counts as done once emptied; no attempt is made to remove it.
    const bool BareDrive = Folder.size() == 2 && Folder[1] == u':';
    return BareDrive || RemoveFolder(Folder);
}

// Levels counts the folder itself: with 1 it may hold no subfolder, with 2 it may, but those may
// hold none. A deeper folder stops the walk with false, when files met earlier may already be
// gone.
bool DeleteFolderLevels(const QString& Folder, int Levels)
{
    if (Folder.trimmed().isEmpty() || Levels < 1)
        return false;
    const int Fd = OpenFolderNoFollow(Folder);
    return Fd >= 0 && EmptyFolderAt(Fd, true, true, Levels - 1) && RemoveFolder(Folder);
}

QString UniqueFileNameByMask(const QString& Mask)
{
    // The prefix contains a question mark of its own, so it is set aside before the marks are
    // counted and put back afterwards.
    const bool Prefixed = Mask.startsWith(LongPathPrefix);
    const QString Body = Prefixed ? Mask.mid(LongPathPrefix.size()) : Mask;
    const qsizetype Place = Body.indexOf(u'?');
    if (Place < 0)
        return Mask;
    // The marks may be scattered: the number goes to the first, and the others just add digits.
    // "a?b?.txt" gives "a00b.txt", then "a01b.txt"; past 99 the number grows, to "a100b.txt".
    const qsizetype Width = Body.count(u'?');
    const QString Head = Body.left(Place);
    const QString Tail = Body.mid(Place + 1).remove(u'?');
    for (quint64 Counter = 0;; ++Counter) {
        QString Candidate = Head + QString::number(Counter).rightJustified(Width, u'0') + Tail;
        if (Prefixed)
            Candidate.prepend(LongPathPrefix);
        else if (Candidate.size() > 259 && HasDrivePart(Candidate))
            Candidate = AddLongPathPrefix(Candidate);
        if (!EntryExists(Candidate))
            return Candidate;
    }
}

// Follows symlinks. -1 means missing or not reachable, and a folder gives 0, so 0 alone does not
// prove an empty file.
qint64 GetFileSize64(const QString& FileName)
{
    struct stat Info;
    if (FileName.isEmpty() || ::stat(NativeName(FileName).constData(), &Info) != 0)
        return -1;
    return S_ISDIR(Info.st_mode) ? 0 : static_cast<qint64>(Info.st_size);
}

QString GetTempFolder()
{
    return IncludeTrailingPathSeparator(QDir::tempPath());
}

QString MakeTempFolderName()
{
    const QString Temp = GetTempFolder();
    QString Candidate;
    for (int Try = 0; Try < MaxTempFolderTries; ++Try) {
        Candidate = Temp + QString::number(QRandomGenerator::global()->bounded(2147483647u)) + u'_'
                    + QString::number(::getpid()) + u'_' + QString::number(GetTickCount64());
        if (!EntryExists(Candidate))
            break;
    }
    return Candidate;
}

// The extension may come with or without its dot: "tmp" and ".tmp" give the same ending.
// UniqueFileNameByMask fills the three marks, starting at 000.
QString MakeTempFileName(const QString& Folder, const QString& Ext)
{
    QString Dotted;
    if (!Ext.trimmed().isEmpty())
        Dotted = Ext.startsWith(u'.') ? Ext : u'.' + Ext;
    return UniqueFileNameByMask(IncludeTrailingPathSeparator(Folder)
                                + QString::number(QRandomGenerator::global()->bounded(2147483647u)) + u'_'
                                + QString::number(GetTickCount64()) + QStringLiteral("_???") + Dotted);
}

QString GetTempFileNameExt(const QString& Ext)
{
    return MakeTempFileName(GetTempFolder(), Ext);
}

quint64 GetTickCount64()
{
    timespec Now;
    ::clock_gettime(CLOCK_BOOTTIME, &Now);
    return quint64(Now.tv_sec) * 1000 + quint64(Now.tv_nsec) / 1000000;
}

QString ProtectReservedNames(const QString& Path)
{
    if (Path.startsWith(u'/'))
        return Path;
    // Parts between backslashes are compared whole: "C:\CON\x" becomes "C:\_CON_\x".
    QStringList Parts = Path.split(u'\\');
    for (QString& Part : Parts) {
        if (IsReservedName(Part))
            Part = u'_' + Part + u'_';
    }
    return Parts.join(u'\\');
}

QString AddLongPathPrefix(const QString& Path)
{
    if (Path.startsWith(u'/'))
        return Path;
    QString Result = Path;
    if (Path.size() >= LongPathThreshold && !Path.startsWith(LongPathPrefix)
        && !Path.startsWith(QStringLiteral("http"), Qt::CaseInsensitive)) {
        // A network path loses one of its two leading backslashes: "\\srv\x" becomes
        // "\\?\UNC\srv\x".
        Result = Path.startsWith(QStringLiteral("\\\\")) ? LongPathPrefix + QStringLiteral("UNC") + Path.mid(1)
                                                         : LongPathPrefix + Path;
    }
    return ProtectReservedNames(Result);
}

TNoAtimeFileStream::TNoAtimeFileStream(int Fd)
{
    open(Fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
}

std::unique_ptr<TNoAtimeFileStream> OpenNoAtimeStream(const QString& FileName)
{
    const QString Full = QFileInfo(FileName).absoluteFilePath();
    const QByteArray Native = NativeName(Full);
    // Non-blocking only while opening, so that a FIFO cannot hang the open.
    const int Flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK;
    const TOpenCall Call = OpenCall().load();
    // Linux refuses O_NOATIME on a file of another user, so the open is tried again without it
    // before it counts as failed.
    int Fd = Call(Native.constData(), Flags | O_NOATIME);
    if (Fd < 0)
        Fd = Call(Native.constData(), Flags);
    if (Fd < 0) {
        // errno is saved first, because building the message may change it.
        const int Error = errno;
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(Full, SysErrorMessage(Error)));
    }
    ::fcntl(Fd, F_SETFL, ::fcntl(Fd, F_GETFL) & ~O_NONBLOCK);
    return std::make_unique<TNoAtimeFileStream>(Fd);
}

TOpenCall SetNoAtimeOpenCall(TOpenCall Call)
{
    return OpenCall().exchange(Call ? Call : &DefaultOpen);
}

// A missing file, a folder or an empty name gives empty Bytes without an exception; a file that is
// there but cannot be opened raises EFOpenError. A negative MaxSize means no limit.
void ReadFileBytes(const QString& FileName, QByteArray& Bytes, qint64 MaxSize)
{
    Bytes.clear();
    struct stat Info;
    if (FileName.isEmpty() || ::stat(NativeName(FileName).constData(), &Info) != 0 || S_ISDIR(Info.st_mode))
        return;
    const std::unique_ptr<TNoAtimeFileStream> Stream = OpenNoAtimeStream(FileName);
    qint64 Count = Stream->size();
    if (MaxSize >= 0 && MaxSize < Count)
        Count = MaxSize;
    if (Count > 0)
        Bytes = Stream->read(Count);
}

void WriteFileBytes(const QByteArray& Bytes, const QString& FileName)
{
    QFile File(FileName);
    if (!File.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2")
                                .arg(QFileInfo(FileName).absoluteFilePath(), File.errorString()));
    }
    // QFile buffers its output, so a full disk may show up only at the flush.
    if (File.write(Bytes) != Bytes.size() || !File.flush())
        throw EWriteError(QStringLiteral("Stream write error"));
}

void ConsoleLog(const QString& Text, bool Force)
{
    if (ConsoleBroken.load() || (!Force && !ConsoleVerbose))
        return;
    const int Fd = ::fcntl(STDOUT_FILENO, F_GETFD) != -1 ? STDOUT_FILENO : STDERR_FILENO;
    const QByteArray Line = Text.toUtf8() + '\n';
    qsizetype Done = 0;
    // write may take just part of the line or be interrupted by a signal, so it goes on from Done
    // until all is out.
    while (Done < Line.size()) {
        const ssize_t Written = ::write(Fd, Line.constData() + Done, size_t(Line.size() - Done));
        if (Written < 0 && errno == EINTR)
            continue;
        if (Written <= 0) {
            ConsoleBroken = true;
            return;
        }
        Done += Written;
    }
}

bool HasCmdSwitch(const QString& Name)
{
    QFile CmdLine(QStringLiteral("/proc/self/cmdline"));
    if (!CmdLine.open(QIODevice::ReadOnly))
        return false;
    // The kernel separates the arguments by zero bytes, and entry 0 is the program's own name,
    // hence the start at 1. "-Quiet" and "/quiet" both match the name "quiet".
    const QList<QByteArray> Args = CmdLine.readAll().split('\0');
    for (qsizetype I = 1; I < Args.size(); ++I) {
        const QString Arg = QString::fromLocal8Bit(Args[I]);
        if (Arg.size() > 1 && (Arg[0] == u'-' || Arg[0] == u'/') && Arg.mid(1).compare(Name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}
