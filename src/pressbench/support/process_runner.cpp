/*
 * Runs external programs, either detached or watched until they end, and prepares their command
 * lines and environments. A run resolves the program, forks, and learns through a close-on-exec
 * pipe whether exec succeeded. A waited child gets its own process group and its output is read
 * during the wait, so that a full pipe cannot block it. The wait ends with the child, a time-out,
 * a stop flag or a stall in CPU time; in the last three cases the whole group is killed. Failures
 * to start are thrown as EExecError, while an unfinished run is told by its return value.
 */
#include "pressbench/support/process_runner.h"

#include "pressbench/support/file_util.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QStringDecoder>

#include <algorithm>
#include <chrono>
#include <climits>
#include <thread>
#include <vector>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Trace of waits and terminations; silent unless the category is enabled.
Q_LOGGING_CATEGORY(lcExec, "axpressbench.exec", QtWarningMsg)

using TClock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Length of one wait in WaitWatched, and so roughly the delay until a raised stop flag is noticed.
constexpr int SliceMs = 250;
constexpr int CpuSampleMs = 1000;
// How long a killed child is given to be reaped.
constexpr int TerminateWaitMs = 3000;
// Waiting step when the system offers no process descriptor to poll.
constexpr int FallbackPollMs = 10;

qint64 MsSince(TClock::time_point Since)
{
    return std::chrono::duration_cast<milliseconds>(TClock::now() - Since).count();
}

EExecError SystemError(int Code)
{
    return EExecError(QStringLiteral("System Error.  Code: %1.\n%2").arg(Code).arg(SysErrorMessage(Code)));
}

// What the child needs, prepared before fork: after it only
// async-signal-safe calls are allowed.
struct TLaunchPlan
{
    QByteArray Program;
    std::vector<QByteArray> Args;
    std::vector<QByteArray> Env;
    QByteArray Folder;
    bool Guarded = false;  // waited: own group, killed with its parent

    // Builds the null-terminated array execve expects. The pointers borrow the buffers of List,
    // which must stay alive and unchanged until exec.
    static std::vector<char*> Pointers(std::vector<QByteArray>& List)
    {
        std::vector<char*> Result;
        for (QByteArray& Item : List)
            Result.push_back(Item.data());
        Result.push_back(nullptr);
        return Result;
    }
};

// Sends the error number to the parent waiting in Start. It uses _exit because the parent's exit
// handlers and static destructors must not run in the forked copy.
[[noreturn]] void ReportAndExit(int ReportFd)
{
    // Saved first, since write may change errno.
    const int Error = errno;
    [[maybe_unused]] const ssize_t Ignored = ::write(ReportFd, &Error, sizeof Error);
    ::_exit(127);
}

[[noreturn]] void RunChild(const TLaunchPlan& Plan, char* const* Argv, char* const* Envp, int ReportFd, int OutFd,
                           pid_t Parent)
{
    // The signal mask survives exec; a signal blocked in the calling thread would stay blocked in
    // the new program.
    sigset_t None;
    ::sigemptyset(&None);
    ::sigprocmask(SIG_SETMASK, &None, nullptr);
    // Exec resets caught signals but leaves ignored ones ignored, so each is set to its default.
    // The calls for SIGKILL and SIGSTOP fail, which does not matter.
    struct sigaction Default = {};
    Default.sa_handler = SIG_DFL;
    for (int Signal = 1; Signal < NSIG; ++Signal)
        ::sigaction(Signal, &Default, nullptr);

    // The own group lets Terminate reach the child's descendants as well. The parent may have died
    // before the death signal was set up, in which case no signal would come; the comparison with
    // getppid covers that gap.
    if (Plan.Guarded) {
        ::setpgid(0, 0);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != Parent)
            ::_exit(127);
    } else {
        // Detached: an intermediate process ends at once, so the program never
        // has to reap the child and the child outlives it.
        const pid_t Grandchild = ::_Fork();
        if (Grandchild < 0)
            ReportAndExit(ReportFd);
        if (Grandchild > 0)
            ::_exit(0);
    }
    if (OutFd >= 0) {
        ::dup2(OutFd, STDOUT_FILENO);
        ::dup2(OutFd, STDERR_FILENO);
    }
    // The program path was made absolute before the fork, so changing the folder does not alter
    // which file is run.
    if (!Plan.Folder.isEmpty() && ::chdir(Plan.Folder.constData()) != 0)
        ReportAndExit(ReportFd);
    ::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
    ::execve(Plan.Program.constData(), Argv, Envp);
    // Reached only when execve failed. The report pipe still works, because close_range marked the
    // descriptors for closing on exec instead of closing them.
    ReportAndExit(ReportFd);
}

