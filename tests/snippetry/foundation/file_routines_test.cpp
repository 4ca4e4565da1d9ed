/*
 * Runs the file, folder and shell routines against real files, links and permissions. Tests that
 * need files build them in a QTemporaryDir of their own, and those for temporary names and streams
 * point TMPDIR at it first, so that they can list what was left behind. Programs and message boxes
 * are not started for real: recorders take the place of the launcher and the message service,
 * write to a log, and are exchanged for the old ones at the end. Checks that depend on denied
 * access are left out for root.
 */
#include "snippetry/foundation/file_routines.h"

#include "common/message_log.h"
#include "common/scoped_env.h"
#include "common/test_files.h"
#include "platform/core/errors.h"
#include "platform/core/message_service.h"
#include "platform/core/shell_service.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QStringList EntriesOf(const QString& Folder)
{
    // Hidden and System are needed to see dot files and broken links, which would otherwise escape
    // the checks for leftovers. A folder that does not exist gives an empty list too, so an empty
    // result alone does not prove that the folder is there.
    return QDir(Folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

TEST(FileRoutines, ExistenceAndSize)
{
    QTemporaryDir Dir;
    const QString File = Dir.filePath("five.bin");
    WriteTestFile(File, "12345");
    // The link exists but its target does not. PathExists follows links and therefore answers
    // false for it.
    ASSERT_TRUE(QFile::link(Dir.filePath("missing"), Dir.filePath("dangling")));

    EXPECT_TRUE(PathExists(File));
    EXPECT_TRUE(PathExists(Dir.path()));
    // A closing slash asks for a folder: it is accepted after one and makes the same check fail
    // after a file.
    EXPECT_TRUE(PathExists(Dir.path() + "/"));
    EXPECT_FALSE(PathExists(File + "/"));
    EXPECT_FALSE(PathExists(Dir.filePath("nothing")));
    EXPECT_FALSE(PathExists(Dir.filePath("dangling")));
    EXPECT_FALSE(PathExists(""));

    EXPECT_EQ(GetFileSize64(File), 5);
    // -1 stands for "no such file", so it stays distinct from the 0 of an empty file. A folder
    // gives 0 as well.
    EXPECT_EQ(GetFileSize64(Dir.filePath("nothing")), -1);
    EXPECT_EQ(GetFileSize64(""), -1);
    EXPECT_EQ(GetFileSize64(Dir.path()), 0);
}

TEST(FileRoutines, ForceFolder)
{
    QTemporaryDir Dir;
    // A plain file in the way: no folder can be created below it, which makes the last call fail.
    WriteTestFile(Dir.filePath("file"), "x");
    EXPECT_TRUE(ForceFolder(Dir.filePath("a/b/c")));
    EXPECT_TRUE(QFileInfo(Dir.filePath("a/b/c")).isDir());
    // A folder that is already there counts as success, so callers need not check first.
    EXPECT_TRUE(ForceFolder(Dir.filePath("a/b/c")));
    EXPECT_FALSE(ForceFolder(""));
    EXPECT_FALSE(ForceFolder(Dir.filePath("file/sub")));
}

TEST(FileRoutines, UniqueFileName)
{
    QTemporaryDir Dir;
    const QString Name = Dir.filePath("a.txt");
    // A free name comes back unchanged. Otherwise a number counted up from 0 is put before the
    // extension, or at the end if there is none.
    EXPECT_EQ(UniqueFileName(Name), Name);
    WriteTestFile(Name, "");
    EXPECT_EQ(UniqueFileName(Name), Dir.filePath("a0.txt"));
    WriteTestFile(Dir.filePath("a0.txt"), "");
    QDir().mkdir(Dir.filePath("a1.txt"));
    // The name a1.txt is taken by a folder and a2.txt by a broken link. Both must be skipped,
    // although PathExists would call the broken link absent, so the first free name is a3.txt.
    ASSERT_TRUE(QFile::link(Dir.filePath("missing"), Dir.filePath("a2.txt")));
    EXPECT_EQ(UniqueFileName(Name), Dir.filePath("a3.txt"));

    QDir().mkdir(Dir.filePath("folder"));
    EXPECT_EQ(UniqueFileName(Dir.filePath("folder")), Dir.filePath("folder0"));
}

TEST(FileRoutines, UniqueFileNameByMaskWidths)
{
    QTemporaryDir Dir;
    const QString Base = Dir.path() + "/";
    struct TCase
    {
        QString Mask;
        QStringList Taken;
        QString Expected;
    };
    QStringList Hundred;
    for (int N = 0; N < 100; ++N)
        Hundred << QString("f%1.txt").arg(N, 2, 10, QChar('0'));
    // The number of "?" gives the least width, and the number grows beyond it when all are taken:
    // f99 is followed by f100. Separate marks are counted together and the number stands at the
    // first, so "p%d?x?" gives "p%d00x". The "%d" has to survive as plain text. A mask without "?"
    // is returned even if that file exists.
    const std::vector<TCase> Cases = {
        {"f??.txt", {}, "f00.txt"},
        {"f??.txt", {"f00.txt", "f01.txt"}, "f02.txt"},
        {"f??.txt", Hundred, "f100.txt"},
        {"g?.txt", {"g0.txt"}, "g1.txt"},
        {"h???", {}, "h000"},
        {"p%d?x?.txt", {}, "p%d00x.txt"},
        {"plain.txt", {"plain.txt"}, "plain.txt"},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Mask.toStdString());
        for (const QString& Taken : Case.Taken)
            WriteTestFile(Base + Taken, "");
        EXPECT_EQ(UniqueFileNameByMask(Base + Case.Mask), Base + Case.Expected);
        // The rows share one folder, so each has to remove its files for the next to meet only its
        // own.
        for (const QString& Taken : Case.Taken)
            QFile::remove(Base + Taken);
    }
}

TEST(FileRoutines, TemporaryNames)
{
    QTemporaryDir Dir;
    // Sends the temporary names into the test's own folder, where the listing at the end can count
    // every entry.
    const TScopedEnv TmpDir("TMPDIR", Dir.path().toLocal8Bit());
    EXPECT_EQ(GetTempFolder(), Dir.path() + "/");

    // The path is escaped because a character such as "." or "+" in it would otherwise act as a
    // pattern.
    const QRegularExpression Pattern("^" + QRegularExpression::escape(Dir.path()) + R"(/\d+_\d+_000\.pdf$)");
    for (const QString& Ext : {QString("pdf"), QString(".pdf")}) {
        const QString Name = GetTempFileNameExt(Ext);
        EXPECT_TRUE(Pattern.match(Name).hasMatch()) << Name.toStdString();
        EXPECT_FALSE(QFileInfo::exists(Name));
    }
    // An empty extension still leaves the dot at the end of the name.
    const QString InFolder = GetTempFileNameIn(Dir.filePath("sub"), "");
    EXPECT_TRUE(QRegularExpression(R"(/sub/\d+_\d+_000\.$)").match(InFolder).hasMatch()) << InFolder.toStdString();

    const QRegularExpression Unique("^" + QRegularExpression::escape(Dir.path()) + R"(/1_\d+$)");
    EXPECT_TRUE(Unique.match(GetUniqueTempName()).hasMatch());
    // An entry called just "1" or "2" blocks that number, be it a folder or a file, so the next
    // name starts with 3 although no existing name has the "_" part.
    QDir().mkdir(Dir.filePath("1"));
    WriteTestFile(Dir.filePath("2"), "");
    const QRegularExpression Third("^" + QRegularExpression::escape(Dir.path()) + R"(/3_\d+$)");
    EXPECT_TRUE(Third.match(GetUniqueTempName()).hasMatch());
    // The two entries are "1" and "2", which also shows that GetTempFileNameIn did not create
    // "sub".
    EXPECT_TRUE(EntriesOf(Dir.path()).size() == 2);  // names only, nothing created
}

TEST(FileRoutines, AppDataFolder)
{
    QTemporaryDir Dir;
    {
        // The value ends in "/", and the result must not. The block ends the override, so the
        // check after it sees the setting of the environment the tests run in.
        const TScopedEnv Config("XDG_CONFIG_HOME", (Dir.path() + "/").toLocal8Bit());
        EXPECT_EQ(GetAppDataFolder(), Dir.path());
    }
    EXPECT_FALSE(GetAppDataFolder().endsWith('/'));
    // Unlike the data folder, the program path keeps its closing slash, so a file name can be
    // appended directly.
    EXPECT_TRUE(GetAppPath().endsWith('/'));
}

TEST(FileRoutines, IsFolderReadOnly)
{
    QTemporaryDir Dir;
    EXPECT_FALSE(IsFolderReadOnly(Dir.path()));
    EXPECT_FALSE(IsFolderReadOnly(Dir.path() + "/"));
    EXPECT_TRUE(EntriesOf(Dir.path()).isEmpty()) << "the probe is removed";
    // A missing folder counts as read-only, since nothing can be written there.
    EXPECT_TRUE(IsFolderReadOnly(Dir.filePath("missing")));

    if (::geteuid() != 0) {  // root writes anywhere
        // Mode 0555 lets the folder be listed but not written to, so creating the probe in it
        // fails.
        QDir().mkdir(Dir.filePath("locked"));
        ::chmod(QFile::encodeName(Dir.filePath("locked")).constData(), 0555);
        EXPECT_TRUE(IsFolderReadOnly(Dir.filePath("locked")));
        ::chmod(QFile::encodeName(Dir.filePath("locked")).constData(), 0755);
    }
}

TEST(FileRoutines, SaveStringToFile)
{
    QTemporaryDir Dir;
    // Holds letters of two and three bytes and a "\r\n", which must reach the file without any
    // conversion of line ends.
    const QString Text = QString::fromUtf8("Grüße €\r\nline");
    struct TCase
    {
        QString Name;
        // Decides only about the three-byte mark at the start; the text is written as UTF-8 either
        // way. Even an empty text gets the mark, which makes a file of three bytes.
        bool bUTF8;
        QByteArray Expected;
    };
    const std::vector<TCase> Cases = {
        {"plain.txt", false, Text.toUtf8()},
        {"bom.txt", true, QByteArray("\xEF\xBB\xBF") + Text.toUtf8()},
        {"new/nested/folder/file.txt", true, QByteArray("\xEF\xBB\xBF") + Text.toUtf8()},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name.toStdString());
        SaveStringToFile(Text, Dir.filePath(Case.Name), Case.bUTF8);
        EXPECT_EQ(ReadTestFile(Dir.filePath(Case.Name)), Case.Expected);
    }

    // Overwriting truncates the longer old content.
    SaveStringToFile("ab", Dir.filePath("plain.txt"), false);
    EXPECT_EQ(ReadTestFile(Dir.filePath("plain.txt")), "ab");
    SaveStringToFile("", Dir.filePath("empty.txt"), true);
    EXPECT_EQ(ReadTestFile(Dir.filePath("empty.txt")), "\xEF\xBB\xBF");

    WriteTestFile(Dir.filePath("afile"), "x");
    // Failures are thrown, not returned. Here the name is that of a folder; in the next check a
    // plain file stands where a folder is needed, so it cannot be created.
    EXPECT_THROW(SaveStringToFile("x", Dir.path(), false), EInOutError);
    EXPECT_THROW(SaveStringToFile("x", Dir.filePath("afile/sub.txt"), false), EInOutError);
}

