#include "pressbench/pdfexport/pdf_numbers.h"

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

// Digits of V, most significant first; answers the length.
int WriteDigits(quint64 V, char* Out)
{
    char Digits[20];
    int n = 0;
    do {
        Digits[n++] = char('0' + V % 10);
        V /= 10;
    } while (V != 0);
    for (int i = 0; i < n; ++i)
        Out[i] = Digits[n - 1 - i];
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

int FormatPdfFixed(double Value, int Decimals, char* Out)
{
    constexpr double Exact = 9007199254740992.0;  // 2^53
    if (!std::isfinite(Value) || Decimals < 0 || Decimals > 15 || !(std::fabs(Value) < Exact))
        return -1;
    // |Value| = Mantissa / 2^Shift exactly, with Shift >= 0 below 2^53.
    int Exponent = 0;
    const double Fraction = std::frexp(std::fabs(Value), &Exponent);
    const quint64 Mantissa = quint64(std::ldexp(Fraction, 53));
    const int Shift = 53 - Exponent;
    const TWide Scaled = TWide(Mantissa) * PowersOfTen[Decimals];
    // Scaled / 2^Shift rounded to the nearest whole number, ties to even.
    TWide Rounded = 0;
    if (Shift == 0) {
        Rounded = Scaled;
    } else if (Shift < 128) {
        Rounded = Scaled >> Shift;
        const TWide Rest = Scaled & ((TWide(1) << Shift) - 1);
        const TWide Half = TWide(1) << (Shift - 1);
        if (Rest > Half || (Rest == Half && (Rounded & 1) != 0))
            ++Rounded;
    }
    int n = 0;
    if (std::signbit(Value))
        Out[n++] = '-';
    n += WriteDigits(quint64(Rounded / PowersOfTen[Decimals]), Out + n);
    if (Decimals > 0) {
        Out[n++] = '.';
        quint64 Digits = quint64(Rounded % PowersOfTen[Decimals]);
        for (int i = Decimals - 1; i >= 0; --i) {
            Out[n + i] = char('0' + Digits % 10);
            Digits /= 10;
        }
        n += Decimals;
    }
    return n;
}
