/*
 * Checks a set of free helper functions for file names, rectangles, colours, sizes, HTML text,
 * widgets and the application's main form. Most tests walk a table of inputs and expected results
 * and print the input when a row fails. The fixture fixes the process-wide separators before a
 * test and restores them afterwards, so tests may switch separators midway. The widget tests work
 * on real widgets, and the main form test clears the process-wide form at its start and end.
 */
#include "snippetry/foundation/utility_routines.h"

#include "platform/core/date_time.h"

#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

namespace {

// Pins the process-wide locale settings to known separators for each test.
class UtilityRoutines : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // FormatSettings() gives access to the shared record itself, so the copy has to be taken
        // before the separators are changed.
        FSaved = FormatSettings();
        UseSeparators(u'.', u',');
    }
    void TearDown() override { FormatSettings() = FSaved; }

    // Writes to the shared settings in place. Tests may call it repeatedly, since TearDown puts
    // back the whole saved record.
    static void UseSeparators(QChar Decimal, QChar Thousand)
    {
        FormatSettings().DecimalSeparator = Decimal;
        FormatSettings().ThousandSeparator = Thousand;
    }

private:
    TFormatSettings FSaved;
};

}  // namespace

TEST_F(UtilityRoutines, AppendDefaultExt)
{
    // A dot in a folder name is no extension, but a trailing dot counts as one, so "report." stays
    // as it is. An empty name gives the bare extension.
    EXPECT_EQ(AppendDefaultExt("report", "pdf"), "report.pdf");
    EXPECT_EQ(AppendDefaultExt("report.txt", "pdf"), "report.txt");
    EXPECT_EQ(AppendDefaultExt("/tmp/out.d/report", "pdf"), "/tmp/out.d/report.pdf");
    EXPECT_EQ(AppendDefaultExt("report.", "pdf"), "report.");
    EXPECT_EQ(AppendDefaultExt("", "pdf"), ".pdf");
}

TEST_F(UtilityRoutines, SwapIntAndRectHelpers)
{
    int A = 1, B = -7;
    SwapInt(A, B);
    EXPECT_EQ(A, -7);
    EXPECT_EQ(B, 1);

    // The order is left, top, right, bottom: 110 - 10 gives width 100 and 70 - 20 gives height 50.
    TRect R{10, 20, 110, 70};
    EXPECT_EQ(RectWidth(R), 100);
    EXPECT_EQ(RectHeight(R), 50);
    OffsetRectBy(R, -10, 5);
    EXPECT_EQ(R, (TRect{0, 25, 100, 75}));
    // Moves each side outward by 2, so the width grows by 4, from 100 to 104.
    InflateRectBy(R, 2);
    EXPECT_EQ(R, (TRect{-2, 23, 102, 77}));
    EXPECT_EQ(RectToBracketStr(R), "[-2,23,102,77]");
}

TEST_F(UtilityRoutines, MulDivInt64)
{
    // The divisor comes first, then the factor, then the value. A zero divisor gives 0 instead of
    // a trap.
    EXPECT_EQ(MulDivInt64(0, 5, 7), 0);
    EXPECT_EQ(MulDivInt64(3, 2, 10), 6);    // 10 * 2 div 3, truncated
    EXPECT_EQ(MulDivInt64(3, -2, 10), -6);  // toward zero
    // The product would overflow 64 bits; the quotient does not.
    EXPECT_EQ(MulDivInt64(1000000, 1000000, qint64(9000000000000000000)), qint64(9000000000000000000));
    // Here the quotient itself is too large for 64 bits, and the result stops at the maximum
    // instead of wrapping.
    EXPECT_EQ(MulDivInt64(1, 4, std::numeric_limits<qint64>::max()), std::numeric_limits<qint64>::max());
}

