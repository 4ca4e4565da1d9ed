/*
 * Computes bidirectional embedding levels for UTF-16 text, groups them into runs and puts the runs
 * in visual order. The three functions form a chain: the levels from BidiLevels feed
 * BidiLevelRuns, whose runs feed BidiVisualOrder. FriBidi works on code points, so levels are
 * converted back to UTF-16 units before they leave.
 */
#include "platform/text/stack/text_bidi.h"

#include <fribidi.h>

#include <algorithm>

namespace {

// Below U+0590 no character is right-to-left, an Arabic number or an
// explicit embedding: in a left-to-right paragraph every level is 0.
bool PlainLeftToRight(const QString& Text, bool BaseRtl)
{
    return !BaseRtl && std::all_of(Text.begin(), Text.end(), [](QChar c) { return c.unicode() < 0x0590; });
}

}  // namespace

std::vector<quint8> BidiLevels(const QString& Text, bool BaseRtl)
{
    if (PlainLeftToRight(Text, BaseRtl))
        return std::vector<quint8>(size_t(Text.size()), 0);
    // Code points with the UTF-16 unit each starts at.
    std::vector<FriBidiChar> Chars;
    // For "A", a surrogate pair and "B" this holds 0, 1, 3.
    std::vector<int> Units;
    Chars.reserve(size_t(Text.size()));
    Units.reserve(size_t(Text.size()));
    for (qsizetype i = 0; i < Text.size(); ++i) {
        char32_t Ch = Text[i].unicode();
        Units.push_back(int(i));
        // An unpaired surrogate is passed on as a code point of its own, so each unit still
        // belongs to exactly one entry.
        if (QChar::isHighSurrogate(Ch) && i + 1 < Text.size() && Text[i + 1].isLowSurrogate()) {
            Ch = QChar::surrogateToUcs4(Text[i], Text[i + 1]);
            ++i;
        }
        Chars.push_back(Ch);
    }
    // The paragraph's base level is the answer for empty text and when FriBidi fails.
    std::vector<quint8> Levels(size_t(Text.size()), BaseRtl ? 1 : 0);
    if (Chars.empty())
        return Levels;
    const FriBidiStrIndex N = FriBidiStrIndex(Chars.size());
    std::vector<FriBidiCharType> Types(Chars.size());
    std::vector<FriBidiBracketType> Brackets(Chars.size());
    std::vector<FriBidiLevel> CharLevels(Chars.size());
    fribidi_get_bidi_types(Chars.data(), N, Types.data());
    // Reads the types filled in just above, so the order of the two calls matters.
    fribidi_get_bracket_types(Chars.data(), N, Types.data(), Brackets.data());
    FriBidiParType Direction = BaseRtl ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_LTR;
    if (!fribidi_get_par_embedding_levels_ex(Types.data(), Brackets.data(), N, &Direction, CharLevels.data()))
        return Levels;
    for (size_t c = 0; c < Chars.size(); ++c) {
        // A character extends to the start of the next, the last one to the end of the text; a
        // pair at unit 1 followed by unit 3 fills levels 1 and 2.
        const size_t End = c + 1 < Chars.size() ? size_t(Units[c + 1]) : Levels.size();
        std::fill(Levels.begin() + Units[c], Levels.begin() + qsizetype(End), quint8(CharLevels[c]));
    }
    return Levels;
}

std::vector<TBidiRun> BidiLevelRuns(const std::vector<quint8>& Levels)
{
    std::vector<TBidiRun> Runs;
    for (size_t i = 0; i < Levels.size(); ++i) {
        if (!Runs.empty() && Runs.back().Level == Levels[i])
            ++Runs.back().Length;
        else
            Runs.push_back({int(i), 1, Levels[i]});
    }
    return Runs;
}

std::vector<int> BidiVisualOrder(const std::vector<TBidiRun>& Runs)
{
    std::vector<int> Order(Runs.size());
    for (size_t i = 0; i < Order.size(); ++i)
        Order[i] = int(i);
    if (Runs.empty())
        return Order;
    // With no odd level LowestOdd stays 255, the loop below does not run and the logical order is
    // returned.
    quint8 Highest = 0, LowestOdd = 0xFF;
    for (const TBidiRun& R : Runs) {
        Highest = std::max(Highest, R.Level);
        if (R.Level & 1)
            LowestOdd = std::min(LowestOdd, R.Level);
    }
    // Runs at levels 0, 1, 2, 1, 0: level 2 reverses run 2 alone, level 1 reverses runs 1 to 3,
    // giving 0, 3, 2, 1, 4.
    for (int Level = Highest; Level >= LowestOdd && Level > 0; --Level) {
        size_t i = 0;
        while (i < Order.size()) {
            // Levels are looked up through Order, because each pass must work on the sequence left
            // by the passes before it.
            if (Runs[size_t(Order[i])].Level < Level) {
                ++i;
                continue;
            }
            size_t j = i;
            while (j < Order.size() && Runs[size_t(Order[j])].Level >= Level)
                ++j;
            std::reverse(Order.begin() + qsizetype(i), Order.begin() + qsizetype(j));
            i = j;
        }
    }
    return Order;
}
