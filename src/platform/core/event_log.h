#pragma once
// The system's error log. Events go to syslog at LOG_ERR under the source's
// name; tests install a writer of their own to see what was reported.

#include <QString>

#include <functional>

// Reports one error event with Message as its text under the name Source.
// Nothing is reported for an empty Source.
void ReportToEventLog(const QString& Source, const QString& Message);

using TEventLogWriter = std::function<void(const QString& Source, const QString& Message)>;

// Installs Writer in place of syslog (empty restores syslog) and returns the
// writer installed before (empty when it was syslog).
TEventLogWriter SetEventLogWriter(TEventLogWriter Writer);
