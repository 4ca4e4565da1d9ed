/*
 * Splits the text of a media query list into a flat vector of tokens, following CSS token rules.
 * MqPreprocess has to run first: it unifies line breaks and replaces U+0000, which the scanner
 * uses as its end mark. MqTokenize then drives a TMqScanner over the result; its consuming methods
 * all move one shared cursor, while the tests that choose between them only look ahead. Malformed
 * strings and URLs become tkBad tokens and the scan goes on behind them. Comments leave no token,
 * but white space does.
 */
#include "pressbench/dom/media_query_tokenizer.h"

#include "pressbench/dom/ht_text.h"
#include "pressbench/dom/html_tokenizer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr double MqMaxFloat = 3.4028235e38;
// Eighteen digits stay below 10^18 and so fit the 64-bit mantissa.
constexpr int MqMaxDigits = 18;
// Once the exponent reaches this value no more digits are added, so it stays below 10000 and
// cannot overflow an int.
constexpr int MqMaxExponent = 1000;

bool IsDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Carriage returns and form feeds need no test, as MqPreprocess has turned them into line feeds.
bool IsWs(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n';
}

bool IsNameStart(QChar c)
{
    // Surrogates lie above 0x80 too, so a character outside the basic plane passes as two name
    // characters.
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || c.unicode() >= 0x80;
}

bool IsNameChar(QChar c)
{
    return IsNameStart(c) || IsDigit(c) || c == u'-';
}

bool IsNonPrintable(QChar c)
{
    const char16_t u = c.unicode();
    return u <= 0x08 || u == 0x0B || (u >= 0x0E && u <= 0x1F) || u == 0x7F;
}

// One pass over the preprocessed text; U+0000 no longer occurs in it, so it
// marks the end.
class TMqScanner
{
public:
    explicit TMqScanner(const QString& AText) : S(AText), N(AText.size()) {}

    std::vector<TMqTok> Run()
    {
        std::vector<TMqTok> Tokens;
        while (I < N) {
            const qsizetype Start = I;
            TMqTok Tok;
            if (!Next(Tok))
                continue;
            // One-based, and counted in the preprocessed text, where a CR LF pair is a single
            // character.
            Tok.Pos = int(Start + 1);
            Tokens.push_back(std::move(Tok));
        }
        return Tokens;
    }

private:
    // Reading past the end gives U+0000, which fails the character tests below, so look-ahead
    // needs no bounds checks of its own.
    QChar At(qsizetype P) const { return P < N ? S[P] : QChar(0); }

    // A backslash at the very end counts as valid, since At gives no line feed there;
    // ConsumeEscape turns it into U+FFFD.
    bool ValidEscape(qsizetype P) const { return At(P) == u'\\' && At(P + 1) != u'\n'; }

    bool StartsIdent(qsizetype P) const
    {
        const QChar c = At(P);
        if (c == u'-')
            return IsNameStart(At(P + 1)) || At(P + 1) == u'-' || ValidEscape(P + 1);
        return IsNameStart(c) || ValidEscape(P);
    }

    bool StartsNumber(qsizetype P) const
    {
        const QChar c = At(P);
        if (c == u'+' || c == u'-')
            return IsDigit(At(P + 1)) || (At(P + 1) == u'.' && IsDigit(At(P + 2)));
        if (c == u'.')
            return IsDigit(At(P + 1));
        return IsDigit(c);
    }

    // The cursor stands on the backslash of a valid escape.
    void ConsumeEscape(QString& Out)
    {
        ++I;
        if (I >= N) {
            Out += QChar(0xFFFD);
            return;
        }
        if (HexDigitValue(S[I]) < 0) {
            Out += S[I++];
            return;
        }
        std::uint32_t Code = 0;
        for (int Count = 0; Count < 6 && I < N && HexDigitValue(S[I]) >= 0; ++Count, ++I)
            Code = Code * 16 + std::uint32_t(HexDigitValue(S[I]));
        // One white space character ends a hex escape and belongs to it. "\73 creen" reads as
        // "screen"; without the blank, the following "cee"-like hex letters would be taken as
        // digits.
        if (IsWs(At(I)))
            ++I;
        // Zero, surrogates and values past the Unicode range do not denote a usable character and
        // become U+FFFD.
        if (Code == 0 || (Code >= 0xD800 && Code <= 0xDFFF) || Code > 0x10FFFF)
            Code = 0xFFFD;
        const char32_t Point = Code;
        Out += QString::fromUcs4(&Point, 1);
    }

    QString ConsumeName()
    {
        QString Name;
        while (I < N) {
            if (IsNameChar(S[I]))
                Name += S[I++];
            else if (ValidEscape(I))
                ConsumeEscape(Name);
            else
                break;
        }
        return Name;
    }

