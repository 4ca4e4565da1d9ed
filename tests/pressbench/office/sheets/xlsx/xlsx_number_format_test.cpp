// Number format codes applied to values, with the invariant locale settings.

#include "xlsx_test_package.h"

#include "pressbench/office/base/sheet_number_format.h"
#include "pressbench/office/sheets/excel/excel_numbers.h"

#include <limits>
#include <span>

#include <gtest/gtest.h>

namespace {

// Checks number format codes against the text they should give, mostly through tables of cases
// that a loop runs one by one. A shared helper formats numbers with the invariant settings, so the
// expected texts do not depend on the machine's locale; their thousands are parted by a blank.
// Other tests call the smaller functions directly: recognising General, reading a bracket, reading
// a number, splitting a code into sections and choosing one, and telling dates from numbers. One
// test goes through an empty workbook document, with number format ids in place of codes.
struct TFormatCase
{
    const char16_t* Code;
    double Value;
    const char16_t* Expected;
};

// Each code applied to its value with the invariant locale settings.
void ExpectFormats(std::span<const TFormatCase> Cases)
{
    const TFormatSettings Settings = TFormatSettings::Invariant();
    // The third argument is the value as Qt prints it with six significant digits. That text is
    // not simply echoed: 2958466 would be 2.95847e+06 there, yet the table expects 2958466.
    for (const TFormatCase& C : Cases)
        EXPECT_EQ(FormatNumberValue(QString::fromUtf16(C.Code), C.Value, QString::number(C.Value), Settings),
                  QString::fromUtf16(C.Expected))
            << QString::fromUtf16(C.Code).toStdString() << " of " << C.Value;
}

}  // namespace

TEST(XlsxNumberFormat, FormatsNumbersBySection)
{
    // The day is the unit: 1.5 gives 36 elapsed hours and 18.5 minutes give 18:30. 0.3333333 of a
    // day is 28799.99712 seconds, so three decimals show 59.997 while two round up to a full
    // 8:00:00.00. Serial 2958465 is the last day of the year 9999, so 2958466 has no date and
    // shows as a number. An empty third section prints nothing for zero.
    const TFormatCase Cases[] = {
        {u"0.00", 3.14159, u"3.14"},
        {u"0.00", -2, u"-2.00"},
        {u"#,##0;(#,##0)", -1234, u"(1 234)"},
        {u"#,##0;(#,##0)", 1234, u"1 234"},
        {u"0;-0;;@", 0, u""},
        {u"0;-0;;@", -5, u"-5"},
        {u"[<=9999999]###-####;(###) ###-####", 5551234, u"555-1234"},
        {u"[<=9999999]###-####;(###) ###-####", 2125551234, u"(212) 555-1234"},
        {u"[>100]\"big\" 0;\"small\" 0", 150, u"big 150"},
        {u"[>100]\"big\" 0;\"small\" 0", 50, u"small 50"},
        {u"[h]:mm:ss", 1.5, u"36:00:00"},
        {u"[mm]:ss", 0.5, u"720:00"},
        {u"[h]:mm", -0.25, u"-6:00"},
        {u"mm:ss", 1.0 / 24 / 60 * 18.5, u"18:30"},
        {u"h:mm", 0.75, u"18:00"},
        {u"yyyy-mm-dd", 45000, u"2023-03-15"},
        {u"d mmm yy", 45000, u"15 Mar 23"},
        {u"dddd", 45000, u"Wednesday"},
        {u"h AM/PM", 0.75, u"6 PM"},
        // Fractions of a second round, carrying into the seconds.
        {u"hh:mm:ss.000", 0.3333333, u"07:59:59.997"},
        {u"[h]:mm:ss.00", 0.3333333, u"8:00:00.00"},
        {u"mm:ss.0", 72199.00875364174, u"12:36.3"},
        {u"0%", 0.25, u"25%"},
        {u"0.0%", -0.125, u"-12.5%"},
        {u"0.00E+00", 12345, u"1.23E+04"},
        {u"YYYY-MM-DD", 45000, u"2023-03-15"},
        {u"[Red]0.0", 2.25, u"2.3"},
        {u"[$\u20ac-407] #,##0.00", 12.5, u"\u20ac 12.50"},
        {u"\"Total: \"0", 7, u"Total: 7"},
        {u"General", 2.5, u"2.5"},
        {u"[Blink]0", 1.5, u"1.5"},
        {u"yyyy-mm-dd", 2958466, u"2958466"},
        // A cached result can hold any bits: no date is made of them.
        {u"yyyy-mm-dd", std::numeric_limits<double>::quiet_NaN(), u"NAN"},
        {u"yyyy-mm-dd", -std::numeric_limits<double>::infinity(), u"-INF"},
    };
    ExpectFormats(Cases);
}

