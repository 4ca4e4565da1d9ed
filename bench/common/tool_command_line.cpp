#include "common/tool_command_line.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString TimeLimitOption = QStringLiteral("--time-limit");
const QString MemoryLimitOption = QStringLiteral("--memory-limit");

QString ErrnoText(int AErrno)
{
    return QString::fromLocal8Bit(std::strerror(AErrno));
}

QString UsageLine(const TToolOptions& Options)
{
    QString Line = QStringLiteral("usage: ") + Options.Name;
    for (const QString& S : Options.Switches)
        Line += QStringLiteral(" [%1]").arg(S);
    for (const QString& V : Options.Valued)
        Line += QStringLiteral(" [%1 %2]").arg(V, V.mid(2).toUpper());
    if (Options.TakesLimits)
        Line += QStringLiteral(" [--time-limit SECONDS] [--memory-limit MB]");
    return Line + QStringLiteral(" SRC DST");
}

[[noreturn]] void WrongCommandLine(const TToolOptions& Options, const QString& AReason)
{
    throw EToolFailure(AReason + QStringLiteral(" (") + UsageLine(Options) + u')', teUsage);
}

// A count of 0 or more; 0 means no limit.
qint64 LimitValue(const TToolOptions& Options, const QString& AOption, const QString& AValue)
{
    bool Ok = false;
    const qint64 Value = AValue.toLongLong(&Ok);
    if (!Ok || Value < 0 || Value > (qint64(1) << 40))
        WrongCommandLine(Options,
                         QStringLiteral("%1 needs a whole number of 0 or more, not \"%2\"").arg(AOption, AValue));
    return Value;
}

bool StatFile(const QString& AName, struct stat& St)
{
    return ::stat(QFile::encodeName(AName).constData(), &St) == 0;
}

}  // namespace

// One line on stderr, whatever line breaks the message holds.
void PrintToolLine(const QString& AText)
{
    QString Line = AText.trimmed();
    Line.replace(u'\r', u' ').replace(u'\n', u' ');
    std::fprintf(stderr, "%s\n", Line.toLocal8Bit().constData());
}

