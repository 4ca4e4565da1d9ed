/*
 * Checks the conversion between colours and their HTML texts in both directions. Reading tries six
 * hexadecimal digits first, with or without "#", and falls back to a name lookup in any letter
 * case; text that is neither gives 0. Writing prefers a name and otherwise produces "#RRGGBB". A
 * round trip over a grid of colours ties the two together, and the byte swap helper is checked on
 * its own.
 */
#include "snippetry/options/color_names.h"

#include "test_options.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Serves both directions: when reading, Text is the input, and when writing, Expected is the input
// and Text the result.
struct TTextCase
{
    const char* Text;
    TColor Expected;
};

TEST(ColourNames, TextGivesColour)
{
    // Digits are read in pairs, and one bad pair sends the whole text to the name lookup. "beige"
    // starts with the valid pair "be", fails at "ig" and is then found as a name.
    const std::vector<TTextCase> Cases = {
        {"#FF0000", RGBToColor(255, 0, 0)},
        {"FF0000", RGBToColor(255, 0, 0)},
        {"red", RGBToColor(255, 0, 0)},
        {"Red", RGBToColor(255, 0, 0)},
        {"#123456", RGBToColor(0x12, 0x34, 0x56)},
        {"#abcdef", RGBToColor(0xAB, 0xCD, 0xEF)},
        {"#00ff00trailing", RGBToColor(0, 255, 0)},  // only six digits are read
        {"#FFF", 0},                                 // blue pair missing, no such name
        {"#FFFFF", 0},                               // one digit is no pair
        {"beige", RGBToColor(0xF5, 0xF5, 0xDC)},     // "be" reads, "ig" does not
        {"LightGrey", RGBToColor(0xD3, 0xD3, 0xD3)},
        {"cyan", RGBToColor(0, 255, 255)},
        {"magenta", RGBToColor(255, 0, 255)},
        {"mediumpurple", RGBToColor(0x93, 0x70, 0xDB)},
        {"yellowgreen", RGBToColor(0x9A, 0xCD, 0x32)},
        {"+1+2+3", 0},  // signs are no hexadecimal digits
        {"#12 456", 0},
        {"nocolour", 0},
        {"", 0},
    };
    for (const TTextCase& Case : Cases)
        EXPECT_EQ(ColorNameToColor(QString::fromLatin1(Case.Text)), Case.Expected) << Case.Text;
}

TEST(ColourNames, GreysHaveOneSpellingEach)
{
    // None of these shades is black, so a result other than 0 proves that the name was found. The
    // light grey is spelled with "e", the others with "a".
    for (const char* Name :
         {"darkgray", "darkslategray", "dimgray", "gray", "lightgrey", "lightslategray", "slategray"})
        EXPECT_NE(ColorNameToColor(QString::fromLatin1(Name)), 0) << Name;
    for (const char* Name :
         {"darkgrey", "darkslategrey", "dimgrey", "grey", "lightgray", "lightslategrey", "slategrey"})
        EXPECT_EQ(ColorNameToColor(QString::fromLatin1(Name)), 0) << Name;
}

TEST(ColourNames, ColourGivesFirstNameOrHexText)
{
    // Names come out in lower case. Where two names share a colour, the earlier one in the table
    // is chosen. Hexadecimal text uses upper case and two digits per part, so a red of 1 is
    // written "01".
    const std::vector<TTextCase> Cases = {
        {"red", RGBToColor(255, 0, 0)},
        {"black", 0},
        {"white", RGBToColor(255, 255, 255)},
        {"aqua", RGBToColor(0, 255, 255)},     // before cyan
        {"fuchsia", RGBToColor(255, 0, 255)},  // before magenta
        {"lightgrey", RGBToColor(0xD3, 0xD3, 0xD3)},
        {"#123456", RGBToColor(0x12, 0x34, 0x56)},
        {"#AB0C0D", RGBToColor(0xAB, 0x0C, 0x0D)},
        {"#010000", RGBToColor(1, 0, 0)},
    };
    for (const TTextCase& Case : Cases)
        EXPECT_EQ(ColorToColorName(Case.Expected), QString::fromLatin1(Case.Text)) << Case.Text;
}

TEST(ColourNames, TextOfAColourReadsBackToIt)
{
    // The grid mixes named and unnamed colours: (0, 0xFF, 0xFF) travels as "aqua", while (0x12,
    // 0x45, 0x9A) has to go through "#12459A".
    for (int R : {0, 0x12, 0x80, 0xFF})
        for (int G : {0, 0x45, 0x80, 0xFF})
            for (int B : {0, 0x9A, 0xFF}) {
                const TColor Color = RGBToColor(R, G, B);
                EXPECT_EQ(ColorNameToColor(ColorToColorName(Color)), Color) << ColorToColorName(Color).toStdString();
            }
}

TEST(ColourNames, SwapExchangesRedAndBlueOnly)
{
    // The lowest and the third byte change places, while the green byte and the top byte stay:
    // 0xAB123456 becomes 0xAB563412. Applying it twice restores the value.
    EXPECT_EQ(SwapRedBlue(0x123456u), 0x563412u);
    EXPECT_EQ(SwapRedBlue(0xAB123456u), 0xAB563412u);
    EXPECT_EQ(SwapRedBlue(SwapRedBlue(0x00C0FFEEu)), 0x00C0FFEEu);
}

}  // namespace
