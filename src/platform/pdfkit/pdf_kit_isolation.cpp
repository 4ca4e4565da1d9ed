/*
 * Forks a child that runs the work and writes the returned bytes into a pipe, while the parent
 * collects them under a deadline. A crash or hang therefore ends only the child. The parent learns
 * of success through two signals together: the pipe closing in time and an exit status of 0.
 */
#include "platform/pdfkit/pdf_kit_isolation.h"

#include <QElapsedTimer>
#include <QtGlobal>

#include <cerrno>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

bool RunIsolated(const std::function<QByteArray()>& Work, int TimeoutMs, QByteArray& Result)
{
    int Pipe[2];
    if (pipe2(Pipe, O_CLOEXEC) != 0)
        return false;
    const pid_t Child = fork();
    if (Child < 0) {
        close(Pipe[0]);
        close(Pipe[1]);
        return false;
    }
    if (Child == 0) {
        close(Pipe[0]);
        // The result says whether the work succeeded; its messages would only
        // clutter the error output.
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        int Code = 1;
        try {
            const QByteArray Data = Work();
            qsizetype Done = 0;
            // A pipe may accept only part of the data per call, so the loop goes on from Done.
            while (Done < Data.size()) {
                const ssize_t Written = write(Pipe[1], Data.constData() + Done, size_t(Data.size() - Done));
                if (Written < 0 && errno == EINTR)
                    continue;
                if (Written <= 0)
                    break;
                Done += Written;
            }
            Code = Done == Data.size() ? 0 : 1;
        } catch (...) {
            // Any failure in the child is the work's failure.
        }
        // _exit skips the exit handlers and stdio buffers inherited from the parent, which would
        // otherwise run or be flushed twice.
        _exit(Code);
    }
    // While the parent held its own write end open, read would never report the end of the data.
    close(Pipe[1]);
    QElapsedTimer Timer;
    Timer.start();
    bool TimedOut = false;
    char Buffer[65536];
    for (;;) {
        // The deadline covers the whole run: after 40 s of a 60 s limit, poll waits at most 20 s
        // more.
        const qint64 Left = TimeoutMs - Timer.elapsed();
        pollfd Poll{Pipe[0], POLLIN, 0};
        const int Ready = Left > 0 ? poll(&Poll, 1, int(Left)) : 0;
        if (Ready < 0 && errno == EINTR)
            continue;
        if (Ready <= 0) {
            TimedOut = true;
            kill(Child, SIGKILL);
            break;
        }
        const ssize_t Count = read(Pipe[0], Buffer, sizeof Buffer);
        if (Count < 0 && errno == EINTR)
            continue;
        if (Count <= 0)
            break;
        Result.append(Buffer, Count);
    }
    close(Pipe[0]);
    int Status = 0;
    while (waitpid(Child, &Status, 0) < 0 && errno == EINTR) {
    }
    // On false, Result may already hold part of the output.
    return !TimedOut && WIFEXITED(Status) && WEXITSTATUS(Status) == 0;
}
