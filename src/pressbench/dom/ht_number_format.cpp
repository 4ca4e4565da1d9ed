#include "pressbench/dom/ht_number_format.h"

#include "platform/core/errors.h"

#include <QStringList>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace {

// |Value| = 0.Digits x 10^Exp; Digits has no leading or trailing zeros and
// is empty for zero.
struct TDecimal
{
    std::string Digits;
    int Exp = 0;

    bool IsZero() const { return Digits.empty(); }
};

void StripTrailingZeros(TDecimal& D)
{
    while (!D.Digits.empty() && D.Digits.back() == '0')
        D.Digits.pop_back();
    if (D.Digits.empty())
        D.Exp = 0;
}

// The shortest decimal form that reads back as the same double.
TDecimal ToDecimal(double Value)
{
    TDecimal D;
    if (Value == 0)
        return D;
    char Buf[64];
    const auto R = std::to_chars(Buf, Buf + sizeof Buf, std::fabs(Value), std::chars_format::scientific);
    const std::string Text(Buf, R.ptr);
    const size_t E = Text.find('e');
    for (size_t I = 0; I < E; ++I)
        if (Text[I] != '.')
            D.Digits.push_back(Text[I]);
    D.Exp = std::stoi(Text.substr(E + 1)) + 1;
    StripTrailingZeros(D);
    return D;
}

// Keeps Keep leading digits, rounding half away from zero.
void RoundDigits(TDecimal& D, int Keep)
{
    if (Keep >= int(D.Digits.size()))
        return;
    if (Keep < 0) {
        D = {};
        return;
    }
    const bool Up = D.Digits[size_t(Keep)] >= '5';
    D.Digits.resize(size_t(Keep));
    if (Up) {
        int I = Keep - 1;
        while (I >= 0 && D.Digits[size_t(I)] == '9')
            D.Digits[size_t(I--)] = '0';
        if (I >= 0) {
            ++D.Digits[size_t(I)];
        } else {
            D.Digits.insert(D.Digits.begin(), '1');
            ++D.Exp;
        }
    }
    StripTrailingZeros(D);
}

