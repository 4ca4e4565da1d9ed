#include "pressbench/dom/container_query_tokenizer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Numbers beyond it are cut to it.
constexpr double CQMaxNumber = 1e290;

bool IsDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool IsNameStart(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || c.unicode() > 0x7F || c == u'\\';
}

bool IsNameChar(QChar c)
{
    return IsNameStart(c) || IsDigit(c) || c == u'-';
}

class TCQScanner
{
public:
    explicit TCQScanner(const QString& AText) : S(AText), N(AText.size()) {}

    // The tokens without white space.
    TCQToks Run()
    {
        TCQToks Tokens;
        while (I < N) {
            TCQTok Tok;
            const qsizetype Start = I;
            // Every branch of Next consumes at least one character; the loop relies on that to
            // end.
            Next(Tok);
            Tok.P0 = int(Start + 1);
            Tok.P1 = int(I);
            if (Tok.Kind != TCQTokKind::tkWs)
                Tokens.push_back(std::move(Tok));
        }
        return Tokens;
    }

private:
    // U+0000 past the end belongs to no character class here, so looking ahead needs no bounds
    // checks.
    QChar At(qsizetype P) const { return P < N ? S[P] : QChar(0); }

    bool StartsNumber(qsizetype P) const
    {
        if (At(P) == u'+' || At(P) == u'-')
            ++P;
        return IsDigit(At(P)) || (At(P) == u'.' && IsDigit(At(P + 1)));
    }

    bool StartsName(qsizetype P) const
    {
        if (At(P) == u'-')
            return IsNameStart(At(P + 1)) || At(P + 1) == u'-';
        return P < N && IsNameStart(At(P));
    }

    QString ConsumeName()
    {
        const qsizetype Start = I;
        while (I < N && IsNameChar(S[I]))
            I += S[I] == u'\\' && I + 1 < N ? 2 : 1;
        return S.mid(Start, I - Start);
    }

    double ConsumeNumber()
    {
        double Sign = 1;
        if (S[I] == u'+' || S[I] == u'-')
            Sign = S[I++] == u'-' ? -1 : 1;
        std::int64_t Mantissa = 0;
        int Digits = 0;
        int Exp10 = 0;
        for (; IsDigit(At(I)); ++I) {
            // At most 18 significant digits keep the mantissa within 64 bits; leading zeros do not
            // count. Further integer digits only raise the exponent, further fraction digits are
            // dropped. "12.50e1" gives mantissa 1250 and exponent -2 + 1 = -1, hence 125.
            if (Digits < 18) {
                Mantissa = Mantissa * 10 + (S[I].unicode() - u'0');
                Digits += Mantissa != 0;
            } else {
                ++Exp10;
            }
        }
        if (At(I) == u'.' && IsDigit(At(I + 1))) {
            for (++I; IsDigit(At(I)); ++I) {
                if (Digits < 18) {
                    Mantissa = Mantissa * 10 + (S[I].unicode() - u'0');
                    Digits += Mantissa != 0;
                    --Exp10;
                }
            }
        }
        // An exponent needs a digit, after an optional sign, so "2em" keeps its unit while "2e3"
        // is 2000.
        const qsizetype Digit = At(I + 1) == u'+' || At(I + 1) == u'-' ? I + 2 : I + 1;
        if ((At(I) == u'e' || At(I) == u'E') && IsDigit(At(Digit))) {
            const int ExpSign = At(I + 1) == u'-' ? -1 : 1;
            int Exp = 0;
            for (I = Digit; IsDigit(At(I)); ++I)
                if (Exp < 1000)
                    Exp = Exp * 10 + (S[I].unicode() - u'0');
            Exp10 += ExpSign * Exp;
        }
        return Sign * Scale(Mantissa, Exp10);
    }

    // Mantissa * 10^Exp10 with powers of ten of at most 1E300.
    static double Scale(std::int64_t Mantissa, int Exp10)
    {
        double Value = double(Mantissa);
        // Bigger exponents take several rounds because 10^300 still fits a double. Reaching zero
        // or passing the limit ends the loop early, and infinity comes back as the limit.
        while (Exp10 != 0 && Value != 0 && Value <= CQMaxNumber) {
            const int Step = std::min(std::abs(Exp10), 300);
            const double Power = std::pow(10.0, Step);
            Value = Exp10 > 0 ? Value * Power : Value / Power;
            Exp10 += Exp10 > 0 ? -Step : Step;
        }
        return std::min(Value, CQMaxNumber);
    }

    void Next(TCQTok& Tok)
    {
        const QChar c = S[I];
        if (c.unicode() <= 0x20) {
            while (I < N && S[I].unicode() <= 0x20)
                ++I;
        } else if (c == u'/' && At(I + 1) == u'*') {
            const qsizetype End = S.indexOf(QLatin1String("*/"), I + 2);
            I = End < 0 ? N : End + 2;
        } else if (StartsNumber(I)) {
            // Numbers come before names because a minus sign can open either. The sign belongs to
            // the number, so "1px -2px" gives two dimensions and no operator.
            Tok.Num = ConsumeNumber();
            if (At(I) == u'%') {
                ++I;
                Tok.Kind = TCQTokKind::tkPct;
            } else if (StartsName(I)) {
                Tok.Text = ConsumeName();
                Tok.Kind = TCQTokKind::tkDim;
            } else {
                Tok.Kind = TCQTokKind::tkNum;
            }
        } else if (StartsName(I)) {
            Tok.Text = ConsumeName();
            Tok.Kind = At(I) == u'(' ? TCQTokKind::tkFunc : TCQTokKind::tkIdent;
            I += Tok.Kind == TCQTokKind::tkFunc;
        } else if (c == u'"' || c == u'\'') {
            for (++I; I < N && S[I] != c; ++I)
                I += S[I] == u'\\';
            I = std::min(I + 1, N);
            Tok.Kind = TCQTokKind::tkStr;
        } else {
            Punctuation(Tok);
        }
    }

    void Punctuation(TCQTok& Tok)
    {
        const QChar c = S[I++];
        const bool OrEqual = At(I) == u'=';
        switch (c.unicode()) {
        case u'(': Tok.Kind = TCQTokKind::tkOpen; break;
        case u')': Tok.Kind = TCQTokKind::tkClose; break;
        case u':': Tok.Kind = TCQTokKind::tkColon; break;
        case u',': Tok.Kind = TCQTokKind::tkComma; break;
        case u'/': Tok.Kind = TCQTokKind::tkSlash; break;
        case u'=': Tok.Kind = TCQTokKind::tkEq; break;
        case u'<': Tok.Kind = OrEqual ? TCQTokKind::tkLe : TCQTokKind::tkLt; break;
        case u'>': Tok.Kind = OrEqual ? TCQTokKind::tkGe : TCQTokKind::tkGt; break;
        default:
            Tok.Kind = TCQTokKind::tkDelim;
            Tok.Text = c;
            return;
        }
        // Only "<" and ">" take in a following "="; after a colon it stays a token of its own.
        if (OrEqual && (c == u'<' || c == u'>'))
            ++I;
    }

    const QString& S;
    const qsizetype N;
    qsizetype I = 0;
};

}  // namespace

TCQToks CQTokenize(const QString& AText)
{
    return TCQScanner(AText).Run();
}
