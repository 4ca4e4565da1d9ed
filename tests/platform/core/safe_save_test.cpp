// Replacing files through one checked save: complete files only, the older
// file kept on any failure, nothing left behind by a killed save, the
// in-place copy where the folder forbids new files, and the checks made
// before any work.

#include "platform/core/errors.h"
#include "platform/core/safe_save.h"

#include "common/full_disk.h"
#include "common/test_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A writer that never looks at what its writes answer.
TSaveWriter Blocks(int ACount, char AFill)
{
    return [ACount, AFill](QIODevice& File) {
        const QByteArray Block(4096, AFill);
        for (int i = 0; i < ACount; ++i)
            File.write(Block);
    };
}

// The message of the EFCreateError AAction raises; empty when none.
template <class TAction>
QString CreateErrorOf(TAction AAction)
{
    try {
        AAction();
    } catch (const EFCreateError& E) {
        return E.Message();
    }
    return {};
}

QStringList FilesIn(const QString& AFolder)
{
    return QDir(AFolder).entryList(QDir::Files | QDir::Hidden);
}

// Whether AFolder's file system gives unnamed files.
bool HasUnnamedFiles(const QString& AFolder)
{
    const int Fd = ::open(QFile::encodeName(AFolder).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (Fd < 0)
        return false;
    ::close(Fd);
    return true;
}

// The id of a process that has ended.
pid_t EndedProcess()
{
    const pid_t Child = ::fork();
    if (Child == 0)
        ::_exit(0);
    ::waitpid(Child, nullptr, 0);
    return Child;
}

void SetAge(const QString& AFile, int ASeconds)
{
    const struct timespec Times[2] = {{std::time(nullptr) - ASeconds, 0}, {std::time(nullptr) - ASeconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(AFile).constData(), Times, 0), 0);
}

TEST(SafeSave, ReplacesTheFileAndKeepsItsPermissions)
{
    QTemporaryDir Dir;
    const QString Dest = Dir.filePath("out.txt");
    WriteTestFile(Dest, "older content");
    ASSERT_EQ(::chmod(QFile::encodeName(Dest).constData(), 0640), 0);
    SaveBytesReplacing(Dest, "new");
    EXPECT_EQ(ReadTestFile(Dest), "new");
    struct stat St;
    ASSERT_EQ(::stat(QFile::encodeName(Dest).constData(), &St), 0);
    EXPECT_EQ(St.st_mode & 0777, 0640u);
    EXPECT_EQ(FilesIn(Dir.path()), QStringList{"out.txt"});
}

// A writer's own failure discards the new bytes; the older file stays.
TEST(SafeSave, WriterExceptionKeepsTheOlderFile)
{
    QTemporaryDir Dir;
    const QString Dest = Dir.filePath("out.txt");
    WriteTestFile(Dest, "older content");
    EXPECT_THROW(SaveFileReplacing(Dest,
                                   [](QIODevice& File) {
                                       File.write("partial");
                                       throw std::runtime_error("writer failed");
                                   }),
                 std::runtime_error);
    EXPECT_EQ(ReadTestFile(Dest), "older content");
    EXPECT_EQ(FilesIn(Dir.path()), QStringList{"out.txt"});
}

// A full disk fails the save with the system's reason, even for a writer
// that ignores its writes, and the older file is kept whole.
TEST(SafeSave, FullDiskKeepsTheOlderFile)
{
    const TSmallFilesystem Disk(64);
    if (!Disk.Mounted())
        GTEST_SKIP() << "needs root to mount a small tmpfs";
    const QString Dest = Disk.FilePath("out.pdf");
    const QByteArray Older(8192, 'o');
    WriteTestFile(Dest, Older);
    const QString Error = CreateErrorOf([&] { SaveFileReplacing(Dest, Blocks(32, 'n')); });
    EXPECT_EQ(Error, QStringLiteral("cannot write %1: No space left on device").arg(Dest));
    EXPECT_EQ(ReadTestFile(Dest), Older);
    EXPECT_EQ(FilesIn(Disk.Path()), QStringList{"out.pdf"});
}

// While the new bytes are written the folder shows only the older file.
TEST(SafeSave, NoNamedFileWhileWriting)
{
    QTemporaryDir Dir;
    if (!HasUnnamedFiles(Dir.path()))
        GTEST_SKIP() << "the file system has no unnamed files";
    const QString Dest = Dir.filePath("out.pdf");
    WriteTestFile(Dest, "older content");
    QStringList During;
    SaveFileReplacing(Dest, [&](QIODevice& File) {
        File.write(QByteArray(100000, 'n'));
        During = FilesIn(Dir.path());
    });
    EXPECT_EQ(During, QStringList{"out.pdf"});
    EXPECT_EQ(ReadTestFile(Dest), QByteArray(100000, 'n'));
    EXPECT_EQ(FilesIn(Dir.path()), QStringList{"out.pdf"});
}

// A save killed half-way leaves the older file alone, and after the next
// save nothing else remains, whatever the file system.
TEST(SafeSave, KilledSaveLeavesOnlyTheOlderFile)
{
    QTemporaryDir Dir;
    const QString Dest = Dir.filePath("out.pdf");
    WriteTestFile(Dest, "older content");
    int Pipe[2];
    ASSERT_EQ(::pipe(Pipe), 0);
    const pid_t Child = ::fork();
    if (Child == 0) {
        SaveFileReplacing(Dest, [&](QIODevice& File) {
            File.write(QByteArray(100000, 'n'));
            (void)!::write(Pipe[1], "w", 1);
            ::pause();
        });
        ::_exit(0);
    }
    char Written = 0;
    EXPECT_EQ(::read(Pipe[0], &Written, 1), 1);
    ::kill(Child, SIGKILL);
    ::waitpid(Child, nullptr, 0);
    ::close(Pipe[0]);
    ::close(Pipe[1]);
    EXPECT_EQ(ReadTestFile(Dest), "older content");
    if (HasUnnamedFiles(Dir.path())) {
        EXPECT_EQ(FilesIn(Dir.path()), QStringList{"out.pdf"});
    }
    SaveBytesReplacing(Dest, "new");
    EXPECT_EQ(ReadTestFile(Dest), "new");
    EXPECT_EQ(FilesIn(Dir.path()), QStringList{"out.pdf"});
}

// The next save of a destination removes the temporary files that saves
// of it left when they were killed, and no one else's.
TEST(SafeSave, StaleTemporariesAreRemovedBeforeTheNextSave)
{
    QTemporaryDir Dir;
    const QString Ended = QString::number(EndedProcess());
    const QString Live = QString::number(::getpid());
    struct TCase
    {
        QString Name;
        int Age;
        bool Kept;
    };
    const TCase Cases[] = {
        {"out.pdf." + Ended + ".0123abcd.tmp", 0, false},     // its writer is gone
        {"out.pdf." + Live + ".0123abcd.tmp", 3600, true},    // its writer still runs
        {"out.pdf.89abcdef.tmp", 3600, false},                // without a process id, long unchanged
        {"out.pdf.456789ab.tmp", 0, true},                    // without a process id, just written
        {"other.pdf." + Ended + ".0123abcd.tmp", 0, true},    // another destination's
        {"out.pdf." + Ended + ".not-ours.tmp", 0, true},      // not a temporary's name
        {"out.pdf.x" + Ended + ".0123abcd.tmp", 3600, true},  // not a temporary's name
    };
    for (const TCase& C : Cases) {
        WriteTestFile(Dir.filePath(C.Name), "partial");
        SetAge(Dir.filePath(C.Name), C.Age);
    }
    SaveBytesReplacing(Dir.filePath("out.pdf"), "new");
    const QStringList Left = FilesIn(Dir.path());
    for (const TCase& C : Cases)
        EXPECT_EQ(Left.contains(C.Name), C.Kept) << C.Name.toStdString();
    EXPECT_TRUE(Left.contains("out.pdf"));
}

// The same with the failure injected by a file-size limit: the last write
// is cut short, which the system reports as no error; it is found and
// reported, not hidden by the writer.
TEST(SafeSave, FailedWriteIsReportedForAWriterThatDoesNotCheck)
{
    QTemporaryDir Dir;
    const QString Dest = Dir.filePath("out.pdf");
    const QByteArray Older(1000, 'o');
    WriteTestFile(Dest, Older);
    QString Error;
    {
        const TFileSizeLimit Limit(6000);
        Error = CreateErrorOf([&] { SaveFileReplacing(Dest, Blocks(2, 'n')); });
    }
    EXPECT_EQ(Error, QStringLiteral("cannot write %1: File too large").arg(Dest));
    EXPECT_EQ(ReadTestFile(Dest), Older);
    EXPECT_EQ(FilesIn(Dir.path()), QStringList{"out.pdf"});
}

TEST(SafeSave, UnusableDestinationsAreRefusedBeforeTheWork)
{
    QTemporaryDir Dir;
    QDir(Dir.path()).mkdir("folder");
    struct TCase
    {
        QString Dest;
        QString Reason;
    };
    const TCase Cases[] = {
        {Dir.filePath("missing/out.pdf"), QStringLiteral("the folder %1 does not exist").arg(Dir.filePath("missing"))},
        {Dir.filePath("folder"), QStringLiteral("it is a folder")},
    };
    for (const TCase& C : Cases) {
        const QString Expected = QStringLiteral("cannot write %1: %2").arg(C.Dest, C.Reason);
        EXPECT_EQ(CreateErrorOf([&] { CheckFileReplaceable(C.Dest); }), Expected);
        bool Called = false;
        EXPECT_FALSE(CreateErrorOf([&] { SaveFileReplacing(C.Dest, [&](QIODevice&) { Called = true; }); }).isEmpty());
        EXPECT_FALSE(Called) << C.Dest.toStdString();
    }
    EXPECT_TRUE(CreateErrorOf([&] { CheckFileReplaceable(Dir.filePath("new.pdf")); }).isEmpty());
}

// A file the user may write in a folder they may not is replaced in place;
// without such a file the folder's refusal is the reason. Root writes
// anywhere: these run again as an unprivileged user.
TEST(SafeSave, UnwritableFolderReplacesAWritableFileInPlace)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes anywhere";
    QTemporaryDir Dir;
    const QString Dest = Dir.filePath("out.pdf");
    WriteTestFile(Dest, "older content");
    ASSERT_EQ(::chmod(QFile::encodeName(Dir.path()).constData(), 0555), 0);
    EXPECT_TRUE(CreateErrorOf([&] { CheckFileReplaceable(Dest); }).isEmpty());
    QStringList Staged;
    SaveFileReplacing(Dest, [&](QIODevice& File) {
        File.write("replaced in place");
        Staged = QDir::temp().entryList({"save-out.pdf*"}, QDir::Files | QDir::Hidden);
    });
    const QString Missing = Dir.filePath("new.pdf");
    const QString Refused = CreateErrorOf([&] { CheckFileReplaceable(Missing); });
    const QString Failed = CreateErrorOf([&] { SaveBytesReplacing(Missing, "x"); });
    ::chmod(QFile::encodeName(Dir.path()).constData(), 0755);
    EXPECT_EQ(ReadTestFile(Dest), "replaced in place");
    EXPECT_EQ(FilesIn(Dir.path()), QStringList{"out.pdf"});
    EXPECT_TRUE(Staged.isEmpty()) << Staged.join(' ').toStdString();
    EXPECT_EQ(Refused, QStringLiteral("cannot write %1: Permission denied").arg(Missing));
    EXPECT_EQ(Failed, Refused);
}

}  // namespace
