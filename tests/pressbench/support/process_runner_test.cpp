/*
 * Drives the process runner with real shell commands and checks what comes back: exit codes,
 * captured lines, time-outs, the child's environment and errors thrown at start. The argument
 * splitter, the environment merge and the CPU time query are called directly with fixed inputs.
 * The test executable has a second role: a static initializer looks for one environment variable
 * and, when it is set, acts as a parent process and ends before main. ChildDiesWithItsParent
 * starts that second role, reads the grandchild's pid from a file, kills the helper and polls
 * ProcessGone until the grandchild is gone too.
 */
#include "pressbench/support/process_runner.h"

#include "common/scoped_env.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <thread>

namespace {

// Run as a helper process (the test executable started again with this
// variable set): runs a waited child that writes its pid to the named file,
// then sleeps. Runs before main, so nothing else of the tests starts.
[[maybe_unused]] const bool HelperMode = [] {
    // Unset in a normal run, so the initializer returns at once and the tests start as usual.
    const QByteArray PidFile = qgetenv("PBS_RUNNER_HELPER_PIDFILE");
    if (PidFile.isEmpty())
        return false;
    // The pid goes to a .tmp file that is then renamed, so a reader polling for the final name
    // never finds it half written. exec replaces the shell by sleep under the same pid, which
    // keeps the written number valid.
    const QString Script =
        QStringLiteral("echo $$ > '%1.tmp' && mv '%1.tmp' '%1' && exec sleep 60").arg(QString::fromLocal8Bit(PidFile));
    xWinExecArgv({QStringLiteral("sh"), QStringLiteral("-c"), Script}, TExecOptions());
    // Leaves without static destructors or exit handlers and never reaches main, so the helper
    // runs no tests of its own.
    std::_Exit(0);
}();

// True when no process has this pid or only a zombie is left. Signal 0 delivers nothing and just
// checks the pid.
bool ProcessGone(pid_t Pid)
{
    if (::kill(Pid, 0) != 0)
        return true;
    // Reparented children may linger as zombies when nothing reaps them.
    QFile Stat(QStringLiteral("/proc/%1/stat").arg(Pid));
    // The process can vanish between the signal check and this open, which also counts as gone.
    if (!Stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray Line = Stat.readAll();
    // The state letter follows the command name in brackets, as in "4711 (sleep) Z 1". The name
    // may itself contain brackets or blanks, so the search runs from the end; two characters
    // further is the state.
    return Line.mid(Line.lastIndexOf(')') + 2, 1) == "Z";
}

class ProcessRunner : public ::testing::Test
{
protected:
    QTemporaryDir Dir;

    // Leaves Options.Wait at its default, which waits for the child; the detached test clears it.
    // A TimeoutMs of 0 means waiting without limit.
    static TExecOptions Waited(int TimeoutMs = 0, QStringList* Output = nullptr, int StallMs = 0)
    {
        TExecOptions Options;
        Options.TimeoutMs = TimeoutMs;
        Options.Output = Output;
        Options.StallMs = StallMs;
        return Options;
    }
};

TEST_F(ProcessRunner, ReturnsTheExitCodeWithOutputAndErrorInOrder)
{
    // The old entry must disappear: the runner replaces the list and does not append to it.
    QStringList Output{QStringLiteral("stale")};
    const int Exit = xWinExec(QStringLiteral("\"sh\""), QStringLiteral("-c \"echo a; echo b >&2; echo c; exit 3\""),
                              QString(), 0, true, 10000, nullptr, &Output);
    EXPECT_EQ(Exit, 3);
    EXPECT_EQ(Output, (QStringList{"a", "b", "c"}));
}

TEST_F(ProcessRunner, OutputLinesAreDecodedAndSplit)
{
    QStringList Output;
    // The octal escapes are UTF-8: a byte order mark, which must be dropped, then ü and ß. CR LF,
    // a lone CR and a lone LF each end one line, so "y\n\n" gives "y" and an empty line, and
    // "last" counts without a line end.
    xWinExecArgv({"printf", "\\357\\273\\277Gr\\303\\274\\303\\237e\\r\\nx\\ry\\n\\nlast"}, Waited(10000, &Output));
    EXPECT_EQ(Output, (QStringList{QStringLiteral("Grüße"), "x", "y", "", "last"}));
}

TEST_F(ProcessRunner, CapturedOutputIsCapped)
{
    QStringList Output;
    // Far more output than a pipe can hold. Exit code 0 shows that the runner goes on reading
    // after the cap is reached; otherwise the writer would block until the time-out.
    const int Code = xWinExecArgv({"sh", "-c", "head -c 20000000 /dev/zero | tr '\\0' 'x'; echo; echo tail"},
                                  Waited(60000, &Output));
    EXPECT_EQ(Code, 0) << "the child is never blocked by the cap";
    // The run of x has no line break before the cap, so it forms one line, and the later "tail" is
    // dropped.
    ASSERT_EQ(Output.size(), 1);
    EXPECT_EQ(Output.first().size(), MaxCaptureBytes);
}

TEST_F(ProcessRunner, WorkingFolderAndArguments)
{
    QStringList Output;
    // The second "sh" becomes $0, so "$@" holds just the three arguments after it. printf repeats
    // its format for each, which makes blanks, the empty argument and the inner quote visible in
    // the output.
    xWinExecArgv({"sh", "-c", "pwd; printf '[%s]' \"$@\"", "sh", "a b", "", "c\"d"}, [&] {
        TExecOptions Options = Waited(10000, &Output);
        Options.Folder = Dir.path();
        return Options;
    }());
    EXPECT_EQ(Output, (QStringList{Dir.path(), "[a b][][c\"d]"}));
}

TEST_F(ProcessRunner, SplitCommandLine)
{
    // Quotes group text and are dropped, even in the middle of a word, and backslashes stay
    // literal. An empty pair yields an empty argument, and an unclosed quote runs to the end of
    // the text.
    const std::vector<std::pair<QString, QStringList>> Cases = {
        {"a b  c", {"a", "b", "c"}},
        {"\"C:\\Program Files\\x.exe\" -i \"in file.png\"", {"C:\\Program Files\\x.exe", "-i", "in file.png"}},
        {"JPEG:\"/tmp/a b.jfif\"", {"JPEG:/tmp/a b.jfif"}},
        {"\"%[orientation]\\n\" x", {"%[orientation]\\n", "x"}},
        {"a \"\" b", {"a", "", "b"}},
        {"  ", {}},
        {"\"unclosed arg", {"unclosed arg"}},
        {"tab\tsep\nline", {"tab", "sep", "line"}},
    };
    for (const auto& [Text, Args] : Cases)
        EXPECT_EQ(SplitCommandLine(Text), Args) << qPrintable(Text);
}

TEST_F(ProcessRunner, MissingProgramRaisesTheSystemError)
{
    // One name is looked up in the search path and one is a full path; both must give the same
    // error.
    for (const QString& Program : {QStringLiteral("no-such-program-pbs"), Dir.filePath("missing")}) {
        try {
            xWinExec(Program, QString(), QString(), 0, true, 1000);
            ADD_FAILURE() << "started " << qPrintable(Program);
        } catch (const EExecError& E) {
            EXPECT_EQ(E.Message(), QStringLiteral("System Error.  Code: 2.\nNo such file or directory"));
        }
    }
    // Here the program exists and the working folder does not, which has to throw as well.
    TExecOptions Options = Waited(1000);
    Options.Folder = Dir.filePath("no-folder");
    EXPECT_THROW(xWinExecArgv({"true"}, Options), EExecError);
}

TEST_F(ProcessRunner, StalledChildIsEndedWith259)
{
    QElapsedTimer Timer;
    Timer.start();
    // The time-out is a minute away, so only the 500 ms stall limit can end this wait within the
    // ten seconds allowed below.
    EXPECT_EQ(xWinExec("sleep", "60", QString(), 0, true, 60000, nullptr, nullptr, 500), ExecStillActive);
    EXPECT_LT(Timer.elapsed(), 10000);
    EXPECT_GT(Timer.elapsed(), 500);
}

TEST_F(ProcessRunner, TimeoutAndStopFlagEndWaiting)
{
    QElapsedTimer Timer;
    Timer.start();
    EXPECT_EQ(xWinExec("sleep", "60", QString(), 0, true, 300), ExecStillActive);
    EXPECT_LT(Timer.elapsed(), 10000);

    std::atomic_bool Stop{false};
    std::thread Raiser([&Stop] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        Stop = true;
    });
    Timer.restart();
    EXPECT_EQ(xWinExec("sleep", "60", QString(), 0, true, 60000, &Stop), ExecStillActive);
    EXPECT_LT(Timer.elapsed(), 10000);
    // Must come before Stop goes out of scope, because the thread writes to it by reference;
    // destroying a thread that is still joinable would also terminate the program.
    Raiser.join();
}

TEST_F(ProcessRunner, TimeoutZeroWaitsForTheChild)
{
    QElapsedTimer Timer;
    Timer.start();
    // Already raised before the start, and the stall time of 100 ms is far shorter than the
    // child's 1.2 s sleep, so either one would cut the wait short if it were heeded.
    std::atomic_bool Stop{true};
    EXPECT_EQ(xWinExec("sh", "-c \"sleep 1.2; exit 7\"", QString(), 0, true, 0, &Stop, nullptr, 100), 7)
        << "without a time-out the stop flag and the stall time are ignored";
    EXPECT_GE(Timer.elapsed(), 1100);
}

TEST_F(ProcessRunner, WithoutWaitingAnswersAtOnce)
{
    const QString Marker = Dir.filePath("marker");
    QElapsedTimer Timer;
    Timer.start();
    QStringList Output{QStringLiteral("untouched")};
    // Marker is the first argument after the script and so arrives as $0. The result is 0 because
    // the child's own exit code is not yet known.
    EXPECT_EQ(xWinExecArgv({"sh", "-c", "sleep 2; echo done > \"$0\"", Marker},
                           [&] {
                               TExecOptions Options = Waited(10000, &Output);
                               Options.Wait = false;
                               return Options;
                           }()),
              0);
    // well below the child's two seconds, even on a loaded machine
    EXPECT_LT(Timer.elapsed(), 1500);
    EXPECT_EQ(Output, QStringList{QStringLiteral("untouched")});
    // Waits up to 200 x 50 ms = 10 s. It also keeps Dir alive until the child has written its file
    // there.
    for (int I = 0; I < 200 && !QFile::exists(Marker); ++I)
        QThread::msleep(50);
    EXPECT_TRUE(QFile::exists(Marker)) << "the detached child runs on";
}

TEST_F(ProcessRunner, SignalledChildReportsTheSignal)
{
    // The shell kills itself; the result follows the shell convention of 128 plus the signal
    // number, here 128 + 15 = 143.
    EXPECT_EQ(xWinExecArgv({"sh", "-c", "kill -TERM $$"}, Waited(5000)), 128 + SIGTERM);
}

TEST_F(ProcessRunner, CommandLineLengthLimit)
{
    // "sh -c exit " + padding: $0 of the shell, ignored.
    const QString Head = QStringLiteral("-c exit ");
    // "sh " takes 3 characters and Head 8, so the padding is the limit minus 11 and the whole line
    // lands exactly on the limit.
    const QString Fits = Head + QString(int(MaxCommandLineLength) - 3 - Head.size(), u'a');
    ASSERT_EQ(QStringLiteral("sh ").size() + Fits.size(), MaxCommandLineLength);
    EXPECT_EQ(xWinExec("sh", Fits, QString(), 0, true, 10000), 0);
    try {
        xWinExec("sh", Fits + u'a', QString(), 0, true, 10000);
        ADD_FAILURE() << "started";
    } catch (const EExecError& E) {
        EXPECT_EQ(E.Message(), QStringLiteral("Command line exceeds maximum allowed length."));
    }
    EXPECT_EQ(xWinExec("  sh  ", Fits + QStringLiteral("   "), QString(), 0, true, 10000), 0)
        << "blanks at the ends do not count";
}

TEST_F(ProcessRunner, MergeEnvironment)
{
    // Sorted without regard to case, as the merge expects. The first entry is named "=C:", so its
    // separator is the second equals sign.
    const QStringList Parent{"=C:=C:\\x", "ALPHA=1", "Beta=2", "GAMMA=3", "PATH=/bin"};
    struct TCase
    {
        QStringList Vars;
        QStringList Block;
    };
    // An existing name is replaced in place and a new one goes to its sorted position ignoring
    // case: "Boo" lands between "Beta" and "GAMMA", "aaa" before "ALPHA".
    const std::vector<TCase> Cases = {
        {{"GAMMA=new"}, {"=C:=C:\\x", "ALPHA=1", "Beta=2", "GAMMA=new", "PATH=/bin"}},
        {{"Boo=x"}, {"=C:=C:\\x", "ALPHA=1", "Beta=2", "Boo=x", "GAMMA=3", "PATH=/bin"}},
        {{"ZED=z", "aaa=a"}, {"=C:=C:\\x", "aaa=a", "ALPHA=1", "Beta=2", "GAMMA=3", "PATH=/bin", "ZED=z"}},
        {{"=C:=D:\\"}, {"=C:=D:\\", "ALPHA=1", "Beta=2", "GAMMA=3", "PATH=/bin"}},
        {{"EMPTY="}, {"=C:=C:\\x", "ALPHA=1", "Beta=2", "EMPTY=", "GAMMA=3", "PATH=/bin"}},
    };
    for (const TCase& Case : Cases) {
        const QString Block = MergeEnvironment(Parent, Case.Vars);
        // One null ends the last entry and a second ends the block; chopping both leaves just the
        // separators for the split.
        ASSERT_TRUE(Block.endsWith(QStringLiteral("%1%1").arg(QChar(0)))) << qPrintable(Case.Vars.join(' '));
        EXPECT_EQ(Block.chopped(2).split(QChar(0)), Case.Block) << qPrintable(Case.Vars.join(' '));
    }
    // One malformed entry voids the whole result, even next to a good one such as "OK=1".
    EXPECT_TRUE(MergeEnvironment(Parent, {"NOEQUALS"}).isEmpty());
    EXPECT_TRUE(MergeEnvironment(Parent, {"OK=1", "=x"}).isEmpty()) << "\"=\" must follow the first character";
}

TEST_F(ProcessRunner, ChildEnvironmentOverride)
{
    const TScopedEnv Existing("PBS_EXISTING", "old");
    // Runs a shell with Env as override and returns the first line it prints. The "-" form prints
    // "unset" only for a variable that does not exist, so an empty one could be told apart.
    const auto Value = [](const QString& Env, const QString& Name) {
        QStringList Output;
        TExecOptions Options;
        Options.TimeoutMs = 10000;
        Options.Output = &Output;
        Options.Env = Env;
        xWinExecArgv({"sh", "-c", QStringLiteral("echo \"${%1-unset}\"").arg(Name)}, Options);
        return Output.value(0);
    };
    EXPECT_EQ(Value("PBS_EXISTING=new", "PBS_EXISTING"), "new");
    EXPECT_EQ(Value("PBS_FRESH=1", "PBS_FRESH"), "1");
    EXPECT_EQ(Value("PBS_FRESH=1", "PBS_EXISTING"), "old");
    EXPECT_EQ(Value("malformed", "PBS_EXISTING"), "old") << "a bad override leaves the environment as it is";
    EXPECT_EQ(Value("malformed", "malformed"), "unset");
}

TEST_F(ProcessRunner, CpuTimeOfProcesses)
{
    EXPECT_GE(GetProcessCPUTime(::getpid()), 0);
    // Zero, negative numbers and a pid above what Linux hands out name no single process and give
    // -1.
    EXPECT_EQ(GetProcessCPUTime(0), -1);
    EXPECT_EQ(GetProcessCPUTime(-5), -1);
    EXPECT_EQ(GetProcessCPUTime(2147483000), -1);
}

TEST_F(ProcessRunner, ChildDiesWithItsParent)
{
    const QString PidFile = Dir.filePath("child.pid");
    QProcess Helper;
    // The variable goes into a copy of the environment, so this process and the other tests do not
    // see it.
    QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
    Env.insert(QStringLiteral("PBS_RUNNER_HELPER_PIDFILE"), PidFile);
    Helper.setProcessEnvironment(Env);
    Helper.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=None")});
    ASSERT_TRUE(Helper.waitForStarted(5000));
    for (int I = 0; I < 200 && !QFile::exists(PidFile); ++I)
        QThread::msleep(25);
    QFile File(PidFile);
    ASSERT_TRUE(File.open(QIODevice::ReadOnly)) << "the helper started no child";
    // The file holds the number and a line end. It must be positive before it is used, since kill
    // treats 0 and negative values as process groups.
    const pid_t Child = File.readAll().trimmed().toInt();
    ASSERT_GT(Child, 0);
    EXPECT_FALSE(ProcessGone(Child));

    ::kill(pid_t(Helper.processId()), SIGKILL);
    // The helper got SIGKILL and had no chance to end its child itself. Waiting here also reaps
    // the helper.
    Helper.waitForFinished(5000);
    bool Gone = false;
    for (int I = 0; I < 100 && !Gone; ++I) {
        Gone = ProcessGone(Child);
        if (!Gone)
            QThread::msleep(20);
    }
    EXPECT_TRUE(Gone) << "child " << Child << " outlived its parent";
    // Keeps a failed run from leaving the 60 s sleep behind.
    if (!Gone)
        ::kill(Child, SIGKILL);
}

}  // namespace
