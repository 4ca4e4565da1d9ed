/*
 * Writes a counter value as upper-case Roman numerals by taking away the largest fitting step
 * again and again.
 */
#include "pressbench/css/counter_roman.h"

#include <array>
#include <utility>

// Larger values are written in decimal, so that a huge counter does not
// become millions of letters.
QString CounterRoman(qint32 Value)
{
    // The order must stay descending with the subtractive pairs in their places: 1994 takes M, CM,
    // XC and IV and gives MCMXCIV. Were IV missing, 4 would come out as IIII.
    static const std::array<std::pair<int, const char*>, 13> Steps{{{1000, "M"},
                                                                    {900, "CM"},
                                                                    {500, "D"},
                                                                    {400, "CD"},
                                                                    {100, "C"},
                                                                    {90, "XC"},
                                                                    {50, "L"},
                                                                    {40, "XL"},
                                                                    {10, "X"},
                                                                    {9, "IX"},
                                                                    {5, "V"},
                                                                    {4, "IV"},
                                                                    {1, "I"}}};
    if (Value > 3999)
        return QString::number(Value);
    QString Text;
    // One step may repeat, as in 3000 giving MMM. A value below 1 fits no step, so the text stays
    // empty without a separate test.
    for (const auto& [Amount, Letters] : Steps)
        for (; Value >= Amount; Value -= Amount)
            Text += QLatin1StringView(Letters);
    return Text;
}