TEST(FileRoutines, LoadFileToAnsi)
{
    QTemporaryDir Dir;
    // The size is given because the data starts with a zero byte; without it the array would end
    // there and be empty.
    const QByteArray Data("\x00\x01\xFFhello", 8);
    WriteTestFile(Dir.filePath("data.bin"), Data);
    // Opening a fifo for reading normally blocks until someone opens it for writing, so a careless
    // read would hang the whole test run.
    ASSERT_EQ(::mkfifo(QFile::encodeName(Dir.filePath("fifo")).constData(), 0600), 0);

    struct TCase
    {
        QString Name;
        // Zero and negative values mean no limit. A limit of 3 returns the first three bytes, and
        // one beyond the end of the file returns all of it.
        qint64 MaxSize;
        QByteArray Expected;
    };
    const std::vector<TCase> Cases = {
        {"data.bin", 0, Data},
        {"data.bin", -5, Data},
        {"data.bin", 3, Data.left(3)},
        {"data.bin", 100, Data},
        {"missing.bin", 0, {}},
        {"", 0, {}},
        {".", 0, {}},
        {"fifo", 0, {}},  // must not wait for a writer
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name.toStdString());
        // Old content that must be gone in every row, also where nothing could be read.
        QByteArray S = "stale";
        // An empty name is passed on as it is; joined to the folder it would name the folder,
        // which the "." row already covers.
        LoadFileToAnsi(Case.Name.isEmpty() ? QString() : Dir.filePath(Case.Name), S, Case.MaxSize);
        EXPECT_EQ(S, Case.Expected);
    }
}

