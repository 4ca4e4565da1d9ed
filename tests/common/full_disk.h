#pragma once
// Writes that fail as on a full disk: a small tmpfs mounted for the test
// (root only), or a file-size limit on the process, under which a write past
// the limit fails with EFBIG instead of raising SIGXFSZ.

#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <csignal>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

// A tmpfs of ASizeKB kilobytes at a fresh folder; Mounted() is False where
// the process may not mount (not root, or in a container that forbids it).
class TSmallFilesystem
{
public:
    explicit TSmallFilesystem(int ASizeKB)
    {
        if (::geteuid() != 0 || !FDir.isValid())
            return;
        const QByteArray Options = "size=" + QByteArray::number(ASizeKB) + "k";
        FMounted = ::mount("tmpfs", QFile::encodeName(FDir.path()).constData(), "tmpfs", 0, Options.constData()) == 0;
    }
    ~TSmallFilesystem()
    {
        if (FMounted)
            ::umount2(QFile::encodeName(FDir.path()).constData(), MNT_DETACH);
    }
    TSmallFilesystem(const TSmallFilesystem&) = delete;
    TSmallFilesystem& operator=(const TSmallFilesystem&) = delete;

    bool Mounted() const { return FMounted; }
    QString FilePath(const QString& AName) const { return QDir(FDir.path()).filePath(AName); }
    QString Path() const { return FDir.path(); }

private:
    QTemporaryDir FDir;
    bool FMounted = false;
};

// Limits the size of every file the process writes to ABytes while it lives.
class TFileSizeLimit
{
public:
    explicit TFileSizeLimit(rlim_t ABytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &FSaved);
        FHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit Limit = FSaved;
        Limit.rlim_cur = ABytes;
        ::setrlimit(RLIMIT_FSIZE, &Limit);
    }
    ~TFileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &FSaved);
        std::signal(SIGXFSZ, FHandler);
    }
    TFileSizeLimit(const TFileSizeLimit&) = delete;
    TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

private:
    rlimit FSaved{};
    void (*FHandler)(int) = SIG_DFL;
};