TEST_F(UtilityRoutines, FitRectCentered)
{
    struct Case
    {
        // Cover picks the scale that fills the box and may overhang it, otherwise the picture fits
        // inside. Stretch allows a picture smaller than the box to grow.
        bool Cover, Stretch;
        qint64 H, W, BoxH, BoxW;
        TRect Expected;
    };
    // A 200x100 picture in a 100x100 box fits at half size: 100x50, with top 50 - 25 = 25.
    // Covering keeps 200x100 and centres it, with left 50 - 100 = -50 and right 150. In the flat
    // 1000x1 row the top is 50, from 100 / 2 - 1 / 2 in integers; (100 - 1) / 2 would give 49.
    const std::vector<Case> Cases = {
        {false, false, 100, 200, 100, 100, {0, 25, 100, 75}},
        {true, false, 100, 200, 100, 100, {-50, 0, 150, 100}},
        {false, false, 200, 100, 100, 100, {25, 0, 75, 100}},  // tall picture
        {false, false, 20, 40, 100, 100, {30, 40, 70, 60}},    // smaller: kept, centred
        {false, true, 20, 40, 100, 100, {0, 25, 100, 75}},     // stretched to fit
        {true, true, 20, 40, 100, 100, {-50, 0, 150, 100}},
        {false, false, 1, 1000, 100, 100, {0, 50, 100, 51}},  // scaled height 0 becomes 1
        {false, false, 3, 3000000000LL, 10, 10, {0, 5, 10, 6}},
        {false, false, 0, 0, 10, 10, {5, 5, 5, 5}},
        {false, true, 0, 0, 10, 10, {5, 0, 6, 10}},        // no crash on a zero picture
        {false, false, 100, 200, 0, 100, {50, 0, 50, 0}},  // empty box
        {true, true, 100, 200, 100, 0, {0, 50, 0, 50}},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(testing::Message() << C.W << "x" << C.H << " in " << C.BoxW << "x" << C.BoxH << " cover "
                                        << C.Cover << " stretch " << C.Stretch);
        // No row expects -1 on all sides, so a degenerate case that leaves R unset is caught.
        TRect R{-1, -1, -1, -1};
        // Heights go before widths, for the picture and for the box.
        FitRectCentered(C.Cover, C.Stretch, R, C.H, C.W, C.BoxH, C.BoxW);
        EXPECT_EQ(R, C.Expected) << R.Left << "," << R.Top << "," << R.Right << "," << R.Bottom;
    }
}

TEST_F(UtilityRoutines, FieldCountAndExtractField)
{
    const TSysCharSet Delims{',', ';'};
    struct Case
    {
        QString S;
        int Count;
        QStringList Fields;
    };
    // The count is the number of delimiters plus one, so ",a,,,"-like empty fields count too:
    // three delimiters in ",a,," give four. The empty string is the exception with 0.
    const std::vector<Case> Cases = {
        {"", 0, {}},
        {"a", 1, {"a"}},
        {"a,b;c", 3, {"a", "b", "c"}},
        {",a,,", 4, {"", "a", "", ""}},
        {QString::fromUtf16(u"a\u012Cb"), 1, {QString::fromUtf16(u"a\u012Cb")}},  // U+012C: low byte is ','
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.S.toStdString());
        EXPECT_EQ(FieldCount(C.S, Delims), C.Count);
        for (int N = 0; N < C.Fields.size(); ++N)
            EXPECT_EQ(ExtractField(C.S, N, Delims), C.Fields[N]);
        // Indexes start at 0, so Count is the first one past the end; out of range on either side
        // gives an empty string.
        EXPECT_EQ(ExtractField(C.S, C.Count, Delims), "");
        EXPECT_EQ(ExtractField(C.S, -1, Delims), "");
    }
}

TEST_F(UtilityRoutines, ColorToHSLKnownValues)
{
    // Hue, saturation and lightness run from 0 to 1; a hue of -1 marks a grey, which has none.
    struct Case
    {
        TColor Color;
        double H, S, L;
    };
    // Lightness is (max + min) / 510. Above 0.5 the saturation is (max - min) / (510 - max - min):
    // for 255, 128, 128 that is 127 / 127 = 1.
    const std::vector<Case> Cases = {
        {RGBToColor(255, 0, 0), 0.0, 1.0, 0.5},
        {RGBToColor(0, 255, 0), 1.0 / 3, 1.0, 0.5},
        {RGBToColor(0, 0, 255), 2.0 / 3, 1.0, 0.5},
        {RGBToColor(255, 0, 255), 5.0 / 6, 1.0, 0.5},  // negative raw hue wraps into 0..1
        {RGBToColor(128, 128, 128), -1.0, 0.0, 128 / 255.0},
        {RGBToColor(255, 255, 255), -1.0, 0.0, 1.0},
        {RGBToColor(255, 128, 128), 0.0, 1.0, (255 + 128) / 510.0},  // lightness above 0.5
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(testing::Message() << std::hex << C.Color);
        // 9 lies outside the range of the three results, so an output left unset fails the
        // comparison.
        double H = 9, S = 9, L = 9;
        ColorToHSL(C.Color, H, S, L);
        EXPECT_NEAR(H, C.H, 1e-9);
        EXPECT_NEAR(S, C.S, 1e-9);
        EXPECT_NEAR(L, C.L, 1e-9);
    }
}

