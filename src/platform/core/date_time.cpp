#include "platform/core/date_time.h"

#include "platform/core/errors.h"

#include <QDate>
#include <QLocale>
#include <QTime>
#include <cmath>

namespace {

// Day 0 of the day count.
const QDate kEpoch(1899, 12, 30);
constexpr double kMSecsPerDay = 86400000.0;

QStringList NamesFrom(const QLocale& L, bool Months, QLocale::FormatType Type)
{
    QStringList Result;
    if (Months) {
        for (int i = 1; i <= 12; ++i)
            Result << L.monthName(i, Type);
    } else {
        Result << L.dayName(7, Type);  // Sunday first
        for (int i = 1; i <= 6; ++i)
            Result << L.dayName(i, Type);
    }
    return Result;
}

// Qt date/time patterns to classic format codes: the minute code is "n",
// the month code "m", "ap" markers become "ampm".
QString QtPatternToCodes(const QString& Pattern)
{
    QString Result;
    bool InQuote = false;
    for (qsizetype i = 0; i < Pattern.size(); ++i) {
        const QChar C = Pattern[i];
        if (C == '\'') {
            InQuote = !InQuote;
            Result += '"';
            continue;
        }
        if (InQuote) {
            Result += C;
            continue;
        }
        if (C == 'M')
            Result += 'm';
        else if (C == 'm')
            Result += 'n';
        else if (C == 'H')
            Result += 'h';
        else if (C == 'A' || C == 'a') {
            if (i + 1 < Pattern.size() && (Pattern[i + 1] == 'P' || Pattern[i + 1] == 'p'))
                ++i;
            Result += "AMPM";
        } else if (C == 't')
            continue;  // time zone: not part of the classic codes
        else
            Result += C;
    }
    return Result.trimmed();
}

QChar SeparatorOf(const QString& Codes, const QString& Letters, QChar Fallback)
{
    for (QChar C : Codes)
        if (!C.isLetter() && !C.isSpace() && C != '"' && !Letters.contains(C))
            return C;
    return Fallback;
}

QString Pad(int Value, int Width)
{
    return QString::number(Value).rightJustified(Width, '0');
}

}  // namespace

TFormatSettings TFormatSettings::Invariant()
{
    TFormatSettings S;
    const QLocale C = QLocale::c();
    S.ShortMonthNames = NamesFrom(C, true, QLocale::ShortFormat);
    S.LongMonthNames = NamesFrom(C, true, QLocale::LongFormat);
    S.ShortDayNames = NamesFrom(C, false, QLocale::ShortFormat);
    S.LongDayNames = NamesFrom(C, false, QLocale::LongFormat);
    return S;
}

TFormatSettings TFormatSettings::FromSystemLocale()
{
    const QLocale L = QLocale::system();
    if (L.language() == QLocale::C)
        return Invariant();
    TFormatSettings S;
    S.DecimalSeparator = L.decimalPoint().isEmpty() ? QChar('.') : L.decimalPoint().at(0);
    S.ThousandSeparator = L.groupSeparator().isEmpty() ? QChar(',') : L.groupSeparator().at(0);
    S.ShortDateFormat = QtPatternToCodes(L.dateFormat(QLocale::ShortFormat));
    S.LongDateFormat = QtPatternToCodes(L.dateFormat(QLocale::LongFormat));
    S.ShortTimeFormat = QtPatternToCodes(L.timeFormat(QLocale::ShortFormat));
    S.LongTimeFormat = QtPatternToCodes(L.timeFormat(QLocale::LongFormat));
    S.DateSeparator = SeparatorOf(S.ShortDateFormat, "dmy", '/');
    S.TimeSeparator = SeparatorOf(S.LongTimeFormat, "hns", ':');
    S.TimeAMString = L.amText();
    S.TimePMString = L.pmText();
    S.ShortMonthNames = NamesFrom(L, true, QLocale::ShortFormat);
    S.LongMonthNames = NamesFrom(L, true, QLocale::LongFormat);
    S.ShortDayNames = NamesFrom(L, false, QLocale::ShortFormat);
    S.LongDayNames = NamesFrom(L, false, QLocale::LongFormat);
    return S;
}

TFormatSettings& FormatSettings()
{
    static TFormatSettings Settings = TFormatSettings::FromSystemLocale();
    return Settings;
}

bool TryEncodeDate(int Year, int Month, int Day, TDateTime& Result)
{
    if (Year < 1 || Year > 9999 || !QDate::isValid(Year, Month, Day))
        return false;
    Result = double(kEpoch.daysTo(QDate(Year, Month, Day)));
    return true;
}

bool TryEncodeTime(int Hour, int Min, int Sec, int MSec, TDateTime& Result)
{
    if (Hour < 0 || Hour > 23 || Min < 0 || Min > 59 || Sec < 0 || Sec > 59 || MSec < 0 || MSec > 999)
        return false;
    Result = ((Hour * 3600 + Min * 60 + Sec) * 1000.0 + MSec) / kMSecsPerDay;
    return true;
}