    // Gathers the digits in an integer and tracks the decimal point in Exp10, scaling once at the
    // end: 12.50 gives 1250 and -2, hence 12.5. The caller must have checked StartsNumber. IsInt
    // turns false for a fraction or an exponent, even in 1.0.
    double ConsumeNumber(bool& IsInt)
    {
        double Sign = 1;
        if (S[I] == u'+' || S[I] == u'-') {
            Sign = S[I] == u'-' ? -1 : 1;
            ++I;
        }
        std::int64_t Mantissa = 0;
        int Digits = 0;
        int Exp10 = 0;
        IsInt = true;
        for (; IsDigit(At(I)); ++I) {
            if (Digits < MqMaxDigits) {
                Mantissa = Mantissa * 10 + (S[I].unicode() - u'0');
                // Leading zeros do not use up the digit limit: 0.001 counts one digit, with Exp10
                // at -3.
                Digits += Mantissa != 0;
            } else {
                // An integer digit beyond the limit is dropped, but still multiplies the value by
                // ten.
                ++Exp10;
            }
        }
        if (At(I) == u'.' && IsDigit(At(I + 1))) {
            IsInt = false;
            for (++I; IsDigit(At(I)); ++I) {
                if (Digits < MqMaxDigits) {
                    Mantissa = Mantissa * 10 + (S[I].unicode() - u'0');
                    Digits += Mantissa != 0;
                    --Exp10;
                }
            }
        }
        const QChar E = At(I);
        const bool SignedExp = At(I + 1) == u'+' || At(I + 1) == u'-';
        // The "e" is an exponent only if digits follow, after an optional sign. In "1em" it is
        // left alone and starts the unit.
        if ((E == u'e' || E == u'E') && (IsDigit(At(I + 1)) || (SignedExp && IsDigit(At(I + 2))))) {
            IsInt = false;
            ++I;
            int ExpSign = 1;
            if (SignedExp) {
                ExpSign = S[I] == u'-' ? -1 : 1;
                ++I;
            }
            int Exp = 0;
            for (; IsDigit(At(I)); ++I)
                if (Exp < MqMaxExponent)
                    Exp = Exp * 10 + (S[I].unicode() - u'0');
            Exp10 += ExpSign * Exp;
        }
        // With a mantissa below 10^18 the value is under 10^-62 here and is taken as zero. The
        // next test covers the other end: 10^61 or more is above MqMaxFloat anyway, so pow never
        // sees a huge exponent.
        if (Mantissa == 0 || Exp10 < -80)
            return 0;
        if (Exp10 > 60)
            return Sign * MqMaxFloat;
        const double Scale = std::pow(10.0, std::abs(Exp10));
        const double Value = Exp10 < 0 ? double(Mantissa) / Scale : double(Mantissa) * Scale;
        return Sign * std::min(Value, MqMaxFloat);
    }

    // A quoted string; an unescaped line feed ends it as a bad string.
    TTokKind SkipString()
    {
        const QChar Quote = S[I++];
        QString Ignored;
        while (I < N) {
            const QChar c = S[I];
            if (c == Quote) {
                ++I;
                return TTokKind::tkStr;
            }
            // The line feed is not consumed, so it starts a white space token after the bad
            // string.
            if (c == u'\n')
                return TTokKind::tkBad;
            if (c == u'\\') {
                if (I + 1 >= N) {
                    ++I;
                    return TTokKind::tkStr;
                }
                if (S[I + 1] == u'\n')
                    I += 2;
                else
                    ConsumeEscape(Ignored);
                continue;
            }
            ++I;
        }
        return TTokKind::tkStr;
    }

    // Reads on through the closing parenthesis, so the rest of a bad URL does not turn into
    // tokens. An escaped ")" does not end it.
    void SkipBadUrl()
    {
        QString Ignored;
        while (I < N) {
            if (S[I] == u')') {
                ++I;
                return;
            }
            if (ValidEscape(I))
                ConsumeEscape(Ignored);
            else
                ++I;
        }
    }

    // An unquoted url( argument, the cursor behind its leading white space.
    TTokKind ConsumeUrl()
    {
        QString Ignored;
        while (I < N) {
            const QChar c = S[I];
            if (c == u')') {
                ++I;
                return TTokKind::tkStr;
            }
            // White space may only stand before the closing parenthesis or the end of the text;
            // "url(a b)" is bad.
            if (IsWs(c)) {
                while (IsWs(At(I)))
                    ++I;
                if (I >= N)
                    return TTokKind::tkStr;
                if (S[I] == u')') {
                    ++I;
                    return TTokKind::tkStr;
                }
                SkipBadUrl();
                return TTokKind::tkBad;
            }
            if (c == u'"' || c == u'\'' || c == u'(' || IsNonPrintable(c) || (c == u'\\' && !ValidEscape(I))) {
                SkipBadUrl();
                return TTokKind::tkBad;
            }
            if (c == u'\\')
                ConsumeEscape(Ignored);
            else
                ++I;
        }
        return TTokKind::tkStr;
    }

