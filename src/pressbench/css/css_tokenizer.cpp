#include "pressbench/css/css_tokenizer.h"

#include "pressbench/css/css_feature_switches.h"
#include "pressbench/dom/ht_text.h"

#include <array>
#include <cmath>

namespace {

bool IsDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

bool IsAsciiLetter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool IsLetterOrDigit(char16_t c)
{
    return IsAsciiLetter(c) || IsDigit(c);
}

char16_t AsciiLower(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
}

bool IsNameChar(char16_t c)
{
    return c == u'-' || c == u'_' || c == u'\\' || IsLetterOrDigit(c) || c >= 0x100;
}

// Shared one-character strings for U+0000 to U+00FF: single-character
// tokens then cost no allocation.
const QString& CharString(char16_t c)
{
    static const std::array<QString, 256> Table = [] {
        std::array<QString, 256> T;
        for (int i = 0; i < 256; ++i)
            T[size_t(i)] = QString(QChar(char16_t(i)));
        return T;
    }();
    return Table[c];
}

QString Slice(const QChar* From, const QChar* To)
{
    if (To - From == 1 && From->unicode() < 256)
        return CharString(From->unicode());
    return QString(From, To - From);
}

void AppendCodePoint(QString& Out, char32_t Code)
{
    if (Code > 0xFFFF) {
        Out += QChar::highSurrogate(Code);
        Out += QChar::lowSurrogate(Code);
    } else {
        Out += QChar(char16_t(Code));
    }
}

constexpr char32_t ReplacementChar = 0xFFFD;

// The viewport units by their word; the d, l and s forms are taken as the
// plain ones.
TMeasureUnit ViewportUnitFromWord(const QChar* Word, qsizetype Length)
{
    if (Length < 2 || Length > 5)
        return muNone;
    std::array<char16_t, 5> W{};
    for (qsizetype i = 0; i < Length; ++i)
        W[size_t(i)] = AsciiLower(Word[i].unicode());
    QStringView V(W.data(), Length);
    if ((Length == 3 || Length == 5) && (W[0] == u'd' || W[0] == u'l' || W[0] == u's') && W[1] == u'v')
        V = V.mid(1);
    if (V == u"vw" || V == u"vi")
        return muVW;
    if (V == u"vh" || V == u"vb")
        return muVH;
    if (V == u"vmin")
        return muVMIN;
    if (V == u"vmax")
        return muVMAX;
    return muNone;
}

TMeasureUnit ContainerUnitFromWord(const QChar* Word, qsizetype Length)
{
    if (Length < 3 || Length > 5)
        return muNone;
    std::array<char16_t, 5> W{};
    for (qsizetype i = 0; i < Length; ++i)
        W[size_t(i)] = AsciiLower(Word[i].unicode());
    const QStringView V(W.data(), Length);
    if (V == u"cqw" || V == u"cqi")
        return muCQW;
    if (V == u"cqh" || V == u"cqb")
        return muCQH;
    if (V == u"cqmin")
        return muCQMIN;
    if (V == u"cqmax")
        return muCQMAX;
    return muNone;
}

// The short units by their first letters; c3 keeps its case.
TMeasureUnit UnitFromLetters(char16_t c1, char16_t c2, char16_t c3)
{
    const bool Ends = !IsLetterOrDigit(c3);
    switch (c1) {
    case u'c':
        if (c2 == u'm' && Ends)
            return muCM;
        if (c2 == u'h' && Ends)
            return muCH;
        break;
    case u'd':
        if (c2 == u'e' && c3 == u'g')
            return muDeg;
        break;
    case u'e':
        if (c2 == u'm' && Ends)
            return muEM;
        if (c2 == u'x')
            return muEX;
        break;
    case u'i':
        if (c2 == u'n' && Ends)
            return muIN;
        break;
    case u'm':
        if (c2 == u'm')
            return muMM;
        if (c2 == u's')
            return muMS;
        break;
    case u'p':
        if (c2 == u'c')
            return muPC;
        if (c2 == u't')
            return muPt;
        if (c2 == u'x')
            return muPX;
        break;
    case u'r':
        if (c2 == u'e' && c3 == u'm')
            return muREM;
        break;
    case u's': return muS;
    case u'v':
        if (c2 == u'w')
            return muVW;
        if (c2 == u'h' || QM_NO_DVHUNITS())
            return muVH;
        break;
    default: break;
    }
    return muNone;
}

// Legacy colours such as 3366ff: exactly 3, 4, 6 or 8 hex digits that no
// letter or digit follows.
bool StartsWithHexColor(const QChar* P, const QChar* End)
{
    // Nine digits already answer no: the scan stays short on long runs.
    const QChar* Q = P;
    while (Q < End && Q - P < 9 && HexDigitValue(Q->unicode()) >= 0)
        ++Q;
    const qsizetype Digits = Q - P;
    if (Q < End && IsLetterOrDigit(Q->unicode()))
        return false;
    return Digits == 3 || Digits == 4 || Digits == 6 || Digits == 8;
}

}  // namespace