// Fractions take the closest denominator their placeholders allow ("?"
// pads with blanks); commas that end the digits divide by a thousand each.
TEST(XlsxNumberFormat, FractionsAndScalingCommas)
{
    const TFormatCase Cases[] = {
        {u"# ?/?", -86.25, u"-86 1/4"},
        {u"# ?/?", 3.14159265, u"3 1/7"},
        {u"# ?/?", 0.3333333, u" 1/3"},
        {u"# ?/?", -0.5, u"- 1/2"},
        {u"# ?/?", 12, u"12    "},
        {u"# ?/?", 1e-7, u"0    "},
        {u"# ?/?", 2.96, u"3    "},  // rounds up into the whole part
        {u"# ?\?/?\?", 3.14159265, u"3 14/99"},
        {u"# ?\?/?\?", -86.25, u"-86  1/4 "},
        {u"?/?", 3.14159265, u"22/7"},
        {u"?/?", -42.75, u"-171/4"},
        {u"?/?", 0, u"0/1"},
        {u"# ?/8", 1.3, u"1 2/8"},
        {u"0/100", 0.257, u"26/100"},
        {u"#,##0 ?/?;(#,##0 ?/?)", -1234.5, u"(1 234 1/2)"},
        {u"\"$\"# ?/?\" in\"", 2.5, u"$2 1/2 in"},
        {u"0.0,", 72199.00875, u"72.2"},
        {u"#,##0,,\"M\"", 123456789012.5, u"123 457M"},
        {u"#,##0,", 1234567, u"1 235"},
        {u"#,##0", 1234567, u"1 234 567"},   // a comma between digits groups
        {u"0,\",\"", 1234, u"1,"},           // a quoted comma is text
        {u"d/m/yyyy", 45000, u"15/3/2023"},  // a date's "/" is no fraction
        // Numbers too large for a fraction's parts keep working.
        {u"?\?\?\?\?\?\?\?\?/?\?\?\?\?\?\?\?\?", 1.234567890123e14, u"123456789012300/1        "},
        {u"?/999999999", 9.9e14, u"990000000000000/999999999"},
    };
    ExpectFormats(Cases);
    // Dates of a workbook counting from 1904 move; elapsed times do not.
    const TFormatSettings Settings = TFormatSettings::Invariant();
    // The last argument is a shift in days: 43904 + 1462 = 45366, which is 2024-03-15.
    EXPECT_EQ(FormatNumberValue(QStringLiteral("yyyy-mm-dd"), 43904, {}, Settings, 1462), QStringLiteral("2024-03-15"));
    EXPECT_EQ(FormatNumberValue(QStringLiteral("[h]:mm"), 1.5, {}, Settings, 1462), QStringLiteral("36:00"));
    // General never shows a value that is not zero as zero.
    EXPECT_EQ(SheetGeneralText(1e-7, 5), QStringLiteral("1E-07"));
    EXPECT_EQ(SheetGeneralText(-1.23456e-8, 6), QStringLiteral("-1.2346E-08"));
    // Five decimals still leave a digit of 0.000015, while 1e-7 would vanish there and goes to the
    // exponent form instead.
    EXPECT_EQ(SheetGeneralText(0.000015, 5), QStringLiteral("0.00002"));
    EXPECT_EQ(SheetGeneralText(0, 5), QStringLiteral("0"));
}

