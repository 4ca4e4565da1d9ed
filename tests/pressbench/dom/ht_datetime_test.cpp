/*
 * Checks the parsing of date and time text into a TDateTime, a number of days since 30 December
 * 1899 with the time of day as its fraction. Day and Time build the expected number without the
 * parser, and Check compares the two. An empty format makes the parser guess a layout from the
 * text, and "cisco" selects a router clock layout. Failures fall into two groups with different
 * messages: text that does not fit the mask, and dates that the calendar does not have.
 */
#include "pressbench/dom/ht_datetime.h"

#include "platform/core/errors.h"

#include <QDate>

#include <gtest/gtest.h>

#include <vector>

namespace {

TDateTime Day(int Y, int M, int D)
{
    // 30 December 1899 is day 0, so 1 January 1900 is day 2.
    return double(QDate(Y, M, D).toJulianDay() - QDate(1899, 12, 30).toJulianDay());
}

TDateTime Time(int H, int N, int S)
{
    // Noon is 43200 / 86400 = 0.5. The floating-point constants keep the division from truncating
    // to 0.
    return (H * 3600.0 + N * 60.0 + S) / 86400.0;
}

struct Case
{
    QString S;
    QString Format;
    TDateTime Value;
};

void Check(const std::vector<Case>& Cases)
{
    for (const Case& C : Cases) {
        SCOPED_TRACE((C.S + " / " + C.Format).toStdString());
        // One second is about 1.2e-5 of a day, so the tolerance absorbs rounding but still shows a
        // time that is off by a second.
        EXPECT_NEAR(StrToDateTimeFmt(C.S, C.Format), C.Value, 1e-9);
    }
}

}  // namespace

TEST(HtDateTime, GivenFormats)
{
    // Two-digit years map to 2059 for 59 and 1960 for 60. With a "p" in the mask, 10:30 pm gains
    // twelve hours but 12:30 pm does not. Mask letters work in either case, and MMM accepts a full
    // month name.
    Check({
        {"2021-03-04", "yyyy-mm-dd", Day(2021, 3, 4)},
        {"2021-03-04 05:06:07", "yyyy-mm-dd hh:nn:ss", Day(2021, 3, 4) + Time(5, 6, 7)},
        {"23:59:59", "hh:nn:ss", Time(23, 59, 59)},                      // 0.99998843, no date part
        {"04 \u043C\u0430\u0440 2021", "dd mmm yyyy", Day(2021, 3, 4)},  // Russian month
        {"04 Aug 2021", "dd mmm yyyy", Day(2021, 8, 4)},
        {"4/3/2021", "d/m/yyyy", Day(2021, 3, 4)},
        {"14/3/2021", "d/m/yyyy", Day(2021, 3, 14)},
        {"10:30 pm", "hh:nn p", Time(22, 30, 0)},
        {"10:30 am", "hh:nn p", Time(10, 30, 0)},
        {"12:30 pm", "hh:nn p", Time(12, 30, 0)},
        {"4 September 2021", "d mmmm yyyy", Day(2021, 9, 4)},
        {"March 4, 2021", "MMM d, yyyy", Day(2021, 3, 4)},
        {"01.02.59", "dd.mm.yy", Day(2059, 2, 1)},
        {"01.02.60", "dd.mm.yy", Day(1960, 2, 1)},
        {"01.02.59 x", "dd.mm.yyyy", Day(2059, 2, 1)},  // two digits where four are asked
        {"2020-02-29", "yyyy-mm-dd", Day(2020, 2, 29)},
        {"2021-03-04 and more", "yyyy-mm-dd", Day(2021, 3, 4)},  // left-over text ignored
    });
}

TEST(HtDateTime, EmptyTextGivesZero)
{
    // Empty text gives 0 whichever format is passed, and does not raise the mask error.
    for (const QString& Format : {QString("yyyy-mm-dd"), QString(), QString("cisco")})
        EXPECT_EQ(StrToDateTimeFmt("", Format), 0);
}

