#pragma once
// Rebuilds the HTML of an RTF body marked "\fromhtml": the markup of the
// "\*\htmltag" groups and the plain text are kept, the RTF-only parts fenced
// by "\htmlrtf" ... "\htmlrtf0" are dropped, and "\'" byte runs are decoded
// in the code page of the document or of the font chosen at "\htmlrtf".

#include <QString>

// Replaces the RTF text S with the HTML it carries: the pre-wrapping style
// block, then the markup escaped by EscapeNonASCII.
void DecodeHTMLFromRTF(QString& S);

// Characters below 128 stay; every other character becomes "&#N;" with its
// code point (a surrogate pair gives one reference).
QString EscapeNonASCII(const QString& S);