// A folder tree that is built on construction and removed with the object. It mixes upper and
// lower case, a hidden file, a name without extension, an empty folder and a link that forms a
// loop.
class TSearchTree
{
public:
    TSearchTree()
    {
        for (const char* Name : {"a.pdf", "b.PDF", "noext", ".hidden.doc", "pre_x.pdf", "c.txt", "sub/c.pdf",
                                 "sub/deeper/d.pdf", "sub/deeper/e.txt", "pre_sub/pre_y.pdf", "pre_sub/z.pdf"})
            WriteTestFile(FDir.filePath(Name), "x");
        QDir().mkdir(FDir.filePath("empty"));
        // A link back to the top must not make the walk endless.
        QFile::link(FDir.path(), FDir.filePath("sub/deeper/loop"));
    }
    QString Root() const { return FDir.path(); }

    QSet<QString> Search(bool bRecursive, bool bAddFolders, const QString& Extensions, const QString& Prefix) const
    {
        // The marker shows that SearchFiles appends to the list it is given instead of clearing
        // it.
        QStringList List{"kept"};
        SearchFiles(FDir.path(), List, bRecursive, bAddFolders, Extensions, Prefix);
        EXPECT_EQ(List.takeFirst(), "kept");
        // A set, because the order in which a folder is read is not fixed. It would also hide
        // doubles, hence the comparison of sizes below.
        QSet<QString> Relative;
        for (const QString& Path : List) {
            EXPECT_TRUE(Path.startsWith(FDir.path() + "/")) << Path.toStdString();
            // Skips the root and the slash after it, so the expected paths can be written relative
            // to the tree.
            Relative.insert(Path.mid(FDir.path().size() + 1));
        }
        EXPECT_EQ(Relative.size(), List.size()) << "no path is listed twice";
        return Relative;
    }

private:
    QTemporaryDir FDir;
};

