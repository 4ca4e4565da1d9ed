/*
 * Checks the file helpers: splitting and changing names, finding free names, deleting folders, and
 * reading and writing files. It also covers the shell launcher, console output and command line
 * switches. Most tests work on real files in the fixture's temporary folder. Some swap state that
 * outlives a call, such as the current directory, the open function, the application path or the
 * launcher, and put it back before they end.
 */
#include "pressbench/support/file_util.h"

#include "common/scoped_env.h"
#include "platform/core/app_path.h"
#include "platform/core/shell_service.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class FileUtil : public ::testing::Test
{
protected:
    QTemporaryDir Dir;

    QString Path(const QString& Name) const { return Dir.filePath(Name); }

    // Creates missing parent folders first, so a test can set up a tree with one call per file.
    // The data reaches the disk when File is destroyed on return.
    QString MakeFile(const QString& Name, const QByteArray& Data = "data")
    {
        const QString FileName = Path(Name);
        QDir().mkpath(QFileInfo(FileName).absolutePath());
        QFile File(FileName);
        EXPECT_TRUE(File.open(QIODevice::WriteOnly));
        File.write(Data);
        return FileName;
    }

    // The marker text lets a comparison tell a file that cannot be opened from an empty one.
    static QByteArray ReadAll(const QString& FileName)
    {
        QFile File(FileName);
        return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray("<missing>");
    }
};

// Restores the current directory a test changes.
class TCurrentDirGuard
{
public:
    ~TCurrentDirGuard() { QDir::setCurrent(Saved); }

private:
    // The directory is noted when the guard is built, so the guard must be declared before the
    // test changes directory. It is restored before the fixture removes its temporary folder.
    QString Saved = QDir::currentPath();
};

TEST_F(FileUtil, NameParts)
{
    struct TCase
    {
        QString Name;
        QString ExtLower;
        QString NamePart;
        QString Base;
        QString BaseWithPath;
    };
    // Both kinds of slash end the folder part, and a dot in a folder name does not start an
    // extension. The extension begins at the last dot of the name, so ".hidden" is all extension
    // and its base is empty.
    const std::vector<TCase> Cases = {
        {"/a/b/Report.PDF", "pdf", "Report.PDF", "Report", "/a/b/Report"},
        {"C:\\dir.x\\file", "", "file", "file", "C:\\dir.x\\file"},
        {"archive.tar.gz", "gz", "archive.tar.gz", "archive.tar", "archive.tar"},
        {"/a.b/noext", "", "noext", "noext", "/a.b/noext"},
        {"/a/.hidden", "hidden", ".hidden", "", "/a/"},
        {"", "", "", "", ""},
    };
    for (const TCase& Case : Cases) {
        EXPECT_EQ(GetFileExtLower(Case.Name), Case.ExtLower) << qPrintable(Case.Name);
        EXPECT_EQ(ExtractNamePart(Case.Name), Case.NamePart) << qPrintable(Case.Name);
        EXPECT_EQ(ExtractFileBaseName(Case.Name, false), Case.Base) << qPrintable(Case.Name);
        EXPECT_EQ(ExtractFileBaseName(Case.Name, true), Case.BaseWithPath) << qPrintable(Case.Name);
    }
    // The new extension is passed with its dot. A name without an extension gets it appended, and
    // the dot in the folder name is left alone.
    EXPECT_EQ(ChangeFileExt(QStringLiteral("/a.b/out.docx"), QStringLiteral(".doc")), QStringLiteral("/a.b/out.doc"));
    EXPECT_EQ(ChangeFileExt(QStringLiteral("/a.b/out"), QStringLiteral(".zip")), QStringLiteral("/a.b/out.zip"));
}

TEST_F(FileUtil, IncludeTrailingPathSeparator)
{
    // A single letter is taken for a drive and becomes "C:\", while a single digit is an ordinary
    // folder name. Names with backslashes get a backslash, and an empty name stays empty so that
    // it does not turn into the root.
    const std::vector<std::pair<QString, QString>> Cases = {
        {"C", "C:\\"},     {"a/b", "a/b/"},       {"", ""},
        {"a/b/", "a/b/"},  {"C:\\x", "C:\\x\\"},  {"C:\\x\\", "C:\\x\\"},
        {"/tmp", "/tmp/"}, {"folder", "folder/"}, {"1", "1/"},
    };
    for (const auto& [In, Out] : Cases)
        EXPECT_EQ(IncludeTrailingPathSeparator(In), Out) << qPrintable(In);
}

