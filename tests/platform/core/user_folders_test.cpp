/*
 * Checks how the settings, temporary and program folders are derived from the environment, from Qt
 * and from an override. Variables are set through TScopedEnv, mostly in a block of their own, so
 * one setting ends before the next begins. Trailing slashes are part of the contract:
 * AppDataFolder() drops one, while TempFolder() and AppPath() end in exactly one.
 */
#include "platform/core/app_path.h"
#include "platform/core/user_folders.h"

#include "common/scoped_env.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>

namespace {

// Sets (or with a null value unsets) an environment variable for the scope.
TEST(SpecialFolders, AppDataFolderHonoursXdgConfigHome)
{
    QTemporaryDir Dir;
    {
        const TScopedEnv Config("XDG_CONFIG_HOME", (Dir.path() + "/").toLocal8Bit());
        EXPECT_EQ(AppDataFolder(), Dir.path());
    }
    {
        // With this variable unset, the folder falls back to .config below HOME.
        const TScopedEnv Config("XDG_CONFIG_HOME", QByteArray());
        const TScopedEnv Home("HOME", Dir.path().toLocal8Bit());
        EXPECT_EQ(AppDataFolder(), Dir.path() + "/.config");
    }
}

TEST(SpecialFolders, TempFolderHonoursTmpDir)
{
    QTemporaryDir Dir;
    {
        const TScopedEnv Tmp("TMPDIR", Dir.path().toLocal8Bit());
        EXPECT_EQ(TempFolder(), Dir.path() + "/");
    }
    {
        // A missing folder is still named, so files fail there instead of going elsewhere.
        const TScopedEnv Tmp("TMPDIR", (Dir.path() + "/missing/").toLocal8Bit());
        EXPECT_EQ(TempFolder(), Dir.path() + "/missing/");
    }
    const TScopedEnv Tmp("TMPDIR", QByteArray());
    EXPECT_EQ(TempFolder(), "/tmp/");
}

TEST(SpecialFolders, AppPathIsTheFolderOfTheExecutable)
{
    const QString Real = QCoreApplication::applicationDirPath() + "/";
    EXPECT_EQ(AppPath(), Real);

    struct TCase
    {
        QString Override, Expected;
    };
    // Both spellings of the override give one trailing slash. The empty entry has to stay last: it
    // brings back the real folder, and the override would otherwise outlive this test.
    const std::vector<TCase> Cases = {
        {"/opt/program", "/opt/program/"},
        {"/opt/program/", "/opt/program/"},
        {"", Real},
    };
    for (const TCase& Case : Cases) {
        SetAppPathOverride(Case.Override);
        EXPECT_EQ(AppPath(), Case.Expected) << Case.Override.toStdString();
    }
}

}  // namespace