TDateTime EncodeDate(int Year, int Month, int Day)
{
    TDateTime Result = 0;
    if (!TryEncodeDate(Year, Month, Day, Result))
        throw EConvertError("Invalid argument to date encode");
    return Result;
}

TDateTime EncodeTime(int Hour, int Min, int Sec, int MSec)
{
    TDateTime Result = 0;
    if (!TryEncodeTime(Hour, Min, Sec, MSec, Result))
        throw EConvertError("Invalid argument to time encode");
    return Result;
}

namespace {

// Milliseconds of the time of day, rounded so that 0.5 ms errors of the
// double do not turn 12:00:00 into 11:59:59.999.
qint64 TimeMSecs(TDateTime Value)
{
    double Frac = std::fabs(Value - std::trunc(Value));
    qint64 MSecs = qint64(std::llround(Frac * kMSecsPerDay));
    return MSecs >= qint64(kMSecsPerDay) ? qint64(kMSecsPerDay) - 1 : MSecs;
}

QDate DatePart(TDateTime Value)
{
    if (!std::isfinite(Value))
        return {};
    // Rounding of the time may carry into the next day.
    double Days = std::trunc(Value);
    if (std::llround(std::fabs(Value - Days) * kMSecsPerDay) >= qint64(kMSecsPerDay))
        Days += Value < 0 ? -1 : 1;
    return kEpoch.addDays(qint64(Days));
}

}  // namespace

void DecodeDate(TDateTime Value, int& Year, int& Month, int& Day)
{
    DatePart(Value).getDate(&Year, &Month, &Day);
}

void DecodeTime(TDateTime Value, int& Hour, int& Min, int& Sec, int& MSec)
{
    qint64 MSecs = TimeMSecs(Value);
    Hour = int(MSecs / 3600000);
    Min = int(MSecs / 60000 % 60);
    Sec = int(MSecs / 1000 % 60);
    MSec = int(MSecs % 1000);
}

int DayOfWeek(TDateTime Value)
{
    return DatePart(Value).dayOfWeek() % 7 + 1;
}

TDateTime QDateTimeToDateTime(const QDateTime& Value)
{
    const QDateTime Local = Value.toLocalTime();
    return double(kEpoch.daysTo(Local.date())) + Local.time().msecsSinceStartOfDay() / kMSecsPerDay;
}

QDateTime DateTimeToQDateTime(TDateTime Value)
{
    return QDateTime(DatePart(Value), QTime::fromMSecsSinceStartOfDay(int(TimeMSecs(Value))));
}

TDateTime Now()
{
    return QDateTimeToDateTime(QDateTime::currentDateTime());
}

TDateTime Date()
{
    return std::trunc(Now());
}

namespace {

class TDateTimeFormatter
{
public:
    TDateTimeFormatter(TDateTime Value, const TFormatSettings& Settings) : FValue(Value), FSettings(Settings)
    {
        DecodeDate(Value, FYear, FMonth, FDay);
        DecodeTime(Value, FHour, FMin, FSec, FMSec);
    }

