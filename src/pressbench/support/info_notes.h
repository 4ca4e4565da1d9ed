#pragma once
// Side notes of converters about a result (a picture that could not be read,
// a format that could not be written), the conversion time budget, and a
// deferred note list that hands a note on at program end only when the
// output it belongs to looks missing or broken. The two note sinks discard
// their notes unless a host installs its own.

#include <QList>
#include <QString>

#include <functional>

// The general note file callers name when a note belongs to no one output.
inline const QString InfoTxtFileName = QStringLiteral("!Info.txt");

struct TDeferredWebInfo
{
    QString Dest;  // output file the note belongs to
    QString Msg;   // note text
};
using TDeferredWebInfoArray = QList<TDeferredWebInfo>;

// A note sink: Note and the file it is about (or the note file to add it to).
using TInfoNoteSink = std::function<void(const QString& Note, const QString& Target)>;
struct TInfoNoteSinks
{
    TInfoNoteSink AppendInfoFile;    // empty: notes are discarded
    TInfoNoteSink WriteInfoMessage;  // empty: notes are discarded
};
// Installs a host's sinks and returns the ones installed before.
TInfoNoteSinks SetInfoNoteSinks(TInfoNoteSinks Sinks);

// Milliseconds a conversion may take: the time limit of HtmlToPdfLimits
// (at most Default); 0, no budget, when the limit is 0.
int GetConversionTimeLeft(int Default);
// Adds Note to the note file FileName (callers pass InfoTxtFileName).
void AppendInfoFile(const QString& Note, const QString& FileName);
// Attaches Note to the output Dest.
void WriteInfoMessage(const QString& Note, const QString& Dest);

// Keeps Note for Dest until FlushDeferredInfo; the same note for the same
// output (name compared ignoring case) is kept once. An empty Dest is
// ignored. With QM_NO_DEFERREDNOAPPINFO=1 the note goes to WriteInfoMessage
// at once.
void DeferInfoMessage(const QString& Note, const QString& Dest);
// Empties the deferred list and passes each note, in order of arrival, to
// WriteInfoMessage when its output does not look valid. Runs at program end.
void FlushDeferredInfo();

// Dest is larger than 100 bytes, or SiblingOutputExists.
bool OutputLooksValid(const QString& Dest);
// The result was written under a sibling name: Dest as a complete ".zip" of
// more than 100 bytes, or DOCX/DOC, XLSX/XLS, HTML/HTM swapped with more
// than 100 bytes.
bool SiblingOutputExists(const QString& Dest);
