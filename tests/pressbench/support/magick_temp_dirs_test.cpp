/*
 * Exercises the temporary folders handed to ImageMagick and the sweep that removes those left by
 * ended processes. The fixture points TMPDIR at a fresh directory, so the base folder, its stamp
 * file and the leftovers live there. Tests either enter and leave scopes, reading the result from
 * MagickEnvVar, or plant leftovers, shift the sweep clock and check the counts. That clock shift
 * outlives a single test object, which is why the fixture resets it before and after.
 */
#include "pressbench/support/magick_temp_dirs.h"

#include "common/scoped_env.h"
#include "pressbench/support/file_util.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qint64 ThirtyOneMinutes = 31 * 60 * 1000;

class MagickTempDirs : public ::testing::Test
{
protected:
    void SetUp() override { ResetMagickSweepClock(0); }
    void TearDown() override { ResetMagickSweepClock(0); }

    QTemporaryDir Dir;
    // Members are initialised in declaration order, so Dir has to stay above this line, which
    // reads its path.
    const TScopedEnv Tmp{"TMPDIR", QFile::encodeName(Dir.path())};
    const TScopedEnv Switch{"QM_NO_MAGICKTEMPDIR", QByteArray()};

    QString Base() const { return MagickTempBase(); }

    // A folder below the base as another run would have left it.
    QString MakeLeftover(const QString& Name)
    {
        const QString Folder = Base() + Name;
        EXPECT_TRUE(QDir().mkpath(Folder + QStringLiteral("/sub")));
        QFile File(Folder + QStringLiteral("/sub/magick-123"));
        EXPECT_TRUE(File.open(QIODevice::WriteOnly));
        File.write("pixels");
        return Folder;
    }

    static QString Leftover(quint64 Pid, int Counter)
    {
        return QStringLiteral("%1_%2_%3").arg(Pid).arg(GetTickCount64()).arg(Counter);
    }

    static mode_t Mode(const QString& Path)
    {
        struct stat Info;
        // lstat looks at the entry itself, and the trailing slash is cut because a path ending in
        // one would resolve a link. A failure yields 0, which cannot pass for 0700.
        return ::lstat(QFile::encodeName(Path).chopped(Path.endsWith(u'/') ? 1 : 0).constData(), &Info) == 0
                   ? Info.st_mode & 07777
                   : 0;
    }

    void SetStampAge(qint64 ShiftMs, qint64 AgeMs)
    {
        const QString Stamp = Base() + QStringLiteral("qm_magick_sweep.stamp");
        QFile File(Stamp);
        ASSERT_TRUE(File.open(QIODevice::ReadWrite));
        // The age counts back from the shifted clock, not the real one: with a shift of 1860000 ms
        // and an age of 60000 ms the stamp lies 1800000 ms ahead of real time, yet the sweep sees
        // it as one minute old.
        const qint64 Ms = QDateTime::currentMSecsSinceEpoch() + ShiftMs - AgeMs;
        const timespec When{time_t(Ms / 1000), long(Ms % 1000) * 1000000};
        const timespec Times[2] = {When, When};
        ASSERT_EQ(::futimens(File.handle(), Times), 0);
    }

    static bool Sweep(int& Checked, int& Deleted, int& Kept) { return SweepStaleTempFolders(Checked, Deleted, Kept); }
};

TEST_F(MagickTempDirs, ScopesGetPrivateFolders)
{
    EXPECT_EQ(Base(), Dir.path() + QStringLiteral("/qm_magick-%1/").arg(::geteuid()));
    EXPECT_TRUE(MagickEnvVar().isEmpty());

    QString Outer;
    EnterMagickScope(Outer);
    EXPECT_TRUE(Outer.isEmpty());
    const QString Env = MagickEnvVar();
    ASSERT_TRUE(Env.startsWith(QStringLiteral("MAGICK_TMPDIR=") + Base())) << qPrintable(Env);
    // 14 is the length of "MAGICK_TMPDIR=".
    const QString Folder = Env.mid(14);
    EXPECT_FALSE(Folder.endsWith(u'/'));
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^%1_\\d+_\\d+$").arg(::getpid())).match(ExtractNamePart(Folder)).hasMatch())
        << qPrintable(Folder);
    EXPECT_EQ(Mode(Base()), mode_t(0700));
    EXPECT_EQ(Mode(Folder), mode_t(0700));

    QString Inner;
    EnterMagickScope(Inner);
    // Entering a scope stores the folder that was current before, slash included; handing it back
    // on leaving is what makes nesting work.
    EXPECT_EQ(Inner, Folder + u'/');
    const QString InnerFolder = MagickEnvVar().mid(14);
    EXPECT_NE(InnerFolder, Folder);
    QDir().mkpath(InnerFolder + QStringLiteral("/nested"));
    QFile(InnerFolder + QStringLiteral("/nested/tmp")).open(QIODevice::WriteOnly);
    LeaveMagickScope(Inner);
    EXPECT_FALSE(QFileInfo::exists(InnerFolder));
    EXPECT_EQ(MagickEnvVar(), Env);

    QFile(Folder + QStringLiteral("/magick-1")).open(QIODevice::WriteOnly);
    LeaveMagickScope(Outer);
    EXPECT_FALSE(QFileInfo::exists(Folder));
    EXPECT_TRUE(MagickEnvVar().isEmpty());
}

