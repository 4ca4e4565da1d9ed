/*
 * Checks two list-label helpers against fixed tables: Word number format codes to CSS list styles,
 * and integers to Roman numerals.
 */
#include "pressbench/office/base/list_numbering.h"

#include <gtest/gtest.h>

namespace {

TEST(ListNumbering, WordNumberFormatsMapToListStyleTypes)
{
    // Several codes share one style, so the table lists each code on its own. Codes without a
    // style, such as -1 and 255, give "none" rather than a decimal list.
    const struct
    {
        int Code;
        const char* Css;
    } Cases[] = {{0, "decimal"},      {5, "decimal"},      {18, "decimal"},    {57, "decimal"},     {1, "upper-roman"},
                 {2, "lower-roman"},  {3, "upper-alpha"},  {6, "upper-alpha"}, {7, "upper-alpha"},  {22, "upper-alpha"},
                 {59, "upper-alpha"}, {61, "upper-alpha"}, {4, "lower-alpha"}, {58, "lower-alpha"}, {60, "lower-alpha"},
                 {23, "disc"},        {8, "none"},         {-1, "none"},       {255, "none"}};
    for (const auto& Case : Cases)
        EXPECT_EQ(WordNumberFormatToCss(Case.Code), QLatin1String(Case.Css)) << Case.Code;
}

TEST(ListNumbering, RomanNumeralsInRangeAndDecimalOutside)
{
    // 944 is built as CM + XL + IV. Values outside 1 to 3999 come back as plain digits, so a label
    // is never blank.
    const struct
    {
        int Value;
        const char* Text;
    } Cases[] = {{1, "I"},   {4, "IV"},   {9, "IX"},       {14, "XIV"},       {40, "XL"},
                 {90, "XC"}, {400, "CD"}, {944, "CMXLIV"}, {1994, "MCMXCIV"}, {3999, "MMMCMXCIX"},
                 {0, "0"},   {-3, "-3"},  {4000, "4000"}};
    for (const auto& Case : Cases)
        EXPECT_EQ(IntToRoman(Case.Value), QLatin1String(Case.Text)) << Case.Value;
}

}  // namespace
