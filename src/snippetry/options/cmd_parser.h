#pragma once
// TToken: a cursor tokenizer over one text with a configurable set of blank
// characters. TCmdParser: turns a converter command line into "name=value"
// lines against the list of known key names; what the lines mean is left to
// the key tables.

#include "platform/core/errors.h"
#include "snippetry/foundation/string_routines.h"

#include <QString>
#include <QStringList>

#include <vector>

DECLARE_EXCEPTION(EInvalidParam, Exception)

class TToken
{
public:
    TToken(const QString& ASource, const TSysCharSet& ABlanks);

    // New text: the cursor goes back to the start and Dest is cleared.
    const QString& Source() const { return FSource; }
    void SetSource(const QString& ASource);

    // Positions are 1-based: N is the next character to read, LastN the
    // cursor before the last skip.
    int L = 0;
    int N = 1;
    int LastN = 1;
    TSysCharSet Blanks;
    QString Dest;  // text collected by the Copy operations
    QString tkEOL = QStringLiteral("\r\n");

    bool Eof() const { return N > L; }
    bool Bof() const { return N <= L; }
    QChar CurrentChar() const;  // #0 past the end

    QChar SkipChar();
    // The run of blanks at the cursor; stops right after a BreakSymbol
    // (#0: no break).
    QString SkipBlanks(QChar BreakSymbol = QChar());
    QString SkipToken();  // the run of non-blanks at the cursor
    QString SkipWord();   // blanks, then the token
    // Length characters, or nothing at the end.
    QString SkipSymbol(int Length = 1);
    QString SkipSpace();  // tab, line feed, carriage return and space
    QString SkipDigit();  // "-", "." and 0 to 9
    // The text before Token (and Token itself when IncludeToken); without
    // Token, the rest of the text.
    QString SkipToToken(const QString& Token, bool IncludeToken = false);
    QString SkipToToken(const QString& Token, bool IncludeToken, bool& Found);
    QString SkipToTokenInsensitive(const QString& Token, bool IncludeToken = false);
    QString SkipToEOL();  // the line; the line break is consumed, not returned
    QString SkipToEOF();
    void SkipHTMLTags();

    // Cursor to the nearest Token ending before it: its start with
    // IncludeToken, else just past it. False (no move) when there is none.
    bool PriorToToken(const QString& Token, bool IncludeToken);
    // The non-blank run ending at the cursor; the cursor moves to the blank
    // before it (0 when the run starts the text).
    QString PriorToken();

    void First() { N = 1; }
    void Last() { N = L; }
    void Prior() { N = LastN; }

    // Each Copy operation skips as its Skip twin and appends the text to Dest.
    QString CopyBlanks(QChar BreakSymbol = QChar());
    QString CopyToken();
    QString CopySymbol();
    QString CopySpace();
    QString CopyToToken(const QString& Token, bool IncludeToken = false);
    QString CopyToEOL();
    QString CopyToEOF();
    QString CopyLast();  // the text from LastN to the cursor
    QString CopyLast(const QString& SPrior);
    void CopyDest(const QString& ADest) { Dest += ADest; }

private:
    bool IsBlank(int Pos) const { return Blanks.Contains(FSource[Pos - 1]); }
    // Moves the cursor to Pos (LastN keeps where it was) and returns the
    // text passed over.
    QString MoveTo(int Pos);
    template <class TAccept>
    QString SkipWhile(TAccept Accept, QChar BreakSymbol = QChar());
    QString SkipToTokenCase(const QString& Token, bool IncludeToken, Qt::CaseSensitivity Case, bool* Found);
    QString Collect(const QString& Text);

    QString FSource;
};

class TCmdParser
{
public:
    // Keys: the known key names, one per line; a line starting with "-"
    // names a switch (a key without a value). Cmd: the whole command line,
    // the program name first.
    TCmdParser(const QStringList& Keys, const QString& Cmd);

    // Fills Params: "key=value" for a key with its value, "-key=" for a
    // switch, "%N=value" for the N-th positional argument after the program
    // name. Raises EInvalidParam for a leading unknown key.
    void Execute();

    const QStringList& Params() const { return FParams; }
    // The positional arguments before the first known key; a "list" key
    // counts as one and restarts the count after it.
    int UnknowParams() const { return FUnknowParams; }

private:
    struct TKey
    {
        QString Name;
        bool Switch = false;
    };
    const TKey* FindKey(const QString& Name) const;
    const TKey* FindKeyPrefix(const QString& Token, int& Length) const;
    bool NextIsKey(const TToken& Token) const;

    QString FCmd;
    std::vector<TKey> FKeys;
    QStringList FParams;
    int FUnknowParams = -1;
};
