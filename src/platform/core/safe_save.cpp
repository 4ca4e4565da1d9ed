#include "platform/core/safe_save.h"

#include "platform/core/errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStorageInfo>

#include <cerrno>
#include <cstring>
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
    // Flushes to disk and closes; the first failure's errno, 0 when none.
    int Finish()
    {
        if (FErrno == 0 && ::fsync(FFd) != 0)
            Fail(errno);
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

// A new file named after ABase with a random suffix; its name in AName.
// Its permissions are those of a new file (0666 less the umask), not
// mkstemp's 0600, since the file becomes the user's document. -1 (errno
// kept) on failure.
int OpenTemporary(const QString& ABase, QString& AName)
{
    for (int Attempt = 0; Attempt < 100; ++Attempt) {
        AName = QStringLiteral("%1.%2.tmp").arg(ABase).arg(QRandomGenerator::global()->generate(), 8, 16, QChar(u'0'));
        const int Fd = ::open(QFile::encodeName(AName).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (Fd >= 0 || errno != EEXIST)
            return Fd;
    }
    errno = EEXIST;
    return -1;
}

void RemoveFile(const QString& AName)
{
    ::unlink(QFile::encodeName(AName).constData());
}

// Writes through AWrite into the new file ATempName (open as AFd) and
// flushes it to disk; on any failure the file is removed again. A failed
// write is reported as such even when the writer raised its own error
// about it.
void WriteTemporary(const QString& ADest, int AFd, const QString& ATempName, const TSaveWriter& AWrite)
{
    TCheckedFile File(AFd);
    try {
        AWrite(File);
    } catch (...) {
        const int Error = File.Errno();
        File.Close();
        RemoveFile(ATempName);
        if (Error != 0)
            RaiseCannotWrite(ADest, ErrnoText(Error));
        throw;
    }
    if (const int Error = File.Finish()) {
        RemoveFile(ATempName);
        RaiseCannotWrite(ADest, ErrnoText(Error));
    }
}

// Copies the staged file over ADest in place; the copy must end with the
// staged size.
void CopyOver(const QString& AStaged, const QString& ADest)
{
    QFile Source(AStaged);
    if (!Source.open(QIODevice::ReadOnly))
        RaiseCannotWrite(ADest, Source.errorString());
    const qint64 Size = Source.size();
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
    for (;;) {
        const qint64 Read = Source.read(Block.data(), Block.size());
        if (Read < 0)
            RaiseCannotWrite(ADest, Source.errorString());
        if (Read == 0)
            break;
        if (Target.write(Block.constData(), Read) != Read)
            RaiseCannotWrite(ADest, Target.errorString());
    }
    if (const int Error = Target.Finish())
        RaiseCannotWrite(ADest, ErrnoText(Error));
    if (QFileInfo(ADest).size() != Size)
        RaiseCannotWrite(ADest, QStringLiteral("the file holds fewer bytes than were written"));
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
    QString TempName;
    if (const int Fd = OpenTemporary(Dest.absoluteFilePath(), TempName); Fd >= 0) {
        WriteTemporary(ADest, Fd, TempName, AWrite);
        // The older file's permissions carry over to its replacement.
        struct stat Old;
        const QByteArray DestName = QFile::encodeName(Dest.absoluteFilePath());
        const QByteArray Temp = QFile::encodeName(TempName);
        if (::stat(DestName.constData(), &Old) == 0)
            ::chmod(Temp.constData(), Old.st_mode & 07777);
        if (::rename(Temp.constData(), DestName.constData()) != 0) {
            const int Saved = errno;
            ::unlink(Temp.constData());
            RaiseCannotWrite(ADest, ErrnoText(Saved));
        }
        return;
    }
    const int OpenErrno = errno;
    if (!FolderForbidsFiles(OpenErrno) || !Dest.isFile()
        || ::access(QFile::encodeName(Dest.absoluteFilePath()).constData(), W_OK) != 0)
        RaiseCannotWrite(ADest, ErrnoText(OpenErrno));
    QString Staged;
    const int Fd = OpenTemporary(QDir(QDir::tempPath()).filePath(QStringLiteral("save-") + Dest.fileName()), Staged);
    if (Fd < 0)
        RaiseCannotWrite(ADest, ErrnoText(errno));
    WriteTemporary(ADest, Fd, Staged, AWrite);
    try {
        CopyOver(Staged, ADest);
    } catch (...) {
        RemoveFile(Staged);
        throw;
    }
    RemoveFile(Staged);
}

void SaveBytesReplacing(const QString& ADest, const QByteArray& ABytes)
{
    SaveFileReplacing(ADest, [&ABytes](QIODevice& File) { File.write(ABytes); });
}
