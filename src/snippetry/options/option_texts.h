#pragma once
// Helpers the option groups share: readers of the command-line text forms
// ("[a,b,c]" lists, margin texts in the user's locale) and the owner's
// target test.

#include <QString>
#include <QStringList>

#include <initializer_list>

class TCustomProperties;

// Properties (may be null) converts to one of Formats (case ignored).
bool ConvertsToAny(const TCustomProperties* Properties, std::initializer_list<const char*> Formats);

// Text without its enclosing brackets: a leading "[" goes, and so does a
// closing "]".
QString StripCmdBrackets(const QString& Text);
// Items of a comma-delimited text as the platform's delimited-text rules
// split it: commas and blanks separate, neighbouring commas give empty items,
// double quotes enclose items that hold separators ("" is one quote).
QStringList SplitDelimitedText(const QString& Text);
// A length from the user: blanks and the locale's thousand separator are
// dropped, "m"/"M" marks millimetres (divided by 25.4), "," and "." are
// decimal marks. Raises EConvertError for a text that is no number.
double LocaleLengthToInches(const QString& Text);
// Inches in the user's locale, shortest form that reads back.
QString InchesToLocaleText(double Inches);
