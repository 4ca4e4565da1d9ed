#pragma once
// Number formats of list labels, shared by the Word, RTF, DOCX and drawing
// readers.

#include <QString>

// The CSS list-style-type of a Word number format code: 0, 5, 18, 57
// "decimal"; 1 "upper-roman"; 2 "lower-roman"; 3, 6, 7, 22, 59, 61
// "upper-alpha"; 4, 58, 60 "lower-alpha"; 23 "disc"; any other "none".
QString WordNumberFormatToCss(int Code);

// The upper-case Roman numeral of 1 to 3999; any other value as decimal text.
QString IntToRoman(int Value);
