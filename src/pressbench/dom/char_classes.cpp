/*
 * Classifies UTF-16 text for line layout and turns right-to-left text stored in visual order back
 * into logical order. The lookups by range bisect constant tables whose order is checked at build
 * time, and no function keeps state between calls. CharBidiClass drives the reordering:
 * VisualToLogicalText cuts the text into right-to-left stretches, and ReverseCore turns each one
 * round. The cluster code builds on CodePointAt and CodePointBefore, which join surrogate pairs.
 * The bidi functions look at single UTF-16 units instead.
 */
#include "pressbench/dom/char_classes.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace {

// An inclusive range: a single character has First equal to Last.
struct TCodeRange
{
    char32_t First;
    char32_t Last;
};

// Holds when no range is reversed and each starts after the end of the one before. Ranges may
// touch but not overlap, which is what the bisection in InRanges relies on.
template <std::size_t N>
constexpr bool IsSortedTable(const TCodeRange (&Table)[N])
{
    for (std::size_t i = 0; i < N; ++i)
        if (Table[i].First > Table[i].Last || (i > 0 && Table[i - 1].Last >= Table[i].First))
            return false;
    return true;
}

// Bisection over sorted, disjoint ranges.
template <std::size_t N>
bool InRanges(const TCodeRange (&Table)[N], char32_t c)
{
    // Finds the first range that ends at or after c, the only one that can hold it. For U+00AA in
    // NeutralRanges that is 00AB..00AC, which starts after c, so the answer is false.
    const auto It = std::ranges::lower_bound(Table, c, {}, &TCodeRange::Last);
    return It != std::end(Table) && It->First <= c;
}

constexpr TCodeRange NeutralRanges[] = {
    {0x0080, 0x009F}, {0x00A1, 0x00A9}, {0x00AB, 0x00AC}, {0x00AE, 0x00B4}, {0x00B6, 0x00B9}, {0x00BB, 0x00BF},
    {0x00D7, 0x00D7}, {0x00F7, 0x00F7}, {0x02B9, 0x02BA}, {0x02C2, 0x02CF}, {0x02D2, 0x02DF}, {0x02E5, 0x02ED},
    {0x02EF, 0x02FF}, {0x0374, 0x0375}, {0x037E, 0x037E}, {0x0384, 0x0385}, {0x0387, 0x0387}, {0x03F6, 0x03F6},
    {0x058A, 0x058A}, {0x058D, 0x058F}, {0x09F2, 0x09F3}, {0x09FB, 0x09FB}, {0x0AF1, 0x0AF1}, {0x0BF3, 0x0BFA},
    {0x0C78, 0x0C7E}, {0x0E3F, 0x0E3F}, {0x0F3A, 0x0F3D}, {0x1390, 0x1399}, {0x1400, 0x1400}, {0x1680, 0x1680},
    {0x169B, 0x169C}, {0x17DB, 0x17DB}, {0x17F0, 0x17F9}, {0x1800, 0x180A}, {0x180E, 0x180E}, {0x1940, 0x1940},
    {0x1944, 0x1945}, {0x19DE, 0x19FF}, {0x1FBD, 0x1FBD}, {0x1FBF, 0x1FC1}, {0x1FCD, 0x1FCF}, {0x1FDD, 0x1FDF},
    {0x1FED, 0x1FEF}, {0x1FFD, 0x1FFE}, {0x2000, 0x2000},
};
static_assert(std::size(NeutralRanges) == 45 && IsSortedTable(NeutralRanges));
constexpr char16_t FirstNeutral = 0x0080, LastNeutral = 0x2000;
// Ties the two limits to the table's ends. IsNeutralRangeChar rejects by these limits first, so a
// range added outside them would not be found.
static_assert(NeutralRanges[0].First == FirstNeutral && std::end(NeutralRanges)[-1].Last == LastNeutral);

