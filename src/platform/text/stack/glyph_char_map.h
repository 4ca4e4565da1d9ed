#pragma once
// Glyph indices of an installed font back to the characters they draw, for
// metafile text that stores glyph indices instead of characters.

#include <QString>

#include <vector>

// Whether fontconfig lands on the family matched for Face through its own
// aliases or our alias table (the stand-in for the system's font
// substitutes list).
bool HasFontSubstitute(const QString& Face, int Charset);

// The character each glyph of the installed font Face draws (0 for none),
// indexed by glyph index. False when the font is not installed (the match
// is another family and no substitute leads there) or maps no character.
// Charset 2 reads the font's symbol character map when it has one.
bool BuildGlyphToCharMap(const QString& Face, int Weight, bool Italic, int Charset, std::vector<char16_t>& Map);

// 2 for private use, 1 for compatibility forms and spaces, 0 for every
// other character: a glyph reached by several characters takes the lowest.
int CharPreferenceClass(char16_t Ch);