TCSSTokenizer::TCSSTokenizer(const QString& Text, bool ParseNumbers)
    : ParseNumbers(ParseNumbers), FParser(Text), FBase(FParser.p)
{
    if (FParser.p < FParser.pend && *FParser.p == QChar(0xFEFF))
        ++FParser.p;
    FParser.SkipBlanks();
}

QChar TCSSTokenizer::At(qsizetype Offset) const
{
    return Offset < FParser.pend - FParser.p ? FParser.p[Offset] : QChar();
}

qint32 TCSSTokenizer::IndexOf(const QChar* P) const
{
    return qint32(P - FBase) + 1;
}

bool TCSSTokenizer::NextToken()
{
    TStringParser& P = FParser;
    if (P.p >= P.pend) {
        Eof = true;
        Token = TCSSToken();
        Token.StartPos = Token.EndPos = IndexOf(P.p);
        return false;
    }
    Token.StartPos = IndexOf(P.p);
    Token.Flags = 0;
    Token.AsFloat = 0;
    Token.MUnit = muNone;
    const char16_t C = P.p->unicode();
    switch (C) {
    case u'\t':
    case u'\n':
    case u'\r':
    case u' ': ReadSpace(); break;
    case u'"':
    case u'\'': ReadString(); break;
    case u'#':
        ++P.p;
        ReadName();
        Token.CType = ctHash;
        break;
    case u'(': SetSingle(ctOpenPar); break;
    case u')': SetSingle(ctClosePar); break;
    case u',': SetSingle(ctComma); break;
    case u':': SetSingle(ctColon); break;
    case u';': SetSingle(ctSemicolon); break;
    case u'[': SetSingle(ctOpenBr); break;
    case u']': SetSingle(ctCloseBr); break;
    case u'{':
        SetSingle(ctBlockStart);
        ++BlockDepth;
        break;
    case u'}':
        SetSingle(ctBlockEnd);
        if (BlockDepth > 0)
            --BlockDepth;
        break;
    case u'-':
        if (IsDigit(At(1).unicode()) || At(1) == u'.') {
            ReadNumber();
        } else if (At(1) == u'-' && At(2) == u'>') {
            Token.CType = ctCDC;
            Token.Name = QStringLiteral("-->");
            P.p += 3;
        } else {
            ReadName();
        }
        break;
    case u'.':
        if (IsDigit(At(1).unicode()))
            ReadNumber();
        else
            SetSingle(ctDelimiter);
        break;
    case u'/':
        if (At(1) == u'*')
            ReadComment();
        else
            SetSingle(ctSlash);
        break;
    case u'<':
        if (At(1) == u'!' && At(2) == u'-' && At(3) == u'-') {
            Token.CType = ctCDO;
            Token.Name = QStringLiteral("<!--");
            P.p += 4;
        } else {
            SetSingle(ctDelimiter);
        }
        break;
    case u'@':
        ++P.p;
        ReadName();
        Token.CType = ctAtKeyword;
        Token.Name.prepend(u'@');
        break;
    default:
        if (IsDigit(C))
            ReadNumber();
        else if (IsAsciiLetter(C) || C == u'_' || C == u'\\' || C >= 0x100)
            ReadName();
        else
            SetSingle(ctDelimiter);
        break;
    }
    Token.EndPos = IndexOf(P.p) - 1;
    // A white-space run that reaches the end is the last token.
    return !(Token.CType == ctSpace && P.p >= P.pend);
}

