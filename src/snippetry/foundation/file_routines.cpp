#include "snippetry/foundation/file_routines.h"

#include "platform/core/code_page.h"
#include "platform/core/errors.h"
#include "platform/core/message_service.h"
#include "platform/core/shell_service.h"
#include "platform/core/tick_count.h"
#include "platform/core/user_folders.h"
#include "snippetry/foundation/string_routines.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>
#include <QUuid>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Retries when a probe name is taken by chance.
constexpr int ProbeAttempts = 100;
constexpr int TemporaryStreamAttempts = 3;
constexpr qsizetype MaxErrorTextLength = 255;

QByteArray NativeName(const QString& Path)
{
    return QFile::encodeName(Path);
}

// Any entry of that name, a dangling symlink included: such a name is not free.
bool NameTaken(const QString& Path)
{
    struct stat Info;
    return !Path.isEmpty() && ::lstat(NativeName(Path).constData(), &Info) == 0;
}

QString TickText()
{
    return QString::number(GetTickCount());
}

// Closes a descriptor when it goes out of scope.
class TFileHandle
{
public:
    explicit TFileHandle(int Fd) : FFd(Fd) {}
    ~TFileHandle()
    {
        if (FFd >= 0)
            ::close(FFd);
    }
    TFileHandle(const TFileHandle&) = delete;
    TFileHandle& operator=(const TFileHandle&) = delete;
    int Get() const { return FFd; }

private:
    int FFd;
};

// A creation that replaces nothing: a probe name that exists is retried with a suffix.
int CreateExclusive(const QString& Name, int Flags, QString* Created)
{
    for (int Attempt = 0; Attempt < ProbeAttempts; ++Attempt) {
        const QString Candidate = Attempt == 0 ? Name : Name + u'_' + QString::number(Attempt);
        const int Fd = ::open(NativeName(Candidate).constData(), Flags | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (Fd >= 0 || errno != EEXIST) {
            if (Created)
                *Created = Candidate;
            return Fd;
        }
    }
    return -1;
}

// A file in Name's folder that has no name: O_TMPFILE where the file system
// offers it, else a file created under Name and unlinked at once.
int OpenAnonymousFile(const QString& Name)
{
    const int Fd =
        ::open(NativeName(ExtractFolderPart(Name)).constData(), O_TMPFILE | O_EXCL | O_RDWR | O_CLOEXEC, 0600);
    if (Fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL))
        return Fd;
    QString Created;
    const int Named = CreateExclusive(Name, O_RDWR, &Created);
    if (Named >= 0)
        ::unlink(NativeName(Created).constData());
    return Named;
}

// The entries of the folder open as DirFd, "." and ".." left out.
QList<QByteArray> FolderEntries(int DirFd, bool& bOk)
{
    QList<QByteArray> Names;
    const int ListFd = ::dup(DirFd);
    DIR* Dir = ListFd >= 0 ? ::fdopendir(ListFd) : nullptr;
    if (!Dir) {
        if (ListFd >= 0)
            ::close(ListFd);
        bOk = false;
        return Names;
    }
    while (const dirent* Entry = ::readdir(Dir)) {
        if (std::strcmp(Entry->d_name, ".") != 0 && std::strcmp(Entry->d_name, "..") != 0)
            Names.append(QByteArray(Entry->d_name));
    }
    ::closedir(Dir);
    bOk = true;
    return Names;
}

// Empties the folder open as DirFd. Entries are examined without following
// symlinks and sub-folders are opened relative to it with O_NOFOLLOW, so a
// link to a folder elsewhere is deleted as a link and a folder swapped for a
// link meanwhile is not entered.
bool EmptyFolderAt(int DirFd, bool bDeleteSelf, bool bRecursive)
{
    bool bOk = false;
    const QList<QByteArray> Names = FolderEntries(DirFd, bOk);
    if (!bOk)
        return false;
    for (const QByteArray& Name : Names) {
        struct stat Info;
        if (::fstatat(DirFd, Name.constData(), &Info, AT_SYMLINK_NOFOLLOW) != 0)
            return false;
        if (!S_ISDIR(Info.st_mode)) {
            if (::unlinkat(DirFd, Name.constData(), 0) != 0)
                return false;
            continue;
        }
        if (!bRecursive)
            continue;
        const TFileHandle Sub(::openat(DirFd, Name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (Sub.Get() < 0 || !EmptyFolderAt(Sub.Get(), bDeleteSelf, bRecursive))
            return false;
        if (bDeleteSelf && ::unlinkat(DirFd, Name.constData(), AT_REMOVEDIR) != 0)
            return false;
    }
    return true;
}

QString WithoutTrailingDelimiters(QString Path)
{
    while (Path.size() > 1 && IsPathDelimiter(Path.back()))
        Path.chop(1);
    return Path;
}

// The root under any spelling ("/", "/tmp/..", "//"): never emptied.
bool IsRootFolder(const struct stat& Info)
{
    struct stat Root;
    return ::stat("/", &Root) == 0 && Root.st_dev == Info.st_dev && Root.st_ino == Info.st_ino;
}

// False when the folder was searched before (a link cycle or a second link).
bool FirstVisit(const QString& Folder, QSet<TFolderId>& Visited)
{
    const std::optional<TFolderId> Id = FolderIdentity(Folder);
    if (!Id || Visited.contains(*Id))
        return false;
    Visited.insert(*Id);
    return true;
}

bool HasListedExtension(const QString& Name, const QString& Extensions)
{
    const QString Ext = GetFileExtLower(Name);
    return !Ext.isEmpty() && WholeWordPosText(Extensions, Ext, TSysCharSet{';'}) > 0;
}

void SearchFolder(const QString& Folder, QStringList& List, bool bRecursive, bool bAddFolders,
                  const QString& Extensions, const QString& Prefix, QSet<TFolderId>& Visited)
{
    const QString Base = IncludeTrailingPathSeparator(Folder);
    const QFileInfoList Entries =
        QDir(Base.isEmpty() ? QStringLiteral(".") : Base)
            .entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                           QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& Entry : Entries) {
        const QString Name = Entry.fileName();
        if (!Name.startsWith(Prefix))
            continue;
        const QString Path = Base + Name;
        if (Entry.isDir()) {
            if (bAddFolders)
                List.append(Path);
            if (bRecursive && FirstVisit(Path, Visited))
                SearchFolder(Path, List, bRecursive, false, Extensions, Prefix, Visited);
        } else if (Extensions.isEmpty() || HasListedExtension(Name, Extensions)) {
            List.append(Path);
        }
    }
}

}  // namespace

