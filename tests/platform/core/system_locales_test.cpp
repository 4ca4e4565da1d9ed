/*
 * Checks the locale table behind Languages(), whose rows are read by position and found by locale
 * id. One test compares names and codes for a set of known ids, going from id to index to row; the
 * other walks the whole table for order, uniqueness and filled codes.
 */
#include "platform/core/system_locales.h"

#include <gtest/gtest.h>

namespace {

TEST(SystemLocales, KnowsTheLanguagesOfTheProgram)
{
    struct Case
    {
        TLocaleID ID;
        const char* Name;
        const char* Language;
        const char* Country;
    };
    // The low ten bits of an id are the language and the bits above them the regional variant:
    // 0x0816 is language 0x16 with variant 2, Portuguese as used in Portugal.
    const std::vector<Case> Cases = {
        {0x0419, "Russian (Russia)", "ru", "RU"},        {0x0407, "German (Germany)", "de", "DE"},
        {0x040A, "Spanish (Spain)", "es", "ES"},         {0x040C, "French (France)", "fr", "FR"},
        {0x0410, "Italian (Italy)", "it", "IT"},         {0x0413, "Dutch (Netherlands)", "nl", "NL"},
        {0x0816, "Portuguese (Portugal)", "pt", "PT"},   {0x041D, "Swedish (Sweden)", "sv", "SE"},
        {0x0409, "English (United States)", "en", "US"}, {0x0406, "Danish (Denmark)", "da", "DK"},
    };
    const TLanguages& List = Languages();
    for (const Case& C : Cases) {
        const int Index = List.IndexOf(C.ID);
        // Stops the test before an index of -1 could reach the row lookups below.
        ASSERT_GE(Index, 0) << C.Name;
        EXPECT_EQ(List.LocaleID(Index), C.ID);
        EXPECT_EQ(List.Name(Index), C.Name);
        EXPECT_EQ(List.NameFromLocaleID(C.ID), C.Name);
        EXPECT_EQ(List.ISO639Name(Index), C.Language);
        EXPECT_EQ(List.ISO3166Name(Index), C.Country);
    }
    // An unknown id gives index -1, while the lookup by name gives a placeholder text.
    EXPECT_EQ(List.IndexOf(0x7777), -1);
    EXPECT_EQ(List.NameFromLocaleID(0), "<unknown>");
}

TEST(SystemLocales, EveryListedLocaleHasCodesAndAnIdOnce)
{
    const TLanguages& List = Languages();
    ASSERT_GT(List.Count(), 50);
    for (int I = 0; I < List.Count(); ++I) {
        // If an id stood in two rows, IndexOf could match only one of them and the other would
        // fail here.
        EXPECT_EQ(List.IndexOf(List.LocaleID(I)), I) << std::hex << List.LocaleID(I);
        EXPECT_FALSE(List.ISO639Name(I).isEmpty()) << std::hex << List.LocaleID(I);
        EXPECT_EQ(List.ISO3166Name(I).size(), 2) << std::hex << List.LocaleID(I);
        if (I > 0) {
            EXPECT_LT(List.LocaleID(I - 1), List.LocaleID(I));
        }
    }
}

}  // namespace
