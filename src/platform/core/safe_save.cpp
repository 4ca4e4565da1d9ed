#include "platform/core/safe_save.h"

#include "platform/core/errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStorageInfo>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

void RaiseCannotWrite(const QString& ADest, const QString& AReason)
{
    throw EFCreateError(QStringLiteral("cannot write %1: %2").arg(QDir::toNativeSeparators(ADest), AReason));
}

namespace {

QString ErrnoText(int AErrno)
{
    return QString::fromLocal8Bit(std::strerror(AErrno));
}

// Writes all of Data; 0, or the errno of the write that failed. A short
// write is retried, so that its cause (a full disk) is what is reported.
int WriteAll(int AFd, const char* AData, qint64 ALen)
{
    while (ALen > 0) {
        const ssize_t Written = ::write(AFd, AData, size_t(ALen));
        if (Written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (Written == 0)
            return ENOSPC;
        AData += Written;
        ALen -= Written;
    }
    return 0;
}

// An open file descriptor written without a buffer: each write reaches the
// system whole or fails, and the first failure is kept, so that a writer
// that does not check its writes cannot hide one.
class TCheckedFile : public QIODevice
{
public:
    explicit TCheckedFile(int AFd) : FFd(AFd) { QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered); }
    ~TCheckedFile() override { Close(); }
    TCheckedFile(const TCheckedFile&) = delete;
    TCheckedFile& operator=(const TCheckedFile&) = delete;

    bool isSequential() const override { return false; }
    qint64 size() const override
    {
        struct stat St;
        return FFd >= 0 && ::fstat(FFd, &St) == 0 ? qint64(St.st_size) : 0;
    }
    bool seek(qint64 APos) override
    {
        if (!QIODevice::seek(APos))
            return false;
        if (::lseek(FFd, APos, SEEK_SET) < 0) {
            Fail(errno);
            return false;
        }
        return true;
    }
    // Flushes to disk; the first failure's errno, 0 when none.
    int Sync()
    {
        if (FErrno == 0 && ::fsync(FFd) != 0)
            Fail(errno);
        return FErrno;
    }
    // Flushes to disk and closes; the first failure's errno, 0 when none.
    int Finish()
    {
        Sync();
        return CloseChecked();
    }
    // Closes; the first failure's errno, 0 when none.
    int CloseChecked()
    {
        if (FFd >= 0 && ::close(FFd) != 0)
            Fail(errno);
        FFd = -1;
        QIODevice::close();
        return FErrno;
    }
    void Close()
    {
        if (FFd >= 0)
            ::close(FFd);
        FFd = -1;
    }
    int Errno() const { return FErrno; }
    int Descriptor() const { return FFd; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* AData, qint64 ALen) override
    {
        if (FErrno != 0)
            return -1;
        if (const int Error = WriteAll(FFd, AData, ALen)) {
            Fail(Error);
            return -1;
        }
        return ALen;
    }

private:
    void Fail(int AErrno)
    {
        if (FErrno == 0)
            FErrno = AErrno;
        setErrorString(ErrnoText(FErrno));
    }

    int FFd;
    int FErrno = 0;
};

// A temporary file's name: ABase, the writer's process id (so that a later
// save can tell a killed writer's file from a live one's), a random part.
QString TemporaryName(const QString& ABase)
{
    return QStringLiteral("%1.%2.%3.tmp")
        .arg(ABase)
        .arg(::getpid())
        .arg(QRandomGenerator::global()->generate(), 8, 16, QChar(u'0'));
}

// A new file named after ABase; its name in AName. Its permissions are
// those of a new file (0666 less the umask), not mkstemp's 0600, since the
// file becomes the user's document. -1 (errno kept) on failure.
int OpenNamed(const QString& ABase, QString& AName, int AAccess)
{
    for (int Attempt = 0; Attempt < 100; ++Attempt) {
        AName = TemporaryName(ABase);
        const int Fd = ::open(QFile::encodeName(AName).constData(), AAccess | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (Fd >= 0 || errno != EEXIST)
            return Fd;
    }
    errno = EEXIST;
    return -1;
}

// A new file without a name in AFolder, which vanishes with the process
// that holds it, however that ends. -1 (errno kept) on failure.
int OpenUnnamed(const QString& AFolder, int AAccess)
{
    return ::open(QFile::encodeName(AFolder).constData(), O_TMPFILE | AAccess | O_CLOEXEC, 0666);
}

// The errors of a file system or kernel without unnamed files.
bool UnnamedUnsupported(int AErrno)
{
    return AErrno == EOPNOTSUPP || AErrno == EISDIR || AErrno == EINVAL;
}

// An unnamed file is given its name through its descriptor: directly with
// the right to look through any folder, else through /proc, without which
// it could not be given one at all.
bool UnnamedFilesLinkable()
{
    static const bool Linkable = ::access("/proc/self/fd", X_OK) == 0;
    return Linkable;
}

// Gives the unnamed file AFd a temporary name after ABase, in AName; the
// errno of the failure, 0 when done.
int LinkUnnamed(int AFd, const QString& ABase, QString& AName)
{
    const QByteArray Path = QByteArrayLiteral("/proc/self/fd/") + QByteArray::number(AFd);
    for (int Attempt = 0; Attempt < 100; ++Attempt) {
        AName = TemporaryName(ABase);
        const QByteArray Name = QFile::encodeName(AName);
        if (::linkat(AFd, "", AT_FDCWD, Name.constData(), AT_EMPTY_PATH) == 0
            || ::linkat(AT_FDCWD, Path.constData(), AT_FDCWD, Name.constData(), AT_SYMLINK_FOLLOW) == 0)
            return 0;
        if (errno != EEXIST)
            break;
    }
    const int Error = errno;
    AName.clear();
    return Error;
}

void RemoveFile(const QString& AName)
{
    if (!AName.isEmpty())
        ::unlink(QFile::encodeName(AName).constData());
}

bool IsHex(const QByteArray& AText)
{
    return AText.size() == 8 && std::all_of(AText.begin(), AText.end(), [](char C) {
               return std::isxdigit(uchar(C)) && !std::isupper(uchar(C));
           });
}

// Whether the temporary file AName in the folder ADir, the middle of whose
// name is AMiddle, was left by a save that did not end: its writer's
// process is gone, or, in the form without a process id, it has not been
// written to for ten minutes. A live writer's file is never taken.
bool IsStaleTemporary(int ADir, const QByteArray& AName, const QByteArray& AMiddle)
{
    struct stat St;
    if (::fstatat(ADir, AName.constData(), &St, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(St.st_mode))
        return false;
    const qsizetype Dot = AMiddle.indexOf('.');
    if (Dot < 0)
        return IsHex(AMiddle) && std::time(nullptr) - St.st_mtime > 10 * 60;
    bool IsNumber = false;
    const pid_t Pid = AMiddle.left(Dot).toInt(&IsNumber);
    return IsNumber && Pid > 0 && IsHex(AMiddle.mid(Dot + 1)) && ::kill(Pid, 0) != 0 && errno == ESRCH;
}

// Removes the temporary files of ABase left by saves that were killed.
void RemoveStaleTemporaries(const QString& ABase)
{
    const QFileInfo Base(ABase);
    DIR* Folder = ::opendir(QFile::encodeName(Base.absolutePath()).constData());
    if (!Folder)
        return;
    const QByteArray Prefix = QFile::encodeName(Base.fileName()) + '.';
    const QByteArray Suffix = QByteArrayLiteral(".tmp");
    while (const dirent* Entry = ::readdir(Folder)) {
        const QByteArray Name(Entry->d_name);
        if (Name.size() <= Prefix.size() + Suffix.size() || !Name.startsWith(Prefix) || !Name.endsWith(Suffix))
            continue;
        const QByteArray Middle = Name.mid(Prefix.size(), Name.size() - Prefix.size() - Suffix.size());
        if (IsStaleTemporary(::dirfd(Folder), Name, Middle))
            ::unlinkat(::dirfd(Folder), Name.constData(), 0);
    }
    ::closedir(Folder);
}

// Writes through AWrite into AFile and flushes it to disk; on any failure
// the file, and its name ATempName when it has one, are discarded. A failed
// write is reported as such even when the writer raised its own error about
// it.
void WriteTemporary(const QString& ADest, TCheckedFile& AFile, const QString& ATempName, const TSaveWriter& AWrite)
{
    try {
        AWrite(AFile);
    } catch (...) {
        const int Error = AFile.Errno();
        AFile.Close();
        RemoveFile(ATempName);
        if (Error != 0)
            RaiseCannotWrite(ADest, ErrnoText(Error));
        throw;
    }
    if (const int Error = AFile.Sync()) {
        AFile.Close();
        RemoveFile(ATempName);
        RaiseCannotWrite(ADest, ErrnoText(Error));
    }
}

// Writes the new file AFd (named ATempName, or unnamed when that is empty)
// and renames it over ABase, the destination's absolute name. An unnamed
// file is given a temporary name only when it is complete and on disk, for
// the moment before the rename; nothing that waits for the disk comes
// between the two.
void ReplaceThrough(const QString& ADest, const QString& ABase, int AFd, QString ATempName, const TSaveWriter& AWrite)
{
    TCheckedFile File(AFd);
    WriteTemporary(ADest, File, ATempName, AWrite);
    // The older file's permissions carry over to its replacement.
    const QByteArray DestName = QFile::encodeName(ABase);
    struct stat Old;
    if (::stat(DestName.constData(), &Old) == 0)
        ::fchmod(File.Descriptor(), Old.st_mode & 07777);
    if (ATempName.isEmpty())
        if (const int Error = LinkUnnamed(File.Descriptor(), ABase, ATempName))
            RaiseCannotWrite(ADest, ErrnoText(Error));
    if (const int Error = File.CloseChecked()) {
        RemoveFile(ATempName);
        RaiseCannotWrite(ADest, ErrnoText(Error));
    }
    if (::rename(QFile::encodeName(ATempName).constData(), DestName.constData()) != 0) {
        const int Saved = errno;
        RemoveFile(ATempName);
        RaiseCannotWrite(ADest, ErrnoText(Saved));
    }
}

// Copies the staged file AStaged over ADest in place; the copy must end
// with the staged size.
void CopyOver(int AStaged, const QString& ADest)
{
    struct stat St;
    if (::fstat(AStaged, &St) != 0)
        RaiseCannotWrite(ADest, ErrnoText(errno));
    const qint64 Size = St.st_size;
    // Truncating gives the older bytes back; the copy must fit in them and
    // the free space, or the older file would be lost half-way.
    const QStorageInfo Storage(QFileInfo(ADest).absolutePath());
    if (Storage.isValid() && Storage.bytesAvailable() + QFileInfo(ADest).size() < Size)
        RaiseCannotWrite(ADest, ErrnoText(ENOSPC));
    const int Fd = ::open(QFile::encodeName(ADest).constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (Fd < 0)
        RaiseCannotWrite(ADest, ErrnoText(errno));
    TCheckedFile Target(Fd);
    QByteArray Block(1 << 20, Qt::Uninitialized);
    for (off_t Offset = 0;;) {
        const ssize_t Read = ::pread(AStaged, Block.data(), size_t(Block.size()), Offset);
        if (Read < 0 && errno == EINTR)
            continue;
        if (Read < 0)
            RaiseCannotWrite(ADest, ErrnoText(errno));
        if (Read == 0)
            break;
        if (Target.write(Block.constData(), Read) != Read)
            RaiseCannotWrite(ADest, Target.errorString());
        Offset += Read;
    }
    if (const int Error = Target.Finish())
        RaiseCannotWrite(ADest, ErrnoText(Error));
    if (QFileInfo(ADest).size() != Size)
        RaiseCannotWrite(ADest, QStringLiteral("the file holds fewer bytes than were written"));
}

// A file in the system's temporary folder to stage ADest's bytes in, open
// for reading and writing and without a name, so that nothing stays behind.
int OpenStaging(const QFileInfo& ADest)
{
    const int Fd = OpenUnnamed(QDir::tempPath(), O_RDWR);
    if (Fd >= 0 || !UnnamedUnsupported(errno))
        return Fd;
    QString Staged;
    const int Named =
        OpenNamed(QDir(QDir::tempPath()).filePath(QStringLiteral("save-") + ADest.fileName()), Staged, O_RDWR);
    if (Named >= 0)
        RemoveFile(Staged);
    return Named;
}

bool FolderForbidsFiles(int AErrno)
{
    return AErrno == EACCES || AErrno == EPERM || AErrno == EROFS;
}

}  // namespace

void CheckFileReplaceable(const QString& ADest)
{
    const QFileInfo Dest(ADest);
    if (ADest.isEmpty())
        RaiseCannotWrite(ADest, ErrnoText(ENOENT));
    if (Dest.isDir())
        RaiseCannotWrite(ADest, QStringLiteral("it is a folder"));
    const QString Folder = Dest.absolutePath();
    if (!QFileInfo(Folder).isDir())
        RaiseCannotWrite(ADest, QStringLiteral("the folder %1 does not exist").arg(QDir::toNativeSeparators(Folder)));
    if (::access(QFile::encodeName(Folder).constData(), W_OK | X_OK) == 0)
        return;
    const int FolderErrno = errno;
    // The file itself may still be replaced in place.
    if (FolderForbidsFiles(FolderErrno) && Dest.isFile()
        && ::access(QFile::encodeName(Dest.absoluteFilePath()).constData(), W_OK) == 0)
        return;
    RaiseCannotWrite(ADest, ErrnoText(FolderErrno));
}

void SaveFileReplacing(const QString& ADest, const TSaveWriter& AWrite)
{
    const QFileInfo Dest(ADest);
    if (Dest.isDir())
        RaiseCannotWrite(ADest, QStringLiteral("it is a folder"));
    const QString Base = Dest.absoluteFilePath();
    RemoveStaleTemporaries(Base);
    QString TempName;
    const bool Unnamed = UnnamedFilesLinkable();
    int Fd = Unnamed ? OpenUnnamed(Dest.absolutePath(), O_WRONLY) : -1;
    if (Fd < 0 && (!Unnamed || UnnamedUnsupported(errno)))
        Fd = OpenNamed(Base, TempName, O_WRONLY);
    if (Fd >= 0) {
        ReplaceThrough(ADest, Base, Fd, TempName, AWrite);
        return;
    }
    const int OpenErrno = errno;
    if (!FolderForbidsFiles(OpenErrno) || !Dest.isFile() || ::access(QFile::encodeName(Base).constData(), W_OK) != 0)
        RaiseCannotWrite(ADest, ErrnoText(OpenErrno));
    const int Staged = OpenStaging(Dest);
    if (Staged < 0)
        RaiseCannotWrite(ADest, ErrnoText(errno));
    TCheckedFile File(Staged);
    WriteTemporary(ADest, File, QString(), AWrite);
    CopyOver(File.Descriptor(), ADest);
}

void SaveBytesReplacing(const QString& ADest, const QByteArray& ABytes)
{
    SaveFileReplacing(ADest, [&ABytes](QIODevice& File) { File.write(ABytes); });
}
