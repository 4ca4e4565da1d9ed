#include "pressbench/pdfexport/pdf_numbers.h"

#include <array>
#include <cmath>
#include <cstring>

namespace {

using TWide = unsigned __int128;

constexpr quint64 PowersOfTen[] = {1ull,
                                   10ull,
                                   100ull,
                                   1000ull,
                                   10000ull,
                                   100000ull,
                                   1000000ull,
                                   10000000ull,
                                   100000000ull,
                                   1000000000ull,
                                   10000000000ull,
                                   100000000000ull,
                                   1000000000000ull,
                                   10000000000000ull,
                                   100000000000000ull,
                                   1000000000000000ull};

// "00" to "99": numbers are written two digits at a time.
constexpr auto DigitPairs = [] {
    std::array<char, 200> Pairs{};
    for (int i = 0; i < 100; ++i) {
        Pairs[std::size_t(2 * i)] = char('0' + i / 10);
        Pairs[std::size_t(2 * i + 1)] = char('0' + i % 10);
    }
    return Pairs;
}();

// The Count lowest digits of V, zeros in front, ending just before End.
void WriteLowDigits(quint64 V, int Count, char* End)
{
    for (; Count >= 2; Count -= 2) {
        End -= 2;
        std::memcpy(End, &DigitPairs[std::size_t(2 * (V % 100))], 2);
        V /= 100;
    }
    if (Count == 1)
        *--End = char('0' + V % 10);
}

int DigitCount(quint64 V)
{
    int n = 1;
    for (quint64 Limit = 10; n < 20 && V >= Limit; Limit *= 10)
        ++n;
    return n;
}

// Digits of V, most significant first; answers the length.
int WriteDigits(quint64 V, char* Out)
{
    const int n = DigitCount(V);
    WriteLowDigits(V, n, Out + n);
    return n;
}

}  // namespace

int FormatPdfInteger(qint64 Value, char* Out)
{
    if (Value >= 0)
        return WriteDigits(quint64(Value), Out);
    Out[0] = '-';
    // The magnitude of the smallest value has no positive qint64.
    return 1 + WriteDigits(0 - quint64(Value), Out + 1);
}

namespace {

// |Value| * 10^Decimals rounded to the nearest whole number, ties to
// even, from the exact binary value: |Value| = Mantissa / 2^Shift.
TWide RoundedExactly(double Value, int Decimals)
{
    int Exponent = 0;
    const double Fraction = std::frexp(std::fabs(Value), &Exponent);
    const quint64 Mantissa = quint64(std::ldexp(Fraction, 53));
    const int Shift = 53 - Exponent;
    const TWide Scaled = TWide(Mantissa) * PowersOfTen[Decimals];
    if (Shift == 0)
        return Scaled;
    if (Shift >= 128)
        return 0;
    TWide Rounded = Scaled >> Shift;
    const TWide Rest = Scaled & ((TWide(1) << Shift) - 1);
    const TWide Half = TWide(1) << (Shift - 1);
    if (Rest > Half || (Rest == Half && (Rounded & 1) != 0))
        ++Rounded;
    return Rounded;
}

// The same from the product in doubles where it cannot differ: below 2^40
// the product is within 2^-13 of the exact one, so a fraction away from a
// half by more than 2^-10 rounds alike. Answers false otherwise.
bool RoundedQuickly(double Value, int Decimals, quint64& Rounded)
{
    constexpr double Limit = 1099511627776.0;  // 2^40
    const double Product = std::fabs(Value) * double(PowersOfTen[Decimals]);
    if (!(Product < Limit))
        return false;
    const double Whole = std::floor(Product);
    const double Fraction = Product - Whole;
    if (std::fabs(Fraction - 0.5) <= 1.0 / 1024)
        return false;
    Rounded = quint64(Whole) + (Fraction > 0.5 ? 1 : 0);
    return true;
}

}  // namespace

int FormatPdfFixed(double Value, int Decimals, char* Out)
{
    constexpr double Exact = 9007199254740992.0;  // 2^53
    if (!std::isfinite(Value) || Decimals < 0 || Decimals > 15 || !(std::fabs(Value) < Exact))
        return -1;
    quint64 Whole = 0;
    quint64 Digits = 0;
    quint64 Rounded = 0;
    if (const double Magnitude = std::fabs(Value); Magnitude == std::floor(Magnitude)) {
        Whole = quint64(Magnitude);  // whole numbers, as most matrix entries, need no rounding
    } else if (RoundedQuickly(Value, Decimals, Rounded)) {
        Whole = Rounded / PowersOfTen[Decimals];
        Digits = Rounded % PowersOfTen[Decimals];
    } else {
        const TWide Wide = RoundedExactly(Value, Decimals);
        Whole = quint64(Wide / PowersOfTen[Decimals]);
        Digits = quint64(Wide % PowersOfTen[Decimals]);
    }
    int n = 0;
    if (std::signbit(Value))
        Out[n++] = '-';
    n += WriteDigits(Whole, Out + n);
    if (Decimals > 0) {
        Out[n++] = '.';
        WriteLowDigits(Digits, Decimals, Out + n + Decimals);
        n += Decimals;
    }
    return n;
}
