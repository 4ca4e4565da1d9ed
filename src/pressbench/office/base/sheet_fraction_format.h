#pragma once
// Fraction sections of spreadsheet number formats ("# ?/?", "?/8",
// "0 ??/100"): the value as a whole part and the fraction of the closest
// denominator its placeholders allow, or of the denominator written.

#include <QString>

// Result gets the text when Section is a fraction section. X carries a sign
// only when the section shows none of its own.
bool FormatFractionSection(const QString& Section, double X, QString& Result);
