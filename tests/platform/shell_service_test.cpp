/*
 * Exercises the shell helpers without starting programs: a recording launcher is installed in
 * place of the real one, answers with preset results and logs what it was asked. The tests compare
 * both the returned code and the exact order of requests, which shows the fallbacks taken as well
 * as the outcome. The last test lets one request through to the real desktop launcher, with no
 * session bus to be found.
 */
#include "platform/shell_service.h"

#include "common/scoped_env.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Records every request instead of starting anything. ShowItem goes to
// Inner when one is given (the real D-Bus path), else answers bShows.
class TRecordingLauncher : public IShellLauncher
{
public:
    // Log is held by reference and must outlive the launcher, so the tests declare it first.
    TRecordingLauncher(QStringList& Log, bool bOpens, bool bStarts, bool bShows,
                       std::unique_ptr<IShellLauncher> Inner = nullptr)
        : FLog(Log), FOpens(bOpens), FStarts(bStarts), FShows(bShows), FInner(std::move(Inner))
    {
    }
    bool OpenUrl(const QUrl& Url) override
    {
        // Logged before answering, so refused requests show up in the log too.
        FLog << "open " + Url.toString();
        return FOpens;
    }
    bool StartDetached(const QString& Program, const QStringList& Arguments, const QString& Folder) override
    {
        FLog << "start " + Program + " [" + Arguments.join('|') + "] in " + Folder;
        return FStarts;
    }
    bool ShowItem(const QString& FileName) override
    {
        FLog << "show " + FileName;
        // With an Inner launcher the preset bShows is ignored and the real answer is returned.
        return FInner ? FInner->ShowItem(FileName) : FShows;
    }

private:
    QStringList& FLog;
    bool FOpens, FStarts, FShows;
    std::unique_ptr<IShellLauncher> FInner;
};

// Installs a launcher for the scope.
class TScopedLauncher
{
public:
    // SetShellLauncher hands back the launcher it replaces; keeping it here lets the destructor
    // restore it even when an assertion leaves the test early.
    explicit TScopedLauncher(std::unique_ptr<IShellLauncher> Launcher)
        : FPrevious(SetShellLauncher(std::move(Launcher)))
    {
    }
    ~TScopedLauncher() { SetShellLauncher(std::move(FPrevious)); }

private:
    std::unique_ptr<IShellLauncher> FPrevious;
};

// The permissions matter to the callers: the executable bit is part of what decides between
// starting a file and opening it.
void WriteFile(const QString& Path, const QByteArray& Data, QFile::Permissions Permissions)
{
    QFile File(Path);
    ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    File.write(Data);
    File.setPermissions(Permissions);
}

TEST(ShellService, ShellOpenDocument)
{
    QTemporaryDir Dir;
    const auto Plain = QFile::ReadOwner | QFile::WriteOwner;
    const auto Exec = Plain | QFile::ExeOwner;
    WriteFile(Dir.filePath("doc.pdf"), "%PDF-1.4", Plain);
    WriteFile(Dir.filePath("marked.pdf"), "%PDF-1.4", Exec);  // every file is executable on some mounts
    WriteFile(Dir.filePath("tool.sh"), "#!/bin/sh\n", Exec);
    const QString DocUrl = "open file://" + Dir.filePath("doc.pdf");

    // bOpens and bStarts are the launcher's preset answers; Expected and Log are what the call
    // must return and request.
    struct TCase
    {
        QString File, Params, Folder;
        bool bOpens, bStarts;
        int Expected;
        QStringList Log;
    };
    // An empty or missing name is rejected before the launcher is asked, hence the empty logs.
    // Parameters such as -x are dropped for a document, and a relative name is resolved against
    // Folder. The executable bit alone does not make marked.pdf a program, but tool.sh is started,
    // with its parameter string split at blanks outside quotes into -a and "b c". A refused open
    // gives SE_ERR_NOASSOC, a refused start SE_ERR_ACCESSDENIED.
    const std::vector<TCase> Cases = {
        {"", "", "", true, true, SE_ERR_FNF, {}},
        {Dir.filePath("missing.pdf"), "", "", true, true, SE_ERR_FNF, {}},
        {Dir.filePath("doc.pdf"), "-x", "", true, true, SE_OPEN_DONE, {DocUrl}},
        {"doc.pdf", "", Dir.path(), true, true, SE_OPEN_DONE, {DocUrl}},
        {Dir.filePath("doc.pdf"), "", "", false, true, SE_ERR_NOASSOC, {DocUrl}},
        {Dir.filePath("marked.pdf"), "", "", true, true, SE_OPEN_DONE, {"open file://" + Dir.filePath("marked.pdf")}},
        {Dir.filePath("tool.sh"), "-a \"b c\"", Dir.path(), true, true, SE_OPEN_DONE,
         {"start " + Dir.filePath("tool.sh") + " [-a|b c] in " + Dir.path()}},
        {Dir.filePath("tool.sh"), "", "", true, false, SE_ERR_ACCESSDENIED,
         {"start " + Dir.filePath("tool.sh") + " [] in "}},
        {Dir.path(), "", "", true, true, SE_OPEN_DONE, {"open file://" + Dir.path()}},
        {"https://example.com/a?b=c", "", "", true, true, SE_OPEN_DONE, {"open https://example.com/a?b=c"}},
        {"mailto:someone@example.com", "", "", false, true, SE_ERR_NOASSOC, {"open mailto:someone@example.com"}},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.File.toStdString());
        QStringList Log;
        const TScopedLauncher Launcher(std::make_unique<TRecordingLauncher>(Log, Case.bOpens, Case.bStarts, false));
        EXPECT_EQ(ShellOpenDocument(Case.File, Case.Params, Case.Folder), Case.Expected);
        // Joined into one string, so that a mismatch prints both logs in readable form.
        EXPECT_EQ(Log.join(" / ").toStdString(), Case.Log.join(" / ").toStdString());
    }
}