TEST(XlsxNumberFormat, FormatsTextsWithTheTextSection)
{
    // The fourth section formats texts, with "@" standing for the text itself. A code of one
    // section that holds "@" serves texts as well, as the "kg" case shows.
    EXPECT_EQ(FormatTextValue(QStringLiteral("0;-0;;@"), QStringLiteral("abc")), QStringLiteral("abc"));
    EXPECT_EQ(FormatTextValue(QStringLiteral("0;-0;;\"[\"@\"]\""), QStringLiteral("abc")), QStringLiteral("[abc]"));
    EXPECT_EQ(FormatTextValue(QStringLiteral("@\" kg\""), QStringLiteral("12")), QStringLiteral("12 kg"));
    // Without a text section the text stays.
    EXPECT_EQ(FormatTextValue(QStringLiteral("0.00"), QStringLiteral("12")), QStringLiteral("12"));
}

TEST(XlsxNumberFormat, CellValuesOfTheWorkbook)
{
    xlsxtest::EnsureImageConverter();
    const TXLSXDocument Doc;
    // Values come in as text because their spelling counts: "0" becomes 0.00, but "-0" stays as
    // written. Texts that are no number, the empty one included, pass through unchanged. The
    // document has loaded nothing, so ids 2 and 38 must resolve without a styles part.
    struct
    {
        const char* Value;
        int Id;
        const char* Expected;
    } Cases[] = {
        {"0", 2, "0.00"},  // a zero that is written as one is formatted
        {"-0", 2, "-0"},   // any other zero keeps its text
        {"3.5", 2, "3.50"}, {"abc", 2, "abc"},
        {"", 2, ""},        {"-1234", 38, "(1 234)"},  // the negative section the table lacks
        {"1,5", 2, "1.50"},                            // "," reads as the decimal point
        {"12", 500, "12"},                             // an unknown id has no code
    };
    for (const auto& C : Cases)
        EXPECT_EQ(Doc.FormatCellValue(QString::fromLatin1(C.Value), C.Id, false), QString::fromLatin1(C.Expected))
            << C.Value << " in " << C.Id;
}

TEST(XlsxNumberFormat, GeneralCodes)
{
    // Case, outer blanks and the "_(" and "_)" padding do not stop a code from being General.
    for (const char16_t* Code : {u"General", u"general", u" General ", u"_(General_)"})
        EXPECT_TRUE(IsGeneralFormatCode(QString::fromUtf16(Code))) << QString::fromUtf16(Code).toStdString();
    for (const char16_t* Code : {u"[Red]General", u"[$-409]General", u"[DBNum1]General", u"[Color10]General"})
        EXPECT_TRUE(IsGeneralWithBrackets(QString::fromUtf16(Code))) << QString::fromUtf16(Code).toStdString();
    // A condition makes the code apply to some values only, so it must not pass for plain General;
    // neither may a bracket that is never closed.
    EXPECT_FALSE(IsGeneralWithBrackets(QStringLiteral("[>0]General")));
    EXPECT_FALSE(IsGeneralWithBrackets(QStringLiteral("[Red General")));
    // Built from code points, so the source stays ASCII. The word counts after "G/" both bare and
    // with a quote between the two, and a colour in front is kept.
    const QString Standard = QString(QChar(0x6A19)) + QChar(0x6E96);
    EXPECT_EQ(NormalizeJapaneseGeneral(QStringLiteral("G/") + Standard), QStringLiteral("General"));
    EXPECT_EQ(NormalizeJapaneseGeneral(QStringLiteral("[Red]G/\"") + Standard + u'"'), QStringLiteral("[Red]General"));
    // Inside quotes the word stays.
    const QString Quoted = QStringLiteral("\"G/") + Standard + u'"';
    EXPECT_EQ(NormalizeJapaneseGeneral(Quoted), Quoted);
}