// A started child and the read end of its output pipe.
class TChild
{
public:
    TChild() = default;
    TChild(const TChild&) = delete;
    TChild& operator=(const TChild&) = delete;
    ~TChild()
    {
        CloseFd(PidFd);
        CloseFd(OutFd);
    }

    // Returns once the program has been executed, or throws with the child's error number when it
    // could not be.
    void Start(const QStringList& Argv, const TExecOptions& Options, bool Capture);

    // Waits up to Ms (below 0: without limit) for the child to end, reading
    // its output meanwhile. True once it ended.
    bool WaitFor(qint64 Ms);
    // Kills the child and its process group.
    void Terminate() const
    {
        ::kill(-Pid, SIGKILL);
        ::kill(Pid, SIGKILL);
    }
    // Reads what the pipe holds now; writers left behind are not waited for.
    void DrainOutput() { ReadOutput(); }

    // A child ended by a signal gives 128 plus its number, as shells do: SIGKILL, 9, gives 137.
    // The unknown code stands for a child still running or one whose status was lost.
    int ExitCode() const
    {
        if (!StatusKnown)
            return ExecExitCodeUnknown;
        if (WIFEXITED(Status))
            return WEXITSTATUS(Status);
        if (WIFSIGNALED(Status))
            return 128 + WTERMSIG(Status);
        return ExecExitCodeUnknown;
    }

    pid_t Pid = -1;
    // True only when the output pipe was really created; the caller's list is left alone
    // otherwise.
    bool Captured = false;
    QByteArray Output;

private:
    // Resets the descriptor to -1, so that it is not closed again after the system has given the
    // number to something else.
    static void CloseFd(int& Fd)
    {
        if (Fd >= 0)
            ::close(Fd);
        Fd = -1;
    }
    bool TryReap();
    void ReadOutput();

    int PidFd = -1;
    int OutFd = -1;
    bool Ended = false;
    bool StatusKnown = false;
    int Status = 0;
};

// A name with a slash is taken relative to the caller's current folder, not to Options.Folder, and
// is not checked for existence: exec reports that. A bare name is searched in PATH and gives an
// empty string when not found.
QString ResolveProgram(const QString& Name)
{
    if (Name.contains(u'/'))
        return QFileInfo(Name).absoluteFilePath();
    return QStandardPaths::findExecutable(Name);
}

std::vector<QByteArray> EnvironmentFor(const QString& Override)
{
    // An override without "=" gives an empty block, and the child then gets the caller's
    // environment unchanged.
    const QString Block = Override.isEmpty() ? QString() : BuildEnvironmentBlock({Override});
    const QStringList Entries = Block.isEmpty() ? QProcessEnvironment::systemEnvironment().toStringList()
                                                : Block.split(QChar(0), Qt::SkipEmptyParts);
    std::vector<QByteArray> Result;
    for (const QString& Entry : Entries)
        Result.push_back(Entry.toLocal8Bit());
    return Result;
}

void TChild::Start(const QStringList& Argv, const TExecOptions& Options, bool Capture)
{
    const QString Program = ResolveProgram(Argv.first());
    if (Program.isEmpty())
        throw SystemError(ENOENT);
    TLaunchPlan Plan;
    Plan.Program = QFile::encodeName(Program);
    // The first argument stays as the caller wrote it; only Plan.Program holds the resolved path.
    for (const QString& Arg : Argv)
        Plan.Args.push_back(QFile::encodeName(Arg));
    Plan.Env = EnvironmentFor(Options.Env);
    Plan.Folder = QFile::encodeName(Options.Folder);
    Plan.Guarded = Options.Wait;
    std::vector<char*> ArgPtrs = TLaunchPlan::Pointers(Plan.Args);
    std::vector<char*> EnvPtrs = TLaunchPlan::Pointers(Plan.Env);

    int Report[2];
    if (::pipe2(Report, O_CLOEXEC) != 0)
        throw SystemError(errno);
    int Out[2] = {-1, -1};
    // If the pipe cannot be created, the program still runs, with its output uncaptured.
    Captured = Capture && ::pipe2(Out, O_CLOEXEC) == 0;

    const pid_t Parent = ::getpid();
    const pid_t Forked = ::fork();
    if (Forked == 0)
        RunChild(Plan, ArgPtrs.data(), EnvPtrs.data(), Report[1], Out[1], Parent);
    // Kept before the close calls below, which may overwrite errno.
    const int ForkError = errno;
    ::close(Report[1]);
    // While the parent held a write end, the output pipe would not reach its end.
    CloseFd(Out[1]);
    OutFd = Out[0];
    if (Forked < 0) {
        ::close(Report[0]);
        throw SystemError(ForkError);
    }

    // The report pipe closes on exec; an error number arrives when the child
    // could not be started.
    int ChildError = 0;
    ssize_t Got;
    do {
        Got = ::read(Report[0], &ChildError, sizeof ChildError);
    } while (Got < 0 && errno == EINTR);
    ::close(Report[0]);
    // End of file, a read of 0, means that exec closed the pipe and the program is running.
    const bool Failed = Got == sizeof ChildError;
    if (Failed || !Plan.Guarded) {
        // The failed child, or the intermediate of a detached one, has ended.
        int Ignored;
        ::waitpid(Forked, &Ignored, 0);
    }
    if (Failed)
        throw SystemError(ChildError);
    Pid = Forked;
    // Non-blocking reads let ReadOutput stop at an empty pipe even while a descendant still holds
    // the write end.
    if (OutFd >= 0)
        ::fcntl(OutFd, F_SETFL, ::fcntl(OutFd, F_GETFL) | O_NONBLOCK);
    // The descriptor becomes readable when the child ends, so poll can wait for the end and for
    // output together. Where the call fails it is -1, and WaitFor checks at short intervals.
    if (Plan.Guarded)
        PidFd = int(::syscall(SYS_pidfd_open, Pid, 0));
}