// U+1F1E6..U+1F1FF and the skin tones U+1F3FB..U+1F3FF are left out. The skin tones count as
// extenders instead, so the walk back in ClusterContinuationLength passes over them.
constexpr TCodeRange EmojiRanges[] = {
    {0x00A9, 0x00A9},   {0x00AE, 0x00AE},   {0x203C, 0x203C},   {0x2049, 0x2049}, {0x2122, 0x2122}, {0x2139, 0x2139},
    {0x2194, 0x2199},   {0x21A9, 0x21AA},   {0x231A, 0x231B},   {0x2328, 0x2328}, {0x2388, 0x2388}, {0x23CF, 0x23CF},
    {0x23E9, 0x23F3},   {0x23F8, 0x23FA},   {0x24C2, 0x24C2},   {0x25AA, 0x25AB}, {0x25B6, 0x25B6}, {0x25C0, 0x25C0},
    {0x25FB, 0x25FE},   {0x2600, 0x27BF},   {0x2934, 0x2935},   {0x2B05, 0x2B07}, {0x2B1B, 0x2B1C}, {0x2B50, 0x2B50},
    {0x2B55, 0x2B55},   {0x3030, 0x3030},   {0x303D, 0x303D},   {0x3297, 0x3297}, {0x3299, 0x3299}, {0x1F000, 0x1F1E5},
    {0x1F200, 0x1F3FA}, {0x1F400, 0x1FAFF}, {0x1FC00, 0x1FFFD},
};
static_assert(IsSortedTable(EmojiRanges));

// Variation selectors, combining marks for symbols, skin tones, tags.
constexpr TCodeRange ExtenderRanges[] = {
    {0x20D0, 0x20FF}, {0xFE00, 0xFE0F}, {0x1F3FB, 0x1F3FF}, {0xE0020, 0xE007F}, {0xE0100, 0xE01EF},
};
static_assert(IsSortedTable(ExtenderRanges));

// Kana, Hangul and Han: never extenders although a few carry mark classes.
constexpr TCodeRange NonExtenderRanges[] = {
    {0x3040, 0x3098}, {0x309B, 0x30FF}, {0x3400, 0x4DBF}, {0x4E00, 0x9FFF}, {0xAC00, 0xD7A3}, {0xF900, 0xFAFF},
};
static_assert(IsSortedTable(NonExtenderRanges));

bool InRange(char16_t u, char16_t First, char16_t Last)
{
    return u >= First && u <= Last;
}

// Right-to-left for the whole-text guess.
bool IsRTLRangeChar(char16_t u)
{
    return InRange(u, 0x0590, 0x08FF) || InRange(u, 0xFB1D, 0xFDFF) || InRange(u, 0xFE70, 0xFEFF);
}

}  // namespace

// Kana, Hangul and the Han characters from U+3400 to U+4DBF do not count here.
bool HasCJKChars(QStringView S)
{
    return std::ranges::any_of(S, [](QChar Ch) {
        const char16_t u = Ch.unicode();
        return InRange(u, 0x4E00, 0x9FFF) || InRange(u, 0xF900, 0xFAFF);
    });
}

bool CharIsLetter(QChar Ch)
{
    return Ch.isLetter();
}

bool CharIsNumber(QChar Ch)
{
    return Ch.isNumber();
}

// Tests run from the common ASCII case outwards, and the first match decides. Only ASCII digits
// become bdWeakLRT: Arabic-Indic digits such as U+0660 lie in the first right-to-left range,
// though CharIsNumber accepts them.
THtTextRunBidi CharBidiClass(QChar Ch)
{
    const char16_t u = Ch.unicode();
    if (u < 0x7F) {
        if (InRange(u, u'a', u'z') || InRange(u, u'A', u'Z'))
            return bdLTR;
        return InRange(u, u'0', u'9') ? bdWeakLRT : bdNeutral;
    }
    if (InRange(u, 0x0590, 0x08FF) || InRange(u, 0xFB1D, 0xFB4F))
        return bdRTL;
    // Above U+2000 only the Arabic presentation forms have a direction. All else is neutral,
    // including Han characters such as U+4E00 and both halves of a surrogate pair.
    if (u > 0x2000)
        return InRange(u, 0xFB50, 0xFDFF) || InRange(u, 0xFE70, 0xFEFE) ? bdRTL : bdNeutral;
    return IsNeutralRangeChar(Ch) ? bdNeutral : bdLTR;
}