TEST(FileRoutines, SearchFilesWithExtensions)
{
    // One tree serves all rows, since searching changes nothing in it.
    const TSearchTree Tree;
    struct TCase
    {
        bool bRecursive, bAddFolders;
        QString Extensions, Prefix;
        QSet<QString> Expected;
    };
    // Extensions are separated by ";" and compared whole and without regard to case, so "pd;df"
    // finds no pdf file. Neither filter applies to the folders that are added: "sub" is listed
    // under "txt". The prefix is tested against the file name, not the path, so "pre_sub/z.pdf" is
    // left out.
    const std::vector<TCase> Cases = {
        {false, false, "", "", {"a.pdf", "b.PDF", "noext", ".hidden.doc", "pre_x.pdf", "c.txt"}},
        {false,
         true,
         "",
         "",
         {"a.pdf", "b.PDF", "noext", ".hidden.doc", "pre_x.pdf", "c.txt", "sub", "pre_sub", "empty"}},
        {false, false, "pdf;doc", "", {"a.pdf", "b.PDF", ".hidden.doc", "pre_x.pdf"}},
        {false, false, "PDF", "", {"a.pdf", "b.PDF", "pre_x.pdf"}},
        {false, false, "pd;df", "", {}},
        {false, false, "noext", "", {}},  // a file without extension never matches
        {true,
         false,
         "pdf",
         "",
         {"a.pdf", "b.PDF", "pre_x.pdf", "sub/c.pdf", "sub/deeper/d.pdf", "pre_sub/pre_y.pdf", "pre_sub/z.pdf"}},
        // folders are added from the first level only
        {true, true, "txt", "", {"c.txt", "sub", "pre_sub", "empty", "sub/deeper/e.txt"}},
        {true, false, "", "pre_", {"pre_x.pdf", "pre_sub/pre_y.pdf"}},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(QString("%1 %2 '%3' '%4'")
                         .arg(Case.bRecursive)
                         .arg(Case.bAddFolders)
                         .arg(Case.Extensions, Case.Prefix)
                         .toStdString());
        EXPECT_EQ(Tree.Search(Case.bRecursive, Case.bAddFolders, Case.Extensions, Case.Prefix), Case.Expected);
    }
}

