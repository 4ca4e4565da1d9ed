/*
 * Checks how colour text becomes a 32-bit number with alpha in the top byte, and how it is written
 * back. Rows of text and expected number go through ParseColor, and names also through
 * NamedColorToARGB. System colours come from a callback that outlives a single test, so tests that
 * replace it rely on the fixture to put the default back. Failure has two signals that must not be
 * mixed up: the parsers give HtInvalidColor, the lookups by name give 0.
 */
#include "pressbench/dom/colour_text.h"
#include "pressbench/dom/node_model.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct TColorCase
{
    const char16_t* Text;
    quint32 Expected;
};

// Restores the default system colours after every test.
class HtColourText : public ::testing::Test
{
protected:
    // Without this, IndexTheme or EmptyTheme would go on answering in later tests of the same
    // process, and DefaultSystemColoursAreFixed would depend on the test order.
    void TearDown() override { SetThemeColorPrc(nullptr); }
};

// A theme that answers the index itself, so the test sees which one was asked.
quint32 IndexTheme(int SysColor)
{
    // The opaque alpha keeps the answer for index 0 apart from 0, which means no colour.
    return 0xFF000000u | quint32(SysColor);
}

quint32 EmptyTheme(int)
{
    return 0;
}

}  // namespace

TEST_F(HtColourText, NamesWithoutRegardToCase)
{
    const std::vector<TColorCase> Cases = {
        {u"red", 0xFFFF0000},   {u"RED", 0xFFFF0000},           {u"Gray", 0xFF808080},
        {u"grey", 0xFF808080},  {u"rebeccapurple", 0xFF663399}, {u"LightGoldenrodYellow", 0xFFFAFAD2},
        {u"black", 0xFF000000}, {u"yellowgreen", 0xFF9ACD32},
    };
    for (const TColorCase& Case : Cases) {
        const QString Text = QString::fromUtf16(Case.Text);
        EXPECT_EQ(ParseColor(Text), Case.Expected) << Text.toStdString();
        EXPECT_EQ(NamedColorToARGB(Text), Case.Expected) << Text.toStdString();
    }
    // The whole name has to match; a known name at the start, as in "reddish", is not enough.
    EXPECT_EQ(NamedColorToARGB(QStringLiteral("reddish")), 0u);
    EXPECT_EQ(NamedColorToARGB(QString()), 0u);
}

TEST_F(HtColourText, HexadecimalAndKeywordForms)
{
    // The text puts alpha last and the number puts it first, so #11223344 gives 0x44112233. Short
    // forms double each digit: #ABCD becomes AA BB CC with alpha DD. Surplus digits are dropped
    // but must still be hexadecimal, as the row ending in zz shows.
    const std::vector<TColorCase> Cases = {
        {u"#abc", 0xFFAABBCC},
        {u"#ABCD", 0xDDAABBCC},
        {u"#abcde", HtInvalidColor},
        {u"#11223344", 0x44112233},
        {u"#112233", 0xFF112233},
        {u"#1122334", 0xFF112233},     // a seventh digit is ignored
        {u"#1122334455", 0x44112233},  // digits after the eighth are ignored
        {u"#", HtInvalidColor},
        {u"#1", HtInvalidColor},
        {u"#12", HtInvalidColor},
        {u"#12g", HtInvalidColor},
        {u"#11223344zz", HtInvalidColor},
        {u"fff", 0xFFFFFFFF},  // bare hexadecimal
        {u"123456", 0xFF123456},
        {u"", 0xFF000000},
        {u"transparent", 0x00FFFFFF},
        {u"none", 0x1FFFFFFF},
        {u"nonsense", HtInvalidColor},
        {u" red", HtInvalidColor},
    };
    for (const TColorCase& Case : Cases) {
        const QString Text = QString::fromUtf16(Case.Text);
        EXPECT_EQ(ParseColor(Text), Case.Expected) << Text.toStdString();
    }
}

TEST_F(HtColourText, RgbaFunction)
{
    // Alpha is multiplied by 255 and a half goes to the even number: 0.5 gives 127.5 and so 128
    // (0x80), 0.25 gives 63.75 and so 64 (0x40). An alpha of -1 becomes 0 but leaves the colour
    // channels in place.
    const std::vector<TColorCase> Cases = {
        {u"rgba(255, 0, 0, 0.5)", 0x80FF0000},   {u"rgba(0,0,0,0.3)", 0x4C000000},  // 76.5 rounds to the even 76
        {u"rgba(red, 0.25)", 0x40FF0000},        {u"rgba(#00ff00, 1)", 0xFF00FF00},
        {u"rgba(300, -5, 0, 2)", 0xFFFF0000},                                           // components clamped
        {u"rgba(10, 20, 30, -1)", 0x000A141E},   {u"rgba(255, 0, 0)", HtInvalidColor},  // no alpha
        {u"rgba(red)", HtInvalidColor},          {u"rgba(bogus, 0.5)", HtInvalidColor},
        {u"rgb(255, 0, 0)", HtInvalidColor},  // only the rgba( form is read
        {u"RGBA(255, 0, 0, 1)", HtInvalidColor}, {u"rgba(rgba(rgba(", HtInvalidColor},
    };
    for (const TColorCase& Case : Cases) {
        const QString Text = QString::fromUtf16(Case.Text);
        EXPECT_EQ(ParseColor(Text), Case.Expected) << Text.toStdString();
    }
}

