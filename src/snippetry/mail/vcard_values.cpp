#include "snippetry/mail/vcard_values.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace {

bool AllDigits(QStringView S)
{
    return !S.isEmpty() && std::all_of(S.begin(), S.end(), [](QChar C) { return C >= '0' && C <= '9'; });
}

// --- dates and times of BDAY and REV

struct TDateComps
{
    int Year = 0;
    int Month = 0;
    int Day = 0;
};

int Digits(QStringView S, qsizetype From, qsizetype Count)
{
    return S.sliced(From, Count).toInt();
}

// The date forms; the whole text must match.
std::optional<TDateComps> ParseDate(QStringView S)
{
    const auto Matches = [&](const char* Form) {
        if (S.size() != qsizetype(std::strlen(Form)))
            return false;
        for (qsizetype i = 0; i < S.size(); ++i)
            if (Form[i] == 'd' ? S[i] < '0' || S[i] > '9' : S[i] != QLatin1Char(Form[i]))
                return false;
        return true;
    };
    if (Matches("dddd-dd-dd"))
        return TDateComps{Digits(S, 0, 4), Digits(S, 5, 2), Digits(S, 8, 2)};
    if (Matches("dddddddd"))
        return TDateComps{Digits(S, 0, 4), Digits(S, 4, 2), Digits(S, 6, 2)};
    if (Matches("dddd-dd"))
        return TDateComps{Digits(S, 0, 4), Digits(S, 5, 2), 1};
    if (Matches("dddd"))
        return TDateComps{Digits(S, 0, 4), 1, 1};
    if (Matches("--dd-dd"))
        return TDateComps{0, Digits(S, 2, 2), Digits(S, 5, 2)};
    if (Matches("--dddd"))
        return TDateComps{0, Digits(S, 2, 2), Digits(S, 4, 2)};
    if (Matches("---dd"))
        return TDateComps{0, 1, Digits(S, 3, 2)};
    if (Matches("--dd"))
        return TDateComps{0, Digits(S, 2, 2), 1};
    return std::nullopt;
}

// A cursor over a time text.
class TTimeScanner
{
public:
    explicit TTimeScanner(QStringView S) : FText(S) {}

    bool AtEnd() const { return FPos >= FText.size(); }
    bool Skip(QChar C)
    {
        if (AtEnd() || FText[FPos] != C)
            return false;
        ++FPos;
        return true;
    }
    // Two digits; false (and nothing taken) when they are not there.
    bool TwoDigits(int& Value)
    {
        if (FPos + 2 > FText.size() || !AllDigits(FText.sliced(FPos, 2)))
            return false;
        Value = Digits(FText, FPos, 2);
        FPos += 2;
        return true;
    }
    // "." or "," and 1 to 9 digits, as a fraction of 1.
    std::optional<double> Fraction()
    {
        if (AtEnd() || (FText[FPos] != '.' && FText[FPos] != ','))
            return std::nullopt;
        qsizetype End = FPos + 1;
        while (End < FText.size() && End - FPos <= 9 && FText[End] >= '0' && FText[End] <= '9')
            ++End;
        if (End == FPos + 1)
            return std::nullopt;
        QString Digits = QStringLiteral("0.");
        Digits.append(FText.sliced(FPos + 1, End - FPos - 1));
        const double Value = Digits.toDouble();
        FPos = End;
        return Value;
    }
    QStringView Rest() const { return FText.sliced(FPos); }

private:
    QStringView FText;
    qsizetype FPos = 0;
};

enum class TTimeUnit
{
    Hour,
    Minute,
    Second
};

// The time forms with optional fraction and zone; the whole text must match.
std::optional<TIdISO8601TimeComps> ParseTime(QStringView S)
{
    TTimeScanner Scan(S);
    TIdISO8601TimeComps Comps;
    int H = 0, M = 0, Sec = 0;
    TTimeUnit Last = TTimeUnit::Hour;
    if (Scan.Skip('-')) {
        if (Scan.Skip('-')) {
            if (!Scan.TwoDigits(Sec))
                return std::nullopt;
            Last = TTimeUnit::Second;
        } else {
            if (!Scan.TwoDigits(M))
                return std::nullopt;
            Last = TTimeUnit::Minute;
            const bool bColon = Scan.Skip(':');
            if (Scan.TwoDigits(Sec))
                Last = TTimeUnit::Second;
            else if (bColon)
                return std::nullopt;
        }
    } else {
        if (!Scan.TwoDigits(H))
            return std::nullopt;
        const bool bColon = Scan.Skip(':');
        if (Scan.TwoDigits(M)) {
            Last = TTimeUnit::Minute;
            const bool bColon2 = bColon && Scan.Skip(':');
            if ((bColon2 || !bColon) && Scan.TwoDigits(Sec))
                Last = TTimeUnit::Second;
            else if (bColon2)
                return std::nullopt;
        } else if (bColon) {
            return std::nullopt;
        }
    }
    if (const auto Fraction = Scan.Fraction()) {
        if (Last == TTimeUnit::Hour)
            M = int(*Fraction * 60);
        else if (Last == TTimeUnit::Minute)
            Sec = int(*Fraction * 60);
        else
            Comps.MSec = quint16(*Fraction * 1000);
    }
    const QStringView Zone = Scan.Rest();
    if (!Zone.isEmpty() && Zone != u"Z") {
        TTimeScanner ZoneScan(Zone);
        int ZH = 0, ZM = 0;
        if ((!ZoneScan.Skip('+') && !ZoneScan.Skip('-')) || !ZoneScan.TwoDigits(ZH))
            return std::nullopt;
        const bool bColon = ZoneScan.Skip(':');
        if ((!ZoneScan.TwoDigits(ZM) && bColon) || !ZoneScan.AtEnd())
            return std::nullopt;
    }
    Comps.Hour = quint16(H);
    Comps.Min = quint16(M);
    Comps.Sec = quint16(Sec);
    Comps.UTCOffset = Zone.toString();
    return Comps;
}