QChar MirrorBracketChar(QChar Ch)
{
    switch (Ch.unicode()) {
    case u'(': return u')';
    case u')': return u'(';
    case u'<': return u'>';
    case u'>': return u'<';
    case u'[': return u']';
    case u']': return u'[';
    case u'{': return u'}';
    case u'}': return u'{';
    case 0x00AB: return QChar(0x00BB);
    case 0x00BB: return QChar(0x00AB);
    case 0x2039: return QChar(0x203A);
    case 0x203A: return QChar(0x2039);
    default: return Ch;
    }
}

bool IsNeutralRangeChar(QChar Ch)
{
    const char16_t u = Ch.unicode();
    return u >= FirstNeutral && u <= LastNeutral && InRanges(NeutralRanges, u);
}

// Not the same set as bdNeutral in CharBidiClass: Arabic punctuation such as U+060C is neutral
// here but bdRTL there, and ASCII control characters are the other way round.
bool IsBidiNeutralChar(QChar Ch)
{
    const char16_t u = Ch.unicode();
    if (u < 0x7F)
        return InRange(u, 0x20, 0x2F) || InRange(u, 0x3A, 0x40) || InRange(u, 0x5B, 0x60) || InRange(u, 0x7B, 0x7E);
    switch (u) {
    case 0x00A0:
    case 0x00AD:
    case 0x060C:
    case 0x061B:
    case 0x061F:
    case 0x06D4:
    case 0xFEFF: return true;
    default: return InRange(u, 0x2000, 0x206F) || IsNeutralRangeChar(Ch);
    }
}

bool TextLooksRTL(QStringView S)
{
    qsizetype Neutral = 0, RTL = 0, Run = 0, LongestRun = 0;
    for (const QChar Ch : S) {
        if (IsBidiNeutralChar(Ch))
            ++Neutral;
        if (IsRTLRangeChar(Ch.unicode())) {
            ++RTL;
            LongestRun = std::max(LongestRun, ++Run);
        } else {
            Run = 0;
        }
    }
    // Multiplying avoids a fraction. Two adjacent Hebrew letters among 18 Latin ones pass (20 >=
    // 20), among 19 they fail (20 >= 21). Empty text fails on the run length.
    return LongestRun >= 2 && RTL * 10 >= S.size() - Neutral;
}

bool IsArabicHaraka(QChar Ch)
{
    return InRange(Ch.unicode(), 0x064B, 0x0653);
}

char32_t CodePointAt(const QChar* P, const QChar* End, int& Len)
{
    if (P >= End) {
        Len = 0;
        return 0;
    }
    // A surrogate without its partner before End is returned as its own value with length 1, so a
    // caller stepping by Len still moves on.
    if (P->isHighSurrogate() && P + 1 < End && P[1].isLowSurrogate()) {
        Len = 2;
        return QChar::surrogateToUcs4(P[0], P[1]);
    }
    Len = 1;
    return P->unicode();
}

char32_t CodePointBefore(const QChar* Start, const QChar* P, const QChar*& CodePointStart)
{
    if (P <= Start) {
        CodePointStart = P;
        return 0;
    }
    const QChar* Q = P - 1;
    if (Q->isLowSurrogate() && Q > Start && Q[-1].isHighSurrogate())
        --Q;
    CodePointStart = Q;
    int Len = 0;
    return CodePointAt(Q, P, Len);
}

bool IsEmojiChar(char32_t CodePoint)
{
    return InRanges(EmojiRanges, CodePoint);
}

bool IsClusterExtender(char32_t CodePoint)
{
    // The table comes first because skin tones and tags have no mark category and would fail the
    // switch below.
    if (InRanges(ExtenderRanges, CodePoint))
        return true;
    // Leaves before the category lookup for common text. The kana ranges skip U+3099 and U+309A,
    // the combining voice marks, so these two still reach the lookup.
    if (CodePoint < 0x0300 || InRanges(NonExtenderRanges, CodePoint))
        return false;
    switch (QChar::category(CodePoint)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing: return true;
    default: return false;
    }
}

