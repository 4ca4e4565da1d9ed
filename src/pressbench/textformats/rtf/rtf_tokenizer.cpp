/*
 * Turns RTF bytes into one token at a time: Next calls ReadToken, which looks at the first byte
 * and hands over to ReadControlWord or ReadText, and Bookkeeping then notes section and header or
 * footer state from the result. The methods share Token, Position and GroupDepth, so a token must
 * be used before the next call overwrites it. CodePage, Font and UnicodeSkip are only read here:
 * they have to be set from outside before the text they apply to is read.
 */
#include "pressbench/textformats/rtf/rtf_tokenizer.h"

#include "pressbench/dom/html_encodings.h"
#include "pressbench/office/base/symbol_fonts.h"

#include <limits>

namespace {

constexpr int DefaultAnsiCodePage = 1252;

bool IsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The symbols that a text run takes in: the rest start control words.
bool IsTextSymbol(char c)
{
    switch (c) {
    case '\'':
    case '*':
    case '-':
    case ':':
    case '\\':
    case '_':
    case '{':
    case '|':
    case '}':
    case '~': return true;
    default: return false;
    }
}

// The words that move the section bookkeeping, filtered by length and first
// letter before the names are compared.
bool IsBookkeepingWord(const QString& W)
{
    // A word newly handled in Bookkeeping also needs an entry in the case for its length, or it is
    // dropped before Bookkeeping compares it.
    const qsizetype N = W.size();
    if (N < 3 || N > 10)
        return false;
    const char16_t c = W.at(0).unicode();
    switch (N) {
    case 3: return (c == 'p' && W == u"par") || (c == 't' && W == u"tab");
    case 4: return (c == 's' && W == u"sect") || (c == 'p' && W == u"page");
    case 5: return c == 's' && W == u"sectd";
    case 6: return (c == 'f' && W == u"footer") || (c == 'h' && W == u"header") || (c == 's' && W == u"shptxt");
    case 7:
        return (c == 'f' && (W == u"footerl" || W == u"footerr" || W == u"footerf" || W == u"facingp"))
               || (c == 'h' && (W == u"headerl" || W == u"headerr" || W == u"headerf"))
               || (c == 't' && W == u"titlepg");
    case 10: return c == 'd' && W == u"dptxbxtext";
    default: return false;
    }
}

bool IsStoryWord(const QString& W)
{
    // Prefixes are enough because IsBookkeepingWord runs first: \headery also starts with
    // "header", but it is not among the seven-letter names and does not get here.
    return W.startsWith(u"header") || W.startsWith(u"footer") || W == u"shptxt" || W == u"dptxbxtext";
}

}  // namespace

TRTFTokenizer::TRTFTokenizer(const QByteArray& Bytes) : FBytes(Bytes), FEnd(Bytes.size())
{
    // Forces an own copy of the bytes: an array built over raw memory would otherwise keep
    // pointing into the caller's buffer.
    FBytes.detach();
}

// Defined here because the header only forward-declares THtCodePage, and the map's unique_ptr
// needs the complete type to delete it.
TRTFTokenizer::~TRTFTokenizer() = default;

int TRTFTokenizer::ActiveCodePage() const
{
    // A font page of 0 means the font names none, so the document's page applies; that may be 0 as
    // well.
    if (Font && Font->CodePage != 0)
        return Font->CodePage;
    return CodePage;
}

QString TRTFTokenizer::Decode(int Page, const char* Data, qsizetype Size)
{
    if (Page == 2) {
        QString S(Size, Qt::Uninitialized);
        for (qsizetype i = 0; i < Size; ++i)
            S[i] = QChar(char16_t(SymbolCharToUnicode(quint8(Data[i]))));
        return S;
    }
    if (Page <= 0)
        Page = DefaultAnsiCodePage;
    auto It = FCodePages.find(Page);
    if (It == FCodePages.end()) {
        auto Converter = std::make_unique<THtCodePage>(Page);
        if (!Converter->Valid())
            Converter = std::make_unique<THtCodePage>(DefaultAnsiCodePage);
        // Stored under the requested number even when the converter is the 1252 fallback, so a
        // page that cannot be opened is tried once.
        It = FCodePages.emplace(Page, std::move(Converter)).first;
    }
    return It->second->Decode(QByteArrayView(Data, Size));
}