QString NonFiniteText(double Value)
{
    if (std::isnan(Value))
        return QStringLiteral("NAN");
    return Value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

// What one format section asks for.
struct TSection
{
    QString Text;
    int IntPlaces = 0;  // "0" and "#" before the point
    int MinInt = 0;     // from the first "0" before the point
    int FracPlaces = 0;
    int MinFrac = 0;  // up to the last "0" after the point
    bool Thousands = false;
    bool Scientific = false;
};

bool IsExponentAt(const QString& S, qsizetype I)
{
    return (S[I] == u'E' || S[I] == u'e') && I + 1 < S.size() && (S[I + 1] == u'+' || S[I + 1] == u'-');
}

// Index just past a quoted literal that starts at I.
qsizetype SkipQuoted(const QString& S, qsizetype I)
{
    const qsizetype Close = S.indexOf(S[I], I + 1);
    return Close < 0 ? S.size() : Close + 1;
}

TSection AnalyseSection(const QString& Text)
{
    TSection Sec;
    Sec.Text = Text;
    bool AfterPoint = false;
    int FirstZero = -1;
    for (qsizetype I = 0; I < Text.size();) {
        const QChar C = Text[I];
        if (C == u'\'' || C == u'"') {
            I = SkipQuoted(Text, I);
            continue;
        }
        if (IsExponentAt(Text, I)) {
            Sec.Scientific = true;
            break;  // the exponent ends the digit part
        }
        if (C == u'0' || C == u'#') {
            if (AfterPoint) {
                ++Sec.FracPlaces;
                if (C == u'0')
                    Sec.MinFrac = Sec.FracPlaces;
            } else {
                if (C == u'0' && FirstZero < 0)
                    FirstZero = Sec.IntPlaces;
                ++Sec.IntPlaces;
            }
        } else if (C == u'.') {
            AfterPoint = true;
        } else if (C == u',' && !AfterPoint) {
            Sec.Thousands = true;
        }
        ++I;
    }
    if (FirstZero >= 0)
        Sec.MinInt = Sec.IntPlaces - FirstZero;
    return Sec;
}

QStringList SplitSections(const QString& Format)
{
    QStringList Sections;
    qsizetype From = 0;
    for (qsizetype I = 0; I < Format.size();) {
        if (Format[I] == u'\'' || Format[I] == u'"') {
            I = SkipQuoted(Format, I);
            continue;
        }
        if (Format[I] == u';') {
            Sections.append(Format.mid(From, I - From));
            From = I + 1;
        }
        ++I;
    }
    Sections.append(Format.mid(From));
    return Sections;
}

// Digits of the integer and fraction part and the exponent, ready to be
// laid into the section's placeholders.
struct TLayout
{
    QString IntDigits;
    QString FracDigits;
    int Exponent = 0;
    bool Zero = true;
};

QString DigitRange(const TDecimal& D, int From, int To)  // digit positions [From, To), zeros outside
{
    QString S;
    for (int I = From; I < To; ++I)
        S.append(I >= 0 && I < int(D.Digits.size()) ? QChar(D.Digits[size_t(I)]) : QChar(u'0'));
    return S;
}

TLayout Layout(const TSection& Sec, double Magnitude)
{
    TLayout L;
    TDecimal D = ToDecimal(Magnitude);
    int IntEnd;  // digit position where the fraction starts
    if (Sec.Scientific) {
        IntEnd = std::max(Sec.IntPlaces, 1);
        RoundDigits(D, IntEnd + Sec.FracPlaces);
        L.Exponent = D.IsZero() ? 0 : D.Exp - IntEnd;
    } else {
        RoundDigits(D, D.Exp + Sec.FracPlaces);
        IntEnd = D.Exp;
    }
    L.Zero = D.IsZero();
    if (!L.Zero) {
        L.IntDigits = DigitRange(D, 0, IntEnd);
        L.FracDigits = DigitRange(D, IntEnd, int(D.Digits.size()));
    }
    if (L.IntDigits.size() < Sec.MinInt)
        L.IntDigits.prepend(QString(Sec.MinInt - L.IntDigits.size(), u'0'));
    if (L.FracDigits.size() < Sec.MinFrac)
        L.FracDigits.append(QString(Sec.MinFrac - L.FracDigits.size(), u'0'));
    return L;
}

class TSectionWriter
{
public:
    TSectionWriter(const TSection& Sec, const TLayout& L, QChar DecimalSep, QChar ThousandSep)
        : FSec(Sec), FL(L), FDecimalSep(DecimalSep), FThousandSep(ThousandSep)
    {}

    QString Write()
    {
        const QString& T = FSec.Text;
        bool AfterPoint = false;
        int IntSeen = 0;
        int FracSeen = 0;
        for (qsizetype I = 0; I < T.size();) {
            const QChar C = T[I];
            if (C == u'\'' || C == u'"') {
                const qsizetype End = SkipQuoted(T, I);
                FOut.append(QStringView(T).mid(I + 1, std::max<qsizetype>(End - I - 2, 0)));
                I = End;
                continue;
            }
            if (FSec.Scientific && IsExponentAt(T, I)) {
                I = WriteExponent(I);
                continue;
            }
            if (C == u'0' || C == u'#') {
                if (AfterPoint) {
                    if (FracSeen < FL.FracDigits.size())
                        FOut.append(FL.FracDigits[FracSeen]);
                    ++FracSeen;
                } else {
                    WriteIntPlace(IntSeen++);
                }
            } else if (C == u'.') {
                if (!AfterPoint) {
                    AfterPoint = true;
                    if (FSec.IntPlaces == 0)
                        WriteIntDigits(0, FL.IntDigits.size());
                    if (!FL.FracDigits.isEmpty())
                        FOut.append(FDecimalSep);
                }
            } else if (C != u',') {
                FOut.append(C);
            }
            ++I;
        }
        return FOut;
    }

private:
    // The placeholder Index (from the left) of the integer part; the first
    // one also takes the digits that have no placeholder of their own.
    // Placeholders after an exponent were not counted in IntPlaces and have
    // no digit.
    void WriteIntPlace(int Index)
    {
        const int N = int(FL.IntDigits.size());
        if (Index == 0 && N > FSec.IntPlaces)
            WriteIntDigits(0, N - FSec.IntPlaces);
        const int Digit = N - FSec.IntPlaces + Index;
        if (Digit >= 0 && Digit < N)
            WriteIntDigits(Digit, Digit + 1);
    }

    void WriteIntDigits(qsizetype From, qsizetype To)
    {
        const qsizetype N = FL.IntDigits.size();
        for (qsizetype D = From; D < To; ++D) {
            FOut.append(FL.IntDigits[D]);
            const qsizetype FromRight = N - 1 - D;
            if (FSec.Thousands && FromRight > 0 && FromRight % 3 == 0)
                FOut.append(FThousandSep);
        }
    }

    qsizetype WriteExponent(qsizetype I)
    {
        const QString& T = FSec.Text;
        FOut.append(T[I]);
        const bool AlwaysSign = T[I + 1] == u'+';
        if (FL.Exponent < 0)
            FOut.append(u'-');
        else if (AlwaysSign)
            FOut.append(u'+');
        I += 2;
        int MinDigits = 0;
        while (I < T.size() && T[I] == u'0' && MinDigits < 4) {
            ++MinDigits;
            ++I;
        }
        QString Digits = QString::number(std::abs(FL.Exponent));
        if (Digits.size() < MinDigits)
            Digits.prepend(QString(MinDigits - Digits.size(), u'0'));
        FOut.append(Digits);
        return I;
    }

    const TSection& FSec;
    const TLayout& FL;
    QChar FDecimalSep;
    QChar FThousandSep;
    QString FOut;
};

}  // namespace