TEST_F(MagickTempDirs, ScopesOnOtherThreadsAreApart)
{
    QString Previous;
    EnterMagickScope(Previous);
    QString OtherEnv;
    QThread* Other = QThread::create([&OtherEnv] {
        QString Before;
        EnterMagickScope(Before);
        OtherEnv = MagickEnvVar();
        LeaveMagickScope(Before);
    });
    Other->start();
    Other->wait();
    delete Other;
    EXPECT_FALSE(OtherEnv.isEmpty());
    EXPECT_NE(OtherEnv, MagickEnvVar());
    LeaveMagickScope(Previous);
}

TEST_F(MagickTempDirs, SwitchMakesNoFolderAndNoSweep)
{
    const TScopedEnv Off("QM_NO_MAGICKTEMPDIR", "1");
    QString Previous;
    EnterMagickScope(Previous);
    EXPECT_TRUE(MagickEnvVar().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(Base()));
    LeaveMagickScope(Previous);

    // With the base in place the refusal below must come from the switch, since a missing base
    // makes the sweep return false as well.
    QDir().mkpath(Base());
    int Checked, Deleted, Kept;
    EXPECT_FALSE(Sweep(Checked, Deleted, Kept));
    EXPECT_FALSE(QFileInfo::exists(Base() + QStringLiteral("qm_magick_sweep.stamp")));
}

TEST_F(MagickTempDirs, BaseOfSomeoneElseIsNotUsed)
{
    QDir().mkpath(Dir.filePath("elsewhere"));
    ASSERT_EQ(::symlink(QFile::encodeName(Dir.filePath("elsewhere")).constData(),
                        QFile::encodeName(Base().chopped(1)).constData()),
              0);
    QString Previous;
    EnterMagickScope(Previous);
    EXPECT_TRUE(MagickEnvVar().isEmpty()) << "a link in place of the base is never followed";
    LeaveMagickScope(Previous);
    EXPECT_TRUE(QDir(Dir.filePath("elsewhere")).isEmpty());

    QFile::remove(Base().chopped(1));
    ASSERT_EQ(::mkdir(QFile::encodeName(Base()).constData(), 0755), 0);
    EnterMagickScope(Previous);
    EXPECT_FALSE(MagickEnvVar().isEmpty());
    EXPECT_EQ(Mode(Base()), mode_t(0700)) << "an open base of ours is closed";
    LeaveMagickScope(Previous);
}

TEST_F(MagickTempDirs, SweepDeletesOnlyFoldersOfDeadProcesses)
{
    QDir().mkpath(Base());
    // 4000000000 fits in 32 bits but is far above the pids Linux hands out, so no running process
    // can match it.
    const QString Dead = MakeLeftover(Leftover(4000000000ULL, 1));
    const QString Live = MakeLeftover(Leftover(quint64(::getpid()), 2));
    // The names break the pid_ticks_counter form in different ways: no number, two parts, pid 0, a
    // pid of 2^32, a trailing letter, and 21 digits where an unsigned 64-bit number has at most
    // 20.
    const QStringList Junk{MakeLeftover("notapid_1_2"), MakeLeftover("12_34"),
                           MakeLeftover("0_5_1"),       MakeLeftover("4294967296_5_1"),
                           MakeLeftover("123_456_7x"),  MakeLeftover("123_" + QString(21, u'1') + "_1")};
    QDir().mkpath(Dir.filePath("target"));
    QFile(Dir.filePath("target/keep")).open(QIODevice::WriteOnly);
    // The link bears the pid of a dead process, so a sweep that followed it would delete
    // target/keep.
    ASSERT_EQ(::symlink(QFile::encodeName(Dir.filePath("target")).constData(),
                        QFile::encodeName(Base() + Leftover(4000000001ULL, 3)).constData()),
              0);
    const QString ReadOnly = MakeLeftover(Leftover(4000000002ULL, 4));
    ::chmod(QFile::encodeName(ReadOnly).constData(), 0500);

    int Checked, Deleted, Kept;
    ASSERT_TRUE(Sweep(Checked, Deleted, Kept));
    EXPECT_EQ(Checked, 0) << "young folders are no candidates";
    EXPECT_TRUE(QFileInfo::exists(Dead));

    ResetMagickSweepClock(ThirtyOneMinutes);
    ASSERT_TRUE(Sweep(Checked, Deleted, Kept));
    // Ten planted entries lie below the base and two count as checked, so an entry can be passed
    // over without showing up in Kept.
    EXPECT_EQ(Checked, 2);
    EXPECT_EQ(Deleted, 1);
    EXPECT_EQ(Kept, 1);
    EXPECT_FALSE(QFileInfo::exists(Dead));
    EXPECT_TRUE(QFileInfo::exists(Live + QStringLiteral("/sub/magick-123")));
    for (const QString& Folder : Junk)
        EXPECT_TRUE(QFileInfo::exists(Folder + QStringLiteral("/sub/magick-123"))) << qPrintable(Folder);
    EXPECT_TRUE(QFileInfo::exists(Dir.filePath("target/keep")));
    EXPECT_TRUE(QFileInfo::exists(ReadOnly));
    ::chmod(QFile::encodeName(ReadOnly).constData(), 0700);
}

