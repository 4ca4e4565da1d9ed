// The break rules that look at the text around a position.

#include "pressbench/canvas/line_break_rules.h"

namespace LineBreakRules {
using namespace LineBreakTables;

namespace {
// Bounds the walk back over a long chain of marks; when it runs out, PrevSignificant answers the
// position it has reached, even if that is a mark.
constexpr int MaxPrevSteps = 32;
constexpr int MaxSeparators = 8;

bool IsWideOpening(char16_t Ch)
{
    return InRanges16(CjkOpeningRanges, Ch) || InRanges16(FullwidthOpeningRanges, Ch);
}
}  // namespace

int TLineBreakText::ContinuationLength(int P) const
{
    // Unlike At, this does no range check of its own, so P must lie within the text.
    return ClusterContinuationLength(Text, Text + P, Text + Length);
}

int TLineBreakText::SkipContinuations(int P) const
{
    while (P < Length) {
        const int Len = ContinuationLength(P);
        if (Len == 0)
            break;
        P += Len;
    }
    return P;
}

// Is the character before P attached to what precedes it?
bool TLineBreakText::IsAttachedChar(int P) const
{
    const char16_t Ch = At(P - 1);
    if (IsSpaceOrGlue(Ch))
        return false;
    const bool PointOrControl = IsHebrewPoint(Ch) || IsFormatControl(Ch);
    if (!PointOrControl && ContinuationLength(P - 1) == 0)
        return false;
    // A Hebrew point or format control at the start of the text has nothing to attach to and
    // counts as significant. Another continuation there is skipped, which makes PrevSignificant
    // answer -1.
    if (P - 1 == 0)
        return !PointOrControl;
    // A mark after a space or control stands by itself, and an emoji joined by ZWJ is significant
    // in its own right.
    return !IsSpaceOrControl(At(P - 2)) && !(IsEmojiBase(Ch) && At(P - 2) == ZWJ);
}

int TLineBreakText::PrevSignificant(int P) const
{
    for (int Steps = 0; Steps < MaxPrevSteps && P > 0 && IsAttachedChar(P); ++Steps)
        --P;
    return P > 0 ? P - 1 : -1;
}

int TLineBreakText::NextSignificant(int P) const
{
    // Marks may follow a format control and the reverse, so both are skipped in turn. Spaces and
    // glue stop the walk even if they could continue a cluster. At the end of the text the result
    // is not a valid position, and At reads 0 there.
    for (;;) {
        while (P < Length && !IsSpaceOrGlue(At(P))) {
            const int Len = ContinuationLength(P);
            if (Len == 0)
                break;
            P += Len;
        }
        if (P >= Length || !IsFormatControl(At(P)))
            return P;
        ++P;
    }
}

char16_t TLineBreakText::DigitBeforeSeparators(int P, char16_t Default) const
{
    int Q = PrevSignificant(P);
    // For "12,." with P = 4 the walk passes the point and the comma and answers 2. With a ninth
    // separator it stops on that one and answers Default.
    for (int Passed = 0; Q >= 0 && Passed < MaxSeparators; ++Passed) {
        const char16_t Ch = At(Q);
        if (Ch != u',' && Ch != u'.' && Ch != u'/' && Ch != u':' && Ch != u';')
            break;
        Q = PrevSignificant(Q);
    }
    return Q >= 0 && IsNumericChar(At(Q)) ? At(Q) : Default;
}

bool TLineBreakText::FollowedByNumber(int P) const
{
    int Q = NextSignificant(P + 1);
    const char16_t Ch = At(Q);
    if (Ch == 0)
        return false;
    // One leading point or comma is passed over, so ".5" counts as a number but "..5" does not.
    if (Ch == u'.' || Ch == u',')
        Q = NextSignificant(Q + 1);
    return IsNumericChar(At(Q));
}

bool TLineBreakText::IsWideChar(int P) const
{
    const char16_t Ch = At(P);
    if (Ch >= 0xD840 && Ch <= 0xD8BF)
        return true;
    if (IsHighSurrogate(Ch))
        return IsLowSurrogate(At(P + 1)) && InRanges32(SupplementaryWideRanges, PairCodePoint(Ch, At(P + 1)));
    return Ch >= 0x1100 && InRanges16(WideRanges, Ch);
}

bool TLineBreakText::AllowsBreakBeforeWide(int P) const
{
    const char16_t Ch = At(P);
    if (Ch < 0x80 || ProhibitsBreakBefore(Ch))
        return false;
    const char16_t Low = At(P + 1);
    // A supplementary combining character must stay with its base, so its pair is looked up as one
    // code point.
    return !(IsHighSurrogate(Ch) && IsLowSurrogate(Low)
             && InRanges32(SupplementaryCombiningRanges, PairCodePoint(Ch, Low)));
}

char16_t TLineBreakText::NextCharForPunct(int P, char16_t Ch) const
{
    const char16_t x = At(P);
    if (x < 0x0300)
        return x;
    if (Ch == u'!' || Ch == u'?') {
        if (!IsFormatControl(x) && ContinuationLength(P) == 0)
            return x;
        const int Q = NextSignificant(P);
        // The closing bracket is an answer that BreakAfterPunct refuses after both marks, so a
        // joined or line-start-prohibited character holds the line together.
        return At(Q - 1) == ZWJ || ProhibitsBreakBefore(At(Q)) ? u')' : x;
    }
    if (Ch == u'%' || Ch == u',') {
        const int Q = NextSignificant(P);
        // After a comma or percent sign the letter a has the same effect: BreakAfterPunct finds no
        // opening bracket and refuses.
        return At(Q - 1) == ZWJ ? u'a' : At(Q);
    }
    return x;
}

bool TLineBreakText::DashBreakBefore(int P) const
{
    if (P <= 0 || At(P - 1) == ZWJ)
        return false;
    const int Q = PrevSignificant(P);
    if (Q < 0)
        return false;
    const char16_t Before = At(Q);
    const bool Allows = AllowsBreakBeforeDash(Before);
    // A hyphen before the dash has conditions of its own, which depend on the character before it,
    // so PairBreak decides.
    if (Allows && IsHyphenHH(Before))
        return PairBreak(Before, At(P), true, PrevSignificantChar(Q), 0);
    return Allows;
}

bool TLineBreakText::OpenerStartsSegment(int P) const
{
    const int Q = P > 0 ? PrevSignificant(P) : -1;
    if (Q < 0)
        return false;
    // An opener between a currency sign and a number belongs to the amount, as in "$(5", and
    // starts no segment.
    if (InRanges16(CurrencyRanges, At(Q)))
        return !FollowedByNumber(P);
    return InRanges16(LatinAffixRanges, At(Q));
}

bool TLineBreakText::QuoteOpensWide(int P) const
{
    const char16_t Ch = At(P);
    if (P <= 0 || !(Ch == 0x00AB || Ch > 0x2017) || !InRanges16(InitialQuoteRanges, Ch)
        || !InRanges16(WideClosingSymbolRanges, At(P - 1)))
        return false;
    // Needs a wide character after the quote as well as the wide closing symbol directly before
    // it; a quote at the end of the text fails.
    const int N = NextSignificant(P + 1);
    return At(N) != 0 && IsWideChar(N);
}

bool TLineBreakText::HyphenAfterHebrew(int Q) const
{
    if (!IsHyphenHH(At(Q)))
        return false;
    const int Before = PrevSignificant(Q);
    return Before >= 0 && IsHebrewLetter(At(Before));
}

bool TLineBreakText::IdeoNextProhibits(int F, int N) const
{
    const char16_t a = At(N);
    const char16_t First = At(F);
    if (a <= 0x20 || IsSurrogate(a))
        return false;
    bool r;
    if (InRanges16(IdeoNoBreakBeforeRanges, a)) {
        if (InRanges16(PostfixRanges, a))
            r = !InRanges16(CjkClosingRanges, First);
        else
            r = First != 0x3000 || !InRanges16(GlueRanges, a);
    } else if (InRanges16(InitialQuoteRanges, a)) {
        const int G = NextSignificant(N + 1);
        const bool NarrowAfter = At(G) != 0 && !IsWideChar(G);
        // After a wide character the opening quote is held back only if narrow text follows it.
        // After a narrow one it is held in any case.
        r = IsWideChar(F) ? NarrowAfter : true;
    } else {
        r = false;
    }
    // An ideographic space at the start of the run can lift the prohibition, depending on what
    // stands before it.
    if (r && First == 0x3000 && a != 0x3000)
        r = !IdeoSpaceContext(F, a);
    return r;
}

// Does the ideographic space at F stand where a line may still break
// before the character A that follows it?
bool TLineBreakText::IdeoSpaceContext(int F, char16_t A) const
{
    while (F > 0 && At(F - 1) == 0x3000)
        --F;
    const bool Base = InRanges16(RtlStopRanges, A);
    if (F == 0)
        return Base;
    switch (At(F - 1)) {
    case u'\t':
    case u' ':
        // Blanks before the ideographic spaces are skipped to find another ideographic space. If
        // they reach the start, At(-1) reads 0 and Base decides.
        while (F > 0 && (At(F - 1) == u'\t' || At(F - 1) == u' '))
            --F;
        return At(F - 1) == 0x3000 || Base;
    case ZWSP: return true;
    case u'\n':
    case u'\r': return Base;
    default: return false;
    }
}

bool TLineBreakText::IdeoNoBreakAfter(int P) const
{
    const char16_t Ch = At(P);
    if (Ch < 0x21 || IsSurrogate(Ch))
        return false;
    if (InRanges16(NoBreakAfterRanges, Ch))
        return true;
    if (!InRanges16(FinalQuoteRanges, Ch))
        return false;
    int Q = PrevSignificant(P);
    // Moves from the low half to the high half, because IsWideChar recognizes a pair only from its
    // first unit.
    if (Q > 0 && IsLowSurrogate(At(Q)))
        --Q;
    // A closing quote holds the next character only when the text before the quote is narrow.
    return Q >= 0 && ContinuationLength(Q) == 0 && !IsWideChar(Q);
}

bool TLineBreakText::IdeoNoBreakBefore(int F) const
{
    if (F <= 0 || InRanges16(ViramaRanges, At(F - 1)))
        return false;
    const int Q = PrevSignificant(F);
    if (Q < 0)
        return false;
    const char16_t First = At(F);
    const char16_t Before = At(Q);
    if (InRanges16(FinalQuoteRanges, Before) && !IsWideChar(F))
        return true;
    if (HyphenAfterHebrew(Q) && IsWideSymbol(First))
        return true;
    // Before a wide opener, currency and affixes hold on when a number follows. A prefix without a
    // number releases it, and must do so before IdeoNoBreakAfter can object.
    if (IsWideOpening(First)) {
        if ((InRanges16(CurrencyRanges, Before) || InRanges16(LatinAffixRanges, Before)) && FollowedByNumber(F))
            return true;
        if (InRanges16(PrefixRanges, Before) && !FollowedByNumber(F))
            return false;
    }
    return IdeoNoBreakAfter(Q);
}
}  // namespace LineBreakRules