TEST_F(FileUtil, ProtectReservedNames)
{
    // A reserved name is wrapped when it makes up a whole path part, in either case. "CON.txt",
    // "com10" and "lpt0" do not match, and a path that starts with a slash is left unchanged.
    const std::vector<std::pair<QString, QString>> Cases = {
        {"C:\\data\\con\\x", "C:\\data\\_con_\\x"},
        {"C:\\data\\CON.txt\\x", "C:\\data\\CON.txt\\x"},
        {"con", "_con_"},
        {"a\\\\Lpt9\\COM1", "a\\\\_Lpt9_\\_COM1_"},
        {"a\\com10\\lpt0", "a\\com10\\lpt0"},
        {"/tmp/x\\con", "/tmp/x\\con"},
    };
    for (const auto& [In, Out] : Cases)
        EXPECT_EQ(ProtectReservedNames(In), Out) << qPrintable(In);
}

TEST_F(FileUtil, AddLongPathPrefix)
{
    // The prefix depends on length: 3 + 251 = 254 characters still go without it, and one more
    // brings it in.
    const QString Short = QStringLiteral("C:\\") + QString(251, u'a');
    ASSERT_EQ(Short.size(), 254);
    const QString Long = Short + u'a';
    const QString Share = QStringLiteral("\\\\server\\share\\") + QString(250, u'b');
    const QString Posix = u'/' + QString(300, u'c');
    // For a share, one of the two leading backslashes is dropped before UNC is put in front. An
    // existing prefix is not doubled, and web addresses and POSIX paths stay as they are. Reserved
    // names are wrapped at short lengths as well.
    const std::vector<std::pair<QString, QString>> Cases = {
        {Short, Short},
        {Long, "\\\\?\\" + Long},
        {Share, "\\\\?\\UNC" + Share.mid(1)},
        {"\\\\?\\" + Long, "\\\\?\\" + Long},
        {"http://x/" + QString(260, u'd'), "http://x/" + QString(260, u'd')},
        {Long + "\\nul", "\\\\?\\" + Long + "\\_nul_"},
        {"C:\\con\\x", "C:\\_con_\\x"},
        {Posix, Posix},
    };
    for (const auto& [In, Out] : Cases)
        EXPECT_EQ(AddLongPathPrefix(In), Out) << qPrintable(In.left(40));
}

TEST_F(FileUtil, UniqueFileNameByMask)
{
    // The run of question marks sets the counter's place and its width, padded with zeros. The
    // lowest free number is returned.
    const QString Mask = Path("a_???.txt");
    EXPECT_EQ(UniqueFileNameByMask(Mask), Path("a_000.txt"));
    MakeFile("a_000.txt");
    EXPECT_EQ(UniqueFileNameByMask(Mask), Path("a_001.txt"));
    QDir().mkpath(Path("a_001.txt"));
    EXPECT_EQ(UniqueFileNameByMask(Mask), Path("a_002.txt")) << "folders take names too";
    // An existence test that follows links reports false for a dangling one, so the search has to
    // look at the link itself.
    ASSERT_EQ(::symlink("/nonexistent/target", QFile::encodeName(Path("a_002.txt")).constData()), 0);
    EXPECT_EQ(UniqueFileNameByMask(Mask), Path("a_003.txt")) << "so do dangling links";

    EXPECT_EQ(UniqueFileNameByMask(Path("a_000.txt")), Path("a_000.txt")) << "no counter: unchanged";
    // Ten files use up the numbers 0 to 9, so the one digit counter has to grow to two.
    for (int N = 0; N < 10; ++N)
        MakeFile(QStringLiteral("b_%1.txt").arg(N));
    EXPECT_EQ(UniqueFileNameByMask(Path("b_?.txt")), Path("b_10.txt")) << "the counter outgrows its width";
    EXPECT_EQ(UniqueFileNameByMask(Path("c%_?x?.txt")), Path("c%_00x.txt")) << "later ? dropped, % kept";
    // The question mark inside the long path prefix is no counter and must survive. With the
    // prefix alone there is nothing to replace.
    EXPECT_EQ(UniqueFileNameByMask(QStringLiteral("\\\\?\\C:\\nowhere\\f_??.txt")),
              QStringLiteral("\\\\?\\C:\\nowhere\\f_00.txt"));
    EXPECT_EQ(UniqueFileNameByMask(QStringLiteral("\\\\?\\")), QStringLiteral("\\\\?\\"));
}

