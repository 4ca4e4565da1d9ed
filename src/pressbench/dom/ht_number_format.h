#pragma once
// Float formatting and strict integer conversion with the classic run-time
// library behaviour the engine was written against: the general float form,
// pattern formatting ("0.##", "#,##0.00", "0.00E+00", up to three sections
// split by ";" for positive, negative and zero values) and StrToInt.

#include <QChar>
#include <QString>
#include <QStringView>

// Pattern formatting: "0" digit, "#" optional digit, the first "." the
// decimal point, "," anywhere in the integer part groups thousands, "E+"/"E-"
// scientific, '...' and "..." literal text, anything else is copied. Rounds
// half away from zero on the shortest decimal form of Value. An empty Format
// gives HtFloatToStr.
QString HtFormatFloat(const QString& Format, double Value, QChar DecimalSep, QChar ThousandSep);

// General form: 15 significant digits, scientific ("1E20", "1.5E-5") when
// the value is below 1E-4 or has more than 15 integer digits; NAN, INF, -INF.
QString HtFloatToStr(double Value, QChar DecimalSep = QLatin1Char('.'));

// Strict integer conversion: leading blanks, a sign, then decimal digits or
// a hex form ("$", "0x", "x"); anything else, or overflow, is rejected.
bool HtTryStrToInt(QStringView S, int& Value);
int HtStrToInt(const QString& S);  // raises EConvertError "'<S>' is not a valid integer value"
int HtStrToIntDef(QStringView S, int Default);
