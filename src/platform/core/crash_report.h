#pragma once
// Crash reports: units register handlers that add their own lines and
// attachment file names to a report; the program's last-chance error
// handler collects them and writes the report folder.

#include <QString>
#include <QStringList>

#include <functional>

struct TCrashReport
{
    QStringList Lines;        // custom text, one entry a line
    QStringList Attachments;  // names of files to send with the report
};

using TCrashReportHandler = std::function<void(TCrashReport& Report)>;

// Registers Handler and returns its id; handlers run in registration order.
int AddCrashReportHandler(TCrashReportHandler Handler);
void RemoveCrashReportHandler(int Id);

// Runs every registered handler on a fresh report. A handler that raises
// leaves a line saying so and the others still run: a report is still wanted.
TCrashReport CollectCrashReport();

// Creates Folder and writes "report.txt" into it (program, time, Error,
// the report's lines, the attachments taken and left) and copies every
// attachment that is an existing file smaller than MaxAttachmentSize bytes
// (copies of equal names are numbered). Returns the report file's name.
// Raises EFCreateError when the report itself cannot be written.
QString WriteCrashReport(const QString& Folder, const QString& Error, const TCrashReport& Report,
                         qint64 MaxAttachmentSize);
