#pragma once
// The tab-separated text log of a conversion: one line per processed file or
// message, written at once to a log file or to standard output or standard
// error, with counters of errors, successes and warnings that the conversion
// reads at its end.
//
// The file is opened, appended to and closed for every line, so it can be
// read, moved or deleted between lines, and writers in other processes
// interleave by line. A line that cannot reach its file is reported to the
// system's error log and dropped; the caller sees no error.

#include "snippetry/foundation/xml_log.h"  // TLogMode, shared with the XML log

#include <QString>

#include <array>
#include <mutex>

enum TLogInfo
{
    liError,
    liMessage,
    liSuccess,
    liWarning,
    liDebug
};
// lvError writes errors and warnings only; lvDetail every kind but liDebug.
enum TLogVerbosity
{
    lvError,
    lvDetail
};

// "error", "message", "success", "warning", "debug".
QString LogInfoText(TLogInfo Info);

class TxLogFile
{
public:
    // A log without a target: its lines fail to reach a file of empty name.
    TxLogFile();
    explicit TxLogFile(const QString& AFileName);
    ~TxLogFile();
    TxLogFile(const TxLogFile&) = delete;
    TxLogFile& operator=(const TxLogFile&) = delete;

    // Sets the target and zeroes the counters. "stdout" and "stderr" (in any
    // case) name the standard handles; any other name is a file whose folder
    // is created, and which is emptied in lmOverwrite mode. A failure is shown
    // to the user; the name stays set and later lines fail as described above.
    void SetFilename(const QString& Value);
    const QString& Filename() const { return FFileName; }

    TLogVerbosity Verbosity() const { return FVerbosity; }
    void SetVerbosity(TLogVerbosity Value) { FVerbosity = Value; }
    TLogMode Mode() const { return FMode; }
    void SetMode(TLogMode Value) { FMode = Value; }

    int Errors() const { return FSummary[liError]; }
    int Successes() const { return FSummary[liSuccess]; }
    int Warnings() const { return FSummary[liWarning]; }

    // Counts Info and writes its line when the verbosity asks for it. A
    // success for the same file as the last success is ignored altogether.
    void Add(TLogInfo Info, const QString& FileName, const QString& Msg);
    // Writes Str and a CR LF to the target. Raises EWriteError when an open
    // target refuses the bytes.
    void AddRaw(const QString& Str);
    // Counts Info without writing (for callers that write their own lines).
    void IncSummary(TLogInfo Info);

private:
    void PrepareLogFile();
    void AppendToFile(const QByteArray& Line);

    QString FFileName;
    int FStdHandle = -1;  // standard output or error while that is the target
    TLogVerbosity FVerbosity = lvError;
    TLogMode FMode = lmOverwrite;
    std::array<int, liDebug + 1> FSummary{};
    QString FLastSuccessFile;
    std::recursive_mutex FLock;  // Add writes through AddRaw while holding it
};