// Collects the child without blocking. Ended is remembered because the process number may be
// reused once the child is reaped and must not be waited for again.
bool TChild::TryReap()
{
    if (Ended)
        return true;
    const pid_t Reaped = ::waitpid(Pid, &Status, WNOHANG);
    if (Reaped == Pid) {
        Ended = StatusKnown = true;
    } else if (Reaped < 0 && errno != EINTR) {
        // Someone else reaped the child: it ended, its status is lost.
        Ended = true;
    }
    return Ended;
}

void TChild::ReadOutput()
{
    char Buffer[65536];
    while (OutFd >= 0) {
        const ssize_t Got = ::read(OutFd, Buffer, sizeof Buffer);
        if (Got < 0 && errno == EINTR)
            continue;
        if (Got < 0)
            return;  // nothing more for now
        if (Got == 0) {
            // Closing at end of file also takes the pipe out of the poll set; a pipe left there
            // would wake each poll at once.
            CloseFd(OutFd);
            return;
        }
        // Output beyond MaxCaptureBytes is read and thrown away: if reading stopped, the child
        // would block on a full pipe.
        const qsizetype Room = MaxCaptureBytes - Output.size();
        if (Room > 0)
            Output.append(Buffer, std::min<qsizetype>(Room, Got));
    }
}

bool TChild::WaitFor(qint64 Ms)
{
    const TClock::time_point Start = TClock::now();
    for (;;) {
        // Checked before the time, so a child that ended right at the limit counts as ended. With
        // Ms 0 this makes exactly one check.
        if (TryReap())
            return true;
        qint64 Left = -1;
        if (Ms >= 0) {
            Left = Ms - MsSince(Start);
            if (Left <= 0)
                return false;
        }
        int PollMs = Left < 0 ? -1 : int(std::min<qint64>(Left, INT_MAX));
        if (PidFd < 0)
            PollMs = PollMs < 0 ? FallbackPollMs : std::min(PollMs, FallbackPollMs);
        pollfd Fds[2];
        nfds_t Count = 0;
        if (PidFd >= 0)
            Fds[Count++] = {PidFd, POLLIN, 0};
        if (OutFd >= 0)
            Fds[Count++] = {OutFd, POLLIN, 0};
        // With neither descriptor there is nothing to poll. PollMs is at most FallbackPollMs here,
        // since PidFd is missing.
        if (Count == 0) {
            std::this_thread::sleep_for(milliseconds(PollMs));
            continue;
        }
        // The output pipe is added last, so it is the final entry whenever it is open. A hang-up
        // shows in revents too and leads ReadOutput to the end of file.
        if (::poll(Fds, Count, PollMs) > 0 && OutFd >= 0 && Fds[Count - 1].revents != 0)
            ReadOutput();
    }
}

