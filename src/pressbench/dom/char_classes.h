#pragma once
// Character classes for line layout: the bidirectional class of a
// character, bracket mirroring, a right-to-left guess for whole texts, CJK
// detection and the extent of grapheme clusters around combining marks,
// joiners and emoji. These run per character and allocate nothing.

#include <QChar>
#include <QString>
#include <QStringView>

// One byte: every text run and line block carries a few.
enum THtTextRunBidi : quint8
{
    bdLTR,
    bdNeutral,
    bdWeakLRT,
    bdRTL
};

// A character in U+4E00..U+9FFF or U+F900..U+FAFF.
bool HasCJKChars(QStringView S);
bool CharIsLetter(QChar Ch);  // Unicode letters
bool CharIsNumber(QChar Ch);  // Unicode numbers

THtTextRunBidi CharBidiClass(QChar Ch);
// The partner of a bracket or guillemet; other characters unchanged.
QChar MirrorBracketChar(QChar Ch);
// Text stored in visual order (right-to-left runs reversed for display)
// back in logical order, after a left-to-right mark.
QString VisualToLogicalText(const QString& Text);
// In the table of neutral ranges between U+0080 and U+2000.
bool IsNeutralRangeChar(QChar Ch);
bool IsBidiNeutralChar(QChar Ch);
// A run of at least two right-to-left characters that make at least a
// tenth of the non-neutral characters.
bool TextLooksRTL(QStringView S);
bool IsArabicHaraka(QChar Ch);  // U+064B..U+0653

// The code point at P (before End), combining a surrogate pair; Len is its
// length in units (0 at or after End).
char32_t CodePointAt(const QChar* P, const QChar* End, int& Len);
// The code point just before P (after Start); CodePointStart is where it
// begins (P itself at or before Start, where the answer is 0).
char32_t CodePointBefore(const QChar* Start, const QChar* P, const QChar*& CodePointStart);

bool IsEmojiChar(char32_t CodePoint);
// Variation selectors, combining marks, skin tones and tags.
bool IsClusterExtender(char32_t CodePoint);
// The units (1 or 2) of the code point at P when it belongs to the cluster
// before it, else 0.
int ClusterContinuationLength(const QChar* Start, const QChar* P, const QChar* End);
