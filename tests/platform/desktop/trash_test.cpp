/*
 * Exercises moving files to the trash and copying file times on real files inside a temporary
 * folder. The fixture points XDG_DATA_HOME into that folder, so the trash appears under
 * data/Trash, with the files in "files" and their records in "info". Tests create files with
 * MakeFile, move them, and then read the trash folder back from disk instead of relying on the
 * return value alone.
 */
#include "platform/desktop/trash.h"

#include "common/scoped_env.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

class Trash : public ::testing::Test
{
protected:
    // Must stay declared before DataHome, whose initializer reads its path. Destruction runs in
    // reverse, so the variable is restored before the folder goes.
    QTemporaryDir Dir;
    // A private trash: the test never touches the user's own.
    TScopedEnv DataHome{"XDG_DATA_HOME", QFile::encodeName(Dir.filePath(QStringLiteral("data")))};

    // Creates missing parent folders first, so names such as "a/report.pdf" work, and returns the
    // full path.
    QString MakeFile(const QString& Name, const QByteArray& Data = "content")
    {
        const QString FileName = Dir.filePath(Name);
        QDir().mkpath(QFileInfo(FileName).absolutePath());
        QFile File(FileName);
        EXPECT_TRUE(File.open(QIODevice::WriteOnly));
        File.write(Data);
        return FileName;
    }
    // Sorted by name, so a test can compare the result with a fixed list. It is empty while the
    // trash folder does not exist.
    QStringList Trashed() const
    {
        return QDir(Dir.filePath(QStringLiteral("data/Trash/files"))).entryList(QDir::Files, QDir::Name);
    }
};

TEST_F(Trash, FilesGoToTheTrashWithTheirInfo)
{
    const QString First = MakeFile(QStringLiteral("a/report.pdf"), "first");
    const QString Second = MakeFile(QStringLiteral("b/report.pdf"), "second");
    ASSERT_TRUE(MoveFileToTrash(First));
    ASSERT_TRUE(MoveFileToTrash(Second));
    EXPECT_FALSE(QFile::exists(First));
    EXPECT_FALSE(QFile::exists(Second));
    const QStringList Files = Trashed();
    ASSERT_EQ(Files.size(), 2) << "a second file of the same name keeps the first";
    EXPECT_TRUE(Files.contains(QStringLiteral("report.pdf")));
    EXPECT_TRUE(QFile::exists(Dir.filePath(QStringLiteral("data/Trash/info/report.pdf.trashinfo"))));
}

TEST_F(Trash, FoldersAndMissingFilesAreNotMoved)
{
    const QString Folder = Dir.filePath(QStringLiteral("folder"));
    QDir().mkpath(Folder);
    EXPECT_FALSE(MoveFileToTrash(Folder));
    EXPECT_TRUE(QFileInfo(Folder).isDir());
    EXPECT_FALSE(MoveFileToTrash(Dir.filePath(QStringLiteral("missing.pdf"))));

    const QString One = MakeFile(QStringLiteral("one.pdf"));
    const QString Two = MakeFile(QStringLiteral("two.pdf"));
    // One missing file makes the result false, yet Two, which comes after it in the list, must
    // still be moved.
    EXPECT_FALSE(MoveFilesToTrash({One, Dir.filePath(QStringLiteral("missing.pdf")), Two}));
    EXPECT_EQ(Trashed(), QStringList({QStringLiteral("one.pdf"), QStringLiteral("two.pdf")}))
        << "the others are still moved";
    EXPECT_TRUE(MoveFilesToTrash({}));
}

TEST_F(Trash, WithoutADataFolderNothingMoves)
{
    const QString File = MakeFile(QStringLiteral("keep.pdf"));
    const QString Blocker = MakeFile(QStringLiteral("blocker"));
    // Blocker is a regular file, so no folder can be created beneath it and the trash has nowhere
    // to go.
    const TScopedEnv Unusable("XDG_DATA_HOME", QFile::encodeName(Blocker + "/data"));
    const QString Work = Dir.filePath(QStringLiteral("work"));
    QDir().mkpath(Work);
    const QString Previous = QDir::currentPath();
    // With an empty current folder, a trash created by mistake at a relative path would show up in
    // Work.
    QDir::setCurrent(Work);
    const bool Moved = MoveFileToTrash(File);
    // Restored before the checks, so the process does not stay in a folder that is about to be
    // deleted.
    QDir::setCurrent(Previous);
    EXPECT_FALSE(Moved);
    EXPECT_TRUE(QFile::exists(File));
    EXPECT_EQ(QDir(Work).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList())
        << "nothing lands below the current folder";
}

TEST_F(Trash, CopyFileTimesCopiesAccessAndWriteTimes)
{
    const QString Source = MakeFile(QStringLiteral("source.doc"));
    const QString Dest = MakeFile(QStringLiteral("dest.pdf"));
    // Index 0 is the access time and index 1 the write time. They differ, so swapped values would
    // be noticed, and the nanoseconds reveal a copy cut to whole seconds.
    const timespec Times[2] = {{1000000000, 123456789}, {1200000000, 987654321}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(Source).constData(), Times, 0), 0);

    ASSERT_TRUE(CopyFileTimes(Source, Dest));
    struct stat Info
    {};
    ASSERT_EQ(::stat(QFile::encodeName(Dest).constData(), &Info), 0);
    EXPECT_EQ(Info.st_atim.tv_sec, 1000000000);
    EXPECT_EQ(Info.st_mtim.tv_sec, 1200000000);
    EXPECT_EQ(Info.st_mtim.tv_nsec, 987654321);

    EXPECT_FALSE(CopyFileTimes(Dir.filePath(QStringLiteral("missing")), Dest));
    EXPECT_FALSE(CopyFileTimes(Source, Dir.filePath(QStringLiteral("missing"))));
}

}  // namespace
