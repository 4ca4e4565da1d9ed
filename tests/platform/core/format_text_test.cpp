/*
 * Runs tables of formats through FormatText, which fills directives such as %d from a list of
 * typed arguments. Rows give the exact text or the exact error message expected. Where separators
 * matter the settings are passed in, so the results do not depend on the locale of the machine.
 */
#include "platform/core/errors.h"
#include "platform/core/format_text.h"

#include <gtest/gtest.h>

namespace {

TEST(FormatText, Directives)
{
    struct TCase
    {
        const char* Format;
        TFormatArgs Args;
        const char* Expected;
    };
    // An explicit index also moves the position for the directives after it: in "%1:s %0:s %s" the
    // last one follows index 0 and takes argument 1, "b". A star takes its number from the
    // arguments, so {4, 7} prints 7 in width 4. Precision means least digits for %d, without the
    // sign, but significant digits for %e. The smallest 64-bit number is written as a subtraction
    // because its positive part does not fit a signed literal.
    const std::vector<TCase> Cases = {
        {"%d items", {42}, "42 items"},
        {"[%5d]", {42}, "[   42]"},
        {"[%-5d]", {42}, "[42   ]"},
        {"%.3d|%.3d", {7, -5}, "007|-005"},
        {"%d", {-9223372036854775807LL - 1}, "-9223372036854775808"},
        {"%u", {-1}, "4294967295"},
        {"%x %.4X", {255, 255}, "FF 00FF"},
        {"%s and %S", {"a", QStringLiteral("b")}, "a and b"},
        {"[%.2s][%4s][%-4s]", {"abc", "ab", "ab"}, "[ab][  ab][ab  ]"},
        {"%1:s %0:s %s", {"a", "b"}, "b a b"},
        {"[%*d] [%-*.*f]", {4, 7, 6, 1, 2.25}, "[   7] [2.3   ]"},
        {"%f %.3f %.0f", {1.5, 2, 2.5}, "1.50 2.000 3"},  // halves round away from zero,
        {"%e", {1234.5}, "1.23450000000000E+003"},
        {"%.3e", {-0.00012345}, "-1.23E-004"},
        {"%g %g %g %.3g", {1e20, 0.5, 1.5e-5, 3.14159}, "1E20 0.5 1.5E-5 3.14"},
        {"%n|%.0n|%n", {1234567.891, 999.5, -0.001}, "1,234,567.89|1,000|0.00"},
        {"%m|%m", {1234.5, -3}, "$1,234.50|($3.00)"},
        {"%s %s", {5, 2.5}, "5 2.5"},
        {"100%% %d", {1}, "100% 1"},
        {"no directives", {}, "no directives"},
    };
    for (const TCase& C : Cases)
        EXPECT_EQ(FormatText(QString::fromUtf8(C.Format), C.Args, TFormatSettings::Invariant()),
                  QString::fromUtf8(C.Expected))
            << C.Format;
}

TEST(FormatText, SeparatorsComeFromTheSettings)
{
    TFormatSettings Settings = TFormatSettings::Invariant();
    Settings.DecimalSeparator = u',';
    Settings.ThousandSeparator = u'.';
    EXPECT_EQ(FormatText(u"%n %f", {1234.5, 0.25}, Settings), QStringLiteral("1.234,50 0,25"));
}

TEST(FormatText, BadFormatsRaise)
{
    struct TCase
    {
        const char* Format;
        TFormatArgs Args;
        const char* Message;
    };
    // "No argument" is for a list that is too short, as when %3:d asks for index 3 of one
    // argument. The other message covers a wrong type, an unknown letter, an unfinished directive
    // and a width out of range. Both quote the whole format, not just the failing directive.
    const std::vector<TCase> Cases = {
        {"%d", {"abc"}, "Format '%d' invalid or incompatible with argument"},
        {"%d", {1.5}, "Format '%d' invalid or incompatible with argument"},
        {"%f", {"x"}, "Format '%f' invalid or incompatible with argument"},
        {"%d %d", {1}, "No argument for format '%d %d'"},
        {"%q", {1}, "Format '%q' invalid or incompatible with argument"},
        {"50%", {}, "Format '50%' invalid or incompatible with argument"},
        {"%3:d", {1}, "No argument for format '%3:d'"},
        {"%99999d", {1}, "Format '%99999d' invalid or incompatible with argument"},  // width bounded
        {"%*d", {-1, 1}, "Format '%*d' invalid or incompatible with argument"},
    };
    for (const TCase& C : Cases) {
        // Stays empty when nothing is thrown, so a bad format that is accepted fails the
        // comparison below.
        QString Message;
        try {
            FormatText(QString::fromUtf8(C.Format), C.Args);
        } catch (const EConvertError& E) {
            Message = E.Message();
        }
        EXPECT_EQ(Message, QString::fromUtf8(C.Message)) << C.Format;
    }
}

}  // namespace
