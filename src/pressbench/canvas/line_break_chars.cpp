// Character predicates and the pair rules of punctuation for text splitting.

#include "pressbench/canvas/line_break_rules.h"

namespace LineBreakRules {
using namespace LineBreakTables;

namespace {
bool Within(char16_t Ch, char16_t Low, char16_t High)
{
    return Ch >= Low && Ch <= High;
}

// Binary search over inclusive ranges. The table must be in ascending order without overlaps, or a
// match can be missed.
template <class TRange, class TChar>
bool SearchRanges(std::span<const TRange> Table, TChar Ch)
{
    // The empty test must come first, because front and back need an element. The two bounds then
    // settle characters outside the table without a search.
    if (Table.empty() || Ch < Table.front().Low || Ch > Table.back().High)
        return false;
    int Lo = 0, Hi = int(Table.size()) - 1;
    while (Lo <= Hi) {
        const int Mid = (Lo + Hi) / 2;
        if (Ch < Table[std::size_t(Mid)].Low)
            Hi = Mid - 1;
        else if (Ch <= Table[std::size_t(Mid)].High)
            return true;
        else
            Lo = Mid + 1;
    }
    return false;
}

// These local tables are searched by halving, so a new range must be inserted in code order.
constexpr THtCodeRange16 HebrewLetters[] = {{0x05D0, 0x05EA}, {0x05EF, 0x05F2}, {0xFB1D, 0xFB1D}, {0xFB1F, 0xFB28},
                                            {0xFB2A, 0xFB36}, {0xFB38, 0xFB3C}, {0xFB3E, 0xFB3E}, {0xFB40, 0xFB41},
                                            {0xFB43, 0xFB44}, {0xFB46, 0xFB4F}};
constexpr THtCodeRange16 HebrewPoints[] = {
    {0x0591, 0x05BD}, {0x05BF, 0x05BF}, {0x05C1, 0x05C2}, {0x05C4, 0x05C5}, {0x05C7, 0x05C7}};
constexpr THtCodeRange16 FormatControls[] = {{0x061C, 0x061C}, {0x180B, 0x180D}, {0x180F, 0x180F}, {0x200E, 0x200F},
                                             {0x202A, 0x202E}, {0x2066, 0x206F}, {0xFFF9, 0xFFFB}};
constexpr THtCodeRange16 NumericChars[] = {
    {0x0030, 0x0039}, {0x0600, 0x0605}, {0x0660, 0x0669}, {0x066B, 0x066C}, {0x06DD, 0x06DD}, {0x06F0, 0x06F9},
    {0x07C0, 0x07C9}, {0x0890, 0x0891}, {0x08E2, 0x08E2}, {0x0966, 0x096F}, {0x09E6, 0x09EF}, {0x0A66, 0x0A6F},
    {0x0AE6, 0x0AEF}, {0x0B66, 0x0B6F}, {0x0BE6, 0x0BEF}, {0x0C66, 0x0C6F}, {0x0CE6, 0x0CEF}, {0x0D66, 0x0D6F},
    {0x0DE6, 0x0DEF}, {0x0E50, 0x0E59}, {0x0ED0, 0x0ED9}, {0x0F20, 0x0F29}, {0x1040, 0x1049}, {0x1090, 0x1099},
    {0x17E0, 0x17E9}, {0x1810, 0x1819}, {0x1946, 0x194F}, {0x19D0, 0x19DA}, {0x1A80, 0x1A89}, {0x1A90, 0x1A99},
    {0x1BB0, 0x1BB9}, {0x1C40, 0x1C49}, {0x1C50, 0x1C59}, {0xA620, 0xA629}, {0xA8D0, 0xA8D9}, {0xA900, 0xA909},
    {0xA9F0, 0xA9F9}, {0xABF0, 0xABF9}};
}  // namespace

bool InRanges16(std::span<const THtCodeRange16> Table, char16_t Ch)
{
    return SearchRanges(Table, Ch);
}

bool InRanges32(std::span<const THtCodeRange32> Table, char32_t CodePoint)
{
    return SearchRanges(Table, CodePoint);
}

char32_t PairCodePoint(char16_t High, char16_t Low)
{
    // D840 with DC00 gives 0x40 * 1024 + 0 + 0x10000 = 0x20000. The halves are not checked here,
    // so a wrong unit gives a meaningless number.
    return (char32_t(High) - 0xD800) * 1024 + (char32_t(Low) - 0xDC00) + 0x10000;
}

bool IsBreakClassPunct(char16_t Ch)
{
    // Everything up to U+0589 is refused before the table is consulted, so ASCII punctuation never
    // counts as break class and has its own rules in PunctPairBreak and BreakAfterPunct.
    return Ch > 0x0589 && InRanges16(BreakPunctRanges, Ch);
}

bool ProhibitsBreakBefore(char16_t Ch)
{
    // ASCII is decided by this list alone; the range tables are asked from U+0080 on.
    if (Ch < 0x80)
        return OneOf(Ch, u"!\"'),-./:;?]|}\u007F");
    return IsBreakClassPunct(Ch) || InRanges16(NoBreakBeforeRanges, Ch);
}

bool IsHyphenHH(char16_t Ch)
{
    switch (Ch) {
    case 0x058A:
    case 0x05BE:
    case 0x1400:
    case 0x2010:
    case 0x2012:
    case 0x2013:
    case 0x2E17:
    case 0x2E40:
    case 0x2E5D: return true;
    default: return false;
    }
}

bool IsDashB2(char16_t Ch)
{
    return Ch == 0x2014 || Ch == 0x2E3A || Ch == 0x2E3B;
}

bool IsHebrewLetter(char16_t Ch)
{
    return InRanges16(HebrewLetters, Ch);
}

bool IsHebrewPoint(char16_t Ch)
{
    return InRanges16(HebrewPoints, Ch);
}

bool IsFormatControl(char16_t Ch)
{
    return InRanges16(FormatControls, Ch);
}

// Other changes the answer for U+3000 only: the ideographic space counts as a space when Other is
// the Hebrew hyphen U+05BE. With the default of 0 it does not.
bool IsSpaceOrGlue(char16_t Ch, char16_t Other)
{
    switch (Ch) {
    case 0x0009:
    case 0x000A:
    case 0x000B:
    case 0x000C:
    case 0x000D:
    case 0x0020:
    case 0x0085:
    case 0x00A0:
    case 0x0F08:
    case 0x0F0C:
    case 0x0F12:
    case 0x0FD9:
    case 0x0FDA:
    case 0x180E:
    case 0x1AEB:
    case 0x1DCD:
    case 0x1DFC:
    case 0x2007:
    case 0x200B:
    case 0x2011:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0xFE20:
    case 0xFE22:
    case 0xFE24:
    case 0xFE26:
    case 0xFE27:
    case 0xFE29:
    case 0xFE2B:
    case 0xFE2D:
    case 0xFE2E:
    case 0xFFFC: return true;
    case 0x3000: return Other == 0x05BE;
    default: return Within(Ch, 0x035C, 0x0362);
    }
}

// Narrower than IsSpaceOrGlue, as no-break spaces are left out, but it takes in every control up
// to U+0020. The 0 that TLineBreakText::At gives outside the text therefore counts as a space.
bool IsSpaceOrControl(char16_t Ch)
{
    return Ch <= 0x20 || OneOf(Ch, u"\u0085\u200B\u2028\u2029");
}

bool IsEmojiBase(char16_t Ch)
{
    // The last range holds high surrogates, so a supplementary character is judged by its first
    // unit alone and may be no emoji at all.
    return OneOf(Ch, u"\u00A9\u00AE\u203C\u2049\u2122\u2139\u3030\u303D\u3297\u3299") || Within(Ch, 0x2190, 0x2BFF)
           || Within(Ch, 0xD83C, 0xD83E);
}

bool IsNumericChar(char16_t Ch)
{
    return InRanges16(NumericChars, Ch);
}

// Each character here is also in IsSpaceOrGlue; PairBreak needs the glue told apart from ordinary
// spaces.
bool IsGlue(char16_t Ch)
{
    switch (Ch) {
    case 0x00A0:
    case 0x0F08:
    case 0x0F0C:
    case 0x0F12:
    case 0x180E:
    case 0x2007:
    case 0x2011:
    case 0x202F: return true;
    default: return false;
    }
}

bool IsWideSymbol(char16_t Ch)
{
    return Ch > 0x2319 && (InRanges16(WideSymbolRanges, Ch) || InRanges16(FullwidthOpeningRanges, Ch));
}

bool IsSupplementaryIdeo(char16_t Ch, char16_t Low)
{
    // These high surrogates cover U+20000 to U+3FFFF whole, so the low unit is not looked at.
    // Other pairs must be complete and are looked up by code point.
    if (Within(Ch, 0xD840, 0xD8BF))
        return true;
    return IsHighSurrogate(Ch) && IsLowSurrogate(Low) && InRanges32(SupplementaryIdeoRanges, PairCodePoint(Ch, Low));
}

THtTextRunBidi RunBidiClass(char16_t Ch)
{
    // The neutral-range table lies within U+0080..U+2000.
    if (Ch >= 0x80 && Ch <= 0x2000 && IsNeutralRangeChar(QChar(Ch)))
        return bdLTR;
    return CharBidiClass(QChar(Ch));
}

bool IsHangul(char16_t Ch)
{
    return Within(Ch, 0xAC00, 0xD7A3) || Within(Ch, 0x3130, 0x318F);
}

bool IsIdeographic(char16_t Ch, bool HangulBreak)
{
    // The last range starts at U+3000, so the ideographic space and CJK punctuation join
    // ideographic runs too.
    if (Within(Ch, 0x4E00, 0x9FFF) || Within(Ch, 0xF900, 0xFAFF) || Within(Ch, 0x3000, 0x30FF))
        return true;
    return HangulBreak && (IsHangul(Ch) || IsWideSymbol(Ch));
}

bool BreakAfterPunct(char16_t Ch, char16_t Next)
{
    // Before printable ASCII a question mark breaks unless a closing mark or other listed sign
    // follows, while the other marks break before an opening bracket only: "?a" may break, "%a"
    // may not.
    if (Within(Next, 0x21, 0x7E)) {
        if (Ch == u'?')
            return !OneOf(Next, u"!\"'),./:;?]}");
        return OneOf(Next, u"(<[{");
    }
    if (Next <= 0x20 || Next == 0x7F)
        return true;
    const bool Checkable = Next != ZWSP && !IsFormatControl(Next);
    bool Result;
    // For a comma or percent sign this table settles ordinary characters. The later comma and
    // percent branch is reached only when Next is a surrogate, ZWSP or a format control.
    if ((Ch == u',' || Ch == u'%') && Checkable && !IsSurrogate(Next))
        Result = InRanges16(WideStartRanges, Next);
    else if (OneOf(Next, u"\u00A0\u00AB\u00AD\u00BB\u2011\u2018\u2019\u201B\u201C\u201D\u201F\u202F\u2039\u203A"
                         u"\u2060\uFEFF"))
        return false;
    else if (Within(Next, 0x1100, 0x11FF) || Within(Next, 0x3000, 0xA4CF) || Within(Next, 0xA960, 0xA97F)
             || Within(Next, 0xAC00, 0xD7FF) || Within(Next, 0xF900, 0xFAFF) || Within(Next, 0xFF00, 0xFFEF))
        Result = true;
    else if (Ch == u',' || Ch == u'%')
        Result = !CharIsLetter(QChar(Next)) && !CharIsNumber(QChar(Next));
    else
        Result = true;
    // A break granted above is withdrawn when Next may not start a line. ZWSP, format controls and
    // units below U+00A0 are exempt from this veto.
    return Result && !(Next >= 0xA0 && Checkable && ProhibitsBreakBefore(Next));
}

bool PunctPairBreak(char16_t Prev, char16_t Next)
{
    if (Next <= 0x20)
        return false;
    if (OneOf(Prev, u"!\"#%&)*+,.:;=>\\]|}~"))
        return OneOf(Next, u"(<[{");
    // A hyphen is more permissive than the marks above: it breaks before letters, digits and
    // opening brackets, and holds on to the dollar sign and the closing marks listed.
    if (Prev == u'-')
        return !(Next <= 0xFF && OneOf(Next, u"!$),./:;?]}"));
    if (Prev == u'?')
        return BreakAfterPunct(u'?', Next);
    return false;
}

bool SoftHyphenBreaks(char16_t Next)
{
    // The listed characters and the format controls are tested first, so they allow the break
    // whatever ProhibitsBreakBefore says of them.
    return Within(Next, 0x80, 0xA0)
           || OneOf(Next, u"\u0F08\u0F0C\u0F12\u0FD9\u0FDA\u180E\u1AEB\u2007\u200B\u2011"
                          u"\u2028\u2029\u202F")
           || IsFormatControl(Next) || !ProhibitsBreakBefore(Next);
}

bool PairBreak(char16_t Prev, char16_t Next, bool HasBefore, char16_t Before, char16_t NextLow)
{
    if ((!IsDashB2(Prev) && !IsBreakClassPunct(Prev)) || Next <= 0x20)
        return false;
    const bool HyphenHH = IsHyphenHH(Prev);
    // Glue normally forbids a break, but these marks allow one after themselves. A hyphen does so
    // only when something other than a Hebrew letter precedes it.
    if (IsGlue(Next) && InRanges16(BreakAfterRanges, Prev))
        return !HyphenHH || (HasBefore && !IsHebrewLetter(Before));
    bool r = !ProhibitsBreakBefore(Next) && !(IsDashB2(Prev) && IsDashB2(Next));
    // A closing mark after a digit keeps a following affix: with 5 before the mark, a percent sign
    // stays on the line, whereas a letter may move to the next.
    if (r && InRanges16(ClosingRanges, Prev) && IsNumericChar(Before))
        r = Next < 0x80 ? !OneOf(Next, u"$%+\\") : !InRanges16(AffixRanges, Next);
    if (!r)
        return false;
    if (!HyphenHH)
        return true;
    // From here on Prev is a hyphen, and what precedes it decides. A hyphen with nothing before it
    // keeps the next character.
    if (!HasBefore)
        return false;
    if (IsHebrewLetter(Before))
        return IsHebrewLetter(Next);
    // Prev is passed along so that an ideographic space before U+05BE counts as a space. After an
    // ordinary character the hyphen ends a word part, and the break stands.
    if (!IsSpaceOrGlue(Before, Prev))
        return true;
    // A hyphen that starts a word.
    if (Next < 0x80)
        return OneOf(Next, u"$%(+[\\{") || IsAsciiDigit(Next);
    // NextLow matters only here, to recognize a supplementary ideograph whose high half is Next.
    return InRanges16(WideStartRanges, Next) || InRanges16(NumericRanges, Next) || IsSupplementaryIdeo(Next, NextLow);
}

bool AllowsBreakBeforeDash(char16_t Ch)
{
    // Blanks, quotes and opening brackets keep the dash that follows them. Other ASCII characters
    // let it go to the next line.
    if (Ch <= 0x20 || OneOf(Ch, u"\"'([{"))
        return false;
    return Ch < 0x80 || !InRanges16(OpenGlueRanges, Ch);
}
}  // namespace LineBreakRules
