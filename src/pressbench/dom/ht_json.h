#pragma once
// JSON read token by token over the engine's string cursor, and a member
// reader on top that interns member names.

#include "pressbench/dom/ht_dictionary.h"
#include "pressbench/dom/ht_string_parser.h"

#include "platform/core/errors.h"

#include <QString>

#include <cstdint>
#include <memory>

DECLARE_EXCEPTION(EHtJSONParserException, Exception)

enum THtJSONTokenType
{
    jtUnknown,
    jtIdent,
    jtString,
    jtValue,
    jtSpace,
    jtComma,
    jtObjectStart,
    jtObjectEnd,
    jtArrayStart,
    jtArrayEnd,
    jtColon,
    jtInt,
    jtFloat,
    jtComment
};

class THtJSONTokenizer
{
public:
    // Leading blanks are skipped.
    explicit THtJSONTokenizer(const QString& Text);

    // The next token; False at the end of the input (Eof then True) or
    // after blanks that run to it.
    bool NextToken();
    // Tokens until one that is not jtSpace.
    bool NextNSToken();
    // As NextNSToken, raising "Token expected" at the end.
    void NextRequiredToken();
    void ReadIdent();
    // A string in double or single quotes; raises on control characters,
    // bad escapes and a missing closing quote.
    void ReadString();
    // A "//" comment up to the end of its line. NextToken never reads one;
    // callers that allow comments do.
    void ReadComment();

    TStringParser Parser;  // RaiseException set
    THtJSONTokenType TokenType = jtUnknown;
    QString Value;  // token text; the decoded text of a string
    std::int64_t IntValue = 0;
    double FloatValue = 0;
    int TokenStart = 0;  // 0-based
    int TokenEnd = 0;
    bool Eof = false;  // EOF would clash with the C library macro

private:
    int Offset() const { return int(Parser.p - Parser.s.constData()); }
};

class THtJSONParser
{
public:
    explicit THtJSONParser(const QString& Text);

    // Reads a member at the current token: name, ":" and the value token,
    // on which the tokenizer stays. Answers jtIdent for words, strings and
    // literals, else the value's type.
    THtJSONTokenType NextNameValue();

    THtStringList<> Names;                        // interned member names
    QString Name;                                 // the current member name
    std::unique_ptr<THtJSONTokenizer> Tokenizer;  // none for an empty text
    int Depth = 0;                                // free for the consumer's nesting count
};