// Waits in slices until the child ends, the time-out passes, the stop flag
// is raised or the child stops using CPU time for longer than StallMs.
bool WaitWatched(TChild& Child, const QString& App, const TExecOptions& Options)
{
    const TClock::time_point Start = TClock::now();
    bool Sampled = false;
    qint64 LastCpu = -1;
    TClock::time_point LastSampleAt = Start;
    TClock::time_point LastChange = Start;
    for (;;) {
        if (Child.WaitFor(SliceMs))
            return true;
        // The first sample is taken after the first slice, later ones at least CpuSampleMs apart.
        if (Options.StallMs > 0 && (!Sampled || MsSince(LastSampleAt) >= CpuSampleMs)) {
            Sampled = true;
            LastSampleAt = TClock::now();
            const qint64 Cpu = GetProcessCPUTime(Child.Pid);
            // An unreadable CPU time, -1, counts as a change and restarts the stall clock, so a
            // failed reading does not kill the child.
            if (Cpu >= 0 && Cpu == LastCpu) {
                if (MsSince(LastChange) > Options.StallMs) {
                    qCDebug(lcExec).noquote()
                        << App << "stalled: no CPU time for" << Options.StallMs << "ms, terminating";
                    return false;
                }
            } else {
                LastCpu = Cpu;
                LastChange = LastSampleAt;
            }
        }
        // Tested between slices only, so the limit can be passed by about one slice: 600 ms ends
        // near 750.
        if (MsSince(Start) >= Options.TimeoutMs)
            return false;
        if (Options.StopFlag && Options.StopFlag->load())
            return false;
    }
}

// Output lines as a text file reader sees them: a byte-order mark picks the
// encoding, else UTF-8; CR, LF and CR LF end lines.
QStringList DecodeLines(const QByteArray& Bytes)
{
    const auto Encoding = QStringConverter::encodingForData(Bytes);
    QStringDecoder Decoder(Encoding.value_or(QStringConverter::Utf8));
    const QString Text = Decoder.decode(Bytes);
    QStringList Lines;
    qsizetype From = 0;
    for (qsizetype I = 0; I < Text.size(); ++I) {
        if (Text[I] != u'\r' && Text[I] != u'\n')
            continue;
        // Blank lines are kept: "a", CR LF, LF, "b" gives "a", "" and "b".
        Lines << Text.mid(From, I - From);
        if (Text[I] == u'\r' && I + 1 < Text.size() && Text[I + 1] == u'\n')
            ++I;
        From = I + 1;
    }
    // A last line without a line end still counts, while a final line end adds no empty line.
    if (From < Text.size())
        Lines << Text.mid(From);
    return Lines;
}

QString EnvName(const QString& Entry)
{
    // The search starts at 1 because a name may itself begin with "=": "=C:=x" has the name "=C:".
    const qsizetype Equal = Entry.indexOf(u'=', 1);
    return Equal < 0 ? Entry : Entry.left(Equal);
}

int CompareNames(const QString& A, const QString& B)
{
    // Case decides only between names that are otherwise equal, so "Path" and "PATH" remain two
    // names with a fixed order.
    const int Folded = QString::compare(A, B, Qt::CaseInsensitive);
    return Folded != 0 ? Folded : QString::compare(A, B, Qt::CaseSensitive);
}

}  // namespace

// Returns the exit code of a waited child, ExecStillActive when the wait was given up and the
// child killed, and 0 for a detached start. Without a positive time-out, the stop flag and the
// stall limit are not consulted.
int xWinExecArgv(const QStringList& Argv, const TExecOptions& Options)
{
    if (Argv.isEmpty() || Argv.first().isEmpty())
        throw SystemError(ENOENT);
    ConsoleLog(QStringLiteral("xWinExec: ") + Argv.join(u' '));
    TChild Child;
    Child.Start(Argv, Options, Options.Wait && Options.Output);
    if (!Options.Wait)
        return 0;

    const QString& App = Argv.first();
    bool Ended;
    if (Options.TimeoutMs <= 0) {
        Ended = Child.WaitFor(-1);
    } else if (Options.StopFlag || Options.StallMs > 0) {
        Ended = WaitWatched(Child, App, Options);
    } else {
        qCDebug(lcExec).noquote() << App << "WaitForSingleObject" << Options.TimeoutMs << "ms";
        Ended = Child.WaitFor(Options.TimeoutMs);
    }
    int Result = ExecStillActive;
    if (Ended) {
        Result = Child.ExitCode();
    } else {
        qCDebug(lcExec) << "TerminateProcess begin";
        Child.Terminate();
        // Reaps the killed child so that it does not remain as a zombie. Result keeps
        // ExecStillActive, which tells the caller that the run was cut short.
        Child.WaitFor(TerminateWaitMs);
        qCDebug(lcExec) << "TerminateProcess end";
    }
    // The child may have written between the last poll and its end; this fetches what is left in
    // the pipe.
    Child.DrainOutput();
    if (Child.Captured)
        *Options.Output = DecodeLines(Child.Output);
    return Result;
}