// A calendar date; a date without a year (or none at all) gives nothing.
std::optional<TDateTime> EncodeDateComps(const TDateComps& D)
{
    TDateTime Result = 0;
    if (D.Year == 0 || !TryEncodeDate(D.Year, D.Month, D.Day, Result))
        return std::nullopt;
    return Result;
}

std::optional<TDateTime> EncodeTimeComps(const TIdISO8601TimeComps& T)
{
    TDateTime Result = 0;
    if (!TryEncodeTime(T.Hour, T.Min, T.Sec, T.MSec, Result))
        return std::nullopt;
    return Result;
}

TDateTime DateForm(QStringView S)
{
    const auto D = ParseDate(S);
    return D ? EncodeDateComps(*D).value_or(0) : 0;
}

TDateTime TimeForm(QStringView S)
{
    const auto T = ParseTime(S);
    return T ? EncodeTimeComps(*T).value_or(0) : 0;
}

TDateTime DateTimeForm(QStringView S)
{
    const qsizetype Tee = S.indexOf('T');
    if (Tee < 0)
        return 0;
    const auto D = ParseDate(S.first(Tee));
    const auto T = ParseTime(S.sliced(Tee + 1));
    if (!D || !T)
        return 0;
    const auto Date = EncodeDateComps(*D);
    const auto Time = EncodeTimeComps(*T);
    return Date && Time ? *Date + *Time : 0;
}

TDateTime DateAndOrTimeForm(QStringView S)
{
    const qsizetype Tee = S.indexOf('T');
    std::optional<TDateComps> D;
    std::optional<TIdISO8601TimeComps> T;
    if (Tee < 0) {
        D = ParseDate(S);
    } else if (Tee == 0) {
        T = ParseTime(S.sliced(1));
    } else {
        D = ParseDate(S.first(Tee));
        T = ParseTime(S.sliced(Tee + 1));
        if (!D || !T)
            return 0;
    }
    if (!D && !T)
        return 0;
    TDateTime Result = 0;
    if (D && (D->Year != 0 || D->Month != 0 || D->Day != 0)) {
        const auto Date = EncodeDateComps(*D);
        if (!Date)
            return 0;
        Result = *Date;
    }
    if (T && (T->Hour != 0 || T->Min != 0 || T->Sec != 0 || T->MSec != 0)) {
        const auto Time = EncodeTimeComps(*T);
        if (!Time)
            return 0;
        Result += *Time;
    }
    return Result;
}

// The character a backslash before C stands for; null when it is no escape.
QChar Escaped(QChar C, TVCardEscapes Escapes)
{
    if (C == u';')
        return C;
    if (Escapes == TVCardEscapes::Semicolon)
        return {};
    if (C == u'n' || C == u'N')
        return u'\n';
    return C == u'\\' || C == u',' ? C : QChar();
}

}  // namespace

QStringList VCardComponents(const QString& Text, QChar Separator, TVCardEscapes Escapes)
{
    QStringList Pieces;
    qsizetype Start = 0;
    for (qsizetype i = 0; i < Text.size(); ++i) {
        if (Text[i] == u'\\' && i + 1 < Text.size() && !Escaped(Text[i + 1], Escapes).isNull()) {
            ++i;
        } else if (Text[i] == Separator) {
            Pieces += Text.mid(Start, i - Start);
            Start = i + 1;
        }
    }
    Pieces += Text.mid(Start);
    return Pieces;
}

QString VCardUnescape(const QString& Text, TVCardEscapes Escapes)
{
    if (!Text.contains(u'\\'))
        return Text;
    QString Result;
    Result.reserve(Text.size());
    for (qsizetype i = 0; i < Text.size(); ++i) {
        const QChar C = i + 1 < Text.size() && Text[i] == u'\\' ? Escaped(Text[i + 1], Escapes) : QChar();
        if (C.isNull()) {
            Result += Text[i];
        } else {
            Result += C;
            ++i;
        }
    }
    return Result;
}

double VCardNumberValue(const QString& S)
{
    QString Text = S;
    Text.remove(',');
    const bool bNegative = Text.startsWith('-');
    if (bNegative)
        Text.remove(0, 1);
    const qsizetype Point = Text.indexOf('.');
    bool bOk = false;
    int Integer = Text.left(Point < 0 ? Text.size() : Point).toInt(&bOk);
    if (!bOk)
        Integer = 0;
    int Fraction = 0;
    if (Point >= 0) {
        const QString Digits2 = (Text.mid(Point + 1) + QStringLiteral("00")).left(2);
        Fraction = AllDigits(Digits2) ? Digits2.toInt() : 0;
    }
    const double Value = Integer + Fraction / 100.0;
    return bNegative ? -Value : Value;
}

TDateTime VCardDateValue(const QString& Head, const QString& Value)
{
    const QString Upper = Head.toUpper();
    if (Upper.contains(QLatin1String("TIMESTAMP")))
        return DateTimeForm(Value);
    if (Upper.contains(QLatin1String("DATE-AND-OR-TIME")))
        return DateAndOrTimeForm(Value);
    if (Upper.contains(QLatin1String("DATE-TIME")))
        return DateTimeForm(Value);
    if (Upper.contains(QLatin1String("DATE")))
        return DateForm(Value);
    if (Upper.contains(QLatin1String("TIME")))
        return TimeForm(Value);
    return DateAndOrTimeForm(Value);
}