    QString Format(const QString& Fmt, int Depth = 0)
    {
        QString Out;
        // Nested formats (c, ddddd, t, ...) cannot loop; a depth cap guards odd locale data.
        if (Depth > 2)
            return Out;
        const qsizetype N = Fmt.size();
        qsizetype i = 0;
        QChar LastToken = ' ';
        const bool Use12Hour = Uses12Hour(Fmt);
        while (i < N) {
            const QChar C = Fmt[i];
            const QChar U = C.toUpper();
            auto Run = [&](QChar Ch) {
                qsizetype j = i;
                while (j < N && Fmt[j].toUpper() == Ch)
                    ++j;
                return int(j - i);
            };
            if (C == '"' || C == '\'') {
                qsizetype j = i + 1;
                while (j < N && Fmt[j] != C)
                    ++j;
                Out += Fmt.mid(i + 1, j - i - 1);
                i = j < N ? j + 1 : j;
                continue;
            }
            if (U == 'Y') {
                int Len = Run('Y');
                Out += Len <= 2 ? Pad(FYear % 100, 2) : Pad(FYear, 4);
                i += Len;
                LastToken = 'Y';
            } else if (U == 'M') {
                int Len = Run('M');
                if (LastToken == 'H' && Len <= 2)
                    Out += Len == 1 ? QString::number(FMin) : Pad(FMin, 2);
                else if (Len == 1)
                    Out += QString::number(FMonth);
                else if (Len == 2)
                    Out += Pad(FMonth, 2);
                else if (Len == 3)
                    Out += FSettings.ShortMonthNames.value(FMonth - 1);
                else
                    Out += FSettings.LongMonthNames.value(FMonth - 1);
                i += Len;
                LastToken = 'M';
            } else if (U == 'D') {
                int Len = Run('D');
                const int Dow = DayOfWeek(FValue) - 1;
                if (Len == 1)
                    Out += QString::number(FDay);
                else if (Len == 2)
                    Out += Pad(FDay, 2);
                else if (Len == 3)
                    Out += FSettings.ShortDayNames.value(Dow);
                else if (Len == 4)
                    Out += FSettings.LongDayNames.value(Dow);
                else if (Len == 5)
                    Out += Format(FSettings.ShortDateFormat, Depth + 1);
                else
                    Out += Format(FSettings.LongDateFormat, Depth + 1);
                i += Len;
                LastToken = 'D';
            } else if (U == 'H') {
                int Len = Run('H');
                int Hour = FHour;
                if (Use12Hour) {
                    Hour %= 12;
                    if (Hour == 0)
                        Hour = 12;
                }
                Out += Len == 1 ? QString::number(Hour) : Pad(Hour, 2);
                i += Len;
                LastToken = 'H';
            } else if (U == 'N') {
                int Len = Run('N');
                Out += Len == 1 ? QString::number(FMin) : Pad(FMin, 2);
                i += Len;
                LastToken = 'N';
            } else if (U == 'S') {
                int Len = Run('S');
                Out += Len == 1 ? QString::number(FSec) : Pad(FSec, 2);
                i += Len;
                LastToken = 'S';
            } else if (U == 'Z') {
                int Len = Run('Z');
                Out += Len < 3 ? QString::number(FMSec) : Pad(FMSec, 3);
                i += Len;
                LastToken = 'Z';
            } else if (U == 'T') {
                int Len = Run('T');
                Out += Format(Len == 1 ? FSettings.ShortTimeFormat : FSettings.LongTimeFormat, Depth + 1);
                i += Len;
                LastToken = 'T';
            } else if (U == 'C') {
                Out += Format(FSettings.ShortDateFormat, Depth + 1);
                if (FHour || FMin || FSec || FMSec)
                    Out += ' ' + Format(FSettings.LongTimeFormat, Depth + 1);
                ++i;
                LastToken = 'C';
            } else if (U == 'A') {
                qsizetype Used = 0;
                Out += AmPm(Fmt.mid(i), Used);
                i += Used;
            } else if (C == '/') {
                Out += FSettings.DateSeparator;
                ++i;
            } else if (C == ':') {
                Out += FSettings.TimeSeparator;
                ++i;
            } else {
                Out += C;
                ++i;
            }
        }
        return Out;
    }

private:
    static bool StartsWithMarker(const QString& Rest, qsizetype& Len)
    {
        for (const char* Marker : {"am/pm", "a/p", "ampm"}) {
            if (Rest.startsWith(QLatin1String(Marker), Qt::CaseInsensitive)) {
                Len = qsizetype(strlen(Marker));
                return true;
            }
        }
        return false;
    }

    static bool Uses12Hour(const QString& Fmt)
    {
        bool InQuote = false;
        QChar Quote;
        for (qsizetype i = 0; i < Fmt.size(); ++i) {
            if (InQuote) {
                InQuote = Fmt[i] != Quote;
                continue;
            }
            if (Fmt[i] == '"' || Fmt[i] == '\'') {
                InQuote = true;
                Quote = Fmt[i];
                continue;
            }
            qsizetype Len = 0;
            if (Fmt[i].toUpper() == 'A' && StartsWithMarker(Fmt.mid(i), Len))
                return true;
        }
        return false;
    }

    QString AmPm(const QString& Rest, qsizetype& Used)
    {
        const bool Pm = FHour >= 12;
        if (Rest.startsWith("am/pm", Qt::CaseInsensitive)) {
            Used = 5;
            QString Text = Pm ? Rest.mid(3, 2) : Rest.left(2);
            return Text;
        }
        if (Rest.startsWith("a/p", Qt::CaseInsensitive)) {
            Used = 3;
            return Pm ? Rest.mid(2, 1) : Rest.left(1);
        }
        if (Rest.startsWith("ampm", Qt::CaseInsensitive)) {
            Used = 4;
            return Pm ? FSettings.TimePMString : FSettings.TimeAMString;
        }
        Used = 1;
        return Rest.left(1);
    }

    TDateTime FValue;
    const TFormatSettings& FSettings;
    int FYear = 0, FMonth = 0, FDay = 0, FHour = 0, FMin = 0, FSec = 0, FMSec = 0;
};

}  // namespace

QString FormatDateTime(const QString& Format, TDateTime Value, const TFormatSettings& Settings)
{
    TDateTimeFormatter Formatter(Value, Settings);
    if (Format.isEmpty())
        return Formatter.Format("C");
    return Formatter.Format(Format);
}
