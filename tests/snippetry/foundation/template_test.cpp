/*
 * Checks the text template: a string is parsed into literals and macros, each macro gets a value,
 * and Value() joins everything again. A macro's Get turns an integer, text or date into text under
 * the macro's format, but the caller has to store the result in the macro. Options for file names
 * take effect only when Value() is built, so they also reach literals and can change later.
 * Malformed templates and formats never raise here; only a macro index out of range does.
 */
#include "snippetry/foundation/template.h"

#include "platform/core/date_time.h"
#include "platform/core/errors.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

// Dates must not depend on the machine's locale.
class Template : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // FormatSettings() is global and is changed here through the reference it returns, so the
        // old state is kept and put back in TearDown.
        FSaved = FormatSettings();
        FormatSettings() = TFormatSettings::Invariant();
        // The slash stands for DateSeparator, so 24 December 2023 comes out as 24.12.2023.
        FormatSettings().ShortDateFormat = QStringLiteral("dd/mm/yyyy");
        FormatSettings().DateSeparator = QLatin1Char('.');
    }
    void TearDown() override { FormatSettings() = FSaved; }

private:
    TFormatSettings FSaved;
};

namespace {

using TNameFormat = std::pair<QString, QString>;

// Delimiters gives the opening, closing and format-dividing characters in that order; those left
// out fall back to "[", "]" and ":".
struct TParseCase
{
    QString Text;
    QString Delimiters;
    std::vector<TNameFormat> Macros;
    QString Value;  // with macro i valued "#i"
};

// Gives each macro its index as value, so the joined text shows both where a macro stood and which
// one it was.
void FillNumbered(TTemplate& T)
{
    for (int i = 0; i < T.Count(); ++i)
        T.GetMacro(i)->Value = QStringLiteral("#%1").arg(i);
}

}  // namespace

TEST_F(Template, ParsesMacrosAndLiterals)
{
    // A macro ends at the first closing character, and an opening one inside it is plain text:
    // "[a[b]c]" gives the macro "a[b" and the literal "c]". Only the first divider splits, so "
    // yyyy : mm " stays one format, trimmed at its ends. "[]" vanishes while "[ ]" is a macro with
    // an empty name. An unclosed macro runs to the end of the text. With "||:" one character both
    // opens and closes.
    const std::vector<TParseCase> Cases = {
        {"[nn].[sender] - [subject]", "[]:", {{"nn", ""}, {"sender", ""}, {"subject", ""}}, "#0.#1 - #2"},
        {"[Date:yyyymmdd] x [Subject]", "[]:", {{"date", "yyyymmdd"}, {"Subject", ""}}, "#0 x #1"},
        {"[ Date : yyyy : mm ]", "[]:", {{"date", "yyyy : mm"}}, "#0"},
        {"[:fmt]", "[]:", {{"", "fmt"}}, "#0"},
        {"[ ]", "[]:", {{"", ""}}, "#0"},
        {"a[]b", "[]:", {}, "ab"},
        {"a[b", "[]:", {{"b", ""}}, "a#0"},
        {"a[", "[]:", {}, "a"},
        {"a]b", "[]:", {}, "a]b"},
        {"[a[b]c]", "[]:", {{"a[b", ""}}, "#0c]"},
        {"[x][x]", "[]:", {{"x", ""}, {"x", ""}}, "#0#1"},
        {"", "[]:", {}, ""},
        {"<cmd> [x] <SrcExt:3>", "<>:", {{"cmd", ""}, {"srcext", "3"}}, "#0 [x] #1"},
        {"<a=b>", "<>=", {{"a", "b"}}, "#0"},
        {"|a|b|c:d|", "||:", {{"a", ""}, {"c", "d"}}, "#0b#1"},
        {"[a:b]", "", {{"a", "b"}}, "#0"},
        {"<a:b]>", "<", {{"a", "b"}}, "#0>"},
        {"[a:b]<c>", "<>", {{"c", ""}}, "[a:b]#0"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Text.toStdString() + " with " + C.Delimiters.toStdString());
        TTemplate T(C.Text, {}, C.Delimiters);
        ASSERT_EQ(T.Count(), int(C.Macros.size()));
        int i = 0;
        for (const TMacro& M : T) {
            EXPECT_EQ(M.Name, C.Macros[size_t(i)].first);
            EXPECT_EQ(M.Format, C.Macros[size_t(i)].second);
            // Iteration has to yield the stored macros themselves, not copies, since callers set
            // Value through the loop variable.
            EXPECT_EQ(&M, T.GetMacro(i));
            ++i;
        }
        FillNumbered(T);
        EXPECT_EQ(T.Value(), C.Value);
    }
}