void TCSSTokenizer::SetSingle(TCSSTokenType Type)
{
    Token.CType = Type;
    Token.Name = CharString(FParser.p->unicode());
    ++FParser.p;
}

void TCSSTokenizer::ReadSpace()
{
    TStringParser& P = FParser;
    const QChar* Start = P.p;
    while (P.p < P.pend && P.p->unicode() <= 0x20)
        ++P.p;
    Token.CType = ctSpace;
    Token.Name = Slice(Start, P.p);
}

void TCSSTokenizer::AppendNameEscape(QString& Out)
{
    TStringParser& P = FParser;
    if (P.p >= P.pend) {
        AppendCodePoint(Out, ReplacementChar);
        return;
    }
    if (HexDigitValue(P.p->unicode()) < 0) {
        Out += *P.p++;
        return;
    }
    char32_t Code = 0;
    for (int i = 0; i < 6 && P.p < P.pend && HexDigitValue(P.p->unicode()) >= 0; ++i)
        Code = Code * 16 + char32_t(HexDigitValue((P.p++)->unicode()));
    if (P.p < P.pend) {
        const char16_t c = P.p->unicode();
        if (c == u'\r' && At(1) == u'\n')
            P.p += 2;
        else if (c == u'\r' || c == u'\t' || c == u'\n' || c == u'\f' || c == u' ')
            ++P.p;
    }
    if (Code == 0 || (Code >= 0xD800 && Code <= 0xDFFF) || Code > 0x10FFFF)
        Code = ReplacementChar;
    AppendCodePoint(Out, Code);
}

void TCSSTokenizer::ReadName()
{
    TStringParser& P = FParser;
    Token.AsFloat = 0;
    // Plain runs are copied in one piece; escapes are appended between them.
    QString Out;
    const QChar* Run = P.p;
    bool Escaped = false;
    while (P.p < P.pend && IsNameChar(P.p->unicode())) {
        if (*P.p != u'\\') {
            ++P.p;
            continue;
        }
        const QChar After = At(1);
        if (After == u'\n' || After == u'\r' || After == u'\f') {
            ++P.p;  // a plain backslash that ends the name
            break;
        }
        Out += QStringView(Run, P.p - Run);
        ++P.p;
        AppendNameEscape(Out);
        Run = P.p;
        Escaped = true;
    }
    if (Escaped)
        Token.Name = Out.append(QStringView(Run, P.p - Run));
    else
        Token.Name = Slice(Run, P.p);
    Token.CType = ctIdent;
    if (P.p >= P.pend || *P.p != u'(')
        return;
    if (Token.Name.compare(u"url", Qt::CaseInsensitive) == 0) {
        ReadURL();
        return;
    }
    Token.CType = ctFunction;
    // Only ASCII letters are folded; other characters keep their case.
    for (qsizetype i = 0; i < Token.Name.size(); ++i) {
        const char16_t c = Token.Name[i].unicode();
        if (c >= u'A' && c <= u'Z')
            Token.Name[i] = QChar(AsciiLower(c));
    }
}

void TCSSTokenizer::ReadURL()
{
    TStringParser& P = FParser;
    Token.CType = ctURI;
    ++P.p;  // "("
    P.SkipBlanks();
    if (P.p < P.pend && (*P.p == u'"' || *P.p == u'\'')) {
        const QChar Quote = *P.p++;
        const QChar* Start = P.p;
        P.Skipto(Quote);
        Token.Name = Slice(Start, P.p);
        if (P.p < P.pend)
            ++P.p;
        P.Skipto(u')');
    } else {
        const QChar* Start = P.p;
        P.Skipto(u')');
        const QChar* End = P.p;
        while (End > Start && End[-1].unicode() <= 0x20)
            --End;
        Token.Name = Slice(Start, End);
    }
    if (P.p < P.pend)
        ++P.p;  // ")"
}

void TCSSTokenizer::AppendStringEscape(QString& Out)
{
    TStringParser& P = FParser;
    const char16_t c = P.p->unicode();
    if (c == u'\r') {
        // A line continuation adds nothing.
        ++P.p;
        if (P.p < P.pend && *P.p == u'\n')
            ++P.p;
        return;
    }
    if (HexDigitValue(c) < 0) {
        Out += *P.p++;
        return;
    }
    char32_t Code = 0;
    for (int i = 0; i < 6 && P.p < P.pend && HexDigitValue(P.p->unicode()) >= 0; ++i)
        Code = Code * 16 + char32_t(HexDigitValue((P.p++)->unicode()));
    if (P.p < P.pend && *P.p == u' ')
        ++P.p;
    if (Code > 0xFFFF && Code <= 0x10FFFF)
        AppendCodePoint(Out, Code);
    else
        Out += QChar(char16_t(Code & 0xFFFF));
}

