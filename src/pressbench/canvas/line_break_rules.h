#pragma once
// The character classes and pair rules behind text splitting: character
// predicates over the generated range tables (line_break_chars.cpp) and the
// rules that look at the text around a position (line_break_text.cpp).
// Internal to the canvas library.

#include "pressbench/canvas/line_break_tables.h"
#include "pressbench/dom/char_classes.h"

#include <QChar>

#include <span>
#include <string_view>

namespace LineBreakRules {
constexpr char16_t ZWJ = 0x200D;
constexpr char16_t ZWSP = 0x200B;

bool InRanges16(std::span<const THtCodeRange16> Table, char16_t Ch);
bool InRanges32(std::span<const THtCodeRange32> Table, char32_t CodePoint);
// The code point of a surrogate pair (Low may be any unit: callers check).
char32_t PairCodePoint(char16_t High, char16_t Low);

// Ch is one of Chars (never for U+0000).
inline bool OneOf(char16_t Ch, std::u16string_view Chars)
{
    return Ch != 0 && Chars.find(Ch) != std::u16string_view::npos;
}
inline bool IsAsciiDigit(char16_t Ch)
{
    return Ch >= u'0' && Ch <= u'9';
}
inline bool IsAsciiLetter(char16_t Ch)
{
    return (Ch | 0x20) >= u'a' && (Ch | 0x20) <= u'z';
}
inline bool IsAsciiAlnum(char16_t Ch)
{
    return IsAsciiDigit(Ch) || IsAsciiLetter(Ch);
}
inline bool IsHighSurrogate(char16_t Ch)
{
    return Ch >= 0xD800 && Ch <= 0xDBFF;
}
inline bool IsLowSurrogate(char16_t Ch)
{
    return Ch >= 0xDC00 && Ch <= 0xDFFF;
}
inline bool IsSurrogate(char16_t Ch)
{
    return Ch >= 0xD800 && Ch <= 0xDFFF;
}

bool IsBreakClassPunct(char16_t Ch);
bool ProhibitsBreakBefore(char16_t Ch);
bool IsHyphenHH(char16_t Ch);
bool IsDashB2(char16_t Ch);
bool IsHebrewLetter(char16_t Ch);
bool IsHebrewPoint(char16_t Ch);
bool IsFormatControl(char16_t Ch);
bool IsSpaceOrGlue(char16_t Ch, char16_t Other = 0);
bool IsSpaceOrControl(char16_t Ch);
bool IsEmojiBase(char16_t Ch);
bool IsNumericChar(char16_t Ch);
bool IsGlue(char16_t Ch);
bool IsWideSymbol(char16_t Ch);
bool IsSupplementaryIdeo(char16_t Ch, char16_t Low);
// CharBidiClass, with the neutral-range characters counted as bdLTR.
THtTextRunBidi RunBidiClass(char16_t Ch);
// Splits as an ideographic run: CJK ideographs and kana, and with
// HangulBreak also Hangul syllables, compatibility jamo and wide symbols.
bool IsIdeographic(char16_t Ch, bool HangulBreak);
bool IsHangul(char16_t Ch);

// May a line break between Ch ('!', '%', ',' or '?') and Next?
bool BreakAfterPunct(char16_t Ch, char16_t Next);
// Inside a run of ASCII punctuation: may a line break between the two?
bool PunctPairBreak(char16_t Prev, char16_t Next);
bool SoftHyphenBreaks(char16_t Next);
// May a line break between Prev (a break-class punctuation mark or a B2
// dash) and Next? Before is the significant character before Prev (0 and
// HasBefore false for none), NextLow the low surrogate after Next or 0.
bool PairBreak(char16_t Prev, char16_t Next, bool HasBefore, char16_t Before, char16_t NextLow);
bool AllowsBreakBeforeDash(char16_t Ch);

// The string being split, read by positions (0-based); the character at or
// after the end reads as 0, as does any position before the start.
class TLineBreakText
{
public:
    TLineBreakText(const QChar* AText, int ALength) : Text(AText), Length(ALength) {}

    int Size() const { return Length; }
    char16_t At(int P) const { return P >= 0 && P < Length ? Text[P].unicode() : char16_t(0); }
    // Units of the code point at P when it continues the cluster before it.
    int ContinuationLength(int P) const;
    // P moved over the cluster continuations that start there.
    int SkipContinuations(int P) const;

    // The position of the significant character before P, -1 for none
    // (lookback bounded to 32 steps).
    int PrevSignificant(int P) const;
    char16_t PrevSignificantChar(int P) const { return At(PrevSignificant(P)); }
    int NextSignificant(int P) const;
    char16_t LowSurrogateAfter(int P) const { return IsHighSurrogate(At(P)) ? At(P + 1) : char16_t(0); }
    // The digit before a sequence of at most 8 separators before P, else
    // Default.
    char16_t DigitBeforeSeparators(int P, char16_t Default) const;
    bool FollowedByNumber(int P) const;
    bool IsWideChar(int P) const;
    bool AllowsBreakBeforeWide(int P) const;

    // The character that counts as next after the punctuation mark Ch, P
    // being the position after it.
    char16_t NextCharForPunct(int P, char16_t Ch) const;
    bool DashBreakBefore(int P) const;
    bool OpenerStartsSegment(int P) const;
    bool QuoteOpensWide(int P) const;
    bool HyphenAfterHebrew(int Q) const;

    // Ideographic runs: F is the run's first position, N the position of
    // the next significant character after it.
    bool IdeoNextProhibits(int F, int N) const;
    bool IdeoNoBreakAfter(int P) const;
    bool IdeoNoBreakBefore(int F) const;

private:
    bool IsAttachedChar(int P) const;
    bool IdeoSpaceContext(int F, char16_t A) const;

    const QChar* Text;
    int Length;
};
}  // namespace LineBreakRules