bool TRTFTokenizer::TitlePageOf(int Section) const
{
    // Sections closed by \sect have a recorded flag, counted from 0. The last one is still open
    // and gets the current flag, as does an index out of range.
    if (Section >= 0 && Section < SectionCount && std::size_t(Section) < FTitlePages.size())
        return FTitlePages[std::size_t(Section)];
    return FTitlePage;
}

bool TRTFTokenizer::Next()
{
    for (;;) {
        if (Position >= FEnd) {
            Eof = true;
            return false;
        }
        ReadToken();
        const bool IsHtmlRtf = Token.Kind == rtkControlWord && Token.Text == u"htmlrtf";
        if (IsHtmlRtf) {
            const bool WasIn = FInHtmlRtf;
            // A bare \htmlrtf has Param -1 and opens the region just as \htmlrtf1 does. \htmlrtf0
            // closes it and is itself returned as a token.
            FInHtmlRtf = Token.Param != 0;
            if (!FInHtmlRtf && WasIn)
                break;
            if (!FInHtmlRtf)
                break;
            continue;
        }
        if (!FInHtmlRtf)
            break;
        // Binary data must be stepped over even in a dropped region, or its bytes would be read as
        // braces and words and upset GroupDepth.
        if (Token.Kind == rtkControlWord && Token.Text == u"bin" && Token.Param > 0) {
            qsizetype Start = 0, Count = 0;
            SkipBinaryData(Start, Count);
        }
    }
    Bookkeeping();
    return true;
}

void TRTFTokenizer::Bookkeeping()
{
    if (Token.Kind == rtkGroupEnd) {
        // ReadToken has already lowered GroupDepth. With \header at depth 2, closing an inner
        // group gives 2 and the story goes on; closing its own group gives 1 and ends it.
        if (GroupDepth < StoryDepth)
            StoryDepth = 0;
        return;
    }
    if (Token.Kind == rtkControlWord) {
        const QString& W = Token.Text;
        if (W == u"sect" && SectionCount < std::numeric_limits<int>::max())
            ++SectionCount;
        if (!IsBookkeepingWord(W))
            return;
        if (W == u"sect") {
            const std::size_t Index = std::size_t(SectionCount - 1);
            if (FTitlePages.size() <= Index)
                FTitlePages.resize(Index + 1, false);
            // \sect ends a section, so the flag in force now belongs to the section just counted.
            // It carries over to the next one until \sectd or another \titlepg changes it.
            FTitlePages[Index] = FTitlePage;
            if (StoryDepth == 0)
                FBodyStarted = true;
            return;
        }
        // Inside a header, footer or text box, paragraphs and flags say nothing about the body, so
        // they are ignored until the story's group closes.
        if (StoryDepth != 0)
            return;
        if (IsStoryWord(W))
            StoryDepth = GroupDepth;
        else if (W == u"facingp") {
            if (!FBodyStarted)
                FacingPages = Token.Param != 0;
        } else if (W == u"par" || W == u"page" || W == u"tab")
            FBodyStarted = true;
        else if (W == u"titlepg")
            FTitlePage = Token.Param != 0;
        else if (W == u"sectd")
            FTitlePage = false;
        return;
    }
    // Text in deeper groups, such as font names in a font table, does not start the body; once it
    // has started, \facingp is ignored.
    if (!FBodyStarted && StoryDepth == 0 && GroupDepth <= 1
        && (Token.Kind == rtkEscapedText || (Token.Kind == rtkText && !Token.Text.isEmpty())))
        FBodyStarted = true;
}

