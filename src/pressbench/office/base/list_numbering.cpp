#include "pressbench/office/base/list_numbering.h"

#include "pressbench/css/counter_roman.h"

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
    return Value < 1 ? QString::number(Value) : CounterRoman(Value);
}
