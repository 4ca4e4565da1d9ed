#pragma once
// Spellings shared by the JavaScript translation of expressions, statements
// and routines.

#include <QString>

class TExVariable;

// Line break of the generated text.
inline constexpr char16_t JsLineBreak[] = u"\r\n";

// A script name as JavaScript sees it: lower case ("new" is reserved there
// and becomes "xnew"), so every use of a variable spells it alike.
QString JsName(const QString& Name);
QString JsName(const TExVariable& V);
// A string literal in apostrophes with its specials escaped.
QString JsString(const QString& Text);
// A number with at most Decimals decimals and a decimal point in every
// locale.
QString JsFloat(double Value, int Decimals);
// The helper the translation of ranges calls, defined once per program.
QString JsRangeHelper();
