/*
 * Splits HTML or XML text into tokens, one for each successful NextToken call, which leaves its
 * result in TokenType, Value and the TokenStart and TokenEnd offsets. InTag selects between two
 * grammars: outside a tag there is text and markup, inside it there are words, quotes, blanks and
 * signs. The previous token's kind and LastRawBodyTag carry context from call to call, so that a
 * tag's first word is read as its name and script or style bodies are taken whole. Tag names can
 * be interned in a shared dictionary, and searches for closing marks are cached to avoid scanning
 * the same text again.
 */
#include "pressbench/dom/html_tokenizer.h"

#include "pressbench/dom/ht_entities.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <bit>

namespace {

// Character classes inside a tag.
enum TTagCharClass : unsigned char
{
    // Must stay the zero value: MakeTagClasses starts from a zeroed table and fills in only the
    // other classes.
    ccOther,
    ccWord,
    ccBlank,
    ccQuote,
    ccLess,
    ccGreater,
    ccSlash,
    ccEq
};

// Built at compile time, so classifying a character inside a tag costs one look-up.
constexpr std::array<unsigned char, 256> MakeTagClasses()
{
    std::array<unsigned char, 256> Table{};
    for (const char c : std::string_view("#%-.:@_"))
        Table[static_cast<unsigned char>(c)] = ccWord;
    for (int c = '0'; c <= '9'; ++c)
        Table[c] = ccWord;
    for (int c = 'A'; c <= 'Z'; ++c)
        Table[c] = ccWord;
    for (int c = 'a'; c <= 'z'; ++c)
        Table[c] = ccWord;
    for (const char c : std::string_view("\t\n\r "))
        Table[static_cast<unsigned char>(c)] = ccBlank;
    Table['"'] = ccQuote;
    Table['\''] = ccQuote;
    Table['<'] = ccLess;
    Table['>'] = ccGreater;
    Table['/'] = ccSlash;
    Table['='] = ccEq;
    return Table;
}

// Characters that interrupt a run of text: markup and references.
constexpr std::array<bool, 256> MakeTextStops()
{
    std::array<bool, 256> Table{};
    Table['<'] = true;
    Table['&'] = true;
    return Table;
}

constexpr std::array<unsigned char, 256> TagClasses = MakeTagClasses();
constexpr std::array<bool, 256> TextStops = MakeTextStops();

// The first character of [P, End) that interrupts text: '<', '&' and, when
// separators are mapped, U+2028 and U+2029. Text is most of a page, so it is
// scanned eight characters a step where SSE2 is there.
const QChar* NextTextStop(const QChar* P, const QChar* End, bool MapSeparators)
{
#if defined(__SSE2__)
    const __m128i Less = _mm_set1_epi16(u'<');
    const __m128i Amp = _mm_set1_epi16(u'&');
    // Clearing the lowest bit turns 0x2029 into 0x2028, so one comparison catches both separators.
    const __m128i SeparatorBits = _mm_set1_epi16(short(0xFFFE));
    const __m128i Separator = _mm_set1_epi16(0x2028);
    // Runs only while eight whole characters remain, so the load never reads past End. The plain
    // loop below takes the rest.
    for (; End - P >= 8; P += 8) {
        const __m128i Chars = _mm_loadu_si128(reinterpret_cast<const __m128i*>(P));
        __m128i Hits = _mm_or_si128(_mm_cmpeq_epi16(Chars, Less), _mm_cmpeq_epi16(Chars, Amp));
        if (MapSeparators)
            Hits = _mm_or_si128(Hits, _mm_cmpeq_epi16(_mm_and_si128(Chars, SeparatorBits), Separator));
        // The mask has two bits for each character, hence the division. A '<' at index 3 sets bits
        // 6 and 7, and 6 / 2 gives 3.
        if (const int Mask = _mm_movemask_epi8(Hits))
            return P + std::countr_zero(unsigned(Mask)) / 2;
    }
#endif
    for (; P < End; ++P) {
        const char16_t c = P->unicode();
        if (c < 256 ? TextStops[c] : MapSeparators && (c == 0x2028 || c == 0x2029))
            return P;
    }
    return End;
}

// Characters from 256 up lie outside the table and count as ccOther, which NextToken reads as
// words.
unsigned char TagClass(QChar c)
{
    return c.unicode() < 256 ? TagClasses[c.unicode()] : static_cast<unsigned char>(ccOther);
}

// Browsers read numeric references 128 to 159 as Windows-1252 characters.
constexpr char16_t BrowserC1Map[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                       0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                       0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                       0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The first character of a tag name after "<".
bool StartsTagName(QChar c)
{
    // The slash is included so that "</" opens a tag too. A digit or a blank is not, which leaves
    // "a < b" as text.
    const char16_t u = c.unicode();
    return u > 0x7F || u == u'-' || u == u'.' || u == u'/' || u == u':' || u == u'_' || (u >= u'A' && u <= u'Z')
           || (u >= u'a' && u <= u'z');
}

// Whether the text at P (up to End) starts with the ASCII text Lower,
// letters compared without regard to case.
bool StartsWithAsciiNoCase(const QChar* P, const QChar* End, QLatin1StringView Lower)
{
    if (End - P < Lower.size())
        return false;
    // Only A to Z are folded, and only on the text side, so Lower must already be in lower case.
    for (qsizetype i = 0; i < Lower.size(); ++i) {
        char16_t c = P[i].unicode();
        if (c >= u'A' && c <= u'Z')
            c += u'a' - u'A';
        if (c != char16_t(Lower[i].unicode()))
            return false;
    }
    return true;
}

bool StartsWithText(const QChar* P, const QChar* End, QStringView S)
{
    return End - P >= S.size() && QStringView(P, S.size()) == S;
}

// Trims blanks and control characters at both ends, then takes off a comment wrapper. "<!--a-->"
// has 8 characters, so sliced(4, 1) leaves "a"; a body that opens with the marker but has fewer
// than 7 characters gives an empty string.
QString ScriptBody(QStringView Body)
{
    qsizetype From = 0;
    qsizetype To = Body.size();
    while (From < To && Body[From].unicode() <= 0x20)
        ++From;
    while (To > From && Body[To - 1].unicode() <= 0x20)
        --To;
    Body = Body.sliced(From, To - From);
    if (Body.startsWith(u"<!--"))
        Body = Body.size() >= 7 ? Body.sliced(4, Body.size() - 7) : QStringView();
    return Body.toString();
}

// Comment markers around style sheet text are dropped; the text between
// them stays.
QString StyleBody(QStringView Body)
{
    // "a<!--b-->c" becomes "abc": "a" is copied up to the opening at 1, "b" up to the close at 6,
    // and "c" from 9 on. Without an opening marker the body is returned unchanged.
    qsizetype Open = Body.indexOf(u"<!--");
    if (Open < 0)
        return Body.toString();
    QString Result;
    Result.reserve(Body.size());
    qsizetype Pos = 0;
    while (Open >= 0) {
        Result.append(Body.sliced(Pos, Open - Pos));
        const qsizetype Close = Body.indexOf(u"-->", Open + 4);
        // An opening marker that is never closed is dropped alone; the text behind it is still
        // kept by the final append.
        if (Close < 0) {
            Pos = Open + 4;
            break;
        }
        Result.append(Body.sliced(Open + 4, Close - Open - 4));
        Pos = Close + 3;
        Open = Body.indexOf(u"<!--", Pos);
    }
    Result.append(Body.sliced(Pos));
    return Result;
}

}  // namespace

bool HtAsciiSameText(QStringView A, QLatin1StringView Lower)
{
    // Equal sizes turn the prefix test into a test of the whole text.
    return A.size() == Lower.size() && StartsWithAsciiNoCase(A.data(), A.data() + A.size(), Lower);
}

QString HtAsciiLower(const QString& S)
{
    const qsizetype First =
        std::find_if(S.begin(), S.end(), [](QChar c) { return c.unicode() >= u'A' && c.unicode() <= u'Z'; })
        - S.begin();
    // With nothing to lower, the string is returned as it is and shares its data with S.
    if (First == S.size())
        return S;
    QString Result = S;
    // The call to data() detaches Result from S, so the caller's string is not altered. Characters
    // before First need no second look.
    for (QChar *P = Result.data() + First, *End = Result.data() + Result.size(); P < End; ++P)
        if (P->unicode() >= u'A' && P->unicode() <= u'Z')
            *P = QChar(P->unicode() + (u'a' - u'A'));
    return Result;
}

std::int32_t HtTagNameHash(const QString& Tag)
{
    // Lowering first gives "DIV" and "div" the same hash, whatever case the tokenizer keeps.
    const QString Lower = HtAsciiLower(Tag);
    return HashStrRS(Lower.constData(), int(Lower.size()));
}

// The dictionary reads each key straight from the record's Value, so Value must not change once
// the record is stored.
THtStringRecDictionary::THtStringRecDictionary(int Capacity)
    : THtObjectDictionary<THtStringRec>(
        Capacity, nullptr, [](const THtStringRec& Rec) { return QStringView(Rec.Value); }, true)
{}

THtStringRec::THtStringRec(const QString& AValue) : Value(AValue), TagId(HtTagIdOf(AValue))
{
    // A listed tag's name points at the program's own copy, which copies
    // of it (one per element) share without counting references.
    if (const QStringView Static = HtTagNameOf(TagId); !Static.isEmpty())
        Value = QString::fromRawData(Static.data(), Static.size());
    // Follows the replacement of Value, whose characters are the same either way.
    TagHash = HtTagNameHash(Value);
}

// Returns the one record for a name, creating it at the first request. Equal names therefore give
// the same reference.
const THtStringRec& THtStringRecDictionary::Intern(QStringView Name)
{
    const std::int32_t H = Hash(Name);
    const int Slot = FindSlot(H, Name);
    if (Slot >= 0)
        return *ValueAt(Slot);
    // Name may view a buffer that the tokenizer overwrites at the next name, so the record takes
    // its own copy, and the key passed on is a view of that copy.
    auto Rec = std::make_unique<THtStringRec>(Name.toString());
    AddObject(H, QStringView(Rec->Value), Rec.get());
    // Ownership is given up only after AddObject has returned; if it throws, the record is still
    // freed here.
    return *Rec.release();
}

THTMLTokenizer::THTMLTokenizer(const QString& Text, bool ACaseSensitive) : Parser(Text), CaseSensitive(ACaseSensitive)
{
    // Blanks ahead of the first token are skipped here, so they do not come out as a text token.
    Parser.SkipBlanks();
}

void THTMLTokenizer::Restart(const QString& Text)
{
    Parser.Init(Text);
    // The cached results are offsets into the previous text and would give wrong positions in the
    // new one.
    FSearches.fill(TSearchCache{});
}

// Gives the token as it stands in the source, before lowering or decoding. The clamps make the
// view empty when TokenEnd lies before TokenStart, as can happen once the end is reached and only
// TokenStart has moved.
QStringView THTMLTokenizer::TokenText() const
{
    const qsizetype Size = Parser.s.size();
    const qsizetype From = std::clamp<qsizetype>(TokenStart, 0, Size);
    return QStringView(Begin() + From, std::clamp<qsizetype>(TokenEnd, From, Size) - From);
}

// Reads one token and returns false at the end of the text. AllowString tells whether a quote
// inside a tag opens a string; if not, quotes are stepped over. The loop repeats only when
// ReadMarkup consumed something that yields no token.
bool THTMLTokenizer::NextToken(bool AllowString)
{
    for (;;) {
        const QChar* P = Parser.p;
        const QChar* End = Parser.pend;
        if (P < End)
            TokenStart = P - Begin();
        if (InTag && !AllowString)
            while (P < End && TagClass(*P) == ccQuote)
                ++P;
        if (P >= End) {
            Parser.p = End;
            Eof = true;
            return false;
        }
        // Kept before a reader overwrites TokenType. For "</p>" the tokens are htTagStart,
        // htTagClose and htIdent, and the word after htTagClose is known as an end tag's name only
        // through this copy.
        const THTMLTokenType Previous = TokenType;
        bool Result = true;
        if (!InTag) {
            if (*P == u'<') {
                if (!ReadMarkup(P))
                    continue;
            } else {
                ReadText(P, false);
            }
        } else {
            switch (TagClass(*P)) {
            case ccWord:
                if (Previous == htTagStart)
                    ReadTagName(P);
                else
                    ReadWord(P, Previous == htTagClose);
                break;
            case ccBlank: {
                const QChar* Start = P;
                // The run starts at a tab, line break or space but also swallows other control
                // characters. Value is set only for runs longer than one character; after a single
                // blank it still holds the earlier token's value.
                while (P < End && P->unicode() <= 0x20)
                    ++P;
                if (P - Start > 1)
                    Value = QString(Start, P - Start);
                TokenType = htSpace;
                Parser.p = P;
                // Blanks that reach the end of the text already report the end, though the token's
                // type and offsets are still set.
                Result = P < End;
                break;
            }
            // Reached only with AllowString, because the loop above has otherwise stepped over the
            // quotes.
            case ccQuote: ReadQuoted(P); break;
            // A '<' inside an unfinished tag starts new markup without an htTagEnd for the old
            // one.
            case ccLess:
                if (!ReadMarkup(P))
                    continue;
                break;
            case ccGreater:
                InTag = false;
                ++P;
                // The body token replaces htTagEnd: after "<style>" comes htStyle with the text,
                // and a consumer sees no separate end of the start tag. In XML mode both elements
                // are ordinary ones.
                if (!XMLMode && LastRawBodyTag == tgScript) {
                    ReadRawBody(P, true);
                } else if (!XMLMode && LastRawBodyTag == tgStyle) {
                    ReadRawBody(P, false);
                } else {
                    TokenType = htTagEnd;
                    Parser.p = P;
                }
                break;
            case ccSlash:
                TokenType = htTagClose;
                // Keeps "<script/>" and "</script>" from opening a raw body at the '>' that
                // follows.
                LastRawBodyTag = tgOther;
                Parser.p = P + 1;
                break;
            case ccEq:
                TokenType = htEq;
                Parser.p = P + 1;
                break;
            default: ReadWord(P, Previous == htTagClose); break;
            }
        }
        TokenEnd = Parser.p - Begin();
        return Result;
    }
}

// Reads what a '<' at P begins. Returns false only for "<!>", which is consumed without producing
// a token; otherwise TokenType is set and Parser.p has moved on.
bool THTMLTokenizer::ReadMarkup(const QChar* P)
{
    const QChar* End = Parser.pend;
    const qsizetype Size = Parser.s.size();
    const qsizetype At = P - Begin();
    const QChar c1 = Peek(P, 1);
    if (c1 == u'!') {
        const QChar c2 = Peek(P, 2);
        if (c2 == u'-') {
            const qsizetype Start = std::min(At + 4, Size);
            // The search starts at the opening dashes, so "<!-->" closes itself. Close is then two
            // less than Start, and the max() turns the negative length into an empty value.
            const qsizetype Close = Find(skCommentEnd, std::min(At + 2, Size));
            if (Close >= 0) {
                Value = QString(Begin() + Start, std::max<qsizetype>(Close - Start, 0));
                Parser.p = Begin() + Close + 3;
            } else {
                Value = QString(Begin() + Start, std::max<qsizetype>(Size - Start - 2, 0));
                Parser.p = End;
            }
            TokenType = htComment;
            return true;
        }
        if (c2 == u'[' && StartsWithText(P + 3, End, u"CDA")) {
            // Nine is the length of "<![CDATA[". An unclosed section takes the rest of the text.
            const qsizetype Start = std::min(At + 9, Size);
            const qsizetype Close = Find(skCDataEnd, Start);
            Value = QString(Begin() + Start, (Close >= 0 ? Close : Size) - Start);
            Parser.p = Close >= 0 ? Begin() + Close + 3 : End;
            TokenType = htCData;
            return true;
        }
        if (c2 == u'>') {
            Parser.p = P + 3;
            return false;
        }
        // A declaration; an internal subset in brackets may hold ">".
        bool Quoted = false;
        int Depth = 0;
        // Scanning begins one character after the "<!", so the bracket in "<![if a]>" is not
        // counted. Its ']' would take Depth to -1, and the max() holds it at 0 so that the '>'
        // still ends the declaration.
        const QChar* Q = std::min(P + 3, End);
        for (; Q < End; ++Q) {
            const char16_t c = Q->unicode();
            if (c == u'"')
                Quoted = !Quoted;
            else if (c == u'[' && !Quoted)
                ++Depth;
            else if (c == u']' && !Quoted)
                Depth = std::max(Depth - 1, 0);
            else if (c == u'>' && Depth == 0)
                break;
        }
        const QChar* Start = std::min(P + 2, End);
        Value = QString(Start, Q - Start);
        Parser.p = Q < End ? Q + 1 : End;
        TokenType = htCustom;
        return true;
    }
    if (c1 == u'?') {
        const qsizetype Start = std::min(At + 2, Size);
        // "?>" is preferred, then a plain '>', then the end of the text. After is set along with
        // Close because the two marks differ in length.
        qsizetype Close = Find(skDirectiveEnd, Start);
        qsizetype After = Close + 2;
        if (Close < 0) {
            Close = Find(skTagEnd, Start);
            After = Close + 1;
        }
        if (Close < 0)
            Close = After = Size;
        Value = QString(Begin() + Start, Close - Start);
        Parser.p = Begin() + After;
        TokenType = htDirective;
        return true;
    }
    if (P + 1 < End && StartsTagName(c1)) {
        TokenType = htTagStart;
        InTag = true;
        // Only the '<' is consumed. The name or the slash comes with the next call, which finds
        // InTag set.
        Parser.p = P + 1;
        return true;
    }
    // The call throws, so in XML mode the '<' never becomes text.
    if (XMLMode)
        RaiseInvalidTagName(P);
    // The '<' is put back as the start of a text token of its own: "a < b" gives "a " and then "<
    // b".
    ReadText(P + 1, true);
    return true;
}

void THTMLTokenizer::RaiseInvalidTagName(const QChar* P)
{
    // Puts the parser on the offending '<' before the line and position are asked for.
    Parser.p = P;
    const QString Name = P + 1 < Parser.pend ? QString(P[1]) : QString();
    throw EHtmlParserException(QStringLiteral("Invalid tag name %1. Line %2 position %3")
                                   .arg(Name, QString::number(Line()), QString::number(Position())));
}

void THTMLTokenizer::ReadTagName(const QChar* P)
{
    const QChar* End = Parser.pend;
    const QChar* Start = P;
    bool HasUpper = false;
    for (; P < End; ++P) {
        const char16_t c = P->unicode();
        // The first test also shields the table: TagClasses is indexed only by characters below
        // 'A'. From 'A' up every character belongs to the name, while a slash does so only if no
        // '>' follows, so "br/>" gives "br".
        if (c >= u'A' || TagClasses[c] == ccWord)
            HasUpper |= c >= u'A' && c <= u'Z';
        else if (!(c == u'/' && Peek(P, 1) != u'>'))
            break;
    }
    const QStringView Name = SetNameValue(QStringView(Start, P - Start), HasUpper);
    // Compared without regard to case, so "<SCRIPT>" has a raw body even when names keep their
    // case. ReadRawBody is chosen from this value at the closing '>'.
    LastRawBodyTag = HtAsciiSameText(Name, QLatin1StringView("script"))  ? tgScript
                     : HtAsciiSameText(Name, QLatin1StringView("style")) ? tgStyle
                                                                         : tgOther;
    TokenType = htIdent;
    Parser.p = P;
}

void THTMLTokenizer::ReadWord(const QChar* P, bool AfterTagClose)
{
    const QChar* End = Parser.pend;
    // The first character is taken unchecked, so each call makes progress even on one that belongs
    // to no class.
    const QChar* Start = P++;
    for (; P < End; ++P) {
        const unsigned char Class = TagClass(*P);
        if (Class == ccBlank || Class == ccQuote || Class == ccLess || Class == ccGreater || Class == ccEq)
            break;
        // A slash inside a word stays, so "a/b" is one word; the slash of "/>" is left to become
        // htTagClose.
        if (Class == ccSlash && Peek(P, 1) == u'>')
            break;
    }
    const QStringView Word(Start, P - Start);
    // An end tag's name keeps its case here; one that lowering would not
    // change is interned.
    if (TagNames && AfterTagClose
        && (CaseSensitive || std::none_of(Word.begin(), Word.end(), [](QChar c) { return c >= u'A' && c <= u'Z'; }))) {
        SetNameValue(Word, false);
    } else {
        Value = Word.toString();
        // Without this reset, a plain word would still point at the record of the last interned
        // name.
        ValueTag = nullptr;
    }
    TokenType = htIdent;
    Parser.p = P;
}

// Stores a name in Value, lowered unless case counts. The returned view points into the source or
// into FLoweredName, so it holds only until the next name is lowered.
QStringView THTMLTokenizer::SetNameValue(QStringView Name, bool HasUpper)
{
    if (HasUpper && !CaseSensitive) {
        // One buffer serves all lowered names, which saves an allocation for each tag written in
        // capitals.
        FLoweredName.clear();
        FLoweredName.append(Name.data(), Name.size());
        for (QChar& c : FLoweredName)
            if (c.unicode() >= u'A' && c.unicode() <= u'Z')
                c = QChar(c.unicode() + (u'a' - u'A'));
        Name = QStringView(FLoweredName.constData(), FLoweredName.size());
    }
    if (TagNames) {
        ValueTag = &TagNames->Intern(Name);
        Value = ValueTag->Value;
    } else {
        ValueTag = nullptr;
        Value = Name.toString();
    }
    return Name;
}

// Reads up to the next '<', decoding references and, outside XML mode, turning U+2028 and U+2029
// into spaces. Block marks the start of the part not yet copied: for "a&lt;b", "a" is appended,
// then the decoded '<', then "b" at the end.
void THTMLTokenizer::ReadText(const QChar* P, bool LessThanPrefix)
{
    const QChar* End = Parser.pend;
    const bool MapSeparators = !XMLMode;
    QString Out;
    bool Copied = false;
    if (LessThanPrefix) {
        Out = QStringLiteral("<");
        Copied = true;
    }
    const QChar* Block = P;
    while ((P = NextTextStop(P, End, MapSeparators)) < End) {
        const char16_t c = P->unicode();
        if (c == u'<')
            break;
        Out.append(Block, P - Block);
        Copied = true;
        if (c == u'&') {
            P = DecodeReference(P, Out);
        } else {
            Out.append(u' ');
            ++P;
        }
        Block = P;
    }
    if (Copied) {
        Out.append(Block, P - Block);
        Value = std::move(Out);
    } else {
        // Text without references or separators is copied once, straight from the source.
        Value = QString(Block, P - Block);
    }
    TokenType = htString;
    Parser.p = P;
}

void THTMLTokenizer::ReadQuoted(const QChar* P)
{
    const QChar* End = Parser.pend;
    const QChar Quote = *P++;
    QString Out;
    const QChar* Block = P;
    // Only the same quote character ends the string, so '<', '>' and the other quote are plain
    // content. With no closing quote the rest of the text is taken.
    while (P < End && *P != Quote) {
        if (*P == u'&') {
            Out.append(Block, P - Block);
            P = DecodeReference(P, Out);
            Block = P;
        } else {
            ++P;
        }
    }
    Out.append(Block, P - Block);
    Value = std::move(Out);
    TokenType = htString;
    Parser.p = P < End ? P + 1 : End;
}

void THTMLTokenizer::ReadRawBody(const QChar* P, bool IsScript)
{
    const qsizetype Close = Find(IsScript ? skScriptEnd : skStyleEnd, P - Begin());
    if (Close < 0) {
        // Without its end tag the body is ordinary markup.
        Value.clear();
        Parser.p = P;
    } else {
        const QStringView Body(P, Begin() + Close - P);
        Value = IsScript ? ScriptBody(Body) : StyleBody(Body);
        // Stops in front of the end tag, which then comes out as ordinary tokens.
        Parser.p = Begin() + Close;
    }
    TokenType = IsScript ? htScript : htStyle;
}

// Decodes the reference at P, appends its characters to Out and returns where reading goes on. It
// may move Parser.p as a working position, so callers must set Parser.p themselves when they
// finish, as ReadText and ReadQuoted do.
const QChar* THTMLTokenizer::DecodeReference(const QChar* P, QString& Out)
{
    const QChar* End = Parser.pend;
    const QChar* Q = P + 1;
    if (Peek(Q, 0) != u'#') {
        static constexpr struct
        {
            QStringView Name;
            char16_t Char;
        } ShortForms[] = {{u"lt;", u'<'}, {u"gt;", u'>'}, {u"quot;", u'"'}, {u"amp;", u'&'}};
        // The commonest names are settled without the entity dictionary. They need their semicolon
        // here, whereas "nbsp" is accepted with or without one.
        for (const auto& Form : ShortForms)
            if (StartsWithText(Q, End, Form.Name)) {
                Out.append(QChar(Form.Char));
                return Q + Form.Name.size();
            }
        if (StartsWithText(Q, End, u"nbsp")) {
            Out.append(QChar(0xA0));
            Q += 4;
            return Q < End && *Q == u';' ? Q + 1 : Q;
        }
    }
    // Limits the look ahead for a semicolon, so a lone '&' in long text costs at most 25 steps.
    constexpr int MaxNameScan = 25;
    const QChar* NameEnd = Q;
    while (NameEnd < End && NameEnd - Q < MaxNameScan && *NameEnd != u';' && *NameEnd != u' ')
        ++NameEnd;
    const bool Semicolon = NameEnd < End && NameEnd - Q < MaxNameScan && *NameEnd == u';';
    if (Q < End && *Q == u'#') {
        const QChar* Digits = Q + 1;
        const bool Hex = Digits < End && (*Digits == u'x' || (BrowserMode && *Digits == u'X'));
        Parser.p = Hex ? Digits + 1 : Digits;
        const std::int64_t Number = Hex ? Parser.ReadHex() : std::int64_t(Parser.ReadInt());
        const QChar* DigitsEnd = Parser.p;
        // Numbers outside Unicode become a value that AppendCodePoint writes as two spaces.
        std::uint32_t Code = Number < 0 || Number > 0x10FFFF ? 0xFFFFFFFFu : std::uint32_t(Number);
        // "&#150;" takes entry 22 and becomes 0x2013, an en dash.
        if (BrowserMode && Code >= 128 && Code <= 159)
            Code = BrowserC1Map[Code - 128];
        AppendCodePoint(Code, Out);
        return Semicolon ? NameEnd + 1 : DigitsEnd;
    }
    const std::uint32_t Code = Semicolon ? HtEntityDictionary().FindEntity(Q, int(NameEnd - Q)) : 0;
    if (Code == 0) {
        // An unknown name or a missing semicolon leaves the '&' as text, and reading resumes right
        // after it, so the name itself is kept too.
        Out.append(u'&');
        return P + 1;
    }
    AppendCodePoint(Code, Out);
    return NameEnd + 1;
}

void THTMLTokenizer::AppendCodePoint(std::uint32_t Code, QString& Out) const
{
    if (Code <= 0xFFFF) {
        Out.append(QChar(char16_t(Code)));
    } else if (Code <= 0x10FFFF) {
        const char32_t C = Code;
        // QChar holds 16 bits, so 0x1F600 is stored as the pair 0xD83D 0xDE00.
        Out.append(QChar::highSurrogate(C));
        Out.append(QChar::lowSurrogate(C));
    } else {
        Out.append(u"  ");
    }
}

// Answers from the last search of the same kind where it can. If a search from 10 found 50, one
// from 30 must also give 50, while one from 60 or from 5 runs anew. A failed search from 10
// settles every later start, so many unclosed comments do not each scan to the end.
qsizetype THTMLTokenizer::Find(TSearchKind Kind, qsizetype From)
{
    TSearchCache& Cache = FSearches[Kind];
    if (Cache.From >= 0 && From >= Cache.From && (Cache.Found < 0 || Cache.Found >= From))
        return Cache.Found;
    Cache.From = From;
    Cache.Found = Search(Kind, From);
    return Cache.Found;
}

qsizetype THTMLTokenizer::Search(TSearchKind Kind, qsizetype From) const
{
    const QStringView Text(Begin(), Parser.s.size());
    switch (Kind) {
    case skCommentEnd: return Text.indexOf(u"-->", From);
    case skCDataEnd: return Text.indexOf(u"]]>", From);
    case skDirectiveEnd: return Text.indexOf(u"?>", From);
    case skTagEnd: return Text.indexOf(u'>', From);
    case skScriptEnd:
    case skStyleEnd: {
        // The tail is compared without regard to case, so "</SCRIPT>" ends a script body. Other
        // end tags inside the body are passed over.
        const QLatin1StringView Tail(Kind == skScriptEnd ? "script>" : "style>");
        for (qsizetype At = Text.indexOf(u"</", From); At >= 0; At = Text.indexOf(u"</", At + 2))
            if (StartsWithAsciiNoCase(Text.data() + At + 2, Text.data() + Text.size(), Tail))
                return At;
        return -1;
    }
    case skCount: break;
    }
    return -1;
}