TEST_F(HtColourText, DeeplyNestedRgbaStaysShallow)
{
    // A parser that called itself for each of the 200000 openings could exhaust the stack, so the
    // refusal has to come early.
    EXPECT_EQ(ParseColor(QStringLiteral("rgba(").repeated(200000) + QStringLiteral("red, 0.5)")), HtInvalidColor);
}

TEST_F(HtColourText, ParseColorExReadsFewerForms)
{
    // Starts as true so that the check below proves that the call writes it.
    bool IsSystem = true;
    EXPECT_EQ(ParseColorEx(QStringLiteral("#abcd"), IsSystem), HtInvalidColor);
    EXPECT_EQ(ParseColorEx(QStringLiteral("#abc"), IsSystem), 0xFFAABBCCu);
    EXPECT_EQ(ParseColorEx(QStringLiteral("rgba(255, 0, 0, 0.5)"), IsSystem), HtInvalidColor);
    EXPECT_EQ(ParseColorEx(QStringLiteral("Navy"), IsSystem), 0xFF000080u);
    EXPECT_FALSE(IsSystem);
    EXPECT_EQ(ParseColorEx(QStringLiteral("abcd"), IsSystem), HtInvalidColor);
}

TEST_F(HtColourText, SystemColoursComeThroughTheCallback)
{
    // Setting the callback through THtmlNode also reaches the free functions: ParseColorEx and
    // SystemColorToARGB answer with IndexTheme's values below.
    THtmlNode::SetThemeColorPrc(&IndexTheme);
    struct Case
    {
        const char* Name;
        int Index;
    };
    // Scrollbar has index 0, so 0 can't serve as the mark of an unknown name.
    for (const Case& C : std::vector<Case>{{"Highlight", 13},
                                           {"buttonface", 15},
                                           {"c3dhilight", 20},
                                           {"scrollbar", 0},
                                           {"windowtext", 8},
                                           {"highlight2", 130}}) {
        bool IsSystem = false;
        EXPECT_EQ(ParseColorEx(QString::fromLatin1(C.Name), IsSystem), IndexTheme(C.Index)) << C.Name;
        EXPECT_TRUE(IsSystem) << C.Name;
        EXPECT_EQ(SystemColorToARGB(QString::fromLatin1(C.Name)), IndexTheme(C.Index)) << C.Name;
    }
    EXPECT_EQ(SystemColorToARGB(QStringLiteral("red")), 0u);
    // Named colours win over the system table.
    EXPECT_EQ(ParseColor(QStringLiteral("red")), 0xFFFF0000u);
}

TEST_F(HtColourText, DefaultSystemColoursAreFixed)
{
    EXPECT_EQ(ParseColor(QStringLiteral("window")), 0xFFFFFFFFu);
    EXPECT_EQ(ParseColor(QStringLiteral("highlight")), 0xFF0078D7u);
    EXPECT_EQ(ParseColor(QStringLiteral("btnface")), 0xFFF0F0F0u);
    EXPECT_EQ(DefaultThemeColor(8), 0xFF000000u);
}

TEST_F(HtColourText, WindowFallbacksWhenTheThemeAnswersNothing)
{
    // When the theme gives 0, window falls back to white and windowtext to black, and IsSystem is
    // false because the colour did not come from the theme. Highlight has no such fallback.
    SetThemeColorPrc(&EmptyTheme);
    bool IsSystem = true;
    EXPECT_EQ(ParseColorEx(QStringLiteral("window"), IsSystem), 0xFFFFFFFFu);
    EXPECT_FALSE(IsSystem);
    EXPECT_EQ(ParseColor(QStringLiteral("WindowText")), 0xFF000000u);
    EXPECT_EQ(ParseColor(QStringLiteral("highlight")), HtInvalidColor);
    EXPECT_EQ(SystemColorToARGB(QStringLiteral("highlight")), 0u);
}

TEST_F(HtColourText, HexadecimalText)
{
    EXPECT_EQ(ARGBToHexColor(0x80FF0000), QStringLiteral("#ff000080"));
    EXPECT_EQ(ARGBToHexColor(0xFF00FF00), QStringLiteral("#00ff00"));
    EXPECT_EQ(ARGBToHexColor(0x000A0B0C), QStringLiteral("#0a0b0c00"));
    EXPECT_EQ(ColorToHex6(0x120A0B0C), QStringLiteral("0a0b0c"));
    // Opaque colours are written with six digits and the others with eight. That is why 0 survives
    // the round trip: it becomes #00000000 and not #000000, which would be read as opaque black.
    for (const quint32 Color : {0xFF123456u, 0x80ABCDEFu, 0x00000000u})
        EXPECT_EQ(ParseColor(ARGBToHexColor(Color)), Color);
}