QString HtFloatToStr(double Value, QChar DecimalSep)
{
    if (!std::isfinite(Value))
        return NonFiniteText(Value);
    constexpr int Precision = 15;
    TDecimal D = ToDecimal(Value);
    RoundDigits(D, Precision);
    if (D.IsZero())
        return QStringLiteral("0");
    QString Result;
    if (Value < 0)
        Result.append(u'-');
    const QString Digits = QString::fromLatin1(D.Digits.data(), qsizetype(D.Digits.size()));
    if (D.Exp > Precision || D.Exp < -3) {
        Result.append(Digits[0]);
        if (Digits.size() > 1) {
            Result.append(DecimalSep);
            Result.append(QStringView(Digits).mid(1));
        }
        Result.append(u'E');
        Result.append(QString::number(D.Exp - 1));
    } else if (D.Exp <= 0) {
        Result.append(u'0');
        Result.append(DecimalSep);
        Result.append(QString(-D.Exp, u'0'));
        Result.append(Digits);
    } else {
        Result.append(DigitRange(D, 0, D.Exp));
        if (Digits.size() > D.Exp) {
            Result.append(DecimalSep);
            Result.append(QStringView(Digits).mid(D.Exp));
        }
    }
    return Result;
}

QString HtFormatFloat(const QString& Format, double Value, QChar DecimalSep, QChar ThousandSep)
{
    if (!std::isfinite(Value))
        return NonFiniteText(Value);
    const QStringList Sections = SplitSections(Format);
    const auto Usable = [&Sections](qsizetype I) { return I < Sections.size() && !Sections[I].isEmpty(); };
    if (!Usable(0) && !Usable(1) && !Usable(2))
        return HtFloatToStr(Value, DecimalSep);
    qsizetype Index = 0;
    if (Value < 0 && Usable(1))
        Index = 1;
    else if (Value == 0 && Usable(2))
        Index = 2;
    TSection Sec = AnalyseSection(Sections[Index]);
    TLayout L = Layout(Sec, std::fabs(Value));
    if (L.Zero && Index != 2 && Usable(2)) {
        Index = 2;
        Sec = AnalyseSection(Sections[Index]);
        L = Layout(Sec, 0);
    }
    QString Result = TSectionWriter(Sec, L, DecimalSep, ThousandSep).Write();
    // A value that rounds to zero carries no sign.
    if (Value < 0 && Index == 0 && !L.Zero)
        Result.prepend(u'-');
    return Result;
}

bool HtTryStrToInt(QStringView S, int& Value)
{
    qsizetype I = 0;
    while (I < S.size() && S[I] == u' ')
        ++I;
    bool Negative = false;
    if (I < S.size() && (S[I] == u'+' || S[I] == u'-')) {
        Negative = S[I] == u'-';
        ++I;
    }
    int Base = 10;
    if (I < S.size() && S[I] == u'$') {
        Base = 16;
        ++I;
    } else if (I + 1 < S.size() && S[I] == u'0' && (S[I + 1] == u'x' || S[I + 1] == u'X')) {
        Base = 16;
        I += 2;
    } else if (I < S.size() && (S[I] == u'x' || S[I] == u'X')) {
        Base = 16;
        ++I;
    }
    if (I == S.size())
        return false;
    // Decimal values must fit the signed range; hex ones the unsigned one
    // (0xFFFFFFFF is -1).
    const quint64 Limit = Base == 16 ? 0xFFFFFFFFull : (Negative ? 0x80000000ull : 0x7FFFFFFFull);
    quint64 Acc = 0;
    for (; I < S.size(); ++I) {
        const char16_t C = S[I].unicode();
        int Digit;
        if (C >= u'0' && C <= u'9')
            Digit = C - u'0';
        else if (Base == 16 && C >= u'a' && C <= u'f')
            Digit = C - u'a' + 10;
        else if (Base == 16 && C >= u'A' && C <= u'F')
            Digit = C - u'A' + 10;
        else
            return false;
        Acc = Acc * quint64(Base) + quint64(Digit);
        if (Acc > Limit)
            return false;
    }
    const quint32 Bits = quint32(Acc);
    Value = Negative ? int(0u - Bits) : int(Bits);
    return true;
}

int HtStrToInt(const QString& S)
{
    int Value = 0;
    if (!HtTryStrToInt(S, Value))
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(S));
    return Value;
}

int HtStrToIntDef(QStringView S, int Default)
{
    int Value = 0;
    return HtTryStrToInt(S, Value) ? Value : Default;
}
