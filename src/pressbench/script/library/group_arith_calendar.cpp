// Groups 4 (more arithmetic) and 10 (calendar functions; weeks start on
// Monday).

#include "library_support.h"

#include "pressbench/script/engine/script_errors.h"

#include "platform/core/date_time.h"

#include <QDate>

#include <cmath>
#include <limits>

namespace {

// Registers rounding, power and calendar functions for scripts. The arithmetic half works on plain
// doubles, with PowerOfTen limiting the digit for both rounding functions. The calendar half takes
// a day count with a fraction for the time, splits it with DateOf or TimePart, and builds range
// limits again through Day. The small helpers Date and Span register functions of one date that
// answer a number or another date.
double PowerOfTen(int Digit)
{
    // Both limits are allowed: -20 and 20 pass, 21 throws before any power is computed.
    if (Digit < -20 || Digit > 20)
        throw EHtScriptException(QStringLiteral("Invalid rounding digit %1").arg(Digit));
    return std::pow(10.0, Digit);
}

// Digit is the power of ten to keep, so -2 means hundredths and 2 means hundreds. RoundTo(250, 2)
// divides to 2.5, rounds to 2 and answers 200.
double RoundTo(double Value, int Digit)
{
    const double P = PowerOfTen(Digit);
    return std::nearbyint(Value / P) * P;  // halves to the even neighbour
}

// Halves go away from zero, unlike in RoundTo: 250 with digit 2 becomes 2.5 + 0.5 = 3 and answers
// 300, and -250 answers -300. The added half must carry the sign of the value because trunc cuts
// towards zero.
double SimpleRoundTo(double Value, int Digit)
{
    const double P = PowerOfTen(Digit);
    return std::trunc(Value / P + (Value < 0 ? -0.5 : 0.5)) * P;
}

QDate DateOf(THostDateTime D)
{
    int Y = 0;
    int M = 0;
    int Day = 0;
    DecodeDate(D.Days, Y, M, Day);
    return QDate(Y, M, Day);
}

// Which picks hours, minutes, seconds or milliseconds as 0 to 3 and is used as an array index
// unchecked, so callers must stay in that range.
int TimePart(THostDateTime D, int Which)
{
    int Parts[4] = {};
    DecodeTime(D.Days, Parts[0], Parts[1], Parts[2], Parts[3]);
    return Parts[Which];
}

// The fraction of a day reached at 23:59:59.999, one millisecond short of the next midnight, so
// that an end of range still falls on its own day.
constexpr double LastMs = (24.0 * 3600 * 1000 - 1) / (24.0 * 3600 * 1000);

THostDateTime Day(const QDate& D, bool End)
{
    return THostDateTime{EncodeDate(D.year(), D.month(), D.day()) + (End ? LastMs : 0)};
}

void Date(TLibraryRegistrar& R, const char* Declaration, int (*F)(THostDateTime))
{
    R.Func(QString::fromLatin1(Declaration), Native(F), capPure);
}

void Span(TLibraryRegistrar& R, const char* Declaration, THostDateTime (*F)(THostDateTime))
{
    R.Func(QString::fromLatin1(Declaration), Native(F), capPure);
}

}  // namespace

void RegisterArithmeticGroup(TLibraryRegistrar& R)
{
    R.Func(QStringLiteral("Ceil(X: double): integer"), Native(+[](double X) { return CheckedIntOf(std::ceil(X)); }),
           capPure);
    R.Func(QStringLiteral("Floor(X: double): integer"), Native(+[](double X) { return CheckedIntOf(std::floor(X)); }),
           capPure);
    // As std::pow has it, a negative base with a fractional exponent gives NaN, not an exception.
    R.Func(QStringLiteral("Power(Base, Exponent: Extended): Extended;"),
           Native(+[](double B, double E) { return std::pow(B, E); }), capPure);
    // Zero and NaN both fail the two comparisons and answer 0.
    R.Func(QStringLiteral("Sign(AValue: double): integer;"),
           Native(+[](double V) { return V > 0   ? 1
                                         : V < 0 ? -1
                                                 : 0; }), capPure);
    R.Func(QStringLiteral("RoundTo(const AValue: Extended; const ADigit: integer = -2): extended"), Native(&RoundTo),
           capPure);
    R.Func(QStringLiteral("SimpleRoundTo(const AValue: Extended; const ADigit: integer = -2): extended"),
           Native(&SimpleRoundTo), capPure);
}