TEST_F(UtilityRoutines, HSLRoundTripsEveryColourStep)
{
    // The steps 15, 17 and 51 divide 255 evenly, so each channel reaches both 0 and 255. That
    // makes 18 * 16 * 6 = 1728 colours.
    for (int R = 0; R < 256; R += 15)
        for (int G = 0; G < 256; G += 17)
            for (int B = 0; B < 256; B += 51) {
                const TColor Color = RGBToColor(R, G, B);
                double H = 0, S = 0, L = 0;
                ColorToHSL(Color, H, S, L);
                // HSLToColor takes lightness first and hue last, the reverse of ColorToHSL. The
                // assertion ends the test at the first mismatch.
                ASSERT_EQ(HSLToColor(L, S, H), Color) << R << "," << G << "," << B;
            }
}

TEST_F(UtilityRoutines, HSLToColorGreyAndRange)
{
    EXPECT_EQ(HSLToColor(0.5, 0, 0.3), RGBToColor(128, 128, 128));  // 127.5 rounds up
    // A negative hue means grey even with a saturation of 0.7: 0.2 * 255 = 51 in each channel.
    EXPECT_EQ(HSLToColor(0.2, 0.7, -1), RGBToColor(51, 51, 51));
    EXPECT_EQ(HSLToColor(0.5, 1, 1), RGBToColor(255, 0, 0));  // hue 1 is hue 0
    // Lightness outside 0 to 1 raises an error here, whereas AdjustColorLightness limits it first.
    EXPECT_THROW(HSLToColor(1.5, 0, 0), ERangeError);
    EXPECT_THROW(HSLToColor(-0.5, 0, 0), ERangeError);
}

TEST_F(UtilityRoutines, SystemColoursResolveThroughThePalette)
{
    // Read from the live palette, since the button colour depends on the style in use.
    const QColor Face = QPalette().color(QPalette::Button);
    const TColor BtnFace = TColor(0xFF00000F);  // system colour index 15
    double H = 0, S = 0, L = 0;
    ColorToHSL(BtnFace, H, S, L);
    EXPECT_EQ(HSLToColor(L, S, H), RGBToColor(Face.red(), Face.green(), Face.blue()));
}

TEST_F(UtilityRoutines, AdjustColorLightness)
{
    // Red has lightness 0.5; halved to 0.25 at full saturation, the red channel becomes 0.25 * 2 *
    // 255 = 127.5, rounded to 128.
    EXPECT_EQ(AdjustColorLightness(RGBToColor(255, 0, 0), 0.5), RGBToColor(128, 0, 0));
    EXPECT_EQ(AdjustColorLightness(RGBToColor(255, 0, 0), 3), RGBToColor(255, 255, 255));  // capped at 1
    EXPECT_EQ(AdjustColorLightness(RGBToColor(100, 100, 100), 0), RGBToColor(0, 0, 0));
    // A negative factor ends at black and raises no error.
    EXPECT_EQ(AdjustColorLightness(RGBToColor(255, 0, 0), -1), RGBToColor(0, 0, 0));
}