void TRTFTokenizer::ReadToken()
{
    const char c = FBytes.at(Position);
    switch (c) {
    case ';':
        // Only a semicolon at the start of a token is a separator; in "a;b" it stays part of the
        // text run.
        Token.Kind = rtkSeparator;
        Token.Text = QStringLiteral(";");
        ++Position;
        return;
    case '{':
        Token.Kind = rtkGroupStart;
        Token.Text.clear();
        ++GroupDepth;
        ++Position;
        // Without this, a line break after the brace would come back as an empty text token.
        while (Position < FEnd && (FBytes.at(Position) == '\r' || FBytes.at(Position) == '\n'))
            ++Position;
        return;
    case '}':
        Token.Kind = rtkGroupEnd;
        Token.Text.clear();
        ++Position;
        --GroupDepth;
        return;
    case '\\':
        if (Position + 1 < FEnd) {
            const char d = FBytes.at(Position + 1);
            // These four begin a text run. Others that IsTextSymbol accepts, such as \~, join a
            // run already under way but are control symbols at the start of a token.
            if (d == '\'' || d == '\\' || d == '{' || d == '}') {
                ReadText();
                return;
            }
        }
        ReadControlWord();
        return;
    default: ReadText(); return;
    }
}

void TRTFTokenizer::ReadControlWord()
{
    ++Position;
    const qsizetype Start = Position;
    while (Position < FEnd && IsLetter(FBytes.at(Position)))
        ++Position;
    // -1 stands for "no parameter", so \li-1 cannot be told from \li. Other token kinds leave
    // Param as it was.
    Token.Param = -1;
    if (Position == Start) {
        Token.Kind = rtkControlSymbol;
        if (Position >= FEnd) {
            Token.Text.clear();
            return;
        }
        Token.Text = QString(QChar(quint8(FBytes.at(Position))));
        ++Position;
        if (Position < FEnd && FBytes.at(Position) == ' ')
            ++Position;
        return;
    }
    Token.Kind = rtkControlWord;
    Token.Text = QString::fromLatin1(FBytes.constData() + Start, Position - Start);
    if (Position < FEnd && (FBytes.at(Position) == '-' || IsDigit(FBytes.at(Position)))) {
        const bool Negative = FBytes.at(Position) == '-';
        if (Negative)
            ++Position;
        // Overlong parameters saturate rather than wrap.
        constexpr qint64 Max = std::numeric_limits<qint64>::max();
        qint64 Value = 0;
        while (Position < FEnd && IsDigit(FBytes.at(Position))) {
            const int Digit = FBytes.at(Position) - '0';
            Value = Value > (Max - Digit) / 10 ? Max : Value * 10 + Digit;
            ++Position;
        }
        Token.Param = Negative ? -Value : Value;
    }
    if (Position < FEnd && FBytes.at(Position) == ' ')
        ++Position;
    if (Token.Text == u"u" && Position < FEnd) {
        Token.Kind = rtkEscapedText;
        const qint64 P = Token.Param < 0 ? Token.Param + 65536 : Token.Param;
        Token.Text = QString(QChar(char16_t(((P % 65536) + 65536) % 65536)));
        SkipUnicodeFallback();
    }
}

// Line breaks are not fallback characters; a control word or a brace ends
// the fallback early, so a short fallback never eats the markup after it.
void TRTFTokenizer::SkipUnicodeFallback()
{
    int Left = UnicodeSkip;
    while (Left > 0 && Position < FEnd) {
        const char c = FBytes.at(Position);
        if (c == '\r' || c == '\n') {
            ++Position;
            continue;
        }
        if (c == '{' || c == '}')
            return;
        if (c == '\\') {
            if (Position + 1 >= FEnd || IsLetter(FBytes.at(Position + 1)))
                return;
            // An escape counts as one fallback character whatever its length: four bytes for \'97,
            // two for a symbol such as \~. The minimum keeps a cut-off escape from passing the
            // end.
            Position = qMin(FEnd, Position + (FBytes.at(Position + 1) == '\'' ? 4 : 2));
        } else
            ++Position;
        --Left;
    }
}

void TRTFTokenizer::FlushRawText(qsizetype From, qsizetype To)
{
    if (To <= From)
        return;
    const int Page = ActiveCodePage();
    // With no page set, raw bytes map one to one to U+0000 to U+00FF, while hex escapes go through
    // Decode and use 1252.
    if (Page == 0) {
        Token.Text.append(QString::fromLatin1(FBytes.constData() + From, To - From));
        return;
    }
    Token.Text.append(Decode(Page, FBytes.constData() + From, To - From));
}

