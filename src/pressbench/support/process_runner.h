#pragma once
// Starts outside programs (ImageMagick, ffmpeg) from an argument list, never
// through a shell, optionally waits with a time-out, a stop flag and a stall
// detector, and captures standard output and error. A waited child runs in
// its own process group and is killed when the thread that started it (and
// so the program) ends, so no waited child outlives the program.

#include "platform/core/errors.h"

#include <QString>
#include <QStringList>

#include <atomic>

#include <sys/types.h>

DECLARE_EXCEPTION(EExecError, Exception)

// Result when waiting ended before the child did; the child was then killed.
constexpr int ExecStillActive = 259;
// Result when the child's exit status could not be read.
constexpr int ExecExitCodeUnknown = 2147483647;
// Captured output beyond this many bytes is dropped.
constexpr qsizetype MaxCaptureBytes = qsizetype(16) << 20;
// Longest command line xWinExec accepts.
constexpr qsizetype MaxCommandLineLength = 32767;

struct TExecOptions
{
    QString Folder;                              // working folder; empty = the caller's
    quint16 ShowWindow = 0;                      // callers pass 0 (hidden); windows are the desktop's business
    bool Wait = true;                            // without waiting: no capture, no group, no kill on exit
    int TimeoutMs = 0;                           // 0 or less: no limit
    const std::atomic_bool* StopFlag = nullptr;  // ends waiting early once true
    QStringList* Output = nullptr;               // with Wait: receives the output and error lines
    int StallMs = 0;                             // above 0: a child using no CPU time this long is hung
    QString Env;                                 // one NAME=VALUE override; empty = the parent's environment
};

// Runs Argv (program first: a name searched on PATH, or a path). Returns the
// child's exit code (128 + signal number when a signal ended it),
// ExecStillActive when the time-out, the stop flag or the stall detector
// ended waiting, ExecExitCodeUnknown when the status could not be read, and
// 0 without waiting. A program that cannot be started raises EExecError with
// the system's error code and text.
int xWinExecArgv(const QStringList& Argv, const TExecOptions& Options);

// The command line trim(trim(App) + " " + Params), split by SplitCommandLine,
// run by xWinExecArgv. A command line longer than MaxCommandLineLength raises
// EExecError "Command line exceeds maximum allowed length.".
int xWinExec(const QString& App, const QString& Params, const QString& Folder, quint16 ShowWindow, bool Wait,
             int TimeoutMs, const std::atomic_bool* StopFlag = nullptr, QStringList* Output = nullptr, int StallMs = 0,
             const QString& Env = QString());

// Splits a command line into arguments at blanks outside double quotes. The
// quotes group and are removed ("a b"c gives a bc, "" an empty argument);
// backslashes are ordinary characters, so Windows-form paths pass unchanged.
QStringList SplitCommandLine(const QString& CommandLine);

// The parent's environment with the NAME=VALUE overrides Vars merged in:
// entries separated by a zero character and ended by an extra one. Empty (the
// child inherits the environment unchanged) when an override has no "=" after
// its first character.
QString BuildEnvironmentBlock(const QStringList& Vars);
// The same over the entries of Parent: an entry whose name equals an
// override's is dropped; the overrides, sorted by name (ASCII case ignored),
// are written before the first kept entry whose name sorts after theirs.
QString MergeEnvironment(const QStringList& Parent, const QStringList& Vars);

// User plus system CPU time of the process in 100 ns units; -1 when unreadable.
qint64 GetProcessCPUTime(pid_t Pid);