TEST(XlsxNumberFormat, BracketsAndNumbers)
{
    TXlsxCondition Condition;
    QString Symbol;
    // The function takes what stands between the brackets, without them, and skips blanks around
    // it. Both output pointers may be left out, as the next calls do.
    EXPECT_EQ(ParseFormatBracket(QStringLiteral(" <=-1.5 "), &Condition), xbCondition);
    EXPECT_EQ(Condition.Op, 2);
    EXPECT_EQ(Condition.Value, -1.5);
    EXPECT_EQ(ParseFormatBracket(QStringLiteral("<abc")), xbUnknown);
    // Text between "$" and "-" is a currency symbol; with nothing there, the bracket names only a
    // locale.
    EXPECT_EQ(ParseFormatBracket(QStringLiteral("$USD-409"), nullptr, &Symbol), xbCurrency);
    EXPECT_EQ(Symbol, QStringLiteral("USD"));
    EXPECT_EQ(ParseFormatBracket(QStringLiteral("$-409")), xbLocale);
    EXPECT_EQ(ParseFormatBracket(QStringLiteral("NatNum3")), xbNumberSystem);
    // One time letter repeated means elapsed time; two different letters mean nothing known.
    EXPECT_EQ(ParseFormatBracket(QStringLiteral("hhh")), xbElapsed);
    EXPECT_EQ(ParseFormatBracket(QStringLiteral("hm")), xbUnknown);
    EXPECT_EQ(ParseFormatBracket(QStringLiteral("MAGENTA")), xbColor);

    struct
    {
        const char* Text;
        bool Ok;
        double Value;
    } Numbers[] = {{" -3", true, -3}, {"1,5", true, 1.5}, {".5", true, 0.5}, {"1e3", true, 1000}, {"1e17", false, 0},
                   {"1e", false, 0},  {"abc", false, 0},  {"1 ", false, 0},  {"", false, 0},      {"nan", false, 0}};
    // A leading blank is accepted but a trailing one is not, and a comma reads as the decimal
    // point. 1e17 is refused although it is well formed, and so is "nan". Value is compared only
    // after a success, so nothing is required of it after a failure.
    for (const auto& N : Numbers) {
        double Value = 0;
        EXPECT_EQ(TryParseFormatNumber(QString::fromLatin1(N.Text), Value), N.Ok) << N.Text;
        if (N.Ok) {
            EXPECT_EQ(Value, N.Value) << N.Text;
        }
    }
}

TEST(XlsxNumberFormat, SectionChoiceAndSign)
{
    // Minus tells the caller to write the sign itself. It is set for -1 with "0", and with "0;@",
    // whose second section is for texts. It stays off where a section of its own takes the
    // negatives, by position or by a condition such as [<0]. Section -1 means that no section fits
    // a number.
    struct
    {
        const char* Code;
        double X;
        int Section;
        bool Minus;
    } Cases[] = {
        {"0", -1, 0, true},   {"0;(0)", -1, 1, false},        {"0;(0)", 0, 0, false}, {"0;-0;\"zero\"", 0, 2, false},
        {"0;@", -1, 0, true}, {"[<0]\"n\"0;0", -1, 0, false}, {"@", 1, -1, false},
    };
    for (const auto& C : Cases) {
        bool Minus = false;
        EXPECT_EQ(SelectFormatSection(XlsxSplitSections(QString::fromLatin1(C.Code)), C.X, Minus), C.Section) << C.Code;
        EXPECT_EQ(Minus, C.Minus) << C.Code;
    }
    // Semicolons inside quotes, inside brackets or after a backslash do not split, so only two of
    // the five do, which leaves three sections.
    EXPECT_EQ(XlsxSplitSections(QStringLiteral("\"a;b\";[<;x]0;\\;0")).size(), 3);
}

TEST(XlsxNumberFormat, KindsOfOwnFormatCodes)
{
    // Kind 6 is a date or time, 1 a number and 0 a code with no place for a number. Date letters
    // count only outside quotes, escapes and colour or locale brackets: the "d" in [Red] makes no
    // date, but the "h" in [h] does.
    struct
    {
        const char16_t* Code;
        int Kind;
    } Cases[] = {
        {u"#,##0.00", 1},
        {u"0.0%", 1},
        {u"[$\u20AC-407] #,##0.00;[Red]-#,##0.00", 1},
        {u"0.00E+00", 1},
        {u"[Red]General", 1},
        {u"0 \"days\"", 1},  // letters in quotes are text
        {u"0\\m", 1},        // an escaped letter too
        {u"dd.mm.yyyy", 6},
        {u"[h]:mm", 6},           // elapsed hours
        {u"[$-409]d-mmm-yy", 6},  // a locale in brackets
        {u"yyyy;@", 6},           // the first section decides
        {u"@", 0},
        {u"\"Total: \"@", 0},
        {u"\"n/a\"", 0},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(NumberFormatCodeKind(QStringView(C.Code)), C.Kind) << QString::fromUtf16(C.Code).toStdString();
}