TEST(HtDateTime, GuessedFormats)
{
    // The separator decides the order: 03/04/2021 is month first and 04.03.2021 is day first, both
    // 4 March. Text that suits no known layout gives 0, unlike a mismatch with a given format,
    // which raises.
    Check({
        {"04.03.2021", "", Day(2021, 3, 4)},
        {"03/04/2021", "", Day(2021, 3, 4)},
        {"2021-03-04", "", Day(2021, 3, 4)},
        {"04-Mar-2021", "", Day(2021, 3, 4)},
        {"3/04/2021", "", Day(2021, 3, 4)},
        {"03/4/2021", "", Day(2021, 3, 4)},
        {"3/4/2021", "", Day(2021, 3, 4)},
        {"04-Mar-21", "", Day(2021, 3, 4)},
        {"04.03.21", "", Day(2021, 3, 4)},
        {"2021-03-04 05:06:07", "", Day(2021, 3, 4) + Time(5, 6, 7)},
        {"04-03-2021 05:06:07", "", Day(2021, 3, 4) + Time(5, 6, 7)},
        {"04-Mar-2021 05:06:07", "", Day(2021, 3, 4) + Time(5, 6, 7)},
        {"04.03.2021 05:06:07", "", Day(2021, 3, 4) + Time(5, 6, 7)},
        {"04.03.2021 5:06:07", "", Day(2021, 3, 4) + Time(5, 6, 7)},
        {"04.03.2021 05:06", "", Day(2021, 3, 4) + Time(5, 6, 0)},
        {"04.03.21 05:06", "", Day(2021, 3, 4) + Time(5, 6, 0)},
        {"04.03.21 5:06", "", Day(2021, 3, 4) + Time(5, 6, 0)},
        {"04.03.2021 x", "", 0},  // 12 characters with "." third: no format
        {"04.03.202", "", 0},
    });
}

TEST(HtDateTime, RouterClockMode)
{
    // A leading "*" or "clock=*" is skipped. The milliseconds and the zone name do not affect the
    // result: .123 would add about 1.4e-6 of a day, well above the tolerance.
    Check({
        {"*10:15:30.123 UTC Mon Mar 1 2021", "cisco", Day(2021, 3, 1) + Time(10, 15, 30)},
        {"clock=*10:15:30.123 UTC Fri Mar 12 2021", "cisco", Day(2021, 3, 12) + Time(10, 15, 30)},
        {"23:01:02.000 CET Wed Dec 31 2025", "cisco", Day(2025, 12, 31) + Time(23, 1, 2)},
    });
}

TEST(HtDateTime, TextThatDoesNotFitRaisesTheMaskMessage)
{
    struct Bad
    {
        QString S, Format;
    };
    const std::vector<Bad> Cases = {
        {"24:00:00", "hh:nn:ss"},     {"12:60:00", "hh:nn:ss"},     {"2021-13-01", "yyyy-mm-dd"},
        {"2021-00-01", "yyyy-mm-dd"}, {"2021-01-32", "yyyy-mm-dd"}, {"ab-03-2021", "dd-mm-yyyy"},
        {"04.03.2", "dd.mm.yyyy"},  // fewer than three characters for the year
        {"-1:00:00", "hh:nn:ss"},
    };
    for (const Bad& C : Cases) {
        SCOPED_TRACE(C.S.toStdString());
        try {
            StrToDateTimeFmt(C.S, C.Format);
            // Reached only when the call returns, so wrongly accepted text cannot pass unnoticed.
            ADD_FAILURE() << "no exception";
        } catch (const EConvertError& E) {
            EXPECT_EQ(E.Message(), "Date/time string '" + C.S + "' does not match mask '" + C.Format + "'");
        }
    }
}

TEST(HtDateTime, ImpossibleCalendarDatesRaiseTheEncodeError)
{
    // Month and day lie within 1 to 12 and 1 to 31, so these texts fit the mask and fail only when
    // the date is built. 1900 is divisible by 100 but not by 400 and so has no 29 February.
    for (const QString& S : {QString("2021-02-29"), QString("2021-04-31"), QString("1900-02-29")}) {
        SCOPED_TRACE(S.toStdString());
        try {
            StrToDateTimeFmt(S, "yyyy-mm-dd");
            ADD_FAILURE() << "no exception";
        } catch (const EConvertError& E) {
            EXPECT_EQ(E.Message(), "Invalid argument to date encode");
        }
    }
}
