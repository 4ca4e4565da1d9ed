#pragma once
// Date-time values as day counts (days since 1899-12-30, the fraction is the
// time of day), the locale settings that format them, and a formatter for the
// classic date-time format codes (yyyy, mm, dd, hh, nn, ss, zzz, am/pm, ...).

#include <QDateTime>
#include <QString>
#include <QStringList>

using TDateTime = double;

// Locale values used to format and read numbers and dates. The process-wide
// instance starts from the system locale; tests may replace it.
struct TFormatSettings
{
    QChar DecimalSeparator = '.';
    QChar ThousandSeparator = ',';
    QChar DateSeparator = '/';
    QChar TimeSeparator = ':';
    QString ShortDateFormat = "M/d/yyyy";  // in format codes, see FormatDateTime
    QString LongDateFormat = "dddd, MMMM d, yyyy";
    QString ShortTimeFormat = "h:nn AMPM";
    QString LongTimeFormat = "h:nn:ss AMPM";
    QString TimeAMString = "AM";
    QString TimePMString = "PM";
    QStringList ShortMonthNames;  // 12 names, January first
    QStringList LongMonthNames;
    QStringList ShortDayNames;  // 7 names, Sunday first
    QStringList LongDayNames;

    // US English values, the settings of the "C" locale.
    static TFormatSettings Invariant();
    // Values of the system locale (the "C"/POSIX locale gives Invariant()).
    static TFormatSettings FromSystemLocale();
};

// The process-wide settings ("the user's locale").
TFormatSettings& FormatSettings();

// Formats Value with the classic format codes:
//   c            short date, then the long time unless the time is zero
//   d dd         day; ddd dddd short/long day name; ddddd short date; dddddd long date
//   m mm         month (minutes right after an hour code); mmm mmmm month names
//   yy yyyy      year; h hh hour; n nn minute; s ss second; z zzz milliseconds
//   t tt         short/long time; am/pm a/p ampm  12-hour clock markers
//   / :          the locale's date and time separators
//   "..." '...'  literal text
// Letters are matched without regard to case; anything else is copied.
QString FormatDateTime(const QString& Format, TDateTime Value, const TFormatSettings& Settings = FormatSettings());

bool TryEncodeDate(int Year, int Month, int Day, TDateTime& Result);
bool TryEncodeTime(int Hour, int Min, int Sec, int MSec, TDateTime& Result);
TDateTime EncodeDate(int Year, int Month, int Day);          // raises EConvertError
TDateTime EncodeTime(int Hour, int Min, int Sec, int MSec);  // raises EConvertError
void DecodeDate(TDateTime Value, int& Year, int& Month, int& Day);
void DecodeTime(TDateTime Value, int& Hour, int& Min, int& Sec, int& MSec);
int DayOfWeek(TDateTime Value);  // 1 = Sunday .. 7 = Saturday

TDateTime Now();
TDateTime Date();  // today, time part zero

TDateTime QDateTimeToDateTime(const QDateTime& Value);  // local time
QDateTime DateTimeToQDateTime(TDateTime Value);         // local time