bool PathExists(const QString& Path)
{
    struct stat Info;
    return !Path.isEmpty() && ::stat(NativeName(Path).constData(), &Info) == 0;
}

std::optional<TFolderId> FolderIdentity(const QString& Folder)
{
    struct stat Info;
    if (::stat(NativeName(Folder).constData(), &Info) != 0 || !S_ISDIR(Info.st_mode))
        return std::nullopt;
    return TFolderId(Info.st_dev, Info.st_ino);
}

bool ForceFolder(const QString& Folder)
{
    return !Folder.isEmpty() && QDir().mkpath(Folder);
}

qint64 snippetry::GetFileSize64(const QString& FileName)
{
    struct stat Info;
    if (FileName.isEmpty() || ::stat(NativeName(QFileInfo(FileName).absoluteFilePath()).constData(), &Info) != 0)
        return -1;
    return S_ISDIR(Info.st_mode) ? 0 : static_cast<qint64>(Info.st_size);
}

QString UniqueFileName(const QString& FileName)
{
    if (!NameTaken(FileName))
        return FileName;
    const QString Ext = ExtractFileExt(FileName);
    const QString Base = FileName.left(FileName.size() - Ext.size());
    for (quint64 N = 0;; ++N) {
        const QString Candidate = Base + QString::number(N) + Ext;
        if (!NameTaken(Candidate))
            return Candidate;
    }
}

QString snippetry::UniqueFileNameByMask(const QString& Mask)
{
    const qsizetype Place = Mask.indexOf(u'?');
    if (Place < 0)
        return Mask;
    const qsizetype Width = Mask.count(u'?');
    const QString Head = Mask.left(Place);
    const QString Tail = Mask.mid(Place + 1).remove(u'?');
    for (quint64 N = 0;; ++N) {
        const QString Candidate = Head + QString::number(N).rightJustified(Width, u'0') + Tail;
        if (!NameTaken(Candidate))
            return Candidate;
    }
}

QString snippetry::GetTempFolder()
{
    return TempFolder();
}

QString GetUniqueTempName()
{
    const QString Folder = GetTempFolder();
    for (quint64 N = 1;; ++N) {
        const QString Numbered = Folder + QString::number(N);
        if (NameTaken(Numbered))
            continue;
        const QString Candidate = Numbered + u'_' + TickText();
        if (!NameTaken(Candidate))
            return Candidate;
    }
}

QString GetTempFileNameIn(const QString& Folder, const QString& Ext)
{
    const QString Dotted = Ext.startsWith(u'.') ? Ext : u'.' + Ext;
    const quint32 Random = QRandomGenerator::global()->bounded(2147483647u);
    return UniqueFileNameByMask(IncludeTrailingPathSeparator(Folder) + QString::number(Random) + u'_' + TickText()
                                + QStringLiteral("_???") + Dotted);
}

QString snippetry::GetTempFileNameExt(const QString& Ext)
{
    return GetTempFileNameIn(GetTempFolder(), Ext);
}

QString GetAppDataFolder()
{
    const QString Folder = AppDataFolder();
    return Folder.isEmpty() ? GetTempFolder() : Folder;
}

bool IsFolderReadOnly(const QString& Folder)
{
    QString Probe;
    const int Fd =
        CreateExclusive(IncludeTrailingPathSeparator(Folder) + QStringLiteral("Tmp$$$") + TickText(), O_WRONLY, &Probe);
    if (Fd < 0)
        return true;
    const bool bWritten = ::write(Fd, "\0", 1) == 1;
    ::close(Fd);
    ::unlink(NativeName(Probe).constData());
    return !bWritten;
}