TEST(FileRoutines, DeleteFolder)
{
    QTemporaryDir Dir;
    const QString Root = Dir.filePath("root");
    const QString Outside = Dir.filePath("outside");
    // Sets up the same tree before each part, as each part deletes some of it. It contains a
    // read-only file, which must not stop the deletion, and links to a folder and a file outside,
    // whose targets must survive.
    auto Build = [&] {
        for (const char* Name : {"a.txt", ".hidden", "sub/b.txt", "sub/deep/c.txt"})
            WriteTestFile(Root + "/" + Name, "x");
        WriteTestFile(Outside + "/keep.txt", "keep");
        ::chmod(QFile::encodeName(Root + "/a.txt").constData(), 0444);
        QFile::link(Outside, Root + "/sub/link");
        QFile::link(Outside + "/keep.txt", Root + "/filelink");
    };

    // A folder that is not there is reported as a failure, not as work already done.
    EXPECT_FALSE(DeleteFolder(Dir.filePath("missing"), true, true));

    Build();
    EXPECT_TRUE(DeleteFolder(Root + "/", true, true));
    EXPECT_FALSE(QFileInfo::exists(Root));
    EXPECT_EQ(ReadTestFile(Outside + "/keep.txt"), "keep") << "a linked folder is never entered";

    Build();
    // With false as the second argument every folder stays and only files and links go, at all
    // depths when the third is true. What is left is the bare chain root/sub/deep.
    EXPECT_TRUE(DeleteFolder(Root, false, true));
    EXPECT_EQ(EntriesOf(Root), QStringList{"sub"});
    EXPECT_EQ(EntriesOf(Root + "/sub"), QStringList{"deep"});
    EXPECT_TRUE(EntriesOf(Root + "/sub/deep").isEmpty());
    EXPECT_EQ(ReadTestFile(Outside + "/keep.txt"), "keep");
    // Clears the rest, so that the next Build starts from nothing.
    ASSERT_TRUE(DeleteFolder(Root, true, true));

    // Without bRecursive sub-folders stay, so the folder itself cannot go.
    Build();
    EXPECT_FALSE(DeleteFolder(Root, true, false));
    // The files directly in the root are gone even though the call returned false: a failure does
    // not mean that nothing was deleted.
    EXPECT_EQ(EntriesOf(Root), QStringList{"sub"});
    EXPECT_TRUE(QFileInfo::exists(Root + "/sub/deep/c.txt"));
    ASSERT_TRUE(DeleteFolder(Root, true, true));

    // A link given as the folder itself: the link goes, the target stays.
    QFile::link(Outside, Dir.filePath("toplink"));
    // The link may not be removed in this call, and its target is not emptied in its place.
    EXPECT_FALSE(DeleteFolder(Dir.filePath("toplink"), false, true));
    EXPECT_TRUE(DeleteFolder(Dir.filePath("toplink"), true, true));
    // Asks about the link itself. QFileInfo::exists would follow it and say nothing about a link
    // that is still there.
    EXPECT_FALSE(QFileInfo(Dir.filePath("toplink")).isSymLink());
    EXPECT_EQ(ReadTestFile(Outside + "/keep.txt"), "keep");
}