TEST(ShellService, StartXdgOpen)
{
    QStringList Log;
    // Opening is set to fail and starting to succeed, so a true result has to come from the start
    // request.
    const TScopedLauncher Launcher(std::make_unique<TRecordingLauncher>(Log, false, true, false));
    EXPECT_TRUE(StartXdgOpen("https://example.com"));
    EXPECT_EQ(Log, QStringList{"start xdg-open [https://example.com] in "});
}

TEST(ShellService, ShowInFileManager)
{
    QTemporaryDir Dir;
    WriteFile(Dir.filePath("out.txt"), "x", QFile::ReadOwner | QFile::WriteOwner);
    const QString Show = "show " + Dir.filePath("out.txt");
    const QString OpenFolder = "open file://" + Dir.path();
    struct TCase
    {
        QString File;
        bool bShows, bOpens, Expected;
        QStringList Log;
    };
    // Showing the item comes first; the parent folder is opened only after that is refused, and
    // the call fails when both are. An empty or missing name makes no request.
    const std::vector<TCase> Cases = {
        {"", true, true, false, {}},
        {Dir.filePath("missing.txt"), true, true, false, {}},
        {Dir.filePath("out.txt"), true, true, true, {Show}},
        {Dir.filePath("out.txt"), false, true, true, {Show, OpenFolder}},
        {Dir.filePath("out.txt"), false, false, false, {Show, OpenFolder}},
    };
    for (const TCase& Case : Cases) {
        QStringList Log;
        const TScopedLauncher Launcher(std::make_unique<TRecordingLauncher>(Log, Case.bOpens, false, Case.bShows));
        EXPECT_EQ(ShowInFileManager(Case.File), Case.Expected) << Case.File.toStdString();
        EXPECT_EQ(Log.join(" / ").toStdString(), Case.Log.join(" / ").toStdString());
    }

    // A relative name is shown by its absolute path.
    QStringList Log;
    const TScopedLauncher Launcher(std::make_unique<TRecordingLauncher>(Log, true, false, true));
    const QString Current = QDir::currentPath();
    // The working folder belongs to the whole process. The check after this line is an EXPECT,
    // which does not leave the test, so the old folder is restored even when it fails.
    ASSERT_TRUE(QDir::setCurrent(Dir.path()));
    EXPECT_TRUE(ShowInFileManager("out.txt"));
    QDir::setCurrent(Current);
    EXPECT_EQ(Log, QStringList{Show});
}

TEST(ShellService, ReturnsPromptlyWithoutSessionBus)
{
    QTemporaryDir RuntimeDir;
    const TScopedEnv Address("DBUS_SESSION_BUS_ADDRESS", QByteArray());
    // An empty runtime folder holds no bus socket, so the usual fallback for finding the session
    // bus fails as well.
    const TScopedEnv Runtime("XDG_RUNTIME_DIR", RuntimeDir.path().toLocal8Bit());
    QTemporaryDir Dir;
    WriteFile(Dir.filePath("out.txt"), "x", QFile::ReadOwner | QFile::WriteOwner);

    QElapsedTimer Timer;
    Timer.start();
    EXPECT_FALSE(CreateDesktopShellLauncher()->ShowItem(Dir.filePath("out.txt")));

    // The real D-Bus path finds no bus; the folder is opened instead.
    QStringList Log;
    // The preset false for bShows plays no part here, since Inner answers ShowItem. Opening
    // succeeds, which lets the folder fallback return true.
    const TScopedLauncher Launcher(
        std::make_unique<TRecordingLauncher>(Log, true, true, false, CreateDesktopShellLauncher()));
    EXPECT_TRUE(ShowInFileManager(Dir.filePath("out.txt")));
    EXPECT_EQ(ShellOpenDocument(Dir.filePath("out.txt"), "", ""), SE_OPEN_DONE);
    // Covers both tries at the missing bus, the direct one and the one through ShowInFileManager;
    // waiting for a bus timeout in either would exceed it.
    EXPECT_LT(Timer.elapsed(), 1500);
    // The direct ShowItem call above went past the recorder, so the log starts with the second
    // try.
    EXPECT_EQ(Log, QStringList({"show " + Dir.filePath("out.txt"), "open file://" + Dir.path(),
                                "open file://" + Dir.filePath("out.txt")}));
}

}  // namespace