void snippetry::SaveStringToFile(const QString& Text, const QString& FileName, bool bUTF8)
{
    const QString Folder = ExtractFolderPart(FileName);
    if (!Folder.isEmpty())
        ForceFolder(Folder);
    QFile File(FileName);
    if (!File.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EInOutError(QStringLiteral("Cannot create file \"%1\". %2").arg(FileName, File.errorString()));
    const QByteArray Data = bUTF8 ? QByteArrayLiteral("\xEF\xBB\xBF") + Text.toUtf8() : UnicodeToAnsi(Text);
    if (File.write(Data) != Data.size() || !File.flush())
        throw EInOutError(QStringLiteral("Cannot write file \"%1\". %2").arg(FileName, File.errorString()));
}

void LoadFileToAnsi(const QString& FileName, QByteArray& S, qint64 MaxSize)
{
    S.clear();
    if (FileName.isEmpty())
        return;
    // Non-blocking, so that a FIFO or device of that name cannot stall the
    // caller; only regular files are read.
    const TFileHandle File(::open(NativeName(FileName).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat Info;
    if (File.Get() < 0 || ::fstat(File.Get(), &Info) != 0 || !S_ISREG(Info.st_mode))
        return;
    const qint64 Wanted = MaxSize > 0 ? std::min<qint64>(MaxSize, Info.st_size) : Info.st_size;
    QByteArray Data(Wanted, Qt::Uninitialized);
    qint64 Done = 0;
    while (Done < Wanted) {
        const ssize_t Count = ::read(File.Get(), Data.data() + Done, static_cast<size_t>(Wanted - Done));
        if (Count < 0 && errno == EINTR)
            continue;
        if (Count < 0)
            return;
        if (Count == 0)
            break;
        Done += Count;
    }
    Data.truncate(Done);
    S = Data;
}

void SearchFiles(const QString& Folder, QStringList& List, bool bRecursive, bool bAddFolders, const QString& Extensions,
                 const QString& Prefix)
{
    QSet<TFolderId> Visited;
    FirstVisit(Folder.isEmpty() ? QStringLiteral(".") : Folder, Visited);
    SearchFolder(Folder, List, bRecursive, bAddFolders, Extensions, Prefix, Visited);
}

bool snippetry::DeleteFolder(const QString& Folder, bool bDeleteSelf, bool bRecursive)
{
    const QString Path = WithoutTrailingDelimiters(Folder);
    if (Path.isEmpty())
        return false;
    const QByteArray Native = NativeName(Path);
    struct stat Info;
    if (::lstat(Native.constData(), &Info) != 0)
        return false;
    if (S_ISLNK(Info.st_mode))
        return bDeleteSelf && ::unlink(Native.constData()) == 0;
    if (IsRootFolder(Info))
        return false;
    const TFileHandle Dir(::open(Native.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (Dir.Get() < 0 || !EmptyFolderAt(Dir.Get(), bDeleteSelf, bRecursive))
        return false;
    return !bDeleteSelf || ::rmdir(Native.constData()) == 0;
}

QString ResolveShellLink(const QString& LinkFile)
{
    const QFileInfo Info(LinkFile);
    return Info.isSymLink() ? Info.symLinkTarget() : QString();
}

int snippetry::ShellOpen(const QString& File, const QString& Params, const QString& Folder, int ShowCmd)
{
    Q_UNUSED(ShowCmd);
    return ShellOpenDocument(File, Params, Folder);
}

void OpenWebLink(const QString& URL, const QString& Message)
{
    // Nothing raises here, so a refused open is what leads on to the fallbacks.
    if (ShellOpen(URL, QString(), QString(), SW_SHOW) > 32 || StartXdgOpen(URL))
        return;
    MessageService().ShowMessage(Message.isEmpty() ? QStringLiteral("Please, open link \n") + URL
                                                         + QStringLiteral("\nfor more details")
                                                   : Message);
}

bool SelectInExplorer(const QString& FileName)
{
    return ShowInFileManager(FileName);
}

QString LastErrorText()
{
    const int Code = errno;
    return QString::fromLocal8Bit(std::strerror(Code)).left(MaxErrorTextLength);
}

TTemporaryFileStream::TTemporaryFileStream()
{
    QString Name;
    QString Reason;
    for (int Attempt = 0; Attempt < TemporaryStreamAttempts; ++Attempt) {
        Name = GetTempFolder() + QStringLiteral("tmp_") + TickText() + u'_' + QUuid::createUuid().toString();
        const int Fd = OpenAnonymousFile(Name);
        if (Fd < 0) {
            Reason = LastErrorText();
            continue;
        }
        if (open(Fd, QIODevice::ReadWrite, QFileDevice::AutoCloseHandle))
            return;
        Reason = errorString();
        ::close(Fd);
    }
    throw EFCreateError(
        QStringLiteral("Cannot create file \"%1\". %2").arg(QFileInfo(Name).absoluteFilePath(), Reason));
}

void TTemporaryFileStream::Clear()
{
    resize(0);
    seek(0);
}
