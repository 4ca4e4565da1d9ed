#pragma once
// The HTML tokenizer: cuts HTML or XML text into tokens for the pull parser.
// It reads the whole document as one UTF-16 string, decodes character
// references in text and quoted values, reads script and style bodies raw and
// interns tag names. Malformed markup becomes text or ordinary tokens; the only
// failure is an invalid tag name in XML mode.

#include "platform/core/errors.h"
#include "pressbench/dom/ht_dictionary.h"
#include "pressbench/dom/ht_string_parser.h"
#include "pressbench/dom/html_tag_ids.h"
#include "pressbench/dom/html_token_type.h"

#include <QString>
#include <QVarLengthArray>

#include <array>
#include <cstdint>
#include <memory>

// Malformed XML met by the tokenizer or the pull parser.
DECLARE_EXCEPTION(EHtmlParserException, Exception)

// ASCII-only case rules of tag and attribute names.
bool HtAsciiSameText(QStringView A, QLatin1StringView Lower);  // Lower is given in lower case
QString HtAsciiLower(const QString& S);                        // S itself when it has no upper-case ASCII letter
// The hash a node keeps of its tag: of the ASCII-lowercased name.
std::int32_t HtTagNameHash(const QString& Tag);

// One interned tag name with what nodes derive from it, worked out once per
// distinct name instead of once per element.
class THtStringRec
{
public:
    explicit THtStringRec(const QString& AValue);
    QString Value;
    THtTagId TagId;
    std::int32_t TagHash;  // of the ASCII-lowercased name
};

// Interned names keyed by their Value; owns its records.
class THtStringRecDictionary : public THtObjectDictionary<THtStringRec>
{
public:
    explicit THtStringRecDictionary(int Capacity);
    // The stored record of Name, added when new.
    const THtStringRec& Intern(QStringView Name);
};

class THTMLTokenizer
{
public:
    // Skips leading characters up to U+0020.
    THTMLTokenizer(const QString& Text, bool ACaseSensitive);
    THTMLTokenizer(const THTMLTokenizer&) = delete;
    THTMLTokenizer& operator=(const THTMLTokenizer&) = delete;

    // Reads the next token into TokenType and Value. False at the end of the
    // input (Eof is then set) and when a run of blanks reaches the end.
    // AllowString False skips quotes that begin a token inside a tag.
    bool NextToken(bool AllowString);

    // Continues on a re-decoded remainder of the input; positions then count
    // from the new text.
    void Restart(const QString& Text);
    // Line feeds before the cursor, for error messages.
    int Line() const { return Parser.Line(); }
    // 1-based cursor position.
    qsizetype Position() const { return Parser.Pos(); }
    // The source text of the current token.
    QStringView TokenText() const;

    TStringParser Parser;
    // The last tag name read is "script" or "style" in any case; cleared by "/".
    THtTagId LastRawBodyTag = tgOther;
    bool InTag = false;
    bool CaseSensitive;  // False: tag names are ASCII-lowercased
    THTMLTokenType TokenType = htUnknown;
    QString Value;  // kinds without text keep the previous value
    // The interned record of a tag name just read into Value; null for
    // other tokens and without TagNames.
    const THtStringRec* ValueTag = nullptr;
    qsizetype TokenStart = 0;
    qsizetype TokenEnd = 0;
    bool Eof = false;
    bool XMLMode = false;
    bool BrowserMode = false;                    // lenient browser rules for references
    THtStringRecDictionary* TagNames = nullptr;  // not owned

private:
    enum TSearchKind
    {
        skCommentEnd,
        skCDataEnd,
        skDirectiveEnd,
        skTagEnd,
        skScriptEnd,
        skStyleEnd,
        skCount
    };
    // A remembered answer of one forward search, so that repeated searches
    // for a missing terminator never rescan the same text.
    struct TSearchCache
    {
        qsizetype From = -1;
        qsizetype Found = -1;
    };

    const QChar* Begin() const { return Parser.pend - Parser.s.size(); }
    QChar Peek(const QChar* P, qsizetype Offset) const { return P + Offset < Parser.pend ? P[Offset] : QChar(0); }
    // Index of the next occurrence of the kind's terminator at or after
    // From, -1 when there is none.
    qsizetype Find(TSearchKind Kind, qsizetype From);
    qsizetype Search(TSearchKind Kind, qsizetype From) const;

    // The token readers; each leaves the cursor after its token. ReadMarkup
    // answers False for an empty declaration, which yields no token.
    bool ReadMarkup(const QChar* P);
    void ReadTagName(const QChar* P);
    // After "</" the word is an end tag's name.
    void ReadWord(const QChar* P, bool AfterTagClose);
    // Puts a tag name into Value and ValueTag, ASCII-lowered unless
    // CaseSensitive; answers the name as stored.
    QStringView SetNameValue(QStringView Name, bool HasUpper);
    void ReadText(const QChar* P, bool LessThanPrefix);
    void ReadQuoted(const QChar* P);
    void ReadRawBody(const QChar* P, bool IsScript);
    [[noreturn]] void RaiseInvalidTagName(const QChar* P);
    // Decodes the reference at P (an "&") into Out; answers the position
    // after it. A non-reference gives "&" and the position after it.
    const QChar* DecodeReference(const QChar* P, QString& Out);
    void AppendCodePoint(std::uint32_t Code, QString& Out) const;

    std::array<TSearchCache, skCount> FSearches{};
    QVarLengthArray<QChar, 64> FLoweredName;  // SetNameValue's buffer
};