TEST_F(UtilityRoutines, FormatFileSize)
{
    struct Case
    {
        // Fine switches to a larger unit as soon as one whole unit is reached; without it the
        // switch comes one step later. 1048576 bytes are "1.00 MB" when fine and "1,024.00 KB"
        // when not.
        bool Fine;
        qint64 Size;
        QString Expected;
    };
    const std::vector<Case> Cases = {
        {true, 0, "0"},
        {true, 1023, "1,023"},
        {true, 1536, "1.50 KB"},
        {false, 1536, "1,536"},
        {false, 1048575, "1,048,575"},
        {false, 1048576, "1,024.00 KB"},
        {true, 1048576, "1.00 MB"},
        {true, 5 * 1073741824LL, "5.00 GB"},
        {true, 2000LL * 1073741824LL, "2,000.00 GB"},
        {false, 1073741824LL, "1,024.00 MB"},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(FormatFileSize(C.Fine, C.Size), C.Expected) << C.Size << " fine " << C.Fine;

    // With the separators swapped, the decimals and the digit groups must both follow the
    // settings.
    UseSeparators(u',', u'.');
    EXPECT_EQ(FormatFileSize(true, 1536), "1,50 KB");
    EXPECT_EQ(FormatFileSize(false, 1536), "1.536");
    EXPECT_EQ(FormatFileSize(false, 1500LL * 1048576), "1.500,00 MB");
}

TEST_F(UtilityRoutines, StrToFileSize)
{
    struct Case
    {
        QString S;
        qint64 Expected;
    };
    // Locale: decimal ".", thousands ",".
    const std::vector<Case> Cases = {
        {"1,5 MB", 15 * 1048576LL},  // "," is the thousands separator here
        {"1.5 MB", 1572864},
        {"10k", 10240},
        {"2 GB", 2147483648LL},
        {"512", 512},
        {".5 K", 512},
        {"5. K", 5120},
        {"512 b", 512},
        {"1.5.7 K", 1607},            // later separators are ignored, not their digits
        {"size: 3 kilobytes", 3072},  // other letters are skipped
        {"", 0},
        {"garbage", 0},
        {".", 0},
        {"K", 0},
        {"99999999999999999999 G", std::numeric_limits<qint64>::max()},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(StrToFileSize(C.S), C.Expected) << C.S.toStdString();

    UseSeparators(u',', u'.');
    EXPECT_EQ(StrToFileSize("1,5 MB"), 1572864);
    EXPECT_EQ(StrToFileSize("1.5 MB"), 1572864);  // "." always separates decimals
    // With a space for thousands the comma has no role in the settings, yet it still reads as a
    // decimal separator: 1.5 * 1048576 = 1572864.
    UseSeparators(u'.', u' ');
    EXPECT_EQ(StrToFileSize("1,5 MB"), 1572864);
}

TEST_F(UtilityRoutines, StrToRectDef)
{
    // Four different defaults show which field fell back.
    const TRect Def{-1, -2, -3, -4};
    struct Case
    {
        QString S;
        TRect Expected;
    };
    // The first three fields need a comma after them and the fourth takes the whole rest. So "5,6"
    // sets just the left side, and in "1,2,3,4,5" the fourth field is "4,5", which is no number
    // and falls back to -4. Brackets come off when the text has both an opener and a closer.
    const std::vector<Case> Cases = {
        {"(1, 2,3 ,4)", {1, 2, 3, 4}},
        {"[1,2,3,4]", {1, 2, 3, 4}},
        {"{1,2,3,4}", {1, 2, 3, 4}},
        {"(1,2,3,4]", {1, 2, 3, 4}},  // any opener with any closer
        {"5,6", {5, -2, -3, -4}},     // a field without its closing comma is not read
        {"1,2,3", {1, 2, -3, -4}},
        {"7", {-1, -2, -3, -4}},
        {"", {-1, -2, -3, -4}},
        {"x,2,y,4", {-1, 2, -3, 4}},
        {"1,2,3,4,5", {1, 2, 3, -4}},        // the rest "4,5" is not a number
        {"[10,20,30,40", {-1, 20, 30, 40}},  // not enclosed: "[10" is no number
        {"$10,0x10,-5,+6", {16, 16, -5, 6}},
        {"12345678901,1,1,1", {1234567890, 1, 1, 1}},  // fields are cut to 10 characters
        {"()", {-1, -2, -3, -4}},
        {",,,", {-1, -2, -3, -4}},
    };
    for (const Case& C : Cases) {
        TRect R;
        StrToRectDef(C.S, Def, R);
        EXPECT_EQ(R, C.Expected) << C.S.toStdString();
    }
    TRect R{9, 9, 9, 9};
    // StrToRect uses zeros as defaults, so unreadable text clears the old nines.
    StrToRect("garbage", R);
    EXPECT_EQ(R, TRect{});
    StrToRect(RectToBracketStr(TRect{3, -4, 50, 60}), R);
    EXPECT_EQ(R, (TRect{3, -4, 50, 60}));
}

TEST_F(UtilityRoutines, StrToSize)
{
    const TSize Def{11, 22};
    struct Case
    {
        QString S;
        TSize Expected;
    };
    // Without an x, one number serves for both sides and its fallback is the default's second
    // value, 22. With an x, each side falls back to its own default, so "x" gives 11 and 22.
    const std::vector<Case> Cases = {
        {"640x480", {640, 480}}, {" 640 x 480 ", {640, 480}}, {"300", {300, 300}},
        {"640X480", {22, 22}},  // only a lower-case x separates
        {"abcx480", {11, 480}},  {"640x", {640, 22}},         {"x", {11, 22}},
        {"", {22, 22}},          {"garbage", {22, 22}},
    };
    for (const Case& C : Cases) {
        TSize Size;
        StrToSize(C.S, Def, Size);
        EXPECT_EQ(Size, C.Expected) << C.S.toStdString();
    }
}

TEST_F(UtilityRoutines, StrToBoolean)
{
    for (const char* S : {"1", "true", "TRUE", "True", "tRuE"})
        EXPECT_TRUE(StrToBoolean(S)) << S;
    // The whole string has to match, so a leading space or a trailing letter makes it false, and
    // so does any number other than 1.
    for (const char* S : {"", "0", "yes", "-1", " true", "truex", "2"})
        EXPECT_FALSE(StrToBoolean(S)) << S;
}

TEST_F(UtilityRoutines, StrToIntLoose)
{
    struct Case
    {
        QString S;
        int Expected;
    };
    // Thousands separators are removed before reading. A fraction gives 0 without rounding, and a
    // value beyond 32 bits gives 0 instead of wrapping.
    const std::vector<Case> Cases = {
        {"1,234", 1234},    {"1,234,567", 1234567},     {"-12", -12}, {"42", 42}, {"1.5", 0}, {"", 0}, {"abc", 0},
        {"99999999999", 0}, {"2147483647", 2147483647},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(StrToIntLoose(C.S), C.Expected) << C.S.toStdString();
    UseSeparators(u',', u'.');
    EXPECT_EQ(StrToIntLoose("1.234"), 1234);
    // The comma is now the decimal separator, so this is a fraction and gives 0.
    EXPECT_EQ(StrToIntLoose("1,234"), 0);
}

TEST_F(UtilityRoutines, DecodeHTMLEntities)
{
    struct Case
    {
        QString S;
        QString Expected;
    };
    // A reference that is malformed, unterminated, unknown or out of range stays in the text as
    // written. 1114112 is one past the last code point, 0x10FFFF.
    const std::vector<Case> Cases = {
        {"a &amp; b &lt;c&gt; &quot;q&quot;", "a & b <c> \"q\""},
        {"x&nbsp;y", "x y"},
        {"&#65;&#x42;&#X43;", "ABC"},
        {"&#128512;", QString::fromUcs4(U"\U0001F600")},
        {"&apos;", "&apos;"},
        {"&#;", "&#;"},
        {"&#12 3;", "&#12 3;"},
        {"&#x;", "&#x;"},
        {"&#1114112;", "&#1114112;"},  // beyond the last code point: kept
        {"&#99999999999999999999;", "&#99999999999999999999;"},
        {"&#65", "&#65"},
        {"&", "&"},
        {"&amp;lt;", "&lt;"},  // left to right, no second pass
        {"", ""},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(DecodeHTMLEntities(C.S), C.Expected) << C.S.toStdString();
    // 128512 is 0x1F600, which takes two UTF-16 units: 0xF600 remains after subtracting 0x10000,
    // its upper ten bits 0x3D give 0xD83D and its lower ten bits 0x200 give 0xDE00.
    const QString Pair = DecodeHTMLEntities("&#128512;");
    ASSERT_EQ(Pair.size(), 2);
    EXPECT_EQ(Pair[0].unicode(), 0xD83D);
    EXPECT_EQ(Pair[1].unicode(), 0xDE00);
}

TEST_F(UtilityRoutines, EscapeHTML)
{
    struct Case
    {
        QString S;
        int Options;
        QString Expected;
    };
    // Punctuation is treated unevenly: colon and dot become numbers, while slash, semicolon,
    // equals sign and space pass through. The control character U+0001 is dropped, but a line feed
    // is kept as a reference. ehoKeepMarkup leaves angle brackets, quotes and ampersands alone.
    const std::vector<Case> Cases = {
        {"a:b", 0, "a&#58;b"},
        {"<b>", 0, "&lt;b&gt;"},
        {"<b>", ehoKeepMarkup, "<b>"},
        {"\"x\" & y", 0, "&quot;x&quot; &amp; y"},
        {"\"x\" & y", ehoKeepMarkup, "\"x\" & y"},
        {"a/b;c=9 Z", 0, "a/b;c=9 Z"},
        {"1.5", 0, "1&#46;5"},
        {QString::fromUtf16(u"a\u0001b"), 0, "ab"},
        {QString::fromUtf16(u"\u00E9\u20AC"), 0, "&#233;&#8364;"},
        {QString::fromUcs4(U"\U0001F600"), 0, "&#128512;"},  // one reference per character
        {QString(QChar(0xD83D)), 0, "&#55357;"},             // a lone surrogate stays a number
        {"\n", 0, "&#10;"},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(EscapeHTML(C.S, C.Options), C.Expected) << C.S.toStdString();
}

TEST_F(UtilityRoutines, StripHTMLTags)
{
    EXPECT_EQ(StripHTMLTags("a<b>c</b>d"), "acd");
    EXPECT_EQ(StripHTMLTags("<p>x &amp; y</p>"), "x & y");
    // The tag splits the entity into "&am" and "p;", neither of which decodes alone, and the
    // joined text is not decoded again.
    EXPECT_EQ(StripHTMLTags("&am<i>p;"), "&amp;");  // fields are decoded one by one
    EXPECT_EQ(StripHTMLTags("plain"), "plain");
    EXPECT_EQ(StripHTMLTags(""), "");
}

TEST_F(UtilityRoutines, UnquoteStr)
{
    struct Case
    {
        QString S;
        QChar Quote;
        QString Expected;
    };
    // A doubled quote inside stands for one. Text after the closing quote is dropped, a quote left
    // open runs to the end, and text without a leading quote comes back unchanged.
    const std::vector<Case> Cases = {
        {"\"a\"\"b\"", u'"', "a\"b"},
        {"abc", u'"', "abc"},
        {"\"abc\" tail", u'"', "abc"},
        {"\"open", u'"', "open"},
        {"\"\"", u'"', ""},
        {"'it''s'", u'\'', "it's"},
        {"", u'"', ""},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(UnquoteStr(C.S, C.Quote), C.Expected) << C.S.toStdString();
}

TEST_F(UtilityRoutines, ToUTF8AnsiString)
{
    // The literal is split because a hex escape takes as many hex digits as follow, and the letter
    // a would be read as part of \xA9.
    EXPECT_EQ(ToUTF8AnsiString(QString::fromUtf16(u"\u00E9a")), QByteArray("\xC3\xA9"
                                                                           "a"));
    // The explicit length 5 keeps the NUL inside the QString; the result ends before it, so "cd"
    // is lost.
    EXPECT_EQ(ToUTF8AnsiString(QString::fromUtf16(u"ab\0cd", 5)), QByteArray("ab"));
    EXPECT_EQ(ToUTF8AnsiString(""), QByteArray());
}

TEST_F(UtilityRoutines, PosText)
{
    struct Case
    {
        QString Sub, S;
        int Offset, Expected;
    };
    // Positions start at 1 and 0 means not found. The search includes the offset itself: "ABC" is
    // found from 3 but not from 4. An empty Sub matches at the offset, except in an empty text.
    const std::vector<Case> Cases = {
        {"ABC", "xxabcx", 1, 3},
        {"ABC", "xxabcx", 4, 0},
        {"ABC", "xxabcx", 3, 3},
        {"abc", "", 1, 0},
        {"", "", 1, 0},
        {"", "abc", 2, 2},
        {"a", "abc", 0, 0},
        {"abc", "ab", 1, 0},
        {QString::fromUtf16(u"\u00E4"), QString::fromUtf16(u"x\u00C4"), 1, 2},  // beyond ASCII too
        {"x", "abc", 10, 0},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(PosText(C.Sub, C.S, C.Offset), C.Expected)
            << C.Sub.toStdString() << " in " << C.S.toStdString() << " from " << C.Offset;
}

TEST_F(UtilityRoutines, GetDefaultAnsiCodePage)
{
    EXPECT_EQ(GetDefaultAnsiCodePage(), "65001");
}

TEST_F(UtilityRoutines, SetControlsEnabledWalksTheTree)
{
    QWidget Root;
    auto* Group = new QGroupBox(&Root);
    auto* Edit = new QLineEdit(Group);
    auto* Inner = new QWidget(Group);
    auto* Check = new QCheckBox(Inner);
    auto* Label = new QLabel(&Root);
    auto* OwnedDialog = new QDialog(&Root);  // a window of its own: left alone

    // A child of a disabled widget reads as disabled anyway, so WA_ForceDisabled is checked as
    // well: it shows that the widget was disabled itself.
    SetControlsEnabled(&Root, false);
    for (QWidget* W : {&Root, static_cast<QWidget*>(Group), static_cast<QWidget*>(Edit), Inner,
                       static_cast<QWidget*>(Check), static_cast<QWidget*>(Label)}) {
        EXPECT_FALSE(W->isEnabled()) << W->metaObject()->className();
        EXPECT_TRUE(W->testAttribute(Qt::WA_ForceDisabled)) << W->metaObject()->className();
    }
    EXPECT_FALSE(OwnedDialog->testAttribute(Qt::WA_ForceDisabled));

    // Enabling the group alone re-enables what it contains, not its parent.
    SetControlsEnabled(&Root, true);
    // Disables Inner itself, so enabling just Group would leave Check disabled if the walk stopped
    // at the first level.
    SetControlsEnabled(Inner, false);
    SetControlsEnabled(Group, true);
    EXPECT_TRUE(Check->isEnabled());
    EXPECT_TRUE(Edit->isEnabled());
    EXPECT_TRUE(Root.isEnabled());
    SetControlsEnabled(nullptr, true);  // harmless
}

TEST_F(UtilityRoutines, SetAppWindowExStyle)
{
    QWidget Window;
    Window.show();
    SetAppWindowExStyle(&Window, false, false);  // already without the flag: nothing
    EXPECT_TRUE(Window.isVisible());

    // Changing the flag hides the window; the last argument asks for it to be shown again.
    SetAppWindowExStyle(&Window, true, true);
    EXPECT_TRUE(HasAppWindowExStyle(&Window));
    EXPECT_TRUE(Window.isVisible());

    SetAppWindowExStyle(&Window, false, false);  // hidden and not shown again
    EXPECT_FALSE(HasAppWindowExStyle(&Window));
    EXPECT_FALSE(Window.isVisible());

    SetAppWindowExStyle(&Window, true, true);  // was hidden: stays hidden
    EXPECT_TRUE(HasAppWindowExStyle(&Window));
    EXPECT_FALSE(Window.isVisible());

    Window.showMinimized();
    // The window comes back although the last argument is false, because it was minimised.
    SetAppWindowExStyle(&Window, false, false);  // minimised windows come back minimised
    EXPECT_TRUE(Window.isVisible());
    EXPECT_TRUE(Window.isMinimized());

    SetAppWindowExStyle(nullptr, true, true);  // harmless
}

TEST_F(UtilityRoutines, SetApplicationMainForm)
{
    // A forced null clears whatever form is set; without force, a form already set stays.
    SetApplicationMainForm(nullptr, true);
    ASSERT_EQ(ApplicationMainForm(), nullptr);
    auto First = std::make_unique<QWidget>();
    QWidget Second;
    SetApplicationMainForm(First.get(), false);
    EXPECT_EQ(ApplicationMainForm(), First.get());
    SetApplicationMainForm(&Second, false);  // one is set already
    EXPECT_EQ(ApplicationMainForm(), First.get());
    SetApplicationMainForm(&Second, true);
    EXPECT_EQ(ApplicationMainForm(), &Second);
    SetApplicationMainForm(First.get(), true);
    // Destroys the current main form, after which the getter must return null and not a dangling
    // pointer.
    First.reset();
    EXPECT_EQ(ApplicationMainForm(), nullptr);  // a destroyed form is forgotten
    SetApplicationMainForm(&Second, false);
    EXPECT_EQ(ApplicationMainForm(), &Second);
    // Leaves no main form behind for later tests in the same process.
    SetApplicationMainForm(nullptr, true);
}