TEST_F(MagickTempDirs, ProcessStartedAfterTheFolderDoesNotOwnIt)
{
    QDir().mkpath(Base());
    const QString Folder = MakeLeftover(QStringLiteral("made_before"));
    // The folder must be clearly older than the process; 1.3 seconds keeps that order visible even
    // in times cut to whole seconds.
    QThread::msleep(1300);
    QProcess Sleeper;
    Sleeper.start(QStringLiteral("sleep"), {QStringLiteral("30")});
    ASSERT_TRUE(Sleeper.waitForStarted());
    const QString Named = Base() + Leftover(quint64(Sleeper.processId()), 1);
    // The pid is not known until the process runs, hence the late rename. It keeps the folder's
    // own modification time, while the ticks in the new name are later than the process start, so
    // the name cannot reveal that the folder is older.
    ASSERT_TRUE(QDir().rename(Folder, Named));

    ResetMagickSweepClock(ThirtyOneMinutes);
    int Checked, Deleted, Kept;
    ASSERT_TRUE(Sweep(Checked, Deleted, Kept));
    EXPECT_EQ(Deleted, 1) << "the pid was taken again by a younger process";
    EXPECT_FALSE(QFileInfo::exists(Named));
    Sleeper.kill();
    Sleeper.waitForFinished();
}

TEST_F(MagickTempDirs, RecentStampSuppressesTheSweep)
{
    QDir().mkpath(Base());
    const QString Dead = MakeLeftover(Leftover(4000000000ULL, 1));
    SetStampAge(ThirtyOneMinutes, 60000);
    ResetMagickSweepClock(ThirtyOneMinutes);
    int Checked, Deleted, Kept;
    EXPECT_FALSE(Sweep(Checked, Deleted, Kept)) << "another process swept a minute ago";
    EXPECT_TRUE(QFileInfo::exists(Dead));

    SetStampAge(ThirtyOneMinutes, 200000);
    const QString Stamp = Base() + QStringLiteral("qm_magick_sweep.stamp");
    const int Holder = ::open(QFile::encodeName(Stamp).constData(), O_RDWR);
    ASSERT_GE(Holder, 0);
    // A flock lock belongs to the open file description, so this handle shuts out the sweep's own
    // handle even within one process. Closing it releases the lock.
    ASSERT_EQ(::flock(Holder, LOCK_EX), 0);
    EXPECT_FALSE(Sweep(Checked, Deleted, Kept)) << "another process is sweeping";
    ::close(Holder);

    // The refused calls above must not start the ten-minute wait of this process, or this sweep
    // would be refused too.
    ASSERT_TRUE(Sweep(Checked, Deleted, Kept));
    EXPECT_EQ(Deleted, 1);
    EXPECT_FALSE(QFileInfo::exists(Dead));

    // Setting the stamp back to 200 seconds rules it out as the reason, which leaves this
    // process's own last sweep.
    SetStampAge(ThirtyOneMinutes, 200000);
    EXPECT_FALSE(Sweep(Checked, Deleted, Kept)) << "this process swept less than ten minutes ago";
}

TEST_F(MagickTempDirs, NoBaseNoSweep)
{
    // The start values add up to -3, so a sum of 0 shows that the counts are written even when the
    // sweep refuses.
    int Checked = -1, Deleted = -1, Kept = -1;
    EXPECT_FALSE(Sweep(Checked, Deleted, Kept));
    EXPECT_EQ(Checked + Deleted + Kept, 0);
    EXPECT_FALSE(QFileInfo::exists(Base()));
}

}  // namespace