void TCSSTokenizer::ReadString()
{
    TStringParser& P = FParser;
    const QChar Quote = *P.p++;
    QString Out;
    const QChar* Run = P.p;
    bool Escaped = false;
    const QChar* RunEnd = nullptr;
    while (P.p < P.pend) {
        const QChar c = *P.p;
        if (c == Quote || c == u'\r') {
            RunEnd = P.p++;
            break;
        }
        if (c != u'\\') {
            ++P.p;
            continue;
        }
        Out += QStringView(Run, P.p - Run);
        Escaped = true;
        ++P.p;
        if (P.p >= P.pend) {
            Run = P.p;
            break;
        }
        AppendStringEscape(Out);
        Run = P.p;
    }
    if (!RunEnd)
        RunEnd = P.p;
    Token.CType = ctString;
    if (Escaped)
        Token.Name = Out.append(QStringView(Run, RunEnd - Run));
    else
        Token.Name = Slice(Run, RunEnd);
}

void TCSSTokenizer::ReadComment()
{
    TStringParser& P = FParser;
    P.p += 2;
    const QChar* Start = P.p;
    while (P.p < P.pend && !(*P.p == u'*' && At(1) == u'/'))
        ++P.p;
    Token.CType = ctComment;
    Token.Name = Slice(Start, P.p);
    if (P.p < P.pend)
        P.p += 2;
}

void TCSSTokenizer::ReadNumber()
{
    TStringParser& P = FParser;
    const QChar* Start = P.p;
    if (ParseNumbers) {
        const double Value = P.ReadNumEx();
        // The reader stops inside an over-long exponent; it is ignored whole.
        while (P.p < P.pend && IsDigit(P.p->unicode()))
            ++P.p;
        Token.AsFloat = std::fabs(Value) >= 1e38 ? 0.0f : float(Value);
    } else {
        while (P.p < P.pend && (IsDigit(P.p->unicode()) || *P.p == u'+' || *P.p == u'-' || *P.p == u'.'))
            ++P.p;
    }
    if (At(0) == u'%' || At(1) == u'%') {
        P.p += At(0) == u'%' ? 1 : 2;
        Token.CType = ctPercentage;
        Token.MUnit = muPercent;
    } else if (IsAsciiLetter(At(0).unicode())) {
        ReadUnit(Start);
    } else {
        Token.CType = ctNumber;
    }
    Token.Name = Slice(Start, P.p);
}

void TCSSTokenizer::ReadUnit(const QChar* Start)
{
    TStringParser& P = FParser;
    const QChar* Letters = P.p;
    const QChar* LettersEnd = P.p;
    while (LettersEnd < P.pend && IsAsciiLetter(LettersEnd->unicode()))
        ++LettersEnd;
    const qsizetype Length = LettersEnd - Letters;
    const char16_t c1 = AsciiLower(At(0).unicode());
    const char16_t c2 = AsciiLower(At(1).unicode());
    const char16_t c3 = At(2).unicode();
    TMeasureUnit Unit = muNone;
    if ((c1 == u'd' || c1 == u'l' || c1 == u's' || c1 == u'v') && !QM_NO_DVHUNITS())
        Unit = ViewportUnitFromWord(Letters, Length);
    else if (c1 == u'c' && c2 == u'q')
        Unit = ContainerUnitFromWord(Letters, Length);
    if (Unit == muNone)
        Unit = UnitFromLetters(c1, c2, c3);
    if (Unit == muNone && (QM_NO_UNITDROP() || StartsWithHexColor(Start, P.pend))) {
        Token.CType = ctIdent;
        Token.AsFloat = 0;
        while (P.p < P.pend && HexDigitValue(P.p->unicode()) >= 0)
            ++P.p;
        return;
    }
    Token.CType = ctDimension;
    Token.MUnit = Unit;
    P.p = LettersEnd;
}
