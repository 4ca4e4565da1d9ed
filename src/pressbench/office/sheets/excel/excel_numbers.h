#pragma once
// The built-in number formats of binary workbooks and the formatting of
// cell values with them and with the workbook's own formats. Formatting
// uses one fixed locale (English month names, "/" and ":" as separators,
// "." as decimal point) so that the text of a cell never depends on the
// machine that converts it.

#include <QString>

struct TExcelNumberFormat
{
    QString Format;  // empty where the index has none
    int Kind = 0;    // 0 none, 1 number, 4 date, 5 time, 6 date and time
};

// Indexes 0 to 70; empty for the others.
TExcelNumberFormat BuiltinNumberFormat(int Index);
// The kind of a workbook's own format code by the picture of its first
// section (the sheets' shared format code reader): 0 for a text format
// ("@") or one without placeholders, 6 with date or time codes, 1 for a
// number or General.
int NumberFormatCodeKind(QStringView Code);
// Numbers, dates and times stand at the right of their cells.
inline bool IsNumericKind(int Kind)
{
    return Kind == 1 || (Kind >= 4 && Kind <= 6);
}

// The code that formats a value with built-in format Index: the table's
// code, with the negative sections that 38 and 40 lack added.
QString BuiltinFormattingCode(int Index);
// A value without a number format: "0.######".
QString ExcelGeneralText(double Value);
// A cell value in number format Code through the sheets' shared format
// code reader; empty and General codes give ExcelGeneralText. DateBase as
// FormatNumberValue takes it.
QString FormatExcelValue(const QString& Code, double Value, int DateBase = 0);

// The text of a cell error code ("#N/A" for 42); empty for unknown codes.
QString ExcelErrorText(int Code);
// An RK number: a 30-bit integer or the high bits of a double, optionally
// divided by 100.
double ExcelRkValue(quint32 Rk);
