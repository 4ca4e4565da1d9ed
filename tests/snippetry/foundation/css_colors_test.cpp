/*
 * Feeds texts to ParseColorText and compares both results, the colour and the kind of text
 * recognised. The kinds expected here are 0 for no match, 1 for a name, 2 for hexadecimal, 3 for
 * rgb() with plain numbers and 4 for rgb() with a percentage. The last argument chooses whether
 * system colours stay symbolic or are looked up in the application palette.
 */
#include "snippetry/foundation/css_colors.h"

#include <QGuiApplication>
#include <QPalette>
#include <gtest/gtest.h>

namespace {

// No row expects this colour from a valid text, so getting it back means that the text was
// rejected.
constexpr TColor Fallback = 0x00123456;
constexpr TColor NoColor = 0x1FFFFFFF;
constexpr TColor DefaultColor = 0x20000000;

// A system colour is its index below a top byte of FF, so System(15) is FF00000F and cannot be
// mistaken for a plain RGB value.
constexpr TColor System(int Index)
{
    return TColor(0xFF000000u | quint32(Index));
}

struct ColorCase
{
    const char* Text;
    TColor Expected;
    quint8 Kind;
};

TEST(CssColors, ParsesEveryFormAndRejectsTheRest)
{
    // Numbers are clamped to 0..255, so 256 gives 255 and -5 gives 0. Percentages are taken of 255
    // and rounded: 50% is 127.5 and gives 128, 12.5% is 31.875 and gives 32. A single percentage
    // among plain numbers is enough for kind 4.
    const std::vector<ColorCase> Cases = {
        // nothing
        {"", Fallback, 0},
        {"   ", Fallback, 0},
        {"garbage", Fallback, 0},
        {"red blue", Fallback, 0},
        // hexadecimal
        {"#f0a", RGBToColor(0xFF, 0x00, 0xAA), 2},
        {"#F0A0B0", RGBToColor(0xF0, 0xA0, 0xB0), 2},
        {" #abcdef\t", RGBToColor(0xAB, 0xCD, 0xEF), 2},
        {"#000", RGBToColor(0, 0, 0), 2},
        {"#f0aa", Fallback, 0},
        {"#12345", Fallback, 0},
        {"#1234567", Fallback, 0},
        {"#ggg", Fallback, 0},
        {"#", Fallback, 0},
        {"f0a", Fallback, 0},
        // rgb() with numbers
        {"rgb(10,20,30)", RGBToColor(10, 20, 30), 3},
        {"RGB( 10 , 20 , 30 )", RGBToColor(10, 20, 30), 3},
        {"rgb(-5, 256, +128)", RGBToColor(0, 255, 128), 3},
        {"rgb(99999999999, 0, 0)", RGBToColor(255, 0, 0), 3},
        // rgb() with percentages
        {"rgb(100%, 0, 300)", RGBToColor(255, 0, 255), 4},
        {"rgb(50%,0%,30%)", RGBToColor(128, 0, 77), 4},
        {"rgb(12.5%, 200%, -3%)", RGBToColor(32, 255, 0), 4},
        // malformed rgb()
        {"rgb(1,2)", Fallback, 0},
        {"rgb(1,2,3,4)", Fallback, 0},
        {"rgba(1,2,3,0.5)", Fallback, 0},
        {"rgb(1.5,2,3)", Fallback, 0},
        {"rgb(a,b,c)", Fallback, 0},
        {"rgb(1,2,3", Fallback, 0},
        {"rgb (1,2,3)", Fallback, 0},
        {"rgb(,,)", Fallback, 0},
        {"rgb(%,0,0)", Fallback, 0},
        {"rgb(nan%,0,0)", Fallback, 0},
        {"rgb(inf%,0,0)", Fallback, 0},
        {"rgb()", Fallback, 0},
        // names
        {"red", RGBToColor(255, 0, 0), 1},
        {"Orange", RGBToColor(0xFF, 0xA5, 0x00), 1},
        {"ALICEBLUE", RGBToColor(0xF0, 0xF8, 0xFF), 1},
        {"darkgray", RGBToColor(0xA9, 0xA9, 0xA9), 1},
        {"lightgoldenrodyellow", RGBToColor(0xFA, 0xFA, 0xD2), 1},
        {"yellowgreen", RGBToColor(0x9A, 0xCD, 0x32), 1},
        {"transparent", NoColor, 1},
        {"Inherit", DefaultColor, 1},
        {"cyan", Fallback, 0},
        {"magenta", Fallback, 0},
        {"grey", Fallback, 0},
        {"darkslategrey", Fallback, 0},
        {"rebeccapurple", Fallback, 0},
        // system colours, kept as system colour values
        {"buttonface", System(15), 1},
        {"ThreeDLightShadow", System(15), 1},
        {"SCROLLBAR", System(0), 1},
        {"InfoBackground", System(24), 1},
        {"WindowText", System(8), 1},
    };
    for (const ColorCase& C : Cases) {
        // No row expects 99, so the parser must write the kind even when it rejects the text.
        quint8 Kind = 99;
        EXPECT_EQ(ParseColorText(C.Text, Kind, Fallback, false), C.Expected) << C.Text;
        EXPECT_EQ(Kind, C.Kind) << C.Text;
    }
}

TEST(CssColors, TextsWithOtherCharactersMatchNothing)
{
    // The null characters need QString, as a char pointer would end there. They must not cut the
    // text short, or the second text would pass as "red".
    for (const QString& Text : {QString::fromUtf8("r\u00e9d"), QString("red") + QChar(0) + "x",
                                QString::fromUtf8("\u0280ed"), QString("#f0a") + QChar(0)}) {
        quint8 Kind = 99;
        EXPECT_EQ(ParseColorText(Text, Kind, Fallback, false), Fallback);
        EXPECT_EQ(Kind, 0);
    }
}

TEST(CssColors, ResolvesSystemColorsFromThePalette)
{
    // The palette is shared by the whole application, so it is saved here and put back at the end.
    const QPalette Saved = QGuiApplication::palette();
    QPalette Palette = Saved;
    // Only the active group gets these unusual colours, so finding them shows that this group is
    // the one read.
    Palette.setColor(QPalette::Active, QPalette::Button, QColor(1, 2, 3));
    Palette.setColor(QPalette::Active, QPalette::Highlight, QColor(40, 50, 60));
    Palette.setColor(QPalette::Active, QPalette::ToolTipBase, QColor(7, 8, 9));
    QGuiApplication::setPalette(Palette);

    const std::vector<ColorCase> Cases = {
        {"buttonface", RGBToColor(1, 2, 3), 1},
        {"ThreeDFace", RGBToColor(1, 2, 3), 1},
        {"Highlight", RGBToColor(40, 50, 60), 1},
        {"infobackground", RGBToColor(7, 8, 9), 1},
        {"red", RGBToColor(255, 0, 0), 1},  // plain names stay as they are
        {"transparent", NoColor, 1},
        {"nonsense", Fallback, 0},
    };
    for (const ColorCase& C : Cases) {
        quint8 Kind = 99;
        EXPECT_EQ(ParseColorText(C.Text, Kind, Fallback, true), C.Expected) << C.Text;
        EXPECT_EQ(Kind, C.Kind) << C.Text;
    }
    // Failed EXPECT checks do not leave the function, so this line is reached even after a
    // mismatch.
    QGuiApplication::setPalette(Saved);
}

}  // namespace
