/*
 * Splits UTF-16 text into clusters and sorts characters into the classes the fallback map asks
 * about. The functions that take a string and an index read one character there, so the index has
 * to stand on the first unit of that character; the loops keep to this by stepping with
 * CharLength. The functions that take a character are plain range tests without state.
 */
#include "pressbench/canvas/gdi/fallback_text_gdi.h"

#include "pressbench/canvas/gdi/text_gdi.h"

namespace {

char32_t CodePointAt(const QString& Text, qsizetype i)
{
    if (CharLength(Text, i) == 2)
        return QChar::surrogateToUcs4(Text[i], Text[i + 1]);
    return Text[i].unicode();
}

bool IsMarkAt(const QString& Text, qsizetype i)
{
    return QChar::isMark(CodePointAt(Text, i));
}

}  // namespace

bool IsSelectorAt(const QString& Text, qsizetype i)
{
    return SelectorLength(Text, i) > 0;
}

bool IsMarkOrSelectorAt(const QString& Text, qsizetype i)
{
    return i < Text.size() && (IsSelectorAt(Text, i) || IsMarkAt(Text, i));
}

std::vector<TMapCluster> MapClusters(const QString& Text)
{
    std::vector<TMapCluster> Clusters;
    qsizetype i = 0;
    while (i < Text.size()) {
        const qsizetype Start = i;
        i += CharLength(Text, i);
        // One character is taken before this loop, so a mark at the very start still opens a
        // cluster. "e", U+0301, "x" gives {0, 2} and {2, 1}.
        while (i < Text.size() && IsMarkOrSelectorAt(Text, i))
            i += CharLength(Text, i);
        Clusters.push_back(TMapCluster{qint32(Start), qint32(i - Start)});
    }
    return Clusters;
}

QString WithoutMarks(const QString& Text)
{
    QString Bare;
    for (qsizetype i = 0; i < Text.size();) {
        const qsizetype n = CharLength(Text, i);
        if (!IsSelectorAt(Text, i) && (i == 0 || !IsMarkAt(Text, i)))
            Bare += Text.mid(i, n);
        i += n;
    }
    return Bare;
}

qint32 HanIndex(char32_t Ch)
{
    if (Ch >= 0x3400 && Ch <= 0x4DBF)
        return qint32(Ch - 0x3400);
    // The three blocks are numbered without gaps: 6592 characters in the first, 20992 in the
    // second, so the third starts at 27584.
    if (Ch >= 0x4E00 && Ch <= 0x9FFF)
        return qint32(Ch - 0x4E00) + 6592;
    if (Ch >= 0xF900 && Ch <= 0xFAFF)
        return qint32(Ch - 0xF900) + 27584;
    return -1;
}

bool IsCjkChar(char32_t c)
{
    // U+30FB (the middle dot) and the voicing marks U+3099-U+309C fall between the ranges and give
    // false.
    return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3041 && c <= 0x3096) || (c >= 0x309D && c <= 0x309F)
           || (c >= 0x30A1 && c <= 0x30FA) || (c >= 0x30FC && c <= 0x30FF) || (c >= 0x3105 && c <= 0x312F)
           || (c >= 0x3131 && c <= 0x318E) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF)
           || (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFA6D) || (c >= 0xFA70 && c <= 0xFAD9);
}

bool IsMapControl(char16_t c)
{
    // Tab counts as a control here; line feed, form feed and carriage return do not.
    return c <= 0x0009 || c == 0x000B || (c >= 0x000E && c <= 0x001F) || c == 0x007F;
}
