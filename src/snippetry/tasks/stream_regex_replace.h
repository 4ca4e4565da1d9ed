#pragma once
// A regular-expression pass over the bytes of a stream: every match is
// handed to a procedure that decides the replacement and where copying
// resumes. The pattern is matched byte-wise (no UTF mode).

#include <QByteArray>
#include <QString>

#include <functional>

class QIODevice;

// One match: the streams, the caller's context text and the match's byte
// position and length in InStream. A procedure may move ByteStart; copying
// of InStream resumes there.
struct TReplaceInfo
{
    QIODevice* InStream = nullptr;
    QIODevice* OutStream = nullptr;
    QString Context;
    qint64 ByteStart = 0;
    qint64 ByteLength = 0;
};

// Info of the match, and the new bytes to write (empty: none).
using TReplaceProc = std::function<void(TReplaceInfo& Info, QByteArray& NewPattern)>;

struct TReplaceParams
{
    bool IgnoreCase = true;
    TReplaceProc ReplaceProc;
    // Single-byte pattern text (PCRE syntax).
    QByteArray RegExp;
    bool IsUTF16 = false;
};

// Writes InStream (from position 0) to OutStream with every match of
// Params.RegExp replaced as the procedure decides: without a procedure a
// match is dropped. New text that starts with "data:image" is written in
// double quotes unless the byte before the match is a quote. Raises
// Exception for a pattern that does not compile.
void StreamRegExReplace(QIODevice& InStream, QIODevice& OutStream, const TReplaceParams& Params);