    void ConsumeIdentLike(TMqTok& Tok)
    {
        Tok.L = HtAsciiLower(ConsumeName());
        Tok.Kind = TTokKind::tkIdent;
        if (At(I) != u'(')
            return;
        ++I;
        if (Tok.L == u"url") {
            // Looks ahead with P so that the cursor stays put when a quote follows. In that case
            // "url(" is an ordinary function token, and its white space and string become tokens
            // of their own.
            qsizetype P = I;
            while (IsWs(At(P)))
                ++P;
            if (At(P) != u'"' && At(P) != u'\'') {
                I = P;
                Tok.L.clear();
                Tok.Kind = ConsumeUrl();
                return;
            }
        }
        Tok.Kind = TTokKind::tkFunc;
    }

    void ConsumeNumeric(TMqTok& Tok)
    {
        Tok.N = ConsumeNumber(Tok.IsInt);
        if (At(I) == u'%') {
            ++I;
            Tok.Kind = TTokKind::tkPct;
        } else if (StartsIdent(I)) {
            Tok.U = HtAsciiLower(ConsumeName());
            Tok.Kind = TTokKind::tkDim;
        } else {
            Tok.Kind = TTokKind::tkNum;
        }
    }

    void Delim(TMqTok& Tok, qsizetype Length)
    {
        Tok.Kind = TTokKind::tkDelim;
        Tok.L = S.mid(I, Length);
        I += Length;
    }

    // Reads one token; False for a comment, which gives none.
    bool Next(TMqTok& Tok)
    {
        const QChar c = S[I];
        if (IsWs(c)) {
            while (IsWs(At(I)))
                ++I;
            Tok.Kind = TTokKind::tkWs;
        } else if (c == u'/' && At(I + 1) == u'*') {
            const qsizetype End = S.indexOf(QLatin1String("*/"), I + 2);
            I = End < 0 ? N : End + 2;
            return false;
        } else if (c == u'"' || c == u'\'') {
            Tok.Kind = SkipString();
        } else if (c == u'#') {
            if (IsNameChar(At(I + 1)) || ValidEscape(I + 1)) {
                ++I;
                ConsumeName();
                Tok.Kind = TTokKind::tkHash;
            } else {
                Delim(Tok, 1);
            }
        } else if (StartsNumber(I)) {
            // The order of these tests matters. Numbers come first so that a sign or dot before a
            // digit is not split off, and "-->" is tested before identifiers because "--" alone
            // would start one.
            ConsumeNumeric(Tok);
        } else if (c == u'-' && At(I + 1) == u'-' && At(I + 2) == u'>') {
            Delim(Tok, 3);
        } else if (c == u'<' && At(I + 1) == u'!' && At(I + 2) == u'-' && At(I + 3) == u'-') {
            Delim(Tok, 4);
        } else if (StartsIdent(I)) {
            ConsumeIdentLike(Tok);
        } else if (c == u'@' && StartsIdent(I + 1)) {
            ++I;
            Tok.L = HtAsciiLower(ConsumeName());
            Tok.Kind = TTokKind::tkAt;
        } else {
            Punctuation(Tok);
        }
        return true;
    }

    void Punctuation(TMqTok& Tok)
    {
        switch (S[I].unicode()) {
        case u'(': Tok.Kind = TTokKind::tkLPar; break;
        case u')': Tok.Kind = TTokKind::tkRPar; break;
        case u'[': Tok.Kind = TTokKind::tkLBr; break;
        case u']': Tok.Kind = TTokKind::tkRBr; break;
        case u'{': Tok.Kind = TTokKind::tkLCur; break;
        case u'}': Tok.Kind = TTokKind::tkRCur; break;
        case u',': Tok.Kind = TTokKind::tkComma; break;
        case u':': Tok.Kind = TTokKind::tkColon; break;
        case u';': Tok.Kind = TTokKind::tkSemi; break;
        // Delim moves the cursor itself, so this case returns before the shared increment.
        default: Delim(Tok, 1); return;
        }
        ++I;
    }

    // Only a reference: the text must outlive the scanner.
    const QString& S;
    const qsizetype N;
    qsizetype I = 0;
};

}  // namespace

QString MqPreprocess(const QString& AText)
{
    QString R;
    R.reserve(AText.size());
    for (qsizetype i = 0; i < AText.size(); ++i) {
        const QChar c = AText[i];
        if (c == u'\r') {
            R += u'\n';
            // Skips the line feed of a CR LF pair, which would otherwise count as a second line
            // break.
            if (i + 1 < AText.size() && AText[i + 1] == u'\n')
                ++i;
        } else if (c == u'\f') {
            R += u'\n';
        } else if (c.unicode() == 0) {
            R += QChar(0xFFFD);
        } else {
            R += c;
        }
    }
    return R;
}

std::vector<TMqTok> MqTokenize(const QString& S)
{
    return TMqScanner(S).Run();
}