TEST(FileRoutines, DeleteFolderReportsFailure)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root deletes from read-only folders";
    QTemporaryDir Dir;
    // Deleting a file needs write access to its folder, so mode 0555 on "locked" protects the file
    // inside. The mode is set back at the end to let the temporary folder be cleaned up.
    WriteTestFile(Dir.filePath("root/locked/file"), "x");
    ::chmod(QFile::encodeName(Dir.filePath("root/locked")).constData(), 0555);
    EXPECT_FALSE(DeleteFolder(Dir.filePath("root"), true, true));
    EXPECT_TRUE(QFileInfo::exists(Dir.filePath("root/locked/file")));
    ::chmod(QFile::encodeName(Dir.filePath("root/locked")).constData(), 0755);
}

TEST(FileRoutines, ResolveShellLink)
{
    QTemporaryDir Dir;
    WriteTestFile(Dir.filePath("target.txt"), "x");
    QDir().mkdir(Dir.filePath("links"));
    // The target is stored relative to the folder of the link. Resolved against the working
    // directory instead, "../target.txt" would lead elsewhere.
    ASSERT_EQ(::symlink("../target.txt", QFile::encodeName(Dir.filePath("links/rel")).constData()), 0);
    EXPECT_EQ(ResolveShellLink(Dir.filePath("links/rel")), Dir.filePath("target.txt"));
    // What is no link gives an empty string, just like a missing file, so callers cannot tell the
    // two apart.
    EXPECT_EQ(ResolveShellLink(Dir.filePath("target.txt")), "");
    EXPECT_EQ(ResolveShellLink(Dir.filePath("missing.lnk")), "");
}

TEST(FileRoutines, LastErrorText)
{
    errno = ENOENT;
    // Fetched before any check runs, because other calls in between could change errno.
    const QString Text = LastErrorText();
    EXPECT_FALSE(Text.isEmpty());
    EXPECT_LE(Text.size(), 255);
    errno = EACCES;
    EXPECT_NE(LastErrorText(), Text);
}

TEST(FileRoutines, TemporaryFileStreamLeavesNoFileBehind)
{
    QTemporaryDir Dir;
    const TScopedEnv TmpDir("TMPDIR", Dir.path().toLocal8Bit());
    {
        TTemporaryFileStream Stream;
        EXPECT_TRUE(Stream.isOpen());
        EXPECT_EQ(Stream.size(), 0);
        EXPECT_EQ(Stream.write("hello world"), 11);
        // Position 6 is the "w" of "hello world", so the next five bytes are "world".
        ASSERT_TRUE(Stream.seek(6));
        EXPECT_EQ(Stream.read(5), "world");
        EXPECT_TRUE(EntriesOf(Dir.path()).isEmpty()) << "the file has no name while open";

        Stream.Clear();
        EXPECT_EQ(Stream.size(), 0);
        // The read before left the position at 11. If Clear only cut the file and did not go back,
        // "ab" would be written behind a gap of eleven zero bytes.
        EXPECT_EQ(Stream.pos(), 0);
        Stream.write("ab");
        Stream.seek(0);
        EXPECT_EQ(Stream.readAll(), "ab");

        // Open at the same time as the first stream, it must have a file of its own; with a shared
        // one the texts would mix.
        TTemporaryFileStream Second;
        Second.write("other");
        Second.seek(0);
        EXPECT_EQ(Second.readAll(), "other");
    }
    EXPECT_TRUE(EntriesOf(Dir.path()).isEmpty());
}

