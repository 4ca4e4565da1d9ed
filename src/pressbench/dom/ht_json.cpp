/*
 * Splits JSON text into tokens and reads name and value pairs from them. A 256-entry table
 * classifies the first character, and NextToken picks the reader from that class; the token's
 * type, text and numbers stay in public fields until the next call overwrites them. The member
 * reader works on the tokenizer's current token, so its consumer must advance the tokenizer to a
 * name before each NextNameValue. Malformed strings and members raise EHtJSONParserException.
 */
#include "pressbench/dom/ht_json.h"

#include "pressbench/dom/ht_text.h"

#include <array>

namespace {

enum TJSONCharClass : unsigned char
{
    // Must stay the zero value: characters the table builder does not assign keep it.
    jcUnknown,
    jcWord,
    jcPunctuation,
    jcQuote,
    jcNumber,
    jcBlank
};

constexpr std::array<TJSONCharClass, 256> MakeCharClasses()
{
    std::array<TJSONCharClass, 256> T{};
    for (int c = 'a'; c <= 'z'; ++c)
        T[c] = jcWord;
    T['_'] = jcWord;
    for (const char c : {'{', '}', '[', ']', ':', ','})
        T[static_cast<unsigned char>(c)] = jcPunctuation;
    T['"'] = jcQuote;
    T['\''] = jcQuote;
    for (int c = '0'; c <= '9'; ++c)
        T[c] = jcNumber;
    T['-'] = jcNumber;
    T['.'] = jcNumber;
    for (const char c : {'\t', '\n', '\r', ' '})
        T[static_cast<unsigned char>(c)] = jcBlank;
    return T;
}

constexpr std::array<TJSONCharClass, 256> CharClasses = MakeCharClasses();

TJSONCharClass ClassOf(QChar c)
{
    // Code units from 256 up have no table entry.
    return c.unicode() < 256 ? CharClasses[c.unicode()] : jcUnknown;
}

// Wider than the set that starts a word: digits, hyphens and capitals may follow, so a-1 is one
// token.
bool IsIdentChar(QChar c)
{
    const char16_t u = c.unicode();
    return u == u'-' || u == u'_' || (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
}

[[noreturn]] void JSONError(const QString& Message)
{
    throw EHtJSONParserException(Message);
}

}  // namespace

THtJSONTokenizer::THtJSONTokenizer(const QString& Text) : Parser(Text)
{
    // No token is read here, so TokenType stays jtUnknown until the first NextToken call.
    Parser.RaiseException = true;
    Parser.SkipBlanks();
}

bool THtJSONTokenizer::NextToken()
{
    if (Parser.Empty()) {
        Eof = true;
        return false;
    }
    TokenStart = Offset();
    const QChar c = *Parser.p;
    switch (ClassOf(c)) {
    case jcWord: ReadIdent(); break;
    case jcUnknown:
        ReadIdent();
        // Set after ReadIdent, which assigns a type of its own. Capitals have no class in the
        // table, so an unquoted Name is consumed whole but reported as jtUnknown.
        TokenType = jtUnknown;
        break;
    case jcQuote: ReadString(); break;
    case jcBlank:
        Parser.SkipBlanks();
        TokenType = jtSpace;
        Value.clear();
        TokenEnd = Offset();
        // Trailing blanks count as the end of the input, so the caller gets False at once and not
        // a last jtSpace token.
        Eof = Parser.Empty();
        return !Eof;
    case jcPunctuation:
        switch (c.unicode()) {
        case u',': TokenType = jtComma; break;
        case u'{': TokenType = jtObjectStart; break;
        case u'}': TokenType = jtObjectEnd; break;
        case u'[': TokenType = jtArrayStart; break;
        case u']': TokenType = jtArrayEnd; break;
        default: TokenType = jtColon; break;
        }
        Value = c;
        ++Parser.p;
        break;
    case jcNumber: {
        const QChar* Start = Parser.p;
        TokenType = Parser.ReadIntOrFloat(IntValue, FloatValue) ? jtInt : jtFloat;
        // The text is the span the number reader moved over, so Value keeps the spelling of the
        // source.
        Value = QString(Start, Parser.p - Start);
        break;
    }
    }
    TokenEnd = Offset();
    return true;
}

bool THtJSONTokenizer::NextNSToken()
{
    do {
        if (!NextToken())
            return false;
    } while (TokenType == jtSpace);
    return true;
}

void THtJSONTokenizer::NextRequiredToken()
{
    if (!NextNSToken())
        JSONError(QStringLiteral("Token expected"));
}

void THtJSONTokenizer::ReadIdent()
{
    const QChar* Start = Parser.p;
    // The first character is taken whatever it is, so an unknown one still moves the cursor on and
    // a token loop cannot stall.
    if (Parser.p < Parser.pend)
        ++Parser.p;
    while (Parser.p < Parser.pend && IsIdentChar(*Parser.p))
        ++Parser.p;
    Value = QString(Start, Parser.p - Start);
    TokenType = Value == u"true" || Value == u"false" || Value == u"null" ? jtValue : jtIdent;
}

void THtJSONTokenizer::ReadString()
{
    // A reference to the parser's cursor: advancing p advances the tokenizer. Plain text is copied
    // in runs, each appended when an escape or the closing quote ends it. Value and TokenType are
    // set only once the string is complete.
    const QChar*& p = Parser.p;
    const QChar* const End = Parser.pend;
    const QChar Quote = *p++;
    QString Text;
    const QChar* Segment = p;  // start of the text since the last escape
    auto BadEscape = [&] { JSONError(QStringLiteral("Incorrect unicode escape at line %1").arg(Parser.Line())); };
    // Reads Count hexadecimal digits as one code unit.
    auto ReadHexUnit = [&](int Count) {
        unsigned Code = 0;
        for (int i = 0; i < Count; ++i) {
            const int d = p < End ? HexDigitValue(*p) : -1;
            // BadEscape throws, so the -1 for a missing or invalid digit never enters Code. The
            // digits 0041 build 0, 0, 4 and then 65, the letter A.
            if (d < 0)
                BadEscape();
            Code = Code * 16 + unsigned(d);
            ++p;
        }
        return QChar(char16_t(Code));
    };
    for (;;) {
        if (p >= End)
            JSONError(QStringLiteral("Unterminated string"));
        const QChar c = *p;
        // Only the opening kind of quote closes the string, so the other kind may stand inside it
        // unescaped.
        if (c == Quote)
            break;
        if (c.unicode() < 0x20)
            JSONError(QStringLiteral("Unescaped control symbol #%1 in %2")
                          .arg(c.unicode())
                          .arg(QStringView(Segment, p - Segment)));
        if (c != u'\\') {
            ++p;
            continue;
        }
        Text.append(Segment, p - Segment);
        if (++p >= End)
            JSONError(QStringLiteral("Unterminated string"));
        const char16_t e = (p++)->unicode();
        switch (e) {
        case u'"':
        case u'/':
        case u'\\': Text.append(QChar(e)); break;
        case u'b': Text.append(QChar(u'\b')); break;
        case u'f': Text.append(QChar(u'\f')); break;
        case u'n': Text.append(QChar(u'\n')); break;
        case u'r': Text.append(QChar(u'\r')); break;
        case u't': Text.append(QChar(u'\t')); break;
        // One escape yields one UTF-16 unit, so a character beyond the basic plane takes two
        // escapes in a row, whose units end up side by side.
        case u'u': Text.append(ReadHexUnit(4)); break;
        case u'x': Text.append(ReadHexUnit(2)); break;
        default: BadEscape();
        }
        Segment = p;
    }
    Text.append(Segment, p - Segment);
    ++p;
    Value = Text;
    TokenType = jtString;
}

void THtJSONTokenizer::ReadComment()
{
    // Drops the two slashes without checking them, so the cursor must already stand on them.
    Parser.Skip(2);
    const QChar* Start = Parser.p;
    // The line ends at CR or LF alike, so LF-only text keeps its next lines.
    while (Parser.p < Parser.pend && *Parser.p != u'\r' && *Parser.p != u'\n')
        ++Parser.p;
    Value = QString(Start, Parser.p - Start);
    // CR and LF are tested in turn, so a CR LF pair is consumed as one line end. Value holds
    // neither.
    if (Parser.p < Parser.pend && *Parser.p == u'\r')
        ++Parser.p;
    if (Parser.p < Parser.pend && *Parser.p == u'\n')
        ++Parser.p;
    TokenType = jtComment;
}

THtJSONParser::THtJSONParser(const QString& Text) : Names(256, false)
{
    if (!Text.isEmpty())
        Tokenizer = std::make_unique<THtJSONTokenizer>(Text);
}

THtJSONTokenType THtJSONParser::NextNameValue()
{
    if (!Tokenizer)
        JSONError(QStringLiteral("Name expected"));
    THtJSONTokenizer& T = *Tokenizer;
    if (T.TokenType != jtIdent && T.TokenType != jtValue && T.TokenType != jtString)
        JSONError(QStringLiteral("Name expected"));
    // The name must be looked up and stored before the next token is read, because the colon
    // replaces T.Value. A repeated name reuses its existing entry.
    auto* Pair = Names.GetPair(T.Value);
    if (!Pair)
        Pair = Names.AddObject(T.Value, nullptr);
    Name = Pair->Name;
    if (!T.NextNSToken() || T.TokenType != jtColon)
        JSONError(QStringLiteral("Name expected"));
    if (!T.NextNSToken())
        JSONError(QStringLiteral("Value expected"));
    // For a: 12 the result is jtInt with 12 in the tokenizer's IntValue. For an object or array
    // only the opening bracket has been read, and the consumer continues from there.
    switch (T.TokenType) {
    case jtIdent:
    case jtString:
    case jtValue: return jtIdent;
    case jtObjectStart:
    case jtArrayStart:
    case jtInt:
    case jtFloat: return T.TokenType;
    default: JSONError(QStringLiteral("Value expected"));
    }
}