TEST_F(Template, EmptyValuesLeaveNothingAndClearValuesEmptiesAll)
{
    TTemplate T("[a]-[b]-[c]");
    // Macros without a value add nothing, so only the two literal dashes remain.
    EXPECT_EQ(T.Value(), "--");
    FillNumbered(T);
    EXPECT_EQ(T.Value(), "#0-#1-#2");
    T.ClearValues();
    EXPECT_EQ(T.Value(), "--");
    for (const TMacro& M : T)
        EXPECT_TRUE(M.Value.isEmpty());
}

TEST_F(Template, GetMacroOutsideRangeRaisesListError)
{
    TTemplate T("[a]");
    // Valid indexes run from 0 to Count() - 1, so with a single macro 1 is already outside.
    EXPECT_THROW(T.GetMacro(1), EListError);
    EXPECT_THROW(T.GetMacro(-1), EListError);
}

TEST_F(Template, FileNameOptionsReplaceForbiddenCharacters)
{
    struct TCase
    {
        TTemplateOptions Options;
        QString Value;
        QString Expected;
    };
    // The codes 0, 9 and 31 are control characters and are replaced; 32, the blank, is the first
    // one that stays.
    const QString Controls = QString(QChar(0)) + QChar(9) + QChar(31) + QChar(32);
    // toAllowFolders spares both slashes but not the colon, and it has no effect without
    // toFileName.
    const std::vector<TCase> Cases = {
        {toFileName, "c:\\x/y", "c__x_y"},
        {toFileName | toAllowFolders, "c:\\x/y", "c_\\x/y"},
        {toAllowFolders, "c:\\x/y", "c:\\x/y"},
        {{}, "a*b?\"c\"<d>|e", "a*b?\"c\"<d>|e"},
        {toFileName, "a*b?\"c\"<d>|e", "a_b__c__d__e"},
        {toFileName, Controls, "___ "},
        {toFileName, QString::fromUtf8("Ä€日本\u2215"), QString::fromUtf8("Ä€日本\u2215")},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Value.toStdString());
        TTemplate T("[v]", C.Options);
        T.GetMacro(0)->Value = C.Value;
        EXPECT_EQ(T.Value(), C.Expected);
    }
    // Literal text is cleaned as well, and the options can change later.
    TTemplate T("a:b/[v]");
    T.GetMacro(0)->Value = "?";
    EXPECT_EQ(T.Value(), "a:b/?");
    T.SetOptions(toFileName);
    EXPECT_EQ(T.Options(), TTemplateOptions(toFileName));
    EXPECT_EQ(T.Value(), "a_b__");
}

TEST_F(Template, GetIntegerPadsToFormatWidth)
{
    struct TCase
    {
        int Value;
        QString Format;
        QString Expected;
    };
    // The format is the least width, sign included: -5 at width 3 is "-05". A longer number is
    // never cut. A format that is not a whole number, is negative or is too large for an integer
    // means no padding.
    const std::vector<TCase> Cases = {
        {7, "3", "007"},
        {1234, "2", "1234"},
        {5, "", "5"},
        {5, "x", "5"},
        {5, "3x", "5"},
        {0, "1", "0"},
        {12, " 4 ", "0012"},
        {-5, "3", "-05"},
        {-5, "0", "-5"},
        {42, "-3", "42"},
        {2147483647, "", "2147483647"},
        {-2147483647 - 1, "12", "-02147483648"},
        {1, "99999999999999", "1"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Format.toStdString());
        TMacro M{"n", C.Format, ""};
        EXPECT_EQ(M.Get(C.Value), C.Expected);
    }
    // A huge width is bounded instead of allocating gigabytes.
    TMacro Huge{"n", "2000000000", ""};
    // Padding still takes place, as the leading zero shows, but the width asked for is not
    // honoured in full.
    const QString Padded = Huge.Get(3);
    EXPECT_LE(Padded.size(), 1024);
    EXPECT_TRUE(Padded.endsWith("03"));
}

