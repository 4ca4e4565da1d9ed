#include "pressbench/office/base/list_numbering.h"

#include <array>

QString WordNumberFormatToCss(int Code)
{
    switch (Code) {
    case 0:
    case 5:
    case 18:
    case 57: return QStringLiteral("decimal");
    case 1: return QStringLiteral("upper-roman");
    case 2: return QStringLiteral("lower-roman");
    case 3:
    case 6:
    case 7:
    case 22:
    case 59:
    case 61: return QStringLiteral("upper-alpha");
    case 4:
    case 58:
    case 60: return QStringLiteral("lower-alpha");
    case 23: return QStringLiteral("disc");
    default: return QStringLiteral("none");
    }
}

QString IntToRoman(int Value)
{
    if (Value < 1 || Value > 3999)
        return QString::number(Value);
    struct TNumeral
    {
        int Value;
        const char* Text;
    };
    static constexpr std::array<TNumeral, 13> Numerals{{{1000, "M"},
                                                        {900, "CM"},
                                                        {500, "D"},
                                                        {400, "CD"},
                                                        {100, "C"},
                                                        {90, "XC"},
                                                        {50, "L"},
                                                        {40, "XL"},
                                                        {10, "X"},
                                                        {9, "IX"},
                                                        {5, "V"},
                                                        {4, "IV"},
                                                        {1, "I"}}};
    QString Text;
    for (const TNumeral& Numeral : Numerals) {
        while (Value >= Numeral.Value) {
            Text += QLatin1String(Numeral.Text);
            Value -= Numeral.Value;
        }
    }
    return Text;
}
