/*
 * Checks how numbers turn into text and back: pattern formatting, the general float form used when
 * there is no pattern, and strict integer parsing. Separators are passed in or fixed by the called
 * function, so the expected texts don't hang on the locale of the machine. The parser is run in
 * both its forms, the one that throws and the one that returns a default.
 */
#include "pressbench/dom/ht_number_format.h"
#include "pressbench/dom/ht_text.h"

#include "platform/core/errors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

TEST(HtTextRoutines, PatternFormatting)
{
    struct Case
    {
        QString Format;
        double Value;
        QString Text;
    };
    // Up to three sections, split by semicolons, serve positive, negative and zero values. The
    // section is settled after rounding, so 0.001 under two decimals counts as zero. The double
    // nearest to 1.005 lies slightly below it and would round to 1.00 in binary; rounding its
    // decimal digits gives 1.01.
    const std::vector<Case> Cases = {
        {"0.##", 3.0, "3"},
        {"0.##", 3.14159, "3.14"},
        {"0.##", 0.5, "0.5"},
        {"#.##", 0.5, ".5"},
        {"0.##", -2.999, "-3"},
        {"0.00", 2.5, "2.50"},
        {"0.00", 1.005, "1.01"},  // half away from zero on the decimal form
        {"0", 2.5, "3"},
        {"0", -2.5, "-3"},
        {"000", 7, "007"},
        {"0.0", -0.01, "0.0"},  // rounds to zero: no sign
        {"#,##0.00", 1234567.891, "1,234,567.89"},
        {"#,##0", 999, "999"},
        {"#,##0", -1000, "-1,000"},
        {"0.##;(0.##)", -1.5, "(1.5)"},  // negative section takes no sign
        {"0.##;;zero", 0, "zero"},
        {"0.##;;zero", 0.001, "zero"},  // rounds to zero: zero section
        {"0.##;;zero", -0.001, "zero"},
        {"'$'0.00", 5, "$5.00"},
        {"\"pt \"0.#", 12.25, "pt 12.3"},
        {"0.00E+00", 12345, "1.23E+04"},
        {"0.0E-0", 0.00123, "1.2E-3"},
        {"0.0E+00", 0, "0.0E+00"},
        {".00", 12.5, "12.50"},  // digits without an integer placeholder
        {"#", 0, ""},
        {"0.###", 1e-10, "0"},
        {"0", 1e20, "100000000000000000000"},
        {"", 1.5, "1.5"},  // general form
        {"0.##", std::numeric_limits<double>::infinity(), "INF"},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Format.toStdString() + " " + std::to_string(C.Value));
        EXPECT_EQ(HtFormatFloat(C.Format, C.Value, u'.', u','), C.Text);
    }
    // This variant groups thousands with a space and keeps the dot for decimals.
    EXPECT_EQ(FormatFloatDot("#,##0.##", 1234.5), "1 234.5");
    EXPECT_EQ(FormatFloatDot("0.##", 0.125), "0.13");
}

TEST(HtTextRoutines, GeneralFloatForm)
{
    struct Case
    {
        double Value;
        QString Text;
    };
    // Fixed notation holds up to 15 integer digits and down to 0.0001; beyond that an exponent
    // appears, without plus sign or padding. The sum 0.1 + 0.2 is 0.30000000000000004 in full, and
    // 15 digits cut it back to 0.3.
    const std::vector<Case> Cases = {
        {0, "0"},
        {1.5, "1.5"},
        {-0.25, "-0.25"},
        {0.1 + 0.2, "0.3"},  // 15 significant digits
        {123456.789, "123456.789"},
        {999999999999999, "999999999999999"},
        {1e15, "1E15"},
        {1e20, "1E20"},
        {0.0001, "0.0001"},
        {0.00001, "1E-5"},
        {-1.5e-7, "-1.5E-7"},
        {std::nan(""), "NAN"},
        {-std::numeric_limits<double>::infinity(), "-INF"},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Text.toStdString());
        EXPECT_EQ(HtFloatToStr(C.Value), C.Text);
    }
    EXPECT_EQ(HtFloatToStr(2.5, u','), "2,5");
}

TEST(HtTextRoutines, StrictIntegerConversion)
{
    struct Case
    {
        QString S;
        bool Valid;
        int Value;
    };
    // Leading blanks are accepted, trailing ones are not. Hex input may fill all 32 bits and is
    // taken as a bit pattern, so 0xFFFFFFFF is -1, while the decimal 2147483648 is refused. In
    // rows marked invalid the last column is only a filler.
    const std::vector<Case> Cases = {
        {"12", true, 12},
        {"  12", true, 12},
        {"+5", true, 5},
        {"-2147483648", true, std::numeric_limits<int>::min()},
        {"2147483647", true, std::numeric_limits<int>::max()},
        {"2147483648", false, 0},
        {"$FF", true, 255},
        {"0x10", true, 16},
        {"-$10", true, -16},
        {"0xFFFFFFFF", true, -1},
        {"0x100000000", false, 0},
        {"12 ", false, 0},
        {"", false, 0},
        {"-", false, 0},
        {"1e3", false, 0},
        {"1.0", false, 0},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.S.toStdString());
        if (C.Valid) {
            EXPECT_EQ(HtStrToInt(C.S), C.Value);
        } else {
            // Caught by hand because the message, with the input quoted in it, is checked as well.
            try {
                HtStrToInt(C.S);
                ADD_FAILURE() << "no exception";
            } catch (const EConvertError& E) {
                EXPECT_EQ(E.Message(), "'" + C.S + "' is not a valid integer value");
            }
        }
        // 77 is no result in the table, so a returned default can't pass for a parsed number.
        EXPECT_EQ(HtStrToIntDef(C.S, 77), C.Valid ? C.Value : 77);
    }
}