TEST_F(Template, GetTextSelectsByFormat)
{
    struct TCase
    {
        QString Value;
        QString Format;
        QString Expected;
    };
    // A range counts from 1 and includes both ends, so "2-4" of "abcdef" is "bcd", and a single
    // number takes that many characters from the start. Other formats are dividers: the text
    // between the first and second one is taken, and further openers inside are removed, so "a (b
    // (c) d)" gives "b c". "0" is no usable length and therefore acts as a divider.
    const std::vector<TCase> Cases = {
        {"abcdef", "", "abcdef"},
        {"abcdef", "2-4", "bcd"},
        {"abcdef", "3", "abc"},
        {"abcdef", "-2", "ab"},
        {"abcdef", "5-", "ef"},
        {"abcdef", "-", "abcdef"},
        {"abcdef", " 2 - 3 ", "bc"},
        {"abcdef", "x-y", "abcdef"},
        {"abcdef", "0-2", "ab"},
        {"abcdef", "4-2", ""},
        {"abcdef", "5-99", "ef"},
        {"abcdef", "9-12", ""},
        {"abcdef", "2--1", ""},
        {"abcdef", "99", "abcdef"},
        {"", "2-4", ""},
        {"name.ext", "*.", "name"},
        {"a.b.c", "*.", "a"},
        {"nameonly", "*.", "nameonly"},
        {"a*b", "*", "b"},
        {"a (b) c", "()", "b"},
        {"x)y(z", "()", ""},
        {"a (b (c) d)", "()", "b c"},
        {"no brackets", "()", ""},
        {"a_b_c_d", "_", "bcd"},
        {"a_b_c_d", "0", ""},
        {"a0b0c", "0", "bc"},
        {"k=v;w", "=;", "v"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Value.toStdString() + " with " + C.Format.toStdString());
        TMacro M{"s", C.Format, ""};
        EXPECT_EQ(M.Get(C.Value), C.Expected);
    }
}

TEST_F(Template, GetDateUsesFormatOrLocaleDefault)
{
    const TDateTime Day = EncodeDate(2023, 12, 24);
    const TDateTime Time = EncodeTime(9, 5, 7, 0);
    struct TCase
    {
        TDateTime Value;
        QString Format;
        QString Expected;
    };
    // With an empty format a value that has a day uses the short date format. One without a day,
    // 0.0 included, is written as six digits for hours, minutes and seconds.
    const std::vector<TCase> Cases = {
        {Day + Time, "yyyymmdd", "20231224"},
        {Day + Time, "yyyy-mm-dd hh:nn:ss", "2023-12-24 09:05:07"},
        {Day + Time, "", "24.12.2023"},
        {Day, "", "24.12.2023"},
        {Time, "", "090507"},
        {0.0, "", "000000"},
        {Time, "hh", "09"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Format.toStdString());
        TMacro M{"date", C.Format, ""};
        EXPECT_EQ(M.Get(C.Value), C.Expected);
    }
}