void TRTFTokenizer::DecodeHexRun()
{
    // Neighbouring escapes are gathered before decoding because one character may span two of
    // them: \'82\'a0 is a single kana in page 932. Position must stand just past the first \'
    // here.
    QByteArray Collected;
    while (FEnd - Position >= 2) {
        const int Hi = HexValue(FBytes.at(Position));
        const int Lo = HexValue(FBytes.at(Position + 1));
        // A character that is no hex digit counts as 0, so \'x5 gives byte 0x05; both characters
        // are consumed either way.
        Collected.append(char((qMax(Hi, 0) << 4) | qMax(Lo, 0)));
        Position += 2;
        if (Position < FEnd && FBytes.at(Position) == ' ') {
            Collected.append(' ');
            ++Position;
        }
        if (FEnd - Position >= 3 && FBytes.at(Position) == '\\' && FBytes.at(Position + 1) == '\'')
            Position += 2;
        else
            break;
    }
    Token.Text.append(Decode(ActiveCodePage(), Collected.constData(), Collected.size()));
}

void TRTFTokenizer::ReadText()
{
    Token.Kind = rtkText;
    Token.Text.clear();
    // RawStart marks the first byte not yet in Token.Text. Each escape or line break flushes the
    // bytes before it and moves the mark past itself.
    qsizetype RawStart = Position;
    while (Position < FEnd) {
        const char c = FBytes.at(Position);
        if (c == '\0' || c == '{' || c == '}')
            break;
        if (c == '\r' || c == '\n') {
            FlushRawText(RawStart, Position);
            ++Position;
            if (Position < FEnd && FBytes.at(Position) == '\n')
                ++Position;
            RawStart = Position;
            continue;
        }
        if (c == '\\') {
            if (Position + 1 >= FEnd || !IsTextSymbol(FBytes.at(Position + 1)))
                break;
            FlushRawText(RawStart, Position);
            const char s = FBytes.at(Position + 1);
            Position += 2;
            switch (s) {
            case '\'':
                // One hex escape marks the whole run as escaped, including plain text before and
                // after it.
                Token.Kind = rtkEscapedText;
                DecodeHexRun();
                break;
            case '-':
            case '_': Token.Text.append(u'-'); break;
            case '~': Token.Text.append(QChar(0x00A0)); break;
            default: Token.Text.append(QLatin1Char(s)); break;
            }
            RawStart = Position;
            continue;
        }
        ++Position;
    }
    FlushRawText(RawStart, Position);
    // The NUL that ended the run is consumed; otherwise every later call would stop at it again
    // and return empty text.
    if (Position < FEnd && FBytes.at(Position) == '\0')
        ++Position;
}

bool TRTFTokenizer::SkipBinaryData(qsizetype& Start, qsizetype& Count)
{
    const qint64 N = Token.Param;
    if (N < 0)
        return false;
    const qsizetype Left = FEnd - Position;
    // The count runs past the input. If the last byte before trailing padding is a closing brace,
    // the count is taken as wrong and nothing moves; otherwise the rest of the input is the data.
    if (N > Left) {
        qsizetype Last = FEnd;
        while (Last > Position) {
            const char c = FBytes.at(Last - 1);
            if (c != '\0' && c != '\t' && c != '\n' && c != '\r' && c != 0x1A && c != ' ')
                break;
            --Last;
        }
        if (Last > Position && FBytes.at(Last - 1) == '}')
            return false;
        Start = Position;
        Count = Left;
        Position = FEnd;
        return true;
    }
    qsizetype After = Position + qsizetype(N);
    while (After < FEnd) {
        const char c = FBytes.at(After);
        if (c != '\t' && c != '\n' && c != '\r' && c != ' ')
            break;
        ++After;
    }
    // After the data and optional white space, RTF syntax or the end must follow. On false,
    // Position, Start and Count are unchanged and the bytes are read as ordinary tokens.
    if (After < FEnd) {
        const char c = FBytes.at(After);
        if (c != '\\' && c != '{' && c != '}')
            return false;
    }
    Start = Position;
    Count = qsizetype(N);
    Position += qsizetype(N);
    return true;
}
