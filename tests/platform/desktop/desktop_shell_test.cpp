/*
 * Checks the desktop launcher against an environment with no session bus, and checks which
 * launcher stays installed. The recording launcher wraps a real one and logs requests as strings,
 * so the tests compare the log to see the order of calls. TScopedLauncher and TScopedEnv are
 * scoped objects, so their effect ends with the enclosing block.
 */
#include "platform/desktop/desktop_shell.h"

#include "common/scoped_env.h"
#include "common/shell_recorder.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

namespace {

TEST(DesktopShell, ReturnsPromptlyWithoutSessionBus)
{
    QTemporaryDir RuntimeDir;
    const TScopedEnv Address("DBUS_SESSION_BUS_ADDRESS", QByteArray());
    // The runtime folder is fresh and empty, so a bus socket cannot be found there either.
    const TScopedEnv Runtime("XDG_RUNTIME_DIR", RuntimeDir.path().toLocal8Bit());
    QTemporaryDir Dir;
    QFile File(Dir.filePath("out.txt"));
    ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    File.close();

    // The timer spans the direct call and the recorded ones, so the 1500 ms limit holds for their
    // sum.
    QElapsedTimer Timer;
    Timer.start();
    EXPECT_FALSE(CreateDesktopShellLauncher()->ShowItem(Dir.filePath("out.txt")));

    // The real D-Bus path finds no bus; the folder is opened instead.
    QStringList Log;
    const TScopedLauncher Launcher(
        std::make_unique<TRecordingLauncher>(Log, true, true, false, CreateDesktopShellLauncher()));
    EXPECT_TRUE(ShowInFileManager(Dir.filePath("out.txt")));
    EXPECT_EQ(ShellOpenDocument(Dir.filePath("out.txt"), "", ""), SE_OPEN_DONE);
    EXPECT_LT(Timer.elapsed(), 1500);
    // The first two entries come from ShowInFileManager, which tries the item and then its folder;
    // the third comes from ShellOpenDocument.
    EXPECT_EQ(Log, QStringList({"show " + Dir.filePath("out.txt"), "open file://" + Dir.path(),
                                "open file://" + Dir.filePath("out.txt")}));
}

TEST(DesktopShell, InstallingKeepsALauncherInstalledBefore)
{
    QStringList Log;
    {
        const TScopedLauncher Launcher(std::make_unique<TRecordingLauncher>(Log, true, true, true));
        InstallDesktopShell();
        EXPECT_TRUE(ShellLauncher().ShowItem("/x"));
        EXPECT_EQ(Log, QStringList{"show /x"}) << "a test's recorder stays in place";
    }
    InstallDesktopShell();
    // The returned pointer is the launcher that was in place; passing nullptr also takes it out
    // again.
    EXPECT_NE(SetShellLauncher(nullptr), nullptr) << "without one, the desktop launcher is installed";
}

}  // namespace
