#pragma once
// The CSS scanner every reader of style text stands on: it cuts UTF-16 text
// into tokens, one per call, and exposes the current token for the caller to
// copy. It deviates from the CSS syntax on purpose where documents rely on
// it: characters U+0080 to U+00FF are delimiters, "50 %" is one percentage,
// a number with an unknown unit is a dimension without unit (or, for legacy
// colours such as 3366ff, an identifier).

#include "pressbench/dom/ht_string_parser.h"

#include <QList>
#include <QString>
#include <QtGlobal>

// Ordinals are stored and compared by the consumers: keep the order.
enum TCSSTokenType : quint8
{
    ctUnknown,     // never produced by the scanner
    ctIdent,       // also a number whose unknown unit was dropped
    ctAtKeyword,   // Name keeps the "@"
    ctString,      // Name is the decoded content without quotes
    ctBlockStart,  // "{"
    ctBlockEnd,    // "}"
    ctHash,        // Name without the "#"
    ctNumber,
    ctPercentage,
    ctDimension,
    ctURI,       // Name is the address
    ctCDO,       // "<!--"
    ctCDC,       // "-->"
    ctComment,   // Name is the text between "/*" and "*/"
    ctFunction,  // lower-cased name; the "(" is the next token
    ctColon,
    ctSemicolon,
    ctComma,
    ctOpenPar,
    ctClosePar,
    ctDelimiter,  // any other single character below U+0100
    ctOpenBr,
    ctCloseBr,
    ctSlash,  // "/" not starting a comment
    ctSpace   // a run of white space
};

// Units of dimensions, shared with the measures.
enum TMeasureUnit : quint8
{
    muPX,
    muPercent,
    muIN,
    muMM,
    muPt,
    muCM,
    muEM,
    muEX,
    muPC,
    muMS,
    muS,
    muREM,
    muVW,
    muVH,
    muDeg,
    muCH,
    muVMIN,
    muVMAX,
    muCQW,
    muCQH,
    muCQMIN,
    muCQMAX,
    muNone
};

struct TCSSToken
{
    TCSSTokenType CType = ctUnknown;
    // Decoded name, string content or address; the source text of a number,
    // percentage or dimension (sign, "%" and unit letters included); the
    // character itself for single-character tokens.
    QString Name;
    qint32 StartPos = 0;  // 1-based index of the first character in the source
    qint32 EndPos = 0;    // 1-based index of the last character
    qint32 Flags = 0;     // never set by the scanner; 1 marks a cached system colour
    // The value of a number, percentage or dimension; consumers reuse the
    // storage to cache a parsed colour (0xAARRGGBB).
    union
    {
        float AsFloat = 0;
        quint32 Color;
    };
    TMeasureUnit MUnit = muNone;  // meaningful for percentages and dimensions
};

using TCSSTokens = QList<TCSSToken>;
using PCSSToken = TCSSToken*;
using PCSSTokens = TCSSTokens*;

class TCSSTokenizer
{
public:
    // A leading U+FEFF and the characters up to U+0020 after it are skipped.
    // Without ParseNumbers numbers keep their text but get no value.
    TCSSTokenizer(const QString& Text, bool ParseNumbers);
    TCSSTokenizer(const TCSSTokenizer&) = delete;
    TCSSTokenizer& operator=(const TCSSTokenizer&) = delete;

    // Reads the next token into Token. False with Eof set (and Token
    // cleared to ctUnknown) at the end of the text; also False, without
    // Eof, for a white-space token that reaches the end of the text.
    bool NextToken();

    TCSSToken Token;
    bool Eof = false;
    // "{" seen minus "}" seen, never below 0.
    qint32 BlockDepth = 0;
    const bool ParseNumbers;

private:
    QChar At(qsizetype Offset) const;  // U+0000 past the end
    qint32 IndexOf(const QChar* P) const;
    void SetSingle(TCSSTokenType Type);
    void ReadSpace();
    void ReadName();
    void ReadURL();
    void ReadString();
    void ReadComment();
    void ReadNumber();
    void ReadUnit(const QChar* Start);
    // Appends the escape at FParser.p (after the "\") to Out and passes it.
    void AppendNameEscape(QString& Out);
    void AppendStringEscape(QString& Out);

    TStringParser FParser;
    const QChar* const FBase;  // the first character, for positions
};