// App and Params are joined and split again, so an App path with blanks has to arrive in quotes.
int xWinExec(const QString& App, const QString& Params, const QString& Folder, quint16 ShowWindow, bool Wait,
             int TimeoutMs, const std::atomic_bool* StopFlag, QStringList* Output, int StallMs, const QString& Env)
{
    const QString CommandLine = (App.trimmed() + u' ' + Params).trimmed();
    if (CommandLine.size() > MaxCommandLineLength)
        throw EExecError(QStringLiteral("Command line exceeds maximum allowed length."));
    TExecOptions Options;
    Options.Folder = Folder;
    Options.ShowWindow = ShowWindow;
    Options.Wait = Wait;
    Options.TimeoutMs = TimeoutMs;
    Options.StopFlag = StopFlag;
    Options.Output = Output;
    Options.StallMs = StallMs;
    Options.Env = Env;
    return xWinExecArgv(SplitCommandLine(CommandLine), Options);
}

// Quotes group and are dropped, and may stand inside an argument: x"y z" gives "xy z". A backslash
// is an ordinary character, and an unclosed quote runs to the end of the line.
QStringList SplitCommandLine(const QString& CommandLine)
{
    QStringList Result;
    QString Current;
    bool Quoted = false;
    bool HaveArg = false;
    for (const QChar C : CommandLine) {
        if (C == u'"') {
            Quoted = !Quoted;
            // Set by the quote itself, so that a pair of quotes with nothing between them yields
            // an empty argument.
            HaveArg = true;
        } else if (!Quoted && (C == u' ' || C == u'\t' || C == u'\r' || C == u'\n')) {
            if (HaveArg)
                Result << Current;
            Current.clear();
            HaveArg = false;
        } else {
            Current += C;
            HaveArg = true;
        }
    }
    if (HaveArg)
        Result << Current;
    return Result;
}

// Merges Vars into Parent as entries ended by a null character, with one more to close the block.
// Parent A=1, C=3 with Vars B=2, C=4 gives A=1, B=2, C=4. One entry of Vars without "=" makes the
// whole result empty.
QString MergeEnvironment(const QStringList& Parent, const QStringList& Vars)
{
    for (const QString& Var : Vars) {
        if (Var.indexOf(u'=', 1) < 0)
            return QString();
    }
    QStringList Sorted = Vars;
    // Stable, so entries with the same name keep the order in which they were given.
    std::stable_sort(Sorted.begin(), Sorted.end(),
                     [](const QString& A, const QString& B) { return CompareNames(EnvName(A), EnvName(B)) < 0; });
    // Runs parallel to Sorted: Next indexes both lists.
    QStringList Names;
    for (const QString& Var : Sorted)
        Names << EnvName(Var);

    QString Block;
    qsizetype Next = 0;
    for (const QString& Entry : Parent) {
        const QString Name = EnvName(Entry);
        // The parent's entry is dropped when Vars has the same name, compared with case; the
        // replacement is added at its sorted place.
        if (Names.contains(Name))
            continue;
        for (; Next < Sorted.size() && CompareNames(Names[Next], Name) < 0; ++Next)
            Block += Sorted[Next] + QChar(0);
        Block += Entry + QChar(0);
    }
    for (; Next < Sorted.size(); ++Next)
        Block += Sorted[Next] + QChar(0);
    return Block + QChar(0);
}

QString BuildEnvironmentBlock(const QStringList& Vars)
{
    return MergeEnvironment(QProcessEnvironment::systemEnvironment().toStringList(), Vars);
}

// User plus system time of the process itself in units of 100 ns, or -1 when it cannot be read. At
// 100 ticks a second, 250 ticks give 25000000, which is 2.5 seconds.
qint64 GetProcessCPUTime(pid_t Pid)
{
    QFile Stat(QStringLiteral("/proc/%1/stat").arg(Pid));
    if (Pid <= 0 || !Stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray Line = Stat.readAll();
    // The command name in parentheses may hold blanks and parentheses itself.
    const qsizetype Close = Line.lastIndexOf(')');
    if (Close < 0)
        return -1;
    // The fields start after the parenthesis and a blank with the process state as index 0, which
    // puts user time at 11 and system time at 12.
    const QList<QByteArray> Fields = Line.mid(Close + 2).split(' ');
    if (Fields.size() < 13)
        return -1;
    bool UserOk = false;
    bool SystemOk = false;
    const qint64 Ticks = Fields[11].toLongLong(&UserOk) + Fields[12].toLongLong(&SystemOk);
    const long PerSecond = ::sysconf(_SC_CLK_TCK);
    if (!UserOk || !SystemOk || PerSecond <= 0)
        return -1;
    return Ticks * (10000000 / PerSecond);
}
