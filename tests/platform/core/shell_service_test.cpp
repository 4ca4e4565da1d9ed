/*
 * Tests how documents, links and folders are handed to a replaceable launcher. Each case installs
 * a TRecordingLauncher whose flags fix whether open, start and show succeed, then compares the
 * result with the expected one and the log with the expected attempts. The log matters as much as
 * the result, since it tells a first attempt from a fallback and shows when the launcher was not
 * reached. The last test asks the process launcher directly.
 */
#include "platform/core/shell_service.h"

#include "common/scoped_env.h"
#include "common/shell_recorder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Permissions are set explicitly after writing, so they do not depend on the umask. The return
// type has to be void because ASSERT_TRUE returns from the function without a value.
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

    struct TCase
    {
        QString File, Params, Folder;
        bool bOpens, bStarts;
        int Expected;
        QStringList Log;
    };
    // Empty and missing names give SE_ERR_FNF with an empty log, before any launch. A relative
    // doc.pdf is resolved against Folder, and parameters for a document are dropped. An executable
    // PDF is still opened, while tool.sh is started, its parameters split with quotes respected:
    // -a "b c" becomes the two arguments -a and b c. A refused open gives SE_ERR_NOASSOC and a
    // refused start SE_ERR_ACCESSDENIED, with the attempt logged in both cases.
    const std::vector<TCase> Cases = {
        {"", "", "", true, true, SE_ERR_FNF, {}},
        {Dir.filePath("missing.pdf"), "", "", true, true, SE_ERR_FNF, {}},
        {Dir.filePath("doc.pdf"), "-x", "", true, true, SE_OPEN_DONE, {DocUrl}},
        {"doc.pdf", "", Dir.path(), true, true, SE_OPEN_DONE, {DocUrl}},
        {Dir.filePath("doc.pdf"), "", "", false, true, SE_ERR_NOASSOC, {DocUrl}},
        {Dir.filePath("marked.pdf"), "", "", true, true, SE_OPEN_DONE, {"open file://" + Dir.filePath("marked.pdf")}},
        {Dir.filePath("tool.sh"),
         "-a \"b c\"",
         Dir.path(),
         true,
         true,
         SE_OPEN_DONE,
         {"start " + Dir.filePath("tool.sh") + " [-a|b c] in " + Dir.path()}},
        {Dir.filePath("tool.sh"),
         "",
         "",
         true,
         false,
         SE_ERR_ACCESSDENIED,
         {"start " + Dir.filePath("tool.sh") + " [] in "}},
        {Dir.path(), "", "", true, true, SE_OPEN_DONE, {"open file://" + Dir.path()}},
        {"https://example.com/a?b=c", "", "", true, true, SE_OPEN_DONE, {"open https://example.com/a?b=c"}},
        {"mailto:someone@example.com", "", "", false, true, SE_ERR_NOASSOC, {"open mailto:someone@example.com"}},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.File.toStdString());
        // Declared before the launcher, which records into it and so must be destroyed first.
        QStringList Log;
        const TScopedLauncher Launcher(std::make_unique<TRecordingLauncher>(Log, Case.bOpens, Case.bStarts, false));
        EXPECT_EQ(ShellOpenDocument(Case.File, Case.Params, Case.Folder), Case.Expected);
        EXPECT_EQ(Log.join(" / ").toStdString(), Case.Log.join(" / ").toStdString());
    }
}

TEST(ShellService, StartXdgOpen)
{
    QStringList Log;
    // Open is set to fail and start to succeed: the call has to go through start.
    const TScopedLauncher Launcher(std::make_unique<TRecordingLauncher>(Log, false, true, false));
    EXPECT_TRUE(StartXdgOpen("https://example.com"));
    // The address travels as one argument, and nothing follows "in" because no working folder is
    // given.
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
    // Showing the file is tried first, and its folder is opened only if that fails. Either success
    // gives true; when both fail the result is false with two log entries. An empty or missing
    // name never reaches the launcher.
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
    // The working folder belongs to the whole process, so it is remembered here and put back
    // before the test ends.
    const QString Current = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(Dir.path()));
    EXPECT_TRUE(ShowInFileManager("out.txt"));
    QDir::setCurrent(Current);
    EXPECT_EQ(Log, QStringList{Show});
}

// Nothing is installed here. A false answer from ShowItem is what makes ShowInFileManager fall
// back to the folder.
TEST(ShellService, DefaultLauncherSelectsNothing)
{
    // Without the desktop launcher the folder is opened instead.
    EXPECT_FALSE(CreateProcessShellLauncher()->ShowItem(QDir::tempPath()));
}

}  // namespace