namespace {

TToolArguments ParseToolArguments(int argc, char** argv, const TToolOptions& Options)
{
    TToolArguments Args;
    QStringList Files;
    bool OptionsEnd = false;
    for (int i = 1; i < argc; ++i) {
        const QString A = QString::fromLocal8Bit(argv[i]);
        if (OptionsEnd || !A.startsWith(u'-') || A == u'-') {
            Files << A;
        } else if (A == QLatin1String("--")) {
            OptionsEnd = true;
        } else if (Options.Switches.contains(A)) {
            Args.Switches << A;
        } else if (Options.Valued.contains(A)
                   || (Options.TakesLimits && (A == TimeLimitOption || A == MemoryLimitOption))) {
            if (++i >= argc)
                WrongCommandLine(Options, QStringLiteral("%1 needs a value").arg(A));
            Args.Values[A] = QString::fromLocal8Bit(argv[i]);
        } else {
            WrongCommandLine(Options, QStringLiteral("unknown option \"%1\"").arg(A));
        }
    }
    if (Files.size() != 2)
        WrongCommandLine(Options, QStringLiteral("a source and a destination are needed"));
    Args.Source = Files.at(0);
    Args.Dest = Files.at(1);
    if (const auto T = Args.Values.find(TimeLimitOption); T != Args.Values.end())
        Args.TimeLimitSeconds = LimitValue(Options, TimeLimitOption, T->second);
    if (const auto M = Args.Values.find(MemoryLimitOption); M != Args.Values.end())
        Args.MemoryLimitBytes = LimitValue(Options, MemoryLimitOption, M->second) * 1024 * 1024;
    return Args;
}

// A source must be a readable, non-empty regular file: a folder, a device,
// a FIFO or a socket would block or never end.
void CheckToolSource(const QString& ASource)
{
    const auto Refuse = [&ASource](const QString& AReason) {
        throw EToolFailure(QStringLiteral("cannot read %1: %2").arg(ASource, AReason));
    };
    struct stat St
    {};
    if (!StatFile(ASource, St))
        Refuse(ErrnoText(errno));
    if (S_ISDIR(St.st_mode))
        Refuse(QStringLiteral("it is a folder"));
    if (!S_ISREG(St.st_mode))
        Refuse(QStringLiteral("it is not a regular file"));
    if (St.st_size == 0)
        Refuse(QStringLiteral("the file is empty"));
    // Asked without opening it: the format detection and the reader open it.
    if (::faccessat(AT_FDCWD, QFile::encodeName(ASource).constData(), R_OK, AT_EACCESS) != 0)
        Refuse(ErrnoText(errno));
}

// The destination's folder must exist and take a new file, or the
// destination itself must be writable (the checked save copies over it
// then); it must not be a folder, a device or the source itself.
void CheckToolDestination(const QString& ASource, const QString& ADest)
{
    const auto Refuse = [&ADest](const QString& AReason) {
        throw EToolFailure(QStringLiteral("cannot write %1: %2").arg(ADest, AReason));
    };
    const QString Folder = QFileInfo(ADest).absolutePath();
    struct stat FolderSt
    {};
    if (!StatFile(Folder, FolderSt))
        Refuse(QStringLiteral("folder %1: %2").arg(Folder, ErrnoText(errno)));
    if (!S_ISDIR(FolderSt.st_mode))
        Refuse(QStringLiteral("%1 is not a folder").arg(Folder));
    struct stat DestSt
    {};
    const bool Exists = StatFile(ADest, DestSt);
    if (Exists) {
        if (S_ISDIR(DestSt.st_mode))
            Refuse(QStringLiteral("it is a folder"));
        if (!S_ISREG(DestSt.st_mode))
            Refuse(QStringLiteral("it is not a regular file"));
        struct stat SourceSt
        {};
        if (StatFile(ASource, SourceSt) && SourceSt.st_dev == DestSt.st_dev && SourceSt.st_ino == DestSt.st_ino)
            Refuse(QStringLiteral("it is the source itself"));
    }
    if (::access(QFile::encodeName(Folder).constData(), W_OK | X_OK) == 0)
        return;
    const int FolderErrno = errno;
    if (!Exists || ::access(QFile::encodeName(ADest).constData(), W_OK) != 0)
        Refuse(ErrnoText(FolderErrno));
}

// Qt's and the engine's diagnostics would break the one-line report; only a
// fatal one, which ends the tool, is shown.
void QuietToolMessages(QtMsgType AType, const QMessageLogContext&, const QString& AText)
{
    if (AType == QtFatalMsg)
        PrintToolLine(AText);
}

}  // namespace

int RunCheckedTool(int argc, char** argv, const TToolOptions& Options,
                   const std::function<int(const TToolArguments& Args)>& AStarted)
{
    TToolArguments Args;
    try {
        Args = ParseToolArguments(argc, argv, Options);
        CheckToolSource(Args.Source);
        CheckToolDestination(Args.Source, Args.Dest);
    } catch (const EToolFailure& E) {
        PrintToolLine(E.Message());
        return E.ExitCode;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(QuietToolMessages);
    return AStarted(Args);
}

// A reader's message names the file it failed on, so the line is clear
// without the command that was run.
QString NamingSource(const QString& ASource, const QString& AMessage)
{
    return AMessage.contains(ASource) ? AMessage : QStringLiteral("%1: %2").arg(ASource, AMessage);
}

int RunReportingFailures(const QString& ASource, const std::function<int()>& AWork)
{
    // Made beforehand: printing it allocates nothing, so it also serves when
    // printing another failure runs out of memory.
    const QByteArray OutOfMemoryLine =
        QStringLiteral("%1 was not converted: out of memory\n").arg(ASource).toLocal8Bit();
    try {
        try {
            return AWork();
        } catch (const EToolFailure& E) {
            PrintToolLine(E.Message());
            return E.ExitCode;
        } catch (const Exception& E) {
            PrintToolLine(NamingSource(ASource, E.Message()));
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception& E) {
            PrintToolLine(NamingSource(ASource, QString::fromLocal8Bit(E.what())));
        }
    } catch (const std::bad_alloc&) {
        std::fputs(OutOfMemoryLine.constData(), stderr);
    }
    return teFailed;
}