TEST_F(FileUtil, DeleteFolderKeepsSubFoldersWithoutDeleteSelf)
{
    MakeFile("root/top.txt");
    MakeFile("root/sub/inner.txt");
    MakeFile("root/sub/deeper/leaf.txt");
    // A file's own mode of 0444 must not stop its deletion.
    const QString ReadOnly = MakeFile("root/sub/readonly.txt");
    ::chmod(QFile::encodeName(ReadOnly).constData(), 0444);

    // The second argument decides whether the folder itself goes, the third whether sub-folders
    // are emptied. With false and true, the files vanish at every depth but the folder tree stays.
    EXPECT_TRUE(DeleteFolder(Path("root"), false, true));
    EXPECT_TRUE(QFileInfo(Path("root/sub/deeper")).isDir());
    // Hidden and system entries are included so that nothing left behind can be overlooked.
    EXPECT_TRUE(
        QDir(Path("root/sub/deeper")).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
    EXPECT_FALSE(QFileInfo::exists(Path("root/top.txt")));
    EXPECT_FALSE(QFileInfo::exists(ReadOnly));
}

TEST_F(FileUtil, DeleteFolderModes)
{
    MakeFile("flat/a.txt");
    MakeFile("flat/sub/b.txt");
    EXPECT_TRUE(DeleteFolder(Path("flat"), false, false));
    EXPECT_TRUE(QFileInfo::exists(Path("flat/sub/b.txt"))) << "without Recursive sub-folders stay as they are";
    EXPECT_FALSE(QFileInfo::exists(Path("flat/a.txt")));
    // False reports that the folder is still there.
    EXPECT_FALSE(DeleteFolder(Path("flat"), true, false)) << "a kept sub-folder keeps the folder";
    // A trailing slash is accepted.
    EXPECT_TRUE(DeleteFolder(Path("flat/"), true, true));
    EXPECT_FALSE(QFileInfo::exists(Path("flat")));

    // A missing folder, a blank name and a bare drive are refused.
    EXPECT_FALSE(DeleteFolder(Path("missing"), true, true));
    EXPECT_FALSE(DeleteFolder(QStringLiteral("  "), true, true));
    EXPECT_FALSE(DeleteFolder(QStringLiteral("C:"), true, true));
}

TEST_F(FileUtil, DeleteFolderNeverFollowsSymlinks)
{
    const QString Outside = MakeFile("outside/keep.txt");
    MakeFile("victim/own.txt");
    const QByteArray Target = QFile::encodeName(Path("outside"));
    // One link lies inside the folder to be deleted, the other is itself given as the folder. Both
    // lead to a file outside that has to survive.
    ASSERT_EQ(::symlink(Target.constData(), QFile::encodeName(Path("victim/link")).constData()), 0);
    ASSERT_EQ(::symlink(Target.constData(), QFile::encodeName(Path("alias")).constData()), 0);

    EXPECT_FALSE(DeleteFolder(Path("alias"), true, true)) << "a link given as the folder is not a folder";
    EXPECT_TRUE(DeleteFolder(Path("victim"), true, true));
    EXPECT_FALSE(QFileInfo::exists(Path("victim")));
    EXPECT_EQ(ReadAll(Outside), QByteArray("data"));
    // The folder holds just one file, so a depth of one is enough. Success also shows that the
    // link's target was still a real folder.
    EXPECT_TRUE(DeleteFolderLevels(Path("outside"), 1));
}

TEST_F(FileUtil, DeleteFolderLevelsStopsAtItsDepth)
{
    MakeFile("two/a.txt");
    MakeFile("two/sub/b.txt");
    // The depth counts the given folder as well: "two" and "two/sub" make two levels.
    EXPECT_TRUE(DeleteFolderLevels(Path("two"), 2));
    EXPECT_FALSE(QFileInfo::exists(Path("two")));

    MakeFile("three/sub/deeper/c.txt");
    // The third level lies beyond the limit, so the call fails and the deepest file must still
    // exist.
    EXPECT_FALSE(DeleteFolderLevels(Path("three"), 2));
    EXPECT_TRUE(QFileInfo::exists(Path("three/sub/deeper/c.txt")));
}

TEST_F(FileUtil, DeleteFolderLeavesTheCurrentDirectory)
{
    const TCurrentDirGuard Guard;
    MakeFile("cwd/inner/x.txt");
    // Deletion has to work although the process stands inside the folder.
    ASSERT_TRUE(QDir::setCurrent(Path("cwd/inner")));
    EXPECT_TRUE(DeleteFolder(Path("cwd"), true, true));
    EXPECT_FALSE(QFileInfo::exists(Path("cwd")));

    // Deleting the folder has taken away the old working directory, so the next checks start from
    // a known place.
    ASSERT_TRUE(QDir::setCurrent(Dir.path()));
    QDir().mkpath(Path("other"));
    EXPECT_FALSE(LeaveFolder(Path("other"))) << "the current directory is not inside";
    ASSERT_TRUE(QDir::setCurrent(Path("other")));
    EXPECT_TRUE(LeaveFolder(Path("other")));
    // The system reports the current directory with links resolved, so the expected path is made
    // canonical too.
    EXPECT_EQ(QDir::currentPath(), QDir(Dir.path()).canonicalPath());
    ASSERT_TRUE(QDir::setCurrent(QStringLiteral("/")));
    EXPECT_FALSE(LeaveFolder(QStringLiteral("/"))) << "a root has no parent";
}

TEST_F(FileUtil, GetFileSize64)
{
    // A missing file and an empty name give -1. An empty file and a folder both give 0, so zero
    // alone does not prove that there is a file.
    EXPECT_EQ(GetFileSize64(Path("missing")), -1);
    EXPECT_EQ(GetFileSize64(QString()), -1);
    EXPECT_EQ(GetFileSize64(MakeFile("empty", QByteArray())), 0);
    EXPECT_EQ(GetFileSize64(MakeFile("hundred", QByteArray(100, 'x'))), 100);
    EXPECT_EQ(GetFileSize64(Dir.path()), 0);
}

TEST_F(FileUtil, ReadFileBytes)
{
    QByteArray Data;
    for (int I = 0; I < 100; ++I)
        Data.append(char(I));
    const QString FileName = MakeFile("data.bin", Data);
    // The old content shows that the buffer is replaced, not appended to.
    QByteArray Bytes("stale");
    ReadFileBytes(FileName, Bytes, 10);
    EXPECT_EQ(Bytes, Data.left(10));
    // A negative limit reads the whole file, and a limit above the size simply stops at the end.
    ReadFileBytes(FileName, Bytes, -1);
    EXPECT_EQ(Bytes, Data);
    ReadFileBytes(FileName, Bytes, 1000);
    EXPECT_EQ(Bytes, Data);
    ReadFileBytes(FileName, Bytes, 0);
    EXPECT_TRUE(Bytes.isEmpty());
    // The buffer is filled again because a failed read must clear it instead of leaving old bytes.
    Bytes = "stale";
    ReadFileBytes(Path("missing"), Bytes);
    EXPECT_TRUE(Bytes.isEmpty());
    ReadFileBytes(Dir.path(), Bytes);
    EXPECT_TRUE(Bytes.isEmpty());
    ReadFileBytes(QString(), Bytes);
    EXPECT_TRUE(Bytes.isEmpty());
}

// Refuses the flag with EPERM, as Linux does for a file that belongs to another user, and
// otherwise opens normally. This reproduces the refusal without a second account.
int OpenWithoutNoatime(const char* Path, int Flags)
{
    if (Flags & O_NOATIME) {
        errno = EPERM;
        return -1;
    }
    return ::open(Path, Flags);
}

// Fails for every file and sets errno, from which the expected message takes its "Permission
// denied".
int OpenNothing(const char*, int)
{
    errno = EACCES;
    return -1;
}

TEST_F(FileUtil, OpenNoAtimeStreamFallsBackWhenRefused)
{
    const QString FileName = MakeFile("text.txt", "content");
    {
        const auto Stream = OpenNoAtimeStream(FileName);
        // The descriptor's own flags show whether the wish was granted. The system allows it here
        // because the test has just created the file and owns it.
        EXPECT_NE(::fcntl(Stream->handle(), F_GETFL) & O_NOATIME, 0);
        EXPECT_EQ(Stream->readAll(), QByteArray("content"));
    }
    // The previous function is kept so that it can be put back below. Otherwise later tests would
    // go on using a replacement.
    const TOpenCall Saved = SetNoAtimeOpenCall(&OpenWithoutNoatime);
    {
        const auto Stream = OpenNoAtimeStream(FileName);
        // The file must open all the same, this time without the flag.
        EXPECT_EQ(::fcntl(Stream->handle(), F_GETFL) & O_NOATIME, 0);
        EXPECT_EQ(Stream->readAll(), QByteArray("content"));
    }
    SetNoAtimeOpenCall(&OpenNothing);
    try {
        OpenNoAtimeStream(FileName);
        ADD_FAILURE() << "opened";
    } catch (const EFOpenError& E) {
        EXPECT_EQ(E.Message(), QStringLiteral("Cannot open file \"%1\". Permission denied").arg(FileName));
    }
    SetNoAtimeOpenCall(Saved);
    EXPECT_THROW(OpenNoAtimeStream(Path("missing")), EFOpenError);
}

TEST_F(FileUtil, SaveStringToFile)
{
    const QString Text = QStringLiteral("Grüße\nline");
    // Neither "deep" nor "deep/er" exists yet, so saving has to create the folders.
    const QString Utf8File = Path("deep/er/utf8.txt");
    SaveStringToFile(Text, Utf8File, true);
    // True puts a byte order mark in front. With false, the non-ASCII letters are still written as
    // UTF-8 here, just without the mark.
    EXPECT_EQ(ReadAll(Utf8File), QByteArray("\xEF\xBB\xBF") + Text.toUtf8());
    const QString AnsiFile = Path("ansi/plain.txt");
    SaveStringToFile(Text, AnsiFile, false);
    EXPECT_EQ(ReadAll(AnsiFile), Text.toUtf8());
    SaveStringToFile(QStringLiteral("short"), AnsiFile, false);
    EXPECT_EQ(ReadAll(AnsiFile), QByteArray("short")) << "the file is replaced";

    // A plain file where a folder is needed makes the path impossible to create.
    MakeFile("blocker");
    const QString Impossible = Path("blocker/x.txt");
    try {
        // The same failure raises a different type depending on the last argument: EInOutError
        // with the file name in brackets without the mark, EFCreateError with it.
        SaveStringToFile(Text, Impossible, false);
        ADD_FAILURE() << "saved";
    } catch (const EInOutError& E) {
        EXPECT_TRUE(E.Message().endsWith(QStringLiteral(" [") + Impossible + u']')) << E.what();
    }
    EXPECT_THROW(SaveStringToFile(Text, Impossible, true), EFCreateError);
}

TEST_F(FileUtil, WriteFileBytes)
{
    const QString FileName = Path("bytes.bin");
    // The length is given because the data starts with a zero byte, at which a plain literal would
    // end.
    WriteFileBytes(QByteArray("\0\1\2", 3), FileName);
    EXPECT_EQ(ReadAll(FileName), QByteArray("\0\1\2", 3));
    WriteFileBytes(QByteArray("x"), FileName);
    EXPECT_EQ(ReadAll(FileName), QByteArray("x"));
    // Unlike SaveStringToFile, this one does not create missing folders.
    EXPECT_THROW(WriteFileBytes(QByteArray("x"), Path("no/such/folder/f")), EFCreateError);
}

TEST_F(FileUtil, TempNames)
{
    // Pointing TMPDIR at the test's folder makes the expected prefix known.
    const TScopedEnv Tmp("TMPDIR", QFile::encodeName(Dir.path()));
    const QString Temp = GetTempFolder();
    EXPECT_EQ(Temp, Dir.path() + u'/');

    const QString Folder = MakeTempFolderName();
    EXPECT_TRUE(Folder.startsWith(Temp));
    // The name consists of digits, the process id and more digits, so two running processes do not
    // get the same one.
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^\\d+_%1_\\d+$").arg(::getpid())).match(Folder.mid(Temp.size())).hasMatch())
        << qPrintable(Folder);
    EXPECT_FALSE(QFileInfo::exists(Folder)) << "only a name";

    const QRegularExpression Named(QStringLiteral("^\\d+_\\d+_000(\\.pdf)?$"));
    // An extension may come with or without its dot, and a blank one counts as none.
    const std::vector<std::pair<QString, QString>> Exts = {{"pdf", ".pdf"}, {".pdf", ".pdf"}, {" ", ""}, {"", ""}};
    for (const auto& [Ext, Suffix] : Exts) {
        // The folder "sub" does not exist, and it need not, since a name is built and no file is
        // opened.
        const QString Name = MakeTempFileName(Path("sub"), Ext);
        EXPECT_TRUE(Name.startsWith(Path("sub") + u'/')) << qPrintable(Name);
        EXPECT_TRUE(Name.endsWith(QStringLiteral("_000") + Suffix)) << qPrintable(Name);
        EXPECT_TRUE(Named.match(ExtractNamePart(Name)).hasMatch()) << qPrintable(Name);
    }
    EXPECT_TRUE(GetTempFileNameExt(QStringLiteral("stderr")).startsWith(Temp));
    EXPECT_TRUE(GetTempFileNameExt(QStringLiteral("stderr")).endsWith(QStringLiteral("_000.stderr")));
}

TEST_F(FileUtil, AppPathAndSettingsFile)
{
    SetAppPathOverride(Dir.path());
    EXPECT_EQ(GetAppPath(), Dir.path() + u'/');
    EXPECT_EQ(GetSettingsFileName(), Dir.path() + QStringLiteral("/axPressbench.ini"));
    // An empty path ends the override. Left in place, it would lead later tests to a folder that
    // has been removed.
    SetAppPathOverride(QString());
    EXPECT_NE(GetAppPath(), Dir.path() + u'/');
}

// Notes what would have been opened and reports success, so the test starts no program on the
// desktop.
class TRecordingLauncher : public IShellLauncher
{
public:
    explicit TRecordingLauncher(QStringList& Log) : Log(Log) {}
    bool OpenUrl(const QUrl& Url) override
    {
        Log << Url.toString();
        return true;
    }
    bool StartDetached(const QString& Program, const QStringList&, const QString&) override
    {
        Log << Program;
        return true;
    }
    bool ShowItem(const QString&) override { return false; }

private:
    // The list is borrowed, so it has to outlive the launcher.
    QStringList& Log;
};

TEST_F(FileUtil, ShellOpenHandsTheFileToTheDesktop)
{
    QStringList Log;
    auto Previous = SetShellLauncher(std::make_unique<TRecordingLauncher>(Log));
    const QString Document = MakeFile("doc.pdf");
    // A result above 32 means success, as with ShellExecute on Windows.
    EXPECT_GT(ShellOpen(Document, QString(), QString(), 1), 32);
    // The missing file must fail before it gets to the launcher, which is why the log holds one
    // entry below.
    EXPECT_LE(ShellOpen(Path("missing.pdf"), QString(), QString(), 1), 32);
    // Restoring comes before the assertion, because a failed assertion leaves the test at once and
    // the launcher would keep a reference to a list that is gone.
    SetShellLauncher(std::move(Previous));
    ASSERT_EQ(Log.size(), 1);
    EXPECT_TRUE(Log.first().endsWith(QStringLiteral("doc.pdf")));
}

TEST_F(FileUtil, ConsoleLogWritesOnlyForcedLines)
{
    ::testing::internal::CaptureStdout();
    // Without the second argument nothing may reach standard output, so the captured text holds
    // the forced line alone.
    ConsoleLog(QStringLiteral("quiet"));
    ConsoleLog(QStringLiteral("loud"), true);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "loud\n");
}

TEST_F(FileUtil, HasCmdSwitchMatchesDashedArgumentsInAnyCase)
{
    EXPECT_FALSE(HasCmdSwitch(QStringLiteral("NoSuchSwitchAnywhere")));
    // The runner passes the test's own options ("--gtest_filter=..." and the like).
    for (const QString& Arg : QCoreApplication::arguments().mid(1)) {
        if (Arg.startsWith(u'-')) {
            // One dash is cut off, so "--gtest_x" is looked up as "-GTEST_X". Without options on
            // the command line, the loop checks nothing.
            EXPECT_TRUE(HasCmdSwitch(Arg.mid(1).toUpper())) << qPrintable(Arg);
        }
    }
}

}  // namespace