int ClusterContinuationLength(const QChar* Start, const QChar* P, const QChar* End)
{
    if (P <= Start || P >= End)
        return 0;
    // P is inside a surrogate pair; its second half belongs to the cluster whatever the character
    // is.
    if (P->isLowSurrogate() && P[-1].isHighSurrogate())
        return 1;
    int Len = 0;
    const char32_t CodePoint = CodePointAt(P, End, Len);
    if (CodePoint <= 0x02FF)
        return 0;
    const char16_t Before = P[-1].unicode();
    // The two joiners are format characters, not marks, so they are named here. After a space or
    // control character nothing attaches, and the mark starts its own cluster.
    if (IsClusterExtender(CodePoint) || CodePoint == 0x200C || CodePoint == 0x200D)
        return Before > 0x20 ? Len : 0;
    if (Before != 0x200D || !IsEmojiChar(CodePoint))
        return 0;
    // An emoji joined to an emoji, possibly through its modifiers.
    const QChar* Q = P - 1;
    // Q starts at the joiner and moves to the start of each code point read. For U+1F469, U+1F3FD,
    // U+200D, U+1F4BB the loop passes the skin tone, finds the emoji U+1F469 and returns 2. The
    // limit of 32 bounds the work on long chains of marks.
    char32_t Previous = CodePointBefore(Start, Q, Q);
    for (int Passed = 0; Passed < 32 && IsClusterExtender(Previous); ++Passed)
        Previous = CodePointBefore(Start, Q, Q);
    return IsEmojiChar(Previous) ? Len : 0;
}

namespace {

bool IsNumberSeparator(QChar c)
{
    return c == u'+' || c == u',' || c == u'-' || c == u'.' || c == u'/' || c == u':';
}

bool IsDigitClass(QChar c)
{
    return CharBidiClass(c) == bdWeakLRT;
}

// Core reversed for reading, neutral characters mirrored, each number kept
// in its own order.
QString ReverseCore(QStringView Core)
{
    std::vector<QStringView> Tokens;
    qsizetype i = 0;
    while (i < Core.size()) {
        qsizetype j = i + 1;
        if (IsDigitClass(Core[i]))
            while (j < Core.size()) {
                // A separator joins the number only when a digit follows: "12.5" is one token,
                // while the full stop in "12." is a token of its own.
                if (IsDigitClass(Core[j]))
                    ++j;
                else if (IsNumberSeparator(Core[j]) && j + 1 < Core.size() && IsDigitClass(Core[j + 1]))
                    j += 2;
                else
                    break;
            }
        Tokens.push_back(Core.mid(i, j - i));
        i = j;
    }
    QString Result;
    Result.reserve(Core.size());
    for (auto t = Tokens.rbegin(); t != Tokens.rend(); ++t) {
        // Reversal alone would turn "(1)" into ")1("; mirroring each bracket as it moves restores
        // "(1)".
        if (t->size() == 1 && CharBidiClass(t->front()) == bdNeutral)
            Result += MirrorBracketChar(t->front());
        else
            Result += *t;
    }
    return Result;
}

}  // namespace

// With X and Y as right-to-left letters, "ab XY 12" becomes a mark, "ab ", "YX", a space, a second
// mark and "12". Text without right-to-left characters comes back unchanged, without the leading
// mark.
QString VisualToLogicalText(const QString& Text)
{
    bool HasRTL = false;
    for (const QChar c : Text)
        HasRTL = HasRTL || CharBidiClass(c) == bdRTL;
    if (!HasRTL)
        return Text;
    QString Result(QChar(0x200E));
    qsizetype i = 0;
    const qsizetype n = Text.size();
    while (i < n) {
        if (CharBidiClass(Text[i]) != bdRTL) {
            Result += Text[i++];
            continue;
        }
        qsizetype j = i;
        while (j < n && CharBidiClass(Text[j]) != bdLTR)
            ++j;
        // The stretch ran up to the next left-to-right character. Trailing neutrals and digits are
        // cut off here, since they keep their order; the loop ends at i at the latest, where the
        // character is bdRTL.
        qsizetype k = j - 1;
        while (CharBidiClass(Text[k]) != bdRTL)
            --k;
        Result += ReverseCore(QStringView(Text).mid(i, k - i + 1));
        bool MarkDone = false;
        for (qsizetype m = k + 1; m < j; ++m) {
            if (!MarkDone && IsDigitClass(Text[m])) {
                // Without the mark, bidirectional display would take the digits into the
                // right-to-left run before them. One mark before the first digit is enough for the
                // tail.
                Result += QChar(0x200E);
                MarkDone = true;
            }
            Result += Text[m];
        }
        i = j;
    }
    return Result;
}
