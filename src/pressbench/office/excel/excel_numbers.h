#pragma once
// The built-in number formats of binary workbooks and the formatting of
// cell values with them. Formatting uses one fixed locale (English month
// names, "/" and ":" as separators, "." as decimal point) so that the text
// of a cell never depends on the machine that converts it.

#include <QString>

struct TExcelNumberFormat
{
    QString Format;  // empty where the index has none
    int Kind = 0;    // 0 none, 1 number, 4 date, 5 time, 6 date and time
};

// Indexes 0 to 70; empty for the others.
TExcelNumberFormat BuiltinNumberFormat(int Index);

// A cell value in a number format: "%" multiplies by 100, formats with a
// "y", "d" or "m" are dates and times (day 0 is 30 December 1899), the
// others number patterns. An empty format gives "0.######".
QString FormatExcelValue(const QString& Format, double Value);

// The text of a cell error code ("#N/A" for 42); empty for unknown codes.
QString ExcelErrorText(int Code);
// An RK number: a 30-bit integer or the high bits of a double, optionally
// divided by 100.
double ExcelRkValue(quint32 Rk);
