/*
 * Hands an error event to one replaceable writer and falls back to syslog while none is installed.
 * Reporting and replacing share the same function-local static, so a new writer takes effect with
 * the next report.
 */
#include "platform/core/event_log.h"

#include <syslog.h>
#include <utility>

namespace {

TEventLogWriter& InstalledWriter()
{
    static TEventLogWriter Writer;
    return Writer;
}

void WriteToSyslog(const QString& Source, const QString& Message)
{
    // openlog keeps the ident pointer until closelog, so it must outlive both.
    const QByteArray Ident = Source.toUtf8();
    ::openlog(Ident.constData(), LOG_PID, LOG_USER);
    ::syslog(LOG_ERR, "%s", Message.toUtf8().constData());
    ::closelog();
}

}  // namespace

void ReportToEventLog(const QString& Source, const QString& Message)
{
    if (Source.isEmpty())
        return;
    // An empty std::function tests false, so that state alone selects syslog.
    if (const TEventLogWriter& Writer = InstalledWriter())
        Writer(Source, Message);
    else
        WriteToSyslog(Source, Message);
}

TEventLogWriter SetEventLogWriter(TEventLogWriter Writer)
{
    return std::exchange(InstalledWriter(), std::move(Writer));
}
