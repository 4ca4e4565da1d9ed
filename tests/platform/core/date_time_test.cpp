/*
 * Checks how TDateTime values are formatted, encoded and decoded; such a value counts days, with
 * the time of day as its fraction. Each test gets a new fixture with invariant settings and the
 * same sample moment, so changing a separator in one does not affect the others.
 */
#include "platform/core/date_time.h"
#include "platform/core/errors.h"

#include <gtest/gtest.h>

namespace {

struct FormatCase
{
    const char* Format;
    const char* Expected;
};

class DateTimeTest : public ::testing::Test
{
protected:
    TFormatSettings Settings = TFormatSettings::Invariant();
    // 2019-01-02 13:04:05.006, a Wednesday
    TDateTime Sample = EncodeDate(2019, 1, 2) + EncodeTime(13, 4, 5, 6);
};

TEST_F(DateTimeTest, FormatsClassicCodes)
{
    // Codes ignore case, quoted text is copied and unknown characters pass through. An am/pm
    // marker anywhere in the format switches the hours to twelve, so 13 becomes 01.
    const FormatCase Cases[] = {
        {"yyyymmdd", "20190102"},
        {"yy-m-d", "19-1-2"},
        {"mmddyy hh:nn:ss", "010219 13:04:05"},
        {"hh:mm", "13:04"},  // "mm" after an hour is minutes
        {"h:m:s.zzz", "13:4:5.006"},
        {"ddd dddd", "Wed Wednesday"},
        {"mmm mmmm", "Jan January"},
        {"ddddd", "1/2/2019"},
        {"hh:nn am/pm", "01:04 pm"},
        {"h A/P", "1 P"},
        {"h ampm", "1 PM"},
        {"\"yyyy\" 'mm' yyyy", "yyyy mm 2019"},
        {"c", "1/2/2019 1:04:05 PM"},
        {"YYYY/MM/DD", "2019/01/02"},
        {"hhnnss", "130405"},
        {"x#", "x#"},
    };
    for (const auto& Case : Cases)
        EXPECT_EQ(FormatDateTime(Case.Format, Sample, Settings), QString(Case.Expected)) << Case.Format;
}

TEST_F(DateTimeTest, DateOnlyFormatOmitsTimeInC)
{
    // A value without a fraction makes "c" print the date alone.
    EXPECT_EQ(FormatDateTime("c", EncodeDate(2020, 2, 29), Settings), "2/29/2020");
    // A slash in the format stands for this separator, hence the dots in the result.
    Settings.DateSeparator = '.';
    EXPECT_EQ(FormatDateTime("dd/mm/yyyy", EncodeDate(2020, 2, 29), Settings), "29.02.2020");
}

TEST_F(DateTimeTest, EncodeAndDecodeRoundTrip)
{
    // Day 0 is 1899-12-30, which puts 1900-01-01 at 2.
    EXPECT_DOUBLE_EQ(EncodeDate(1899, 12, 30), 0.0);
    EXPECT_DOUBLE_EQ(EncodeDate(1900, 1, 1), 2.0);
    EXPECT_DOUBLE_EQ(EncodeTime(12, 0, 0, 0), 0.5);
    int Y, M, D, H, N, S, Z;
    DecodeDate(Sample, Y, M, D);
    DecodeTime(Sample, H, N, S, Z);
    EXPECT_EQ((std::vector<int>{Y, M, D, H, N, S, Z}), (std::vector<int>{2019, 1, 2, 13, 4, 5, 6}));
    // Days count from Sunday as 1, so Wednesday is 4.
    EXPECT_EQ(DayOfWeek(Sample), 4);
    EXPECT_EQ(DateTimeToQDateTime(Sample), QDateTime(QDate(2019, 1, 2), QTime(13, 4, 5, 6)));
    // 1e-9 of a day is about 0.09 ms, finer than the millisecond that QDateTime keeps.
    EXPECT_NEAR(QDateTimeToDateTime(DateTimeToQDateTime(Sample)), Sample, 1e-9);
}

TEST_F(DateTimeTest, RejectsInvalidParts)
{
    TDateTime V = 7;
    EXPECT_FALSE(TryEncodeDate(2019, 2, 29, V));
    EXPECT_FALSE(TryEncodeTime(24, 0, 0, 0, V));
    // Both failed calls must leave the old value alone.
    EXPECT_EQ(V, 7);
    EXPECT_THROW(EncodeDate(2019, 13, 1), EConvertError);
    EXPECT_THROW(EncodeTime(1, 60, 0, 0), EConvertError);
}

}  // namespace
