/*
 * Checks how mail date texts become local times and zone offsets, both handed back by ParseEMLDate
 * through reference arguments. A text can parse, fall back to the current time or raise
 * EConvertError, and the first two tests keep these outcomes apart. The token classifiers are then
 * called directly, and UTCToLocalTime is tried around a clock change. Because the results are
 * local times, the tests that compare them first fix the process's zone with a scoped object.
 */
#include "snippetry/mail/mail_date.h"

#include "common/scoped_env.h"
#include "platform/core/errors.h"

#include <gtest/gtest.h>

#include <ctime>
#include <optional>

namespace {

// Times count in days, so this is one millisecond. Comparisons allow half of it because the sums
// are floating point.
constexpr double OneMSec = 1.0 / 86400000;

// The process's local zone for the life of the object.
class TScopedTimeZone
{
public:
    explicit TScopedTimeZone(const char* Zone) : FEnv(std::in_place, "TZ", QByteArray(Zone)) { tzset(); }
    ~TScopedTimeZone()
    {
        // Members are destroyed after this body has run, so FEnv is released by hand; otherwise
        // tzset would still read the test's zone.
        FEnv.reset();
        tzset();
    }

private:
    std::optional<TScopedEnv> FEnv;
};

TDateTime At(int Year, int Month, int Day, int Hour, int Min, int Sec)
{
    return EncodeDate(Year, Month, Day) + EncodeTime(Hour, Min, Sec, 0);
}

}  // namespace

TEST(MailDate, TableOfDateTexts)
{
    const TScopedTimeZone Utc("UTC");
    struct TCase
    {
        const char* Text;
        TDateTime Expected;  // local time = UTC here; 0: the current time
        // Compared as a fraction of a day: -5 is checked as -5/24.
        double OffsetHours;
    };
    const TDateTime Expected = At(1994, 11, 15, 13, 12, 31);
    // 08:12:31 -0500 is 13:12:31 UTC, and 23:30 -0100 lands on the next day. A time without
    // seconds, a two-digit year and an empty text do not raise: they give the current time and
    // offset 0. With +2400 the offset counts as 0 but the date is kept.
    const TCase Cases[] = {
        {"Tue, 15 Nov 1994 08:12:31 -0500", Expected, -5},
        {"15 Nov 1994 08:12:31 -0500 (EST)", Expected, -5},
        {"Tue, 15 Nov 1994 08:12:31 GMT", At(1994, 11, 15, 8, 12, 31), 0},
        {"Tue, 15 Nov 1994 08:12:31 gmt", At(1994, 11, 15, 8, 12, 31), 0},
        {"1994 Nov 15 08:12:31 +0100", At(1994, 11, 15, 7, 12, 31), 1},
        {"Tue, 15 Nov 1994 08:12:31 EST", Expected, -5},
        {"15 Nov 1994 08:12:31 +0130", At(1994, 11, 15, 6, 42, 31), 1.5},
        {"15 Nov 1994 08:12:31 +2400", At(1994, 11, 15, 8, 12, 31), 0},
        {"15 Nov 1994 23:30:00 -0100", At(1994, 11, 16, 0, 30, 0), -1},
        {"15 Nov 1994 08:12 +0100", 0, 0},
        {"15 Nov 1994 00:00:00 +0000", At(1994, 11, 15, 0, 0, 0), 0},
        {"Thu, 01 Jan 2026 00:00:00 -0000", At(2026, 1, 1, 0, 0, 0), 0},
        {"15 Nov 94 08:12:31 +0000", 0, 0},
        {"", 0, 0},
    };
    for (const TCase& C : Cases) {
        // No row expects -1, so a result that was never written shows up.
        TDateTime DateTime = -1, Offset = -1;
        const TDateTime Before = Now();
        ParseEMLDate(QString::fromLatin1(C.Text), DateTime, Offset);
        if (C.Expected == 0) {
            EXPECT_GE(DateTime, Before - OneMSec) << C.Text;
            EXPECT_LE(DateTime, Now() + OneMSec) << C.Text;
        } else {
            EXPECT_NEAR(DateTime, C.Expected, OneMSec / 2) << C.Text;
        }
        EXPECT_NEAR(Offset, C.OffsetHours / 24, OneMSec / 2) << C.Text;
    }
}