void RegisterCalendarGroup(TLibraryRegistrar& R)
{
    Date(
        R, "YearOf(AValue: TDateTime): Word", +[](THostDateTime D) { return DateOf(D).year(); });
    Date(
        R, "MonthOf(AValue: TDateTime): Word", +[](THostDateTime D) { return DateOf(D).month(); });
    // Qt counts ISO weeks, so early January may belong to the last week of the year before: 1
    // January 2021 gives 53.
    Date(
        R, "WeekOf(AValue: TDateTime): Word", +[](THostDateTime D) { return DateOf(D).weekNumber(); });
    Date(
        R, "DayOf(AValue: TDateTime): Word", +[](THostDateTime D) { return DateOf(D).day(); });
    Date(
        R, "HourOf(AValue: TDateTime): Word", +[](THostDateTime D) { return TimePart(D, 0); });
    Date(
        R, "MinuteOf(AValue: TDateTime): Word", +[](THostDateTime D) { return TimePart(D, 1); });
    Date(
        R, "SecondOf(AValue: TDateTime): Word", +[](THostDateTime D) { return TimePart(D, 2); });
    Date(
        R, "MillisecondOf(AValue: TDateTime): Word;", +[](THostDateTime D) { return TimePart(D, 3); });
    Span(
        R, "StartOfTheYear(const AValue: TDateTime): TDateTime",
        +[](THostDateTime D) { return Day(QDate(DateOf(D).year(), 1, 1), false); });
    Span(
        R, "EndOfTheYear(const AValue: TDateTime): TDateTime",
        +[](THostDateTime D) { return Day(QDate(DateOf(D).year(), 12, 31), true); });
    Span(
        R, "StartOfTheMonth(const AValue: TDateTime): TDateTime", +[](THostDateTime D) {
            const QDate X = DateOf(D);
            return Day(QDate(X.year(), X.month(), 1), false);
        });
    Span(
        R, "EndOfTheMonth(const AValue: TDateTime): TDateTime", +[](THostDateTime D) {
            const QDate X = DateOf(D);
            return Day(QDate(X.year(), X.month(), X.daysInMonth()), true);
        });
    Span(
        R, "StartOfTheWeek(const AValue: TDateTime): TDateTime", +[](THostDateTime D) {
            const QDate X = DateOf(D);
            // dayOfWeek runs from 1 for Monday to 7 for Sunday. A Wednesday moves by 1 - 3 = -2
            // days, a Sunday by -6.
            return Day(X.addDays(1 - X.dayOfWeek()), false);
        });
    Span(
        R, "EndOfTheWeek(const AValue: TDateTime): TDateTime", +[](THostDateTime D) {
            const QDate X = DateOf(D);
            return Day(X.addDays(7 - X.dayOfWeek()), true);
        });
    Date(
        R, "DaysInYear(AValue: TDateTime): Word", +[](THostDateTime D) { return DateOf(D).daysInYear(); });
    R.Func(QStringLiteral("DaysInAYear(AYear: Word): Word"),
           Native(+[](int Y) { return QDate::isLeapYear(Y) ? 366 : 365; }), capPure);
    Date(
        R, "DaysInMonth(AValue: TDateTime): Word", +[](THostDateTime D) { return DateOf(D).daysInMonth(); });
    R.Func(QStringLiteral("DaysInAMonth(AYear, AMonth: Word): Word"), Native(+[](int Y, int M) {
               // The first of the month serves as a probe: a month such as 13 makes the date
               // invalid and throws, where daysInMonth would just answer 0.
               const QDate D(Y, M, 1);
               if (!D.isValid())
                   throw EHtScriptException(QStringLiteral("Invalid argument to date encode"));
               return D.daysInMonth();
           }),
           capPure);
    R.Func(QStringLiteral("MonthsBetween(const ANow, AThen: TDateTime): Integer"),
           Native(+[](THostDateTime A, THostDateTime B) {
               // The divisor is 30.4375 days in milliseconds, a twelfth of 365.25 days, so this
               // counts average months, not calendar ones. 31 days apart gives 1, while 1 February
               // to 1 March in a common year is 28 days and gives 0. The order of the two dates
               // does not matter.
               const double Ms = std::fabs(A.Days - B.Days) * 86400000.0;
               return CheckedIntOf(std::trunc(Ms / 2629800000.0));
           }),
           capPure);
}
