#pragma once
// The command line of the command-line tools of both programs and the checks
// made before any work: the source must be a readable, non-empty regular
// file, the destination a file its folder lets us write (or replace), not
// the source itself. Every message is one line on stderr.

#include "platform/core/errors.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <map>
#include <optional>

// Exit codes of the tools.
enum TToolExit
{
    teDone = 0,
    teFailed = 1,
    teNoConverter = 2,
    teUsage = 2,
    // Done, but a limit cut the result short: the file holds less than the
    // whole source.
    teTruncated = 3
};

// A failure of a tool: its one-line message and the code the tool ends with.
class EToolFailure : public Exception
{
public:
    explicit EToolFailure(const QString& Message, int ExitCode = teFailed) : Exception(Message), ExitCode(ExitCode) {}
    int ExitCode;
};

// The options a tool takes besides --time-limit and --memory-limit (which
// only a tool that TakesLimits has).
struct TToolOptions
{
    QString Name;          // "doc_to_html_run"
    QStringList Switches;  // options without a value ("--text")
    QStringList Valued;    // options with a value ("--format")
    bool TakesLimits = true;
};

struct TToolArguments
{
    QString Source;
    QString Dest;
    QStringList Switches;               // the switches given
    std::map<QString, QString> Values;  // the valued options given
    // --time-limit in seconds, --memory-limit in bytes (given in megabytes).
    std::optional<qint64> TimeLimitSeconds;
    std::optional<qint64> MemoryLimitBytes;
};

// Parses the command line (a wrong one ends with teUsage), refuses a source
// that is no readable, non-empty regular file ("cannot read SRC: REASON")
// or a destination that cannot be written ("cannot write DST: REASON"),
// then runs AStarted with the platform and message handler the tools run
// under (offscreen unless QT_QPA_PLATFORM says otherwise, Qt's diagnostics
// kept off the one-line report). The answer is the exit code.
int RunCheckedTool(int argc, char** argv, const TToolOptions& Options,
                   const std::function<int(const TToolArguments& Args)>& AStarted);
// Prints AText on one line of stderr, whatever line breaks it holds.
void PrintToolLine(const QString& AText);
// AMessage, with ASource before it unless it names the file already.
QString NamingSource(const QString& ASource, const QString& AMessage);
// Runs AWork and answers its exit code; a failure prints its one line
// (an allocation that fails "SRC was not converted: out of memory") and
// answers its code, teFailed but for an EToolFailure's own.
int RunReportingFailures(const QString& ASource, const std::function<int()>& AWork);