TEST_F(Template, FillsTemplateFromTypedValues)
{
    // "Re: hello" is first cut to "Re: h" by the format 1-5; its colon becomes an underscore only
    // when Value() joins the parts.
    TTemplate T("[Date:yyyymmdd] - [nn:3] - [subject:1-5].[ext]", toFileName);
    for (TMacro& M : T) {
        if (M.IsName("date"))
            M.Value = M.Get(EncodeDate(2024, 2, 29));
        else if (M.IsName("NN"))
            M.Value = M.Get(12);
        else if (M.IsName("Subject"))
            M.Value = M.Get(QStringLiteral("Re: hello"));
        else
            M.Value = M.Get(QStringLiteral("eml"));
    }
    EXPECT_EQ(T.Value(), "20240229 - 012 - Re_ h.eml");
}

TEST_F(Template, IsNameIgnoresCase)
{
    const TMacro M{"Subject", "", ""};
    EXPECT_TRUE(M.IsName("subject"));
    EXPECT_TRUE(M.IsName("SUBJECT"));
    EXPECT_FALSE(M.IsName("subjects"));
    EXPECT_FALSE(M.IsName(""));
    // Names ignore case beyond ASCII too.
    const TMacro Umlaut{QString::fromUtf8("Äpfel"), "", ""};
    EXPECT_TRUE(Umlaut.IsName(QString::fromUtf8("äPFEL")));
}

TEST_F(Template, SourceUsesFixedBracketsWhateverTheDelimiters)
{
    // The divider here is a semicolon, yet Source() writes a colon, so its text can be parsed
    // again with the default delimiters.
    TTemplate Angle("<Date:yyyy> <Subject> <x;y>", {}, "<>;");
    ASSERT_EQ(Angle.Count(), 3);
    EXPECT_EQ(Angle.GetMacro(0)->Source(), "[Date:yyyy]");
    EXPECT_EQ(Angle.GetMacro(1)->Source(), "[Subject]");
    EXPECT_EQ(Angle.GetMacro(2)->Source(), "[x:y]");

    TTemplate Square("[ date : yyyy ]");
    EXPECT_EQ(Square.GetMacro(0)->Source(), "[date:yyyy]");
}

TEST_F(Template, SurvivesLargeAndDegenerateInput)
{
    // Large enough for a parser that recurses per character or rescans the text to fail or become
    // very slow.
    const int N = 200000;
    TTemplate Opens(QString(N, QLatin1Char('[')));
    EXPECT_EQ(Opens.Count(), 1);  // one unterminated macro holding the rest
    EXPECT_EQ(Opens.GetMacro(0)->Name, QString(N - 1, QLatin1Char('[')));

    TTemplate Closes(QString(N, QLatin1Char(']')));
    EXPECT_EQ(Closes.Count(), 0);
    EXPECT_EQ(Closes.Value().size(), N);

    TTemplate Pairs(QStringLiteral("[a]").repeated(N / 3));
    EXPECT_EQ(Pairs.Count(), N / 3);
    // Only the last of 66666 macros gets a value, so the result is that value alone.
    Pairs.GetMacro(N / 3 - 1)->Value = "z";
    EXPECT_EQ(Pairs.Value(), "z");

    TTemplate Empties(QStringLiteral("[]").repeated(N / 2));
    EXPECT_EQ(Empties.Count(), 0);
    EXPECT_TRUE(Empties.Value().isEmpty());

    const QString HugeFormat = QString(N, QLatin1Char('9'));
    TMacro M{"m", HugeFormat, ""};
    EXPECT_EQ(M.Get(5), "5");
    EXPECT_EQ(M.Get(QStringLiteral("a9b9c")), "bc");  // too big for a number: a divider
    TMacro Range{"m", HugeFormat + "-" + HugeFormat, ""};
    // Bounds too big for a number make the range unusable, and the text comes back whole, as with
    // "x-y".
    EXPECT_EQ(Range.Get(QStringLiteral("abc")), "abc");
}

TEST_F(Template, HugeDateFormatIsFormatted)
{
    // The format has 50000 characters, so a formatter with a fixed buffer would cut or overrun it.
    TMacro M{"date", QStringLiteral("yyyy-").repeated(10000), ""};
    EXPECT_EQ(M.Get(EncodeDate(2001, 1, 1)), QStringLiteral("2001-").repeated(10000));
}
