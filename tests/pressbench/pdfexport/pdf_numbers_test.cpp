// Numbers of PDF syntax: the fixed-point and integer writers give the
// characters of the C library's "%.Nf" and "%d" for every value they take,
// and refuse what they cannot write exactly.
#include "pressbench/pdfexport/pdf_numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

// A negative length means the writer refused the value. The word returned then can never equal a
// printed number, so an unexpected refusal fails the comparison. The text is built from the
// returned length, so no closing zero byte is relied on.
std::string Fixed(double Value, int Decimals)
{
    char Out[PdfNumberRoom];
    const int n = FormatPdfFixed(Value, Decimals, Out);
    return n < 0 ? std::string("(refused)") : std::string(Out, size_t(n));
}

std::string Printed(double Value, int Decimals)
{
    // The largest double has 309 digits before the point; with sign, point and 15 decimals that
    // still fits into 400.
    char Out[400];
    const int n = std::snprintf(Out, sizeof(Out), "%.*f", Decimals, Value);
    return std::string(Out, size_t(n));
}

void ExpectSame(double Value)
{
    // 0 to 15 is the whole range of decimals the writer takes; -1 and 16 are refused. The first
    // mismatch leaves this function only, so the caller goes on with its next value.
    for (int Decimals = 0; Decimals <= 15; ++Decimals)
        ASSERT_EQ(Fixed(Value, Decimals), Printed(Value, Decimals)) << "%.17g" << Value << " decimals " << Decimals;
}

}  // namespace

TEST(PdfNumbers, FixedPointMatchesTheCLibrary)
{
    // Exact ties go to the even digit: at two decimals 0.125 gives 0.12 and 0.375 gives 0.38.
    // Values such as 1.005 only look like ties, since the nearest double lies a little below and
    // gives 1.00. Tiny negative numbers must keep their sign, as in -0.00, and 9007199254740991 is
    // the last whole number below the limit of 2^53.
    const double Values[] = {0,
                             -0.0,
                             1,
                             -1,
                             0.5,
                             1.5,
                             2.5,
                             -2.5,
                             0.125,
                             0.375,
                             -0.125,
                             0.005,
                             0.015,
                             0.025,
                             1.005,
                             0.0049999999999999,
                             0.995,
                             9.995,
                             99.995,
                             -0.001,
                             -0.004999,
                             1e-300,
                             -1e-300,
                             std::numeric_limits<double>::denorm_min(),
                             std::numeric_limits<double>::min(),
                             123456.789,
                             841.88976377952761,
                             595.27559055118104,
                             1.0 / 3,
                             2.0 / 3,
                             4503599627370495.5,
                             9007199254740991.0,
                             -9007199254740991.0,
                             1e15 + 0.3};
    for (const double V : Values)
        ExpectSame(V);
}

TEST(PdfNumbers, FixedPointMatchesOnManyValues)
{
    // The fixed seed gives the same values on every run of a build, so a failure can be repeated.
    std::mt19937_64 Random(72);
    std::uniform_real_distribution<double> Page(-2000, 2000);
    std::uniform_int_distribution<qint64> Hundredths(-500000, 500000);
    // The value scaled by this power is at most 1 in size, so the result stays within 2^52 and is
    // never refused.
    std::uniform_int_distribution<int> Power(-30, 52);
    for (int i = 0; i < 20000; ++i) {
        ExpectSame(Page(Random));
        // Near and at the ties of two and four decimals.
        const double Tie = double(Hundredths(Random)) / 100 + 0.005;
        // A hundredth count of 123 gives 1.235, halfway between 1.23 and 1.24 on paper, though the
        // double lies slightly off. The neighbouring doubles check that rounding looks at the
        // exact binary value.
        ExpectSame(Tie);
        ExpectSame(std::nextafter(Tie, 0.0));
        ExpectSame(std::nextafter(Tie, 1e9));
        ExpectSame(double(Hundredths(Random)) / 10000 + 0.00005);
        // Any magnitude below 2^53.
        ExpectSame(std::ldexp(Page(Random) / 2000, Power(Random)));
        // Colour components.
        ExpectSame(double(i % 256) / 255.0);
        // Halves of the last digit at every precision, and products near 2^40.
        const int Decimals = i % 8;
        const double Unit = std::pow(10.0, -Decimals);
        // With Decimals 2 and a count of 123 this is 1.23 + 0.005, half a unit of the last digit
        // written.
        const double Half = double(Hundredths(Random)) * Unit + Unit / 2;
        ExpectSame(Half);
        ExpectSame(std::nextafter(Half, 0.0));
        ExpectSame(std::nextafter(Half, 1e12));
        // Multiplied by ten to the power of Decimals, this comes to 2^40 give or take 0.2 percent.
        ExpectSame(std::ldexp(1.0, 40) * Unit * (1 + Page(Random) / 1e6));
    }
}

TEST(PdfNumbers, FixedPointRefusesWhatItCannotWriteExactly)
{
    // 9007199254740992 is 2^53, the first magnitude refused, one above the largest whole number
    // accepted in the first test.
    const double Refused[] = {std::nan(""),
                              std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity(),
                              9007199254740992.0,
                              1e300,
                              -1e20};
    for (const double V : Refused)
        EXPECT_EQ(Fixed(V, 2), "(refused)") << V;
    EXPECT_EQ(Fixed(1, -1), "(refused)");
    EXPECT_EQ(Fixed(1, 16), "(refused)");
}

TEST(PdfNumbers, IntegersMatchTheCLibrary)
{
    // The smallest qint64 has no positive counterpart in its type, so a writer that simply negates
    // would overflow. The 32-bit minimum is spelled as a difference because 2147483648 does not
    // fit an int.
    const qint64 Values[] = {0,
                             1,
                             -1,
                             9,
                             10,
                             -10,
                             12345,
                             2147483647,
                             -2147483647 - 1,
                             std::numeric_limits<qint64>::max(),
                             std::numeric_limits<qint64>::min()};
    for (const qint64 V : Values) {
        char Out[PdfNumberRoom];
        char Expected[32];
        const int n = FormatPdfInteger(V, Out);
        std::snprintf(Expected, sizeof(Expected), "%lld", static_cast<long long>(V));
        EXPECT_EQ(std::string(Out, size_t(n)), std::string(Expected));
    }
}