TEST(MailDate, TokensThatAreNoDateRaise)
{
    // Unlike the two-digit year in the table, these raise: a day that the month lacks, an ISO
    // date, hour 24, a year in brackets and day 99.
    for (const char* Text : {"31 Feb 2019 10:00:00 +0000", "2019-02-10T10:00:00 +0000", "15 Nov 1994 24:10:00 +0000",
                             "15 Nov (1994) 08:12:31 +0000", "99 Nov 1994 08:12:31"}) {
        TDateTime DateTime = 0, Offset = 0;
        EXPECT_THROW(ParseEMLDate(QString::fromLatin1(Text), DateTime, Offset), EConvertError) << Text;
    }
}

TEST(MailDate, LocalTimeUsesTheOffsetOnThatDate)
{
    // Berlin is one hour ahead of UTC in January and two in July, so the same 12:00 becomes 13:00
    // and then 14:00.
    const TScopedTimeZone Berlin("Europe/Berlin");
    TDateTime DateTime = 0, Offset = 0;
    ParseEMLDate("Wed, 15 Jan 2020 12:00:00 +0000", DateTime, Offset);
    EXPECT_NEAR(DateTime, At(2020, 1, 15, 13, 0, 0), OneMSec / 2);
    ParseEMLDate("Wed, 15 Jul 2020 12:00:00 +0000", DateTime, Offset);
    EXPECT_NEAR(DateTime, At(2020, 7, 15, 14, 0, 0), OneMSec / 2);
    // Either side of the switch to summer time; milliseconds are kept.
    EXPECT_NEAR(UTCToLocalTime(At(2021, 3, 28, 0, 59, 59) + 123 * OneMSec), At(2021, 3, 28, 1, 59, 59) + 123 * OneMSec,
                OneMSec / 2);
    // One second after 01:59:59 the local clock shows 03:00:00; the hour from 2 to 3 does not
    // exist on that day.
    EXPECT_NEAR(UTCToLocalTime(At(2021, 3, 28, 1, 0, 0)), At(2021, 3, 28, 3, 0, 0), OneMSec / 2);
}

TEST(MailDate, Classifiers)
{
    int Value = 0;
    TDateTime Time = 0;
    EXPECT_TRUE(TEMLDate::IsDay("7", Value));
    EXPECT_EQ(Value, 7);
    EXPECT_FALSE(TEMLDate::IsDay("x7", Value));
    EXPECT_FALSE(TEMLDate::IsDay("123", Value));
    EXPECT_TRUE(TEMLDate::IsDayOfWeek("sun"));
    EXPECT_FALSE(TEMLDate::IsDayOfWeek("Sunday"));
    EXPECT_TRUE(TEMLDate::IsMonth("DEC", Value));
    EXPECT_EQ(Value, 12);
    EXPECT_TRUE(TEMLDate::IsTime("8:05:09", Time));
    EXPECT_NEAR(Time, EncodeTime(8, 5, 9, 0), OneMSec / 2);
    EXPECT_FALSE(TEMLDate::IsTime("08:05", Time));
    EXPECT_TRUE(TEMLDate::IsYear("2031", Value));
    EXPECT_EQ(Value, 2031);
    EXPECT_FALSE(TEMLDate::IsYear("1899", Value));
    // Too many digits raise instead of answering false.
    EXPECT_THROW(TEMLDate::IsYear("19999999999", Value), EConvertError);
    TDateTime Offset = -1;
    EXPECT_TRUE(TEMLDate::IsTimeZone("hnt", Offset));
    EXPECT_NEAR(Offset, -3.5 / 24, 1e-12);
    // A sign is enough to be taken as a zone; malformed digits give offset 0, which must replace
    // the -3.5/24 left by the previous call.
    EXPECT_TRUE(TEMLDate::IsTimeZone("+05x0", Offset));
    EXPECT_EQ(Offset, 0);
    EXPECT_TRUE(TEMLDate::IsTimeZone("-0960", Offset));
    EXPECT_EQ(Offset, 0);
    EXPECT_FALSE(TEMLDate::IsTimeZone("(EST)", Offset));
    EXPECT_FALSE(TEMLDate::IsTimeZone("0500", Offset));
}