TEST(FileRoutines, TemporaryFileStreamFailure)
{
    QTemporaryDir Dir;
    // Points to a folder that was never created, so the stream cannot create its file there.
    const TScopedEnv TmpDir("TMPDIR", Dir.filePath("missing").toLocal8Bit());
    try {
        TTemporaryFileStream Stream;
        FAIL() << "no stream in a missing folder";
    } catch (const EFCreateError& E) {
        // The 36 characters in braces are the 32 hex digits and four hyphens of a UUID. They
        // differ on each run, so a pattern is used; the text after the quoted name must not be
        // empty.
        const QRegularExpression Message("^Cannot create file \"" + QRegularExpression::escape(Dir.filePath("missing"))
                                         + R"(/tmp_\d+_\{[0-9a-f-]{36}\}"\. .+$)");
        EXPECT_TRUE(Message.match(E.Message()).hasMatch()) << E.what();
    }
}

// Records what would have been started, and answers as told.
class TRecordingLauncher : public IShellLauncher
{
public:
    // Log is kept by reference and must outlive the launcher. The two flags are the answers that
    // push the caller on to its next fallback.
    explicit TRecordingLauncher(QStringList& Log, bool bOpens, bool bStarts)
        : FLog(Log), FOpens(bOpens), FStarts(bStarts)
    {}
    bool OpenUrl(const QUrl& Url) override
    {
        FLog << "open " + Url.toString();
        return FOpens;
    }
    bool StartDetached(const QString& Program, const QStringList& Arguments, const QString&) override
    {
        FLog << "start " + Program + " " + Arguments.join(' ');
        return FStarts;
    }
    // Answers false each time, so a caller always has to go on to its fallback.
    bool ShowItem(const QString& FileName) override
    {
        FLog << "show " + FileName;
        return false;
    }

private:
    QStringList& FLog;
    bool FOpens, FStarts;
};

TEST(FileRoutines, OpenWebLinkFallbacks)
{
    const QString URL = "https://example.com/keys";
    struct TCase
    {
        bool bOpens, bStarts;
        QString Message;
        QStringList Expected;
    };
    // Each step is taken only if the one before failed: the desktop service, then xdg-open, then a
    // message. An empty Message is replaced by a text that contains the link, so the user can
    // still open it by hand.
    const std::vector<TCase> Cases = {
        {true, true, "", {"open " + URL}},
        {false, true, "", {"open " + URL, "start xdg-open " + URL}},
        {false, false, "See the web page.", {"open " + URL, "start xdg-open " + URL, "message See the web page."}},
        {false,
         false,
         "",
         {"open " + URL, "start xdg-open " + URL, "message Please, open link \n" + URL + "\nfor more details"}},
    };
    for (const TCase& Case : Cases) {
        QStringList Log;
        // Launcher and message service write to the same Log, which makes the order between the
        // two visible as well.
        auto OldLauncher = SetShellLauncher(std::make_unique<TRecordingLauncher>(Log, Case.bOpens, Case.bStarts));
        auto OldMessages = SetMessageService(std::make_unique<TMessageLog>(Log, "message "));
        OpenWebLink(URL, Case.Message);
        // Must happen before Log goes out of scope at the end of the pass, because the recorder
        // refers to it.
        SetShellLauncher(std::move(OldLauncher));
        SetMessageService(std::move(OldMessages));
        EXPECT_EQ(Log, Case.Expected);
    }
}

TEST(FileRoutines, SelectInExplorer)
{
    QTemporaryDir Dir;
    WriteTestFile(Dir.filePath("code.cs"), "x");
    QStringList Log;
    auto Old = SetShellLauncher(std::make_unique<TRecordingLauncher>(Log, true, false));
    EXPECT_FALSE(SelectInExplorer(Dir.filePath("missing.cs")));
    // A missing file is noticed before the launcher is asked for anything.
    EXPECT_TRUE(Log.isEmpty());
    EXPECT_TRUE(SelectInExplorer(Dir.filePath("code.cs")));
    // Since ShowItem answers false, the folder of the file is opened instead, and that counts as
    // success.
    EXPECT_EQ(Log, QStringList({"show " + Dir.filePath("code.cs"), "open file://" + Dir.path()}));
    SetShellLauncher(std::move(Old));
}

}  // namespace
